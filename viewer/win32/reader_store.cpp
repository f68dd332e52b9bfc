#include "viewer/win32/reader_store.h"

#include "viewer/win32/own_file.h"
#include "viewer/zoom.h"

namespace viewer::win32 {

namespace {

// Internet Explorer 11's standards mode for pages that ask for it with a document type, as in
// the stand-alone browser; without the setting the control would show every page in its
// Internet Explorer 7 mode. Pages without a document type keep Quirks mode (11001 would take
// it from them). The reasons and their sources are beside kBookZone (viewer/zone_policy.h).
constexpr DWORD kStandardsMode = 11000;
constexpr wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

class RegistryKey {
 public:
  RegistryKey(const std::string& path, bool create) {
    const LSTATUS status =
        create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr)
               : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key_);
    if (status != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY Handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool ReaderStore::LoadFlag(const char* name) const {
  RegistryKey key(keyPath_, false);
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  return key.Handle() != nullptr &&
         RegQueryValueExA(key.Handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && value != 0;
}

void ReaderStore::SaveFlag(const char* name, bool set) const {
  RegistryKey key(keyPath_, true);
  const DWORD value = 1;
  if (key.Handle() == nullptr) return;
  if (set)
    RegSetValueExA(key.Handle(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  else
    RegDeleteValueA(key.Handle(), name);
}

bool ReaderStore::LoadWindowPlace(WindowPlace& place) const {
  RegistryKey key(keyPath_, false);
  char text[128] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  if (key.Handle() == nullptr ||
      RegQueryValueExA(key.Handle(), kWindowValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  std::string_view value(text, size);
  while (!value.empty() && value.back() == '\0') value.remove_suffix(1);
  return ParseWindowPlace(value, place);
}

void ReaderStore::SaveWindowPlace(const WindowPlace& place) const {
  RegistryKey key(keyPath_, true);
  const std::string text = FormatWindowPlace(place);
  if (key.Handle() != nullptr) {
    RegSetValueExA(key.Handle(), kWindowValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  }
}

int ReaderStore::LoadZoom() const {
  RegistryKey key(keyPath_, false);
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (key.Handle() == nullptr ||
      RegQueryValueExA(key.Handle(), kZoomValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    return kNormalZoom;
  return RememberedZoom(value);
}

void ReaderStore::SaveZoom(int percent) const {
  RegistryKey key(keyPath_, true);
  const auto value = static_cast<DWORD>(percent);
  if (key.Handle() != nullptr)
    RegSetValueExA(key.Handle(), kZoomValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

StandardsModeSetting::StandardsModeSetting(const ReaderStore& store) : store_(store), path_(OwnPath()) {
  fileName_ = path_.c_str() + (std::wstring_view(path_).find_last_of(L"\\/") + 1);
  if (*fileName_ == L'\0' ||
      RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                      &key_, nullptr) != ERROR_SUCCESS) {
    key_ = nullptr;
    return;
  }
  running_ = CreateMutexW(nullptr, FALSE, RunningName().c_str());
  if (RegQueryValueExW(key_, fileName_, nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND) {
    ours_ = RegSetValueExW(key_, fileName_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kStandardsMode),
                           sizeof kStandardsMode) == ERROR_SUCCESS;
    if (ours_) store_.RememberStandardsMode(true);
  } else {
    ours_ = store_.MadeStandardsMode();
  }
}

StandardsModeSetting::~StandardsModeSetting() {
  if (running_ != nullptr) CloseHandle(running_);
  // Another book of the same file name still holds the mutex: the value is still in use.
  const HANDLE other = ours_ ? OpenMutexW(SYNCHRONIZE, FALSE, RunningName().c_str()) : nullptr;
  if (ours_ && other == nullptr) {
    RegDeleteValueW(key_, fileName_);
    store_.RememberStandardsMode(false);
  }
  if (other != nullptr) CloseHandle(other);
  if (key_ != nullptr) RegCloseKey(key_);
}

// The name of the mutex of the books that run under this file name, in the reader's session.
std::wstring StandardsModeSetting::RunningName() const {
  std::wstring name = L"Local\\VelloraLeafbookEngineMode:";
  name += fileName_;
  return name;
}

}  // namespace viewer::win32
