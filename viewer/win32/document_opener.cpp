#include "viewer/win32/document_opener.h"

#include <shellapi.h>

#include "package/temporary_folder_win32.h"
#include "viewer/win32/launch_modes.h"
#include "viewer/win32/own_file.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/wide_extraction_folder.h"
#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

DocumentOpener::~DocumentOpener() = default;

bool DocumentOpener::MakeFolder(std::string& problem) {
  const std::wstring temporary = TemporaryFolder();
  if (temporary.empty()) {
    problem = "there is no temporary folder to write it into.";
    return false;
  }
  parent_ = package::OpenTemporaryFolder(temporary);
  auto folder = std::make_unique<package::UnpackFolder>(*parent_);
  if (!folder->Create(problem)) return false;
  std::wstring path = temporary;
  path += WideOfUtf8(folder->Name());
  target_ = std::make_unique<WideExtractionFolder>(path, OwnZoneMark());
  folder_ = std::move(folder);
  return true;
}

bool DocumentOpener::Open(HWND owner, Book& book, std::size_t entry, std::string& problem) {
  if (target_ == nullptr && !MakeFolder(problem)) return false;
  package::ExpandedFile file;
  package::LeafbookProblem damage;
  if (!book.Expand(entry, file, damage)) {
    problem = "its data in this Leafbook is damaged (";
    problem += damage.what;
    problem += ").";
    return false;
  }
  // "<number>\<the entry's file name>": the program shows the document under its own name.
  const std::string& name = book.Names().Name(entry);
  char number[16];
  wsprintfA(number, "%u", ++opened_);
  const std::string path[] = {number, name.substr(name.rfind('/') + 1)};
  if (!target_->CreateFolder({path, 1}, problem) ||
      !target_->WriteFile(path, file.bytes.get(), static_cast<std::size_t>(file.size), false, problem))
    return false;
  const std::string written = target_->Describe(path);
  LogEvent("document-open", written);
  // The default verb of the file's type: the entry's kind is a document type by the viewer's
  // allow-list, never a program (viewer/entry_kinds.h).
  // No working folder of ours for the program: a program's working folder cannot be removed
  // while it runs, and the unpack folder goes when the book closes.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner, nullptr, WideOfUtf8(written).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return true;
  problem = result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE
                ? "no program on this computer opens this type of file."
                : "Windows could not start the program for this type of file.";
  return false;
}

}  // namespace viewer::win32
