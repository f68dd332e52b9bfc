#include <gtest/gtest.h>

#include "tests/ui/author.h"
#include "ui/headless/headless.h"

namespace {

namespace headless = ui::headless;

class HeadlessAuthor : public Author {
 public:
  ui::Toolkit& Kit() override { return toolkit_; }
  void Show(ui::Form& form) override { toolkit_.App().Run(form); }
  void TypeText(ui::Edit& edit, const std::string& characters) override {
    EXPECT_TRUE(headless::TypeText(edit, characters));
  }
  void TypeText(ui::ComboBox& comboBox, const std::string& characters) override {
    EXPECT_TRUE(headless::TypeText(comboBox, characters));
  }
  void PasteOver(ui::Edit& edit, const std::string& text) override { EXPECT_TRUE(headless::PasteOver(edit, text)); }
  void PasteOver(ui::ComboBox& comboBox, const std::string& text) override {
    EXPECT_TRUE(headless::PasteOver(comboBox, text));
  }
  void Pick(ui::ComboBox& comboBox, int index) override { EXPECT_TRUE(headless::Pick(comboBox, index)); }
  void Click(ui::Button& button) override { EXPECT_TRUE(headless::Click(button)); }
  void DropFiles(ui::ListView& listView, const std::vector<std::string>& paths) override {
    EXPECT_TRUE(headless::DropFiles(listView, paths));
  }

 private:
  headless::HeadlessToolkit toolkit_;
};

}  // namespace

std::unique_ptr<Author> MakeAuthor() { return std::make_unique<HeadlessAuthor>(); }
