#include "platform/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_registry.h"

namespace {

using ::testing::ThrowsMessage;

using Kind = platform::RegistryValue::Kind;
using namespace std::string_literals;

TEST(ReadRegistryString, TakesTextValuesUpToTheirFirstZero) {
  const std::pair<platform::RegistryValue, std::string> cases[] = {
      {{Kind::Missing, ""}, ""},
      {{Kind::String, ""}, ""},
      {{Kind::String, "C:\\Data\0"s}, "C:\\Data"},
      {{Kind::String, "C:\\Data\\"}, "C:\\Data\\"},  // no terminating zero stored
      {{Kind::String, "a\0b\0"s}, "a"},
      {{Kind::ExpandString, "%SystemDrive%\\Data\0"s}, "%SystemDrive%\\Data"},  // never expanded
  };
  for (const auto& [value, text] : cases) {
    FakeRegistry registry;
    registry.CreateKey("K");
    registry.SetValue("Root", value);
    EXPECT_EQ(platform::ReadRegistryString(*registry.OpenLocalMachineKey("K", platform::kKeyRead), "Root"), text);
  }
}

TEST(ReadRegistryString, OtherTypesAndUnreadableDataAreErrors) {
  const std::pair<Kind, std::string> cases[] = {
      {Kind::Other, "Invalid data type for 'Root'"},
      {Kind::Unreadable, "Failed to get data for 'Root'"},
  };
  for (const auto& [kind, message] : cases) {
    FakeRegistry registry;
    registry.CreateKey("K");
    registry.SetValue("Root", {kind, ""});
    const auto key = registry.OpenLocalMachineKey("K", platform::kKeyRead);
    EXPECT_THAT([&] { platform::ReadRegistryString(*key, "Root"); },
                ThrowsMessage<platform::ERegistryException>(message));
  }
}

}  // namespace
