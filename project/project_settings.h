#pragma once
// ProjectSettings: the values that the author edits, the project store persists and the
// builder writes into a Leafbook's header. They live wherever the caller keeps them: in the
// wizard's controls (the one live copy while the wizard runs), or in a plain ProjectRecord
// (the command-line tool, the tests). Code below the wizard reaches them only through
// IProjectSettings.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace project {

// One row of the file list.
struct ProjectFile {
  std::string Name;    // the file-name part of Path, shown under "Name"
  std::string Folder;  // the folder part of Path with its trailing separator, shown under "Folder"
  std::string Path;    // the full path: the file's identity everywhere

  bool operator==(const ProjectFile&) const = default;
};

// The text values, each held by one control of the wizard.
enum class ProjectField {
  ProductName,   // ProductNameComboBox
  Version,       // VersionEdit
  HomepageURL,   // HomepageEdit
  OrderingURL,   // OrderingURLEdit
  OutputFile,    // OutputEdit
  IntroPage,     // IntroComboBox
  HomePage,      // HomeComboBox
  SplashScreen,  // SplashScreenComboBox
  AboutText,     // AboutMemo
};
inline constexpr std::size_t kProjectFieldCount = 9;

class IProjectSettings {
 public:
  virtual ~IProjectSettings() = default;

  virtual std::string Get(ProjectField field) const = 0;
  // A write by the system, never an edit by the author: it fires no change handler.
  // Setting AboutText may raise "Text exceeds memo capacity" where the control cannot take it.
  virtual void Set(ProjectField field, const std::string& value) = 0;

  virtual std::vector<ProjectFile> Files() const = 0;
  virtual void ClearFiles() = 0;
  virtual void AppendFile(const ProjectFile& file) = 0;

  // Empties the choice lists of the intro, home and splash fields (not their texts).
  virtual void ClearNavigationChoices() = 0;
};

// The values as a plain record, with no controls behind them.
class ProjectRecord : public IProjectSettings {
 public:
  std::string Get(ProjectField field) const override { return texts_[Index(field)]; }
  void Set(ProjectField field, const std::string& value) override { texts_[Index(field)] = value; }
  std::vector<ProjectFile> Files() const override { return files_; }
  void ClearFiles() override { files_.clear(); }
  void AppendFile(const ProjectFile& file) override { files_.push_back(file); }
  void ClearNavigationChoices() override {}

 private:
  static std::size_t Index(ProjectField field) { return static_cast<std::size_t>(field); }

  std::array<std::string, kProjectFieldCount> texts_;
  std::vector<ProjectFile> files_;
};

}  // namespace project
