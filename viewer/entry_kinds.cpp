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

// The MIME types of the entries the viewer knows, by their extensions. Each line: a type, then
// the extensions that have it. The engine shows these itself:
constexpr std::string_view kShownTypes =
    "text/html htm html shtml\n"
    "application/xhtml+xml xhtml\n"
    "text/css css\n"
    "application/javascript js mjs\n"
    "text/vbscript vbs\n"
    "text/plain txt\n"
    "text/xml xml\n"
    "image/bmp bmp\n"
    "image/gif gif\n"
    "image/jpeg jpg jpeg jpe\n"
    "image/png png\n"
    "image/x-icon ico\n"
    "image/svg+xml svg\n"
    "audio/mpeg mp3\n"
    "video/mp4 mp4\n"
    "font/woff woff\n"
    "font/woff2 woff2\n"
    "font/ttf ttf\n";
// It cannot show these: documents, archives, office documents (also in their XML forms), media
// it has no player for, and the types Internet Explorer 11 offers to download rather than show
// (JSON, WebP, TIFF, Flash, whose player it no longer has): handed to the reader's default
// program for their type instead. A page's script still fetches such an entry: that is no
// navigation, and a browser that is asked not to sniff takes some only with their own type
// (WebAssembly compiled as it streams in, captions, web app manifests).
constexpr std::string_view kDocumentTypes =
    "application/json json\n"
    "application/manifest+json webmanifest\n"
    "application/wasm wasm\n"
    "text/vtt vtt\n"
    "font/otf otf\n"
    "image/webp webp\n"
    "image/avif avif\n"
    "image/tiff tif tiff\n"
    "application/x-shockwave-flash swf\n"
    "audio/wav wav\n"
    "audio/midi mid midi\n"
    "video/x-msvideo avi\n"
    "audio/x-ms-wma wma\n"
    "audio/flac flac\n"
    "audio/ogg ogg\n"
    "video/x-ms-wmv wmv\n"
    "video/quicktime mov\n"
    "video/mpeg mpg mpeg\n"
    "video/x-matroska mkv\n"
    "video/webm webm\n"
    "application/pdf pdf\n"
    "application/zip zip\n"
    "application/x-7z-compressed 7z\n"
    "application/vnd.rar rar\n"
    "application/epub+zip epub\n"
    "application/rtf rtf\n"
    "application/msword doc\n"
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document docx\n"
    "application/vnd.ms-excel xls\n"
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet xlsx\n"
    "application/vnd.ms-powerpoint ppt\n"
    "application/vnd.openxmlformats-officedocument.presentationml.presentation pptx\n"
    "application/vnd.oasis.opendocument.text odt\n"
    "application/vnd.oasis.opendocument.spreadsheet ods\n"
    "application/vnd.oasis.opendocument.presentation odp\n";

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

// The type of `extension` in `table` (lines as in kShownTypes), or empty.
std::string_view TypeIn(std::string_view table, std::string_view extension) {
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t end = table.find('\n', at);
    const std::string_view line = table.substr(at, end - at);
    const std::size_t space = line.find(' ');
    if (platform::ListHoldsIgnoringAsciiCase(line.substr(space + 1), extension)) return line.substr(0, space);
    at = end + 1;
  }
  return {};
}

}  // namespace

EntryKind KindOfEntry(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  if (extension.empty()) return EntryKind::Page;
  if (platform::ListHoldsIgnoringAsciiCase(kProgramExtensions, extension)) return EntryKind::Program;
  if (!TypeIn(kDocumentTypes, extension).empty()) return EntryKind::Document;
  return EntryKind::Page;
}

std::string_view MimeTypeOf(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  if (extension.empty()) return {};
  const std::string_view shown = TypeIn(kShownTypes, extension);
  return shown.empty() ? TypeIn(kDocumentTypes, extension) : shown;
}

bool IsPageScript(std::string_view name) {
  return platform::ListHoldsIgnoringAsciiCase(kPageScriptExtensions, ExtensionOf(name));
}

}  // namespace viewer
