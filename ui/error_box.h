#pragma once
// The one boundary at which errors meet the author: every event handler runs through
// Dispatch, which shows an escaping exception in the application's error box and lets the
// program go on.

#include <exception>
#include <string>

#include "ui/controls.h"

namespace ui {

class Application;

// A silent error: it ends the handler like any other, but Dispatch shows nothing, because the
// handler has already told the author what there is to tell.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// The error box's text: the message, with a full stop added when its last character sorts
// after "." (compared as an unsigned byte). "Cannot open file C:\a.htm" gets one; a message
// ending in ".", "!" or ")" does not.
std::string ErrorBoxText(const std::string& message);

// Runs the handler (nothing when it is empty). An exception that leaves it ends only this
// handler: its message is shown in the application's error box (nothing is shown for EAbort).
// Returns whether the handler ended without error.
bool Dispatch(Application& app, const Event& handler) noexcept;

}  // namespace ui
