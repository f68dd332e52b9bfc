#include "viewer/zone_policy.h"

#include "viewer/book_url.h"

namespace viewer {

namespace {

// URLACTION_* values, as the engine passes them ("URL Action Flags").
constexpr std::uint32_t kDownloadSignedActiveX = 0x1001;
constexpr std::uint32_t kDownloadUnsignedActiveX = 0x1004;
constexpr std::uint32_t kActiveXOverrideObjectSafety = 0x1201;
constexpr std::uint32_t kActiveXOverrideDataSafety = 0x1202;
constexpr std::uint32_t kActiveXOverrideScriptSafety = 0x1203;
constexpr std::uint32_t kScriptRun = 0x1400;
constexpr std::uint32_t kScriptSafeActiveX = 0x1405;
constexpr std::uint32_t kHtmlSubmitForms = 0x1601;
constexpr std::uint32_t kHtmlFontDownload = 0x1604;
constexpr std::uint32_t kHtmlMetaRefresh = 0x1608;
constexpr std::uint32_t kBehaviorRun = 0x2000;
constexpr std::uint32_t kShellFileDownload = 0x1803;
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
    // A book installs nothing and starts nothing: no control is downloaded (an <object
    // codebase="x.cab">), and no entry is offered to be saved or run through the engine's
    // download box, whatever type the engine makes of its bytes.
    case kDownloadSignedActiveX:
    case kDownloadUnsignedActiveX:
    case kShellFileDownload:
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
