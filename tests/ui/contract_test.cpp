// The contract of the forms layer (ui/controls.h), played the same way against both backends:
// this file is built once with the headless author and once, for Windows, with the Win32
// author (tests/ui/author.h). A difference between the backends fails one of the two programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/author.h"

// The suite's name says which backend the program plays against (set by the build).
#ifndef VELLORA_CONTRACT_SUITE
#error "VELLORA_CONTRACT_SUITE names the suite: HeadlessContract or Win32Contract"
#endif

namespace {

using namespace ui;

// A form with an edit box (typing limit 5), a combo box (limit 4) and a button, whose change
// handlers note each change with the text they see.
class VELLORA_CONTRACT_SUITE : public ::testing::Test {
 protected:
  VELLORA_CONTRACT_SUITE() : author_(MakeAuthor()) {
    Toolkit& kit = author_->Kit();
    kit.App().SetTitle("Vellora Contract");
    form_ = kit.CreateForm({.name = "Form",
                            .caption = "Contract",
                            .left = 40,
                            .top = 40,
                            .clientWidth = 240,
                            .clientHeight = 120,
                            .fontName = "MS Sans Serif",
                            .fontPoints = 8});
    name_ = &kit.CreateEdit(*form_, {.name = "Name", .id = 201, .bounds = {8, 8, 200, 21}, .tabStop = true}, 5);
    combo_ = &kit.CreateComboBox(*form_, {.name = "Combo", .id = 202, .bounds = {8, 40, 200, 21}, .tabStop = true}, 4);
    button_ = &kit.CreateButton(*form_, {.name = "Button", .id = 203, .bounds = {8, 80, 75, 25}, .tabStop = true},
                                "Button", {});
    name_->OnChange = [this] { changes_.push_back("name:" + name_->Text()); };
    combo_->OnChange = [this] { changes_.push_back("combo:" + combo_->Text()); };
    author_->Show(*form_);
  }

  using Changes = std::vector<std::string>;

  std::unique_ptr<Author> author_;
  std::unique_ptr<Form> form_;
  Edit* name_;
  ComboBox* combo_;
  Button* button_;
  Changes changes_;
};

TEST_F(VELLORA_CONTRACT_SUITE, TheProgramsWritesFireNothingAndIgnoreTheTypingLimit) {
  name_->SetText("longer than the limit");
  combo_->SetText("also longer");
  combo_->AddItem("entry");
  combo_->ClearItems();
  EXPECT_EQ(name_->Text(), "longer than the limit");
  EXPECT_EQ(combo_->Text(), "also longer") << "emptying the list keeps the text";
  EXPECT_TRUE(combo_->Items().empty());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(VELLORA_CONTRACT_SUITE, EachKeystrokeIsOneChangeUpToTheTypingLimit) {
  author_->TypeText(*name_, "abcdefg");
  author_->TypeText(*combo_, "xyzw!");
  EXPECT_EQ(name_->Text(), "abcde");
  EXPECT_EQ(combo_->Text(), "xyzw");
  EXPECT_EQ(changes_, (Changes{"name:a", "name:ab", "name:abc", "name:abcd", "name:abcde", "combo:x", "combo:xy",
                               "combo:xyz", "combo:xyzw"}));
}

TEST_F(VELLORA_CONTRACT_SUITE, APasteIsOneChangeCutAtTheTypingLimit) {
  name_->SetText("old");
  author_->PasteOver(*name_, "123456789");
  author_->PasteOver(*combo_, "pasted");
  EXPECT_EQ(changes_, (Changes{"name:12345", "combo:past"}));
}

// Only the author's real changes fire the handler: pasting over a text the same text leaves it
// as it was (the system's edit boxes notify only when the text changed).
TEST_F(VELLORA_CONTRACT_SUITE, PastingTheTextAlreadyThereFiresNothing) {
  name_->SetText("same");
  combo_->SetText("same");
  author_->PasteOver(*name_, "same");
  author_->PasteOver(*combo_, "same");
  author_->TypeText(*name_, "!");
  author_->PasteOver(*name_, "same!");
  EXPECT_EQ(changes_, (Changes{"name:same!"}));
}

TEST_F(VELLORA_CONTRACT_SUITE, PickingAnEntryIsAChangeEvenWhenTheTextReadsTheSame) {
  combo_->AddItem("first entry, longer than the limit");
  combo_->AddItem("Guide");
  combo_->SetText("Guide");
  author_->Pick(*combo_, 1);
  author_->Pick(*combo_, 0);
  EXPECT_EQ(changes_, (Changes{"combo:Guide", "combo:first entry, longer than the limit"}));
  EXPECT_EQ(combo_->Text(), "first entry, longer than the limit") << "a picked entry is not bound by the limit";
}

TEST_F(VELLORA_CONTRACT_SUITE, AClickRunsTheHandlerOnce) {
  int clicks = 0;
  button_->OnClick = [&] { ++clicks; };
  author_->Click(*button_);
  EXPECT_EQ(clicks, 1);
}

TEST_F(VELLORA_CONTRACT_SUITE, DroppedPathsReachTheListInTheDropsOrderAndItsRowsGoInInOneGo) {
  ListView& list = author_->Kit().CreateListView(*form_, {.name = "List", .id = 204, .bounds = {100, 80, 130, 36}},
                                                 {{"Name", 60}, {"Folder", ListColumn::kFill}});
  list.AddRow({"first", {"row"}});
  std::vector<std::vector<std::string>> drops;
  list.OnDropFiles = [&](const std::vector<std::string>& paths) {
    drops.push_back(paths);
    std::vector<ListRow> rows;
    rows.reserve(paths.size());
    for (const std::string& path : paths) rows.push_back({path, {"dropped", "hidden text"}});
    list.AddRows(rows);
  };
  const std::vector<std::string> paths = {"C:\\Site\\b.htm", "C:\\Site\\A folder", "C:\\Site\\a.htm"};
  author_->DropFiles(list, paths);
  EXPECT_EQ(drops, std::vector<std::vector<std::string>>{paths});
  ASSERT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.Row(0), (ListRow{"first", {"row"}}));
  for (int row = 1; row < 4; ++row)
    EXPECT_EQ(list.Row(row), (ListRow{paths[static_cast<std::size_t>(row - 1)], {"dropped", "hidden text"}}));
}

}  // namespace
