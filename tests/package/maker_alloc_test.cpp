// The codec cannot get its tables while a Leafbook is built: the build ends with the codec's
// message instead of writing an entry without its payload, and the previous Leafbook stays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

#include "compression/lzh.h"
#include "package/Maker_U1.h"
#include "tests/package/package_fixture.h"

using namespace compression;
using namespace package;
using namespace project;

namespace {

using ::testing::ThrowsMessage;

// Whether nothrow allocations (the codec's tables) fail.
bool tablesUnavailable = false;
}  // namespace

// Granted blocks come from the ordinary new, so the ordinary delete releases them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (tablesUnavailable) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

TEST_F(PackageTest, CompressorWithoutTablesEndsTheBuildAndKeepsThePreviousLeafbook) {
  WriteFileBytes(OutputPath(), "the author's good Leafbook");
  const std::vector<std::string> files = {AddFile("a.htm", ToBytes("<p>a</p>")), AddFile("b.htm", ToBytes("<p>b</p>"))};
  const std::vector<std::string> before = FolderListing();
  host_.beforeFile = [](std::size_t index) { tablesUnavailable = index == 1; };
  EXPECT_THAT([&] { Build(files); }, ThrowsMessage<ElzhException>("LZH : Cannot get memory for dictionary tables"));
  tablesUnavailable = false;
  EXPECT_EQ(ToText(ReadFileBytes(OutputPath())), "the author's good Leafbook");
  EXPECT_EQ(FolderListing(), before);
}

}  // namespace
