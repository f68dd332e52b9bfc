#include "project/build_inputs.h"

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace project {

const char* const kMissingValuesMessage =
    "You must provide at least the following information:\r\n - Product name\r\n - Product "
    "version\r\n - Some files\r\n - Home page\r\n - About text\r\n - Output file name\r\n\r\n"
    "Click \"Back\" and enter some information.";

bool HasEveryRequiredValue(const IProjectSettings& settings) { return MissingValues(settings).empty(); }

std::vector<std::string> MissingValues(const IProjectSettings& settings) {
  std::vector<std::string> missing;
  const auto check = [&](bool present, const char* name) {
    if (!present) missing.emplace_back(name);
  };
  check(!settings.Get(ProjectField::ProductName).empty(), "Product name");
  check(!settings.Get(ProjectField::Version).empty(), "Product version");
  check(!settings.Files().empty(), "Some files");
  check(!settings.Get(ProjectField::HomePage).empty(), "Home page");
  check(!settings.Get(ProjectField::AboutText).empty(), "About text");
  check(!settings.Get(ProjectField::OutputFile).empty(), "Output file name");
  return missing;
}

const char* const kMissingFilesHeading = "These files of the list no longer exist and are left out of the Leafbook:";
const char* const kNoFilesLeftHeading = "None of the files of the list exists any more, so no Leafbook was built:";

BuildFiles CollectBuildFiles(const IProjectSettings& settings) {
  BuildFiles files;
  for (const ProjectFile& file : settings.Files())
    (platform::FileExists(file.Path) ? files.existing : files.missing).push_back(file.Path);
  return files;
}

std::string MissingFilesMessage(const BuildFiles& files) {
  std::string message = files.existing.empty() ? kNoFilesLeftHeading : kMissingFilesHeading;
  for (const std::string& path : files.missing) message += "\r\n" + path;
  return message;
}

std::string SiteIconPath(const IProjectSettings& settings, const std::string& folder) {
  for (const ProjectFile& file : settings.Files()) {
    if (platform::AsciiLowerCase(file.Name) == "favicon.ico" &&
        platform::SameTextIgnoringAsciiCase(file.Folder, folder))
      return file.Path;
  }
  return {};
}

std::string StubPath(const IDataRoot& dataRoot) { return GetDataRoot(dataRoot) + "extractor.sys"; }

std::string ProposedOutputPath(const IDataRoot& dataRoot, const std::string& productName) {
  return GetDataRoot(dataRoot) + productName + ".exe";
}

}  // namespace project
