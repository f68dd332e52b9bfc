// The portable rules of the forms layer (error box text, the dispatcher) and the headless
// backend that the wizard's tests stand on: author edits against system writes, reachability,
// keyboard order, scripted dialogs.
#include "ui/headless/headless.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/errors.h"
#include "ui/error_box.h"

namespace {

using namespace ui;
using namespace ui::headless;

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersThatSortAfterTheDot) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"Cannot open file C:\\Data\\a.htm", "Cannot open file C:\\Data\\a.htm."},
      {"Stream read error", "Stream read error."},
      {"Cannot create file C:\\Data\\", "Cannot create file C:\\Data\\."},  // '\' sorts after '.'
      {"Ends with a slash/", "Ends with a slash/."},                        // '/' is just after '.'
      {"Already ends.", "Already ends."},
      {"Exclaims!", "Exclaims!"},
      {"In brackets (x)", "In brackets (x)"},
      {"Dash -", "Dash -"},     // '-' is just before '.'
      {"Caf\xE9", "Caf\xE9."},  // bytes above 127 sort after '.', unsigned
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(Dispatch, ShowsAnEscapingErrorAndReportsIt) {
  HeadlessApplication app;
  EXPECT_TRUE(Dispatch(app, nullptr));
  EXPECT_TRUE(Dispatch(app, [] {}));
  EXPECT_FALSE(Dispatch(app, [] { throw platform::EFOpenError("C:\\x.dat"); }));
  EXPECT_FALSE(Dispatch(app, [] { throw std::runtime_error("Plain failure."); }));
  EXPECT_FALSE(Dispatch(app, [] { throw 42; }));
  EXPECT_EQ(app.Errors(),
            (std::vector<std::string>{"Cannot open file C:\\x.dat.", "Plain failure.", "Unknown error."}));
}

// A handler that has told the author itself ends silently.
TEST(Dispatch, ShowsNothingForEAbort) {
  HeadlessApplication app;
  EXPECT_FALSE(Dispatch(app, [] { throw ui::EAbort(); }));
  EXPECT_TRUE(app.Log().empty());
}

TEST(HeadlessQuestions, AnswersComeFromTheScriptAndQuestionsAreRecorded) {
  HeadlessApplication app;
  app.AnswerQuestion(true);
  app.AnswerQuestion(false);
  EXPECT_TRUE(app.AskYesNo("First?"));
  EXPECT_FALSE(app.AskYesNo("Second?"));
  EXPECT_THROW(app.AskYesNo("Third?"), std::logic_error) << "nothing left in the script";
  EXPECT_EQ(app.Questions(), (std::vector<std::string>{"First?", "Second?", "Third?"}));
}

// A small form: a page control with two pages and a few controls, enough to exercise the
// backend.
class HeadlessBackend : public ::testing::Test {
 protected:
  HeadlessBackend() {
    form_ = toolkit_.CreateForm({.name = "Form", .caption = "Test"});
    ok_ = &toolkit_.CreateButton(*form_, {.name = "Ok", .tabStop = true}, "OK", {.isDefault = true});
    pages_ = &toolkit_.CreatePageControl(*form_, {.name = "Pages"});
    Container& first = pages_->AddPage("First");
    Container& second = pages_->AddPage("Second");
    name_ = &toolkit_.CreateEdit(first, {.name = "Name", .tabStop = true}, 5);
    list_ = &toolkit_.CreateListView(first, {.name = "List"}, {{"Name", 100}});
    combo_ = &toolkit_.CreateComboBox(second, {.name = "Combo", .tabStop = true}, 3);
    name_->OnChange = [this] { changes_.push_back("name:" + name_->Text()); };
    combo_->OnChange = [this] { changes_.push_back("combo:" + combo_->Text()); };
  }

  HeadlessToolkit toolkit_;
  std::unique_ptr<Form> form_;
  Button* ok_;
  PageControl* pages_;
  Edit* name_;
  ListView* list_;
  ComboBox* combo_;
  std::vector<std::string> changes_;
};

TEST_F(HeadlessBackend, AuthorEditsFireOneChangeEach) {
  toolkit_.App().Run(*form_);
  TypeText(*name_, "abcdefg");  // the limit is 5: the last two keystrokes are refused
  PasteOver(*name_, "123456789");
  EXPECT_EQ(changes_,
            (std::vector<std::string>{"name:a", "name:ab", "name:abc", "name:abcd", "name:abcde", "name:12345"}));

  changes_.clear();
  pages_->SetActivePageIndex(1);
  combo_->AddItem("picked entry beyond the limit");
  Pick(*combo_, 0);
  Backspace(*combo_);
  EXPECT_EQ(changes_,
            (std::vector<std::string>{"combo:picked entry beyond the limit", "combo:picked entry beyond the limi"}));
}

TEST_F(HeadlessBackend, TheAuthorReachesOnlyVisibleEnabledControls) {
  int clicks = 0;
  ok_->OnClick = [&] { ++clicks; };
  EXPECT_FALSE(Click(*ok_)) << "the form is not shown yet";
  toolkit_.App().Run(*form_);
  EXPECT_TRUE(Click(*ok_));
  ok_->SetEnabled(false);
  EXPECT_FALSE(Click(*ok_));
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(CanReach(*name_));
  EXPECT_FALSE(CanReach(*combo_)) << "on the hidden page";
  EXPECT_FALSE(TypeText(*combo_, "x"));
  pages_->SetActivePageIndex(1);
  EXPECT_EQ(pages_->ActivePageIndex(), 1);
  EXPECT_FALSE(CanReach(*name_));
  EXPECT_TRUE(CanReach(*combo_));
}

TEST_F(HeadlessBackend, TabOrderFollowsCreationAndSkipsHiddenPages) {
  toolkit_.App().Run(*form_);
  EXPECT_EQ(TabOrder(*form_), (std::vector<const Control*>{ok_, name_}));
  pages_->SetActivePageIndex(1);
  EXPECT_EQ(TabOrder(*form_), (std::vector<const Control*>{ok_, combo_}));
}

TEST_F(HeadlessBackend, ListRowsKeepTheirOrderAndSelectionFollowsDeletes) {
  for (const char* caption : {"a", "b", "c"}) list_->AddRow({caption, {"folder", "path"}});
  toolkit_.App().Run(*form_);
  Select(*list_, {0, 2});
  list_->DeleteRow(1);
  ASSERT_EQ(list_->RowCount(), 2);
  EXPECT_EQ(list_->Row(1), (ListRow{"c", {"folder", "path"}}));
  EXPECT_TRUE(list_->IsSelected(0));
  EXPECT_TRUE(list_->IsSelected(1));
}

TEST_F(HeadlessBackend, ShowRunsOnShowFirstAndOpensEvenWhenItFails) {
  bool visibleDuringShow = true;
  form_->OnShow = [&] {
    visibleDuringShow = form_->Visible();
    throw platform::EFOpenError("p");
  };
  toolkit_.App().Run(*form_);
  EXPECT_FALSE(visibleDuringShow);
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(toolkit_.App().Errors(), std::vector<std::string>{"Cannot open file p."});
}

TEST_F(HeadlessBackend, AFailingCloseHandlerKeepsTheFormOpen) {
  toolkit_.App().Run(*form_);
  bool fail = true;
  form_->OnClose = [&] {
    if (fail) throw platform::EFCreateError("x");
  };
  EXPECT_FALSE(form_->Close());
  EXPECT_TRUE(form_->Visible());
  fail = false;
  EXPECT_TRUE(form_->Close());
  EXPECT_FALSE(form_->Visible());
}

TEST(HeadlessDialogs, AnswersComeFromTheScriptAndSettingsAreRecorded) {
  HeadlessToolkit toolkit;
  auto save = toolkit.CreateSaveDialog();
  save->settings.title = "Save";
  save->settings.defaultExt = "exe";
  toolkit.AnswerDialog(DialogAnswer::Choose({"C:\\Out\\book"}));
  toolkit.AnswerDialog(DialogAnswer::Choose({"C:\\Out.d\\book.bin"}));
  toolkit.AnswerDialog(DialogAnswer::Cancel());
  ASSERT_TRUE(save->Execute());
  EXPECT_EQ(save->Files(), std::vector<std::string>{"C:\\Out\\book.exe"});
  ASSERT_TRUE(save->Execute());
  EXPECT_EQ(save->Files(), std::vector<std::string>{"C:\\Out.d\\book.bin"});
  EXPECT_FALSE(save->Execute());
  EXPECT_EQ(save->Files(), std::vector<std::string>{"C:\\Out.d\\book.bin"}) << "Cancel keeps them";
  EXPECT_THROW(save->Execute(), std::logic_error) << "nothing left in the script";
  ASSERT_EQ(toolkit.ShownDialogs().size(), 4u);
  EXPECT_EQ(toolkit.ShownDialogs()[0].title, "Save");
}

}  // namespace
