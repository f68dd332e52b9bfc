#pragma once
// The security directory of a PE file: where its signature lies. Signing a program
// (Authenticode: signtool, osslsigncode) appends an attribute certificate table at the end of
// the file and records the table's file offset and size in data directory 4 of the optional
// header. The walk (package/leafbook_layout.h) uses it to find a signed Leafbook's trailer
// before the table, the builder's hosts to warn about a stub that is signed itself.

#include <cstdint>

#include "package/leafbook_layout.h"

namespace package {

struct SecurityDirectory {
  // A file offset: unlike the other data directories the table is not loaded into memory, so
  // its first field is no address ("PE Format", The Attribute Certificate Table).
  std::int64_t offset = 0;
  std::int64_t size = 0;  // 0: the file carries no signature
};

// Reads the security directory of the PE file in `source` into `directory`. A source that is
// not a PE file has none (size 0): no "MZ" at its start, no "PE\0\0" where e_lfanew points, an
// optional header that is neither PE32 nor PE32+ or has no room for data directory 4. False
// only when the source cannot be read.
bool ReadSecurityDirectory(IByteSource& source, SecurityDirectory& directory);

}  // namespace package
