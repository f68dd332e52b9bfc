#include "viewer/reader_settings.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

using package::HeaderText;

TEST(ReaderSettingsTest, TheKeyIsPerBrandProductAndVersion) {
  package::LeafbookHeader header;
  header.Texts[static_cast<std::size_t>(HeaderText::BrandName)] = "Vellora";
  header.Texts[static_cast<std::size_t>(HeaderText::ProductName)] = "Harbour Walk";
  header.Texts[static_cast<std::size_t>(HeaderText::Version)] = "1.0";
  EXPECT_EQ(SettingsKeyPath(header), "Software\\Vellora\\Leafbooks\\Harbour Walk\\1.0");
}

TEST(ReaderSettingsTest, NamesFromTheHeaderStayOneKeyName) {
  const struct {
    std::string name;
    std::string safe;
  } cases[] = {
      {"Harbour Walk", "Harbour Walk"},
      {"..\\..\\Microsoft\\Windows", ".._.._Microsoft_Windows"},
      {"a\tb\x01", "a_b_"},
      {"  padded  ", "padded"},
      {"", "_"},
      {"   ", "_"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {"Caf\xE9 / Bar", "Caf\xE9 / Bar"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeKeyName(c.name), c.safe) << c.name;
}

TEST(ReaderSettingsTest, TheWindowPlaceReadsBackAndGarbageIsRefused) {
  const WindowPlace place{-8, 20, 1200, 900, true};
  WindowPlace read;
  ASSERT_TRUE(ParseWindowPlace(FormatWindowPlace(place), read));
  EXPECT_EQ(FormatWindowPlace(read), "-8,20,1200,900,maximized");
  EXPECT_TRUE(read.maximized);
  ASSERT_TRUE(ParseWindowPlace("10,10,500,400,normal", read));
  EXPECT_FALSE(read.maximized);
  for (const char* bad : {"", "10,10,500,400", "10,10,500,400,", "10,10,500,400,Normal", "a,10,500,400,normal",
                          "10,10,50,400,normal", "10,10,500,40,normal", "0,0,200000,500,normal",
                          "10,10,500,400,normal,x", "99999999999,0,1,1,normal", "10, 10,500,400,normal"}) {
    EXPECT_FALSE(ParseWindowPlace(bad, read)) << bad;
  }
}

}  // namespace
}  // namespace viewer
