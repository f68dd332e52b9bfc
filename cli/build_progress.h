#pragma once
// The builder's host for the command-line tool: the project's values and brand strings as
// given, and progress on the error stream. On a terminal one line is redrawn as a bar; on
// anything else (a log, a pipe) each file gets a line of its own.

#include <string>
#include <vector>

#include "cli/console.h"
#include "package/maker_host.h"

namespace cli {

class BuildProgress : public package::IMakerHost {
 public:
  // `files` is the builder's file list: the n-th progress call is about the n-th file.
  BuildProgress(const project::IProjectSettings& settings, const branding::IBrandStrings& brand,
                std::vector<std::string> files, unsigned jobs, package::BookFaceOptions face, Console& console)
      : settings_(settings),
        brand_(brand),
        files_(std::move(files)),
        jobs_(jobs),
        face_(std::move(face)),
        console_(console) {}
  BuildProgress(const BuildProgress&) = delete;
  BuildProgress& operator=(const BuildProgress&) = delete;
  // Ends a bar's line that Finish did not end (the build failed).
  ~BuildProgress() override;

  const project::IProjectSettings& Settings() const override { return settings_; }
  const branding::IBrandStrings& Brand() const override { return brand_; }
  void ProcessMessages() override {}
  void SetProgress(int position) override;
  unsigned CompressionJobs() const override { return jobs_; }
  package::BookFaceOptions FaceOptions() const override { return face_; }
  // "leafbook: warning: ..." on the error stream.
  void Warn(const std::string& message) override;
  // Shows the full bar and ends its line on a terminal.
  void Finish();

 private:
  void Redraw(const std::string& line);

  const project::IProjectSettings& settings_;
  const branding::IBrandStrings& brand_;
  std::vector<std::string> files_;
  unsigned jobs_;
  package::BookFaceOptions face_;
  Console& console_;
  std::size_t next_ = 0;
  bool barShown_ = false;
  std::size_t shownWidth_ = 0;  // columns of the line drawn last
};

}  // namespace cli
