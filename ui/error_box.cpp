#include "ui/error_box.h"

#include <exception>

#include "ui/application.h"

namespace ui {

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

bool Dispatch(Application& app, const Event& handler) noexcept {
  if (!handler) return true;
  // Showing the box can itself fail (no screen, out of memory); then there is nobody left to
  // tell, and the handler's failure is still reported to the caller.
  try {
    try {
      handler();
      return true;
    } catch (const EAbort&) {
      return false;
    } catch (const std::exception& error) {
      app.ShowError(error.what());
    } catch (...) {
      app.ShowError("Unknown error");
    }
  } catch (...) {
  }
  return false;
}

}  // namespace ui
