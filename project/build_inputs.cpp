#include "project/build_inputs.h"

#include "platform/file_system.h"

namespace project {

const char* const kMissingValuesMessage =
    "You must provide at least the following information:\r\n - Product name\r\n - Product "
    "version\r\n - Some files\r\n - Home page\r\n - About text\r\n - Output file name\r\n\r\n"
    "Click \"Back\" and enter some information.";

bool HasEveryRequiredValue(const IProjectSettings& settings) {
  if (settings.Files().empty()) return false;
  for (ProjectField field : {ProjectField::ProductName, ProjectField::Version, ProjectField::HomePage,
                             ProjectField::AboutText, ProjectField::OutputFile}) {
    if (settings.Get(field).empty()) return false;
  }
  return true;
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
