#pragma once
// The tool's help texts.

#include <string>

inline constexpr const char* kToolVersion = "1.3.0";

std::string ToolUsage();
std::string BuildUsage();
std::string ListUsage();
std::string VerifyUsage();
std::string ExtractUsage();
