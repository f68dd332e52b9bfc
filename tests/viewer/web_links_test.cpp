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

TEST(ZonePolicyTest, TheBookMayRunScriptsButNeitherUnsafeControlsNorDownloads) {
  const struct {
    std::uint32_t action;
    ActionPolicy policy;
  } cases[] = {
      {0x1400, ActionPolicy::Allow},          // run scripts
      {0x2300, ActionPolicy::Allow},          // active content over our own protocol
      {0x1201, ActionPolicy::Disallow},       // controls not marked safe
      {0x1001, ActionPolicy::Disallow},       // downloading signed controls
      {0x1004, ActionPolicy::Disallow},       // downloading unsigned controls
      {0x1803, ActionPolicy::Disallow},       // the download box for a file
      {0x1200, ActionPolicy::SystemDefault},  // running installed controls: the zone's setting
  };
  for (const auto& c : cases) EXPECT_EQ(BookActionPolicy(c.action), c.policy) << std::hex << c.action;
  EXPECT_EQ(BookSecurityId(), "leafbook:book");
}

}  // namespace
}  // namespace viewer
