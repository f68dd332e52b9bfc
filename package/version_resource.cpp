#include "package/version_resource.h"

#include "package/pe_format.h"
#include "platform/utf8.h"

namespace package {

namespace {

// "VS_VERSIONINFO structure", "StringFileInfo structure", "StringTable structure", "String
// structure", "VarFileInfo structure" and "Var structure" (Microsoft's documentation) all
// share one shape; wLength leaves out the padding after the structure:
// wLength (the whole structure with its children), wValueLength, wType (1 text, 0 binary),
// the key as a zero-ended UTF-16 text, padding to 32 bits, the value, padding to 32 bits,
// then the children, each starting on a 32-bit boundary.
constexpr std::uint16_t kBinaryValue = 0;
constexpr std::uint16_t kTextValue = 1;

// "VS_FIXEDFILEINFO structure": its signature and structure version, the values for an
// application.
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedInfoStructureVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;          // VS_FFI_FILEFLAGSMASK
constexpr std::uint32_t kFileOsWindows32 = 0x00040004;  // VOS_NT_WINDOWS32
constexpr std::uint32_t kFileTypeApplication = 1;       // VFT_APP
// Language neutral (0000) and the Unicode code page 1200 (04b0): the key of the string table
// and the pair in Translation, which "VerQueryValueW function" looks up as
// \StringFileInfo\000004b0\<name>.
constexpr char16_t kStringTableKey[] = u"000004b0";
constexpr std::uint32_t kTranslation = 1200u << 16;
// Every length in the structure is 16 bits: a value is cut to this many UTF-16 units, so that
// the seven texts stay far below 64 KB together.
constexpr std::size_t kLongestValue = 1024;

void Align32(std::vector<std::uint8_t>& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

void AppendUint16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  AppendUint16(bytes, static_cast<std::uint16_t>(value));
  AppendUint16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void AppendText(std::vector<std::uint8_t>& bytes, std::u16string_view text) {
  for (const char16_t unit : text) AppendUint16(bytes, unit);
  AppendUint16(bytes, 0);
}

// Appends one structure of the shape above; `valueLength` is what wValueLength says (bytes
// for binary values, UTF-16 units with the ending zero for texts). `children` appends them.
template <typename Children>
void AppendBlock(std::vector<std::uint8_t>& bytes, std::u16string_view key, std::uint16_t type,
                 std::uint16_t valueLength, const std::vector<std::uint8_t>& value, Children children) {
  Align32(bytes);
  const std::size_t start = bytes.size();
  AppendUint16(bytes, 0);  // wLength, known at the end
  AppendUint16(bytes, valueLength);
  AppendUint16(bytes, type);
  AppendText(bytes, key);
  Align32(bytes);
  bytes.insert(bytes.end(), value.begin(), value.end());
  children();
  StoreUint16(&bytes[start], static_cast<std::uint16_t>(bytes.size() - start));
}

void AppendString(std::vector<std::uint8_t>& bytes, std::u16string_view key, const std::string& text) {
  const std::u16string value = platform::TextToUtf16(text).substr(0, kLongestValue);
  std::vector<std::uint8_t> valueBytes;
  AppendText(valueBytes, value);
  AppendBlock(bytes, key, kTextValue, static_cast<std::uint16_t>(value.size() + 1), valueBytes, [] {});
}

std::string DottedNumbers(const std::array<std::uint16_t, 4>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) text.append(i == 0 ? "" : ".").append(std::to_string(numbers[i]));
  return text;
}

}  // namespace

std::array<std::uint16_t, 4> VersionNumbers(std::string_view version) {
  std::array<std::uint16_t, 4> numbers{};
  std::size_t at = 0;
  for (std::uint16_t& number : numbers) {
    if (at >= version.size() || version[at] < '0' || version[at] > '9') break;
    std::uint32_t value = 0;
    while (at < version.size() && version[at] >= '0' && version[at] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(version[at++] - '0');
      if (value > 0xFFFF) return numbers;
    }
    number = static_cast<std::uint16_t>(value);
    if (at >= version.size() || version[at] != '.') break;
    ++at;
  }
  return numbers;
}

std::vector<std::uint8_t> VersionResource(const BookVersion& values) {
  const std::array<std::uint16_t, 4> numbers = VersionNumbers(values.version);
  const std::uint32_t mostSignificant = (static_cast<std::uint32_t>(numbers[0]) << 16) | numbers[1];
  const std::uint32_t leastSignificant = (static_cast<std::uint32_t>(numbers[2]) << 16) | numbers[3];
  std::vector<std::uint8_t> fixedInfo;
  for (const std::uint32_t field :
       {kFixedInfoSignature, kFixedInfoStructureVersion, mostSignificant, leastSignificant, mostSignificant,
        leastSignificant, kFileFlagsMask, 0u, kFileOsWindows32, kFileTypeApplication, 0u, 0u, 0u}) {
    AppendUint32(fixedInfo, field);
  }

  std::vector<std::uint8_t> bytes;
  AppendBlock(bytes, u"VS_VERSION_INFO", kBinaryValue, static_cast<std::uint16_t>(fixedInfo.size()), fixedInfo, [&] {
    AppendBlock(bytes, u"StringFileInfo", kTextValue, 0, {}, [&] {
      AppendBlock(bytes, kStringTableKey, kTextValue, 0, {}, [&] {
        if (!values.company.empty()) AppendString(bytes, u"CompanyName", values.company);
        AppendString(bytes, u"FileDescription", values.productName);
        AppendString(bytes, u"FileVersion", DottedNumbers(numbers));
        if (!values.copyright.empty()) AppendString(bytes, u"LegalCopyright", values.copyright);
        AppendString(bytes, u"OriginalFilename", values.originalFilename);
        AppendString(bytes, u"ProductName", values.productName);
        AppendString(bytes, u"ProductVersion", values.version);
      });
    });
    std::vector<std::uint8_t> translation;
    AppendUint32(translation, kTranslation);
    AppendBlock(bytes, u"VarFileInfo", kTextValue, 0, {}, [&] {
      AppendBlock(bytes, u"Translation", kBinaryValue, static_cast<std::uint16_t>(translation.size()), translation,
                  [] {});
    });
  });
  return bytes;
}

}  // namespace package
