#include "viewer/win32/request_log.h"

#include <string>

namespace viewer::win32 {

namespace {

HANDLE logFile = INVALID_HANDLE_VALUE;
ULONGLONG startTick = 0;

}  // namespace

void OpenRequestLog() {
  startTick = GetTickCount64();
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"VELLORA_VIEWER_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  logFile = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CloseRequestLog() {
  if (logFile != INVALID_HANDLE_VALUE) CloseHandle(logFile);
  logFile = INVALID_HANDLE_VALUE;
}

void LogEvent(std::string_view event, std::string_view detail) {
  if (logFile == INVALID_HANDLE_VALUE) return;
  std::string line = std::to_string(GetTickCount64() - startTick) + " ";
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
  if (logFile == INVALID_HANDLE_VALUE) return;
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t index = 0; index < size; ++index) hash = (hash ^ bytes[index]) * 0x100000001B3ull;
  char hex[17];
  for (int digit = 15; digit >= 0; --digit, hash >>= 4) hex[digit] = "0123456789abcdef"[hash & 0xF];
  hex[16] = '\0';
  LogEvent("serve", std::string(url) + " " + std::string(kind) + " " + std::to_string(size) + " " + hex);
}

}  // namespace viewer::win32
