#include "viewer/win32/standard_output.h"

#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

// The handle a standard stream was given, when it leads somewhere.
HANDLE Given(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN) return nullptr;
  return handle;
}

}  // namespace

StandardOutput::StandardOutput() : out_(Given(STD_OUTPUT_HANDLE)), error_(Given(STD_ERROR_HANDLE)) {
  if (Available() || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  console_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (console_ == INVALID_HANDLE_VALUE) {
    console_ = nullptr;
    return;
  }
  out_ = error_ = console_;
  Out("\r\n");  // off the prompt that the console showed when the program started
}

StandardOutput::~StandardOutput() {
  if (console_ != nullptr) {
    CloseHandle(console_);
    FreeConsole();
  }
}

void StandardOutput::Write(HANDLE handle, std::string_view text) {
  if (handle == nullptr || text.empty()) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = WideOfUtf8(text);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace viewer::win32
