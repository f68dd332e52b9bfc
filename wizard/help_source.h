#pragma once
// Which help the Help button opens. The release ships the author's guide, a web page, in the
// Help folder beside the wizard; a WinHelp file "Draftory.hlp" there is opened instead when
// one is present. Windows has not shipped the WinHelp viewer since Vista, so the wizard never
// sends a WinHelp command for a file that is not there: the author would only see the system
// say that WinHelp is missing.

#include <string>

namespace wizard {

inline constexpr const char* kWinHelpFileName = "Draftory.hlp";
inline constexpr const char* kGuideFileName = "Guide.html";

enum class HelpKind {
  WinHelpFile,  // open `path` with the WinHelp viewer (HELP_FINDER)
  Guide,        // open `path` with the program that opens web pages
  Missing,      // neither file exists: tell the author what is missing
};

struct HelpChoice {
  HelpKind kind;
  std::string path;  // the file to open; empty when Missing

  bool operator==(const HelpChoice&) const = default;
};

// Looks into `helpFolder` (a path ending in the platform's separator): the WinHelp file when
// it exists, else the guide when it exists, else Missing. A folder of either name counts as
// missing.
HelpChoice ChooseHelp(const std::string& helpFolder);

// The message for Missing: names the folder and both files that were looked for.
std::string MissingHelpMessage(const std::string& helpFolder);

}  // namespace wizard
