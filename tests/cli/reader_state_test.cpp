// What `leafbook view` remembers per publication: the keys and the intro-once rule's memory.

#include "cli/reader_state.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

using namespace cli;
using package::HeaderText;

namespace {

package::LeafbookHeader HeaderOf(const std::string& brand, const std::string& product, const std::string& version) {
  package::LeafbookHeader header;
  header.Texts[static_cast<std::size_t>(HeaderText::BrandName)] = brand;
  header.Texts[static_cast<std::size_t>(HeaderText::ProductName)] = product;
  header.Texts[static_cast<std::size_t>(HeaderText::Version)] = version;
  return header;
}

TEST(PublicationKey, IsOneSafeFileNameThatKeepsPublicationsApart) {
  const std::string key = PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.0"));
  EXPECT_EQ(key.substr(0, 17), "Harbour_Walk-1.0-");
  EXPECT_EQ(key.size(), 17u + 16u);
  EXPECT_EQ(key, PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.0")));

  // Names that are made alike, or differ only in what the name leaves out, stay apart.
  const std::vector<std::string> keys = {key, PublicationKey(HeaderOf("Vellora", "Harbour_Walk", "1.0")),
                                         PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.1")),
                                         PublicationKey(HeaderOf("Other", "Harbour Walk", "1.0")),
                                         PublicationKey(HeaderOf("Vellora", "Harbour Walk1.", "0"))};
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;

  // Whatever the texts hold, one plain name: no separator, no leading dot, never empty.
  for (const auto& [product, version] :
       std::vector<std::pair<std::string, std::string>>{{"../../etc", ".."},
                                                        {"C:\\Windows\\x", "1/2"},
                                                        {"", ""},
                                                        {"\x1b[2J\xe9t\xe9", "\t"},
                                                        {std::string(300, 'n'), std::string(300, 'v')}}) {
    const std::string made = PublicationKey(HeaderOf("B", product, version));
    EXPECT_EQ(made.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos)
        << made;
    EXPECT_NE(made[0], '.') << made;
    EXPECT_LE(made.size(), 48u + 1 + 24 + 1 + 16) << made;
  }
}

TEST(IntroShown, IsRememberedPerPublication) {
  TempDir dir;
  const std::string state = (dir.Path() / "state" / "vellora-leafbook").string();
  EXPECT_FALSE(IntroShown(state, "Guide-1.0-a"));
  RememberIntroShown(state, "Guide-1.0-a");
  EXPECT_TRUE(IntroShown(state, "Guide-1.0-a"));
  EXPECT_FALSE(IntroShown(state, "Guide-1.1-b"));
}

}  // namespace
