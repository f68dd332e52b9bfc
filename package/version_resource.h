#pragma once
// The version information that Explorer shows in a book's properties (and the "Open File -
// Security Warning" and SmartScreen boxes): a VS_VERSIONINFO resource made from the project's
// values, language neutral, with its texts in UTF-16 as the resource requires.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// The values of a book's version information. Texts are ours: UTF-8 when valid, else
// Windows-1252 (platform::TextToUtf16), each cut to 1024 UTF-16 units. An empty company or
// copyright is left out.
struct BookVersion {
  std::string productName;       // ProductName and FileDescription
  std::string version;           // ProductVersion, and the numbers of FileVersion
  std::string originalFilename;  // OriginalFilename: the output's file name
  std::string company;           // CompanyName
  std::string copyright;         // LegalCopyright
};

// The four numbers at the start of a version text, separated by dots: "2.1" gives 2.1.0.0,
// "3.0.7 beta" 3.0.7.0; a text that does not start with a number gives 0.0.0.0. A number
// stops at the first character that is no digit, and one above 65535 ends the numbers there.
std::array<std::uint16_t, 4> VersionNumbers(std::string_view version);

// The VS_VERSIONINFO resource's bytes: VS_FIXEDFILEINFO with the version's numbers as file and
// product version, an application for 32-bit Windows; a StringFileInfo table "000004b0"
// (language neutral, Unicode) with the values above; VarFileInfo's Translation 0, 1200.
std::vector<std::uint8_t> VersionResource(const BookVersion& values);

}  // namespace package
