#pragma once
// The tool's help texts.

#include <string>

#include "vellora/version.h"

namespace cli {

inline constexpr const char* kToolVersion = VELLORA_VERSION;

std::string ToolUsage();
std::string BuildUsage();
std::string PackUsage();
std::string ListUsage();
std::string VerifyUsage();
std::string ExtractUsage();
std::string ViewUsage();
std::string ServeUsage();
std::string SearchUsage();

}  // namespace cli
