#include "platform/registry.h"

namespace platform {

std::string ReadRegistryString(const IRegistryKey& key, const std::string& name) {
  const RegistryValue value = key.QueryValue(name);
  switch (value.kind) {
    case RegistryValue::Kind::Missing:
      return {};
    case RegistryValue::Kind::String:
    case RegistryValue::Kind::ExpandString:
      return value.data.substr(0, value.data.find('\0'));
    case RegistryValue::Kind::Unreadable:
      throw ERegistryException(Format("Failed to get data for '%s'", name));
    case RegistryValue::Kind::Other:
      break;
  }
  throw ERegistryException(Format("Invalid data type for '%s'", name));
}

}  // namespace platform
