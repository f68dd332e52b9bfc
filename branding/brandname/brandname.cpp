// Our substitute for the brand-strings library: fixed strings chosen when it is built
// (the CMake cache options VELLORA_BRAND_NAME, VELLORA_BRAND_HOMEPAGE, VELLORA_BRAND_INFO).

#define BRANDNAME_BUILDING
#include "branding/brandname/brandname.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kLongestText = 255;  // the length byte's range
static_assert(sizeof(VELLORA_BRAND_NAME) - 1 <= kLongestText, "VELLORA_BRAND_NAME is longer than 255 bytes");
static_assert(sizeof(VELLORA_BRAND_HOMEPAGE) - 1 <= kLongestText, "VELLORA_BRAND_HOMEPAGE is longer than 255 bytes");
static_assert(sizeof(VELLORA_BRAND_INFO) - 1 <= kLongestText, "VELLORA_BRAND_INFO is longer than 255 bytes");

void PutCountedText(unsigned char* buffer, const char* text) {
  const std::size_t length = std::strlen(text);
  buffer[0] = static_cast<unsigned char>(length);
  std::copy_n(text, length, buffer + 1);  // counted, not ended by a zero
}

}  // namespace

extern "C" {
void BRANDNAME_CALL GetBrandName(unsigned char* buffer) { PutCountedText(buffer, VELLORA_BRAND_NAME); }
void BRANDNAME_CALL GetBrandHomepage(unsigned char* buffer) { PutCountedText(buffer, VELLORA_BRAND_HOMEPAGE); }
void BRANDNAME_CALL GetBrandInfo(unsigned char* buffer) { PutCountedText(buffer, VELLORA_BRAND_INFO); }
}
