// The leafbook command-line tool.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/console_output.h"
#include "platform/errors.h"
#include "platform/program_arguments.h"
#include "platform/system.h"
#include "platform/visible_text.h"

namespace {

// Routes a standard stream through the console's own buffer while it lives (a Windows
// console is handed UTF-16); elsewhere it leaves the stream as it is.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, platform::StandardStream which)
      : stream_(stream), buffer_(platform::ConsoleBuffer(which)) {
    if (buffer_) original_ = stream_.rdbuf(buffer_.get());
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;
  ~ConsoleStream() {
    if (!buffer_) return;
    stream_.flush();
    stream_.rdbuf(original_);
  }

 private:
  std::ostream& stream_;
  std::unique_ptr<std::streambuf> buffer_;
  std::streambuf* original_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const ConsoleStream out(std::cout, platform::StandardStream::Output);
  const ConsoleStream err(std::cerr, platform::StandardStream::Error);
  std::vector<std::string> args;
  try {
    args = platform::ProgramArguments(argc, argv);
  } catch (const platform::Exception& error) {
    // A name that the system cannot hand to the file functions: the work cannot be done.
    std::cerr << "leafbook: " << platform::VisibleText(error.Message()) << "\n";
    return cli::kExitFailure;
  }
  cli::Console console{std::cout, std::cerr, platform::StandardErrorIsTerminal(), platform::StandardOutputShowsBold()};
  const int code = cli::RunLeafbook(args, console);
  // Output that could not be written (a full disk, a closed pipe) is a failure of the work.
  if (!std::cout.flush()) {
    std::cerr << "leafbook: cannot write to standard output\n";
    return code == cli::kExitSuccess ? cli::kExitFailure : code;
  }
  return code;
}
