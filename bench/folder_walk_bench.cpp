// Benchmark of the folder walk behind a dropped folder and `leafbook pack`.
//
//   folder_walk_bench [files] [files-per-folder]   (defaults: 10000, 100)
//
// It makes, in a temporary folder, a site of that many empty files spread over nested
// folders (each folder holds files-per-folder files and up to ten sub-folders), a few hidden
// entries among them, then walks it: once cold-ish (the first walk after writing) and the best
// of five after that. It prints the files found, the time per walk and the files per second.
// Nothing is asserted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/folder_walk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writes `files` files below `top`, `perFolder` to a folder, the folders ten wide and as deep
// as they need to be; every hundredth folder also holds a dot-named file.
void MakeSite(const fs::path& top, int files, int perFolder) {
  int folderNumber = 0;
  for (int written = 0; written < files; ++folderNumber) {
    fs::path folder = top;
    for (int rest = folderNumber; rest > 0; rest /= 10) folder /= "part " + std::to_string(rest % 10);
    fs::create_directories(folder);
    for (int inFolder = 0; inFolder < perFolder && written < files; ++inFolder, ++written)
      WriteFileBytes(folder / ("Page " + std::to_string(written) + ".htm"), "");
    if (folderNumber % 100 == 0) WriteFileBytes(folder / ".hidden", "");
  }
}

double SecondsOfWalk(const std::string& top, std::size_t& found) {
  const auto started = Clock::now();
  found = platform::WalkFolder(top).files.size();
  return std::chrono::duration<double>(Clock::now() - started).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int perFolder = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  const TempDir dir;
  MakeSite(dir.Path() / "site", files, perFolder);
  const std::string top = (dir.Path() / "site").string();

  std::size_t found = 0;
  const double first = SecondsOfWalk(top, found);
  double best = first;
  for (int run = 0; run < 5; ++run) best = std::min(best, SecondsOfWalk(top, found));
  std::printf("folder walk: %zu files (%d to a folder)\n", found, perFolder);
  std::printf("  first walk  %8.1f ms  %10.0f files/s\n", first * 1e3, static_cast<double>(found) / first);
  std::printf("  best of 5   %8.1f ms  %10.0f files/s\n", best * 1e3, static_cast<double>(found) / best);
  return 0;
}
