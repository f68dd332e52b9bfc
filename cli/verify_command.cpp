// leafbook verify: the strict reader over the whole file, every payload expanded.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "package/leafbook_reader.h"
#include "platform/visible_text.h"

namespace cli {

int RunVerify(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {}, {"--help"});
  if (arguments.Flag("--help")) {
    console.out << VerifyUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  std::int64_t expanded = 0;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i)
    expanded += static_cast<std::int64_t>(reader.Extract(i).size());
  console.out << platform::VisibleText(path) << ": sound, " << reader.Entries().size() << " entries, " << expanded
              << " bytes expanded\n";
  return kExitSuccess;
}

}  // namespace cli
