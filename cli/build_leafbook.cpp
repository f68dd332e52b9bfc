#include "cli/build_leafbook.h"

#include <algorithm>
#include <chrono>
#include <iomanip>

#include "branding/brand.h"
#include "cli/build_progress.h"
#include "cli/commands.h"
#include "cli/leafbook_summary.h"
#include "package/Maker_U1.h"
#include "package/signed_stub.h"
#include "platform/visible_text.h"
#include "project/build_inputs.h"
#include "project/product_name.h"

namespace cli {

// The message as console lines: the wizard's text breaks its lines with CR LF.
std::string ConsoleText(const std::string& text) {
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) lines.push_back(text[at]);
  return lines;
}

bool ProductNameIsUsable(const std::string& name, const std::string& dataRoot, Console& console) {
  const std::string problem = project::ProductNameProblem(name, dataRoot);
  if (!problem.empty()) console.err << "leafbook: " << platform::VisibleText(problem) << "\n";
  return problem.empty();
}

const char* const kFaceOptions[3] = {"--icon", "--company", "--copyright"};

package::BookFaceOptions FaceOptionsOf(const Arguments& arguments, const std::string& siteIcon) {
  package::BookFaceOptions face;
  const auto icon = arguments.Value("--icon");
  face.iconPath = icon.value_or(siteIcon);
  face.iconChosen = icon.has_value();
  face.company = arguments.Value("--company").value_or("");
  face.copyright = arguments.Value("--copyright").value_or("");
  return face;
}

int BuildLeafbook(const project::IProjectSettings& settings, const std::string& stubPath, unsigned jobs,
                  const package::BookFaceOptions& face, const ValueOptions& options, Console& console,
                  const std::vector<project::IgnoredFile>& ignored) {
  if (const std::vector<std::string> missing = project::MissingValues(settings); !missing.empty()) {
    // Which values are missing, each with the option that gives it; then which of the
    // product's files were not loaded, the usual cause of values missing from a product.
    bool fromProductFolder = false;
    console.err << "leafbook: missing: ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
      console.err << (i == 0 ? "" : ", ") << missing[i];
      if (const auto option = options.find(missing[i]); option != options.end()) {
        console.err << " (give " << option->second << ")";
      } else {
        fromProductFolder = true;
      }
    }
    console.err << "\n";
    if (fromProductFolder) {
      console.err << "leafbook: a product's values come from its folder: enter them in the wizard, which saves them "
                     "when it closes\n";
    }
    for (const project::IgnoredFile& file : ignored) {
      console.err << "leafbook: " << platform::VisibleText(file.path) << " was ignored: it has " << file.lines
                  << (file.lines == 1 ? " line" : " lines") << ", not " << file.expectedLines << "\n";
    }
    return kExitFailure;
  }

  // Files gone since they were listed are named, and the build goes on without them; with
  // none left there is nothing to build, and an earlier Leafbook at the output stays as it is.
  const project::BuildFiles listed = project::CollectBuildFiles(settings);
  if (!listed.missing.empty()) {
    console.err << "leafbook: "
                << (listed.existing.empty() ? project::kNoFilesLeftHeading : project::kMissingFilesHeading) << "\n";
    for (const std::string& path : listed.missing) console.err << "  " << platform::VisibleText(path) << "\n";
  }
  if (listed.existing.empty()) return kExitFailure;
  const std::vector<std::string>& files = listed.existing;
  const std::string outputPath = settings.Get(project::ProjectField::OutputFile);

  const auto started = std::chrono::steady_clock::now();
  BuildProgress progress(settings, branding::LibraryBrand(), files, jobs, face, console);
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
