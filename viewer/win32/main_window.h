#pragma once
// The book's window: captioned with the product's name and version, a toolbar and menus for
// the reader's commands, and the browser control showing the pages below them. It opens where
// the reader left it for this publication.
#include <windows.h>

#include <string>

#include "viewer/book.h"
#include "viewer/win32/browser_host.h"
#include "viewer/win32/document_opener.h"
#include "viewer/win32/reader_store.h"

namespace viewer::win32 {

class MainWindow : public IBrowserEvents {
 public:
  MainWindow(HINSTANCE instance, Book& book, const ReaderStore& store);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Makes the window (not yet shown) and the browser control in it. False, with the failure's
  // result in `result`, when the window or the control cannot be made; the window is gone then.
  bool Create(HRESULT& result);
  // Sends the control to `address`.
  void Navigate(const std::string& address) { browser_.Navigate(address); }
  // Shows the window at its remembered place; behind `splash` and not active while a splash is
  // up (`splash` not null).
  void Show(HWND splash);
  void Activate();
  HWND Handle() const { return window_; }
  // The message loop's part: the window's keys and Ctrl+wheel (zoom), then the page's keys.
  // True when the message was handled.
  bool HandleKey(MSG& message);
  // The reader's page zoom in percent.
  int Zoom() const { return zoom_; }

  // IBrowserEvents
  void HistoryChanged(bool back, bool enabled) override;
  void OpenOutside(const wchar_t* address) override;
  void OpenDocument(std::size_t entry) override;
  bool ShowPageMenu(DWORD context, POINT point) override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateToolbar();
  void FitToolbarFont(UINT dpi);
  void PrepareMenu();
  void Layout();
  void Command(int id);
  void ShowZoomMenu(const RECT& button);
  // Sets the reader's zoom and remembers it; the page gets it at the monitor's scale.
  void SetZoom(int percent);
  void ApplyZoom(UINT dpi);
  void OpenField(package::HeaderText field);
  // Where the window appears: the remembered place when it still lies on a monitor.
  RECT Placement() const;
  void SavePlace();

  HINSTANCE instance_;
  Book& book_;
  const ReaderStore& store_;
  HWND window_ = nullptr;
  HWND toolbar_ = nullptr;
  HFONT toolbarFont_ = nullptr;
  HACCEL accelerators_ = nullptr;
  BrowserHost browser_;
  DocumentOpener documents_;
  WindowPlace place_;
  bool placeKnown_ = false;
  int zoom_ = 100;
  UINT dpi_ = 96;  // the resolution of the window's monitor
};

}  // namespace viewer::win32
