#pragma once
// A strict reader of Leafbooks: the walk of package/leafbook_layout.h, with what it finds
// raised as exceptions for the tools and tests.
//
// Damage is raised as ELeafbookDamaged, whose Kind() tells what was found (see Damage), with
// the Leafbook's name, where and what in its message: "book.exe has a damaged entry 3 at
// offset 14000: PathLength -1 is negative". A source that cannot be read raises the
// platform's EReadError ("Stream read error"); an entry too large for memory raises
// EMemoryStreamError; missing decoder tables raise ElzhException.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package/byte_source.h"
#include "package/leafbook_layout.h"
#include "platform/errors.h"

namespace package {

class ELeafbookDamaged : public platform::Exception {
 public:
  ELeafbookDamaged(Damage kind, std::string message) : platform::Exception(std::move(message)), kind_(kind) {}
  Damage Kind() const { return kind_; }

 private:
  Damage kind_;
};

// The message that the reader raises for `problem` in the Leafbook that `name` stands for:
// "book.exe has a damaged entry 3 at offset 14000: PathLength -1 is negative", or the
// platform's message for a source that cannot be read or an entry too large for memory.
std::string ProblemMessage(const std::string& name, const LeafbookProblem& problem);

// Raises what the reader raises for `problem` in the Leafbook that `name` stands for (see above).
[[noreturn]] void RaiseProblem(const std::string& name, const LeafbookProblem& problem);

class LeafbookReader {
 public:
  // Reads and checks the trailer, the header and every entry (not the payloads' contents).
  // `name` stands for the Leafbook in messages. `source` must outlive the reader.
  LeafbookReader(IByteSource& source, std::string name);

  std::int64_t StubSize() const { return layout_.stubSize; }
  std::int32_t AppendedLength() const { return layout_.appendedLength; }
  const LeafbookHeader& Header() const { return layout_.header; }
  const std::vector<LeafbookEntry>& Entries() const { return layout_.entries; }
  // The whole checked layout, for code that expands entries itself (package/extraction.h).
  const LeafbookLayout& Layout() const { return layout_; }

  // The payload of entry `index` as stored. Raises std::out_of_range for an index past the end.
  std::vector<std::uint8_t> ReadPayload(std::size_t index);
  // The file of entry `index`, expanded and checked (see ExpandEntry); raises
  // ELeafbookDamaged (PayloadDamaged) for a damaged payload. Raises std::out_of_range for an
  // index past the end.
  std::vector<std::uint8_t> Extract(std::size_t index);

 private:
  IByteSource& source_;
  std::string name_;
  LeafbookLayout layout_;
};

}  // namespace package
