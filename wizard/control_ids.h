#pragma once
// The Win32 identifiers of the main window's controls. The program
// uses them to create the controls; the end-to-end driver uses them to find the controls in
// the running program. Unique across the whole window, clear of IDOK and IDCANCEL.

namespace wizard {

enum ControlId : int {
  kHelpButtonId = 1001,
  kBackButtonId,
  kNextButtonId,
  kExitButtonId,
  kPageControlId,
  kLabel7Id,
  kProductNameComboBoxId,
  kVersionEditId,
  kHomepageEditId,
  kOrderingURLEditId,
  kListViewId,
  kAddButtonId,
  kRemoveButtonId,
  kSplashScreenComboBoxId,
  kIntroComboBoxId,
  kHomeComboBoxId,
  kAboutMemoId,
  kOutputEditId,
  kBrowseButtonId,
  kProgressPanelId,
  kProgressBarId,
  kRunCheckBoxId,
  kImagePanelId,
  kImage1Id,
  kImage2Id,
};

}  // namespace wizard
