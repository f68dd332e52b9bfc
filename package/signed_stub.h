#pragma once
// A viewer stub that is signed itself: appending a book after it breaks its signature (the
// signature covers the file as it was signed), so the builder's hosts warn the author to sign
// the finished Leafbook instead.

#include <string>

namespace package {

// What the builder's hosts tell the author after building on a signed stub.
extern const char* const kSignedStubWarning;

// True when the file at `stubPath` is a PE file that carries a signature (a security
// directory that names a certificate table). Raises EFOpenError ("Cannot open file %s") when
// it cannot be opened and EReadError ("Stream read error") when it cannot be read.
bool StubIsSigned(const std::string& stubPath);

}  // namespace package
