#pragma once
// Entries the browser engine cannot show (documents, archives, media: viewer/entry_kinds.h),
// opened with the reader's default program for their type. Each is written into the viewer's
// private unpack folder in the temporary folder (made at the first one, by the rules of the
// unpack fallback, package/unpack_folder.h), in a folder of its own so that a document still
// open in its program is never overwritten; the folder goes when the opener does, or, while a
// program still holds a file, at a later start's sweep.
#include <windows.h>

#include <memory>
#include <string>

#include "package/unpack_folder.h"
#include "viewer/book.h"
#include "viewer/win32/wide_extraction_folder.h"

namespace viewer::win32 {

class DocumentOpener {
 public:
  DocumentOpener() = default;
  DocumentOpener(const DocumentOpener&) = delete;
  DocumentOpener& operator=(const DocumentOpener&) = delete;
  ~DocumentOpener();

  // Writes entry `entry` of `book` and opens it with its default program, over `owner`. False,
  // with what went wrong in `problem` (UTF-8, a sentence for the reader), when it could not.
  bool Open(HWND owner, Book& book, std::size_t entry, std::string& problem);

 private:
  // Makes the unpack folder; false, with the problem, when it cannot.
  bool MakeFolder(std::string& problem);

  std::unique_ptr<package::ITemporaryFolder> parent_;
  std::unique_ptr<package::UnpackFolder> folder_;
  std::unique_ptr<WideExtractionFolder> target_;  // the unpack folder, written through
  unsigned opened_ = 0;
};

}  // namespace viewer::win32
