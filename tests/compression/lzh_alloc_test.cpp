// The codec's tables cannot be obtained: the run raises before it reads or writes anything,
// and the stream classes turn that into a false result with an empty output.

#include <gtest/gtest.h>

#include <new>

#include "compression/SECompress.h"
#include "compression/lzh_U1.h"
#include "tests/compression/lzh_io.h"

using namespace compression;

namespace {
// Counts down the nothrow allocations still allowed; negative means no limit.
int allocationsAllowed = -1;
}  // namespace

// The codec obtains its tables with nothrow new; this program's replacement can fail it.
// Granted blocks come from the ordinary new, so the ordinary delete releases them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (allocationsAllowed == 0) return nullptr;
  if (allocationsAllowed > 0) --allocationsAllowed;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// Fails each allocation of a run in turn (the first, then the second, ...) until a run gets
// all it needs; `attempt` is told how many allocations are allowed and whether it failed.
template <class Attempt>
void FailEachAllocationInTurn(Attempt attempt) {
  for (int allowed = 0;; ++allowed) {
    ASSERT_LT(allowed, 100) << "a run that never stops allocating";
    allocationsAllowed = allowed;
    const bool failed = attempt(allowed);
    allocationsAllowed = -1;
    if (!failed) {
      EXPECT_GT(allowed, 0);
      return;
    }
  }
}

TEST(LzhTablesUnavailable, CodecRaisesBeforeTouchingItsInput) {
  const Bytes input = ToBytes("abc");
  for (bool encoding : {true, false}) {
    FailEachAllocationInTurn([&](int allowed) {
      VectorSource source{input};
      VectorSink sink;
      try {
        if (encoding)
          LzhEncode(source.Proc(), sink.Proc());
        else
          LzhDecode(3, source.Proc(), sink.Proc());
        return false;
      } catch (const ElzhException& error) {
        EXPECT_STREQ(error.what(), "LZH : Cannot get memory for dictionary tables");
        EXPECT_EQ(source.position, 0u) << allowed;
        EXPECT_TRUE(sink.data.empty()) << allowed;
        return true;
      }
    });
  }
}

TEST(LzhTablesUnavailable, CompressAndExpandReturnFalseWithEmptyOutput) {
  const Bytes input = ToBytes("abcdefgh");
  platform::MemoryStream payload;
  {
    TCustom_lzh lzh;
    lzh.InputData = input.data();
    lzh.InputSize = static_cast<std::int32_t>(input.size());
    lzh.OutputStream = &payload;
    ASSERT_TRUE(lzh.Compress());
  }
  for (bool compressing : {true, false}) {
    FailEachAllocationInTurn([&](int allowed) {
      platform::MemoryStream output;
      output.Write("old", 3);
      TCustom_lzh lzh;
      lzh.InputData = compressing ? input.data() : payload.Memory();
      lzh.InputSize = static_cast<std::int32_t>(compressing ? input.size() : payload.Size());
      lzh.OutputStream = &output;
      const bool ok = compressing ? lzh.Compress() : lzh.Expand();
      if (!ok) {
        EXPECT_EQ(output.Size(), 0) << allowed;
      }
      return !ok;
    });
  }
}

}  // namespace
