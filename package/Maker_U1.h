#pragma once
// TMaker writes one Leafbook (see package/leafbook_format.h for its bytes): a copy of the viewer stub,
// the header from the project's values and the brand strings, one compressed entry per file
// in list order, and the trailer.
//
// The Leafbook is written under a temporary name in the output's folder and moved over
// OutputPath only once it is complete and closed: after any error the temporary file is gone
// and whatever was at OutputPath before is untouched. Whether a file at OutputPath may be
// replaced is found out first, before the stub is opened or any file compressed (see
// platform::ReplacingFile, which also says when the Leafbook is written in place instead).
//
// The stub's copy first gets the book's icon and version information (book_face.h); a stub
// that cannot take them is copied unchanged with a warning through the host.
//
// Errors, each ending Build at once (every stream and file is released first):
//   "Cannot create file <OutputPath>"   the output may not be replaced (read-only, in use, a
//                                       folder), or cannot be created or put in place
//   "Cannot open file <path>"           the stub or a listed file cannot be opened
//   "Stream read error"                 reading the stub or a file fails part-way
//   "Stream write error"                a write cannot store all its bytes (disk full)
//   "Out of memory while expanding memory stream"   a file does not fit into memory
//   ELeafbookTooLarge                   a file of 2 GB or more, or a Leafbook whose appended
//                                       part would reach 2 GB: 32-bit lengths cannot say so
//   "LZH : Cannot get memory for dictionary tables"  the codec cannot get its tables
//   EIconError                          the icon that the author chose cannot be used

#include <cstdint>
#include <string>
#include <vector>

#include "package/errors.h"
#include "package/maker_host.h"
#include "package/pe_checksum.h"
#include "platform/file_stream.h"

namespace package {

class TMaker {
 public:
  // Only stores its arguments; opens no file. `host` must outlive the builder.
  TMaker(std::string stubPath, std::vector<std::string> fileList, std::string outputPath, IMakerHost& host);
  TMaker(const TMaker&) = delete;
  TMaker& operator=(const TMaker&) = delete;

  // Writes the whole Leafbook, or raises one of the errors above.
  void Build();

 private:
  void CopyStub(platform::FileStream& output);
  void WriteHeader(platform::FileStream& output);
  void WriteEntries(platform::FileStream& output);
  void WriteMagic(platform::FileStream& output);

  // Raises ELeafbookTooLarge when `more` bytes would carry the appended part past what
  // AppendedLength can describe.
  void CheckRoomFor(const platform::FileStream& output, std::int64_t more) const;
  // Writes to the output and, when the stub's copy was rewritten, adds the bytes to its checksum.
  void Write(platform::FileStream& output, const void* bytes, std::size_t count);
  void Write(platform::FileStream& output, const std::string& bytes);

  std::vector<std::string> FileList;  // full paths, in packing order
  std::string OutputPath;
  std::string StubPath;
  std::int32_t StubSize = 0;  // set by CopyStub
  IMakerHost& host_;
  std::int64_t checksumOffset_ = -1;  // the rewritten stub's CheckSum field; -1: stub unchanged
  PeChecksum checksum_;               // of everything written, when the stub was rewritten
};

}  // namespace package
