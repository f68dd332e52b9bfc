#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/author.h"
#include "ui/win32/win32_toolkit.h"
#include "ui/win32/window.h"

namespace {

HWND HandleOf(const ui::Control& control) { return ui::win32::Win32WindowOfControl(control).Handle(); }

// The edit part of a drop-down combo box: where the author's keystrokes and pastes go.
HWND EditPartOf(const ui::ComboBox& comboBox) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  GetComboBoxInfo(HandleOf(comboBox), &parts);
  return parts.hwndItem;
}

class Win32Author : public Author {
 public:
  Win32Author() : toolkit_(ui::win32::MakeToolkit()) {}

  ui::Toolkit& Kit() override { return *toolkit_; }
  void Show(ui::Form& form) override {
    form.SetVisible(true);
    Settle();
  }
  void TypeText(ui::Edit& edit, const std::string& characters) override { Type(HandleOf(edit), characters); }
  void TypeText(ui::ComboBox& comboBox, const std::string& characters) override {
    Type(EditPartOf(comboBox), characters);
  }
  void PasteOver(ui::Edit& edit, const std::string& text) override { Paste(HandleOf(edit), text); }
  void PasteOver(ui::ComboBox& comboBox, const std::string& text) override { Paste(EditPartOf(comboBox), text); }
  void Pick(ui::ComboBox& comboBox, int index) override {
    // What the list sends when the author picks an entry with the mouse.
    HWND combo = HandleOf(comboBox);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(comboBox.Spec().id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    Settle();
  }
  void Click(ui::Button& button) override {
    SendMessageA(HandleOf(button), BM_CLICK, 0, 0);
    Settle();
  }
  // What the shell posts after a drop: WM_DROPFILES with a global block that holds a
  // DROPFILES header and the paths, each ended by a zero, the list by another ("DROPFILES
  // structure"); the receiver releases it with DragFinish.
  void DropFiles(ui::ListView& listView, const std::vector<std::string>& paths) override {
    std::string names;
    for (const std::string& path : paths) names += path + '\0';
    names += '\0';
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_NE(block, nullptr);
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    std::copy(names.begin(), names.end(), reinterpret_cast<char*>(header + 1));
    GlobalUnlock(block);
    ASSERT_TRUE(PostMessageA(HandleOf(listView), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0));
    Settle();
  }

 private:
  void Settle() { toolkit_->App().ProcessMessages(); }
  void Type(HWND window, const std::string& characters) {
    for (char character : characters) SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
    Settle();
  }
  // A paste replaces the selection as EM_REPLACESEL does, the typing limit applied.
  void Paste(HWND window, const std::string& text) {
    SendMessageA(window, EM_SETSEL, 0, -1);
    SendMessageA(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    Settle();
  }

  std::unique_ptr<ui::Toolkit> toolkit_;
};

}  // namespace

std::unique_ptr<Author> MakeAuthor() { return std::make_unique<Win32Author>(); }
