// drawnumbers FOLDER SERIES THREADS DRAWS OUTPUT: draws numbers of a series from the
// database of the program folder FOLDER (its GlobalConfig.ini names the file) on THREADS
// threads, DRAWS numbers each, and writes them to OUTPUT one a line, "-" for a draw that
// failed. The numbering test runs several of these at once beside its own threads.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DBAccess.h"
#include "TGlobal.h"
#include "TIDCreator.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FOLDER SERIES THREADS DRAWS OUTPUT\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string series = argv[2];
  const int threads = std::atoi(argv[3]);
  const int draws = std::atoi(argv[4]);
  g.m_AppPath = folder;
  g.m_AppRoot = folder;
  g.m_ConfigFile = folder + "GlobalConfig.ini";

  std::vector<std::vector<std::string>> numbers(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  for (auto& drawn : numbers) {
    workers.emplace_back([&series, &drawn, draws] {
      // The thread keeps its connection open, as the windows do.
      QUOR::DBAccess connection;
      QUOR::TIDCreator creator(series);
      for (int i = 0; i < draws; ++i) drawn.push_back(creator.GetValidSN());
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::ofstream out(argv[5]);
  for (const auto& drawn : numbers)
    for (const std::string& number : drawn) out << (number.empty() ? "-" : number) << "\n";
  return out ? 0 : 1;
}
