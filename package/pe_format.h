#pragma once
// Offsets, sizes and values of the PE file format that the signature walk (pe_security.h) and
// the resource writer (pe_resources.h) share, from Microsoft's documentation "PE Format", and
// little-endian loads and stores of its 16- and 32-bit fields.

#include <cstdint>

namespace package {

// The MS-DOS header's pointer to the PE signature "PE\0\0" (e_lfanew), and the COFF file
// header after that signature with its fields NumberOfSections, PointerToSymbolTable and
// SizeOfOptionalHeader.
constexpr std::int64_t kPeNewHeaderPointer = 0x3C;
constexpr std::int64_t kPeSignatureSize = 4;
constexpr std::int64_t kCoffHeaderSize = 20;
constexpr std::int64_t kCoffSectionCountField = 2;
constexpr std::int64_t kCoffSymbolTableField = 8;
constexpr std::int64_t kCoffOptionalHeaderSizeField = 16;

// The optional header: its Magic, and fields at the same offsets in PE32 and PE32+.
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::int64_t kOptionalInitializedDataField = 8;  // SizeOfInitializedData
constexpr std::int64_t kOptionalSectionAlignmentField = 32;
constexpr std::int64_t kOptionalFileAlignmentField = 36;
constexpr std::int64_t kOptionalImageSizeField = 56;  // SizeOfImage
constexpr std::int64_t kOptionalChecksumField = 64;   // CheckSum
// Where NumberOfRvaAndSizes and the data directories start in the optional header; PE32+ has
// 64-bit ImageBase and stack and heap sizes, 16 bytes more before them.
constexpr std::int64_t kPe32DirectoryCount = 92;
constexpr std::int64_t kPe32PlusDirectoryCount = 108;
constexpr std::int64_t kDirectorySize = 8;             // VirtualAddress, Size
constexpr std::uint32_t kResourceDirectory = 2;        // IMAGE_DIRECTORY_ENTRY_RESOURCE
constexpr std::uint32_t kSecurityDirectory = 4;        // IMAGE_DIRECTORY_ENTRY_SECURITY
constexpr std::uint32_t kBaseRelocationDirectory = 5;  // IMAGE_DIRECTORY_ENTRY_BASERELOC

// A section header: Name, VirtualSize, VirtualAddress, SizeOfRawData, PointerToRawData, ...
constexpr std::int64_t kSectionHeaderSize = 40;
constexpr std::int64_t kSectionVirtualSizeField = 8;
constexpr std::int64_t kSectionAddressField = 12;
constexpr std::int64_t kSectionRawSizeField = 16;
constexpr std::int64_t kSectionRawPointerField = 20;

inline std::uint16_t LoadUint16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (static_cast<std::uint16_t>(bytes[1]) << 8));
}

inline std::uint32_t LoadUint32(const std::uint8_t* bytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return bits;
}

inline void StoreUint16(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreUint32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace package
