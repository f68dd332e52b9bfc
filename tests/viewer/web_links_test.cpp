#include "viewer/web_links.h"

#include <gtest/gtest.h>

#include "viewer/zone_policy.h"

namespace viewer {
namespace {

TEST(WebLinksTest, OnlyWebAndMailAddressesLeaveForTheDefaultBrowser) {
  const struct {
    const char* address;
    bool web;
    bool defaultBrowser;
  } cases[] = {
      {"http://www.example.com/", true, true},
      {"HTTPS://example.com", true, true},
      {"mailto:reader@example.com", false, true},
      {"leafbook://book/index.htm", false, false},
      {"file:///C:/Windows/notepad.exe", false, false},
      {"javascript:alert(1)", false, false},
      {"about:blank", false, false},
      {"C:\\Windows\\System32\\calc.exe", false, false},
      {"httpx://example.com", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    EXPECT_EQ(OpensInDefaultBrowser(c.address), c.defaultBrowser) << c.address;
  }
}

TEST(WebLinksTest, AHeaderFieldOpensOnlyWhenItIsAWebOrMailAddress) {
  const struct {
    const char* field;
    const char* address;
  } cases[] = {
      {"https://www.example.com/order/", "https://www.example.com/order/"},
      {"  http://example.com  ", "http://example.com"},
      {"www.example.com/guide", "http://www.example.com/guide"},
      {"mailto:sales@example.com", "mailto:sales@example.com"},
      {"", ""},
      {"http:", ""},
      {"www.", ""},
      {"example.com", ""},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"\\\\server\\share\\setup.exe", ""},
      {"http://example.com/a b", ""},
      {"file:///C:/x.exe", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebAddressOfField(c.field), c.address) << c.field;
}

TEST(ZonePolicyTest, TheBookMayRunScriptsButNotUnsafeControls) {
  EXPECT_EQ(BookActionPolicy(0x1400), ActionPolicy::Allow);          // run scripts
  EXPECT_EQ(BookActionPolicy(0x2300), ActionPolicy::Allow);          // active content over our own protocol
  EXPECT_EQ(BookActionPolicy(0x1201), ActionPolicy::Disallow);       // controls not marked safe
  EXPECT_EQ(BookActionPolicy(0x1001), ActionPolicy::SystemDefault);  // downloading signed controls
  EXPECT_EQ(BookSecurityId(), "leafbook:book");
}

}  // namespace
}  // namespace viewer
