// leafbook build: what the wizard does when the author types the product's name and presses
// Create, without a window.

#include <memory>

#include "cli/arguments.h"
#include "cli/build_leafbook.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "platform/paths.h"
#include "project/UGlobal.h"
#include "project/build_inputs.h"

namespace cli {

int RunBuild(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(
      args, {"--root", "--output", "--stub", "--jobs", kFaceOptions[0], kFaceOptions[1], kFaceOptions[2]}, {"--help"});
  if (arguments.Flag("--help")) {
    console.out << BuildUsage();
    return kExitSuccess;
  }
  const std::string& name = arguments.Single("product name");
  const unsigned jobs = JobsOption(arguments);

  std::unique_ptr<project::IDataRoot> fixedRoot;
  if (const auto root = arguments.Value("--root")) fixedRoot = std::make_unique<project::FixedDataRoot>(*root);
  const project::IDataRoot& dataRoot = fixedRoot ? *fixedRoot : project::SystemDataRoot();

  // The wizard lets no such name leave its Project page: its product folder could not be made.
  if (!ProductNameIsUsable(name, dataRoot.Get(), console)) return kExitFailure;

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

  // The site's own icon lies beside its home page.
  const std::string siteIcon =
      project::SiteIconPath(settings, platform::FolderPart(settings.Get(project::ProjectField::HomePage)));
  return BuildLeafbook(settings, arguments.Value("--stub").value_or(project::StubPath(dataRoot)), jobs,
                       FaceOptionsOf(arguments, siteIcon), {{"Output file name", "--output"}}, console, ignored);
}

}  // namespace cli
