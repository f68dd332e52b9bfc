#include "viewer/zone_policy.h"

#include "viewer/book_url.h"

namespace viewer {

namespace {

// URLACTION_* values, as the engine passes them.
constexpr std::uint32_t kActiveXOverrideObjectSafety = 0x1201;
constexpr std::uint32_t kActiveXOverrideDataSafety = 0x1202;
constexpr std::uint32_t kActiveXOverrideScriptSafety = 0x1203;
constexpr std::uint32_t kScriptRun = 0x1400;
constexpr std::uint32_t kScriptSafeActiveX = 0x1405;
constexpr std::uint32_t kHtmlSubmitForms = 0x1601;
constexpr std::uint32_t kHtmlFontDownload = 0x1604;
constexpr std::uint32_t kHtmlMetaRefresh = 0x1608;
constexpr std::uint32_t kBehaviorRun = 0x2000;
constexpr std::uint32_t kAllowRestrictedProtocols = 0x2300;

}  // namespace

ActionPolicy BookActionPolicy(std::uint32_t urlAction) {
  switch (urlAction) {
    case kScriptRun:
    case kScriptSafeActiveX:
    case kHtmlSubmitForms:
    case kHtmlFontDownload:
    case kHtmlMetaRefresh:
    case kBehaviorRun:
    case kAllowRestrictedProtocols:
      return ActionPolicy::Allow;
    case kActiveXOverrideObjectSafety:
    case kActiveXOverrideDataSafety:
    case kActiveXOverrideScriptSafety:
      return ActionPolicy::Disallow;
    default:
      return ActionPolicy::SystemDefault;
  }
}

std::string BookSecurityId() {
  std::string id(kBookScheme);
  id += ":book";
  return id;
}

}  // namespace viewer
