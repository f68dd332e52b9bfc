// The sketch that tells a page's copy in other markup from a text of its own: which texts are in
// substance a page's.

#include "search/word_sketch.h"

#include <gtest/gtest.h>

#include <string>

#include "search/page_text.h"
#include "search/text_folding.h"
#include "tests/search/sphinx_page.h"

namespace search {
namespace {

// The folded text of a page or a plain text, as the search keeps it.
std::string Folded(const std::string& bytes, PageKind kind) {
  return FoldText(ExtractPageText(PageUtf8(bytes, kind), kind).text);
}

struct SketchCase {
  std::string name;
  std::string text;  // plain text
  std::string page;  // HTML
  bool held;
};

class WordSketchTest : public testing::TestWithParam<SketchCase> {};

TEST_P(WordSketchTest, TellsWhetherTheTextIsThePageSText) {
  const SketchCase& c = GetParam();
  EXPECT_EQ(
      HoldsInSubstance(SketchWords(Folded(c.text, PageKind::PlainText)), SketchWords(Folded(c.page, PageKind::Html))),
      c.held);
}

const std::string kInstall =
    "<p>The tool runs on every system that has a C++ compiler. Download the archive, unpack it into a folder of your "
    "own and run the installer from that folder. The installer needs write access to the folder it installs into, "
    "and no other rights.</p>";

const SketchCase kSketchCases[] = {
    {"the_page_s_own_words", "The tool runs on every system that has a C++ compiler.", kInstall, true},
    {"the_page_s_source_in_its_markup", kSphinxSource, kSphinxPage, true},
    // The text is the page's in part; the page holds much else (the share is of the text's words).
    {"a_part_of_a_longer_page",
     "Download the archive, unpack it into a folder of your own and run the installer from that folder.", kSphinxPage,
     true},
    {"a_text_that_quotes_one_sentence_of_it",
     "Harbour 1.0 release notes. The tool runs on every system that has a C++ compiler. This release reads the "
     "archives of the old format, shows the progress of long work in the window's title and writes its settings "
     "once the window closes; thanks to everyone who sent reports and patches.",
     kSphinxPage, false},
    {"the_page_s_words_in_another_order",
     "Compiler a has that system every on runs tool the. Folder that from installer the run and own your of folder a "
     "into it unpack archive the download.",
     kInstall, false},
    {"a_text_of_other_words", "Open the file header later, after the harbour walk along the pier.", kInstall, false},
    // One run of three words in common could be chance.
    {"too_short_to_tell", "The tool runs", kInstall, false},
    {"no_words", "", kInstall, false},
};

INSTANTIATE_TEST_SUITE_P(Texts, WordSketchTest, testing::ValuesIn(kSketchCases),
                         [](const testing::TestParamInfo<SketchCase>& param) { return param.param.name; });

}  // namespace
}  // namespace search
