#pragma once
// What building a Leafbook takes from a project, the same for the wizard's Create button and
// for `leafbook build`: the values that must be present, the one message when one is missing,
// the files that still exist, the viewer stub and the output path proposed when there is none.

#include <string>
#include <vector>

#include "project/UGlobal.h"
#include "project/project_settings.h"

namespace project {

// The message shown, whichever value is missing. It breaks its lines with CR LF.
extern const char* const kMissingValuesMessage;

// True when Files has at least one entry and ProductName, Version, HomePage, AboutText and
// OutputFile are not empty. Blanks, or a lone line break, count as a value.
bool HasEveryRequiredValue(const IProjectSettings& settings);

// The required values that are missing, named as the message names them ("Product name",
// "Product version", "Some files", "Home page", "About text", "Output file name"), in the
// message's order; empty when HasEveryRequiredValue.
std::vector<std::string> MissingValues(const IProjectSettings& settings);

// The listed files split by whether they exist now (a folder does not count as a file).
struct BuildFiles {
  std::vector<std::string> existing;  // the builder's file list, in list order
  std::vector<std::string> missing;   // gone since they were listed, in list order
};

// The Path of every entry of Files, each in `existing` or in `missing`.
BuildFiles CollectBuildFiles(const IProjectSettings& settings);

// What the author is told of listed files that no longer exist: the heading that fits (the
// build goes on without them, or, when none exists, nothing is built), then one path a line.
// The lines break with CR LF.
extern const char* const kMissingFilesHeading;
extern const char* const kNoFilesLeftHeading;
std::string MissingFilesMessage(const BuildFiles& files);

// The site's own icon: the listed file named favicon.ico (letters A to Z in any case) whose
// Folder is `folder` (with its trailing separator; A to Z compared without case); empty when
// there is none.
std::string SiteIconPath(const IProjectSettings& settings, const std::string& folder);

// The viewer stub: the data root followed by "extractor.sys".
std::string StubPath(const IDataRoot& dataRoot);

// The output path proposed for a product: the data root (not the product's folder) followed
// by the product name and ".exe".
std::string ProposedOutputPath(const IDataRoot& dataRoot, const std::string& productName);

}  // namespace project
