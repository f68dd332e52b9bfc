#include "viewer/web_links.h"

#include "platform/ascii_case.h"

namespace viewer {

using platform::StartsWithIgnoringAsciiCase;

bool IsWebAddress(std::string_view address) {
  return StartsWithIgnoringAsciiCase(address, "http:") || StartsWithIgnoringAsciiCase(address, "https:");
}

bool OpensInDefaultBrowser(std::string_view address) {
  return IsWebAddress(address) || StartsWithIgnoringAsciiCase(address, "mailto:");
}

std::string WebAddressOfField(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  for (char c : field)
    if (static_cast<unsigned char>(c) <= ' ') return {};
  if (OpensInDefaultBrowser(field) && field.find(':') + 1 < field.size()) return std::string(field);
  if (!StartsWithIgnoringAsciiCase(field, "www.") || field.size() <= 4) return {};
  std::string address = "http://";
  address += field;
  return address;
}

}  // namespace viewer
