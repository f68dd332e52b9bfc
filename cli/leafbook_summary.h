#pragma once
// Figures about a Leafbook's entries, read without expanding them.

#include <cstdint>
#include <string>

#include "package/byte_source.h"
#include "package/leafbook_reader.h"

namespace cli {

struct LeafbookSummary {
  std::size_t entries = 0;
  std::int64_t storedBytes = 0;    // the payloads
  std::int64_t originalBytes = 0;  // what they expand to, as their length fields say
};

// The UncompressedLength field at the end of an entry's payload; -1 when the payload is too
// short to hold one.
std::int64_t OriginalLength(package::IByteSource& source, const package::LeafbookEntry& entry);

// Reads the Leafbook at `path` (raises as the strict reader does).
LeafbookSummary SummarizeLeafbook(const std::string& path);

// "31.6 %": stored as a share of original; "-" when there is nothing to compare with.
std::string FormatRatio(std::int64_t stored, std::int64_t original);

}  // namespace cli
