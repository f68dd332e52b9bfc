// Benchmark of `leafbook build` against the codec alone, and of --jobs 2 against --jobs 1.
//
//   build_bench <path of the leafbook tool> [large-file-MB] [site-files]   (defaults: 24, 160)
//
// It makes, in a temporary folder, a data root with two products: "Large", one large file of
// mixed data, and "Site", many files of a few dozen kilobytes each. It prints:
//   - the codec's own time for the large file (in this process) and the time of
//     `leafbook build --jobs 1` for it, each the best of three runs taken in turn, their
//     ratio, and the tool's peak memory against the file and its payload;
//   - the time of `leafbook build` of the site with --jobs 1 and --jobs 2, and their ratio.
// Every figure is a ratio measured side by side in one run; nothing is asserted.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compression/SECompress.h"
#include "platform/memory_stream.h"
#include "tests/support/corpus.h"

using namespace compression;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ChildRun {
  double seconds;
  long peakKilobytes;
};

// Runs a program and waits for it; its peak resident memory comes from the kernel.
ChildRun RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);  // the child must not write this process's buffered output again
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteProduct(const fs::path& root, const std::string& name, const std::vector<fs::path>& files) {
  const fs::path folder = root / name;
  fs::create_directories(folder);
  std::ofstream(folder / "project.dat", std::ios::binary) << name << "\r\n1.0\r\n\r\n\r\n\r\n";
  std::ofstream list(folder / "files.dat", std::ios::binary);
  for (const fs::path& file : files) list << file.string() << "\r\n";
  std::ofstream(folder / "navigation.dat", std::ios::binary) << "\r\n" << files[0].string() << "\r\n\r\n\r\n";
  std::ofstream(folder / "about.dat", std::ios::binary) << "Benchmark";
}

Bytes Mixed(std::size_t size, std::uint64_t seed) {
  Bytes bytes;
  for (const auto& sample : corpus::MixedCorpus(size / 5 + 1))
    bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
  bytes.resize(size);
  if (seed != 0) std::rotate(bytes.begin(), bytes.begin() + static_cast<long>(seed % bytes.size()), bytes.end());
  return bytes;
}

double CodecSeconds(const Bytes& data, std::int64_t& payloadBytes) {
  platform::MemoryStream source, payload;
  const auto start = Clock::now();
  source.Write(data.data(), static_cast<std::int64_t>(data.size()));
  TSECompress().CompressStream(source, payload);
  payloadBytes = payload.Size();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: build_bench <leafbook> [large-file-MB] [site-files]\n");
    return 2;
  }
  const std::string tool = fs::absolute(argv[1]).string();
  const std::size_t largeBytes = (argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 24) * 1000000;
  const int siteFiles = argc > 3 ? std::atoi(argv[3]) : 160;

  const fs::path work = fs::temp_directory_path() / ("vellora-build-bench-" + std::to_string(getpid()));
  const fs::path root = work / "root";
  fs::create_directories(root);
  std::ofstream(root / "extractor.sys", std::ios::binary) << "STUB";

  const Bytes large = Mixed(largeBytes, 0);
  WriteFile(work / "large.bin", large);
  WriteProduct(root, "Large", {work / "large.bin"});
  std::vector<fs::path> site;
  for (int i = 0; i < siteFiles; ++i) {
    site.push_back(work / ("page" + std::to_string(i) + ".bin"));
    WriteFile(site.back(), Mixed(20000 + static_cast<std::size_t>(i % 7) * 9000, static_cast<std::uint64_t>(i) + 1));
  }
  WriteProduct(root, "Site", site);

  // The codec's runs and the tool's alternate, so that a slow spell of the machine does not
  // fall on one side only.
  std::int64_t payloadBytes = 0;
  double codec = 1e300;
  ChildRun build{1e300, 0};
  for (int i = 0; i < 3; ++i) {
    codec = std::min(codec, CodecSeconds(large, payloadBytes));
    const ChildRun run = RunChild({tool, "build", "--root", root.string(), "--jobs", "1", "Large"});
    build.seconds = std::min(build.seconds, run.seconds);
    build.peakKilobytes = std::max(build.peakKilobytes, run.peakKilobytes);
  }
  const double fileAndPayloadMb = static_cast<double>(large.size() + static_cast<std::size_t>(payloadBytes)) / 1e6;
  std::printf("large file   %zu bytes -> payload %lld bytes\n", large.size(), static_cast<long long>(payloadBytes));
  std::printf("  codec alone            %8.3f s\n", codec);
  std::printf("  leafbook build         %8.3f s   ratio to codec %.3f\n", build.seconds, build.seconds / codec);
  std::printf("  peak memory            %8.1f MB  file + payload %.1f MB, excess %.1f MB\n",
              static_cast<double>(build.peakKilobytes) * 1024 / 1e6, fileAndPayloadMb,
              static_cast<double>(build.peakKilobytes) * 1024 / 1e6 - fileAndPayloadMb);

  double jobs1 = 1e300, jobs2 = 1e300;
  for (int i = 0; i < 3; ++i) {
    jobs1 = std::min(jobs1, RunChild({tool, "build", "--root", root.string(), "--jobs", "1", "Site"}).seconds);
    jobs2 = std::min(jobs2, RunChild({tool, "build", "--root", root.string(), "--jobs", "2", "Site"}).seconds);
  }
  std::printf("site         %d files\n", siteFiles);
  std::printf("  --jobs 1               %8.3f s\n", jobs1);
  std::printf("  --jobs 2               %8.3f s   speed-up %.2fx\n", jobs2, jobs1 / jobs2);

  fs::remove_all(work);
  return 0;
}
