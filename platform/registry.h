#pragma once
// Reading string values under HKEY_LOCAL_MACHINE. The system registry is one implementation
// of IRegistry; tests and tools may supply their own. On POSIX there is no registry: no key
// ever opens there.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/errors.h"

namespace platform {

// A registry value that cannot be read as text.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// One value as the registry holds it.
struct RegistryValue {
  enum class Kind {
    Missing,       // no value of that name
    Unreadable,    // the value exists but its data could not be read
    String,        // REG_SZ
    ExpandString,  // REG_EXPAND_SZ
    Other,         // any other type
  };
  Kind kind = Kind::Missing;
  std::string data;  // the raw bytes of a String or ExpandString value, zero bytes included
};

class IRegistryKey {
 public:
  // Closes the key.
  virtual ~IRegistryKey() = default;
  virtual RegistryValue QueryValue(const std::string& name) const = 0;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;
  // Opens `keyPath` under HKEY_LOCAL_MACHINE asking for `access`, without creating it; null
  // when the key does not open (missing, or that access is refused).
  virtual std::unique_ptr<IRegistryKey> OpenLocalMachineKey(const std::string& keyPath, std::uint32_t access) const = 0;
};

// Read access to a key (KEY_READ: query values, enumerate and notify, read the key's
// security). Standard users may open keys under HKEY_LOCAL_MACHINE\SOFTWARE with it; asking
// for more (KEY_ALL_ACCESS) is refused to them.
inline constexpr std::uint32_t kKeyRead = 0x20019;

// The system's registry (on POSIX, one whose keys never open).
const IRegistry& SystemRegistry();

// Reads the string value `name` of `key`: a missing value reads as empty text; a REG_SZ or
// REG_EXPAND_SZ value is taken up to its first zero byte and never expanded. Raises
// ERegistryException "Invalid data type for '<name>'" for a value of another type and
// "Failed to get data for '<name>'" when the value's data cannot be read.
std::string ReadRegistryString(const IRegistryKey& key, const std::string& name);

}  // namespace platform
