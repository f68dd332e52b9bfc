// leafbook verify: the strict reader over the whole file, every payload expanded, on as many
// threads as --jobs says.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "compression/lzh.h"
#include "package/leafbook_reader.h"
#include "platform/ordered_jobs.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

// Every entry expanded on its thread's tables; the first damaged one, in entry order, raised as
// the reader raises it.
class Verification final : public platform::IOrderedWork {
 public:
  Verification(package::IByteSource& source, const package::LeafbookLayout& layout, std::string name, unsigned jobs)
      : source_(source), layout_(layout), name_(std::move(name)), checks_(layout.entries.size()), tables_(jobs) {
    if (!tables_.Made()) throw compression::ElzhException(compression::kLzhAllocFailedMessage);
  }

  void Make(std::size_t index, unsigned job) override {
    package::ExpandedFile file;
    Check& check = checks_[index];
    check.sound = package::ExpandEntry(source_, layout_, index, tables_[job], file, check.problem);
    check.size = file.size;
  }
  void Take(std::size_t index) override {
    if (!checks_[index].sound) package::RaiseProblem(name_, checks_[index].problem);
    expanded_ += checks_[index].size;
  }
  std::int64_t Cost(std::size_t index) const override { return layout_.entries[index].PayloadLength; }

  std::int64_t Expanded() const { return expanded_; }

 private:
  struct Check {
    bool sound = false;
    std::int32_t size = 0;
    package::LeafbookProblem problem;
  };

  package::IByteSource& source_;
  const package::LeafbookLayout& layout_;
  const std::string name_;
  std::vector<Check> checks_;
  package::JobTables tables_;
  std::int64_t expanded_ = 0;
};

}  // namespace

int RunVerify(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--jobs"}, {"--help"});
  if (arguments.Flag("--help")) {
    console.out << VerifyUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  platform::ThreadedRunner runner(JobsOption(arguments));
  package::FileSource source(path);
  const package::LeafbookReader reader(source, path);
  Verification verification(source, reader.Layout(), path, runner.Jobs());
  runner.Run(reader.Entries().size(), verification);
  console.out << platform::VisibleText(path) << ": sound, " << reader.Entries().size() << " entries, "
              << verification.Expanded() << " bytes expanded\n";
  return kExitSuccess;
}

}  // namespace cli
