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
constexpr wchar_t kStandardsModeOwnerValue[] = L"StandardsModeFor";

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

bool ReaderStore::IntroShown() const {
  RegistryKey key(keyPath_, false);
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  return key.Handle() != nullptr &&
         RegQueryValueExA(key.Handle(), kIntroShownValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && value != 0;
}

void ReaderStore::RememberIntroShown() const {
  RegistryKey key(keyPath_, true);
  const DWORD value = 1;
  if (key.Handle() != nullptr)
    RegSetValueExA(key.Handle(), kIntroShownValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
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

bool ReaderStore::MadeStandardsMode(const std::wstring& fileName) const {
  RegistryKey key(keyPath_, false);
  wchar_t made[MAX_PATH + 1] = {};
  DWORD size = sizeof made - sizeof(wchar_t);
  DWORD type = 0;
  return key.Handle() != nullptr &&
         RegQueryValueExW(key.Handle(), kStandardsModeOwnerValue, nullptr, &type, reinterpret_cast<BYTE*>(made),
                          &size) == ERROR_SUCCESS &&
         type == REG_SZ && CompareStringOrdinal(made, -1, fileName.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void ReaderStore::RememberStandardsMode(const std::wstring& fileName, bool made) const {
  RegistryKey key(keyPath_, true);
  if (key.Handle() == nullptr) return;
  if (!made) {
    RegDeleteValueW(key.Handle(), kStandardsModeOwnerValue);
    return;
  }
  RegSetValueExW(key.Handle(), kStandardsModeOwnerValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(fileName.c_str()),
                 static_cast<DWORD>((fileName.size() + 1) * sizeof(wchar_t)));
}

StandardsModeSetting::StandardsModeSetting(const ReaderStore& store) : store_(store) {
  const std::wstring path = OwnPath();
  fileName_ = path.substr(std::wstring_view(path).find_last_of(L"\\/") + 1);
  if (fileName_.empty()) return;
  running_ = CreateMutexW(nullptr, FALSE, RunningName().c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  if (RegQueryValueExW(key, fileName_.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND) {
    ours_ = RegSetValueExW(key, fileName_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kStandardsMode),
                           sizeof kStandardsMode) == ERROR_SUCCESS;
    if (ours_) store_.RememberStandardsMode(fileName_, true);
  } else {
    ours_ = store_.MadeStandardsMode(fileName_);
  }
  RegCloseKey(key);
}

StandardsModeSetting::~StandardsModeSetting() {
  if (running_ != nullptr) CloseHandle(running_);
  if (!ours_) return;
  // Another book of the same file name still holds the mutex: the value is still in use.
  const HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, RunningName().c_str());
  if (other != nullptr) {
    CloseHandle(other);
    return;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, fileName_.c_str());
    RegCloseKey(key);
  }
  store_.RememberStandardsMode(fileName_, false);
}

// The name of the mutex of the books that run under this file name, in the reader's session;
// file names are the same in any letter case.
std::wstring StandardsModeSetting::RunningName() const {
  std::wstring name = L"Local\\VelloraLeafbookEngineMode:";
  const std::size_t prefix = name.size();
  name += fileName_;
  CharLowerW(name.data() + prefix);
  return name;
}

}  // namespace viewer::win32
