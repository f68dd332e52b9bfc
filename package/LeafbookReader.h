#pragma once
// A strict reader of Leafbooks (see package/Leafbook.h for the bytes): finds the trailer,
// walks the header and the entries, and expands payloads. Every length is checked against the
// real size of the file before anything is read or allocated by it, so no input, however
// damaged, makes it read out of bounds, allocate more than a small multiple of the file's
// size, or loop longer than the file is.
//
// Damage is raised as ELeafbookDamaged, whose Kind() tells what was found:
//   NotALeafbook    shorter than a trailer, or no magic at its end
//   Truncated       the trailer counts more appended bytes than precede it
//   BadHeader       a header field breaks the format (see the message)
//   BadEntry        entry i at file offset o breaks the format (see the message)
//   PayloadDamaged  a payload that does not expand to exactly its UncompressedLength
// A source that cannot be read raises the platform's EReadError ("Stream read error").

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package/ByteSource.h"
#include "package/Leafbook.h"
#include "platform/errors.h"

namespace leafbook {

enum class Damage { NotALeafbook, Truncated, BadHeader, BadEntry, PayloadDamaged };

class ELeafbookDamaged : public platform::Exception {
 public:
  ELeafbookDamaged(Damage kind, std::string message) : platform::Exception(std::move(message)), kind_(kind) {}
  Damage Kind() const { return kind_; }

 private:
  Damage kind_;
};

struct LeafbookHeader {
  std::int32_t FileCount = 0;
  std::array<std::string, kHeaderTextFields.size()> Texts;  // in the order of HeaderText
  std::string AboutText;

  const std::string& Text(HeaderText text) const { return Texts[static_cast<std::size_t>(text)]; }
};

struct LeafbookEntry {
  std::string Path;
  std::int64_t Offset = 0;         // file offset of the entry's first byte
  std::int64_t PayloadOffset = 0;  // file offset of its payload
  std::int32_t PayloadLength = 0;
};

class LeafbookReader {
 public:
  // Reads and checks the trailer, the header and every entry (not the payloads' contents).
  // `name` stands for the Leafbook in messages. `source` must outlive the reader.
  LeafbookReader(IByteSource& source, std::string name);

  std::int64_t StubSize() const { return stubSize_; }
  std::int32_t AppendedLength() const { return appendedLength_; }
  const LeafbookHeader& Header() const { return header_; }
  const std::vector<LeafbookEntry>& Entries() const { return entries_; }

  // The payload of entry `index` as stored. Raises std::out_of_range for an index past the end.
  std::vector<std::uint8_t> ReadPayload(std::size_t index);
  // The file of entry `index`, expanded and checked: raises ELeafbookDamaged (PayloadDamaged)
  // when the UncompressedLength is negative or more than the bit stream can expand to, when the
  // stream needs more than one byte beyond its end or leaves bytes unused, or when it expands
  // to any other number of bytes than that length.
  std::vector<std::uint8_t> Extract(std::size_t index);

 private:
  void ReadTrailer();
  void ReadHeader();
  void ReadEntries();

  [[noreturn]] void Fail(Damage kind, const std::string& detail) const;
  [[noreturn]] void FailEntry(std::size_t index, std::int64_t offset, const std::string& detail) const;

  IByteSource& source_;
  std::string name_;
  std::int64_t stubSize_ = 0;
  std::int32_t appendedLength_ = 0;
  LeafbookHeader header_;
  std::vector<LeafbookEntry> entries_;
};

}  // namespace leafbook
