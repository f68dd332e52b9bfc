#pragma once
// Random bytes from the system's cryptographic random source, for secrets (the book's server
// address). No fallback: a caller without them must not go on with weaker ones.

#include <cstddef>
#include <cstdint>

namespace platform {

// Fills `bytes` with `count` random bytes (POSIX: getrandom; Windows: RtlGenRandom). False
// when the system gave fewer.
bool FillSecureRandom(std::uint8_t* bytes, std::size_t count);

}  // namespace platform
