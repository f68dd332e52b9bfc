#pragma once
// A program's resources, read and written without the Windows API, so that the tool gives each
// book its icon and version information on Linux as on Windows. The resources live in one
// section as a tree of directories ("PE Format", The .rsrc Section): type, then name, then
// language, each leaf a data entry that points at the resource's bytes.
//
// The writer rebuilds that section from the tree and puts it where the old one was, in place
// in memory; when it grows, the sections behind it in the file move back in the file, and a
// section behind it in memory moves only when it is the base relocations' own (nothing but
// their data directory points into it). It then fixes the section headers, SizeOfImage,
// SizeOfInitializedData, the resource and base relocation directories and the symbol table
// pointer, and zeroes CheckSum for the caller to set over the finished file (pe_checksum.h).

#include <cstdint>
#include <string>
#include <vector>

#include "package/icon_file.h"

namespace package {

// Resource types ("Resource Types", RT_*).
constexpr std::uint16_t kIconResourceType = 3;        // RT_ICON: one image of an icon
constexpr std::uint16_t kIconGroupResourceType = 14;  // RT_GROUP_ICON: an icon's directory
constexpr std::uint16_t kVersionResourceType = 16;    // RT_VERSION
constexpr std::uint16_t kNeutralLanguage = 0;         // LANG_NEUTRAL, SUBLANG_NEUTRAL

// A type's or a resource's name: a number, or a text.
struct ResourceName {
  bool isText = false;
  std::uint16_t id = 0;
  std::u16string text;
};

struct ResourceLanguage {
  std::uint32_t language = kNeutralLanguage;
  std::uint32_t codePage = 0;
  std::vector<std::uint8_t> bytes;
};

struct Resource {
  ResourceName name;
  std::vector<ResourceLanguage> languages;
};

struct ResourceType {
  ResourceName type;
  std::vector<Resource> resources;
};

// The whole tree, in the order "PE Format" asks of each directory table (Resource Directory
// Table): the entries named by text first, then those named by number, ascending.
using ResourceTree = std::vector<ResourceType>;

// True when `program` is a PE file whose headers can be read.
bool IsPeFile(const std::vector<std::uint8_t>& program);

// Reads the resource tree of the PE program `program` into `tree`. Returns an empty text, or
// why it cannot be read: the program is no PE file, has no resource directory, or the
// directory is damaged (offsets outside its section, too deep, data outside the section).
std::string ReadResourceTree(const std::vector<std::uint8_t>& program, ResourceTree& tree);

// The resource of `type` and numeric `id` in `tree`, nullptr when there is none.
const Resource* ResourceById(const ResourceTree& tree, std::uint16_t type, std::uint16_t id);

// Gives the tree the icon `images`: the program's first icon group keeps its name and first
// language and gets the new images (the images it named are removed); a program without an
// icon gets the group 1, language neutral. The images get the lowest free numbers.
void SetIcon(ResourceTree& tree, const std::vector<IconImage>& images);

// Replaces the version information by `versionInfo`, as resource 1, language neutral.
void SetVersionInfo(ResourceTree& tree, const std::vector<std::uint8_t>& versionInfo);

// What RewriteResources tells of a program it could not rewrite.
enum class RewriteRefusal {
  kNone,
  kNotAProgram,  // no PE file at all (such as the tests' placeholder stub)
  kLayout,       // a PE file whose resources cannot be rewritten safely
};

struct RewriteResult {
  RewriteRefusal refusal = RewriteRefusal::kNone;
  std::string problem;  // why, for kLayout
  // Where the CheckSum field lies in the rewritten program (zeroed), for kNone.
  std::int64_t checksumOffset = 0;
};

// Rewrites `program` with the resources of `tree` (read from it and changed). On success
// `program` holds the new bytes; otherwise it is left exactly as it was and the result says
// why: the program is signed, has no resource section that starts its section, has debug
// information or sections behind its resources that could not follow them, or data that
// overlaps the resource section in the file.
RewriteResult RewriteResources(std::vector<std::uint8_t>& program, const ResourceTree& tree);

}  // namespace package
