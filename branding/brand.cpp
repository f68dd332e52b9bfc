#include "branding/brand.h"

#include "branding/brandname/brandname.h"

namespace branding {

namespace {

using BrandFunction = void(BRANDNAME_CALL*)(unsigned char* buffer);

// Calls one library function with a fresh 256-byte buffer and takes its counted text.
std::string CountedText(BrandFunction function) {
  unsigned char buffer[256] = {};
  function(buffer);
  return std::string(reinterpret_cast<const char*>(buffer) + 1, buffer[0]);
}

class LibraryBrandStrings : public IBrandStrings {
 public:
  std::string Name() const override { return CountedText(&GetBrandName); }
  std::string Homepage() const override { return CountedText(&GetBrandHomepage); }
  std::string Info() const override { return CountedText(&GetBrandInfo); }
};

}  // namespace

const IBrandStrings& LibraryBrand() {
  static const LibraryBrandStrings library;
  return library;
}

}  // namespace branding
