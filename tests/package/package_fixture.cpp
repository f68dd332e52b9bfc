#include "tests/package/package_fixture.h"

#include <algorithm>
#include <filesystem>

#include "compression/SECompress.h"
#include "package/Maker_U1.h"
#include "package/leafbook_format.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "tests/support/corpus.h"

using namespace compression;
using namespace package;
using namespace project;

void RecordingHost::ProcessMessages() {
  events.emplace_back("messages");
  if (beforeFile) beforeFile(filesStarted_);
  ++filesStarted_;
}

void PackageTest::SetUp() {
  stub_ = corpus::ExecutableLike(1500, 7);
  stub_[0] = 'M';
  stub_[1] = 'Z';
  stubPath_ = AddFile("extractor.sys", stub_);
}

void PackageTest::TearDown() {
  platform::testing::SetReadFault(-1);
  platform::testing::SetWriteFault(-1);
}

std::string PackageTest::AddFile(const std::string& name, const Bytes& content) {
  std::string path = dir_ / name;
  platform::FileStream file = platform::FileStream::Create(path);
  file.WriteBuffer(content.data(), static_cast<std::int64_t>(content.size()));
  file.Close();
  return path;
}

Bytes PackageTest::Build(const std::vector<std::string>& files, const std::string& output) {
  TMaker maker(stubPath_, files, OutputPath(output), host_);
  maker.Build();
  return ReadFileBytes(OutputPath(output));
}

std::vector<std::string> PackageTest::FolderListing() const {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir_.Path()))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes PayloadOf(const Bytes& content) {
  platform::MemoryStream source, payload;
  source.Write(content.data(), static_cast<std::int64_t>(content.size()));
  EXPECT_TRUE(TSECompress().CompressStream(source, payload));
  return Contents(payload);
}

std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  EXPECT_LE(offset + 4, bytes.size());
  return offset + 4 <= bytes.size() ? package::LoadInt32(bytes.data() + offset) : -1;
}
