#pragma once
// What the Leafbook builder needs from whoever runs it: the wizard implements this over its
// window, the command-line tool and the tests over plain values.

#include <string>
#include <vector>

#include "branding/brand.h"
#include "project/project_settings.h"

namespace package {

// What a book shows of itself in Explorer beyond the project's name and version.
struct BookFaceOptions {
  std::string iconPath;     // an .ico or .png file; empty: the viewer's own icon stays
  bool iconChosen = false;  // named by the author: a bad file fails the build; found in the
                            // site: a bad file is passed over with a warning
  std::string company;      // the version information's CompanyName; empty: left out
  std::string copyright;    // its LegalCopyright; empty: left out
};

class IMakerHost {
 public:
  virtual ~IMakerHost() = default;

  // The project's current values and the brand strings. The builder reads them while it
  // writes the header (after the stub is copied), never earlier.
  virtual const project::IProjectSettings& Settings() const = 0;
  virtual const branding::IBrandStrings& Brand() const = 0;

  // Called before each file, in this order: handle pending messages, then show the progress
  // position (0 to 99: the share of files already done, in percent).
  virtual void ProcessMessages() = 0;
  virtual void SetProgress(int position) = 0;

  // How many files may be compressed at once. With more than one, the next few files are
  // loaded and compressed on worker threads while each entry is written; the Leafbook is the
  // same byte for byte, and progress still comes before each file in list order.
  virtual unsigned CompressionJobs() const { return 1; }

  // Read once, before the stub is copied: the stub's copy gets the book's icon and version
  // information (the project's name and version) before the header follows it.
  virtual BookFaceOptions FaceOptions() const { return {}; }
  // A problem that does not stop the build (a stub whose resources are left as they are, a
  // site's icon that cannot be used): the host tells the author.
  virtual void Warn(const std::string& message) = 0;
};

// A host without a window: the values and brand strings it is given; progress goes nowhere.
// Both references must outlive the host.
class PlainMakerHost : public IMakerHost {
 public:
  PlainMakerHost(const project::IProjectSettings& settings, const branding::IBrandStrings& brand)
      : settings_(settings), brand_(brand) {}
  const project::IProjectSettings& Settings() const override { return settings_; }
  const branding::IBrandStrings& Brand() const override { return brand_; }
  void ProcessMessages() override {}
  void SetProgress(int) override {}
  void Warn(const std::string& message) override { warnings.push_back(message); }

  std::vector<std::string> warnings;  // every warning, in order

 private:
  const project::IProjectSettings& settings_;
  const branding::IBrandStrings& brand_;
};

}  // namespace package
