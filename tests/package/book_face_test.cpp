// The builder gives the stub's copy the book's face: a book on a small PE stub carries the
// version information and icon, reads back as before, and has a checksum over the whole file;
// the stub's file is never touched, and an icon that cannot be used is handled as promised.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "package/Maker_U1.h"
#include "package/byte_source.h"
#include "package/icon_file.h"
#include "package/leafbook_reader.h"
#include "package/pe_checksum.h"
#include "package/pe_format.h"
#include "package/pe_resources.h"
#include "tests/package/package_fixture.h"
#include "tests/support/signed_pe.h"

using namespace package;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

class BookFaceTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    stub_ = PeImageWithSections(PeKind::Pe32, {{".text", Bytes(700, 0xC3), 0x60000020},
                                               {".rsrc", Bytes(16, 0), 0x40000040, 2},
                                               {".reloc", Bytes(12, 0), 0x42000040, 5}});
    stubPath_ = AddFile("extractor.sys", stub_);
    host_.settings.Set(project::ProjectField::ProductName, "Field Guide");
    host_.settings.Set(project::ProjectField::Version, "2.1");
    page_ = AddFile("index.htm", ToBytes("<html><body>Welcome</body></html>"));
    const Bytes icon = SmallIconFile(16);
    icon_ = AddFile("favicon.ico", icon);
  }

  // The resources of the stub's copy at the head of `book`.
  static ResourceTree StubResources(const Bytes& book) {
    ResourceTree tree;
    EXPECT_EQ(ReadResourceTree(book, tree), "");
    return tree;
  }

  std::string page_;
  std::string icon_;
};

TEST_F(BookFaceTest, TheStubsCopyCarriesTheVersionIconAndAChecksumOverTheBook) {
  host_.face.iconPath = icon_;
  const Bytes book = Build({page_});
  EXPECT_EQ(ReadFileBytes(stubPath_), stub_) << "the stub's file is never touched";
  EXPECT_TRUE(host_.warnings.empty());

  const ResourceTree tree = StubResources(book);
  ASSERT_NE(ResourceById(tree, kVersionResourceType, 1), nullptr);
  const Resource* group = ResourceById(tree, kIconGroupResourceType, 1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(LoadUint16(&group->languages.at(0).bytes[4]), 1);

  MemorySource source(book);
  LeafbookReader reader(source, "book.exe");
  ASSERT_EQ(reader.Entries().size(), 1u);
  EXPECT_EQ(reader.Extract(0), ReadFileBytes(page_));
  EXPECT_EQ(reader.Header().Text(HeaderText::ProductName), "Field Guide");

  const std::size_t field = LoadUint32(&book[kPeNewHeaderPointer]) + 4 + kCoffHeaderSize + kOptionalChecksumField;
  Bytes zeroed = book;
  StoreUint32(&zeroed[field], 0);
  PeChecksum checksum;
  checksum.Add(zeroed.data(), static_cast<std::int64_t>(zeroed.size()));
  EXPECT_EQ(LoadUint32(&book[field]), checksum.Value());
}

// The icon that the author chose must be usable: else the build fails and writes nothing. A
// favicon.ico merely found in the site is passed over with a warning.
TEST_F(BookFaceTest, AnUnusableIconFailsTheBuildOnlyWhenChosen) {
  const std::string broken = AddFile("broken.ico", ToBytes("not an icon"));
  host_.face.iconPath = broken;
  host_.face.iconChosen = true;
  EXPECT_THAT([&] { Build({page_}); },
              ThrowsMessage<EIconError>(HasSubstr(broken + " cannot be the book's icon: it is neither")));
  EXPECT_FALSE(std::filesystem::exists(OutputPath()));

  host_.face.iconChosen = false;
  const Bytes book = Build({page_});
  ASSERT_EQ(host_.warnings.size(), 1u);
  EXPECT_THAT(host_.warnings[0], HasSubstr(broken + " cannot be the book's icon"));
  EXPECT_THAT(host_.warnings[0], HasSubstr("the book keeps the viewer's icon"));
  const ResourceTree tree = StubResources(book);
  EXPECT_EQ(ResourceById(tree, kIconGroupResourceType, 1), nullptr);
  EXPECT_NE(ResourceById(tree, kVersionResourceType, 1), nullptr);
}

// A signed stub is copied unchanged; the builder's hosts warn of its signature (signed_stub.h).
TEST_F(BookFaceTest, ASignedStubIsCopiedUnchanged) {
  stub_ = WithCertificateTable(stub_);
  stubPath_ = AddFile("signed.sys", stub_);
  host_.face.iconPath = icon_;
  const Bytes book = Build({page_});
  EXPECT_EQ(Bytes(book.begin(), book.begin() + static_cast<std::ptrdiff_t>(stub_.size())), stub_);
  EXPECT_TRUE(host_.warnings.empty());
}

// A stub whose resources cannot be rewritten is copied unchanged, with a warning saying why.
TEST_F(BookFaceTest, AStubThatCannotBeRewrittenIsCopiedUnchangedWithAWarning) {
  stub_ = PeImageWithSections(PeKind::Pe32Plus, {{".text", Bytes(700, 0xC3), 0x60000020}});
  stubPath_ = AddFile("plain.sys", stub_);
  const Bytes book = Build({page_});
  EXPECT_EQ(Bytes(book.begin(), book.begin() + static_cast<std::ptrdiff_t>(stub_.size())), stub_);
  EXPECT_EQ(host_.warnings, std::vector<std::string>{"The viewer stub " + stubPath_ +
                                                     " keeps its own icon and version information in this Leafbook: "
                                                     "it has no resources."});
}

}  // namespace
