#include "ProcessControl.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Platform {

namespace {

namespace fs = std::filesystem;

struct ProcessState {
  char state = 0;
  unsigned long long startTime = 0;
};

// State and start time from a "stat" file of /proc (of a process or of one of its threads).
// The command name (field 2) is in parentheses and may itself hold blanks and parentheses,
// so the fields are read after its last ")".
bool ReadStateFile(const fs::path& stat, ProcessState& out) {
  std::ifstream file(stat);
  std::string line;
  if (!std::getline(file, line)) return false;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  fields >> out.state;
  // Fields 4 to 21 lie between the state (field 3) and the start time (field 22).
  std::string skipped;
  for (int i = 4; i <= 21; ++i) fields >> skipped;
  fields >> out.startTime;
  return static_cast<bool>(fields);
}

bool ReadState(int pid, ProcessState& out) {
  return ReadStateFile("/proc/" + std::to_string(pid) + "/stat", out);
}

bool Ended(const ProcessState& state) { return state.state == 'Z' || state.state == 'X'; }

// True while one of the process's threads has not ended. Its main thread can end before the
// others, and then shows the whole process as ended; but its open files, with the locks
// they hold, stay until its last thread has ended.
bool HasLiveThread(int pid) {
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    ProcessState state;
    if (ReadStateFile(task.path() / "stat", state) && !Ended(state)) return true;
  }
  return false;
}

// The executable's path; a file replaced since the start shows as "<path> (deleted)".
std::string ExecutablePath(int pid) {
  std::error_code ec;
  std::string path = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
  if (ec) return {};
  const std::string deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

bool OwnedByCurrentUser(const fs::path& entry) {
  struct stat info;
  return ::stat(entry.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

int PidOf(const fs::path& entry) {
  const std::string name = entry.filename().string();
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(name);
}

// True when one of the process's open files is the file with that device and inode.
bool HasOpen(int pid, dev_t device, ino_t inode) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    struct stat info;
    if (::stat(fd.path().c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode)
      return true;
  }
  return false;
}

}  // namespace

std::vector<ProcessEntry> ProcessControl::FindOpeners(const std::string& file) {
  std::vector<ProcessEntry> found;
  struct stat target;
  if (::stat(file.c_str(), &target) != 0) return found;
  const int self = ::getpid();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const int pid = PidOf(entry.path());
    if (pid == 0 || pid == self || !HasOpen(pid, target.st_dev, target.st_ino)) continue;
    ProcessState state;
    if (!ReadState(pid, state) || Ended(state)) continue;
    found.push_back({pid, state.startTime, ExecutablePath(pid)});
  }
  return found;
}

std::vector<ProcessEntry> ProcessControl::Find(const std::string& name, const std::string& folder) {
  std::vector<ProcessEntry> found;
  const int self = ::getpid();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const int pid = PidOf(entry.path());
    if (pid == 0 || pid == self || !OwnedByCurrentUser(entry.path())) continue;
    const std::string executable = ExecutablePath(pid);
    const fs::path path(executable);
    if (path.filename() != name) continue;
    if (!folder.empty() && path.parent_path() != fs::path(folder).parent_path()) continue;
    ProcessState state;
    if (!ReadState(pid, state) || Ended(state)) continue;
    found.push_back({pid, state.startTime, executable});
  }
  return found;
}

bool ProcessControl::IsRunning(const ProcessEntry& process) {
  ProcessState state;
  if (!ReadState(process.pid, state)) return false;
  if (state.startTime != process.startTime) return false;
  return HasLiveThread(process.pid);
}

bool ProcessControl::IsRunning(int pid) { return pid > 0 && HasLiveThread(pid); }

bool ProcessControl::WaitGone(const ProcessEntry& process, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (IsRunning(process)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool ProcessControl::End(const ProcessEntry& process, std::chrono::milliseconds grace) {
  if (!IsRunning(process)) return true;
  ::kill(process.pid, SIGTERM);
  if (WaitGone(process, grace)) return true;
  // Checked again right before the signal: the id must still belong to the same process.
  if (!IsRunning(process)) return true;
  ::kill(process.pid, SIGKILL);
  return WaitGone(process, grace);
}

}  // namespace Platform
