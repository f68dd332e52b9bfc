#include "viewer/win32/launch_modes.h"

#include "viewer/command_line.h"

namespace viewer::win32 {

int ExtractBook(Book&, const std::wstring&) {
  // Unpacking into a folder is not part of this viewer yet: say so, with the usage.
  return ShowUsage("Leafbook", "/extract is not available in this version of the viewer.");
}

int ShowUsage(const std::string& caption, const std::string& problem) {
  const std::string text = problem.empty() ? UsageText() : problem + "\r\n\r\n" + UsageText();
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | (problem.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
  return problem.empty() ? 0 : 2;
}

int ShowWithoutBrowserControl(Book&, const std::string& why) {
  const std::string text = "This Leafbook cannot show its pages: " + why;
  MessageBoxA(nullptr, text.c_str(), "Leafbook", MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace viewer::win32
