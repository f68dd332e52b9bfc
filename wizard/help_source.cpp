#include "wizard/help_source.h"

#include "platform/file_system.h"

namespace wizard {

HelpChoice ChooseHelp(const std::string& helpFolder) {
  const std::string winHelpFile = helpFolder + kWinHelpFileName;
  if (platform::FileExists(winHelpFile)) return {HelpKind::WinHelpFile, winHelpFile};
  const std::string guide = helpFolder + kGuideFileName;
  if (platform::FileExists(guide)) return {HelpKind::Guide, guide};
  return {HelpKind::Missing, ""};
}

std::string MissingHelpMessage(const std::string& helpFolder) {
  return std::string("No help was found: the folder \"") + helpFolder + "\" holds neither the author's guide \"" +
         kGuideFileName + "\" nor the help file \"" + kWinHelpFileName +
         "\".\r\n\r\nUnpack the whole release again, with its Help folder, beside the wizard.";
}

}  // namespace wizard
