#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TGlobal.h"

namespace vbench {

// A clock's time in ms: CLOCK_MONOTONIC, or the processor time of the calling thread
// (CLOCK_THREAD_CPUTIME_ID) or of the process (CLOCK_PROCESS_CPUTIME_ID).
inline double ClockMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Points the process's settings at a generated database through a GlobalConfig.ini in a
// folder of the process's own (`<name>-<pid>` under the temporary folder), with its
// temporary files beside it: runs of a benchmark side by side must not point each other at
// their files. Returns the folder.
inline std::filesystem::path UseDatabase(const std::string& name, const std::string& file) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "temp");
  const std::filesystem::path path(file);
  std::ofstream(folder / "GlobalConfig.ini")
      << "[DataBase]\nDataPath=" << path.parent_path().string()
      << "/\nDBName=" << path.filename().string() << "\n\n[Language]\nFile=\n";
  g.m_AppPath = folder.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = (folder / "GlobalConfig.ini").string();
  g.m_TempFolder = (folder / "temp").string() + "/";
  g.GetDBConnString();
  return folder;
}

// Takes an option of this benchmark's own out of the arguments before Google Benchmark reads
// them; true when it was given.
inline bool TakeOption(int& argc, char** argv, const std::string& option) {
  char** const end = argv + argc;
  char** const found = std::find(argv + 1, end, option);
  if (found == end) return false;
  std::copy(found + 1, end, found);
  --argc;
  return true;
}

// Sends every database error to standard error and sets failed, so that the benchmark's
// program can end with 1 after a run that met one.
inline void ReportDatabaseErrors(bool& failed) {
  g.SetErrorSink([&failed](const std::string&, const std::string& text) {
    std::fprintf(stderr, "database error: %s\n", text.c_str());
    failed = true;
  });
}

}  // namespace vbench
