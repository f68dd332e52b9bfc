#include "viewer/entry_kinds.h"

#include "platform/ascii_case.h"
#include "viewer/protocol_answer.h"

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

// The types the engine cannot show itself, handed to the reader's default program instead:
// exact types, and prefixes that cover a family (office documents in their XML forms).
constexpr std::string_view kDocumentTypes =
    "application/pdf application/zip application/x-7z-compressed application/vnd.rar "
    "application/rtf application/msword application/vnd.ms-excel application/vnd.ms-powerpoint "
    "application/epub+zip audio/wav audio/midi audio/flac audio/ogg audio/x-ms-wma video/x-msvideo "
    "video/x-ms-wmv video/quicktime video/mpeg video/x-matroska video/webm";
constexpr std::string_view kDocumentTypeFamilies[] = {"application/vnd.openxmlformats-officedocument.",
                                                      "application/vnd.oasis.opendocument."};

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
  const std::string_view type = MimeTypeOf(name);
  if (platform::ListHoldsIgnoringAsciiCase(kDocumentTypes, type)) return EntryKind::Document;
  for (const std::string_view family : kDocumentTypeFamilies)
    if (type.substr(0, family.size()) == family) return EntryKind::Document;
  return EntryKind::Page;
}

bool IsPageScript(std::string_view name) {
  return platform::ListHoldsIgnoringAsciiCase(kPageScriptExtensions, ExtensionOf(name));
}

}  // namespace viewer
