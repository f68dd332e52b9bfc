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

// A small form: a page control with two pages and a few controls, enough to exercise the
// backend.
class HeadlessBackend : public ::testing::Test {
 protected:
  HeadlessBackend() {
    form = toolkit.CreateForm({.name = "Form", .caption = "Test"});
    ok = &toolkit.CreateButton(*form, {.name = "Ok", .tabStop = true}, "OK", {.isDefault = true});
    pages = &toolkit.CreatePageControl(*form, {.name = "Pages"});
    Container& first = pages->AddPage("First");
    Container& second = pages->AddPage("Second");
    name = &toolkit.CreateEdit(first, {.name = "Name", .tabStop = true}, 5);
    list = &toolkit.CreateListView(first, {.name = "List"}, {{"Name", 100}});
    combo = &toolkit.CreateComboBox(second, {.name = "Combo", .tabStop = true}, 3);
    name->OnChange = [this] { changes.push_back("name:" + name->Text()); };
    combo->OnChange = [this] { changes.push_back("combo:" + combo->Text()); };
  }

  HeadlessToolkit toolkit;
  std::unique_ptr<Form> form;
  Button* ok;
  PageControl* pages;
  Edit* name;
  ListView* list;
  ComboBox* combo;
  std::vector<std::string> changes;
};

TEST_F(HeadlessBackend, SystemWritesFireNoChangeHandler) {
  toolkit.App().Run(*form);
  name->SetText("abcdefgh");  // beyond the typing limit: a system write is not bound by it
  combo->SetText("xyz");
  combo->AddItem("one");
  EXPECT_EQ(name->Text(), "abcdefgh");
  EXPECT_TRUE(changes.empty());
}

TEST_F(HeadlessBackend, AuthorEditsFireOneChangeEach) {
  toolkit.App().Run(*form);
  TypeText(*name, "abcdefg");  // the limit is 5: the last two keystrokes are refused
  PasteOver(*name, "123456789");
  EXPECT_EQ(changes,
            (std::vector<std::string>{"name:a", "name:ab", "name:abc", "name:abcd", "name:abcde", "name:12345"}));

  changes.clear();
  pages->SetActivePageIndex(1);
  combo->AddItem("picked entry beyond the limit");
  Pick(*combo, 0);
  Backspace(*combo);
  EXPECT_EQ(changes,
            (std::vector<std::string>{"combo:picked entry beyond the limit", "combo:picked entry beyond the limi"}));
}

TEST_F(HeadlessBackend, TheAuthorReachesOnlyVisibleEnabledControls) {
  int clicks = 0;
  ok->OnClick = [&] { ++clicks; };
  EXPECT_FALSE(Click(*ok)) << "the form is not shown yet";
  toolkit.App().Run(*form);
  EXPECT_TRUE(Click(*ok));
  ok->SetEnabled(false);
  EXPECT_FALSE(Click(*ok));
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(CanReach(*name));
  EXPECT_FALSE(CanReach(*combo)) << "on the hidden page";
  EXPECT_FALSE(TypeText(*combo, "x"));
  pages->SetActivePageIndex(1);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_FALSE(CanReach(*name));
  EXPECT_TRUE(CanReach(*combo));
}

TEST_F(HeadlessBackend, TabOrderFollowsCreationAndSkipsHiddenPages) {
  toolkit.App().Run(*form);
  EXPECT_EQ(TabOrder(*form), (std::vector<const Control*>{ok, name}));
  pages->SetActivePageIndex(1);
  EXPECT_EQ(TabOrder(*form), (std::vector<const Control*>{ok, combo}));
}

TEST_F(HeadlessBackend, ListRowsKeepTheirOrderAndSelectionFollowsDeletes) {
  for (const char* caption : {"a", "b", "c"}) list->AddRow({caption, {"folder", "path"}});
  toolkit.App().Run(*form);
  Select(*list, {0, 2});
  list->DeleteRow(1);
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->Row(1), (ListRow{"c", {"folder", "path"}}));
  EXPECT_TRUE(list->IsSelected(0));
  EXPECT_TRUE(list->IsSelected(1));
}

TEST_F(HeadlessBackend, ShowRunsOnShowFirstAndOpensEvenWhenItFails) {
  bool visibleDuringShow = true;
  form->OnShow = [&] {
    visibleDuringShow = form->Visible();
    throw platform::EFOpenError("p");
  };
  toolkit.App().Run(*form);
  EXPECT_FALSE(visibleDuringShow);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(toolkit.App().Errors(), std::vector<std::string>{"Cannot open file p."});
}

TEST_F(HeadlessBackend, AFailingCloseHandlerKeepsTheFormOpen) {
  toolkit.App().Run(*form);
  bool fail = true;
  form->OnClose = [&] {
    if (fail) throw platform::EFCreateError("x");
  };
  EXPECT_FALSE(form->Close());
  EXPECT_TRUE(form->Visible());
  fail = false;
  EXPECT_TRUE(form->Close());
  EXPECT_FALSE(form->Visible());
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
