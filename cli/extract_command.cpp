// leafbook extract: every entry of a Leafbook written below a folder, safely, the entries
// expanded on as many threads as --jobs says.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/extract_report.h"
#include "cli/usage.h"
#include "package/extraction.h"
#include "package/leafbook_reader.h"
#include "package/platform_extraction.h"
#include "platform/errors.h"
#include "platform/ordered_jobs.h"
#include "platform/visible_text.h"

namespace cli {

int RunExtract(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--to", "--jobs"}, {"--force", "--help"});
  if (arguments.Flag("--help")) {
    console.out << ExtractUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  const auto root = arguments.Value("--to");
  if (!root || root->empty()) throw UsageError("missing --to DIR");
  platform::ThreadedRunner runner(JobsOption(arguments));

  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  package::PlatformExtractionFolder folder(*root);
  ExtractReport report(reader.Layout(), path, console, true);
  package::ExtractionCounts counts;
  std::string problem;
  if (!package::ExtractEntries(source, reader.Layout(), folder, arguments.Flag("--force"), report, counts, problem,
                               &runner))
    throw platform::Exception(problem);
  console.out << "Extracted " << counts.written << " of " << reader.Entries().size() << " entries to "
              << platform::VisibleText(*root) << "\n";
  return counts.failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace cli
