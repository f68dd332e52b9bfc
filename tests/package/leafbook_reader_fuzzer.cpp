// Feeds the strict reader damaged Leafbooks: either the input's bytes as they are, or a real
// Leafbook (built once by TMaker) with the input's bytes patched into it and, at times, cut
// short with its trailer put back, so that damage reaches past the trailer's checks. The
// reader must only ever raise ELeafbookDamaged: a read out of bounds of the memory source
// raises EReadError, which ends the run as a crash, and so does any other error.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "package/Maker_U1.h"
#include "package/leafbook_reader.h"
#include "platform/file_stream.h"
#include "tests/support/corpus.h"
#include "tests/support/temp_dir.h"

using namespace package;
using namespace project;

namespace {

struct Source {
  const char* name;
  Bytes content;
};

Bytes BuildTemplate() {
  TempDir dir;
  const std::vector<Source> sources = {{"index.htm", corpus::HtmlText(300)},
                                       {"abc.txt", {'a', 'b', 'c'}},
                                       {"empty.txt", {}},
                                       {"noise.bin", corpus::RandomBytes(64)}};
  std::vector<std::string> paths;
  for (const Source& source : sources) {
    paths.push_back(dir / source.name);
    platform::FileStream file = platform::FileStream::Create(paths.back());
    file.WriteBuffer(source.content.data(), static_cast<std::int64_t>(source.content.size()));
  }
  {
    platform::FileStream stub = platform::FileStream::Create(dir / "extractor.sys");
    stub.WriteBuffer("MZ stub", 7);
  }
  ProjectRecord settings;
  settings.Set(ProjectField::ProductName, "Fuzz");
  settings.Set(ProjectField::AboutText, "About");
  const branding::FixedBrand brand("Vellora", "https://www.example.com/", "info");
  PlainMakerHost host(settings, brand);
  TMaker(dir / "extractor.sys", paths, dir / "book.exe", host).Build();
  const Bytes book = ReadFileBytes(dir / "book.exe");

  // The template itself must read back whole, or the fuzzing below means nothing.
  package::MemorySource memory(book);
  package::LeafbookReader reader(memory, "template");
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (reader.Extract(i) != sources[i].content) std::abort();
  }
  return book;
}

const Bytes& Template() {
  static const Bytes book = BuildTemplate();
  return book;
}

// Patches records of (2-byte position, 1-byte count, count bytes) into the template; with bit 1
// of `mode` set, cuts it at the first record's position and puts the trailer back.
Bytes Patched(std::uint8_t mode, const std::uint8_t* data, std::size_t size) {
  Bytes book = Template();
  const Bytes trailer(book.end() - 8, book.end());
  std::size_t firstPosition = book.size();
  while (size >= 3) {
    const std::size_t position = (data[0] | (data[1] << 8)) * book.size() / 65536;
    std::size_t count = data[2] % 16;
    data += 3;
    size -= 3;
    if (count > size) count = size;
    if (firstPosition == Template().size()) firstPosition = position;
    for (std::size_t i = 0; i < count && position + i < book.size(); ++i) book[position + i] = data[i];
    data += count;
    size -= count;
  }
  if (mode & 2) {
    book.resize(firstPosition);
    book.insert(book.end(), trailer.begin(), trailer.end());
  }
  return book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Bytes book = (data[0] & 1) ? Patched(data[0], data + 1, size - 1) : Bytes(data + 1, data + size);
  try {
    package::MemorySource source(book);
    package::LeafbookReader reader(source, "book.exe");
    for (std::size_t i = 0; i < reader.Entries().size(); ++i) reader.Extract(i);
  } catch (const package::ELeafbookDamaged&) {
  }
  return 0;
}
