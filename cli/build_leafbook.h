#pragma once
// The part of a build that `leafbook build` and `leafbook pack` share with the wizard's Create
// button: the check of the values with the wizard's message, the listed files that exist, the
// builder, the progress and the summary.

#include <map>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/console.h"
#include "package/maker_host.h"
#include "project/UGlobal.h"
#include "project/project_settings.h"

namespace cli {

// A message of the wizard's, whose lines end in CR LF, as console lines ending in LF.
std::string ConsoleText(const std::string& text);

// Whether `name` can be a product folder under `dataRoot`, as the wizard's Project page checks
// it; when not, writes the problem (project::ProductNameProblem) to the error stream.
bool ProductNameIsUsable(const std::string& name, const std::string& dataRoot, Console& console);

// The value options of `build` and `pack` that set the book's face (--icon, --company,
// --copyright).
extern const char* const kFaceOptions[3];

// The face that `arguments` give the book; without --icon, `siteIcon` (a favicon.ico found in
// the site, which may be empty).
package::BookFaceOptions FaceOptionsOf(const Arguments& arguments, const std::string& siteIcon);

// How the author gives each value that Create checks, by the value's name as
// project::MissingValues names it ("About text": "--about or --about-file").
using ValueOptions = std::map<std::string, std::string>;

// Checks `settings` as Create does; when a value is missing, writes a line naming the values
// missing, each with the option of `options` that gives it (a value without one comes from the
// product folder: a line says to enter it in the wizard), and one line for each of `ignored`
// (product files passed over for their number of lines) to the error stream and returns
// kExitFailure. Otherwise builds the Leafbook at the settings' OutputFile from the listed files
// that exist, with the stub at `stubPath` and the book's `face`, compressing up to `jobs` files
// at once; shows the progress, warnings and the summary and returns kExitSuccess. Errors of the
// builder (a stub or file that cannot be read, an output that cannot be written, an icon that
// cannot be used) are raised as the builder raises them.
int BuildLeafbook(const project::IProjectSettings& settings, const std::string& stubPath, unsigned jobs,
                  const package::BookFaceOptions& face, const ValueOptions& options, Console& console,
                  const std::vector<project::IgnoredFile>& ignored = {});

}  // namespace cli
