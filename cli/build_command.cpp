// leafbook build: what the wizard does when the author types the product's name and presses
// Create, without a window.

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <memory>
#include <thread>

#include "branding/brand.h"
#include "cli/arguments.h"
#include "cli/build_progress.h"
#include "cli/commands.h"
#include "cli/leafbook_summary.h"
#include "cli/usage.h"
#include "package/Maker_U1.h"
#include "package/signed_stub.h"
#include "platform/visible_text.h"
#include "project/UGlobal.h"
#include "project/build_inputs.h"

namespace cli {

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

  std::unique_ptr<project::IDataRoot> fixedRoot;
  if (const auto root = arguments.Value("--root")) fixedRoot = std::make_unique<project::FixedDataRoot>(*root);
  const project::IDataRoot& dataRoot = fixedRoot ? *fixedRoot : project::SystemDataRoot();

  // Typing the name loads that product: every other value is emptied first and filled only
  // from what its folder holds.
  project::ProjectRecord settings;
  settings.Set(project::ProjectField::ProductName, name);
  const std::vector<project::IgnoredFile> ignored = project::LoadProject(settings, name, dataRoot);

  if (const auto output = arguments.Value("--output")) {
    settings.Set(project::ProjectField::OutputFile, *output);
  } else if (settings.Get(project::ProjectField::OutputFile).empty() &&
             !settings.Get(project::ProjectField::ProductName).empty()) {
    settings.Set(project::ProjectField::OutputFile,
                 project::ProposedOutputPath(dataRoot, settings.Get(project::ProjectField::ProductName)));
  }

  if (const std::vector<std::string> missing = project::MissingValues(settings); !missing.empty()) {
    // The wizard's message names every value; the lines after it say which are missing here,
    // and which of the product's files were not loaded, the usual cause.
    console.err << "leafbook: " << ConsoleText(project::kMissingValuesMessage) << "\n";
    console.err << "leafbook: missing: ";
    for (std::size_t i = 0; i < missing.size(); ++i) console.err << (i == 0 ? "" : ", ") << missing[i];
    console.err << "\n";
    for (const project::IgnoredFile& file : ignored) {
      console.err << "leafbook: " << platform::VisibleText(file.path) << " was ignored: it has " << file.lines
                  << (file.lines == 1 ? " line" : " lines") << ", not " << file.expectedLines << "\n";
    }
    return kExitFailure;
  }

  const std::vector<std::string> files = project::ExistingFilePaths(settings);
  const std::string stubPath = arguments.Value("--stub").value_or(project::StubPath(dataRoot));
  const std::string outputPath = settings.Get(project::ProjectField::OutputFile);

  const auto started = std::chrono::steady_clock::now();
  BuildProgress progress(settings, branding::LibraryBrand(), files, jobs, console);
  package::TMaker(stubPath, files, outputPath, progress).Build();
  progress.Finish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const LeafbookSummary summary = SummarizeLeafbook(outputPath);
  console.out << "Built " << platform::VisibleText(outputPath) << ": " << summary.entries << " files, "
              << summary.originalBytes << " bytes in, " << summary.storedBytes << " bytes out ("
              << FormatRatio(summary.storedBytes, summary.originalBytes) << "), " << std::fixed << std::setprecision(2)
              << seconds << " s\n";
  if (package::StubIsSigned(stubPath)) {
    console.err << "leafbook: warning: " << platform::VisibleText(stubPath) << ": " << package::kSignedStubWarning
                << "\n";
  }
  return kExitSuccess;
}

}  // namespace cli
