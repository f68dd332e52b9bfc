#pragma once
// A top-level window of our forms layer: a fixed-size dialog frame without title-bar buttons
// or system menu, which cannot be resized. It owns its controls (ui/controls.h).

#include <string>

#include "ui/controls.h"

namespace ui {

struct FormSpec {
  std::string name{};
  std::string caption{};
  int left = 0;  // the frame's position on the screen
  int top = 0;
  int clientWidth = 0;  // the client area, at 96 dots per inch
  int clientHeight = 0;
  std::string fontName{};  // the font of the form and all its controls
  int fontPoints = 8;
};

class Form : public Container {
 public:
  explicit Form(const FormSpec& spec) : Container(ControlSpec{.name = spec.name}) {}

  // Runs each time the form is shown, before it becomes visible.
  Event OnShow;
  // Runs on every request to close the form. When it raises, the error is shown and the form
  // stays open with everything in place.
  Event OnClose;

  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;

  // A request to close: runs OnClose through the dispatcher and, when it ended without error,
  // hides the form; for the application's main form this ends the message loop. Returns
  // whether the form closed.
  virtual bool Close() = 0;
};

}  // namespace ui
