#pragma once
// The running Leafbook's own file, open for reading: the viewer reads its book from the end of
// the program that it is. Opened by its wide-character path (any folder name works), read-only
// and sharing reading, so that it runs from a read-only folder, a CD or a network share, and
// so that several copies of it run at once.
#include <windows.h>

#include <string>

#include "package/leafbook_layout.h"

namespace viewer::win32 {

// The full path of the running program, or empty when it cannot be had.
std::wstring OwnPath();

// The mark of the web for every file written out of this book (viewer/zone_mark.h), from the
// running program's own "Zone.Identifier" stream when it has one.
std::string OwnZoneMark();

class OwnFile : public package::IByteSource {
 public:
  OwnFile() = default;
  ~OwnFile() override;
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;

  // Opens the running program's file. False, with a message in `problem`, when it cannot.
  bool Open(std::string& problem);

  std::int64_t Size() const override { return size_; }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::int64_t size_ = 0;
};

}  // namespace viewer::win32
