// Feeds the viewer's handling of outside input with arbitrary bytes: the input is split into
// a base address, a link and a name, and goes through combining and parsing addresses, the
// look-up of entry names, the protocol's answer for a small real Leafbook, and the checks of
// a splash bitmap. Nothing may crash, read out of bounds or loop; every combined address must
// parse back as ours.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/leafbook_bytes.h"
#include "viewer/bitmap.h"
#include "viewer/book_url.h"
#include "viewer/protocol_answer.h"

namespace {

viewer::Book& SampleBook() {
  static MemoryBytes source = [] {
    BookSpec spec;
    spec.files = {{"C:\\Book\\index.htm", ToBytes("<html>index</html>")},
                  {"C:\\Book\\pages\\Caf\xE9.htm", ToBytes("<html>cafe</html>")},
                  {"..\\outside.htm", ToBytes("x")}};
    return MemoryBytes(ComposeLeafbook(spec));
  }();
  static viewer::Book book = [] {
    viewer::Book opened;
    package::LeafbookProblem problem;
    if (!opened.Open(source, problem)) std::abort();
    return opened;
  }();
  return book;
}

// Answers `url` as the protocol does, the pending part (a large entry, a search) included.
void Answer(const std::string& url) {
  viewer::ProtocolAnswer answer = viewer::AnswerRequest(SampleBook(), url);
  static compression::LzhDecoderTables tables;
  if (answer.pending) viewer::ExpandPendingAnswer(SampleBook(), tables, answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\n');
  const std::string_view base = input.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);

  std::string combined;
  if (viewer::CombineBookUrl(base, rest, combined)) {
    // A combined address that names our book (the host "book" itself, not "book=" or
    // "bookshelf") must parse as ours.
    const std::string_view host = "leafbook://book";
    const bool namesOurBook = combined.rfind(host, 0) == 0 &&
                              (combined.size() == host.size() ||
                               std::string_view("/\\?#").find(combined[host.size()]) != std::string_view::npos);
    viewer::BookUrl parsed;
    if (namesOurBook && !viewer::ParseBookUrl(combined, parsed)) std::abort();
    Answer(combined);
  }
  Answer(std::string(viewer::kBookRoot) + std::string(input));
  SampleBook().Names().Find(input);

  viewer::BitmapLayout layout;
  if (size > 0 && viewer::ParseBitmap(data, size, layout) &&
      (layout.bitsOffset > size || layout.width <= 0 || layout.height <= 0))
    std::abort();
  return 0;
}
