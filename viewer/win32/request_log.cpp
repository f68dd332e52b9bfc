#include "viewer/win32/request_log.h"

#include <string>

namespace viewer::win32 {

namespace {

HANDLE logFile = nullptr;  // none unless the log is asked for (zero: no initialised data)
// Milliseconds since the log was opened, in 32 bits: the difference of two tick counts is
// right across the counter's wrap after 49.7 days.
DWORD startTick = 0;

}  // namespace

void OpenRequestLog() {
  startTick = GetTickCount();
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"VELLORA_VIEWER_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) logFile = file;
}

void CloseRequestLog() {
  if (logFile != nullptr) CloseHandle(logFile);
  logFile = nullptr;
}

void LogEvent(std::string_view event, std::string_view detail) {
  if (logFile == nullptr) return;
  char time[16];
  wsprintfA(time, "%lu ", GetTickCount() - startTick);
  std::string line = time;
  line += event;
  if (!detail.empty()) {
    line += ' ';
    line += detail;
  }
  line += "\r\n";
  DWORD written = 0;
  WriteFile(logFile, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void LogEvent(std::string_view event) { LogEvent(event, {}); }

void LogServed(std::string_view url, std::string_view kind, const std::uint8_t* bytes, std::size_t size) {
  if (logFile == nullptr) return;
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t index = 0; index < size; ++index) hash = (hash ^ bytes[index]) * 0x100000001B3ull;
  // The size (an entry's length is a 32-bit number) and the hash as text.
  char figures[48];
  wsprintfA(figures, " %lu %08lx%08lx", static_cast<unsigned long>(size), static_cast<unsigned long>(hash >> 32),
            static_cast<unsigned long>(hash));
  std::string line(url);
  line += ' ';
  line += kind;
  line += figures;
  LogEvent("serve", line);
}

}  // namespace viewer::win32
