#include <windows.h>
// After windows.h: "RtlGenRandom function (ntsecapi.h)", SystemFunction036 of Advapi32.dll,
// the system's cryptographic random numbers since Windows XP.
#include <ntsecapi.h>

#include "platform/secure_random.h"

namespace platform {

bool FillSecureRandom(std::uint8_t* bytes, std::size_t count) {
  return count <= 0xFFFFFFFF && RtlGenRandom(bytes, static_cast<ULONG>(count)) != FALSE;
}

}  // namespace platform
