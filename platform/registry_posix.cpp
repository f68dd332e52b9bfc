#include "platform/registry.h"

namespace platform {

namespace {

// POSIX has no registry: every key is missing.
class NoRegistry final : public IRegistry {
 public:
  std::unique_ptr<IRegistryKey> OpenLocalMachineKey(const std::string&, std::uint32_t) const override {
    return nullptr;
  }
};

}  // namespace

const IRegistry& SystemRegistry() {
  static const NoRegistry registry;
  return registry;
}

}  // namespace platform
