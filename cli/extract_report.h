#pragma once
// How the tool reports an extraction: each entry that could not be written on the error stream
// ("leafbook: entry 3 (C:\Book\a.htm): ..."), and, when asked, each file written on the output.

#include <cstddef>
#include <string>

#include "cli/console.h"
#include "package/extraction.h"
#include "package/leafbook_layout.h"

namespace cli {

class ExtractReport : public package::IExtractionObserver {
 public:
  // `bookName` stands for the Leafbook in messages; `layout` and `console` must outlive the
  // report.
  ExtractReport(const package::LeafbookLayout& layout, std::string bookName, Console& console, bool listWritten)
      : layout_(layout), bookName_(std::move(bookName)), console_(console), listWritten_(listWritten) {}

  void EntryDone(std::size_t index, const package::EntryOutcome& outcome) override;

 private:
  const package::LeafbookLayout& layout_;
  std::string bookName_;
  Console& console_;
  bool listWritten_;
};

}  // namespace cli
