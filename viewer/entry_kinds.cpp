#include "viewer/entry_kinds.h"

#include "platform/ascii_case.h"

namespace viewer {

namespace {

// Extensions Windows runs, or hands to a script host, an installer or a shell link: starting
// one from a book's link would run the author's (or anyone's) code on the reader's machine.
constexpr std::string_view kProgramExtensions =
    "exe com scr pif cpl msc msi msp mst bat cmd ps1 psm1 psd1 js jse vbs vbe vb wsf wsh ws wsc sct "
    "hta jar reg inf lnk url scf chm dll ocx sys drv gadget application appref-ms settingcontent-ms "
    "appx msix appinstaller diagcab xbap py pyw sh";

// The script extensions among them that a page's <script src> loads.
constexpr std::string_view kPageScriptExtensions = "js jse vbs vbe";

// The extensions of the types the engine cannot show itself (protocol_answer.cpp has the
// types), handed to the reader's default program instead: documents, archives, office documents
// (also in their XML forms) and media.
constexpr std::string_view kDocumentExtensions =
    "pdf zip 7z rar epub rtf doc docx xls xlsx ppt pptx odt ods odp wav mid midi flac ogg wma avi wmv mov mpg mpeg "
    "mkv webm";

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

}  // namespace

EntryKind KindOfEntry(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  if (extension.empty()) return EntryKind::Page;
  if (platform::ListHoldsIgnoringAsciiCase(kProgramExtensions, extension)) return EntryKind::Program;
  if (platform::ListHoldsIgnoringAsciiCase(kDocumentExtensions, extension)) return EntryKind::Document;
  return EntryKind::Page;
}

bool IsPageScript(std::string_view name) {
  return platform::ListHoldsIgnoringAsciiCase(kPageScriptExtensions, ExtensionOf(name));
}

}  // namespace viewer
