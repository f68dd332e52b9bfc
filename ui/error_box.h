#pragma once
// The one boundary at which errors meet the author: every event handler runs through
// Dispatch, which shows an escaping exception in the application's error box and lets the
// program go on.

#include <string>

#include "ui/controls.h"

namespace ui {

class Application;

// The error box's text: the message, with a full stop added when its last character sorts
// after "." (compared as an unsigned byte). "Cannot open file C:\a.htm" gets one; a message
// ending in ".", "!" or ")" does not.
std::string ErrorBoxText(const std::string& message);

// Runs the handler (nothing when it is empty). An exception that leaves it ends only this
// handler: its message is shown in the application's error box. Returns whether the handler
// ended without error.
bool Dispatch(Application& app, const Event& handler) noexcept;

}  // namespace ui
