#pragma once
// The extraction folder of package/extraction.h on the wide API, for "/extract" and the
// unpacking fallback: any folder name works, and long paths too (the "\\?\" form); entry names
// are the ANSI text the author's system wrote; every reparse point (a link, a junction) counts
// as a link; a file is written under a temporary name made new in its folder and moved into
// place only when complete, and then gets the book's mark of the web (viewer/zone_mark.h), so
// that the programs that open it treat it as coming from where the book came from.
#include <windows.h>

#include <string>

#include "package/extraction.h"

namespace viewer::win32 {

class WideExtractionFolder : public package::IExtractionFolder {
 public:
  // `root` as given: a relative path is taken from the current folder. `zoneMark` is the text
  // of the "Zone.Identifier" stream of each file written (OwnZoneMark).
  WideExtractionFolder(const std::wstring& root, std::string zoneMark);

  bool Prepare(std::string& message) override;
  package::PathKind KindOf(package::RelativePath path) override;
  bool CreateFolder(package::RelativePath path, std::string& message) override;
  bool WriteFile(package::RelativePath path, const std::uint8_t* bytes, std::size_t size, bool replace,
                 std::string& message) override;
  // UTF-8.
  std::string Describe(package::RelativePath path) override;

 private:
  std::wstring Native(package::RelativePath path) const;

  std::wstring shown_;   // the full path, as messages show it
  std::wstring native_;  // the same in the "\\?\" form
  std::string zoneMark_;
};

}  // namespace viewer::win32
