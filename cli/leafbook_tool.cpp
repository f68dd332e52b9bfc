#include <exception>
#include <map>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "platform/errors.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

using Command = int (*)(const std::vector<std::string>&, Console&);

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"build", RunBuild},     {"pack", RunPack}, {"list", RunList},   {"verify", RunVerify},
      {"extract", RunExtract}, {"view", RunView}, {"serve", RunServe}, {"search", RunSearch}};
  return commands;
}

}  // namespace

int RunLeafbook(const std::vector<std::string>& args, Console& console) {
  if (args.empty()) {
    console.err << "leafbook: missing command\n" << ToolUsage();
    return kExitUsage;
  }
  if (IsHelpOption(args[0])) {
    console.out << ToolUsage();
    return kExitSuccess;
  }
  if (args[0] == "--version") {
    console.out << "leafbook " << kToolVersion << "\n";
    return kExitSuccess;
  }
  std::string name = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (name == "help") {
    if (rest.empty()) {
      console.out << ToolUsage();
      return kExitSuccess;
    }
    name = rest[0];
    rest = {"--help"};
  }
  const auto command = Commands().find(name);
  try {
    if (command == Commands().end()) throw UsageError("unknown command " + name);
    return command->second(rest, console);
  } catch (const UsageError& error) {
    console.err << "leafbook: " << platform::VisibleText(error.what()) << "\n"
                << "Try 'leafbook " << (command == Commands().end() ? "" : platform::VisibleText(name) + " ")
                << "--help'.\n";
    return kExitUsage;
  } catch (const platform::Exception& error) {
    console.err << "leafbook: " << platform::VisibleText(error.Message()) << "\n";
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    console.err << "leafbook: out of memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    // What the system refuses outside our own errors (a thread that cannot start, say) is a
    // failure of the work too.
    console.err << "leafbook: " << platform::VisibleText(error.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace cli
