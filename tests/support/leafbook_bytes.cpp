#include "tests/support/leafbook_bytes.h"

#include <cstring>
#include <stdexcept>

#include "compression/lzh_U1.h"

namespace {

using package::kHeaderFixedSize;
using package::kHeaderFlagOffset;

void AppendInt32(Bytes& bytes, std::int32_t value) {
  std::uint8_t field[4];
  package::StoreInt32(field, value);
  bytes.insert(bytes.end(), field, field + 4);
}

Bytes Compress(const Bytes& content) {
  platform::MemoryStream output;
  compression::TCustom_lzh lzh;
  lzh.InputData = content.data();
  lzh.InputSize = static_cast<std::int32_t>(content.size());
  lzh.OutputStream = &output;
  if (!lzh.Compress()) throw std::runtime_error("cannot compress");
  return Bytes(output.Memory(), output.Memory() + output.Size());
}

}  // namespace

Bytes ComposeLeafbook(const BookSpec& spec) {
  Bytes book = spec.stub;
  Bytes header(static_cast<std::size_t>(kHeaderFixedSize), 0);
  package::StoreInt32(header.data(), static_cast<std::int32_t>(spec.files.size()));
  for (const auto& field : package::kHeaderTextFields) {
    const auto text = spec.texts.find(field.text);
    if (text == spec.texts.end()) continue;
    const std::string bytes = package::FixedTextBytes(text->second, field.width);
    std::memcpy(header.data() + field.offset, bytes.data(), bytes.size());
  }
  header[kHeaderFlagOffset] = package::kHeaderFlag;
  package::StoreInt32(header.data() + kHeaderFlagOffset + 1, static_cast<std::int32_t>(spec.about.size()));
  book.insert(book.end(), header.begin(), header.end());
  book.insert(book.end(), spec.about.begin(), spec.about.end());
  for (const auto& [path, content] : spec.files) {
    const Bytes payload = Compress(content);
    AppendInt32(book, static_cast<std::int32_t>(payload.size()));
    AppendInt32(book, static_cast<std::int32_t>(path.size()));
    book.insert(book.end(), path.begin(), path.end());
    book.push_back(package::kEntryFlag);
    book.insert(book.end(), payload.begin(), payload.end());
  }
  AppendInt32(book, static_cast<std::int32_t>(book.size() - spec.stub.size()));
  AppendInt32(book, package::kMagic);
  return book;
}

Bytes CraftLeafbook(const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::map<package::HeaderText, std::string>& texts) {
  BookSpec spec;
  spec.texts = texts;
  for (const auto& [path, content] : entries) spec.files.emplace_back(path, ToBytes(content));
  return ComposeLeafbook(spec);
}

PayloadPlace PayloadOf(const Bytes& book, std::size_t index) {
  const std::size_t stubSize = book.size() - 8 - static_cast<std::size_t>(package::LoadInt32(&book[book.size() - 8]));
  std::size_t offset = stubSize + kHeaderFixedSize +
                       static_cast<std::size_t>(package::LoadInt32(&book[stubSize + kHeaderFlagOffset + 1]));
  for (std::size_t entry = 0;; ++entry) {
    const auto payloadLength = static_cast<std::size_t>(package::LoadInt32(&book[offset]));
    const auto pathLength = static_cast<std::size_t>(package::LoadInt32(&book[offset + 4]));
    if (entry == index) return {offset + 9 + pathLength, payloadLength};
    offset += 9 + pathLength + payloadLength;
  }
}

bool MemoryBytes::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  if (failReads || offset < 0 || count < 0 || offset + count > Size()) return false;
  std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(count));
  return true;
}
