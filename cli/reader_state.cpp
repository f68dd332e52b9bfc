#include "cli/reader_state.h"

#include <cstdint>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace cli {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  return platform::WithTrailingSeparator(folder) + name;
}

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ull) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

// At most `limit` bytes of `text` as part of a file name: ASCII letters, digits, '-' and '_'
// kept, a dot kept but never first, everything else '_'; never empty.
std::string SafeNamePart(const std::string& text, std::size_t limit) {
  std::string safe;
  for (const char c : text.substr(0, limit)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || (c == '.' && !safe.empty());
    safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? "_" : safe;
}

}  // namespace

std::string PublicationKey(const package::LeafbookHeader& header) {
  using package::HeaderText;
  std::string identity;
  for (const HeaderText text : {HeaderText::BrandName, HeaderText::ProductName, HeaderText::Version}) {
    identity += header.Text(text);
    identity.push_back('\0');
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(identity.data());
  return SafeNamePart(header.Text(HeaderText::ProductName), 48) + "-" +
         SafeNamePart(header.Text(HeaderText::Version), 24) + "-" + Hex(Fnv1a(bytes, identity.size()));
}

bool IntroShown(const std::string& stateRoot, const std::string& key) {
  return platform::FileExists(Join(stateRoot, key + ".intro-shown"));
}

void RememberIntroShown(const std::string& stateRoot, const std::string& key) {
  std::string failed;
  if (!platform::CreateFolders(stateRoot, failed)) throw platform::Exception("cannot create the folder " + failed);
  platform::ReplaceFileText(Join(stateRoot, key + ".intro-shown"), "The intro page was shown.\n");
}

}  // namespace cli
