#pragma once
// Signed PE files for the tests: a minimal image that signing tools accept, a certificate
// table written as the tools write it (with made-up certificate bytes), and the tools
// themselves run for real (openssl makes a throwaway certificate, osslsigncode signs and
// verifies).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

enum class PeKind { Pe32, Pe32Plus };

// The headers of a PE image without sections (512 bytes), with 16 empty data directories.
Bytes MinimalPeImage(PeKind kind = PeKind::Pe32);

// A section of PeImageWithSections: its name (at most 8 letters), bytes and Characteristics,
// and the data directory that names its whole contents (-1 for none).
struct PeSection {
  std::string name;
  Bytes bytes;
  std::uint32_t characteristics = 0x40000040;  // initialized data, readable
  int directory = -1;
};

// MinimalPeImage's headers (at most four sections fit) with `sections` one after another, in
// memory 4096 bytes apart from 4096 on, in the file 512 bytes apart from 512 on; SizeOfImage
// and SizeOfInitializedData to match, CheckSum 0.
Bytes PeImageWithSections(PeKind kind, const std::vector<PeSection>& sections);

// The smallest icon file: one 32-bit bitmap image `width` pixels square (a header and no pixels).
Bytes SmallIconFile(std::uint8_t width);

// The file offset of the security directory's entry (VirtualAddress, then Size) in a PE file
// made by MinimalPeImage.
std::size_t SecurityDirectoryOffset(const Bytes& pe);
void SetSecurityDirectory(Bytes& pe, std::uint32_t offset, std::uint32_t size);

// `file` signed as the tools sign it, with made-up certificate bytes: zero bytes up to the
// next multiple of 8, then a table of one WIN_CERTIFICATE whose dwLength is
// `certificateLength` (its 8-byte header included), padded to 8 bytes, recorded in the
// security directory.
Bytes WithCertificateTable(Bytes file, std::uint32_t certificateLength = 1024);

// osslsigncode with a throwaway key and self-signed certificate that openssl makes in
// `folder` (which must outlive the signer). Raises std::runtime_error when a tool fails.
class CodeSigner {
 public:
  explicit CodeSigner(std::string folder);

  // Whether osslsigncode and openssl can be run (never in the Windows builds' tests).
  static bool ToolsPresent();

  // Signs the file at `in` into `out`, replacing `out`.
  void Sign(const std::string& in, const std::string& out) const;
  // Whether `osslsigncode verify` finds the signature of the file at `path` valid.
  bool Verifies(const std::string& path) const;

 private:
  std::string folder_;
};
