#pragma once

// The exit codes of the program: 0 after a normal end, else the start-up step that stopped it.
enum VantryExit {
  kExitNormal = 0,
  kExitUpgradeRefused = 1,
  kExitUpgradeFailed = 2,
  kExitDictionaryFailed = 3,
  kExitUsersFailed = 4,
  kExitNoLogin = 5,
  // An error that reached the start-up itself (shown in the error box).
  kExitFailed = 6,
  // A restore of the database was running.
  kExitRestoreRunning = 7,
};

class QApplication;

// The program's entry: makes the application object and runs the program.
int RunProgram(int argc, char** argv);

// SIGTERM and SIGINT close the program as its exit command does, from the application's
// event loop.
void WatchTermination(QApplication& app);

// Start-up, run and end on the application object that exists: language, temporary folders,
// daily backup, structure upgrade, caches, login, main window and its event loop. Returns
// the exit code.
int RunVantry();
