#include "package/pe_resources.h"

#include <algorithm>

#include "package/pe_format.h"

namespace package {

namespace {

// "PE Format", The .rsrc Section: a directory table (Characteristics, TimeDateStamp,
// MajorVersion, MinorVersion, NumberOfNameEntries, NumberOfIdEntries), then its entries of 8
// bytes: a name (high bit: offset of a counted UTF-16 text) or a number, and an offset (high
// bit: of a subdirectory, else of a data entry). Offsets count from the section's start. A
// data entry: the data's RVA, its size, the code page, a reserved zero.
constexpr std::size_t kDirectoryTableSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr int kTreeDepth = 3;  // type, name, language
// A tree of more leaves than this is no program's; it is refused rather than expanded.
constexpr std::size_t kMostLeaves = 65536;
constexpr std::uint32_t kDebugDirectory = 6;  // IMAGE_DIRECTORY_ENTRY_DEBUG
// A section of initialized data (IMAGE_SCN_CNT_INITIALIZED_DATA), counted in
// SizeOfInitializedData.
constexpr std::uint32_t kInitializedData = 0x40;
// Icons in a program ("Resource file formats"): the group's GRPICONDIR (idReserved, idType 1,
// idCount), then GRPICONDIRENTRY of 14 bytes: bWidth, bHeight, bColorCount, bReserved,
// wPlanes, wBitCount, dwBytesInRes, nId (the image's RT_ICON number).
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kGroupEntryIdField = 12;

std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return static_cast<std::uint32_t>((std::uint64_t{value} + alignment - 1) / alignment * alignment);
}

struct Section {
  std::size_t header = 0;  // file offset of its section header
  std::uint32_t virtualSize = 0;
  std::uint32_t address = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;
  std::uint32_t characteristics = 0;
};

struct DataDirectory {
  std::uint32_t address = 0;
  std::uint32_t size = 0;
};

// The headers of a PE file, as far as the resource writer needs them.
struct PeLayout {
  std::size_t coffHeader = 0;
  std::size_t optionalHeader = 0;
  std::size_t directories = 0;  // the first data directory
  std::uint32_t directoryCount = 0;
  std::uint32_t sectionAlignment = 0;
  std::uint32_t fileAlignment = 0;
  std::vector<Section> sections;

  DataDirectory Directory(const std::vector<std::uint8_t>& file, std::uint32_t index) const {
    if (index >= directoryCount) return {};
    const std::uint8_t* entry = &file[directories + index * kDirectorySize];
    return {LoadUint32(entry), LoadUint32(entry + 4)};
  }
};

bool Fits(const std::vector<std::uint8_t>& file, std::uint64_t offset, std::uint64_t count) {
  return offset <= file.size() && count <= file.size() - offset;
}

// Reads the headers; false when `file` is no PE file with sane headers.
bool ReadLayout(const std::vector<std::uint8_t>& file, PeLayout& layout) {
  if (!Fits(file, 0, kPeNewHeaderPointer + 4) || file[0] != 'M' || file[1] != 'Z') return false;
  const std::uint64_t signature = LoadUint32(&file[kPeNewHeaderPointer]);
  if (!Fits(file, signature, kPeSignatureSize + kCoffHeaderSize + 2)) return false;
  if (file[signature] != 'P' || file[signature + 1] != 'E' || file[signature + 2] != 0 || file[signature + 3] != 0)
    return false;
  layout.coffHeader = static_cast<std::size_t>(signature + kPeSignatureSize);
  layout.optionalHeader = layout.coffHeader + kCoffHeaderSize;
  const std::size_t optionalSize = LoadUint16(&file[layout.coffHeader + kCoffOptionalHeaderSizeField]);
  const std::uint16_t magic = LoadUint16(&file[layout.optionalHeader]);
  const std::int64_t countField = magic == kPe32Magic       ? kPe32DirectoryCount
                                  : magic == kPe32PlusMagic ? kPe32PlusDirectoryCount
                                                            : -1;
  if (countField < 0 || optionalSize < static_cast<std::size_t>(countField) + 4 ||
      !Fits(file, layout.optionalHeader, optionalSize)) {
    return false;
  }
  const std::uint8_t* optional = &file[layout.optionalHeader];
  layout.sectionAlignment = LoadUint32(optional + kOptionalSectionAlignmentField);
  layout.fileAlignment = LoadUint32(optional + kOptionalFileAlignmentField);
  layout.directories = layout.optionalHeader + static_cast<std::size_t>(countField) + 4;
  layout.directoryCount = std::min<std::uint32_t>(
      LoadUint32(optional + countField), static_cast<std::uint32_t>((optionalSize - countField - 4) / kDirectorySize));
  if (layout.sectionAlignment == 0 || layout.fileAlignment == 0) return false;

  const std::size_t sectionCount = LoadUint16(&file[layout.coffHeader + kCoffSectionCountField]);
  const std::size_t table = layout.optionalHeader + optionalSize;
  if (!Fits(file, table, sectionCount * kSectionHeaderSize)) return false;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::size_t header = table + i * kSectionHeaderSize;
    const std::uint8_t* fields = &file[header];
    layout.sections.push_back({header, LoadUint32(fields + kSectionVirtualSizeField),
                               LoadUint32(fields + kSectionAddressField), LoadUint32(fields + kSectionRawSizeField),
                               LoadUint32(fields + kSectionRawPointerField), LoadUint32(fields + 36)});
  }
  return true;
}

// The section whose memory starts at `address`.
const Section* SectionAt(const PeLayout& layout, std::uint32_t address) {
  for (const Section& section : layout.sections)
    if (section.address == address) return &section;
  return nullptr;
}

// Reads the directory tree of a resource section held in `section` (its raw bytes), whose
// memory starts at `base`.
class TreeReader {
 public:
  TreeReader(const std::uint8_t* section, std::size_t size, std::uint32_t base)
      : section_(section), size_(size), base_(base) {}

  std::string Read(ResourceTree& tree) {
    std::vector<std::pair<ResourceName, std::uint32_t>> types;
    if (!ReadTable(0, 0, types)) return problem_;
    for (const auto& [name, offset] : types) {
      ResourceType type{name, {}};
      std::vector<std::pair<ResourceName, std::uint32_t>> resources;
      if (!Subdirectory(offset, 1, resources)) return problem_;
      for (const auto& [resourceName, resourceOffset] : resources) {
        Resource resource{resourceName, {}};
        std::vector<std::pair<ResourceName, std::uint32_t>> languages;
        if (!Subdirectory(resourceOffset, 2, languages)) return problem_;
        for (const auto& [language, dataOffset] : languages) {
          ResourceLanguage leaf;
          if (language.isText) return "a resource's language is a name, not a number";
          leaf.language = language.id;
          if (!ReadData(dataOffset, leaf)) return problem_;
          resource.languages.push_back(std::move(leaf));
        }
        type.resources.push_back(std::move(resource));
      }
      tree.push_back(std::move(type));
    }
    return {};
  }

 private:
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  bool Subdirectory(std::uint32_t offset, int depth, std::vector<std::pair<ResourceName, std::uint32_t>>& entries) {
    if ((offset & kHighBit) == 0) return Fail("a resource directory entry points at data where a directory belongs");
    return ReadTable(offset & ~kHighBit, depth, entries);
  }

  bool ReadTable(std::uint32_t offset, int depth, std::vector<std::pair<ResourceName, std::uint32_t>>& entries) {
    if (offset > size_ || size_ - offset < kDirectoryTableSize)
      return Fail("a resource directory lies outside its section");
    const std::size_t count = std::size_t{LoadUint16(section_ + offset + 12)} + LoadUint16(section_ + offset + 14);
    if ((size_ - offset - kDirectoryTableSize) / kDirectoryEntrySize < count)
      return Fail("a resource directory's entries run past its section");
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* entry = section_ + offset + kDirectoryTableSize + i * kDirectoryEntrySize;
      const std::uint32_t nameField = LoadUint32(entry);
      const std::uint32_t target = LoadUint32(entry + 4);
      if (depth == kTreeDepth - 1 && (target & kHighBit) != 0)
        return Fail("the resource tree is deeper than type, name and language");
      ResourceName name;
      if ((nameField & kHighBit) != 0) {
        name.isText = true;
        const std::size_t at = nameField & ~kHighBit;
        if (at > size_ || size_ - at < 2) return Fail("a resource name lies outside its section");
        const std::size_t length = LoadUint16(section_ + at);
        if ((size_ - at - 2) / 2 < length) return Fail("a resource name runs past its section");
        for (std::size_t c = 0; c < length; ++c)
          name.text.push_back(static_cast<char16_t>(LoadUint16(section_ + at + 2 + 2 * c)));
      } else {
        if (nameField > 0xFFFF) return Fail("a resource number is larger than 65535");
        name.id = static_cast<std::uint16_t>(nameField);
      }
      entries.emplace_back(std::move(name), target);
    }
    return true;
  }

  bool ReadData(std::uint32_t offset, ResourceLanguage& leaf) {
    if (++leaves_ > kMostLeaves) return Fail("the resource tree has more than 65536 resources");
    if (offset > size_ || size_ - offset < kDataEntrySize)
      return Fail("a resource data entry lies outside its section");
    const std::uint32_t address = LoadUint32(section_ + offset);
    const std::uint32_t size = LoadUint32(section_ + offset + 4);
    leaf.codePage = LoadUint32(section_ + offset + 8);
    // The rebuilt section holds every resource's bytes: data elsewhere could not be kept.
    if (address < base_ || address - base_ > size_ || size_ - (address - base_) < size)
      return Fail("a resource's data lies outside the resource section");
    const std::uint8_t* data = section_ + (address - base_);
    leaf.bytes.assign(data, data + size);
    return true;
  }

  const std::uint8_t* section_;
  std::size_t size_;
  std::uint32_t base_;
  std::size_t leaves_ = 0;
  std::string problem_;
};

// Where the resource section is, or why the program has none that can be read.
std::string FindResourceSection(const std::vector<std::uint8_t>& file, const PeLayout& layout,
                                const Section*& section) {
  const DataDirectory resources = layout.Directory(file, kResourceDirectory);
  if (resources.address == 0 || resources.size == 0) return "it has no resources";
  section = SectionAt(layout, resources.address);
  if (section == nullptr) return "its resources do not start a section of their own";
  if (!Fits(file, section->rawPointer, section->rawSize)) return "its resource section runs past the end of the file";
  return {};
}

bool ComesBefore(const ResourceName& left, const ResourceName& right) {
  if (left.isText != right.isText) return left.isText;
  return left.isText ? left.text < right.text : left.id < right.id;
}

bool SameName(const ResourceName& left, std::uint16_t id) { return !left.isText && left.id == id; }

ResourceType& TypeOf(ResourceTree& tree, std::uint16_t id) {
  const ResourceName name{false, id, {}};
  auto at =
      std::find_if(tree.begin(), tree.end(), [&](const ResourceType& type) { return !ComesBefore(type.type, name); });
  if (at == tree.end() || !SameName(at->type, id)) at = tree.insert(at, ResourceType{name, {}});
  return *at;
}

void InsertResource(ResourceType& type, Resource resource) {
  const auto at = std::find_if(type.resources.begin(), type.resources.end(),
                               [&](const Resource& other) { return !ComesBefore(other.name, resource.name); });
  type.resources.insert(at, std::move(resource));
}

// Writes a resource section for `tree` whose memory starts at `base`: the directory tables,
// then the names, then the data entries, then the data, each resource's bytes on an 8-byte
// boundary.
std::vector<std::uint8_t> SectionBytes(const ResourceTree& tree, std::uint32_t base) {
  std::size_t tables = kDirectoryTableSize + tree.size() * kDirectoryEntrySize;
  std::size_t names = 0;
  std::size_t leaves = 0;
  const auto nameSize = [](const ResourceName& name) { return name.isText ? 2 + 2 * name.text.size() : 0; };
  for (const ResourceType& type : tree) {
    names += nameSize(type.type);
    tables += kDirectoryTableSize + type.resources.size() * kDirectoryEntrySize;
    for (const Resource& resource : type.resources) {
      names += nameSize(resource.name);
      tables += kDirectoryTableSize + resource.languages.size() * kDirectoryEntrySize;
      leaves += resource.languages.size();
    }
  }
  const std::size_t dataEntries = (tables + names + 3) / 4 * 4;
  std::size_t dataSize = 0;
  for (const ResourceType& type : tree)
    for (const Resource& resource : type.resources)
      for (const ResourceLanguage& leaf : resource.languages) dataSize += (leaf.bytes.size() + 7) / 8 * 8;
  const std::size_t dataStart = (dataEntries + leaves * kDataEntrySize + 7) / 8 * 8;
  std::vector<std::uint8_t> bytes(dataStart + dataSize);

  std::size_t nextTable = 0;
  std::size_t nextName = tables;
  std::size_t nextLeaf = dataEntries;
  std::size_t nextData = dataStart;
  // Writes a directory table of `count` entries; returns where its entries start.
  const auto table = [&](const auto& items, const auto& nameOf) {
    const std::size_t at = nextTable;
    std::uint16_t texts = 0;
    for (const auto& item : items) texts += nameOf(item).isText ? 1 : 0;
    StoreUint16(&bytes[at + 12], texts);
    StoreUint16(&bytes[at + 14], static_cast<std::uint16_t>(items.size() - texts));
    nextTable += kDirectoryTableSize + items.size() * kDirectoryEntrySize;
    return at + kDirectoryTableSize;
  };
  const auto storeName = [&](std::uint8_t* entry, const ResourceName& name) {
    if (!name.isText) {
      StoreUint32(entry, name.id);
      return;
    }
    StoreUint32(entry, kHighBit | static_cast<std::uint32_t>(nextName));
    StoreUint16(&bytes[nextName], static_cast<std::uint16_t>(name.text.size()));
    for (std::size_t c = 0; c < name.text.size(); ++c) StoreUint16(&bytes[nextName + 2 + 2 * c], name.text[c]);
    nextName += 2 + 2 * name.text.size();
  };

  const std::size_t typeEntries =
      table(tree, [](const ResourceType& type) -> const ResourceName& { return type.type; });
  for (std::size_t t = 0; t < tree.size(); ++t) {
    std::uint8_t* typeEntry = &bytes[typeEntries + t * kDirectoryEntrySize];
    storeName(typeEntry, tree[t].type);
    StoreUint32(typeEntry + 4, kHighBit | static_cast<std::uint32_t>(nextTable));
    const std::vector<Resource>& resources = tree[t].resources;
    const std::size_t resourceEntries =
        table(resources, [](const Resource& resource) -> const ResourceName& { return resource.name; });
    for (std::size_t r = 0; r < resources.size(); ++r) {
      std::uint8_t* resourceEntry = &bytes[resourceEntries + r * kDirectoryEntrySize];
      storeName(resourceEntry, resources[r].name);
      StoreUint32(resourceEntry + 4, kHighBit | static_cast<std::uint32_t>(nextTable));
      const std::vector<ResourceLanguage>& languages = resources[r].languages;
      const std::size_t languageEntries = table(languages, [](const ResourceLanguage&) { return ResourceName{}; });
      for (std::size_t l = 0; l < languages.size(); ++l) {
        std::uint8_t* languageEntry = &bytes[languageEntries + l * kDirectoryEntrySize];
        StoreUint32(languageEntry, languages[l].language);
        StoreUint32(languageEntry + 4, static_cast<std::uint32_t>(nextLeaf));
        StoreUint32(&bytes[nextLeaf], base + static_cast<std::uint32_t>(nextData));
        StoreUint32(&bytes[nextLeaf + 4], static_cast<std::uint32_t>(languages[l].bytes.size()));
        StoreUint32(&bytes[nextLeaf + 8], languages[l].codePage);
        std::copy(languages[l].bytes.begin(), languages[l].bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(nextData));
        nextLeaf += kDataEntrySize;
        nextData += (languages[l].bytes.size() + 7) / 8 * 8;
      }
    }
  }
  return bytes;
}

// A resource named by its number, in one language. Filled in by assignment: built in place
// from braces, i686 gcc 12 warns (wrongly) of the name's empty string being used uninitialised.
Resource NumberedResource(std::uint16_t id, ResourceLanguage language) {
  Resource resource;
  resource.name.id = id;
  resource.languages.push_back(std::move(language));
  return resource;
}

}  // namespace

bool IsPeFile(const std::vector<std::uint8_t>& program) {
  PeLayout layout;
  return ReadLayout(program, layout);
}

std::string ReadResourceTree(const std::vector<std::uint8_t>& program, ResourceTree& tree) {
  tree.clear();
  PeLayout layout;
  if (!ReadLayout(program, layout)) return "it is no Windows program";
  const Section* section = nullptr;
  if (std::string problem = FindResourceSection(program, layout, section); !problem.empty()) return problem;
  return TreeReader(program.data() + section->rawPointer, section->rawSize, section->address).Read(tree);
}

const Resource* ResourceById(const ResourceTree& tree, std::uint16_t type, std::uint16_t id) {
  for (const ResourceType& candidate : tree) {
    if (!SameName(candidate.type, type)) continue;
    for (const Resource& resource : candidate.resources)
      if (SameName(resource.name, id)) return &resource;
  }
  return nullptr;
}

void SetIcon(ResourceTree& tree, const std::vector<IconImage>& images) {
  // Both types first: adding one may move the other, so the references are taken after.
  TypeOf(tree, kIconGroupResourceType);
  TypeOf(tree, kIconResourceType);
  ResourceType& groups = TypeOf(tree, kIconGroupResourceType);
  ResourceType& icons = TypeOf(tree, kIconResourceType);
  ResourceName groupName{false, 1, {}};
  std::uint32_t language = kNeutralLanguage;
  if (!groups.resources.empty()) {
    // The first group is the program's icon in Explorer; the viewer loads it by its number.
    const Resource& old = groups.resources.front();
    groupName = old.name;
    if (!old.languages.empty()) language = old.languages.front().language;
    std::vector<std::uint16_t> oldImages;
    for (const ResourceLanguage& leaf : old.languages) {
      const std::vector<std::uint8_t>& group = leaf.bytes;
      const std::size_t count = group.size() >= kGroupHeaderSize ? LoadUint16(&group[4]) : 0;
      for (std::size_t i = 0; i < count && kGroupHeaderSize + (i + 1) * kGroupEntrySize <= group.size(); ++i)
        oldImages.push_back(LoadUint16(&group[kGroupHeaderSize + i * kGroupEntrySize + kGroupEntryIdField]));
    }
    std::erase_if(icons.resources, [&](const Resource& icon) {
      return !icon.name.isText && std::find(oldImages.begin(), oldImages.end(), icon.name.id) != oldImages.end();
    });
    groups.resources.erase(groups.resources.begin());
  }

  std::vector<std::uint8_t> group(kGroupHeaderSize + images.size() * kGroupEntrySize);
  StoreUint16(&group[2], 1);
  StoreUint16(&group[4], static_cast<std::uint16_t>(images.size()));
  std::uint16_t nextId = 1;
  for (std::size_t i = 0; i < images.size(); ++i) {
    while (ResourceById(tree, kIconResourceType, nextId) != nullptr) ++nextId;
    const IconImage& image = images[i];
    std::uint8_t* entry = &group[kGroupHeaderSize + i * kGroupEntrySize];
    entry[0] = image.width;
    entry[1] = image.height;
    entry[2] = image.colorCount;
    StoreUint16(entry + 4, image.planes);
    StoreUint16(entry + 6, image.bitCount);
    StoreUint32(entry + 8, static_cast<std::uint32_t>(image.bytes.size()));
    StoreUint16(entry + kGroupEntryIdField, nextId);
    InsertResource(TypeOf(tree, kIconResourceType), NumberedResource(nextId, {language, 0, image.bytes}));
  }
  InsertResource(TypeOf(tree, kIconGroupResourceType), Resource{groupName, {{language, 0, std::move(group)}}});
  std::erase_if(tree, [](const ResourceType& type) { return type.resources.empty(); });
}

void SetVersionInfo(ResourceTree& tree, const std::vector<std::uint8_t>& versionInfo) {
  ResourceType& versions = TypeOf(tree, kVersionResourceType);
  versions.resources.clear();
  versions.resources.push_back(NumberedResource(1, {kNeutralLanguage, 0, versionInfo}));
}

RewriteResult RewriteResources(std::vector<std::uint8_t>& program, const ResourceTree& tree) {
  RewriteResult result;
  const auto refuse = [&result](std::string problem) {
    result.refusal = RewriteRefusal::kLayout;
    result.problem = std::move(problem);
    return result;
  };
  PeLayout layout;
  if (!ReadLayout(program, layout)) {
    result.refusal = RewriteRefusal::kNotAProgram;
    return result;
  }
  if (layout.Directory(program, kSecurityDirectory).size != 0) return refuse("it is signed");
  const Section* found = nullptr;
  if (std::string problem = FindResourceSection(program, layout, found); !problem.empty()) return refuse(problem);
  for (std::size_t i = 1; i < layout.sections.size(); ++i)
    if (layout.sections[i].address <= layout.sections[i - 1].address)
      return refuse("its sections are not in address order");
  // Resources that cannot be read are no layout to rebuild in place of.
  ResourceTree current;
  if (std::string problem = ReadResourceTree(program, current); !problem.empty()) return refuse(problem);
  const Section resources = *found;
  const std::size_t index = static_cast<std::size_t>(found - layout.sections.data());

  const std::vector<std::uint8_t> section = SectionBytes(tree, resources.address);
  if (section.size() > 0x7FFFFFFF) return refuse("its new resources would be too large");
  const auto newSize = static_cast<std::uint32_t>(section.size());
  const std::uint32_t newRawSize = AlignUp(newSize, layout.fileAlignment);
  const std::int64_t fileShift = std::int64_t{newRawSize} - resources.rawSize;
  const std::uint64_t oldRawEnd = std::uint64_t{resources.rawPointer} + resources.rawSize;

  // In memory: the sections behind the resources move only when the new ones would reach
  // them, and then only the base relocations' own section can (code addresses the others).
  std::uint32_t memoryShift = 0;
  if (index + 1 < layout.sections.size()) {
    const std::uint32_t next = layout.sections[index + 1].address;
    const std::uint32_t needed = AlignUp(resources.address + newSize, layout.sectionAlignment);
    if (needed > next) memoryShift = needed - next;
  }
  const DataDirectory relocations = layout.Directory(program, kBaseRelocationDirectory);
  if (memoryShift != 0) {
    for (std::size_t i = index + 1; i < layout.sections.size(); ++i) {
      const Section& follower = layout.sections[i];
      if (follower.address != relocations.address ||
          relocations.size > std::max(follower.virtualSize, follower.rawSize))
        return refuse("a section behind its resources in memory holds code or data that cannot move");
    }
    for (std::uint32_t d = 0; d < layout.directoryCount; ++d) {
      const DataDirectory directory = layout.Directory(program, d);
      if (d == kSecurityDirectory || d == kBaseRelocationDirectory || directory.size == 0) continue;
      if (directory.address >= layout.sections[index + 1].address)
        return refuse("a data directory points into a section that would have to move");
    }
  }
  // In the file: every section that lies behind the old resources moves by fileShift.
  for (const Section& other : layout.sections) {
    if (&other == found || other.rawSize == 0) continue;
    const std::uint64_t end = std::uint64_t{other.rawPointer} + other.rawSize;
    if (other.rawPointer < oldRawEnd && end > resources.rawPointer)
      return refuse("another section overlaps its resources in the file");
  }
  if (fileShift != 0 && layout.Directory(program, kDebugDirectory).size != 0)
    return refuse("its debug information names file offsets that would move");
  if (resources.rawPointer + std::uint64_t{newRawSize} + (program.size() - oldRawEnd) > 0x7FFFFFFF)
    return refuse("it would be too large");

  std::vector<std::uint8_t> rewritten(program.begin(), program.begin() + resources.rawPointer);
  rewritten.insert(rewritten.end(), section.begin(), section.end());
  rewritten.resize(rewritten.size() + (newRawSize - newSize));
  rewritten.insert(rewritten.end(), program.begin() + static_cast<std::ptrdiff_t>(oldRawEnd), program.end());

  std::uint32_t imageEnd = 0;
  for (const Section& other : layout.sections) {
    Section moved = other;
    if (&other == found) {
      moved.virtualSize = newSize;
      moved.rawSize = newRawSize;
    } else {
      if (other.rawSize != 0 && other.rawPointer >= oldRawEnd)
        moved.rawPointer = static_cast<std::uint32_t>(other.rawPointer + fileShift);
      if (other.address > resources.address) moved.address += memoryShift;
    }
    std::uint8_t* header = &rewritten[other.header];
    StoreUint32(header + kSectionVirtualSizeField, moved.virtualSize);
    StoreUint32(header + kSectionAddressField, moved.address);
    StoreUint32(header + kSectionRawSizeField, moved.rawSize);
    StoreUint32(header + kSectionRawPointerField, moved.rawPointer);
    imageEnd = std::max(imageEnd, moved.address + std::max(moved.virtualSize, moved.rawSize));
  }
  std::uint8_t* optional = &rewritten[layout.optionalHeader];
  StoreUint32(optional + kOptionalImageSizeField, AlignUp(imageEnd, layout.sectionAlignment));
  if ((resources.characteristics & kInitializedData) != 0) {
    const std::int64_t initialized = std::int64_t{LoadUint32(optional + kOptionalInitializedDataField)} + fileShift;
    StoreUint32(optional + kOptionalInitializedDataField,
                static_cast<std::uint32_t>(std::max<std::int64_t>(initialized, 0)));
  }
  StoreUint32(optional + kOptionalChecksumField, 0);
  StoreUint32(&rewritten[layout.directories + kResourceDirectory * kDirectorySize + 4], newSize);
  if (memoryShift != 0 && relocations.size != 0)
    StoreUint32(&rewritten[layout.directories + kBaseRelocationDirectory * kDirectorySize],
                relocations.address + memoryShift);
  std::uint8_t* symbols = &rewritten[layout.coffHeader + kCoffSymbolTableField];
  if (const std::uint32_t pointer = LoadUint32(symbols); pointer != 0 && pointer >= oldRawEnd)
    StoreUint32(symbols, static_cast<std::uint32_t>(pointer + fileShift));

  result.checksumOffset = static_cast<std::int64_t>(layout.optionalHeader + kOptionalChecksumField);
  program = std::move(rewritten);
  return result;
}

}  // namespace package
