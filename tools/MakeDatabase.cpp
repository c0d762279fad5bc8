// vantry-makedb TARGET SCRIPT...: builds the program folder's database file from the
// project's schema and initial-data scripts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseBuilder.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TARGET SCRIPT...\n", argv[0]);
    return 2;
  }
  const std::string target = argv[1];
  const std::vector<std::string> scripts(argv + 2, argv + argc);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  std::string error;
  if (!vtools::BuildDatabase(target, scripts, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
