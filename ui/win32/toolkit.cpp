#include "ui/win32/application.h"
#include "ui/win32/controls.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/win32_toolkit.h"

namespace ui::win32 {

namespace {

class Win32Toolkit : public Toolkit {
 public:
  Win32Toolkit() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC =
        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&classes);
    RegisterWindowClasses();
  }

  Application& App() override { return app_; }

  std::unique_ptr<Form> CreateForm(const FormSpec& spec) override {
    return std::make_unique<Win32Form>(std::make_unique<FormContext>(app_, spec.fontName, spec.fontPoints), spec);
  }
  Panel& CreatePanel(Container& parent, const ControlSpec& spec, Bevel bevel) override {
    return Make<Win32Panel>(parent, spec, bevel);
  }
  PageControl& CreatePageControl(Container& parent, const ControlSpec& spec) override {
    return Make<Win32PageControl>(parent, spec);
  }
  Button& CreateButton(Container& parent, const ControlSpec& spec, const std::string& caption,
                       const ButtonOptions& options) override {
    return Make<Win32Button>(parent, spec, caption, options);
  }
  Label& CreateLabel(Container& parent, const ControlSpec& spec, const std::string& text,
                     const LabelOptions& options) override {
    return Make<Win32Label>(parent, spec, text, options);
  }
  Rule& CreateRule(Container& parent, const ControlSpec& spec) override { return Make<Win32Rule>(parent, spec); }
  Edit& CreateEdit(Container& parent, const ControlSpec& spec, int maxLength) override {
    return Make<Win32Edit>(parent, spec, maxLength);
  }
  Memo& CreateMemo(Container& parent, const ControlSpec& spec) override { return Make<Win32Memo>(parent, spec); }
  ComboBox& CreateComboBox(Container& parent, const ControlSpec& spec, int maxLength) override {
    return Make<Win32ComboBox>(parent, spec, maxLength);
  }
  CheckBox& CreateCheckBox(Container& parent, const ControlSpec& spec, const std::string& caption,
                           bool checked) override {
    return Make<Win32CheckBox>(parent, spec, caption, checked);
  }
  ProgressBar& CreateProgressBar(Container& parent, const ControlSpec& spec) override {
    return Make<Win32ProgressBar>(parent, spec);
  }
  Image& CreateImage(Container& parent, const ControlSpec& spec, const ImageOptions& options) override {
    return Make<Win32Image>(parent, spec, options);
  }
  ListView& CreateListView(Container& parent, const ControlSpec& spec,
                           const std::vector<ListColumn>& columns) override {
    return Make<Win32ListView>(parent, spec, columns);
  }
  std::unique_ptr<FileDialog> CreateOpenDialog() override { return MakeFileDialog(app_, FileDialogKind::Open); }
  std::unique_ptr<FileDialog> CreateSaveDialog() override { return MakeFileDialog(app_, FileDialogKind::Save); }

 private:
  // Creates the control inside the parent's window, with the parent's form context; the
  // parent owns it.
  template <typename T, typename... Args>
  T& Make(Container& parent, Args&&... args) {
    Win32Window& parentWindow = Win32WindowOfControl(parent);
    return parent.Adopt(
        std::make_unique<T>(parentWindow.Context(), parentWindow.Handle(), std::forward<Args>(args)...));
  }

  Win32Application app_;
};

}  // namespace

std::unique_ptr<Toolkit> MakeToolkit() { return std::make_unique<Win32Toolkit>(); }

}  // namespace ui::win32
