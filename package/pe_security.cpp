#include "package/pe_security.h"

#include "package/pe_format.h"

namespace package {

namespace {

// The security directory's entry, from NumberOfRvaAndSizes (4 bytes) on.
constexpr std::int64_t kSecurityEntryOffset = 4 + kSecurityDirectory * kDirectorySize;

}  // namespace

bool ReadSecurityDirectory(IByteSource& source, SecurityDirectory& directory) {
  directory = SecurityDirectory();
  const std::int64_t size = source.Size();
  // Reads only what lies inside the source: what does not is no PE header, not a failure.
  const auto fits = [size](std::int64_t offset, std::int64_t count) { return offset >= 0 && offset <= size - count; };

  std::uint8_t dosHeader[kPeNewHeaderPointer + 4];
  if (!fits(0, sizeof dosHeader)) return true;
  if (!source.ReadAt(0, dosHeader, sizeof dosHeader)) return false;
  if (dosHeader[0] != 'M' || dosHeader[1] != 'Z') return true;

  const std::int64_t peHeader = LoadUint32(dosHeader + kPeNewHeaderPointer);
  std::uint8_t signatureAndCoff[4 + kCoffHeaderSize + 2];  // and the optional header's Magic
  if (!fits(peHeader, sizeof signatureAndCoff)) return true;
  if (!source.ReadAt(peHeader, signatureAndCoff, sizeof signatureAndCoff)) return false;
  if (signatureAndCoff[0] != 'P' || signatureAndCoff[1] != 'E' || signatureAndCoff[2] != 0 ||
      signatureAndCoff[3] != 0) {
    return true;
  }
  const std::int64_t optionalHeaderSize = LoadUint16(signatureAndCoff + 4 + kCoffOptionalHeaderSizeField);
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
