#pragma once
// The builder's host for the command-line tool: the project's values and brand strings as
// given, and progress on the error stream. On a terminal one line is redrawn as a bar; on
// anything else (a log, a pipe) each file gets a line of its own.

#include <string>
#include <vector>

#include "cli/console.h"
#include "package/MakerHost.h"

class BuildProgress : public IMakerHost {
 public:
  // `files` is the builder's file list: the n-th progress call is about the n-th file.
  BuildProgress(const IProjectSettings& settings, const branding::IBrandStrings& brand, std::vector<std::string> files,
                unsigned jobs, Console& console)
      : settings_(settings), brand_(brand), files_(std::move(files)), jobs_(jobs), console_(console) {}

  const IProjectSettings& Settings() const override { return settings_; }
  const branding::IBrandStrings& Brand() const override { return brand_; }
  void ProcessMessages() override {}
  void SetProgress(int position) override;
  unsigned CompressionJobs() const override { return jobs_; }
  // Ends the bar's line on a terminal.
  void Finish();

 private:
  const IProjectSettings& settings_;
  const branding::IBrandStrings& brand_;
  std::vector<std::string> files_;
  unsigned jobs_;
  Console& console_;
  std::size_t next_ = 0;
  bool barShown_ = false;
};
