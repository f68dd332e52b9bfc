#include "package/pe_security.h"

namespace package {

namespace {

// Offsets and sizes of "PE Format" (Microsoft's documentation of the file format).
constexpr std::int64_t kNewHeaderPointer = 0x3C;       // e_lfanew in the MS-DOS header
constexpr std::int64_t kCoffHeaderSize = 20;           // after the 4-byte signature "PE\0\0"
constexpr std::int64_t kOptionalHeaderSizeField = 16;  // SizeOfOptionalHeader, in the COFF header
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Where NumberOfRvaAndSizes and the data directories start in the optional header; PE32+ has
// 64-bit ImageBase and stack and heap sizes, 16 bytes more before them.
constexpr std::int64_t kPe32DirectoryCount = 92;
constexpr std::int64_t kPe32PlusDirectoryCount = 108;
constexpr std::int64_t kDirectorySize = 8;       // VirtualAddress, Size
constexpr std::uint32_t kSecurityDirectory = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY
// The security directory's entry, from NumberOfRvaAndSizes (4 bytes) on.
constexpr std::int64_t kSecurityEntryOffset = 4 + kSecurityDirectory * kDirectorySize;

std::uint32_t LoadUint32(const std::uint8_t* bytes) { return static_cast<std::uint32_t>(LoadInt32(bytes)); }
std::uint16_t LoadUint16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (static_cast<std::uint16_t>(bytes[1]) << 8));
}

}  // namespace

bool ReadSecurityDirectory(IByteSource& source, SecurityDirectory& directory) {
  directory = SecurityDirectory();
  const std::int64_t size = source.Size();
  // Reads only what lies inside the source: what does not is no PE header, not a failure.
  const auto fits = [size](std::int64_t offset, std::int64_t count) { return offset >= 0 && offset <= size - count; };

  std::uint8_t dosHeader[kNewHeaderPointer + 4];
  if (!fits(0, sizeof dosHeader)) return true;
  if (!source.ReadAt(0, dosHeader, sizeof dosHeader)) return false;
  if (dosHeader[0] != 'M' || dosHeader[1] != 'Z') return true;

  const std::int64_t peHeader = LoadUint32(dosHeader + kNewHeaderPointer);
  std::uint8_t signatureAndCoff[4 + kCoffHeaderSize + 2];  // and the optional header's Magic
  if (!fits(peHeader, sizeof signatureAndCoff)) return true;
  if (!source.ReadAt(peHeader, signatureAndCoff, sizeof signatureAndCoff)) return false;
  if (signatureAndCoff[0] != 'P' || signatureAndCoff[1] != 'E' || signatureAndCoff[2] != 0 ||
      signatureAndCoff[3] != 0) {
    return true;
  }
  const std::int64_t optionalHeaderSize = LoadUint16(signatureAndCoff + 4 + kOptionalHeaderSizeField);
  const std::uint16_t magic = LoadUint16(signatureAndCoff + 4 + kCoffHeaderSize);
  std::int64_t countOffset = 0;
  if (magic == kPe32Magic) {
    countOffset = kPe32DirectoryCount;
  } else if (magic == kPe32PlusMagic) {
    countOffset = kPe32PlusDirectoryCount;
  } else {
    return true;
  }
  const std::int64_t entryOffset = countOffset + kSecurityEntryOffset;
  if (optionalHeaderSize < entryOffset + kDirectorySize) return true;

  // NumberOfRvaAndSizes and the data directories up to the security directory's, in one read.
  const std::int64_t optionalHeader = peHeader + 4 + kCoffHeaderSize;
  std::uint8_t directories[kSecurityEntryOffset + kDirectorySize];
  if (!fits(optionalHeader + entryOffset, kDirectorySize)) return true;
  if (!source.ReadAt(optionalHeader + countOffset, directories, sizeof directories)) return false;
  if (LoadUint32(directories) <= kSecurityDirectory) return true;
  directory.offset = LoadUint32(directories + kSecurityEntryOffset);
  directory.size = LoadUint32(directories + kSecurityEntryOffset + 4);
  return true;
}

}  // namespace package
