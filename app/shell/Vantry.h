#pragma once

// The program's start-up, run and end; returns the process exit code.
int WinMain(int argc, char** argv);
