#pragma once
// The reader's settings in the registry, under HKEY_CURRENT_USER (see viewer/reader_settings.h
// for what and where), and the per-program setting that puts the browser control in standards
// mode. Remembering is a convenience for the reader: when the registry refuses a write, the
// viewer works on and simply does not remember, so failures here are not reported.
#include <windows.h>

#include <string>

#include "viewer/reader_settings.h"

namespace viewer::win32 {

class ReaderStore {
 public:
  explicit ReaderStore(const std::string& keyPath) : keyPath_(keyPath) {}

  bool IntroShown() const { return LoadFlag(kIntroShownValue); }
  void RememberIntroShown() const { SaveFlag(kIntroShownValue, true); }
  // False when no valid place is kept.
  bool LoadWindowPlace(WindowPlace& place) const;
  void SaveWindowPlace(const WindowPlace& place) const;
  // The reader's page zoom in percent; 100 when none (or no valid one) is kept.
  int LoadZoom() const;
  void SaveZoom(int percent) const;
  // Whether this publication made the engine's standards mode value and has not taken it back
  // (StandardsModeSetting).
  bool MadeStandardsMode() const { return LoadFlag(kStandardsModeValue); }
  void RememberStandardsMode(bool made) const { SaveFlag(kStandardsModeValue, made); }

 private:
  // A value that is 1 when set; false saved removes it.
  bool LoadFlag(const char* name) const;
  void SaveFlag(const char* name, bool set) const;

  std::string keyPath_;
};

// The browser control's standards mode for this program: the per-program browser emulation
// value for the running file's name ("Internet Feature Controls", FEATURE_BROWSER_EMULATION,
// under HKEY_CURRENT_USER), which the engine reads when it loads. Made at the start only when
// there is none (a value the reader or an administrator set is theirs, and stays as it is), and
// taken back at the end, once no other book runs under the same file name: the value changes
// the engine of any program of that name (a book called "setup.exe"), and the book leaves
// nothing behind. A value left by a book that ended abruptly is taken back by its next run.
class StandardsModeSetting {
 public:
  explicit StandardsModeSetting(const ReaderStore& store);
  ~StandardsModeSetting();
  StandardsModeSetting(const StandardsModeSetting&) = delete;
  StandardsModeSetting& operator=(const StandardsModeSetting&) = delete;

 private:
  std::wstring RunningName() const;

  const ReaderStore& store_;
  std::wstring path_;                  // the running program's
  const wchar_t* fileName_ = nullptr;  // in path_
  HKEY key_ = nullptr;                 // the browser emulation key
  HANDLE running_ = nullptr;           // held open by every book that runs under this file name
  bool ours_ = false;
};

}  // namespace viewer::win32
