#include "tests/cli/crafted_leafbook.h"

#include <cstring>

#include "compression/SECompress.h"
#include "platform/memory_stream.h"

Bytes CraftLeafbook(const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::map<package::HeaderText, std::string>& texts) {
  Bytes file = {'M', 'Z'};
  const std::size_t headerStart = file.size();
  file.resize(headerStart + package::kHeaderFixedSize, 0);
  package::StoreInt32(&file[headerStart], static_cast<std::int32_t>(entries.size()));
  for (const auto& field : package::kHeaderTextFields) {
    const auto text = texts.find(field.text);
    if (text == texts.end()) continue;
    const std::string bytes = package::FixedTextBytes(text->second, field.width);
    std::memcpy(&file[headerStart + static_cast<std::size_t>(field.offset)], bytes.data(), bytes.size());
  }
  file[headerStart + package::kHeaderFlagOffset] = package::kHeaderFlag;
  for (const auto& [path, content] : entries) {
    platform::MemoryStream source, payload;
    source.Write(content.data(), static_cast<std::int64_t>(content.size()));
    compression::TSECompress().CompressStream(source, payload);
    std::uint8_t lengths[8];
    package::StoreInt32(lengths, static_cast<std::int32_t>(payload.Size()));
    package::StoreInt32(lengths + 4, static_cast<std::int32_t>(path.size()));
    file.insert(file.end(), lengths, lengths + 8);
    file.insert(file.end(), path.begin(), path.end());
    file.push_back(package::kEntryFlag);
    file.insert(file.end(), payload.Memory(), payload.Memory() + payload.Size());
  }
  std::uint8_t trailer[8];
  package::StoreInt32(trailer, static_cast<std::int32_t>(file.size() - headerStart));
  package::StoreInt32(trailer + 4, package::kMagic);
  file.insert(file.end(), trailer, trailer + 8);
  return file;
}
