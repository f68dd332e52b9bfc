// The resource writer against small PE files made here: both bitnesses, the resources last or
// followed by the base relocations (which may move) or by data (which may not), with and
// without an icon of their own; and the files it must leave exactly as they are.

#include "package/pe_resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "package/icon_file.h"
#include "package/pe_format.h"
#include "package/version_resource.h"
#include "tests/support/signed_pe.h"

using namespace package;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

constexpr int kResources = 2;
constexpr int kRelocations = 5;
constexpr std::uint32_t kCode = 0x60000020;  // code, executable, readable

// An icon image of `size` bytes: a bitmap's header (BITMAPINFOHEADER's size, 40, first), then
// bytes that tell the images apart.
IconImage BitmapImage(std::uint8_t side, std::size_t size, std::uint8_t fill) {
  IconImage image{side, side, 0, 1, 32, Bytes(size, fill)};
  StoreUint32(image.bytes.data(), 40);
  return image;
}

// One block of base relocations for the page at 0x1000: two entries (a 32-bit one, padding).
Bytes RelocationBlock() {
  Bytes block(12, 0);
  StoreUint32(&block[0], 0x1000);
  StoreUint32(&block[4], 12);
  StoreUint16(&block[8], 0x3010);
  return block;
}

// A resource section holding only an empty root directory.
Bytes EmptyResources() { return Bytes(16, 0); }

struct Layout {
  std::string name;
  PeKind kind;
  std::vector<PeSection> sections;
};

std::vector<Layout> Layouts() {
  const PeSection text{".text", Bytes(700, 0xC3), kCode};
  const PeSection resources{".rsrc", EmptyResources(), 0x40000040, kResources};
  const PeSection relocations{".reloc", RelocationBlock(), 0x42000040, kRelocations};
  const PeSection data{".data", Bytes(300, 0x5A), 0xC0000040};
  return {
      {"Pe32ResourcesLast", PeKind::Pe32, {text, resources}},
      {"Pe32RelocationsBehind", PeKind::Pe32, {text, resources, relocations}},
      {"Pe32PlusRelocationsBehind", PeKind::Pe32Plus, {text, resources, relocations}},
      {"Pe32PlusDataBehind", PeKind::Pe32Plus, {text, resources, data, relocations}},
  };
}

// The raw bytes of each section, by name.
std::map<std::string, Bytes> SectionContents(const Bytes& pe) {
  const std::size_t coff = LoadUint32(&pe[kPeNewHeaderPointer]) + 4;
  const std::size_t table = coff + kCoffHeaderSize + LoadUint16(&pe[coff + kCoffOptionalHeaderSizeField]);
  std::map<std::string, Bytes> sections;
  for (std::size_t i = 0; i < LoadUint16(&pe[coff + kCoffSectionCountField]); ++i) {
    const std::uint8_t* header = &pe[table + i * kSectionHeaderSize];
    const std::string name(reinterpret_cast<const char*>(header), strnlen(reinterpret_cast<const char*>(header), 8));
    const std::uint32_t pointer = LoadUint32(header + kSectionRawPointerField);
    const std::uint32_t size = LoadUint32(header + kSectionRawSizeField);
    EXPECT_LE(pointer + size, pe.size()) << name;
    sections[name] = Bytes(pe.begin() + pointer, pe.begin() + pointer + size);
  }
  return sections;
}

std::uint32_t OptionalField(const Bytes& pe, std::size_t field) {
  return LoadUint32(&pe[LoadUint32(&pe[kPeNewHeaderPointer]) + 4 + kCoffHeaderSize + field]);
}

// Rewrites `pe` with the icon `images` (none: the icon stays) and the version `version`.
RewriteResult GiveResources(Bytes& pe, const std::vector<IconImage>& images, const Bytes& version) {
  ResourceTree tree;
  EXPECT_EQ(ReadResourceTree(pe, tree), "");
  SetVersionInfo(tree, version);
  if (!images.empty()) SetIcon(tree, images);
  return RewriteResources(pe, tree);
}

// Every layout, with and without an icon of its own, gets an icon and version information;
// read back, the group names each image with its bytes, nothing else of the program changed,
// and memory and file offsets stay consistent.
TEST(PeResources, EveryLayoutTakesAnIconAndVersionInformation) {
  const std::vector<IconImage> oldIcon{BitmapImage(16, 300, 0x11), BitmapImage(32, 900, 0x22)};
  for (const Layout& layout : Layouts()) {
    for (const bool ownIcon : {false, true}) {
      SCOPED_TRACE(layout.name + (ownIcon ? " with an icon" : " without an icon"));
      Bytes original = PeImageWithSections(layout.kind, layout.sections);
      if (ownIcon) {
        ASSERT_EQ(GiveResources(original, oldIcon, VersionResource({"Old", "1.0", "old.exe", "", ""})).refusal,
                  RewriteRefusal::kNone);
      }
      // Data behind the resources cannot move: its layout gets an icon that fits before it.
      const bool roomy = layout.name.find("DataBehind") == std::string::npos;
      const std::vector<IconImage> icon{BitmapImage(16, 400, 0x33), BitmapImage(48, roomy ? 9000 : 1200, 0x44),
                                        BitmapImage(0, 500, 0x55)};
      const Bytes version = VersionResource({"Field Guide", "2.1", "Field Guide.exe", "Tarrowby", ""});

      Bytes pe = original;
      const RewriteResult result = GiveResources(pe, icon, version);
      ASSERT_EQ(result.refusal, RewriteRefusal::kNone) << result.problem;
      EXPECT_EQ(OptionalField(pe, kOptionalChecksumField), 0u);
      EXPECT_EQ(result.checksumOffset, static_cast<std::int64_t>(LoadUint32(&pe[kPeNewHeaderPointer]) + 4 +
                                                                 kCoffHeaderSize + kOptionalChecksumField));

      ResourceTree tree;
      ASSERT_EQ(ReadResourceTree(pe, tree), "");
      const Resource* group = ResourceById(tree, kIconGroupResourceType, 1);
      ASSERT_NE(group, nullptr);
      ASSERT_EQ(group->languages.size(), 1u);
      const Bytes& directory = group->languages[0].bytes;
      ASSERT_EQ(directory.size(), 6 + 14 * icon.size());
      EXPECT_EQ(LoadUint16(&directory[4]), icon.size());
      std::size_t images = 0;
      for (const ResourceType& type : tree)
        if (!type.type.isText && type.type.id == kIconResourceType) images = type.resources.size();
      EXPECT_EQ(images, icon.size()) << "the old icon's images are gone";
      for (std::size_t i = 0; i < icon.size(); ++i) {
        const std::uint8_t* entry = &directory[6 + 14 * i];
        EXPECT_EQ(entry[0], icon[i].width);
        EXPECT_EQ(LoadUint32(entry + 8), icon[i].bytes.size());
        const Resource* image = ResourceById(tree, kIconResourceType, LoadUint16(entry + 12));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->languages.at(0).bytes, icon[i].bytes);
      }
      const Resource* versionInfo = ResourceById(tree, kVersionResourceType, 1);
      ASSERT_NE(versionInfo, nullptr);
      EXPECT_EQ(versionInfo->languages.at(0).language, kNeutralLanguage);
      EXPECT_EQ(versionInfo->languages.at(0).bytes, version);

      std::map<std::string, Bytes> before = SectionContents(original);
      std::map<std::string, Bytes> after = SectionContents(pe);
      before.erase(".rsrc");
      after.erase(".rsrc");
      EXPECT_EQ(after, before) << "every other section byte for byte";
      // The relocations' directory names their section wherever it went.
      const std::size_t directories = LoadUint32(&pe[kPeNewHeaderPointer]) + 4 + kCoffHeaderSize +
                                      (layout.kind == PeKind::Pe32 ? kPe32DirectoryCount : kPe32PlusDirectoryCount) + 4;
      const std::uint32_t relocationAddress = LoadUint32(&pe[directories + kRelocations * kDirectorySize]);
      if (relocationAddress != 0) {
        EXPECT_EQ(LoadUint32(&pe[directories + kRelocations * kDirectorySize + 4]), RelocationBlock().size());
        EXPECT_EQ(relocationAddress % 4096, 0u);
        EXPECT_GE(relocationAddress, 4096u + 4096u + (roomy ? 8192u : 0u)) << "behind the grown resources";
      }
      EXPECT_EQ(OptionalField(pe, kOptionalImageSizeField) % 4096, 0u);
    }
  }
}

// A program that cannot be rewritten safely is left exactly as it was, with the reason.
TEST(PeResources, ProgramsThatCannotBeRewrittenStayAsTheyAre) {
  const PeSection text{".text", Bytes(700, 0xC3), kCode};
  const PeSection resources{".rsrc", EmptyResources(), 0x40000040, kResources};
  const PeSection data{".data", Bytes(300, 0x5A), 0xC0000040};
  Bytes damagedDirectory = EmptyResources();
  StoreUint16(&damagedDirectory[14], 500);  // 500 entries in 16 bytes
  const std::vector<IconImage> bigIcon{BitmapImage(48, 9000, 0x44)};
  const struct {
    std::string name;
    Bytes program;
    std::string problem;
  } cases[] = {
      {"NotAProgram", ToBytes("MZ but nothing more of a program"), "it is no Windows program"},
      {"Signed", WithCertificateTable(PeImageWithSections(PeKind::Pe32, {text, resources})), "it is signed"},
      {"NoResources", PeImageWithSections(PeKind::Pe32, {text}), "it has no resources"},
      {"DamagedDirectory",
       PeImageWithSections(PeKind::Pe32Plus, {text, {".rsrc", damagedDirectory, 0x40000040, kResources}}),
       "a resource directory's entries run past its section"},
      {"DataBehindGrownResources", PeImageWithSections(PeKind::Pe32, {text, resources, data}),
       "a section behind its resources in memory holds code or data that cannot move"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Reading the resources may find the problem, else rewriting them does.
    Bytes pe = test.program;
    ResourceTree tree;
    std::string problem = ReadResourceTree(pe, tree);
    SetIcon(tree, bigIcon);
    const RewriteResult result = RewriteResources(pe, tree);
    EXPECT_NE(result.refusal, RewriteRefusal::kNone);
    if (problem.empty()) problem = result.problem;
    EXPECT_EQ(problem, test.problem);
    EXPECT_EQ(pe, test.program);
  }
}

// An icon file with images of both kinds: each image's entry and bytes as the file holds them.
Bytes IconFile(const std::vector<IconImage>& images) {
  Bytes file(6 + 16 * images.size(), 0);
  StoreUint16(&file[2], 1);
  StoreUint16(&file[4], static_cast<std::uint16_t>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    std::uint8_t* entry = &file[6 + 16 * i];
    entry[0] = images[i].width;
    entry[1] = images[i].height;
    StoreUint16(entry + 4, images[i].planes);
    StoreUint16(entry + 6, images[i].bitCount);
    StoreUint32(entry + 8, static_cast<std::uint32_t>(images[i].bytes.size()));
    StoreUint32(entry + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), images[i].bytes.begin(), images[i].bytes.end());
  }
  return file;
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const std::uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(side >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF});
  return png;
}

TEST(IconFile, ReadsBitmapAndPngImagesAndPngFiles) {
  IconImage png{0, 0, 0, 1, 32, Png(256, 256)};
  const std::vector<IconImage> images{BitmapImage(16, 200, 0x11), png};
  const std::vector<IconImage> read = ParseIconFile(IconFile(images), "site.ico");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].width, 16);
  EXPECT_EQ(read[0].bytes, images[0].bytes);
  EXPECT_EQ(read[1].bytes, png.bytes);

  const std::vector<IconImage> fromPng = ParseIconFile(Png(48, 32), "logo.png");
  ASSERT_EQ(fromPng.size(), 1u);
  EXPECT_EQ(fromPng[0].width, 48);
  EXPECT_EQ(fromPng[0].height, 32);
  EXPECT_EQ(fromPng[0].bitCount, 32);
  EXPECT_EQ(fromPng[0].bytes, Png(48, 32));
}

// Hostile and broken icon files are refused whole, naming the file and what is wrong.
TEST(IconFile, BrokenIconsAreRefusedWithWhatIsWrong) {
  const Bytes good = IconFile({BitmapImage(16, 200, 0x11)});
  const auto with = [&good](std::size_t offset, std::uint32_t value) {
    Bytes bytes = good;
    StoreUint32(&bytes[offset], value);
    return bytes;
  };
  Bytes cursor = good;
  cursor[2] = 2;
  Bytes noImages = good;
  noImages[4] = 0;
  Bytes tooManyImages = good;
  tooManyImages[4] = 20;
  Bytes noBitmap = good;
  noBitmap[good.size() - 200] = 12;
  Bytes noHeader = Png(16, 16);
  noHeader[12] = 'X';
  const struct {
    std::string name;
    Bytes bytes;
    std::string problem;
  } cases[] = {
      {"Empty", {}, "it is neither an icon file (.ico) nor a PNG picture"},
      {"CutShort", Bytes(good.begin(), good.begin() + 4), "it is neither an icon file (.ico) nor a PNG picture"},
      {"Cursor", cursor, "it is neither an icon file (.ico) nor a PNG picture"},
      {"NoImages", noImages, "the icon file holds no image"},
      {"WrongCount", tooManyImages,
       "the icon file is cut short: it names 20 images, but has no room for their entries"},
      {"PastTheEnd", with(6 + 12, 10000),
       "image 1 of 1 claims 200 bytes at offset 10000, outside the file's 222 bytes"},
      {"FourGigabytes", with(6 + 8, 0xFFFFFFFF), "image 1 of 1 claims 4294967295 bytes at offset 22"},
      {"ImageCutShort", Bytes(good.begin(), good.end() - 1),
       "image 1 of 1 claims 200 bytes at offset 22, outside the file's 221"},
      {"NoBitmap", noBitmap, "image 1 of 1 is neither a bitmap nor a PNG picture"},
      {"PngTooLarge", Png(300, 20), "an icon is at most 256 by 256 pixels, the picture is 300 by 20"},
      {"PngWithoutHeader", noHeader, "the PNG picture has no image header"},
  };
  for (const auto& test : cases) {
    EXPECT_THAT(
        [&] { ParseIconFile(test.bytes, "C:\\Site\\favicon.ico"); },
        ThrowsMessage<EIconError>(HasSubstr("C:\\Site\\favicon.ico cannot be the book's icon: " + test.problem)))
        << test.name;
  }
}

TEST(VersionResource, NumbersComeFromTheStartOfTheVersionText) {
  const struct {
    std::string text;
    std::array<std::uint16_t, 4> numbers;
  } cases[] = {
      {"2.1", {2, 1, 0, 0}},     {"3.0.7 beta", {3, 0, 7, 0}}, {"1.2.3.4.5", {1, 2, 3, 4}},
      {"10", {10, 0, 0, 0}},     {"v2", {0, 0, 0, 0}},         {"", {0, 0, 0, 0}},
      {"1.70000", {1, 0, 0, 0}}, {"2.", {2, 0, 0, 0}},         {"65535.0", {65535, 0, 0, 0}},
  };
  for (const auto& test : cases) EXPECT_EQ(VersionNumbers(test.text), test.numbers) << test.text;
}

// The fixed part carries the numbers; texts are UTF-16 (UTF-8 read as such, other bytes as
// Windows-1252); an empty company is left out.
TEST(VersionResource, HoldsTheFixedInfoAndTheTextsInUtf16) {
  const Bytes version = VersionResource({"Caf\xE9 Guide", "2.1", "Caf\xE9.exe", "", "\xC2\xA9 2026 Tarrowby"});
  ASSERT_GE(version.size(), 92u);
  EXPECT_EQ(LoadUint16(&version[0]), version.size());
  const std::size_t fixed = 40;  // 6 bytes of header, "VS_VERSION_INFO" and its zero, padding
  EXPECT_EQ(LoadUint32(&version[fixed]), 0xFEEF04BDu);
  EXPECT_EQ(LoadUint32(&version[fixed + 8]), 0x00020001u);  // 2.1
  EXPECT_EQ(LoadUint32(&version[fixed + 12]), 0u);          // .0.0
  const auto utf16 = [](std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text)
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)});
    return bytes;
  };
  const auto holds = [&](std::u16string_view text) {
    const Bytes wanted = utf16(text);
    return std::search(version.begin(), version.end(), wanted.begin(), wanted.end()) != version.end();
  };
  EXPECT_TRUE(holds(u"Caf\u00E9 Guide"));
  EXPECT_TRUE(holds(u"\u00A9 2026 Tarrowby"));
  EXPECT_TRUE(holds(u"000004b0"));
  EXPECT_TRUE(holds(u"2.1.0.0"));
  EXPECT_FALSE(holds(u"CompanyName"));
}

}  // namespace
