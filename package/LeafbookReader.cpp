#include "package/LeafbookReader.h"

#include <algorithm>

#include "compression/lzh.h"
#include "compression/lzh_U1.h"
#include "platform/memory_stream.h"

namespace leafbook {

namespace {

constexpr std::int64_t kLengthFieldSize = 4;  // a payload's UncompressedLength
// The most output one byte of bit stream can stand for: a 60-byte match takes at least 10 bits
// (a 1-bit length code, the 3-bit position code of distance 1 and 6 low position bits).
constexpr std::int64_t kMostBytesPerStreamByte = 8 * 60 / 10;
// An empty file's bit stream is the one literal code (8 or 9 bits) the encoder always writes.
constexpr std::int64_t kLongestEmptyStream = 2;

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

LeafbookReader::LeafbookReader(IByteSource& source, std::string name) : source_(source), name_(std::move(name)) {
  ReadTrailer();
  ReadHeader();
  ReadEntries();
}

void LeafbookReader::Fail(Damage kind, const std::string& detail) const {
  const char* opening = " is damaged: ";
  if (kind == Damage::NotALeafbook) opening = " is not a Leafbook: ";
  if (kind == Damage::Truncated) opening = " is truncated: ";
  if (kind == Damage::BadHeader) opening = " has a damaged header: ";
  throw ELeafbookDamaged(kind, name_ + opening + detail);
}

void LeafbookReader::FailEntry(std::size_t index, std::int64_t offset, const std::string& detail) const {
  throw ELeafbookDamaged(Damage::BadEntry, name_ + " has a damaged entry " + Number(static_cast<std::int64_t>(index)) +
                                               " at offset " + Number(offset) + ": " + detail);
}

void LeafbookReader::ReadTrailer() {
  const std::int64_t size = source_.Size();
  if (size < kTrailerSize) Fail(Damage::NotALeafbook, "it is shorter than a trailer (" + Number(size) + " bytes)");
  std::uint8_t trailer[kTrailerSize];
  source_.ReadAt(size - kTrailerSize, trailer, kTrailerSize);
  if (LoadInt32(trailer + 4) != kMagic) Fail(Damage::NotALeafbook, "it does not end with the Leafbook magic");
  appendedLength_ = LoadInt32(trailer);
  if (appendedLength_ < kHeaderFixedSize) {
    Fail(Damage::BadHeader, "the trailer's appended length " + Number(appendedLength_) + " is shorter than a header");
  }
  if (appendedLength_ > size - kTrailerSize) {
    Fail(Damage::Truncated, "the trailer counts " + Number(appendedLength_) + " appended bytes, but only " +
                                Number(size - kTrailerSize) + " precede it");
  }
  stubSize_ = size - kTrailerSize - appendedLength_;
}

void LeafbookReader::ReadHeader() {
  std::vector<std::uint8_t> fixed(kHeaderFixedSize);
  source_.ReadAt(stubSize_, fixed.data(), kHeaderFixedSize);

  header_.FileCount = LoadInt32(fixed.data() + kFileCountOffset);
  if (header_.FileCount < 0) Fail(Damage::BadHeader, "FileCount " + Number(header_.FileCount) + " is negative");

  for (const HeaderTextField& field : kHeaderTextFields) {
    const auto begin = fixed.begin() + field.offset;
    const auto end = begin + field.width;
    const auto firstZero = std::find(begin, end, std::uint8_t{0});
    if (firstZero == end) Fail(Damage::BadHeader, std::string(field.name) + " has no terminating zero byte");
    if (std::any_of(firstZero, end, [](std::uint8_t byte) { return byte != 0; })) {
      Fail(Damage::BadHeader, std::string(field.name) + " holds bytes after its terminating zero");
    }
    header_.Texts[static_cast<std::size_t>(field.text)].assign(begin, firstZero);
  }
  if (!header_.Text(HeaderText::ReservedField).empty()) Fail(Damage::BadHeader, "ReservedField is not all zero bytes");

  if (fixed[kHeaderFlagOffset] != kHeaderFlag) {
    Fail(Damage::BadHeader, "HeaderFlag is " + Number(fixed[kHeaderFlagOffset]) + ", not " + Number(kHeaderFlag));
  }

  const std::int32_t aboutLength = LoadInt32(fixed.data() + kAboutLengthOffset);
  const std::int64_t room = appendedLength_ - kHeaderFixedSize;
  if (aboutLength < 0 || aboutLength > room) {
    Fail(Damage::BadHeader, "AboutLength " + Number(aboutLength) + " does not fit the " + Number(room) +
                                " bytes after the header's fixed fields");
  }
  header_.AboutText.resize(static_cast<std::size_t>(aboutLength));
  source_.ReadAt(stubSize_ + kHeaderFixedSize, header_.AboutText.data(), aboutLength);

  // Every entry takes at least its fixed bytes, which bounds what FileCount can honestly be.
  const std::int64_t entryRoom = room - aboutLength;
  if (header_.FileCount > entryRoom / kEntryFixedSize) {
    Fail(Damage::BadHeader, "FileCount " + Number(header_.FileCount) + " entries cannot fit in the " +
                                Number(entryRoom) + " bytes after the header");
  }
}

void LeafbookReader::ReadEntries() {
  const std::int64_t end = source_.Size() - kTrailerSize;
  std::int64_t offset = stubSize_ + kHeaderFixedSize + static_cast<std::int64_t>(header_.AboutText.size());
  for (std::size_t index = 0; index < static_cast<std::size_t>(header_.FileCount); ++index) {
    if (end - offset < kEntryPathOffset) FailEntry(index, offset, "its lengths run past the end of the entries");
    std::uint8_t lengths[kEntryPathOffset];
    source_.ReadAt(offset, lengths, kEntryPathOffset);
    LeafbookEntry entry;
    entry.Offset = offset;
    entry.PayloadLength = LoadInt32(lengths);
    const std::int32_t pathLength = LoadInt32(lengths + 4);
    if (pathLength < 0) FailEntry(index, offset, "PathLength " + Number(pathLength) + " is negative");
    // A payload holds at least one byte of bit stream and its 4-byte length.
    if (entry.PayloadLength <= kLengthFieldSize) {
      FailEntry(index, offset, "PayloadLength " + Number(entry.PayloadLength) + " is too short for a payload");
    }
    const std::int64_t entrySize = kEntryFixedSize + std::int64_t{pathLength} + entry.PayloadLength;
    if (entrySize > end - offset) {
      FailEntry(index, offset, "its " + Number(entrySize) + " bytes run past the end of the entries");
    }
    entry.Path.resize(static_cast<std::size_t>(pathLength));
    source_.ReadAt(offset + kEntryPathOffset, entry.Path.data(), pathLength);
    std::uint8_t flag = 0;
    source_.ReadAt(offset + kEntryPathOffset + pathLength, &flag, 1);
    if (flag != kEntryFlag) FailEntry(index, offset, "EntryFlag is " + Number(flag) + ", not " + Number(kEntryFlag));
    entry.PayloadOffset = offset + kEntryFixedSize + pathLength;
    offset += entrySize;
    entries_.push_back(std::move(entry));
  }
  if (offset != end) {
    FailEntry(entries_.size(), offset, Number(end - offset) + " bytes follow the last of the FileCount entries");
  }
}

std::vector<std::uint8_t> LeafbookReader::ReadPayload(std::size_t index) {
  const LeafbookEntry& entry = entries_.at(index);
  std::vector<std::uint8_t> payload(static_cast<std::size_t>(entry.PayloadLength));
  source_.ReadAt(entry.PayloadOffset, payload.data(), entry.PayloadLength);
  return payload;
}

std::vector<std::uint8_t> LeafbookReader::Extract(std::size_t index) {
  const std::vector<std::uint8_t> payload = ReadPayload(index);
  const LeafbookEntry& entry = entries_[index];
  const auto damaged = [&](const std::string& detail) {
    return ELeafbookDamaged(Damage::PayloadDamaged, name_ + " has a damaged payload in entry " +
                                                        Number(static_cast<std::int64_t>(index)) + " (" + entry.Path +
                                                        ") at offset " + Number(entry.PayloadOffset) + ": " + detail);
  };

  const std::int64_t streamSize = entry.PayloadLength - kLengthFieldSize;
  const std::int32_t length = LoadInt32(payload.data() + streamSize);
  if (length < 0) throw damaged("UncompressedLength " + Number(length) + " is negative");
  if (length > kMostBytesPerStreamByte * (streamSize + 1)) {
    throw damaged("UncompressedLength " + Number(length) + " is more than " + Number(streamSize) +
                  " bytes of bit stream can expand to");
  }

  platform::MemoryStream output;
  TCustom_lzh lzh;
  lzh.InputData = payload.data();
  lzh.InputSize = entry.PayloadLength;
  lzh.OutputStream = &output;
  // The payload is longer than its length field, so Expand fails only without its tables.
  if (!lzh.Expand()) throw ElzhException(kLzhAllocFailedMessage);

  // The decoder fetches at most one byte beyond the last byte that holds bits it uses, and
  // uses bits of every byte of a stream the encoder wrote for a non-empty file.
  if (length > 0 && lzh.ReadPos > streamSize + 1) throw damaged("the bit stream runs past its end");
  if (length > 0 && lzh.ReadPos < streamSize) {
    throw damaged(Number(streamSize - lzh.ReadPos) + " bytes of the bit stream are never used");
  }
  if (length == 0 && streamSize > kLongestEmptyStream) {
    throw damaged(Number(streamSize) + " bytes of bit stream stand for an empty file");
  }
  if (output.Size() != length) {
    throw damaged("it expands to " + Number(output.Size()) + " bytes, not its UncompressedLength " + Number(length));
  }
  return std::vector<std::uint8_t>(output.Memory(), output.Memory() + output.Size());
}

}  // namespace leafbook
