// The codec's tables cannot be obtained: the run raises before it reads or writes anything,
// and the stream classes turn that into a false result with an empty output.

#include <gtest/gtest.h>

#include <new>

#include "compression/SECompress.h"
#include "compression/lzh_U1.h"
#include "tests/compression/lzh_io.h"

namespace {
// Counts down the nothrow array allocations still allowed; negative means no limit.
int allocationsAllowed = -1;
}  // namespace

// The codec obtains its tables with nothrow array new; this program's replacement can fail it.
// Granted blocks come from the ordinary array new, so the ordinary delete[] releases them.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (allocationsAllowed == 0) return nullptr;
  if (allocationsAllowed > 0) --allocationsAllowed;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

class LzhTablesUnavailable : public testing::TestWithParam<int> {
 protected:
  void TearDown() override { allocationsAllowed = -1; }
};

// Each of the seven tables failing in turn.
TEST_P(LzhTablesUnavailable, CodecRaisesBeforeTouchingItsInput) {
  const Bytes input = ToBytes("abc");
  for (bool encoding : {true, false}) {
    VectorSource source{input};
    VectorSink sink;
    allocationsAllowed = GetParam();
    try {
      if (encoding)
        LzhEncode(source.Proc(), sink.Proc());
      else
        LzhDecode(3, source.Proc(), sink.Proc());
      ADD_FAILURE() << "no error";
    } catch (const ElzhException& error) {
      EXPECT_STREQ(error.what(), "LZH : Cannot get memory for dictionary tables");
    }
    allocationsAllowed = -1;
    EXPECT_EQ(source.position, 0u);
    EXPECT_TRUE(sink.data.empty());
  }
}

TEST_P(LzhTablesUnavailable, CompressAndExpandReturnFalseWithEmptyOutput) {
  const Bytes input = ToBytes("abcdefgh");
  platform::MemoryStream output;
  output.Write("old", 3);
  TCustom_lzh lzh;
  lzh.InputData = input.data();
  lzh.InputSize = static_cast<std::int32_t>(input.size());
  lzh.OutputStream = &output;
  allocationsAllowed = GetParam();
  EXPECT_FALSE(lzh.Compress());
  EXPECT_EQ(output.Size(), 0);
  allocationsAllowed = GetParam();
  EXPECT_FALSE(lzh.Expand());
  EXPECT_EQ(output.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachTable, LzhTablesUnavailable, testing::Range(0, 7));

}  // namespace
