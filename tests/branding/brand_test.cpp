// The brand strings come from the brand library, called through its ordinals on Windows.

#include "branding/brand.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryBrand, ReturnsTheStringsTheLibraryWasBuiltWith) {
  const branding::IBrandStrings& brand = branding::LibraryBrand();
  EXPECT_EQ(brand.Name(), EXPECTED_BRAND_NAME);
  EXPECT_EQ(brand.Homepage(), EXPECTED_BRAND_HOMEPAGE);
  EXPECT_EQ(brand.Info(), EXPECTED_BRAND_INFO);
}

}  // namespace
