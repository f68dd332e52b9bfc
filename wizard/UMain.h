#pragma once
// TMainForm: the wizard's one window. Five pages (Intro, Project, Files, Navigation, Finish)
// walked with Back and Next; the file list; the build of a Leafbook on the last page; and the
// window's life: the values of the last run loaded when it is shown, a product reloaded
// whenever the author changes its name, everything saved when it closes.
//
// The window's controls are the one live copy of the project's values: TMainForm is the
// IProjectSettings that the project store fills and reads, and the IMakerHost through which
// the builder reads them, moves the progress bar and lets the window handle its messages.
// It is written against our forms layer only (ui/), so the same code runs on real Win32
// windows and, in tests, headless.
//
// Every handler runs from the forms layer's dispatcher: an error that leaves it (the store's,
// the builder's, a dialog's) ends that handler only and is shown in the error box.

#include <memory>
#include <string>
#include <vector>

#include "branding/brand.h"
#include "package/maker_host.h"
#include "project/UGlobal.h"
#include "project/project_settings.h"
#include "ui/toolkit.h"

namespace wizard {

class TMainForm : public project::IProjectSettings, public package::IMakerHost {
 public:
  // The pages, by index.
  enum Page : int { kIntroPage, kProjectPage, kFilesPage, kNavigationPage, kFinishPage };

  // Creates the window and its controls, as designed: every value empty, the Intro page
  // active, RunCheckBox checked. `brand` and `dataRoot` must outlive the window.
  TMainForm(ui::Toolkit& toolkit, const branding::IBrandStrings& brand,
            const project::IDataRoot& dataRoot = project::SystemDataRoot());
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  ui::Form& Form() { return *form_; }

  // ---- the controls, owned by the form ----
  ui::Button* HelpButton = nullptr;
  ui::Button* BackButton = nullptr;
  ui::Button* NextButton = nullptr;
  ui::Button* ExitButton = nullptr;
  ui::PageControl* PageControl = nullptr;
  ui::Panel* ImagePanel = nullptr;
  ui::Image* Image1 = nullptr;  // the picture of the brand "Vellora Gold"
  ui::Image* Image2 = nullptr;  // the picture of every other brand
  // Intro page
  ui::Label* Label7 = nullptr;  // the welcome line
  // Project page
  ui::ComboBox* ProductNameComboBox = nullptr;
  ui::Edit* VersionEdit = nullptr;
  ui::Edit* HomepageEdit = nullptr;
  ui::Edit* OrderingURLEdit = nullptr;
  // Files page
  ui::ListView* ListView = nullptr;
  ui::Button* AddButton = nullptr;
  ui::Button* RemoveButton = nullptr;
  // Navigation page
  ui::ComboBox* SplashScreenComboBox = nullptr;
  ui::ComboBox* IntroComboBox = nullptr;
  ui::ComboBox* HomeComboBox = nullptr;
  ui::Memo* AboutMemo = nullptr;
  // Finish page
  ui::Edit* OutputEdit = nullptr;
  ui::Button* BrowseButton = nullptr;
  ui::Panel* ProgressPanel = nullptr;
  ui::ProgressBar* ProgressBar = nullptr;
  ui::CheckBox* RunCheckBox = nullptr;

  // ---- handlers ----
  // Back and Next: `sender` is the button pressed.
  void NavButtonClick(const ui::Control& sender);
  void AddFiles();
  // Files and folders dropped on the file list: added as Add adds them, a folder with every
  // file below it; one message says what was left out and why.
  void ListViewDropFiles(const std::vector<std::string>& paths);
  void RemoveFiles();
  // Next on the Finish page: checks the values, builds the Leafbook, starts it if asked.
  void CreateLeafbook();
  void BrowseButtonClick();
  void FormShow();
  void ProductNameComboBoxChange();
  // Saves the values as "Default", then under the product name. After a failure the error box
  // shows, then the author is asked whether to close without saving (No keeps the window open).
  void FormClose();
  void ExitButtonClick();
  // Opens Help\Draftory.hlp beside the program when it exists, else the author's guide there
  // (help_source.h); says what is missing when neither does.
  void HelpButtonClick();
  void Image1Click();
  // Asks the shell to open the address; whether it could is not reported.
  void OpenDocument(const std::string& address);

  // ---- IProjectSettings, over the controls ----
  std::string Get(project::ProjectField field) const override;
  void Set(project::ProjectField field, const std::string& value) override;
  std::vector<project::ProjectFile> Files() const override;
  void ClearFiles() override;
  void AppendFile(const project::ProjectFile& file) override;
  void ClearNavigationChoices() override;

  // ---- IMakerHost ----
  const project::IProjectSettings& Settings() const override { return *this; }
  const branding::IBrandStrings& Brand() const override { return brand_; }
  void ProcessMessages() override;
  void SetProgress(int position) override;
  // The site's own favicon.ico, listed in the home page's folder, as the book's icon.
  package::BookFaceOptions FaceOptions() const override;
  // Shown in a message box at once; the build goes on when it is closed.
  void Warn(const std::string& message) override;

 private:
  class BuildFreeze;

  void CreateButtonBar();
  void CreateSidePictures();
  void CreateIntroPage(ui::Container& page);
  void CreateProjectPage(ui::Container& page);
  void CreateFilesPage(ui::Container& page);
  void CreateNavigationPage(ui::Container& page);
  void CreateFinishPage(ui::Container& page);
  // The bold title line and the rule below it, at the top of a page; returns the title.
  ui::Label& CreatePageTitle(ui::Container& page, const std::string& name, const std::string& text, int id = 0);
  // The one-line label above a field.
  void CreateFieldLabel(ui::Container& page, const std::string& name, int top, const std::string& text);
  void CreateDialogs();
  void BindHandlers();

  // Fills the intro, home and splash lists from the file list (on every arrival on the page).
  void PrepareNavigation();
  // Proposes the output path (on arrival on the Finish page by Next).
  void PrepareFinish();
  // Whether a row of the file list has this path, letters A to Z compared without case.
  bool ListsPath(const std::string& path) const;

  ui::Toolkit& toolkit_;
  ui::Application& app_;
  const branding::IBrandStrings& brand_;
  const project::IDataRoot& dataRoot_;
  std::unique_ptr<ui::Form> form_;
  std::unique_ptr<ui::FileDialog> openDialog_;
  std::unique_ptr<ui::FileDialog> saveDialog_;
};

}  // namespace wizard
