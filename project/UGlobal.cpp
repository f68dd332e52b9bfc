#include "project/UGlobal.h"

#include <array>
#include <optional>

#include "platform/file_system.h"
#include "platform/line_list.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/text_file.h"

namespace project {

namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\Tarrowby Software\\Draftory";
constexpr const char* kRootValue = "Root";

constexpr const char* kProjectFile = "project.dat";
constexpr const char* kFilesFile = "files.dat";
constexpr const char* kNavigationFile = "navigation.dat";
constexpr const char* kAboutFile = "about.dat";

// The values of project.dat, one a line, in file order.
constexpr std::array kProjectLines = {ProjectField::ProductName, ProjectField::Version, ProjectField::HomepageURL,
                                      ProjectField::OrderingURL, ProjectField::OutputFile};
// navigation.dat holds four lines; its third is always written empty and ignored on load.
constexpr std::size_t kNavigationLineCount = 4;

std::string ProductOrDefault(const std::string& name) { return name.empty() ? "Default" : name; }

// The product folder of `product`, from a fresh data root.
std::string ProductFolder(const IDataRoot& dataRoot, const std::string& product) { return dataRoot.Get() + product; }

// One of the product's files, from a fresh data root.
std::string ProductFile(const IDataRoot& dataRoot, const std::string& product, const char* fileName) {
  return ProductFolder(dataRoot, product) + platform::PathSeparator() + fileName;
}

// The lines of the line file at `path` when it has `expected` of them; nothing for a missing
// file, and nothing, noted in `ignored`, for a file with another number of lines.
std::optional<platform::LineList> ReadLineFile(const std::string& path, std::size_t expected,
                                               std::vector<IgnoredFile>& ignored) {
  if (!platform::FileExists(path)) return std::nullopt;
  platform::LineList lines = platform::ReadLines(path);
  if (lines.size() != expected) {
    ignored.push_back({path, lines.size(), expected});
    return std::nullopt;
  }
  return lines;
}

void LoadProjectLines(IProjectSettings& settings, const std::string& path, std::vector<IgnoredFile>& ignored) {
  const auto lines = ReadLineFile(path, kProjectLines.size(), ignored);
  if (!lines) return;
  for (std::size_t i = 0; i < kProjectLines.size(); ++i) settings.Set(kProjectLines[i], (*lines)[i]);
}

void LoadFileList(IProjectSettings& settings, const std::string& path) {
  if (!platform::FileExists(path)) return;
  for (const std::string& line : platform::ReadLines(path))
    settings.AppendFile({platform::FileNamePart(line), platform::FolderPart(line), line});
}

void LoadNavigation(IProjectSettings& settings, const std::string& path, std::vector<IgnoredFile>& ignored) {
  const auto lines = ReadLineFile(path, kNavigationLineCount, ignored);
  if (!lines) return;
  settings.Set(ProjectField::IntroPage, (*lines)[0]);
  settings.Set(ProjectField::HomePage, (*lines)[1]);
  settings.Set(ProjectField::SplashScreen, (*lines)[3]);
}

void LoadAbout(IProjectSettings& settings, const std::string& path) {
  if (!platform::FileExists(path)) return;
  settings.Set(ProjectField::AboutText, platform::AdjustLineBreaks(platform::ReadFileText(path)));
}

}  // namespace

std::string RegistryDataRoot::Get() const {
  // Read access only: an installer's "Root" must work for the standard users who run the
  // wizard, and they are refused anything more on HKEY_LOCAL_MACHINE.
  const auto key = registry_.OpenLocalMachineKey(kRegistryKey, platform::kKeyRead);
  if (!key) return platform::FolderPart(platform::ProgramPath());
  return platform::ReadRegistryString(*key, kRootValue) + platform::PathSeparator();
}

FixedDataRoot::FixedDataRoot(const std::string& folder) : root_(platform::WithTrailingSeparator(folder)) {}

const IDataRoot& SystemDataRoot() {
  static const RegistryDataRoot dataRoot(platform::SystemRegistry());
  return dataRoot;
}

std::string GetDataRoot(const IDataRoot& dataRoot) { return dataRoot.Get(); }

void ClearProject(IProjectSettings& settings) {
  for (const ProjectField field :
       {ProjectField::Version, ProjectField::HomepageURL, ProjectField::OrderingURL, ProjectField::OutputFile,
        ProjectField::IntroPage, ProjectField::HomePage, ProjectField::SplashScreen, ProjectField::AboutText})
    settings.Set(field, "");
  settings.ClearFiles();
  settings.ClearNavigationChoices();
}

std::vector<IgnoredFile> LoadProject(IProjectSettings& settings, const std::string& name, const IDataRoot& dataRoot) {
  ClearProject(settings);
  std::vector<IgnoredFile> ignored;
  const std::string product = ProductOrDefault(name);
  if (!platform::FolderExists(ProductFolder(dataRoot, product))) return ignored;
  // The files are independent: each one missing or refused leaves only its own values empty.
  LoadProjectLines(settings, ProductFile(dataRoot, product, kProjectFile), ignored);
  LoadFileList(settings, ProductFile(dataRoot, product, kFilesFile));
  LoadNavigation(settings, ProductFile(dataRoot, product, kNavigationFile), ignored);
  LoadAbout(settings, ProductFile(dataRoot, product, kAboutFile));
  return ignored;
}

void SaveProject(const IProjectSettings& settings, const std::string& name, const IDataRoot& dataRoot) {
  const std::string product = ProductOrDefault(name);
  const std::string folder = ProductFolder(dataRoot, product);
  // A folder that cannot be created is reported by the first file, which then cannot be created.
  if (!platform::FolderExists(folder)) platform::CreateFolder(folder);

  platform::LineList projectLines;
  for (const ProjectField field : kProjectLines) projectLines.push_back(settings.Get(field));
  platform::WriteLines(ProductFile(dataRoot, product, kProjectFile), projectLines);

  platform::LineList paths;
  for (const ProjectFile& file : settings.Files()) paths.push_back(file.Path);
  platform::WriteLines(ProductFile(dataRoot, product, kFilesFile), paths);

  platform::WriteLines(ProductFile(dataRoot, product, kNavigationFile),
                       {settings.Get(ProjectField::IntroPage), settings.Get(ProjectField::HomePage), "",
                        settings.Get(ProjectField::SplashScreen)});

  platform::ReplaceFileText(ProductFile(dataRoot, product, kAboutFile), settings.Get(ProjectField::AboutText));
}

std::vector<std::string> ListProjects(const IDataRoot& dataRoot) {
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : platform::ListFolder(dataRoot.Get(), "*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    if (!platform::FolderExists(dataRoot.Get() + entry.name)) continue;
    if (!platform::FileExists(dataRoot.Get() + entry.name + platform::PathSeparator() + kNavigationFile)) continue;
    names.push_back(entry.name);
  }
  return names;
}

}  // namespace project
