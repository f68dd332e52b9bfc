#pragma once
// A Leafbook made in memory from a spec and opened, as the viewer's Win32 tests use it: the
// window's tests show it, the protocol's tests serve it through our scheme (Serve), which stays
// registered for it until the book goes.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/leafbook_bytes.h"
#include "viewer/book.h"
#include "viewer/win32/book_protocol.h"

namespace viewer::win32 {

class TestBook {
 public:
  explicit TestBook(BookSpec spec) : spec_(std::move(spec)), source_(ComposeLeafbook(spec_)) {
    package::LeafbookProblem problem;
    opened_ = book_.Open(source_, problem);
    EXPECT_TRUE(opened_) << problem.Describe();
  }
  ~TestBook() {
    if (served_) UnregisterBookProtocol();
  }
  TestBook(const TestBook&) = delete;
  TestBook& operator=(const TestBook&) = delete;

  // Registers our scheme for this book; a test serves one book at a time.
  void Serve() {
    ASSERT_TRUE(opened_);
    ASSERT_EQ(RegisterBookProtocol(book_), S_OK);
    served_ = true;
  }

  Book& Opened() { return book_; }
  // The bytes of the book's entry `index`, as they were packed.
  const Bytes& EntryBytes(std::size_t index) const { return spec_.files[index].second; }

 private:
  BookSpec spec_;
  MemoryBytes source_;
  Book book_;
  bool opened_ = false;
  bool served_ = false;
};

}  // namespace viewer::win32
