// Which product names can be product folders: a table of names and the problem each shows.

#include "project/product_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace project;

namespace {

const std::string kRoot = "C:\\Data\\";
const std::string kStart = "The product name cannot be used as a folder name: ";

std::string CharacterProblem(char character) {
  return kStart + "it holds the character \"" + character +
         "\", and a folder name cannot hold any of \\ / : * ? \" < > |.";
}

TEST(ProductNameTest, EachReservedCharacterIsNamed) {
  for (const char character : std::string("\\/:*?\"<>|")) {
    EXPECT_EQ(ProductNameProblem(std::string("My") + character + "Book", kRoot), CharacterProblem(character))
        << character;
  }
}

TEST(ProductNameTest, ControlCharactersAreNamedByTheirCode) {
  const struct {
    std::string name;
    std::string code;
  } cases[] = {{std::string("a\x01"), "01"}, {"tab\there", "09"}, {"line\nbreak", "0A"}, {"x\x1F", "1F"}};
  for (const auto& test : cases) {
    EXPECT_EQ(ProductNameProblem(test.name, kRoot), kStart + "it holds the control character 0x" + test.code + ".")
        << test.code;
  }
}

TEST(ProductNameTest, ATrailingDotOrBlankIsRefused) {
  for (const std::string name : {"Guide.", "Guide..", ".", ".."})
    EXPECT_EQ(ProductNameProblem(name, kRoot), kStart + "it ends in a dot.") << name;
  for (const std::string name : {"Guide ", "Guide  ", " "})
    EXPECT_EQ(ProductNameProblem(name, kRoot), kStart + "it ends in a blank.") << name;
}

// Each device name, in capitals, in small letters and mixed, alone and with an extension.
TEST(ProductNameTest, EachReservedDeviceNameIsRefusedInAnyCaseAlsoWithAnExtension) {
  std::vector<std::string> devices = {"CON", "PRN", "AUX", "NUL"};
  for (char digit = '1'; digit <= '9'; ++digit) {
    devices.push_back(std::string("COM") + digit);
    devices.push_back(std::string("LPT") + digit);
  }
  for (const std::string& device : devices) {
    std::string lower = device, mixed = device;
    for (std::size_t at = 0; at < device.size(); ++at) {
      lower[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(device[at])));
      if (at % 2 == 1) mixed[at] = lower[at];
    }
    for (const std::string& spelling : {device, lower, mixed}) {
      std::string expected = kStart;
      expected.append("\"").append(spelling).append("\" is a device name of Windows.");
      EXPECT_EQ(ProductNameProblem(spelling, kRoot), expected) << spelling;
      EXPECT_EQ(ProductNameProblem(spelling + ".txt", kRoot), expected) << spelling << ".txt";
    }
  }
}

TEST(ProductNameTest, NamesThatOnlyResembleAProblemAreFine) {
  for (const std::string name : {"Guide", "Harbour Walk", "Guide 1.3", " leading blank", ".hidden", "CONSOLE", "COM10",
                                 "LPT0", "NULL.txt", "AUXILIARY", "Caf\xE9", "\xE6\x9D\xB1\xE4\xBA\xAC", ""}) {
    EXPECT_EQ(ProductNameProblem(name, kRoot), "") << name;
  }
}

// The longest path the store builds is the product's navigation.dat: the data root, the
// name, "\navigation.dat" (15 characters), within 259 characters.
TEST(ProductNameTest, ANameTooLongForTheDataRootIsRefused) {
  EXPECT_EQ(LongestProductName(kRoot), 259u - kRoot.size() - 15u);
  const std::string longest(LongestProductName(kRoot), 'x');
  EXPECT_EQ(ProductNameProblem(longest, kRoot), "");
  EXPECT_EQ(ProductNameProblem(longest + "x", kRoot),
            kStart + "it has 237 characters, and the data root C:\\Data\\ leaves room for 236.");
  EXPECT_EQ(LongestProductName(std::string(300, 'r')), 0u);
}

}  // namespace
