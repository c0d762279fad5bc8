#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace QUOR {

class Entity;

// Reports of the structure upgrade, by the numbers of the main program's window messages
// (WM_APP + 417 and + 418), so the window code uses the same constants.
constexpr unsigned int WM_DBUPDATE_PROGRESS = 0x8000 + 417;
constexpr unsigned int WM_DBUPDATE_DONE = 0x8000 + 418;

// Brings the database structure up to the version the programs expect, one version at a
// time, in a worker thread. Each step runs in one transaction and writes its new version
// in it, so a file is either at the old version with its old structure or at the new one.
class TDBMainTain {
 public:
  // Stands for the window that follows the upgrade: message, step, count. Called from
  // the worker thread; the window code passes the reports on to its own thread.
  using Receiver = std::function<void(unsigned int message, int step, int count)>;

  static constexpr int kTargetVersion = 106;

  explicit TDBMainTain(Receiver receiver = nullptr);

  // True when the file's version is known (above 0) and older than the programs'.
  static bool NeedUpdate();
  // Starts the upgrade in a worker thread that owns it and reports to the receiver:
  // WM_DBUPDATE_PROGRESS (statement number within the step, step's count + 1) after each
  // statement and WM_DBUPDATE_DONE once at the end. False when no thread could be made.
  // An upgrade still running from an earlier call is waited for first.
  static bool AutoUpdate(Receiver receiver);
  // Waits until the worker thread of the last AutoUpdate has ended: its object is gone and
  // nothing more is reported. The program calls it once the done report has arrived; not
  // from the receiver, which runs on that thread. The library also waits for the worker
  // when it is unloaded, so no upgrade outlives the program.
  static void WaitForUpdate();

 private:
  static constexpr int kTextCount = 100;

  static void ExecUpdateThreadFunc(std::unique_ptr<TDBMainTain> self);
  void RunSteps();
  // False when the version has no step, or its step failed.
  bool UpdateFrom(int version);
  bool Update100To101();
  bool Update101To102();
  bool Update102To103();
  bool Update103To104();
  bool Update104To105();
  bool Update105To106();
  // Runs the texts first..last and writes the new version, all in one transaction.
  bool Update(int first, int last, int newVersion);
  bool RunStatements(Entity& door, int first, int last);
  bool RunStatement(Entity& door, int index);
  // The indexes of the current structure, where they are missing.
  bool CreateIndexes(Entity& door);
  // The additions to the current structure (indexes and maintained tables, filled from
  // the rows the file holds).
  bool RunAdditions();
  int GetCurrentDBVersion();
  void SetDBVersion(int version);
  void Send(unsigned int message, int step, int count);

  void ConstractSQLS();
  void SetText(int index, const std::string& sqlServer, const std::string& access = {});
  std::string SqlString(int index) const;

  Receiver m_Receiver;
  std::array<std::string, kTextCount> m_SqlServer;
  std::array<std::string, kTextCount> m_Access;
};

}  // namespace QUOR
