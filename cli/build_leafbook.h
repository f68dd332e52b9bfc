#pragma once
// The part of a build that `leafbook build` and `leafbook pack` share with the wizard's Create
// button: the check of the values with the wizard's message, the listed files that exist, the
// builder, the progress and the summary.

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/console.h"
#include "project/UGlobal.h"
#include "project/project_settings.h"

namespace cli {

// A message of the wizard's, whose lines end in CR LF, as console lines ending in LF.
std::string ConsoleText(const std::string& text);

// Whether `name` can be a product folder under `dataRoot`, as the wizard's Project page checks
// it; when not, writes the problem (project::ProductNameProblem) to the error stream.
bool ProductNameIsUsable(const std::string& name, const std::string& dataRoot, Console& console);

// Checks `settings` as Create does; when a value is missing, writes the wizard's message, a
// line naming the values missing and one line for each of `ignored` (product files passed over
// for their number of lines) to the error stream and returns kExitFailure. Otherwise builds the
// Leafbook at the settings' OutputFile from the listed files that exist, with the stub at
// `stubPath`, compressing up to `jobs` files at once; shows the progress and the summary and
// returns kExitSuccess. Errors of the builder (a stub or file that cannot be read, an output
// that cannot be written) are raised as the builder raises them.
int BuildLeafbook(const project::IProjectSettings& settings, const std::string& stubPath, unsigned jobs,
                  Console& console, const std::vector<project::IgnoredFile>& ignored = {});

}  // namespace cli
