#include <windows.h>

#include "platform/registry.h"

namespace platform {

namespace {

class Win32RegistryKey final : public IRegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;
  ~Win32RegistryKey() override { RegCloseKey(key_); }

  RegistryValue QueryValue(const std::string& name) const override {
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return {RegistryValue::Kind::Missing, {}};
    if (status != ERROR_SUCCESS) return {RegistryValue::Kind::Unreadable, {}};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {RegistryValue::Kind::Other, {}};
    // The value may grow between the two calls: ask again with the new size.
    for (int attempt = 0; attempt < 4; ++attempt) {
      std::string data(size, '\0');
      status = RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
      if (status == ERROR_MORE_DATA) continue;
      if (status != ERROR_SUCCESS) break;
      if (type != REG_SZ && type != REG_EXPAND_SZ) return {RegistryValue::Kind::Other, {}};
      data.resize(size);
      return {type == REG_SZ ? RegistryValue::Kind::String : RegistryValue::Kind::ExpandString, std::move(data)};
    }
    return {RegistryValue::Kind::Unreadable, {}};
  }

 private:
  HKEY key_;
};

class Win32Registry final : public IRegistry {
 public:
  std::unique_ptr<IRegistryKey> OpenLocalMachineKey(const std::string& keyPath, std::uint32_t access) const override {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, access, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
  }
};

}  // namespace

const IRegistry& SystemRegistry() {
  static const Win32Registry registry;
  return registry;
}

}  // namespace platform
