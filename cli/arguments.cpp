#include "cli/arguments.h"

#include <algorithm>
#include <thread>

namespace cli {

bool IsHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "/?"; }

Arguments::Arguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && IsHelpOption(arg) && flagOptions.count("--help") != 0) {
      flags_.insert("--help");
      continue;
    }
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (valueOptions.count(name) != 0) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        throw UsageError("option " + name + " needs a value");
      }
      if (!values_.emplace(name, value).second) throw UsageError("option " + name + " is given twice");
    } else if (flagOptions.count(name) != 0 && equals == std::string::npos) {
      flags_.insert(name);
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
  const auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

const std::string& Arguments::Single(const std::string& what) const {
  if (positionals_.empty()) throw UsageError("missing " + what);
  if (positionals_.size() > 1) throw UsageError("unexpected argument " + positionals_[1]);
  return positionals_[0];
}

std::optional<unsigned long> Arguments::Number(const std::string& option, unsigned long least, unsigned long most,
                                               const std::string& wrong) const {
  const auto value = Value(option);
  if (!value) return std::nullopt;
  std::size_t used = 0;
  unsigned long number = 0;
  try {
    number = std::stoul(*value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != value->size() || number < least || number > most) throw UsageError(wrong);
  return number;
}

unsigned JobsOption(const Arguments& arguments) {
  const auto jobs = arguments.Number("--jobs", 1, 64, "--jobs takes a number from 1 to 64");
  if (!jobs) return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(*jobs);
}

}  // namespace cli
