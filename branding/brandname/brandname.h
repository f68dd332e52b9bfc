#pragma once
// The three functions of the brand-strings library brandname.dll that the program uses. On
// Windows they are imported by ordinal only (GetBrandName 1, GetBrandHomepage 2, GetBrandInfo 4)
// and bound when the program loads, so the program does not start without the library.
//
// Each takes the address of a caller-owned 256-byte buffer and writes a length-prefixed
// string into it: byte 0 holds the length n (0 to 255), bytes 1 to n the text in 8-bit ANSI.
// Nothing beyond byte n is meaningful. Calling convention stdcall, one 4-byte argument on
// 32-bit Windows; any result is ignored.

#if defined(_WIN32)
#define BRANDNAME_CALL __stdcall
#if defined(BRANDNAME_BUILDING)
#define BRANDNAME_API
#else
#define BRANDNAME_API __declspec(dllimport)
#endif
#else
#define BRANDNAME_CALL
#define BRANDNAME_API
#endif

extern "C" {
BRANDNAME_API void BRANDNAME_CALL GetBrandName(unsigned char* buffer);
BRANDNAME_API void BRANDNAME_CALL GetBrandHomepage(unsigned char* buffer);
BRANDNAME_API void BRANDNAME_CALL GetBrandInfo(unsigned char* buffer);
}
