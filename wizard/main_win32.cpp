// The Windows program: initialises the application, titles it "Vellora", creates the main
// window and runs the message loop until the window has closed.
#include <windows.h>

#include <exception>

#include "branding/brand.h"
#include "ui/error_box.h"
#include "ui/win32/win32_toolkit.h"
#include "wizard/UMain.h"

namespace {
constexpr const char* kTitle = "Vellora";
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    const std::unique_ptr<ui::Toolkit> toolkit = ui::win32::MakeToolkit();
    ui::Application& app = toolkit->App();
    app.SetTitle(kTitle);
    wizard::TMainForm mainForm(*toolkit, branding::LibraryBrand());
    app.Run(mainForm.Form());
    return 0;
  } catch (const std::exception& error) {
    // Only a failure to make the window itself gets here: everything later is shown by the
    // message loop's own error box.
    MessageBoxA(nullptr, ui::ErrorBoxText(error.what()).c_str(), kTitle, MB_OK | MB_ICONERROR);
    return 1;
  }
}
