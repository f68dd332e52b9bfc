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

  bool IntroShown() const;
  void RememberIntroShown() const;
  // False when no valid place is kept.
  bool LoadWindowPlace(WindowPlace& place) const;
  void SaveWindowPlace(const WindowPlace& place) const;
  // The reader's page zoom in percent; 100 when none (or no valid one) is kept.
  int LoadZoom() const;
  void SaveZoom(int percent) const;

 private:
  std::string keyPath_;
};

// Asks for the browser control's standards mode in this program, through the per-program
// browser emulation setting for the running file's name under HKEY_CURRENT_USER, unless the
// reader or an administrator has set that value already. Call before the control is made.
void RequestStandardsMode();

}  // namespace viewer::win32
