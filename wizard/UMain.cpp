#include "wizard/UMain.h"

#include <stdexcept>

#include "package/Maker_U1.h"
#include "package/signed_stub.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "project/build_inputs.h"
#include "project/product_name.h"
#include "project/site_files.h"
#include "ui/error_box.h"
#include "vellora/version.h"
#include "wizard/control_ids.h"
#include "wizard/help_source.h"

namespace wizard {

namespace {

// A file's row in the list: its name, then its folder and its path.
ui::ListRow FileRow(const project::ProjectFile& file) { return {file.Name, {file.Folder, file.Path}}; }

// Geometry, in pixels at 96 DPI: the client area is 471 x 348, with the button bar (49 high)
// along the bottom, the picture strip (145 wide) on the left and the pages (326 x 299) filling
// the rest.
constexpr int kClientWidth = 471;
constexpr int kClientHeight = 348;
constexpr int kBarHeight = 49;
constexpr int kStripWidth = 145;
constexpr int kPageWidth = kClientWidth - kStripWidth;   // 326
constexpr int kPageHeight = kClientHeight - kBarHeight;  // 299
constexpr int kMargin = 8;
constexpr int kFieldWidth = kPageWidth - 2 * kMargin;  // 310
constexpr int kPictureWidth = 126;
constexpr int kPictureHeight = 274;

// The window caption: the brand name, then this.
constexpr const char* kCaptionAfterBrand = " Wizard - Version " VELLORA_VERSION_SHORT;
constexpr const char* kDesignCaption = "Vellora Wizard - Version " VELLORA_VERSION_SHORT;
constexpr const char* kDesignWelcome = "Welcome to the Vellora Wizard!";
constexpr const char* kGoldBrand = "Vellora Gold";
constexpr std::size_t kTitleLimit = 255;  // captions built from the brand name are cut here

constexpr const char* kNextCaption = "&Next >";
constexpr const char* kCreateCaption = "&Create";

constexpr const char* kCloseWithoutSavingQuestion =
    "The values could not be saved.\r\n\r\nClose the wizard without saving them? The changes since they were last "
    "saved are then lost.\r\n\r\nChoose No to keep the wizard open, mend the cause and close again.";

constexpr const char* kProjectPageMessage = "You must enter values for both \"Product name\" and \"Product version\".";

// The extensions that make a file a page, and the one that makes it a splash picture.
constexpr const char* kPageExtensions[] = {".htm", ".html", ".shtm", ".shtml"};
constexpr const char* kSplashExtension = ".bmp";

constexpr ui::Color kNoteColor{.red = 0xC0, .green = 0x00, .blue = 0x00};

constexpr const char* kNotAddedHeading = "These chosen files could not be added:";
constexpr const char* kNotAddedAdvice =
    "Rename them with characters of the system's code page, or move them to a folder with a shorter path, "
    "then add them again.";

// Why the wizard cannot take a chosen path, or nothing. The wizard works with 8-bit paths in
// the system's code page: the open dialog hands over a name with characters outside it with
// each such character replaced by '?' (WideCharToMultiByte's default character), which no
// Windows file name can hold; and the 8-bit file calls take no path longer than MAX_PATH.
std::string WhyNotAddable(const std::string& path) {
  if (path.find('?') != std::string::npos) return "its name holds characters outside the system's code page";
  if (path.size() > platform::kLongestAnsiPath)
    return "its path is longer than " + std::to_string(platform::kLongestAnsiPath) + " characters";
  return {};
}

bool IsPageExtension(const std::string& extension) {
  for (const char* page : kPageExtensions) {
    if (extension == page) return true;
  }
  return false;
}

std::string CutToTitleLimit(std::string text) {
  if (text.size() > kTitleLimit) text.resize(kTitleLimit);
  return text;
}

ui::ControlSpec Spec(const char* name, int id, ui::Bounds bounds, const char* hint = "", bool tabStop = true) {
  return {.name = name, .id = id, .bounds = bounds, .hint = hint, .tabStop = tabStop};
}

// A control that neither takes the keyboard nor shows a tool tip: labels, rules.
ui::ControlSpec Plain(const char* name, ui::Bounds bounds) { return {.name = name, .bounds = bounds}; }

}  // namespace

// Holds the wizard while a build runs: the progress panel shown with its bar at 0, the four
// command buttons disabled. Released on every way out of the build, errors included.
class TMainForm::BuildFreeze {
 public:
  explicit BuildFreeze(TMainForm& form) : form_(form) {
    form_.ProgressPanel->SetVisible(true);
    form_.ProgressBar->SetPosition(0);
    form_.HelpButton->SetEnabled(false);
    form_.BackButton->SetEnabled(false);
    form_.NextButton->SetEnabled(false);
    form_.ExitButton->SetEnabled(false);
  }
  ~BuildFreeze() {
    form_.HelpButton->SetEnabled(true);
    form_.BackButton->SetEnabled(true);
    form_.NextButton->SetEnabled(true);
    form_.ExitButton->SetEnabled(true);
    form_.ProgressPanel->SetVisible(false);
  }
  BuildFreeze(const BuildFreeze&) = delete;
  BuildFreeze& operator=(const BuildFreeze&) = delete;

 private:
  TMainForm& form_;
};

TMainForm::TMainForm(ui::Toolkit& toolkit, const branding::IBrandStrings& brand, const project::IDataRoot& dataRoot)
    : toolkit_(toolkit), app_(toolkit.App()), brand_(brand), dataRoot_(dataRoot) {
  form_ = toolkit_.CreateForm({.name = "MainForm",
                               .caption = kDesignCaption,
                               .left = 192,
                               .top = 110,
                               .clientWidth = kClientWidth,
                               .clientHeight = kClientHeight,
                               .fontName = "MS Sans Serif",
                               .fontPoints = 8});
  // Creation order is keyboard order: the command buttons first, then the active page.
  CreateButtonBar();
  PageControl = &toolkit_.CreatePageControl(
      *form_, Spec("PageControl", kPageControlId, {kStripWidth, 0, kPageWidth, kPageHeight}, "", false));
  CreateIntroPage(PageControl->AddPage("IntroPage"));
  CreateProjectPage(PageControl->AddPage("ProjectPage"));
  CreateFilesPage(PageControl->AddPage("FilesPage"));
  CreateNavigationPage(PageControl->AddPage("NavigationPage"));
  CreateFinishPage(PageControl->AddPage("FinishPage"));
  CreateSidePictures();
  toolkit_.CreateRule(*form_, Plain("BarRule", {0, kPageHeight, kClientWidth, 2}));
  CreateDialogs();
  BindHandlers();
}

TMainForm::~TMainForm() = default;

// ---- layout ----

void TMainForm::CreateButtonBar() {
  const int top = kPageHeight + (kBarHeight - 25) / 2;
  NextButton = &toolkit_.CreateButton(*form_,
                                      {.name = "NextButton",
                                       .id = kNextButtonId,
                                       .bounds = {301, top, 75, 25},
                                       .hint = "Click here to go to the next page in this Wizard",
                                       .tabStop = true,
                                       .bold = true},
                                      kNextCaption, {.isDefault = true});
  BackButton = &toolkit_.CreateButton(
      *form_,
      Spec("BackButton", kBackButtonId, {226, top, 75, 25}, "Click here to go to the previous page in this Wizard"),
      "< &Back", {});
  ExitButton =
      &toolkit_.CreateButton(*form_, Spec("ExitButton", kExitButtonId, {388, top, 75, 25}, "Exit"), "Close", {});
  HelpButton = &toolkit_.CreateButton(
      *form_, Spec("HelpButton", kHelpButtonId, {kMargin, top, 75, 25}, "Click this button for Help..."), "&Help", {});
}

void TMainForm::CreateSidePictures() {
  // A lowered bevel around the pictures: 1 pixel on each side.
  const int panelWidth = kPictureWidth + 2;
  const int panelHeight = kPictureHeight + 2;
  ImagePanel = &toolkit_.CreatePanel(
      *form_,
      Spec("ImagePanel", kImagePanelId,
           {(kStripWidth - panelWidth) / 2, (kPageHeight - panelHeight) / 2, panelWidth, panelHeight}, "", false),
      ui::Bevel::Lowered);
  const ui::Bounds picture{0, 0, kPictureWidth, kPictureHeight};
  // Both pictures are shown until the form is first shown, and Image2 must be the one seen:
  // a sibling created earlier lies above those created later, so Image2 comes first.
  Image2 = &toolkit_.CreateImage(*ImagePanel, Spec("Image2", kImage2Id, picture, "Visit our homepage", false),
                                 {.bitmap = "IMAGE2", .handCursor = true});
  Image1 = &toolkit_.CreateImage(*ImagePanel, Spec("Image1", kImage1Id, picture, "Visit our homepage", false),
                                 {.bitmap = "IMAGE1", .handCursor = true});
}

void TMainForm::CreateFieldLabel(ui::Container& page, const std::string& name, int top, const std::string& text) {
  toolkit_.CreateLabel(page, {.name = name, .bounds = {kMargin, top, kFieldWidth, 14}}, text, {});
}

ui::Label& TMainForm::CreatePageTitle(ui::Container& page, const std::string& name, const std::string& text, int id) {
  ui::Label& title = toolkit_.CreateLabel(
      page, {.name = name, .id = id, .bounds = {kMargin, 10, kFieldWidth, 16}, .bold = true}, text, {});
  toolkit_.CreateRule(page, Plain("TitleRule", {kMargin, 30, kFieldWidth, 2}));
  return title;
}

void TMainForm::CreateIntroPage(ui::Container& page) {
  Label7 = &CreatePageTitle(page, "Label7", kDesignWelcome, kLabel7Id);
  const ui::LabelOptions wrapped{.wordWrap = true};
  toolkit_.CreateLabel(page, Plain("IntroText1", {kMargin, 46, kFieldWidth, 28}),
                       "This Wizard automates the task of creating an \"Leafbook\".", wrapped);
  toolkit_.CreateLabel(page, Plain("IntroText2", {kMargin, 80, kFieldWidth, 56}),
                       "Leafbooks have many uses, including electronic books, off-line web sites, "
                       "creating a sales demonstration, games or anything else you may think of.",
                       wrapped);
  toolkit_.CreateLabel(page, Plain("IntroText3", {kMargin, 140, kFieldWidth, 42}),
                       "Note: To view your Leafbooks users will require Windows 95, 98, NT or 2000 "
                       "with Internet Explorer 4 or later installed.",
                       wrapped);
  toolkit_.CreateLabel(page, Plain("IntroFooter", {kMargin, 272, kFieldWidth, 16}),
                       "Click the \"Next\" button to continue.", {});
}

void TMainForm::CreateProjectPage(ui::Container& page) {
  CreatePageTitle(page, "ProjectTitle", "Enter project information, then click \"Next\"");
  CreateFieldLabel(page, "ProductNameLabel", 46, "Product name:");
  ProductNameComboBox =
      &toolkit_.CreateComboBox(page,
                               Spec("ProductNameComboBox", kProductNameComboBoxId, {kMargin, 62, kFieldWidth, 21},
                                    "Enter the name for this product/project"),
                               254);
  CreateFieldLabel(page, "VersionLabel", 94, "Product version:");
  VersionEdit = &toolkit_.CreateEdit(
      page, Spec("VersionEdit", kVersionEditId, {kMargin, 110, 150, 21}, "Enter the product version"), 254);
  CreateFieldLabel(page, "HomepageLabel", 142, "Homepage on the web:");
  HomepageEdit = &toolkit_.CreateEdit(page,
                                      Spec("HomepageEdit", kHomepageEditId, {kMargin, 158, kFieldWidth, 21},
                                           "Optional: Enter the address of this products web page"),
                                      2047);
  CreateFieldLabel(page, "OrderingURLLabel", 190, "Ordering page URL:");
  OrderingURLEdit = &toolkit_.CreateEdit(page,
                                         Spec("OrderingURLEdit", kOrderingURLEditId, {kMargin, 206, kFieldWidth, 21},
                                              "Optional: Enter the address of this products ordering web page"),
                                         2047);
}

void TMainForm::CreateFilesPage(ui::Container& page) {
  CreatePageTitle(page, "FilesTitle", "Add the files you want included, then click \"Next\"");
  toolkit_.CreateLabel(page, Plain("FilesNote", {kMargin, 40, kFieldWidth, 14}),
                       "Files should be from one folder and it's sub-folders only", {.color = kNoteColor});
  // The list is in the keyboard order, so that rows can be selected and removed (Delete)
  // without a mouse.
  ListView = &toolkit_.CreateListView(
      page, Spec("ListView", kListViewId, {kMargin, 58, kFieldWidth, 200}, "The list of files to add to this project"),
      {{"Name", 100}, {"Folder", ui::ListColumn::kFill}});
  AddButton = &toolkit_.CreateButton(
      page, Spec("AddButton", kAddButtonId, {kMargin, 266, 75, 25}, "Click this button to add files to the project"),
      "Add", {.glyph = "ADDGLYPH"});
  RemoveButton = &toolkit_.CreateButton(page,
                                        Spec("RemoveButton", kRemoveButtonId, {kMargin + 81, 266, 75, 25},
                                             "Click this button to remove files from the project"),
                                        "Remove", {.glyph = "REMOVEGLYPH"});
}

void TMainForm::CreateNavigationPage(ui::Container& page) {
  CreatePageTitle(page, "NavigationTitle", "Set the navigation options, then click \"Next\"");
  CreateFieldLabel(page, "SplashScreenLabel", 40, "Spash screen image: (must be a Windows Bitmap file *.bmp)");
  SplashScreenComboBox =
      &toolkit_.CreateComboBox(page,
                               Spec("SplashScreenComboBox", kSplashScreenComboBoxId, {kMargin, 56, kFieldWidth, 21},
                                    "Optional: Select an image to display for a few seconds when a user opens your "
                                    "Leafbook"),
                               0);
  CreateFieldLabel(page, "IntroLabel", 84, "Introduction page: (only shows once at start)");
  IntroComboBox =
      &toolkit_.CreateComboBox(page,
                               Spec("IntroComboBox", kIntroComboBoxId, {kMargin, 100, kFieldWidth, 21},
                                    "Optional: This page will be shown when the user first opens up your Leafbook"),
                               2047);
  CreateFieldLabel(page, "HomeLabel", 128, "Home page: (whenever the user clicks the \"Home\" button)");
  HomeComboBox = &toolkit_.CreateComboBox(
      page,
      Spec("HomeComboBox", kHomeComboBoxId, {kMargin, 144, kFieldWidth, 21},
           "This page will be shown first if there is no Introduction page specified. When the "
           "user clicks the \"Home\" button, this page will be shown"),
      2047);
  CreateFieldLabel(page, "AboutLabel", 172, "About text: (accessible from the \"Help\" menu)");
  AboutMemo = &toolkit_.CreateMemo(page, Spec("AboutMemo", kAboutMemoId, {kMargin, 188, kFieldWidth, 100},
                                              "Enter some text for the Leafbooks About box"));
}

void TMainForm::CreateFinishPage(ui::Container& page) {
  CreatePageTitle(page, "FinishTitle", "Click \"Create\" to create your Leafbook.");
  const char* outputHint = "Click the \"Browse\" button to select the output file for this project";
  CreateFieldLabel(page, "OutputLabel", 46, "Output file:");
  OutputEdit = &toolkit_.CreateEdit(page, Spec("OutputEdit", kOutputEditId, {kMargin, 62, 229, 21}, outputHint), 0);
  BrowseButton = &toolkit_.CreateButton(page, Spec("BrowseButton", kBrowseButtonId, {243, 60, 75, 25}, outputHint),
                                        "Browse...", {});
  ProgressPanel = &toolkit_.CreatePanel(
      page, Spec("ProgressPanel", kProgressPanelId, {kMargin, 104, kFieldWidth, 40}, "", false), ui::Bevel::None);
  toolkit_.CreateLabel(*ProgressPanel, Plain("ProgressLabel", {0, 0, kFieldWidth, 14}), "Progress:", {});
  ProgressBar = &toolkit_.CreateProgressBar(*ProgressPanel,
                                            Spec("ProgressBar", kProgressBarId, {0, 18, kFieldWidth, 18}, "", false));
  ProgressPanel->SetVisible(false);
  RunCheckBox = &toolkit_.CreateCheckBox(
      page,
      Spec("RunCheckBox", kRunCheckBoxId, {kMargin, 160, 200, 17}, "Do you want to test your newly built Leafbook?"),
      "Run Leafbook when done", true);
}

void TMainForm::CreateDialogs() {
  openDialog_ = toolkit_.CreateOpenDialog();
  openDialog_->settings.title = "Select files to add...";
  openDialog_->settings.filters = {{"All Files", "*.*"}};
  openDialog_->settings.options = {.allowMultiSelect = true,
                                   .pathMustExist = true,
                                   .fileMustExist = true,
                                   .createPrompt = true,
                                   .hideReadOnly = true,
                                   .enableSizing = true};
  saveDialog_ = toolkit_.CreateSaveDialog();
  saveDialog_->settings.title = "Select an output file:";
  saveDialog_->settings.filters = {{"Executables", "*.exe"}};
  saveDialog_->settings.defaultExt = "exe";
  saveDialog_->settings.options = {.pathMustExist = true, .hideReadOnly = true, .enableSizing = true};
}

void TMainForm::BindHandlers() {
  form_->OnShow = [this] { FormShow(); };
  form_->OnClose = [this] { FormClose(); };
  BackButton->OnClick = [this] { NavButtonClick(*BackButton); };
  NextButton->OnClick = [this] { NavButtonClick(*NextButton); };
  ExitButton->OnClick = [this] { ExitButtonClick(); };
  HelpButton->OnClick = [this] { HelpButtonClick(); };
  AddButton->OnClick = [this] { AddFiles(); };
  ListView->OnDropFiles = [this](const std::vector<std::string>& paths) { ListViewDropFiles(paths); };
  RemoveButton->OnClick = [this] { RemoveFiles(); };
  ListView->OnDeleteKey = [this] { RemoveFiles(); };
  BrowseButton->OnClick = [this] { BrowseButtonClick(); };
  ProductNameComboBox->OnChange = [this] { ProductNameComboBoxChange(); };
  Image1->OnClick = [this] { Image1Click(); };
  Image2->OnClick = [this] { Image1Click(); };
}

// ---- navigation ----

void TMainForm::NavButtonClick(const ui::Control& sender) {
  const int page = PageControl->ActivePageIndex();
  const bool next = &sender != BackButton;
  if (!next) {
    if (page > kIntroPage) PageControl->SetActivePageIndex(page - 1);
  } else if (page == kFinishPage) {
    CreateLeafbook();  // an error leaves here too: the buttons below stay as they are
  } else {
    if (page == kProjectPage && (ProductNameComboBox->Text().empty() || VersionEdit->Text().empty())) {
      app_.DefaultBeep();
      app_.ShowMessage(kProjectPageMessage);
      return;
    }
    // A name that cannot be a folder name could never be saved: the window could not close.
    if (page == kProjectPage) {
      if (const std::string problem = project::ProductNameProblem(ProductNameComboBox->Text(), dataRoot_.Get());
          !problem.empty()) {
        app_.DefaultBeep();
        app_.ShowMessage(problem);
        return;
      }
    }
    PageControl->SetActivePageIndex(page + 1);
  }

  const int active = PageControl->ActivePageIndex();
  BackButton->SetEnabled(active != kIntroPage);
  NextButton->SetCaption(active == kFinishPage ? kCreateCaption : kNextCaption);
  if (active == kNavigationPage) PrepareNavigation();
  if (next && page == kNavigationPage) PrepareFinish();
}

void TMainForm::PrepareNavigation() {
  IntroComboBox->ClearItems();
  HomeComboBox->ClearItems();
  SplashScreenComboBox->ClearItems();
  for (const project::ProjectFile& file : Files()) {
    const std::string extension = platform::AsciiLowerCase(platform::ExtensionPart(file.Name));
    if (IsPageExtension(extension)) {
      IntroComboBox->AddItem(file.Path);
      HomeComboBox->AddItem(file.Path);
    }
    if (extension == kSplashExtension) SplashScreenComboBox->AddItem(file.Path);
  }
}

void TMainForm::PrepareFinish() {
  if (!OutputEdit->Text().empty()) return;
  OutputEdit->SetText(project::ProposedOutputPath(dataRoot_, ProductNameComboBox->Text()));
}

// ---- the file list ----

bool TMainForm::ListsPath(const std::string& path) const {
  for (int row = 0; row < ListView->RowCount(); ++row) {
    if (platform::SameTextIgnoringAsciiCase(ListView->Row(row).subItems.at(1), path)) return true;
  }
  return false;
}

void TMainForm::AddFiles() {
  ui::FileDialogSettings& settings = openDialog_->settings;
  if (settings.initialDir.empty()) settings.initialDir = platform::FolderPart(platform::ProgramPath());
  if (!openDialog_->Execute()) return;
  const std::vector<std::string>& chosen = openDialog_->Files();
  std::string notAdded;  // the paths that the wizard cannot take, one a line, with the reason
  for (const std::string& path : chosen) {
    if (const std::string reason = WhyNotAddable(path); !reason.empty()) {
      notAdded.append("\r\n").append(path).append(": ").append(reason);
      continue;
    }
    if (!platform::FileExists(path) || ListsPath(path)) continue;
    AppendFile({platform::FileNamePart(path), platform::FolderPart(path), path});
  }
  if (!chosen.empty()) settings.initialDir = platform::FolderPart(chosen.front());
  // Told once, after the others were added.
  if (!notAdded.empty()) app_.ShowMessage(kNotAddedHeading + notAdded + "\r\n\r\n" + kNotAddedAdvice);
}

void TMainForm::ListViewDropFiles(const std::vector<std::string>& paths) {
  const project::SiteFiles site = project::CollectSiteFiles(paths);
  std::vector<ui::ListRow> rows;
  for (const project::ProjectFile& file : project::FilesToAdd(Files(), site.paths)) rows.push_back(FileRow(file));
  ListView->AddRows(rows);
  if (!site.skipped.empty()) app_.ShowMessage(project::LeftOutMessage(site.skipped));
}

void TMainForm::RemoveFiles() {
  for (int row = ListView->RowCount() - 1; row >= 0; --row) {
    if (ListView->IsSelected(row)) ListView->DeleteRow(row);
  }
}

// ---- the build ----

void TMainForm::CreateLeafbook() {
  if (!project::HasEveryRequiredValue(*this)) {
    app_.ShowMessage(project::kMissingValuesMessage);
    return;
  }

  // Files gone since they were listed are named before the build goes on without them; with
  // none left nothing is built (an empty Leafbook would be no success).
  const project::BuildFiles listed = project::CollectBuildFiles(*this);
  if (!listed.missing.empty()) app_.ShowMessage(project::MissingFilesMessage(listed));
  if (listed.existing.empty()) return;

  std::string outputPath;
  {
    const BuildFreeze freeze(*this);
    // Read once, after the freeze: changing the box during the build changes neither where
    // this build writes nor what is started after it.
    outputPath = OutputEdit->Text();
    package::TMaker maker(project::StubPath(dataRoot_), listed.existing, outputPath, *this);
    maker.Build();
  }
  // A signed stub's signature broke when the book was appended: the author is told to sign the result.
  if (package::StubIsSigned(project::StubPath(dataRoot_))) app_.ShowMessage(package::kSignedStubWarning);
  // Only after a build without error, and as the check box reads now. A start that the system
  // refuses (a policy, a scanner, a folder that may not run programs) reaches the error box
  // with the system's reason.
  if (RunCheckBox->Checked()) app_.StartProgram(outputPath);
}

package::BookFaceOptions TMainForm::FaceOptions() const {
  package::BookFaceOptions face;
  face.iconPath = project::SiteIconPath(*this, platform::FolderPart(HomeComboBox->Text()));
  return face;
}

void TMainForm::Warn(const std::string& message) { app_.ShowMessage(message); }

void TMainForm::BrowseButtonClick() {
  const std::string output = OutputEdit->Text();
  saveDialog_->settings.initialDir = platform::FolderPart(output);
  saveDialog_->settings.fileName = platform::FileNamePart(output);
  if (saveDialog_->Execute() && !saveDialog_->Files().empty()) {
    OutputEdit->SetText(saveDialog_->Files().front());
  }
}

// ---- the window's life ----

void TMainForm::FormShow() {
  PageControl->SetActivePageIndex(kIntroPage);
  BackButton->SetEnabled(false);
  project::LoadProject(*this, "", dataRoot_);
  form_->SetCaption(CutToTitleLimit(brand_.Name() + kCaptionAfterBrand));
  const bool gold = platform::SameTextIgnoringAsciiCase(brand_.Name(), kGoldBrand);
  Image1->SetVisible(gold);
  Image2->SetVisible(!gold);
  Label7->SetText(CutToTitleLimit("Welcome to the " + brand_.Name() + " Wizard!"));
  for (const std::string& name : project::ListProjects(dataRoot_)) ProductNameComboBox->AddItem(name);
}

void TMainForm::ProductNameComboBoxChange() { project::LoadProject(*this, ProductNameComboBox->Text(), dataRoot_); }

void TMainForm::FormClose() {
  try {
    project::SaveProject(*this, "", dataRoot_);
    project::SaveProject(*this, ProductNameComboBox->Text(), dataRoot_);
  } catch (const std::exception& error) {
    // The error box as ever, then one way out: a save that keeps failing (a folder the author
    // may not write to) would otherwise lock the author in a window without a close button.
    app_.ShowError(error.what());
    if (app_.AskYesNo(kCloseWithoutSavingQuestion)) return;
    throw ui::EAbort();  // stays open; the author has been told
  }
}

void TMainForm::ExitButtonClick() { form_->Close(); }

void TMainForm::HelpButtonClick() {
  const std::string helpFolder = platform::FolderPart(platform::ProgramPath()) + "Help" + platform::PathSeparator();
  const HelpChoice help = ChooseHelp(helpFolder);
  switch (help.kind) {
    case HelpKind::WinHelpFile:
      app_.SetHelpFile(help.path);
      app_.HelpCommand(ui::kHelpFinder, 0);
      return;
    case HelpKind::Guide:
      OpenDocument(help.path);
      return;
    case HelpKind::Missing:
      app_.ShowMessage(MissingHelpMessage(helpFolder));
      return;
  }
}

void TMainForm::Image1Click() { OpenDocument(brand_.Homepage()); }

void TMainForm::OpenDocument(const std::string& address) { app_.ShellOpen(address); }

// ---- the values, over the controls ----

std::string TMainForm::Get(project::ProjectField field) const {
  switch (field) {
    case project::ProjectField::ProductName:
      return ProductNameComboBox->Text();
    case project::ProjectField::Version:
      return VersionEdit->Text();
    case project::ProjectField::HomepageURL:
      return HomepageEdit->Text();
    case project::ProjectField::OrderingURL:
      return OrderingURLEdit->Text();
    case project::ProjectField::OutputFile:
      return OutputEdit->Text();
    case project::ProjectField::IntroPage:
      return IntroComboBox->Text();
    case project::ProjectField::HomePage:
      return HomeComboBox->Text();
    case project::ProjectField::SplashScreen:
      return SplashScreenComboBox->Text();
    case project::ProjectField::AboutText:
      return AboutMemo->Text();
  }
  throw std::invalid_argument("unknown project field");
}

void TMainForm::Set(project::ProjectField field, const std::string& value) {
  switch (field) {
    case project::ProjectField::ProductName:
      return ProductNameComboBox->SetText(value);
    case project::ProjectField::Version:
      return VersionEdit->SetText(value);
    case project::ProjectField::HomepageURL:
      return HomepageEdit->SetText(value);
    case project::ProjectField::OrderingURL:
      return OrderingURLEdit->SetText(value);
    case project::ProjectField::OutputFile:
      return OutputEdit->SetText(value);
    case project::ProjectField::IntroPage:
      return IntroComboBox->SetText(value);
    case project::ProjectField::HomePage:
      return HomeComboBox->SetText(value);
    case project::ProjectField::SplashScreen:
      return SplashScreenComboBox->SetText(value);
    case project::ProjectField::AboutText:
      return AboutMemo->SetText(value);
  }
  throw std::invalid_argument("unknown project field");
}

// A row holds Name as its caption, Folder as its first sub-item (the "Folder" column) and Path
// as its second, which no column shows.
std::vector<project::ProjectFile> TMainForm::Files() const {
  std::vector<project::ProjectFile> files;
  for (int row = 0; row < ListView->RowCount(); ++row) {
    const ui::ListRow shown = ListView->Row(row);
    files.push_back({shown.caption, shown.subItems.at(0), shown.subItems.at(1)});
  }
  return files;
}

void TMainForm::ClearFiles() { ListView->ClearRows(); }

void TMainForm::AppendFile(const project::ProjectFile& file) { ListView->AddRow(FileRow(file)); }

void TMainForm::ClearNavigationChoices() {
  IntroComboBox->ClearItems();
  HomeComboBox->ClearItems();
  SplashScreenComboBox->ClearItems();
}

void TMainForm::ProcessMessages() { app_.ProcessMessages(); }

void TMainForm::SetProgress(int position) { ProgressBar->SetPosition(position); }

}  // namespace wizard
