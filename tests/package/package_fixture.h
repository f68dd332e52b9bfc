#pragma once
// A folder with a stub and source files, a host that records what the builder asks of it, and
// helpers to build a Leafbook there and look at its bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "branding/brand.h"
#include "package/maker_host.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

// Records, in order, every brand string fetched ("brand Name", "brand Homepage", "brand Info"),
// every request to process messages ("messages") and every progress position ("progress 33").
class RecordingHost : public package::IMakerHost, public branding::IBrandStrings {
 public:
  project::ProjectRecord settings;
  std::string brandName = "Vellora";
  std::string brandHomepage = "https://www.example.com/vellora/";
  std::string brandInfo = "Made with Vellora";
  mutable std::vector<std::string> events;
  // Runs when the builder processes messages before file `index`.
  std::function<void(std::size_t index)> beforeFile;

  const project::IProjectSettings& Settings() const override { return settings; }
  const branding::IBrandStrings& Brand() const override { return *this; }
  void ProcessMessages() override;
  void SetProgress(int position) override { events.push_back("progress " + std::to_string(position)); }
  unsigned jobs = 1;
  unsigned CompressionJobs() const override { return jobs; }
  package::BookFaceOptions face;
  package::BookFaceOptions FaceOptions() const override { return face; }
  std::vector<std::string> warnings;
  void Warn(const std::string& message) override { warnings.push_back(message); }

  std::string Name() const override { return Fetched("Name", brandName); }
  std::string Homepage() const override { return Fetched("Homepage", brandHomepage); }
  std::string Info() const override { return Fetched("Info", brandInfo); }

 private:
  std::string Fetched(const std::string& what, const std::string& value) const {
    events.push_back("brand " + what);
    return value;
  }
  std::size_t filesStarted_ = 0;
};

class PackageTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a source file (through the platform's own file functions, so that a non-ASCII name
  // means the same bytes as for the builder) and returns its path.
  std::string AddFile(const std::string& name, const Bytes& content);
  // Builds a Leafbook from `files` at `output` (a name in the folder) and returns its bytes.
  Bytes Build(const std::vector<std::string>& files, const std::string& output = "book.exe");
  std::string OutputPath(const std::string& output = "book.exe") const { return dir_ / output; }
  // The names in the folder, sorted.
  std::vector<std::string> FolderListing() const;

  TempDir dir_;
  RecordingHost host_;
  Bytes stub_;
  std::string stubPath_;
};

// The payload that the compressor makes of `content`.
Bytes PayloadOf(const Bytes& content);
// The little-endian 32-bit integer at `offset`.
std::int32_t Int32At(const Bytes& bytes, std::size_t offset);
