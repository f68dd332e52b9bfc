#pragma once
// One open Leafbook as the viewer sees it: the checked layout of its appended part, the names
// of its entries, and their files expanded on demand. Nothing is expanded ahead: opening reads
// the trailer, the header and the entries' fixed fields, however large the payloads are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/leafbook_layout.h"
#include "search/book_search.h"
#include "viewer/entry_names.h"

namespace viewer {

// Keeps the threads that use one book's search from using it at once: the search keeps the
// pages' text and its decoder tables between requests. Each platform gives its own lock; a
// book used by one thread needs none. Taking and releasing are const: the lock state may be kept
// outside the object (a constant object then lives in read-only memory).
class SearchLock {
 public:
  virtual void Lock() const = 0;
  virtual void Unlock() const = 0;

 protected:
  ~SearchLock() = default;
};

class Book {
 public:
  // Reads and checks the layout of the Leafbook in `source`, which must outlive the book.
  // False, with what is wrong in `problem`, when the appended part is absent or damaged.
  bool Open(package::IByteSource& source, package::LeafbookProblem& problem);

  const package::LeafbookHeader& Header() const { return layout_.header; }
  const std::string& Text(package::HeaderText text) const { return layout_.header.Text(text); }
  const std::vector<package::LeafbookEntry>& Entries() const { return layout_.entries; }
  const EntryNames& Names() const { return names_; }
  const package::LeafbookLayout& Layout() const { return layout_; }

  // The file of entry `index`, expanded and checked, into `file`. False, with what is wrong in
  // `problem`, when its payload is damaged, cannot be read or does not fit in memory.
  bool Expand(std::size_t index, package::ExpandedFile& file, package::LeafbookProblem& problem);
  // The same with the decoder's tables in `tables`: several threads may expand entries at
  // once, each with tables of its own, as long as the source may be read from several threads.
  bool Expand(std::size_t index, compression::LzhDecoderTables& tables, package::ExpandedFile& file,
              package::LeafbookProblem& problem) const;

  // The book-wide search over this book's pages, made at its first use (after Open), which
  // keeps the pages' text between searches. A thread holds a SearchUse of the book meanwhile.
  search::BookSearch& Search();
  // The lock that each SearchUse holds, when several threads search this book.
  void ShareSearch(const SearchLock& lock) { searchLock_ = &lock; }
  // The threads that the search's first reading uses (see search::BookSearch::ReadWith); set
  // before the search's first use.
  void ReadSearchWith(platform::IWorkRunner& runner) { searchRunner_ = &runner; }

 private:
  package::IByteSource* source_ = nullptr;
  package::LeafbookLayout layout_;
  compression::LzhDecoderTables tables_;
  EntryNames names_{{}};
  std::unique_ptr<search::BookSearch> search_;
  const SearchLock* searchLock_ = nullptr;
  platform::IWorkRunner* searchRunner_ = nullptr;

  friend class SearchUse;
};

// Holds the book's search lock, if it has one, from construction to destruction.
class SearchUse {
 public:
  explicit SearchUse(Book& book) : lock_(book.searchLock_) {
    if (lock_ != nullptr) lock_->Lock();
  }
  ~SearchUse() {
    if (lock_ != nullptr) lock_->Unlock();
  }
  SearchUse(const SearchUse&) = delete;
  SearchUse& operator=(const SearchUse&) = delete;

 private:
  const SearchLock* lock_;
};

// The message of the box that a damaged Leafbook gets, naming what is wrong.
std::string DamagedBookMessage(const package::LeafbookProblem& problem);

}  // namespace viewer
