#include "cli/leafbook_summary.h"

#include <cstdio>

#include "platform/errors.h"

namespace cli {

std::int64_t OriginalLength(package::IByteSource& source, const package::LeafbookEntry& entry) {
  if (entry.PayloadLength < 5) return -1;  // a payload holds at least one stream byte and the length
  std::uint8_t field[4];
  if (!source.ReadAt(entry.PayloadOffset + entry.PayloadLength - 4, field, 4)) throw platform::EReadError();
  return package::LoadInt32(field);
}

LeafbookSummary SummarizeLeafbook(const std::string& path) {
  package::FileSource source(path);
  const package::LeafbookReader reader(source, path);
  LeafbookSummary summary;
  summary.entries = reader.Entries().size();
  for (const auto& entry : reader.Entries()) {
    summary.storedBytes += entry.PayloadLength;
    summary.originalBytes += std::max<std::int64_t>(OriginalLength(source, entry), 0);
  }
  return summary;
}

std::string FormatRatio(std::int64_t stored, std::int64_t original) {
  if (original <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * static_cast<double>(stored) / static_cast<double>(original));
  return text;
}

}  // namespace cli
