#pragma once
// The brand strings: the brand name, the maker's homepage address and a third string that
// goes into every Leafbook's header. Each is at most 255 bytes of 8-bit ANSI text.
//
// The program reads them from brandname.dll through LibraryBrand(); tests and tools that
// want other strings hand a FixedBrand to the code that takes an IBrandStrings.

#include <string>

namespace branding {

class IBrandStrings {
 public:
  virtual ~IBrandStrings() = default;
  virtual std::string Name() const = 0;
  virtual std::string Homepage() const = 0;
  virtual std::string Info() const = 0;
};

// The strings of the brand library (GetBrandName, GetBrandHomepage, GetBrandInfo). Every call
// asks the library anew; nothing is kept. Never raises.
const IBrandStrings& LibraryBrand();

// Strings given at construction, returned unchanged.
class FixedBrand : public IBrandStrings {
 public:
  FixedBrand(std::string name, std::string homepage, std::string info)
      : name_(std::move(name)), homepage_(std::move(homepage)), info_(std::move(info)) {}
  std::string Name() const override { return name_; }
  std::string Homepage() const override { return homepage_; }
  std::string Info() const override { return info_; }

 private:
  std::string name_;
  std::string homepage_;
  std::string info_;
};

}  // namespace branding
