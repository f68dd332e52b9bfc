#include "viewer/book.h"

namespace viewer {

bool Book::Open(package::IByteSource& source, package::LeafbookProblem& problem) {
  if (!package::ReadLeafbookLayout(source, layout_, problem)) return false;
  source_ = &source;
  names_ = EntryNames(package::EntryPaths(layout_));
  return true;
}

bool Book::Expand(std::size_t index, package::ExpandedFile& file, package::LeafbookProblem& problem) {
  return Expand(index, tables_, file, problem);
}

bool Book::Expand(std::size_t index, compression::LzhDecoderTables& tables, package::ExpandedFile& file,
                  package::LeafbookProblem& problem) const {
  return package::ExpandEntry(*source_, layout_, index, tables, file, problem);
}

search::BookSearch& Book::Search() {
  if (!search_) {
    search_ = std::make_unique<search::BookSearch>(*source_, layout_, names_.All());
    if (searchRunner_ != nullptr) search_->ReadWith(*searchRunner_);
  }
  return *search_;
}

std::string DamagedBookMessage(const package::LeafbookProblem& problem) {
  return "This Leafbook is damaged and cannot be opened: " + problem.Describe();
}

}  // namespace viewer
