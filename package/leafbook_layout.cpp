#include "package/leafbook_layout.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "package/pe_security.h"
#include "platform/text_pieces.h"

namespace package {

namespace {

constexpr std::int64_t kLengthFieldSize = 4;  // a payload's UncompressedLength
// The most output one byte of bit stream can stand for: a 60-byte match takes at least 10 bits
// (a 1-bit length code, the 3-bit position code of distance 1 and 6 low position bits).
constexpr std::int64_t kMostBytesPerStreamByte = 8 * 60 / 10;
// An empty file's bit stream is the one literal code (8 or 9 bits) the encoder always writes.
constexpr std::int64_t kLongestEmptyStream = 2;
// Payload bytes read at a time while expanding.
constexpr std::int32_t kReadBlock = 64 * 1024;
// Signing tools align the certificate table to 8 bytes with zero bytes after the file's end,
// and every certificate in it likewise ("PE Format", The Attribute Certificate Table).
constexpr std::int64_t kCertificateAlignment = 8;
constexpr std::int64_t kCertificateHeaderSize = 8;  // WIN_CERTIFICATE: dwLength, wRevision, wCertificateType

using platform::NumberedText;

// Walks the appended part once, stopping at the first thing wrong.
class LayoutWalk {
 public:
  LayoutWalk(IByteSource& source, LeafbookLayout& layout, LeafbookProblem& problem)
      : source_(source), layout_(layout), problem_(problem) {}

  bool Run() { return FindEnd() && ReadTrailer() && CheckStubSignature() && ReadHeader() && ReadEntries(); }

 private:
  // Fails with what `pattern` says, its '%' filled with `numbers` (platform::NumberedText).
  bool Fail(Damage kind, std::string_view pattern, std::initializer_list<std::int64_t> numbers = {}) {
    return FailWith(kind, NumberedText(pattern, numbers));
  }
  bool FailWith(Damage kind, std::string what) {
    problem_.kind = kind;
    problem_.where.clear();
    problem_.what = std::move(what);
    return false;
  }
  bool FailEntry(std::size_t index, std::int64_t offset, std::string_view pattern,
                 std::initializer_list<std::int64_t> numbers = {}) {
    problem_ = {Damage::BadEntry, NumberedText("entry % at offset %", {static_cast<std::int64_t>(index), offset}),
                NumberedText(pattern, numbers)};
    return false;
  }
  bool Read(std::int64_t offset, void* buffer, std::int64_t count) {
    return source_.ReadAt(offset, buffer, count) || Fail(Damage::Unreadable, "it cannot be read");
  }
  // `pattern` after what the security directory names.
  bool FailDirectory(std::string_view pattern, std::int64_t first, std::int64_t second) {
    return FailWith(Damage::BadSignature, NumberedText("the security directory names % bytes at offset %",
                                                       {directory_.size, directory_.offset}) +
                                              NumberedText(pattern, {first, second}));
  }

  bool FindEnd();
  bool CheckCertificateTable();
  bool ReadTrailer();
  bool CheckStubSignature();
  bool ReadHeader();
  bool ReadEntries();

  IByteSource& source_;
  LeafbookLayout& layout_;
  LeafbookProblem& problem_;
  SecurityDirectory directory_;
  std::int64_t end_ = 0;  // just past the trailer
};

bool LayoutWalk::FindEnd() {
  end_ = source_.Size();
  if (!ReadSecurityDirectory(source_, directory_)) return Fail(Damage::Unreadable, "it cannot be read");
  if (directory_.size == 0) return true;
  const std::int64_t tableEnd = directory_.offset + directory_.size;
  if (tableEnd > end_) {
    return FailDirectory(", past the end of the file (% bytes)", end_, 0);
  }
  // A table that does not end the file is not the Leafbook's own signature: checked once the
  // stub's size is known (CheckStubSignature).
  if (tableEnd < end_) return true;
  if (!CheckCertificateTable()) return false;

  // The zero bytes that align the table; the trailer's last byte, the magic's, is not zero.
  std::uint8_t padding[kCertificateAlignment - 1];
  const std::int64_t paddingRoom = std::min<std::int64_t>(kCertificateAlignment - 1, directory_.offset);
  if (!Read(directory_.offset - paddingRoom, padding, paddingRoom)) return false;
  std::int64_t zeros = 0;
  while (zeros < paddingRoom && padding[paddingRoom - 1 - zeros] == 0) ++zeros;
  end_ = directory_.offset - zeros;
  layout_.certificateTableOffset = directory_.offset;
  layout_.certificateTableSize = directory_.size;
  return true;
}

// The table's WIN_CERTIFICATE entries, each dwLength bytes and aligned to 8 bytes, must fill
// it exactly; the last may leave out its alignment.
bool LayoutWalk::CheckCertificateTable() {
  const std::int64_t tableEnd = directory_.offset + directory_.size;
  for (std::int64_t at = directory_.offset; at < tableEnd;) {
    const std::int64_t left = tableEnd - at;
    if (left < kCertificateHeaderSize) {
      return Fail(Damage::BadSignature,
                  "the certificate table is cut short: % bytes at offset % are too few for a certificate", {left, at});
    }
    std::uint8_t header[kCertificateHeaderSize];
    if (!Read(at, header, kCertificateHeaderSize)) return false;
    const std::int64_t length = static_cast<std::uint32_t>(LoadInt32(header));
    if (length < kCertificateHeaderSize || length > left) {
      return Fail(Damage::BadSignature,
                  "the certificate table is cut short: its certificate at offset % "
                  "counts % bytes, but % bytes of the table are left",
                  {at, length, left});
    }
    const std::int64_t aligned = (length + kCertificateAlignment - 1) / kCertificateAlignment * kCertificateAlignment;
    at += std::min(aligned, left);
  }
  return true;
}

bool LayoutWalk::ReadTrailer() {
  const std::int64_t size = end_;
  if (size < kTrailerSize) return Fail(Damage::NotALeafbook, "it is shorter than a trailer (% bytes)", {size});
  std::uint8_t trailer[kTrailerSize];
  if (!Read(size - kTrailerSize, trailer, kTrailerSize)) return false;
  if (LoadInt32(trailer + 4) != kMagic) return Fail(Damage::NotALeafbook, "it does not end with the Leafbook magic");
  const std::int32_t appended = LoadInt32(trailer);
  if (appended < kHeaderFixedSize) {
    return Fail(Damage::BadHeader, "the trailer's appended length % is shorter than a header", {appended});
  }
  if (appended > size - kTrailerSize) {
    return Fail(Damage::Truncated, "the trailer counts % appended bytes, but only % precede it",
                {appended, size - kTrailerSize});
  }
  layout_.appendedLength = appended;
  layout_.stubSize = size - kTrailerSize - appended;
  return true;
}

bool LayoutWalk::CheckStubSignature() {
  if (directory_.size == 0 || layout_.certificateTableSize != 0) return true;
  if (directory_.offset + directory_.size > layout_.stubSize) {
    return FailDirectory(", which overlap the appended part (offsets % to %)", layout_.stubSize, end_);
  }
  return true;
}

bool LayoutWalk::ReadHeader() {
  LeafbookHeader& header = layout_.header;
  std::uint8_t fixed[kHeaderFixedSize];
  if (!Read(layout_.stubSize, fixed, kHeaderFixedSize)) return false;

  header.FileCount = LoadInt32(fixed + kFileCountOffset);
  if (header.FileCount < 0) return Fail(Damage::BadHeader, "FileCount % is negative", {header.FileCount});

  for (const HeaderTextField& field : kHeaderTextFields) {
    const std::uint8_t* const begin = fixed + field.offset;
    const std::uint8_t* const end = begin + field.width;
    const auto* const firstZero = static_cast<const std::uint8_t*>(std::memchr(begin, 0, field.width));
    if (firstZero == nullptr) {
      return FailWith(Damage::BadHeader, std::string(field.name) + " has no terminating zero byte");
    }
    // A plain loop: std::any_of comes out unrolled fourfold.
    for (const std::uint8_t* byte = firstZero; byte != end; ++byte) {
      if (*byte != 0) {
        return FailWith(Damage::BadHeader, std::string(field.name) + " holds bytes after its terminating zero");
      }
    }
    header.Texts[static_cast<std::size_t>(field.text)].assign(begin, firstZero);
  }
  if (!header.Text(HeaderText::ReservedField).empty()) {
    return Fail(Damage::BadHeader, "ReservedField is not all zero bytes");
  }
  if (fixed[kHeaderFlagOffset] != kHeaderFlag) {
    return Fail(Damage::BadHeader, "HeaderFlag is %, not %", {fixed[kHeaderFlagOffset], kHeaderFlag});
  }

  const std::int32_t aboutLength = LoadInt32(fixed + kAboutLengthOffset);
  const std::int64_t room = layout_.appendedLength - kHeaderFixedSize;
  if (aboutLength < 0 || aboutLength > room) {
    return Fail(Damage::BadHeader, "AboutLength % does not fit the % bytes after the header's fixed fields",
                {aboutLength, room});
  }
  header.AboutText.resize(static_cast<std::size_t>(aboutLength));
  if (!Read(layout_.stubSize + kHeaderFixedSize, header.AboutText.data(), aboutLength)) return false;

  // Every entry takes at least its fixed bytes, which bounds what FileCount can honestly be.
  const std::int64_t entryRoom = room - aboutLength;
  if (std::int64_t{header.FileCount} * kEntryFixedSize > entryRoom) {
    return Fail(Damage::BadHeader, "FileCount % entries cannot fit in the % bytes after the header",
                {header.FileCount, entryRoom});
  }
  return true;
}

bool LayoutWalk::ReadEntries() {
  const std::int64_t end = end_ - kTrailerSize;
  std::int64_t offset =
      layout_.stubSize + kHeaderFixedSize + static_cast<std::int64_t>(layout_.header.AboutText.size());
  // Filled in place, and the layout's only once all of them are read.
  std::vector<LeafbookEntry> entries(static_cast<std::size_t>(layout_.header.FileCount));
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (end - offset < kEntryPathOffset) return FailEntry(index, offset, "its lengths run past the end of the entries");
    std::uint8_t lengths[kEntryPathOffset];
    if (!Read(offset, lengths, kEntryPathOffset)) return false;
    LeafbookEntry& entry = entries[index];
    entry.Offset = offset;
    entry.PayloadLength = LoadInt32(lengths);
    const std::int32_t pathLength = LoadInt32(lengths + 4);
    if (pathLength < 0) return FailEntry(index, offset, "PathLength % is negative", {pathLength});
    // A payload holds at least one byte of bit stream and its 4-byte length.
    if (entry.PayloadLength <= kLengthFieldSize) {
      return FailEntry(index, offset, "PayloadLength % is too short for a payload", {entry.PayloadLength});
    }
    const std::int64_t entrySize = kEntryFixedSize + std::int64_t{pathLength} + entry.PayloadLength;
    if (entrySize > end - offset) {
      return FailEntry(index, offset, "its % bytes run past the end of the entries", {entrySize});
    }
    // The path and the EntryFlag after it, in one read.
    entry.Path.resize(static_cast<std::size_t>(pathLength) + 1);
    if (!Read(offset + kEntryPathOffset, entry.Path.data(), std::int64_t{pathLength} + 1)) return false;
    const auto flag = static_cast<std::uint8_t>(entry.Path.back());
    entry.Path.pop_back();
    if (flag != kEntryFlag) {
      return FailEntry(index, offset, "EntryFlag is %, not %", {flag, kEntryFlag});
    }
    entry.PayloadOffset = offset + kEntryFixedSize + pathLength;
    offset += entrySize;
  }
  if (offset != end) {
    return FailEntry(entries.size(), offset, "% bytes follow the last of the FileCount entries", {end - offset});
  }
  layout_.entries = std::move(entries);
  return true;
}

// The payload's bit stream, served to the decoder a block at a time; a read that fails ends
// the stream and is remembered.
class StreamReader {
 public:
  StreamReader(IByteSource& source, std::int64_t offset, std::int64_t size, std::uint8_t* block, std::int64_t blockSize)
      : source_(source), next_(offset), end_(offset + size), block_(block), blockSize_(blockSize) {
    input.refill = Refill;
    input.owner = this;
  }
  compression::LzhInput input;
  bool Failed() const { return failed_; }

 private:
  static bool Refill(void* owner, compression::LzhInput& input) {
    auto& self = *static_cast<StreamReader*>(owner);
    const std::int64_t count = std::min(self.blockSize_, self.end_ - self.next_);
    if (count <= 0 || self.failed_) return false;
    if (!self.source_.ReadAt(self.next_, self.block_, count)) {
      self.failed_ = true;
      return false;
    }
    self.next_ += count;
    input.next = self.block_;
    input.end = self.block_ + count;
    return true;
  }

  IByteSource& source_;
  std::int64_t next_;
  std::int64_t end_;
  std::uint8_t* block_;
  std::int64_t blockSize_;
  bool failed_ = false;
};

}  // namespace

bool ReadLeafbookLayout(IByteSource& source, LeafbookLayout& layout, LeafbookProblem& problem) {
  layout = LeafbookLayout();
  return LayoutWalk(source, layout, problem).Run();
}

std::vector<std::string> EntryPaths(const LeafbookLayout& layout) {
  std::vector<std::string> paths;
  paths.reserve(layout.entries.size());
  for (const LeafbookEntry& entry : layout.entries) paths.push_back(entry.Path);
  return paths;
}

bool ExpandEntry(IByteSource& source, const LeafbookLayout& layout, std::size_t index,
                 compression::LzhDecoderTables& tables, ExpandedFile& file, LeafbookProblem& problem) {
  const LeafbookEntry& entry = layout.entries[index];
  // Fails with what `pattern` says, its '%' filled with `numbers`, and no file.
  const auto fail = [&](Damage kind, std::string_view pattern, std::initializer_list<std::int64_t> numbers = {}) {
    file.bytes.reset();  // its size is set only on success
    problem.kind = kind;
    problem.where = "payload in entry ";
    platform::AppendDecimal(problem.where, static_cast<std::int64_t>(index));
    problem.where.append(" (").append(entry.Path).append(") at offset ");
    platform::AppendDecimal(problem.where, entry.PayloadOffset);
    problem.what = NumberedText(pattern, numbers);
    return false;
  };
  file = ExpandedFile();

  const std::int64_t streamSize = entry.PayloadLength - kLengthFieldSize;
  std::uint8_t field[kLengthFieldSize];
  if (!source.ReadAt(entry.PayloadOffset + streamSize, field, kLengthFieldSize)) {
    return fail(Damage::Unreadable, "it cannot be read");
  }
  const std::int32_t length = LoadInt32(field);
  if (length < 0) return fail(Damage::PayloadDamaged, "UncompressedLength % is negative", {length});
  if (length > kMostBytesPerStreamByte * (streamSize + 1)) {
    return fail(Damage::PayloadDamaged, "UncompressedLength % is more than % bytes of bit stream can expand to",
                {length, streamSize});
  }
  if (length == 0) {
    if (streamSize > kLongestEmptyStream) {
      return fail(Damage::PayloadDamaged, "% bytes of bit stream stand for an empty file", {streamSize});
    }
    file.bytes.reset(new (std::nothrow) std::uint8_t[1]);
    return file.bytes != nullptr || fail(Damage::NoMemory, "there is no memory for it");
  }

  // Room for the length and for a last match that crosses it, which only damage makes.
  const std::int64_t room = std::int64_t{length} + compression::kLzhMostOverrun;
  file.bytes.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(room)]);
  // A block of the stream at a time; a short stream needs no more than itself.
  const std::int64_t blockSize = std::min<std::int64_t>(kReadBlock, streamSize);
  const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(blockSize)]);
  if (!file.bytes || !block) {
    return fail(Damage::NoMemory, "there is no memory for its % bytes", {length});
  }

  StreamReader stream(source, entry.PayloadOffset, streamSize, block.get(), blockSize);
  compression::LzhOutput output;
  output.next = file.bytes.get();
  output.end = file.bytes.get() + room;
  output.flush = [](void*, compression::LzhOutput&) {};  // the room holds all a run can produce
  // The decoder fetches at most one byte beyond the last byte holding bits it uses, so bits
  // beyond the stream's own mean damage: the run stops as soon as a symbol takes them.
  const std::int64_t bitLimit = streamSize * 8;
  const compression::LzhDecodeResult result = compression::LzhDecodeRun(tables, stream.input, output, length, bitLimit);

  const std::int64_t fetched =
      std::min(compression::LzhBytesFetched(result.bitsUsed), std::int64_t{entry.PayloadLength});
  if (stream.Failed()) return fail(Damage::Unreadable, "it cannot be read");
  if (result.bitsUsed > bitLimit) return fail(Damage::PayloadDamaged, "the bit stream runs past its end");
  // The encoder's stream for a non-empty file uses bits of every byte.
  if (fetched < streamSize)
    return fail(Damage::PayloadDamaged, "% bytes of the bit stream are never used", {streamSize - fetched});
  if (result.produced != length) {
    return fail(Damage::PayloadDamaged, "it expands to % bytes, not its UncompressedLength %",
                {result.produced, length});
  }
  file.size = length;
  return true;
}

}  // namespace package
