// A stand-in for the viewer stub "extractor.sys" in the end-to-end run. A Leafbook is this
// program with the book's data appended, so starting the Leafbook starts this: it leaves a
// file named after itself with ".started" appended, which tells the test that the wizard
// started the Leafbook, and ends.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const std::string marker = std::string(path, length) + ".started";
  HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  // The show command the program was started with: SW_SHOWNORMAL is 1.
  const std::string content = "show=" + std::to_string(showCommand) + "\r\n";
  DWORD written = 0;
  const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == content.size() ? 0 : 1;
}
