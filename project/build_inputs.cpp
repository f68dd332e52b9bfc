#include "project/build_inputs.h"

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

std::vector<std::string> ExistingFilePaths(const IProjectSettings& settings) {
  std::vector<std::string> paths;
  for (const ProjectFile& file : settings.Files()) {
    if (platform::FileExists(file.Path)) paths.push_back(file.Path);
  }
  return paths;
}

std::string StubPath(const IDataRoot& dataRoot) { return GetDataRoot(dataRoot) + "extractor.sys"; }

std::string ProposedOutputPath(const IDataRoot& dataRoot, const std::string& productName) {
  return GetDataRoot(dataRoot) + productName + ".exe";
}

}  // namespace project
