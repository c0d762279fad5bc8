// The main program of a fuzz target in the normal build: runs the target once on every
// file of the seed corpus named on the command line (folders are read recursively;
// libFuzzer's own options, such as -runs=0, are ignored), so the tests can replay the
// seeds without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void CollectInputs(const std::filesystem::path& path, std::vector<std::filesystem::path>& inputs) {
  if (!std::filesystem::is_directory(path)) {
    inputs.push_back(path);
    return;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
}

bool RunInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') CollectInputs(argv[i], inputs);
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s SEED-FOLDER-OR-FILE...\n", argv[0]);
    return 2;
  }
  for (const auto& input : inputs)
    if (!RunInput(input)) return 1;
  std::printf("%zu inputs run\n", inputs.size());
  return 0;
}
