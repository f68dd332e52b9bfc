// leafbook build: what the wizard does when the author types the product's name and presses
// Create, without a window.

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <memory>
#include <thread>

#include "branding/Brand.h"
#include "cli/arguments.h"
#include "cli/build_progress.h"
#include "cli/commands.h"
#include "cli/leafbook_summary.h"
#include "cli/usage.h"
#include "package/Maker_U1.h"
#include "project/BuildInputs.h"
#include "project/UGlobal.h"

namespace {

// --jobs N: 1 to 64; by default one job per processor.
unsigned JobsOption(const Arguments& arguments) {
  const auto value = arguments.Value("--jobs");
  if (!value) return std::max(1u, std::thread::hardware_concurrency());
  std::size_t used = 0;
  unsigned long jobs = 0;
  try {
    jobs = std::stoul(*value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value->size() || jobs < 1 || jobs > 64) throw UsageError("--jobs takes a number from 1 to 64");
  return static_cast<unsigned>(jobs);
}

// The message as console lines: the wizard's text breaks its lines with CR LF.
std::string ConsoleText(const std::string& text) {
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) lines.push_back(text[at]);
  return lines;
}

}  // namespace

int RunBuild(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--root", "--output", "--stub", "--jobs"}, {"--help"});
  if (arguments.Flag("--help")) {
    console.out << BuildUsage();
    return kExitSuccess;
  }
  const std::string& name = arguments.Single("product name");
  const unsigned jobs = JobsOption(arguments);

  std::unique_ptr<IDataRoot> fixedRoot;
  if (const auto root = arguments.Value("--root")) fixedRoot = std::make_unique<FixedDataRoot>(*root);
  const IDataRoot& dataRoot = fixedRoot ? *fixedRoot : SystemDataRoot();

  // Typing the name loads that product: every other value is emptied first and filled only
  // from what its folder holds.
  ProjectRecord settings;
  settings.Set(ProjectField::ProductName, name);
  LoadProject(settings, name, dataRoot);

  if (const auto output = arguments.Value("--output")) {
    settings.Set(ProjectField::OutputFile, *output);
  } else if (settings.Get(ProjectField::OutputFile).empty() && !settings.Get(ProjectField::ProductName).empty()) {
    settings.Set(ProjectField::OutputFile, ProposedOutputPath(dataRoot, settings.Get(ProjectField::ProductName)));
  }

  if (!HasEveryRequiredValue(settings)) {
    console.err << "leafbook: " << ConsoleText(kMissingValuesMessage) << "\n";
    return kExitFailure;
  }

  const std::vector<std::string> files = ExistingFilePaths(settings);
  const std::string stubPath = arguments.Value("--stub").value_or(StubPath(dataRoot));
  const std::string outputPath = settings.Get(ProjectField::OutputFile);

  const auto started = std::chrono::steady_clock::now();
  BuildProgress progress(settings, branding::LibraryBrand(), files, jobs, console);
  TMaker(stubPath, files, outputPath, progress).Build();
  progress.Finish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const LeafbookSummary summary = SummarizeLeafbook(outputPath);
  console.out << "Built " << outputPath << ": " << summary.entries << " files, " << summary.originalBytes
              << " bytes in, " << summary.storedBytes << " bytes out ("
              << FormatRatio(summary.storedBytes, summary.originalBytes) << "), " << std::fixed << std::setprecision(2)
              << seconds << " s\n";
  return kExitSuccess;
}
