#pragma once
// The common open and save dialogs. The caller fills in the settings, calls Execute, and on
// OK reads the chosen paths.

#include <string>
#include <vector>

namespace ui {

struct FileFilter {
  std::string description{};  // shown in the dialog, e.g. "All Files"
  std::string pattern{};      // e.g. "*.*"

  bool operator==(const FileFilter&) const = default;
};

struct FileDialogOptions {
  bool allowMultiSelect = false;  // several files may be chosen at once
  bool pathMustExist = false;     // the folder of a typed path must exist
  bool fileMustExist = false;     // a typed file must exist
  bool createPrompt = false;      // offer to create a file that does not exist
  bool hideReadOnly = false;      // no read-only check box
  bool enableSizing = false;      // the dialog can be resized

  bool operator==(const FileDialogOptions&) const = default;
};

struct FileDialogSettings {
  std::string title{};
  std::vector<FileFilter> filters{};
  std::string initialDir{};  // empty: the system's choice
  std::string fileName{};    // the proposed file name; empty for none
  std::string defaultExt{};  // without the dot; given to a typed name without extension
  FileDialogOptions options{};
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;

  FileDialogSettings settings;

  // Shows the dialog modally. True on OK, with Files() holding every chosen full path in the
  // dialog's order; false on Cancel, with nothing changed.
  virtual bool Execute() = 0;
  const std::vector<std::string>& Files() const { return files_; }

 protected:
  std::vector<std::string> files_{};
};

}  // namespace ui
