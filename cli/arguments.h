#pragma once
// A small command-line parser: "--name value", "--name=value", "--flag", and positional
// arguments, in any order; "--" ends the options (a file named "-h" is given as "-- -h").
// Wrong usage raises UsageError, which the tool reports with exit code 2.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "--help", and its short forms "-h" and, as Windows programs take it, "/?".
bool IsHelpOption(const std::string& arg);

class Arguments;

// --jobs N: 1 to 64; by default one job per processor. Raises UsageError for anything else.
unsigned JobsOption(const Arguments& arguments);

class Arguments {
 public:
  // `valueOptions` take a value, `flagOptions` do not; any other option is a usage error.
  // "-h" and "/?" stand for "--help" when it is one of `flagOptions`.
  Arguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
            const std::set<std::string>& flagOptions);

  std::optional<std::string> Value(const std::string& option) const;
  // The value of `option` as a whole decimal number from `least` to `most`; nothing when the
  // option is absent. Anything else raises UsageError(`wrong`).
  std::optional<unsigned long> Number(const std::string& option, unsigned long least, unsigned long most,
                                      const std::string& wrong) const;
  bool Flag(const std::string& option) const { return flags_.count(option) != 0; }
  // The one positional argument, named `what` in the error when it is missing or repeated.
  const std::string& Single(const std::string& what) const;
  // Every positional argument, in order.
  const std::vector<std::string>& Positionals() const { return positionals_; }

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
  std::vector<std::string> positionals_;
};

}  // namespace cli
