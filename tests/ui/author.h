#pragma once
// The author at the keyboard and the mouse, played against one backend of the forms layer, so
// that the same scripted interactions run against both (contract_test.cpp). author_headless.cpp
// plays through the headless backend's author functions; author_win32.cpp sends the messages
// that real keystrokes, pastes, picks and clicks send.

#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit.h"

class Author {
 public:
  virtual ~Author() = default;

  // The backend's toolkit, which makes the form and controls to play with.
  virtual ui::Toolkit& Kit() = 0;
  // Shows the form as the message loop does.
  virtual void Show(ui::Form& form) = 0;
  // Types the characters one by one at the end of the text.
  virtual void TypeText(ui::Edit& edit, const std::string& characters) = 0;
  virtual void TypeText(ui::ComboBox& comboBox, const std::string& characters) = 0;
  // Selects the whole text and pastes `text` over it.
  virtual void PasteOver(ui::Edit& edit, const std::string& text) = 0;
  virtual void PasteOver(ui::ComboBox& comboBox, const std::string& text) = 0;
  // Picks the entry at `index` from the drop-down list.
  virtual void Pick(ui::ComboBox& comboBox, int index) = 0;
  virtual void Click(ui::Button& button) = 0;
  // Drops files and folders from the shell on the list.
  virtual void DropFiles(ui::ListView& listView, const std::vector<std::string>& paths) = 0;
};

// The author for the backend this test program is built with.
std::unique_ptr<Author> MakeAuthor();
