#pragma once
// A backend of our forms layer: it makes the application object, forms, controls and dialogs.
// ui/win32 makes real Win32 windows; ui/headless keeps plain state for tests. Each Create*
// places the control in `parent`, which owns it, and returns it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace ui {

struct Color {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;

  bool operator==(const Color&) const = default;
};

struct ButtonOptions {
  bool isDefault = false;  // the form's default button: Enter presses it
  std::string glyph{};     // the name of a small icon resource shown before the caption
};

struct LabelOptions {
  bool wordWrap = false;
  std::optional<Color> color{};  // the system's text colour when empty
};

enum class Bevel { None, Lowered };

struct ImageOptions {
  std::string bitmap{};     // the name of a bitmap resource
  bool handCursor = false;  // the mouse shows a hand over it
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  virtual Application& App() = 0;

  virtual std::unique_ptr<Form> CreateForm(const FormSpec& spec) = 0;
  virtual Panel& CreatePanel(Container& parent, const ControlSpec& spec, Bevel bevel) = 0;
  virtual PageControl& CreatePageControl(Container& parent, const ControlSpec& spec) = 0;
  virtual Button& CreateButton(Container& parent, const ControlSpec& spec, const std::string& caption,
                               const ButtonOptions& options) = 0;
  virtual Label& CreateLabel(Container& parent, const ControlSpec& spec, const std::string& text,
                             const LabelOptions& options) = 0;
  virtual Rule& CreateRule(Container& parent, const ControlSpec& spec) = 0;
  // maxLength: the most characters the author can type; 0 for no limit.
  virtual Edit& CreateEdit(Container& parent, const ControlSpec& spec, int maxLength) = 0;
  virtual Memo& CreateMemo(Container& parent, const ControlSpec& spec) = 0;
  virtual ComboBox& CreateComboBox(Container& parent, const ControlSpec& spec, int maxLength) = 0;
  virtual CheckBox& CreateCheckBox(Container& parent, const ControlSpec& spec, const std::string& caption,
                                   bool checked) = 0;
  virtual ProgressBar& CreateProgressBar(Container& parent, const ControlSpec& spec) = 0;
  virtual Image& CreateImage(Container& parent, const ControlSpec& spec, const ImageOptions& options) = 0;
  virtual ListView& CreateListView(Container& parent, const ControlSpec& spec,
                                   const std::vector<ListColumn>& columns) = 0;

  virtual std::unique_ptr<FileDialog> CreateOpenDialog() = 0;
  virtual std::unique_ptr<FileDialog> CreateSaveDialog() = 0;
};

}  // namespace ui
