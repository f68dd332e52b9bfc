#pragma once
// The strict walk of a Leafbook's appended part (package/leafbook_format.h has the bytes), and
// the expansion of one entry, without exceptions: the one definition of a sound Leafbook,
// shared by the reader (package/leafbook_reader.h, which raises what is found here) and the
// viewer stub (built without exceptions).
//
// Every length is checked against the real size of the source before anything is read or
// allocated by it, so no input, however damaged, makes the walk read out of bounds, allocate
// more than a small multiple of the source's size, or loop longer than the source is long.

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "compression/lzh_decoder.h"
#include "package/leafbook_format.h"

namespace package {

// Random access to the bytes of a Leafbook.
class IByteSource {
 public:
  virtual ~IByteSource() = default;
  virtual std::int64_t Size() const = 0;
  // Copies `count` bytes starting at `offset`; the caller keeps 0 <= offset and
  // offset + count <= Size(). False when the bytes cannot be had.
  virtual bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) = 0;
};

// What stops a Leafbook from being read.
enum class Damage {
  NotALeafbook,    // shorter than a trailer, or no magic at its end
  Truncated,       // the trailer counts more appended bytes than precede it
  BadSignature,    // the security directory or its certificate table breaks the format
  BadHeader,       // a header field breaks the format
  BadEntry,        // an entry breaks the format
  PayloadDamaged,  // a payload does not expand to exactly its UncompressedLength
  Unreadable,      // the source could not be read
  NoMemory,        // an entry's expanded bytes do not fit in memory
};

struct LeafbookProblem {
  Damage kind = Damage::NotALeafbook;
  // Where the damage is, empty for the file as a whole: "entry 3 at offset 14000" or
  // "payload in entry 3 (C:\Book\a.htm) at offset 14021".
  std::string where;
  // What is wrong: "it does not end with the Leafbook magic", "PathLength -1 is negative".
  std::string what;

  // `where` and `what` in one sentence: "entry 3 at offset 14000: PathLength -1 is negative".
  std::string Describe() const { return where.empty() ? what : where + ": " + what; }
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

struct LeafbookLayout {
  std::int64_t stubSize = 0;
  std::int32_t appendedLength = 0;
  // A signed Leafbook's certificate table, which ends the file after the trailer and up to 7
  // zero bytes of padding; its size is 0 when the Leafbook is not signed.
  std::int64_t certificateTableOffset = 0;
  std::int64_t certificateTableSize = 0;
  LeafbookHeader header;
  std::vector<LeafbookEntry> entries;

  // The file offset just past the trailer: the file's size, unless the Leafbook is signed.
  std::int64_t End() const { return stubSize + appendedLength + kTrailerSize; }
};

// Reads and checks the trailer, the header and every entry of `source` (not the payloads'
// contents) into `layout`. False, with `problem` filled, at the first thing wrong.
//
// The Leafbook ends at the end of the file, or, when the file is signed (a PE file whose
// security directory names a certificate table that ends the file), just before that table
// and up to 7 zero bytes of padding, which signing tools put in to align the table to 8
// bytes. Damage (BadSignature): a security directory that names bytes past the end of the
// file or bytes of the appended part, or a certificate table whose entries do not fill it
// exactly. A security directory that names bytes inside the stub (a stub signed before the
// book was built) is left alone.
bool ReadLeafbookLayout(IByteSource& source, LeafbookLayout& layout, LeafbookProblem& problem);

// The Path of each entry of `layout`, in entry order.
std::vector<std::string> EntryPaths(const LeafbookLayout& layout);

// One entry's file, expanded.
struct ExpandedFile {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::int32_t size = 0;
};

// Expands the payload of entry `index` of `layout` into `file`, reading it from `source` a
// block at a time (so memory is the file's size and a block), with the decoder's tables from
// the caller. False, with `problem` filled, when the payload is damaged (PayloadDamaged: its
// UncompressedLength is negative or more than its bit stream can expand to, the stream needs
// more than one byte beyond its end or leaves bytes unused (an empty file's stream is at most
// 2 bytes), or it expands to any other number of bytes), cannot be read (Unreadable) or its
// bytes do not fit in memory (NoMemory). A damaged stream stops being decoded as soon as it
// runs past its end.
bool ExpandEntry(IByteSource& source, const LeafbookLayout& layout, std::size_t index,
                 compression::LzhDecoderTables& tables, ExpandedFile& file, LeafbookProblem& problem);

// The decoder's tables of each thread that expands entries at once (numbered from 0 as a
// platform::IWorkRunner's jobs are).
class JobTables {
 public:
  explicit JobTables(unsigned jobs) : tables_(jobs) {
    for (auto& tables : tables_) tables.reset(new (std::nothrow) compression::LzhDecoderTables);
  }
  // False when memory ran out for some of them.
  bool Made() const {
    for (const auto& tables : tables_)
      if (!tables) return false;
    return true;
  }
  compression::LzhDecoderTables& operator[](unsigned job) { return *tables_[job]; }

 private:
  std::vector<std::unique_ptr<compression::LzhDecoderTables>> tables_;
};

}  // namespace package
