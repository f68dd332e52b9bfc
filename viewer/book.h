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
  // keeps the pages' text between searches.
  search::BookSearch& Search();

 private:
  package::IByteSource* source_ = nullptr;
  package::LeafbookLayout layout_;
  compression::LzhDecoderTables tables_;
  EntryNames names_{{}};
  std::unique_ptr<search::BookSearch> search_;
};

// The message of the box that a damaged Leafbook gets, naming what is wrong.
std::string DamagedBookMessage(const package::LeafbookProblem& problem);

}  // namespace viewer
