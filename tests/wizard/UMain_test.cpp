// TMainForm on the headless backend, with a real data root in a temporary folder: pages and
// navigation, the file list, the build command, showing and closing the window.
#include "wizard/UMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "package/leafbook_reader.h"
#include "package/pe_resources.h"
#include "package/signed_stub.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "project/product_name.h"
#include "tests/support/signed_pe.h"
#include "tests/support/temp_dir.h"
#include "ui/headless/headless.h"
#include "wizard/help_source.h"

using namespace package;
using namespace project;
using namespace wizard;

namespace {

using ui::headless::Click;
using ui::headless::DialogAnswer;
using ui::headless::LogEntry;
using ui::headless::TypeText;

const char kProjectPageMessage[] = "You must enter values for both \"Product name\" and \"Product version\".";
const char kCloseWithoutSavingQuestion[] =
    "The values could not be saved.\r\n\r\nClose the wizard without saving them? The changes since they were last "
    "saved are then lost.\r\n\r\nChoose No to keep the wizard open, mend the cause and close again.";
const char kMissingValuesMessage[] =
    "You must provide at least the following information:\r\n - Product name\r\n - Product "
    "version\r\n - Some files\r\n - Home page\r\n - About text\r\n - Output file name\r\n\r\n"
    "Click \"Back\" and enter some information.";

const std::string kSeparator(1, platform::PathSeparator());

// A data root that cannot be found: every store operation fails as a broken registry value
// makes it fail.
class BrokenDataRoot : public IDataRoot {
 public:
  std::string Get() const override { throw platform::Exception("Invalid data type for 'Root'"); }
};

// The window on a fresh data root, with the substitute brand.
class Wizard : public ::testing::Test {
 protected:
  Wizard() : dataRoot_(root_.Path().string()) {}

  ui::headless::HeadlessApplication& App() { return toolkit_.App(); }
  TMainForm& Form() {
    if (!form_) form_ = std::make_unique<TMainForm>(toolkit_, brand_, dataRoot_);
    return *form_;
  }
  // Shows the window as the message loop does.
  TMainForm& Show() {
    App().Run(Form().Form());
    return *form_;
  }
  std::string RootPath(const std::string& name) const { return root_ / name; }

  // A file in the site folder under the data root (`name` may hold folders below it).
  std::string SiteFile(const std::string& name, const std::string& content = "<html></html>") {
    std::string path = root_ / ("site" + kSeparator + name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileBytes(path, content);
    return path;
  }

  // Saves a product folder as an earlier run would have.
  void SaveProduct(const std::string& folder, const std::string& productName, const std::string& version,
                   const std::vector<std::string>& paths = {}) {
    ProjectRecord record;
    record.Set(ProjectField::ProductName, productName);
    record.Set(ProjectField::Version, version);
    record.Set(ProjectField::HomepageURL, "https://example.com/" + productName);
    record.Set(ProjectField::OutputFile, RootPath(productName + ".exe"));
    record.Set(ProjectField::HomePage, paths.empty() ? "" : paths.front());
    record.Set(ProjectField::AboutText, "About " + productName);
    for (const std::string& path : paths) {
      record.AppendFile({platform::FileNamePart(path), platform::FolderPart(path), path});
    }
    SaveProject(record, folder, dataRoot_);
  }

  void Next() { ASSERT_TRUE(Click(*form_->NextButton)); }
  void Back() { ASSERT_TRUE(Click(*form_->BackButton)); }
  // Forward to `page`. Passing the Project page without a product name or version, it puts
  // in Guide 1.0 as a loaded project would (typing a name would reload the project).
  void WalkTo(int page) {
    while (form_->PageControl->ActivePageIndex() < page) {
      if (form_->PageControl->ActivePageIndex() == TMainForm::kProjectPage) {
        if (form_->ProductNameComboBox->Text().empty()) form_->ProductNameComboBox->SetText("Guide");
        if (form_->VersionEdit->Text().empty()) form_->VersionEdit->SetText("1.0");
      }
      Next();
    }
  }
  int Page() const { return form_->PageControl->ActivePageIndex(); }

  TempDir root_;
  FixedDataRoot dataRoot_;
  branding::FixedBrand brand_{"Vellora", "https://www.example.com/vellora/", "Made with Vellora"};
  ui::headless::HeadlessToolkit toolkit_;
  std::unique_ptr<TMainForm> form_;
};

// ---- the window as designed ----

TEST_F(Wizard, IsLaidOutAsDesigned) {
  TMainForm& f = Form();
  const ui::FormSpec& spec = ui::headless::SpecOf(f.Form());
  EXPECT_EQ(spec.caption, "Vellora Wizard - Version 1.3");
  EXPECT_EQ(std::tie(spec.clientWidth, spec.clientHeight, spec.left, spec.top), std::make_tuple(471, 348, 192, 110));
  EXPECT_EQ(spec.fontName, "MS Sans Serif");
  EXPECT_EQ(spec.fontPoints, 8);
  EXPECT_EQ(f.PageControl->Spec().bounds, (ui::Bounds{145, 0, 326, 299}));
  EXPECT_EQ(f.PageControl->PageCount(), 5);
  EXPECT_EQ(f.Label7->Text(), "Welcome to the Vellora Wizard!");
  EXPECT_TRUE(f.Label7->Spec().bold);
  EXPECT_TRUE(f.NextButton->Spec().bold);
  EXPECT_TRUE(ui::headless::OptionsOf(*f.NextButton).isDefault);
  EXPECT_TRUE(f.RunCheckBox->Checked());
  EXPECT_FALSE(f.ProgressPanel->Visible());
  EXPECT_EQ(ui::headless::BevelOf(*f.ImagePanel), ui::Bevel::Lowered);
  for (const ui::Image* image : {f.Image1, f.Image2}) {
    EXPECT_EQ(image->Spec().hint, "Visit our homepage");
    EXPECT_TRUE(ui::headless::OptionsOf(*image).handCursor);
    EXPECT_EQ(image->Spec().bounds, (ui::Bounds{0, 0, 126, 274}));
  }
  const auto& columns = ui::headless::ColumnsOf(*f.ListView);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(std::tie(columns[0].caption, columns[0].width), std::make_tuple("Name", 100));
  EXPECT_EQ(columns[1].width, ui::ListColumn::kFill);

  const struct {
    const ui::Button* button;
    const char* caption;
    const char* hint;
  } buttons[] = {
      {f.HelpButton, "&Help", "Click this button for Help..."},
      {f.BackButton, "< &Back", "Click here to go to the previous page in this Wizard"},
      {f.NextButton, "&Next >", "Click here to go to the next page in this Wizard"},
      {f.ExitButton, "Close", "Exit"},
      {f.AddButton, "Add", "Click this button to add files to the project"},
      {f.RemoveButton, "Remove", "Click this button to remove files from the project"},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->Caption(), b.caption);
    EXPECT_EQ(b.button->Spec().hint, b.hint);
  }
  // Left to right along the bottom.
  EXPECT_LT(f.HelpButton->Spec().bounds.left, f.BackButton->Spec().bounds.left);
  EXPECT_LT(f.BackButton->Spec().bounds.left, f.NextButton->Spec().bounds.left);
  EXPECT_LT(f.NextButton->Spec().bounds.left, f.ExitButton->Spec().bounds.left);
}

TEST_F(Wizard, TypingLimitsMatchTheHeaderFields) {
  TMainForm& f = Form();
  EXPECT_EQ(f.ProductNameComboBox->MaxLength(), 254);
  EXPECT_EQ(f.VersionEdit->MaxLength(), 254);
  EXPECT_EQ(f.HomepageEdit->MaxLength(), 2047);
  EXPECT_EQ(f.OrderingURLEdit->MaxLength(), 2047);
  EXPECT_EQ(f.IntroComboBox->MaxLength(), 2047);
  EXPECT_EQ(f.HomeComboBox->MaxLength(), 2047);
  EXPECT_EQ(f.SplashScreenComboBox->MaxLength(), 0);
  EXPECT_EQ(f.OutputEdit->MaxLength(), 0);

  Show();
  WalkTo(TMainForm::kProjectPage);
  TypeText(*f.VersionEdit, std::string(300, '9'));
  EXPECT_EQ(f.VersionEdit->Text().size(), 254u);
  // The store's writes are not bound by the limit.
  f.Set(ProjectField::Version, std::string(300, '8'));
  EXPECT_EQ(f.VersionEdit->Text().size(), 300u);
}

TEST_F(Wizard, KeyboardOrderIsTheButtonsThenTheActivePage) {
  TMainForm& f = Show();
  auto names = [&] {
    std::vector<std::string> order;
    for (const ui::Control* control : ui::headless::TabOrder(f.Form())) order.push_back(control->Name());
    return order;
  };
  WalkTo(TMainForm::kProjectPage);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"NextButton", "BackButton", "ExitButton", "HelpButton", "ProductNameComboBox",
                                      "VersionEdit", "HomepageEdit", "OrderingURLEdit"}));
  WalkTo(TMainForm::kFilesPage);
  EXPECT_EQ(names(), (std::vector<std::string>{"NextButton", "BackButton", "ExitButton", "HelpButton", "ListView",
                                               "AddButton", "RemoveButton"}))
      << "the file list is reached by keyboard";
  WalkTo(TMainForm::kFinishPage);
  EXPECT_EQ(names(), (std::vector<std::string>{"NextButton", "BackButton", "ExitButton", "HelpButton", "OutputEdit",
                                               "BrowseButton", "RunCheckBox"}));
}

// ---- Back and Next ----

TEST_F(Wizard, TheProjectPageNeedsANameAndAVersionAndBlanksCount) {
  TMainForm& f = Show();
  const struct {
    const char* name;
    const char* version;
    bool movesOn;
  } cases[] = {
      {"", "", false}, {"", "1.0", false}, {"Guide", "", false}, {"Guide", "  ", true}, {"  Guide", "1.0", true},
  };
  for (const auto& c : cases) {
    WalkTo(TMainForm::kProjectPage);
    f.ProductNameComboBox->SetText(c.name);
    f.VersionEdit->SetText(c.version);
    App().ClearLog();
    Next();
    if (c.movesOn) {
      EXPECT_EQ(Page(), TMainForm::kFilesPage) << c.name << "/" << c.version;
      EXPECT_TRUE(App().Log().empty());
      Back();
    } else {
      EXPECT_EQ(Page(), TMainForm::kProjectPage) << c.name << "/" << c.version;
      EXPECT_EQ(App().Log(),
                (std::vector<LogEntry>{{LogEntry::Kind::Beep, ""}, {LogEntry::Kind::Message, kProjectPageMessage}}));
    }
  }
}

// A name that cannot be a folder name: the one message naming the problem, with the beep, and
// the page stays, like the check above. The full table of names is the store's test's.
TEST_F(Wizard, TheProjectPageRefusesANameThatCannotBeAFolderName) {
  TMainForm& f = Show();
  const std::string start = "The product name cannot be used as a folder name: ";
  const struct {
    const char* name;
    std::string problem;
  } cases[] = {
      {"Guide|2", start + "it holds the character \"|\", and a folder name cannot hold any of \\ / : * ? \" < > |."},
      {"Guide.", start + "it ends in a dot."},
      {"Guide ", start + "it ends in a blank."},
      {"  ", start + "it ends in a blank."},  // blanks are a value, but no folder name
      {"Com1.htm", start + "\"Com1\" is a device name of Windows."},
  };
  WalkTo(TMainForm::kProjectPage);
  f.VersionEdit->SetText("1.0");
  for (const auto& c : cases) {
    f.ProductNameComboBox->SetText(c.name);
    App().ClearLog();
    Next();
    EXPECT_EQ(Page(), TMainForm::kProjectPage) << c.name;
    EXPECT_EQ(App().Log(), (std::vector<LogEntry>{{LogEntry::Kind::Beep, ""}, {LogEntry::Kind::Message, c.problem}}))
        << c.name;
  }
  // Too long for this data root by one character.
  f.ProductNameComboBox->SetText(std::string(LongestProductName(dataRoot_.Get()) + 1, 'x'));
  App().ClearLog();
  Next();
  EXPECT_EQ(Page(), TMainForm::kProjectPage);
  ASSERT_EQ(App().Messages().size(), 1u);
  EXPECT_NE(App().Messages()[0].find("leaves room for"), std::string::npos) << App().Messages()[0];

  f.ProductNameComboBox->SetText("Guide 2");
  App().ClearLog();
  Next();
  EXPECT_EQ(Page(), TMainForm::kFilesPage);
  EXPECT_TRUE(App().Log().empty());
}

TEST_F(Wizard, BackNeverChecksAndButtonsFollowThePage) {
  TMainForm& f = Show();
  EXPECT_FALSE(f.BackButton->Enabled());
  Next();
  EXPECT_TRUE(f.BackButton->Enabled());
  Back();  // with neither name nor version
  EXPECT_EQ(Page(), TMainForm::kIntroPage);
  EXPECT_FALSE(f.BackButton->Enabled());
  EXPECT_TRUE(App().Log().empty());

  WalkTo(TMainForm::kFinishPage);  // an empty file list does not stop Next on the Files page
  EXPECT_EQ(f.NextButton->Caption(), "&Create");
  Back();
  EXPECT_EQ(Page(), TMainForm::kNavigationPage);
  EXPECT_EQ(f.NextButton->Caption(), "&Next >");
}

TEST_F(Wizard, TheNavigationListsOfferPagesAndBitmapsByExtension) {
  TMainForm& f = Show();
  std::vector<std::string> paths;
  for (const char* name : {"Index.HTM", "news.shtml", "logo.BMP", "notes.txt", "page.htm.bak", "README"}) {
    paths.push_back(SiteFile(name));
    f.AppendFile({name, platform::FolderPart(paths.back()), paths.back()});
  }
  WalkTo(TMainForm::kNavigationPage);
  const std::vector<std::string> pages{paths[0], paths[1]};
  EXPECT_EQ(f.IntroComboBox->Items(), pages);
  EXPECT_EQ(f.HomeComboBox->Items(), pages);
  EXPECT_EQ(f.SplashScreenComboBox->Items(), std::vector<std::string>{paths[2]});
}

TEST_F(Wizard, ArrivingByBackRebuildsTheListsAndKeepsTheBoxes) {
  TMainForm& f = Show();
  const std::string a = SiteFile("a.htm");
  const std::string b = SiteFile("b.html");
  f.AppendFile({"a.htm", platform::FolderPart(a), a});
  f.AppendFile({"b.html", platform::FolderPart(b), b});
  WalkTo(TMainForm::kNavigationPage);
  ui::headless::Pick(*f.HomeComboBox, 0);
  EXPECT_EQ(f.HomeComboBox->Text(), a);
  Next();

  // The file list changes while the Finish page is active (as a reload would change it).
  f.ClearFiles();
  f.AppendFile({"b.html", platform::FolderPart(b), b});
  Back();
  EXPECT_EQ(f.HomeComboBox->Items(), std::vector<std::string>{b});
  EXPECT_EQ(f.IntroComboBox->Items(), std::vector<std::string>{b});
  EXPECT_EQ(f.HomeComboBox->Text(), a) << "a value naming a removed file stays";
}

TEST_F(Wizard, TheOutputPathIsProposedOnlyOnArrivalByNextWhenEmpty) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFinishPage);
  const std::string proposed = RootPath("Guide.exe");
  EXPECT_EQ(f.OutputEdit->Text(), proposed);
  EXPECT_EQ(std::filesystem::path(proposed).parent_path(), root_.Path()) << "in the data root itself";

  Back();
  f.ProductNameComboBox->SetText("Other");
  Next();
  EXPECT_EQ(f.OutputEdit->Text(), proposed) << "a non-empty box is never changed";

  ui::headless::PasteOver(*f.OutputEdit, "");
  EXPECT_EQ(f.OutputEdit->Text(), "") << "emptied by the author, it stays empty on the page";
  Back();
  EXPECT_EQ(f.OutputEdit->Text(), "");
  Next();
  EXPECT_EQ(f.OutputEdit->Text(), RootPath("Other.exe"));
}

// ---- the file list ----

TEST_F(Wizard, AddSkipsMissingFilesAndDuplicatesAndRemembersTheFolder) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFilesPage);
  const std::string page = SiteFile("page.htm");
  // Another file whose name differs only in case: the same path to the wizard.
  const std::string pageUpper = SiteFile("PAGE.HTM");
  const std::string logo = SiteFile("logo.bmp");
  const std::string missing = root_ / ("site" + kSeparator + "missing.htm");
  toolkit_.AnswerDialog(DialogAnswer::Choose({page, missing, logo, pageUpper}));
  toolkit_.AnswerDialog(DialogAnswer::Cancel());
  std::filesystem::create_directories(root_.Path() / "other");
  const std::string other = root_ / ("other" + kSeparator + "x.htm");
  WriteFileBytes(other, "x");
  toolkit_.AnswerDialog(DialogAnswer::Choose({other, page}));

  ASSERT_TRUE(Click(*f.AddButton));
  ASSERT_TRUE(Click(*f.AddButton));  // cancelled
  ASSERT_TRUE(Click(*f.AddButton));
  EXPECT_TRUE(App().Errors().empty());

  const std::string site = platform::FolderPart(page);
  EXPECT_EQ(f.Files(),
            (std::vector<ProjectFile>{
                {"page.htm", site, page}, {"logo.bmp", site, logo}, {"x.htm", platform::FolderPart(other), other}}));
  const auto& shown = toolkit_.ShownDialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].initialDir, platform::FolderPart(platform::ProgramPath()));
  EXPECT_EQ(shown[1].initialDir, site) << "the folder of the first path chosen";
  EXPECT_EQ(shown[2].initialDir, site) << "Cancel changes nothing";
  EXPECT_EQ(shown[0].title, "Select files to add...");
  EXPECT_EQ(shown[0].filters, (std::vector<ui::FileFilter>{{"All Files", "*.*"}}));
  EXPECT_EQ(shown[0].options, (ui::FileDialogOptions{.allowMultiSelect = true,
                                                     .pathMustExist = true,
                                                     .fileMustExist = true,
                                                     .createPrompt = true,
                                                     .hideReadOnly = true,
                                                     .enableSizing = true}));
}

// A chosen name with characters outside the code page reaches the wizard with '?' for each of
// them; a path longer than the 8-bit file calls take cannot be used: both are named in one
// message with the reason, after the other files were added. A missing file is still skipped
// without a word.
TEST_F(Wizard, AddNamesTheFilesItCannotTakeAndAddsTheOthers) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFilesPage);
  const std::string page = SiteFile("page.htm");
  const std::string logo = SiteFile("logo.bmp");
  const std::string unrepresentable = root_ / ("site" + kSeparator + "??.htm");
  const std::string tooLong = root_ / ("site" + kSeparator + std::string(260, 'x') + ".htm");
  const std::string missing = root_ / ("site" + kSeparator + "missing.htm");
  toolkit_.AnswerDialog(DialogAnswer::Choose({page, unrepresentable, missing, tooLong, logo}));
  bool addedBeforeMessage = false;
  App().whileBoxShown = [&] { addedBeforeMessage = f.ListView->RowCount() == 2; };
  ASSERT_TRUE(Click(*f.AddButton));

  const std::string site = platform::FolderPart(page);
  EXPECT_EQ(f.Files(), (std::vector<ProjectFile>{{"page.htm", site, page}, {"logo.bmp", site, logo}}));
  EXPECT_EQ(App().Log(),
            (std::vector<LogEntry>{
                {LogEntry::Kind::Message,
                 "These chosen files could not be added:\r\n" + unrepresentable +
                     ": its name holds characters outside the system's code page\r\n" + tooLong +
                     ": its path is longer than 259 characters\r\n\r\nRename them with characters of the system's "
                     "code page, or move them to a folder with a shorter path, then add them again."}}));
  EXPECT_TRUE(addedBeforeMessage);
}

TEST_F(Wizard, AChoiceOfMissingFilesOnlyStillMovesTheFolder) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFilesPage);
  std::filesystem::create_directories(root_.Path() / "gone");
  toolkit_.AnswerDialog(DialogAnswer::Choose({root_ / ("gone" + kSeparator + "a.htm")}));
  toolkit_.AnswerDialog(DialogAnswer::Cancel());
  Click(*f.AddButton);
  Click(*f.AddButton);
  EXPECT_EQ(f.ListView->RowCount(), 0);
  EXPECT_EQ(toolkit_.ShownDialogs()[1].initialDir, RootPath("gone" + kSeparator));
}

// The names of the list's rows, as paths below the data root with forward slashes.
std::vector<std::string> ListedBelow(const TMainForm& f, const std::string& root) {
  std::vector<std::string> listed;
  for (const ProjectFile& file : f.Files()) {
    std::string path = file.Path.substr(root.size() + 1);
    for (char& character : path) character = character == '\\' ? '/' : character;
    listed.push_back(path);
  }
  return listed;
}

TEST_F(Wizard, ADroppedFolderAddsEveryFileBelowItInWalkOrderAndADroppedFileItself) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFilesPage);
  const std::string listed = SiteFile("Index.htm");
  toolkit_.AnswerDialog(DialogAnswer::Choose({listed}));
  ASSERT_TRUE(Click(*f.AddButton));
  for (const char* name : {"pics/b.png", "pics/A.png", "pics/small/s.png", "news.htm", "Zoo/z.htm"})
    SiteFile(std::filesystem::path(name).make_preferred().string());
  const std::string loose = RootPath("loose.htm");
  WriteFileBytes(loose, "");

  // The listed page again, in other letters, comes with the folder and is not added twice; a
  // path with nothing behind it is passed over, as Add passes it over.
  ASSERT_TRUE(ui::headless::DropFiles(*f.ListView, {loose, RootPath("site"), RootPath("nothing here")}));
  EXPECT_EQ(ListedBelow(f, root_.Path().string()),
            (std::vector<std::string>{"site/Index.htm", "loose.htm", "site/news.htm", "site/pics/A.png",
                                      "site/pics/b.png", "site/pics/small/s.png", "site/Zoo/z.htm"}));
  const ProjectFile added = f.Files().at(3);
  EXPECT_EQ(added, (ProjectFile{"A.png", RootPath("site" + kSeparator + "pics" + kSeparator),
                                RootPath("site" + kSeparator + "pics" + kSeparator + "A.png")}));
  EXPECT_TRUE(App().Messages().empty()) << "nothing was left out";

  ASSERT_TRUE(ui::headless::DropFiles(*f.ListView, {RootPath("site"), RootPath("LOOSE.htm")}));
  EXPECT_EQ(f.ListView->RowCount(), 7) << "a second drop adds nothing";
  EXPECT_TRUE(App().Messages().empty()) << "duplicates are skipped without a word, as Add skips them";
}

TEST_F(Wizard, ADropSaysInOneMessageWhatItLeftOutAndWhy) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kFilesPage);
  for (const char* name : {"index.htm", ".git/config", ".htaccess", "pics/.DS_Store", "pics/a.png"})
    SiteFile(std::filesystem::path(name).make_preferred().string());
  std::error_code failed;
  std::filesystem::create_directory_symlink(root_.Path(), root_.Path() / "site" / "pics" / "up", failed);

  ASSERT_TRUE(ui::headless::DropFiles(*f.ListView, {RootPath("site")}));
  EXPECT_EQ(ListedBelow(f, root_.Path().string()), (std::vector<std::string>{"site/index.htm", "site/pics/a.png"}));
  const std::string link = failed ? ""
                                  : " - 1 link to a folder, not followed:\r\n    " +
                                        RootPath("site" + kSeparator + "pics" + kSeparator + "up") + "\r\n";
  EXPECT_EQ(App().Messages(),
            std::vector<std::string>{(failed ? "3 files or folders were" : "4 files or folders were") +
                                     std::string(" left out:\r\n") + link +
                                     " - 3 hidden or system files or folders, or names starting "
                                     "with a dot\r\n"});
}

TEST_F(Wizard, RemoveDeletesTheSelectedRowsAndKeepsTheOrder) {
  TMainForm& f = Show();
  for (const char* name : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"}) {
    f.AppendFile({name, "F" + kSeparator, "F" + kSeparator + name});
  }
  WalkTo(TMainForm::kFilesPage);
  Click(*f.RemoveButton);
  EXPECT_EQ(f.ListView->RowCount(), 5) << "nothing selected, nothing removed";
  ui::headless::Select(*f.ListView, {1, 3});
  Click(*f.RemoveButton);
  std::vector<std::string> names;
  for (const ProjectFile& file : f.Files()) names.push_back(file.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"1.htm", "3.htm", "5.htm"}));

  // Delete in the list removes the selected rows as Remove does.
  ui::headless::Select(*f.ListView, {0, 2});
  ASSERT_TRUE(ui::headless::PressDelete(*f.ListView));
  EXPECT_EQ(f.ListView->RowCount(), 1);
  EXPECT_EQ(f.Files().front().Name, "3.htm");
  ui::headless::Select(*f.ListView, {});
  ui::headless::PressDelete(*f.ListView);
  EXPECT_EQ(f.ListView->RowCount(), 1) << "nothing selected, nothing removed";
}

// ---- the build ----

class Build : public Wizard {
 protected:
  // A complete project on the Finish page, with a stub in the data root.
  void Prepare() {
    WriteFileBytes(RootPath("extractor.sys"), "MZ stub bytes");
    Show();
    index_ = SiteFile("index.htm", "<html><body>Hello</body></html>");
    logo_ = SiteFile("logo.bmp", std::string(300, 'B'));
    form_->AppendFile({"index.htm", platform::FolderPart(index_), index_});
    form_->AppendFile({"logo.bmp", platform::FolderPart(logo_), logo_});
    WalkTo(TMainForm::kNavigationPage);
    ui::headless::Pick(*form_->HomeComboBox, 0);
    TypeText(*form_->AboutMemo, "About");
    Next();
    ASSERT_EQ(Page(), TMainForm::kFinishPage);
    output_ = form_->OutputEdit->Text();
    App().ClearLog();
  }
  void Create() { ASSERT_TRUE(Click(*form_->NextButton)); }
  bool Idle() const {
    return form_->HelpButton->Enabled() && form_->BackButton->Enabled() && form_->NextButton->Enabled() &&
           form_->ExitButton->Enabled() && !form_->ProgressPanel->Visible();
  }

  std::string index_;
  std::string logo_;
  std::string output_;
};

TEST_F(Build, EachMissingValueGivesTheOneMessageAndNoBuild) {
  Prepare();
  const std::vector<std::function<void(TMainForm&)>> clearers = {
      [](TMainForm& f) { f.ClearFiles(); },
      [](TMainForm& f) { f.ProductNameComboBox->SetText(""); },
      [](TMainForm& f) { f.VersionEdit->SetText(""); },
      [](TMainForm& f) { f.HomeComboBox->SetText(""); },
      [](TMainForm& f) { f.AboutMemo->SetText(""); },
      [](TMainForm& f) { f.OutputEdit->SetText(""); },
  };
  ProjectRecord saved;
  for (ProjectField field : {ProjectField::ProductName, ProjectField::Version, ProjectField::HomePage,
                             ProjectField::AboutText, ProjectField::OutputFile}) {
    saved.Set(field, form_->Get(field));
  }
  for (std::size_t missing = 0; missing < clearers.size(); ++missing) {
    clearers[missing](*form_);
    App().ClearLog();
    Create();
    EXPECT_EQ(App().Log(), (std::vector<LogEntry>{{LogEntry::Kind::Message, kMissingValuesMessage}}))
        << "value " << missing;
    EXPECT_FALSE(std::filesystem::exists(output_)) << "value " << missing;
    EXPECT_TRUE(Idle());
    for (ProjectField field : {ProjectField::ProductName, ProjectField::Version, ProjectField::HomePage,
                               ProjectField::AboutText, ProjectField::OutputFile}) {
      form_->Set(field, saved.Get(field));
    }
    form_->ClearFiles();
    form_->AppendFile({"index.htm", platform::FolderPart(index_), index_});
  }
  // A lone line break is an About text.
  form_->AboutMemo->SetText("\r\n");
  form_->RunCheckBox->SetChecked(false);
  App().ClearLog();
  Create();
  EXPECT_TRUE(App().Messages().empty());
  EXPECT_TRUE(std::filesystem::exists(output_));
}

TEST_F(Build, ASuccessfulBuildWritesTheLeafbookAndStartsItOnlyWhenAsked) {
  Prepare();
  bool frozenDuringBuild = false;
  App().onProcessMessages = [&] {
    frozenDuringBuild = !form_->HelpButton->Enabled() && !form_->BackButton->Enabled() &&
                        !form_->NextButton->Enabled() && !form_->ExitButton->Enabled() &&
                        form_->ProgressPanel->Visible();
  };
  Create();
  EXPECT_TRUE(frozenDuringBuild);
  EXPECT_TRUE(App().Errors().empty());
  EXPECT_EQ(App().StartedPrograms(), std::vector<std::string>{output_});
  EXPECT_EQ(Page(), TMainForm::kFinishPage);
  EXPECT_TRUE(Idle());
  EXPECT_EQ(form_->NextButton->Caption(), "&Create");

  package::FileSource source(output_);
  package::LeafbookReader reader(source, output_);
  EXPECT_EQ(reader.StubSize(), 13);
  EXPECT_EQ(reader.Header().Text(package::HeaderText::ProductName), "Guide");
  EXPECT_EQ(reader.Header().Text(package::HeaderText::HomePage), index_);
  EXPECT_EQ(reader.Header().Text(package::HeaderText::BrandName), "Vellora");
  EXPECT_EQ(reader.Header().AboutText, "About");
  ASSERT_EQ(reader.Entries().size(), 2u);
  EXPECT_EQ(reader.Entries()[1].Path, logo_);
  const auto expanded = reader.Extract(0);
  EXPECT_EQ(std::string(expanded.begin(), expanded.end()), "<html><body>Hello</body></html>");

  form_->RunCheckBox->SetChecked(false);
  App().ClearLog();
  Create();
  EXPECT_TRUE(App().StartedPrograms().empty());
}

// A stub that is signed itself: the Leafbook is built and started, and the author is told
// that the stub's signature broke and what to sign instead.
TEST_F(Build, ASignedStubBuildsWithAWordAboutSigning) {
  Prepare();
  WriteFileBytes(RootPath("extractor.sys"), ToText(WithCertificateTable(MinimalPeImage())));
  Create();
  EXPECT_TRUE(App().Errors().empty());
  EXPECT_EQ(App().Messages(), std::vector<std::string>{package::kSignedStubWarning});
  EXPECT_EQ(App().StartedPrograms(), std::vector<std::string>{output_});
  EXPECT_TRUE(Idle());
  package::FileSource source(output_);
  EXPECT_EQ(package::LeafbookReader(source, output_).Entries().size(), 2u);
}

// Create gives the book the product's version information and the site's favicon.ico (listed
// beside the home page) as its icon, as the tool does; a favicon.ico that is no icon is passed
// over with a message, and the book is built with the viewer's icon.
TEST_F(Build, TheBookGetsTheVersionAndTheSitesIcon) {
  Prepare();
  WriteFileBytes(
      RootPath("extractor.sys"),
      ToText(PeImageWithSections(PeKind::Pe32, {{".text", Bytes(100, 0xC3)}, {".rsrc", Bytes(16, 0), 0x40000040, 2}})));
  const Bytes icon = SmallIconFile(24);
  const std::string favicon = SiteFile("favicon.ico", ToText(icon));
  form_->AppendFile({"favicon.ico", platform::FolderPart(favicon), favicon});
  const auto bookIconWidth = [this] {
    package::ResourceTree tree;
    EXPECT_EQ(package::ReadResourceTree(ReadFileBytes(output_), tree), "");
    const package::Resource* version = package::ResourceById(tree, package::kVersionResourceType, 1);
    EXPECT_NE(version, nullptr);
    const package::Resource* group = package::ResourceById(tree, package::kIconGroupResourceType, 1);
    return group == nullptr ? -1 : group->languages.at(0).bytes.at(6);
  };
  Create();
  EXPECT_TRUE(App().Errors().empty());
  EXPECT_TRUE(App().Messages().empty());
  EXPECT_EQ(bookIconWidth(), 24);

  SiteFile("favicon.ico", "no icon");
  App().ClearLog();
  Create();
  EXPECT_TRUE(App().Errors().empty());
  ASSERT_EQ(App().Messages().size(), 1u);
  EXPECT_EQ(App().Messages()[0], favicon +
                                     " cannot be the book's icon: it is neither an icon file (.ico) nor a PNG picture; "
                                     "the book keeps the viewer's icon");
  EXPECT_EQ(bookIconWidth(), -1);
}

// The Leafbook is built; the system's refusal to start it reaches the error box with its
// reason, after the wizard was released.
TEST_F(Build, ARefusedStartIsReportedWithTheSystemsReason) {
  Prepare();
  App().startRefusal = "Cannot start " + output_ + ": Access is denied.";
  bool idleWhileErrorShown = false;
  App().whileBoxShown = [&] { idleWhileErrorShown = Idle(); };
  Create();
  EXPECT_EQ(App().StartedPrograms(), std::vector<std::string>{output_});
  EXPECT_EQ(App().Errors(), std::vector<std::string>{"Cannot start " + output_ + ": Access is denied."});
  EXPECT_TRUE(idleWhileErrorShown);
  EXPECT_TRUE(std::filesystem::exists(output_));
  EXPECT_EQ(Page(), TMainForm::kFinishPage);
}

TEST_F(Build, ChangesDuringTheBuildMoveNeitherTargetNorStartButTheCheckBoxDecides) {
  Prepare();
  const std::string elsewhere = RootPath("elsewhere.exe");
  form_->RunCheckBox->SetChecked(false);
  App().onProcessMessages = [&] {
    ui::headless::PasteOver(*form_->OutputEdit, elsewhere);
    form_->RunCheckBox->SetChecked(true);  // ticked while the build runs
  };
  Create();
  EXPECT_TRUE(std::filesystem::exists(output_));
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
  EXPECT_EQ(App().StartedPrograms(), std::vector<std::string>{output_});
  EXPECT_EQ(form_->OutputEdit->Text(), elsewhere);
}

// Files gone since they were added are named in one message before the build goes on
// without them.
TEST_F(Build, FilesDeletedSinceTheyWereAddedAreNamedAndLeftOut) {
  Prepare();
  std::filesystem::remove(logo_);
  Create();
  EXPECT_TRUE(App().Errors().empty());
  EXPECT_EQ(App().Messages(),
            std::vector<std::string>{"These files of the list no longer exist and are left out of the Leafbook:\r\n" +
                                     logo_});
  package::FileSource source(output_);
  package::LeafbookReader reader(source, output_);
  ASSERT_EQ(reader.Entries().size(), 1u);
  EXPECT_EQ(reader.Entries()[0].Path, index_);
  EXPECT_EQ(App().StartedPrograms(), std::vector<std::string>{output_});
}

// With every listed file gone there is nothing to build: the message says so and names them;
// no Leafbook is written (an earlier one stays as it was) and nothing is started.
TEST_F(Build, WithEveryFileDeletedNothingIsBuiltAndTheMessageSaysSo) {
  Prepare();
  std::filesystem::remove(index_);
  std::filesystem::remove(logo_);
  WriteFileBytes(output_, "AN EARLIER LEAFBOOK");
  Create();
  EXPECT_EQ(App().Log(),
            (std::vector<LogEntry>{{LogEntry::Kind::Message,
                                    "None of the files of the list exists any more, so no Leafbook was built:\r\n" +
                                        index_ + "\r\n" + logo_}}));
  EXPECT_EQ(ReadFileText(output_), "AN EARLIER LEAFBOOK");
  EXPECT_EQ(Page(), TMainForm::kFinishPage);
  EXPECT_TRUE(Idle());
}

TEST_F(Build, AFailedBuildReleasesTheWizardFirstAndStartsNothing) {
  Prepare();
  std::filesystem::remove(RootPath("extractor.sys"));
  bool idleWhileErrorShown = false;
  App().whileBoxShown = [&] { idleWhileErrorShown = Idle(); };
  Create();
  EXPECT_EQ(App().Errors(), std::vector<std::string>{"Cannot open file " + RootPath("extractor.sys") + "."});
  EXPECT_TRUE(idleWhileErrorShown);
  EXPECT_TRUE(App().StartedPrograms().empty());
  EXPECT_EQ(Page(), TMainForm::kFinishPage);
  EXPECT_TRUE(Idle());
}

TEST_F(Build, BrowseProposesTheBoxAndTakesTheChoice) {
  Prepare();
  toolkit_.AnswerDialog(DialogAnswer::Choose({RootPath("book")}));
  Click(*form_->BrowseButton);
  const ui::FileDialogSettings& shown = toolkit_.ShownDialogs().back();
  EXPECT_EQ(shown.initialDir, platform::FolderPart(output_));
  EXPECT_EQ(shown.fileName, "Guide.exe");
  EXPECT_EQ(shown.title, "Select an output file:");
  EXPECT_EQ(shown.filters, (std::vector<ui::FileFilter>{{"Executables", "*.exe"}}));
  EXPECT_EQ(shown.defaultExt, "exe");
  EXPECT_EQ(shown.options, (ui::FileDialogOptions{.pathMustExist = true, .hideReadOnly = true, .enableSizing = true}));
  EXPECT_EQ(form_->OutputEdit->Text(), RootPath("book.exe"));

  form_->OutputEdit->SetText("");
  toolkit_.AnswerDialog(DialogAnswer::Cancel());
  Click(*form_->BrowseButton);
  EXPECT_EQ(toolkit_.ShownDialogs().back().initialDir, "");
  EXPECT_EQ(toolkit_.ShownDialogs().back().fileName, "");
  EXPECT_EQ(form_->OutputEdit->Text(), "");
}

// ---- showing, reloading, closing ----

TEST_F(Wizard, AFirstRunShowsEmptyValuesAndClosingCreatesDefaultOnly) {
  TMainForm& f = Show();
  EXPECT_EQ(Page(), TMainForm::kIntroPage);
  for (ProjectField field :
       {ProjectField::ProductName, ProjectField::Version, ProjectField::OutputFile, ProjectField::AboutText}) {
    EXPECT_EQ(f.Get(field), "");
  }
  EXPECT_TRUE(f.ProductNameComboBox->Items().empty());
  EXPECT_TRUE(f.Form().Close());
  EXPECT_TRUE(App().Errors().empty());
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(root_.Path())) {
    folders.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(folders, std::vector<std::string>{"Default"});
}

TEST_F(Wizard, ShowingLoadsDefaultWithoutReloadingTheProductItNames) {
  // "Default" remembers Guide 1.0 from the last run; Guide's own folder says 2.0.
  SaveProduct("Default", "Guide", "1.0");
  SaveProduct("Guide", "Guide", "2.0");
  TMainForm& f = Show();
  EXPECT_EQ(f.ProductNameComboBox->Text(), "Guide");
  EXPECT_EQ(f.VersionEdit->Text(), "1.0") << "the system's write of the name loads nothing";
  std::vector<std::string> known = f.ProductNameComboBox->Items();
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, (std::vector<std::string>{"Default", "Guide"}));
}

TEST_F(Wizard, TheBrandNamesTheWindowAndChoosesThePicture) {
  const struct {
    std::string name;
    bool gold;
  } cases[] = {
      {"Vellora Gold", true}, {"vELLORA gOLD", true},    {"Vellora Gold ", false},
      {"Vellora", false},     {"Vellora Golden", false},
  };
  for (const auto& c : cases) {
    branding::FixedBrand caseBrand(c.name, "https://example.com/", "info");
    ui::headless::HeadlessToolkit caseToolkit;
    TMainForm f(caseToolkit, caseBrand, dataRoot_);
    EXPECT_TRUE(f.Image1->Visible() && f.Image2->Visible()) << "both, until shown";
    caseToolkit.App().Run(f.Form());
    EXPECT_EQ(f.Image1->Visible(), c.gold) << c.name;
    EXPECT_EQ(f.Image2->Visible(), !c.gold) << c.name;
    EXPECT_EQ(f.Form().Caption(), c.name + " Wizard - Version 1.3");
    EXPECT_EQ(f.Label7->Text(), "Welcome to the " + c.name + " Wizard!");
  }

  // Texts built from a long brand name are cut at 255 characters.
  branding::FixedBrand longBrand(std::string(255, 'N'), "", "");
  ui::headless::HeadlessToolkit longToolkit;
  TMainForm f(longToolkit, longBrand, dataRoot_);
  longToolkit.App().Run(f.Form());
  EXPECT_EQ(f.Form().Caption(), std::string(255, 'N'));
  EXPECT_EQ(f.Label7->Text(), "Welcome to the " + std::string(240, 'N'));
}

TEST_F(Wizard, AFailingLoadWhileShowingLeavesTheRestUndone) {
  BrokenDataRoot broken;
  branding::FixedBrand gold("Vellora Gold", "", "");
  TMainForm f(toolkit_, gold, broken);
  App().Run(f.Form());
  EXPECT_EQ(App().Errors(), std::vector<std::string>{"Invalid data type for 'Root'"});
  EXPECT_TRUE(f.Form().Visible());
  EXPECT_EQ(f.Form().Caption(), "Vellora Wizard - Version 1.3");
  EXPECT_EQ(f.Label7->Text(), "Welcome to the Vellora Wizard!");
  EXPECT_TRUE(f.Image1->Visible() && f.Image2->Visible()) << "as designed";
  EXPECT_TRUE(f.ProductNameComboBox->Items().empty());
  EXPECT_EQ(f.PageControl->ActivePageIndex(), TMainForm::kIntroPage);
  EXPECT_FALSE(f.BackButton->Enabled());
}

TEST_F(Wizard, EveryChangeOfTheProductNameReloads) {
  const std::string page = SiteFile("index.htm");
  SaveProduct("Guide", "Guide", "2.0", {page});
  TMainForm& f = Show();
  WalkTo(TMainForm::kProjectPage);
  f.VersionEdit->SetText("typed before");
  f.OutputEdit->SetText("somewhere.exe");
  f.AboutMemo->SetText("text");

  TypeText(*f.ProductNameComboBox, "Gui");
  EXPECT_EQ(f.ProductNameComboBox->Text(), "Gui");
  for (ProjectField field : {ProjectField::Version, ProjectField::HomepageURL, ProjectField::OutputFile,
                             ProjectField::HomePage, ProjectField::AboutText}) {
    EXPECT_EQ(f.Get(field), "") << "an unknown name clears every other value";
  }
  TypeText(*f.ProductNameComboBox, "de");
  EXPECT_EQ(f.VersionEdit->Text(), "2.0");
  EXPECT_EQ(f.Files(), (std::vector<ProjectFile>{{"index.htm", platform::FolderPart(page), page}}));
  TypeText(*f.ProductNameComboBox, "x");
  EXPECT_EQ(f.ProductNameComboBox->Text(), "Guidex");
  EXPECT_TRUE(f.Files().empty());

  ui::headless::Pick(*f.ProductNameComboBox, 0);  // the known products: Guide
  EXPECT_EQ(f.ProductNameComboBox->Text(), "Guide");
  EXPECT_EQ(f.VersionEdit->Text(), "2.0");
}

TEST_F(Wizard, ClosingSavesDefaultThenTheProduct) {
  TMainForm& f = Show();
  WalkTo(TMainForm::kProjectPage);
  TypeText(*f.ProductNameComboBox, "Guide");
  f.VersionEdit->SetText("3.1");
  ASSERT_TRUE(Click(*f.ExitButton));
  EXPECT_FALSE(f.Form().Visible());
  for (const char* folder : {"Default", "Guide"}) {
    ProjectRecord loaded;
    LoadProject(loaded, folder, dataRoot_);
    EXPECT_EQ(loaded.Get(ProjectField::ProductName), "Guide") << folder;
    EXPECT_EQ(loaded.Get(ProjectField::Version), "3.1") << folder;
  }
}

// A name that names a folder two levels down: the one level the store creates is not enough,
// so the second save fails.
class FailingSave : public Wizard {
 protected:
  void TypeFailingName() {
    Show();
    WalkTo(TMainForm::kProjectPage);
    TypeText(*form_->ProductNameComboBox, name_);
    form_->VersionEdit->SetText("3.1");
  }
  std::vector<LogEntry> ErrorThenQuestion() const {
    return {{LogEntry::Kind::Error, "Cannot create file " + RootPath(name_ + kSeparator + "project.dat") + "."},
            {LogEntry::Kind::Question, kCloseWithoutSavingQuestion}};
  }

  const std::string name_ = "missing" + kSeparator + "Guide";
};

// No, the default, keeps the window open with every value in place, as without the question.
TEST_F(FailingSave, NoKeepsTheWindowOpen) {
  TypeFailingName();
  App().AnswerQuestion(false);
  EXPECT_FALSE(form_->Form().Close());
  EXPECT_EQ(App().Log(), ErrorThenQuestion());
  EXPECT_TRUE(form_->Form().Visible());
  EXPECT_EQ(form_->VersionEdit->Text(), "3.1");
  ProjectRecord saved;
  LoadProject(saved, "Default", dataRoot_);
  EXPECT_EQ(saved.Get(ProjectField::ProductName), name_) << "Default was saved first";

  // Asked again at the next close, once.
  App().ClearLog();
  App().AnswerQuestion(false);
  EXPECT_FALSE(form_->Form().Close());
  EXPECT_EQ(App().Log(), ErrorThenQuestion());
}

// Yes closes: only what could not be saved is lost.
TEST_F(FailingSave, YesClosesWithoutSaving) {
  TypeFailingName();
  App().AnswerQuestion(true);
  EXPECT_TRUE(form_->Form().Close());
  EXPECT_EQ(App().Log(), ErrorThenQuestion());
  EXPECT_FALSE(form_->Form().Visible());
  EXPECT_FALSE(std::filesystem::exists(RootPath("missing")));
}

TEST_F(Wizard, HelpWithoutItsFilesSaysWhatIsMissingAndThePicturesGoToTheSystem) {
  // No Help folder lies beside the test program: the choice between the help file and the
  // guide is help_source_test's, the guide opened through the shell the Wine run's
  // (tests/e2e/run-help.sh).
  TMainForm& f = Show();
  Click(*f.HelpButton);
  Click(*f.Image2);
  const std::string helpFolder = platform::FolderPart(platform::ProgramPath()) + "Help" + kSeparator;
  EXPECT_EQ(App().Log(), (std::vector<LogEntry>{{LogEntry::Kind::Message, MissingHelpMessage(helpFolder)},
                                                {LogEntry::Kind::ShellOpen, "https://www.example.com/vellora/"}}));
}

}  // namespace
