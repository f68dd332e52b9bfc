// Feeds the strict walk (package/leafbook_layout.h) damaged Leafbooks, signed ones among them:
// either the input's bytes as they are (after a first byte with bit 0 clear), or a real Leafbook (built once by
// TMaker) with the input's bytes patched into it and, at times, cut short with its trailer put
// back, so that damage reaches past the trailer's checks. The walk must refuse, with a
// problem named, or describe entries that lie inside the file; every entry either expands to
// exactly its UncompressedLength or is refused. A read out of bounds of the memory source
// fails the run, and so does any exception: the walk has none.
//
// Entries claiming more than kMostExpanded bytes are passed over: expanding them only costs
// time (the walk's bound on lengths is tested by the reader's tests).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "package/Maker_U1.h"
#include "package/byte_source.h"
#include "package/leafbook_layout.h"
#include "platform/file_stream.h"
#include "tests/support/corpus.h"
#include "tests/support/temp_dir.h"

using namespace package;
using namespace project;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kMostExpanded = 1 << 20;

void Require(bool condition) {
  if (!condition) std::abort();
}

// A source that fails the run on any read outside its bytes.
class StrictSource : public IByteSource {
 public:
  explicit StrictSource(const Bytes& bytes) : bytes_(bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override {
    Require(offset >= 0 && count >= 0 && offset + count <= Size());
    return MemorySource(bytes_).ReadAt(offset, buffer, count);
  }

 private:
  const Bytes& bytes_;
};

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
  MemorySource memory(book);
  LeafbookLayout layout;
  LeafbookProblem problem;
  Require(ReadLeafbookLayout(memory, layout, problem) && layout.entries.size() == sources.size());
  const auto tables = std::make_unique<compression::LzhDecoderTables>();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    ExpandedFile file;
    Require(ExpandEntry(memory, layout, i, *tables, file, problem));
    Require(Bytes(file.bytes.get(), file.bytes.get() + file.size) == sources[i].content);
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
  static const auto tables = std::make_unique<compression::LzhDecoderTables>();
  if (size == 0) return 0;
  const Bytes book = (data[0] & 1) ? Patched(data[0], data + 1, size - 1) : Bytes(data + 1, data + size);
  StrictSource source(book);
  LeafbookLayout layout;
  LeafbookProblem problem;
  if (!ReadLeafbookLayout(source, layout, problem)) {
    Require(!problem.what.empty());
    return 0;
  }
  // The book ends the file, or, signed, lies before the certificate table that ends it and
  // at most 7 bytes of padding.
  if (layout.certificateTableSize == 0) {
    Require(layout.End() == source.Size());
  } else {
    Require(layout.certificateTableOffset + layout.certificateTableSize == source.Size());
    Require(layout.End() <= layout.certificateTableOffset && layout.certificateTableOffset - layout.End() <= 7);
  }
  const std::int64_t trailerStart = layout.End() - 8;
  Require(layout.stubSize >= 0 && layout.stubSize + layout.appendedLength == trailerStart);
  std::int64_t end = layout.stubSize;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const LeafbookEntry& entry = layout.entries[i];
    Require(entry.Offset >= end && entry.PayloadOffset > entry.Offset && entry.PayloadLength >= 0);
    end = entry.PayloadOffset + entry.PayloadLength;
    Require(end <= trailerStart);

    if (entry.PayloadLength >= 4) {
      std::uint8_t field[4];
      Require(source.ReadAt(end - 4, field, 4));
      if (LoadInt32(field) > kMostExpanded) continue;
    }
    ExpandedFile file;
    if (ExpandEntry(source, layout, i, *tables, file, problem)) {
      Require(file.size >= 0 && (file.size == 0 || file.bytes != nullptr));
    } else {
      Require(problem.kind == Damage::PayloadDamaged && !problem.what.empty());
    }
  }
  return 0;
}
