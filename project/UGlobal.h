#pragma once
// The project store: remembers each product's ProjectSettings between runs in a product
// folder under the data root, as four text files:
//   "project.dat"     5 lines: ProductName, Version, HomepageURL, OrderingURL, OutputFile
//   "files.dat"       one line per entry of Files: its Path
//   "navigation.dat"  4 lines: IntroPage, HomePage, an always empty line, SplashScreen
//   "about.dat"       AboutText, byte for byte
// Line files follow the rules of platform/line_list.h (CR LF after every line). The store
// keeps no copy of the values: it reads and writes them through IProjectSettings. It catches
// nothing: the platform's errors ("Cannot open file %s", "Cannot create file %s",
// "Stream read error", "Stream write error", the registry's and the settings' own) end the
// operation at the failing step and reach the caller.

#include <string>
#include <vector>

#include "platform/registry.h"
#include "project/project_settings.h"

namespace project {

// Where the data root comes from. Every path that the store builds asks afresh, so a change
// (of the registry value, say) takes effect at the next path.
class IDataRoot {
 public:
  virtual ~IDataRoot() = default;
  // The data root: a folder path ending in its separator.
  virtual std::string Get() const = 0;
};

// The data root named by the string value "Root" of HKEY_LOCAL_MACHINE\SOFTWARE\Tarrowby
// Software\Draftory (opened for reading only, never created, never written), with one
// separator appended always: a value that ends in one gives two, an empty or missing value
// gives a lone separator; an expandable value is not expanded. When the key does not open,
// the folder of the program's own file. Raises the registry's "Invalid data type for 'Root'"
// and "Failed to get data for 'Root'".
class RegistryDataRoot final : public IDataRoot {
 public:
  explicit RegistryDataRoot(const platform::IRegistry& registry) : registry_(registry) {}
  std::string Get() const override;

 private:
  const platform::IRegistry& registry_;
};

// A data root chosen by the caller (the command-line tool's --root DIR): the folder with a
// separator appended unless it ends in one.
class FixedDataRoot final : public IDataRoot {
 public:
  explicit FixedDataRoot(const std::string& folder);
  std::string Get() const override { return root_; }

 private:
  std::string root_;
};

// The program's data root: RegistryDataRoot over the system registry.
const IDataRoot& SystemDataRoot();

// The data root, read afresh; see RegistryDataRoot for the rules.
std::string GetDataRoot(const IDataRoot& dataRoot = SystemDataRoot());

// Empties Version, HomepageURL, OrderingURL, OutputFile, IntroPage, HomePage, SplashScreen
// and AboutText, removes every entry of Files and empties the navigation choice lists.
// ProductName is left alone.
void ClearProject(IProjectSettings& settings);

// A line file that LoadProject passed over because it has the wrong number of lines.
struct IgnoredFile {
  std::string path;
  std::size_t lines = 0;          // what it has
  std::size_t expectedLines = 0;  // what it must have
};

// Clears the values, then fills them from the product folder of `name` (empty means
// "Default"). Each file is taken only when it exists as a file and, for the line files, has
// the right number of lines (project.dat exactly 5, navigation.dat exactly 4); a file that is
// missing or not accepted leaves its own values empty and does not stop the others. A folder
// that does not exist leaves every value but ProductName empty. About text comes back with
// every lone CR and lone LF made a CR LF. On a failure, the values of the files read before
// it stay filled. Returns the line files passed over for their number of lines (the wizard
// says nothing of them; the command-line tool names them when a value is missing).
std::vector<IgnoredFile> LoadProject(IProjectSettings& settings, const std::string& name,
                                     const IDataRoot& dataRoot = SystemDataRoot());

// Writes the values into the product folder of `name` (empty means "Default"), creating that
// one folder level when it is missing (a failure to create it shows as "Cannot create file"
// for project.dat). Writes project.dat, files.dat, navigation.dat and about.dat in that
// order; each file is written to a temporary file and takes the old one's place only when it
// is complete, so after a failure every file is whole: the new version for the files written
// before it, the old version (or none) for the failing file and those after it. A read-only
// file is not replaced: "Cannot create file" for it (see platform::ReplacingFile).
void SaveProject(const IProjectSettings& settings, const std::string& name,
                 const IDataRoot& dataRoot = SystemDataRoot());

// The names of the product folders under the data root, in the order in which the file system
// returns them: every entry that is not hidden or system, is not "." or "..", is a folder, and
// holds a file (not a folder) named "navigation.dat". A missing or unreadable data root gives
// an empty list.
std::vector<std::string> ListProjects(const IDataRoot& dataRoot = SystemDataRoot());

}  // namespace project
