#include "tests/support/signed_pe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "package/leafbook_format.h"

namespace {

constexpr std::size_t kPeHeader = 64;  // right after the MS-DOS header, where e_lfanew points
constexpr std::size_t kOptionalHeader = kPeHeader + 4 + 20;
constexpr std::size_t kHeadersSize = 512;
constexpr std::size_t kDirectorySize = 8;
constexpr std::size_t kSecurityDirectoryIndex = 4;

void PutUint16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutUint32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  package::StoreInt32(bytes.data() + offset, static_cast<std::int32_t>(value));
}

bool IsPe32Plus(const Bytes& pe) { return pe[kOptionalHeader] == 0x0B && pe[kOptionalHeader + 1] == 0x02; }

// Runs a shell command with its output kept in `log`.
void Run(const std::string& command, const std::string& log) {
  if (std::system((command + " >" + log + " 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command + " (see " + log + ")");
  }
}

}  // namespace

Bytes MinimalPeImage(PeKind kind) {
  const bool plus = kind == PeKind::Pe32Plus;
  Bytes pe(kHeadersSize, 0);
  pe[0] = 'M';
  pe[1] = 'Z';
  PutUint32(pe, 0x3C, kPeHeader);
  pe[kPeHeader] = 'P';
  pe[kPeHeader + 1] = 'E';
  // COFF header: Machine, no sections, SizeOfOptionalHeader, an executable image.
  PutUint16(pe, kPeHeader + 4, plus ? 0x8664 : 0x014C);
  PutUint16(pe, kPeHeader + 20, plus ? 240 : 224);
  PutUint16(pe, kPeHeader + 22, plus ? 0x0022 : 0x0102);
  // Optional header: Magic, section and file alignment, image and headers size, a GUI program,
  // 16 data directories.
  PutUint16(pe, kOptionalHeader, plus ? 0x020B : 0x010B);
  PutUint32(pe, kOptionalHeader + 32, 4096);
  PutUint32(pe, kOptionalHeader + 36, 512);
  PutUint32(pe, kOptionalHeader + 56, 4096);
  PutUint32(pe, kOptionalHeader + 60, kHeadersSize);
  PutUint16(pe, kOptionalHeader + 68, 2);
  PutUint32(pe, kOptionalHeader + (plus ? 108 : 92), 16);
  return pe;
}

Bytes SmallIconFile(std::uint8_t width) {
  Bytes icon(6 + 16 + 40, 0);
  icon[2] = 1;        // an icon file
  icon[4] = 1;        // of one image
  icon[6] = width;    // square
  icon[6 + 8] = 40;   // of 40 bytes,
  icon[6 + 12] = 22;  // right after the directory: a bitmap header
  icon[22] = 40;
  return icon;
}

Bytes PeImageWithSections(PeKind kind, const std::vector<PeSection>& sections) {
  Bytes pe = MinimalPeImage(kind);
  const bool plus = kind == PeKind::Pe32Plus;
  const std::size_t table = kOptionalHeader + (plus ? 240 : 224);
  const std::size_t directories = kOptionalHeader + (plus ? 112 : 96);
  PutUint16(pe, kPeHeader + 6, static_cast<std::uint16_t>(sections.size()));
  std::uint32_t address = 4096;
  std::uint32_t initialized = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PeSection& section = sections[i];
    const auto size = static_cast<std::uint32_t>(section.bytes.size());
    const auto rawSize = (size + 511) / 512 * 512;
    const std::size_t header = table + i * 40;
    std::copy(section.name.begin(), section.name.end(), pe.begin() + static_cast<std::ptrdiff_t>(header));
    PutUint32(pe, header + 8, size);
    PutUint32(pe, header + 12, address);
    PutUint32(pe, header + 16, rawSize);
    PutUint32(pe, header + 20, static_cast<std::uint32_t>(pe.size()));
    PutUint32(pe, header + 36, section.characteristics);
    if (section.directory >= 0) {
      PutUint32(pe, directories + static_cast<std::size_t>(section.directory) * kDirectorySize, address);
      PutUint32(pe, directories + static_cast<std::size_t>(section.directory) * kDirectorySize + 4, size);
    }
    if ((section.characteristics & 0x40) != 0) initialized += rawSize;
    pe.insert(pe.end(), section.bytes.begin(), section.bytes.end());
    pe.resize(pe.size() + (rawSize - size), 0);
    address += (size + 4095) / 4096 * 4096;
  }
  PutUint32(pe, kOptionalHeader + 8, initialized);
  PutUint32(pe, kOptionalHeader + 56, address);
  return pe;
}

// The data directories follow NumberOfRvaAndSizes; the security directory is the fifth.
std::size_t SecurityDirectoryOffset(const Bytes& pe) {
  return kOptionalHeader + (IsPe32Plus(pe) ? 112 : 96) + kSecurityDirectoryIndex * kDirectorySize;
}

void SetSecurityDirectory(Bytes& pe, std::uint32_t offset, std::uint32_t size) {
  PutUint32(pe, SecurityDirectoryOffset(pe), offset);
  PutUint32(pe, SecurityDirectoryOffset(pe) + 4, size);
}

Bytes WithCertificateTable(Bytes file, std::uint32_t certificateLength) {
  file.resize((file.size() + 7) / 8 * 8, 0);
  const std::size_t table = file.size();
  const std::uint32_t tableSize = (certificateLength + 7) / 8 * 8;
  file.resize(table + tableSize, 0xA5);  // stands for the signature's DER bytes
  PutUint32(file, table, certificateLength);
  PutUint16(file, table + 4, 0x0200);  // WIN_CERT_REVISION_2_0
  PutUint16(file, table + 6, 0x0002);  // WIN_CERT_TYPE_PKCS_SIGNED_DATA
  SetSecurityDirectory(file, static_cast<std::uint32_t>(table), tableSize);
  return file;
}

CodeSigner::CodeSigner(std::string folder) : folder_(std::move(folder)) {
  Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Leafbook-test -keyout " + folder_ +
          "/key.pem -out " + folder_ + "/cert.pem",
      folder_ + "/openssl.log");
}

bool CodeSigner::ToolsPresent() {
#ifdef _WIN32
  return false;  // Debian's tools; the Windows builds' tests run under Wine
#else
  return std::system("command -v osslsigncode >/dev/null && command -v openssl >/dev/null") == 0;
#endif
}

void CodeSigner::Sign(const std::string& in, const std::string& out) const {
  std::remove(out.c_str());  // osslsigncode does not overwrite a file
  Run("osslsigncode sign -certs " + folder_ + "/cert.pem -key " + folder_ + "/key.pem -in " + in + " -out " + out,
      folder_ + "/sign.log");
}

bool CodeSigner::Verifies(const std::string& path) const {
  return std::system(
             ("osslsigncode verify -CAfile " + folder_ + "/cert.pem -in " + path + " >" + folder_ + "/verify.log 2>&1")
                 .c_str()) == 0;
}
