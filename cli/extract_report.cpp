#include "cli/extract_report.h"

#include "package/leafbook_reader.h"
#include "platform/visible_text.h"

namespace cli {

void ExtractReport::EntryDone(std::size_t index, const package::EntryOutcome& outcome) {
  using Status = package::EntryOutcome::Status;
  if (outcome.status == Status::Written) {
    if (listWritten_) console_.out << platform::VisibleText(outcome.name) << "\n";
    return;
  }
  std::string message = outcome.message;
  if (outcome.status == Status::Exists) message += " (--force replaces it)";
  if (outcome.status == Status::Damaged) message = package::ProblemMessage(bookName_, outcome.problem);
  console_.err << "leafbook: entry " << index << " (" << platform::VisibleText(layout_.entries[index].Path)
               << "): " << platform::VisibleText(message) << "\n";
}

}  // namespace cli
