#include "package/signed_stub.h"

#include "package/byte_source.h"
#include "package/pe_security.h"
#include "platform/errors.h"

namespace package {

const char* const kSignedStubWarning =
    "The viewer stub is signed, and appending the book has broken its signature: sign the finished Leafbook, never "
    "the stub.";

bool StubIsSigned(const std::string& stubPath) {
  FileSource source(stubPath);
  SecurityDirectory directory;
  if (!ReadSecurityDirectory(source, directory)) throw platform::EReadError();
  return directory.size != 0;
}

}  // namespace package
