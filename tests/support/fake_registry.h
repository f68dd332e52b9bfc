#pragma once
// A registry in memory: at most one key, with named values, and a record of how it was
// opened, for tests of code that reads HKEY_LOCAL_MACHINE.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/registry.h"

class FakeRegistry final : public platform::IRegistry {
 public:
  // Makes the key exist (with no values until SetValue).
  void CreateKey(const std::string& keyPath) {
    keyPath_ = keyPath;
    values_.clear();
  }
  void DeleteKey() { keyPath_.reset(); }
  // Opens the key, as HKEY_LOCAL_MACHINE does for a standard user, only for an access that
  // asks for no more than reading (platform::kKeyRead).
  void AllowReadingOnly() { readingOnly_ = true; }
  void SetValue(const std::string& name, platform::RegistryValue value) { values_[name] = std::move(value); }
  void SetString(const std::string& name, const std::string& text) {
    SetValue(name, {platform::RegistryValue::Kind::String, text});
  }

  // What the last OpenLocalMachineKey asked for.
  const std::string& OpenedPath() const { return openedPath_; }
  std::uint32_t OpenedAccess() const { return openedAccess_; }

  std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::string& keyPath,
                                                              std::uint32_t access) const override {
    openedPath_ = keyPath;
    openedAccess_ = access;
    if (keyPath_ != keyPath) return nullptr;
    if (readingOnly_ && (access & ~platform::kKeyRead) != 0) return nullptr;
    return std::make_unique<Key>(values_);
  }

 private:
  // A snapshot of the values, as a key handle sees them.
  class Key final : public platform::IRegistryKey {
   public:
    explicit Key(std::map<std::string, platform::RegistryValue> values) : values_(std::move(values)) {}
    platform::RegistryValue QueryValue(const std::string& name) const override {
      const auto found = values_.find(name);
      return found == values_.end() ? platform::RegistryValue{} : found->second;
    }

   private:
    std::map<std::string, platform::RegistryValue> values_;
  };

  std::optional<std::string> keyPath_;
  std::map<std::string, platform::RegistryValue> values_;
  mutable std::string openedPath_;
  mutable std::uint32_t openedAccess_ = 0;
  bool readingOnly_ = false;
};
