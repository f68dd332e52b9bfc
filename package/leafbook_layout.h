#pragma once
// Temporary stand-in for the exception-free reading core that lands from main; replaced on merge.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "package/leafbook_format.h"

namespace package {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  virtual std::int64_t Size() const = 0;
  virtual bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) = 0;
};

enum class Damage { NotALeafbook, Truncated, BadHeader, BadEntry, PayloadDamaged, Unreadable };

struct LeafbookHeader {
  std::int32_t FileCount = 0;
  std::array<std::string, kHeaderTextFields.size()> Texts;
  std::string AboutText;
  const std::string& Text(HeaderText text) const { return Texts[static_cast<std::size_t>(text)]; }
};

struct LeafbookEntry {
  std::string Path;
  std::int64_t Offset = 0;
  std::int64_t PayloadOffset = 0;
  std::int32_t PayloadLength = 0;
};

struct LeafbookLayout {
  std::int64_t stubSize = 0;
  std::int32_t appendedLength = 0;
  LeafbookHeader header;
  std::vector<LeafbookEntry> entries;
};

struct LeafbookProblem {
  Damage kind = Damage::NotALeafbook;
  std::string detail;
};

bool ReadLeafbookLayout(IByteSource& source, LeafbookLayout& layout, LeafbookProblem& problem);
bool ExpandEntry(IByteSource& source, const LeafbookEntry& entry, std::vector<std::uint8_t>& file,
                 LeafbookProblem& problem);

}  // namespace package
