// leafbook extract: every entry of a Leafbook written below a folder, safely.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "cli/visible_text.h"
#include "package/extraction.h"
#include "package/leafbook_reader.h"
#include "package/platform_extraction.h"
#include "platform/errors.h"

namespace cli {

namespace {

// Names each written file on the output and each entry left out on the error stream.
class ExtractReport : public package::IExtractionObserver {
 public:
  ExtractReport(const package::LeafbookReader& reader, const std::string& bookName, Console& console)
      : reader_(reader), bookName_(bookName), console_(console) {}

  void EntryDone(std::size_t index, const package::EntryOutcome& outcome) override {
    using Status = package::EntryOutcome::Status;
    if (outcome.status == Status::Written) {
      console_.out << VisibleText(outcome.name) << "\n";
      return;
    }
    std::string message = outcome.message;
    if (outcome.status == Status::Exists) message += " (--force replaces it)";
    if (outcome.status == Status::Damaged) message = package::ProblemMessage(bookName_, outcome.problem);
    console_.err << "leafbook: entry " << index << " (" << VisibleText(reader_.Entries()[index].Path)
                 << "): " << VisibleText(message) << "\n";
  }

 private:
  const package::LeafbookReader& reader_;
  const std::string& bookName_;
  Console& console_;
};

}  // namespace

int RunExtract(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--to"}, {"--force", "--help"});
  if (arguments.Flag("--help")) {
    console.out << ExtractUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  const auto root = arguments.Value("--to");
  if (!root || root->empty()) throw UsageError("missing --to DIR");

  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  package::PlatformExtractionFolder folder(*root);
  ExtractReport report(reader, path, console);
  package::ExtractionCounts counts;
  std::string problem;
  if (!package::ExtractEntries(source, reader.Layout(), folder, arguments.Flag("--force"), report, counts, problem))
    throw platform::Exception(problem);
  console.out << "Extracted " << counts.written << " of " << reader.Entries().size() << " entries to " << *root << "\n";
  return counts.failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace cli
