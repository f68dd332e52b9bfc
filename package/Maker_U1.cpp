#include "package/Maker_U1.h"

#include <algorithm>
#include <optional>

#include "package/leafbook_format.h"
#include "package/payloads.h"
#include "platform/memory_stream.h"

namespace package {

namespace {

constexpr std::int64_t kCopyBlockSize = std::int64_t{64} * 1024;

void WriteInt32(platform::FileStream& output, std::int32_t value) {
  std::uint8_t bytes[4];
  package::StoreInt32(bytes, value);
  output.WriteBuffer(bytes, sizeof bytes);
}

void WriteByte(platform::FileStream& output, std::uint8_t value) { output.WriteBuffer(&value, 1); }

void WriteText(platform::FileStream& output, const std::string& text) {
  output.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// i / n * 100, rounded to the nearest whole number, halves to the even neighbour.
int ProgressPosition(std::size_t done, std::size_t count) {
  const std::uint64_t scaled = static_cast<std::uint64_t>(done) * 100;
  std::uint64_t position = scaled / count;
  const std::uint64_t twiceRemainder = 2 * (scaled % count);
  if (twiceRemainder > count || (twiceRemainder == count && position % 2 == 1)) ++position;
  return static_cast<int>(position);
}

std::string HeaderTextValue(package::HeaderText text, const project::IProjectSettings& settings,
                            const branding::IBrandStrings& brand) {
  using package::HeaderText;
  switch (text) {
    case HeaderText::BrandName:
      return brand.Name();
    case HeaderText::BrandHomepage:
      return brand.Homepage();
    case HeaderText::BrandInfo:
      return brand.Info();
    case HeaderText::ProductName:
      return settings.Get(project::ProjectField::ProductName);
    case HeaderText::Version:
      return settings.Get(project::ProjectField::Version);
    case HeaderText::HomepageURL:
      return settings.Get(project::ProjectField::HomepageURL);
    case HeaderText::OrderingURL:
      return settings.Get(project::ProjectField::OrderingURL);
    case HeaderText::IntroPage:
      return settings.Get(project::ProjectField::IntroPage);
    case HeaderText::HomePage:
      return settings.Get(project::ProjectField::HomePage);
    case HeaderText::ReservedField:
      return {};
    case HeaderText::SplashScreen:
      return settings.Get(project::ProjectField::SplashScreen);
  }
  return {};
}

}  // namespace

TMaker::TMaker(std::string stubPath, std::vector<std::string> fileList, std::string outputPath, IMakerHost& host)
    : FileList(std::move(fileList)), OutputPath(std::move(outputPath)), StubPath(std::move(stubPath)), host_(host) {}

void TMaker::Build() {
  platform::ReplacingFile output(OutputPath);
  CopyStub(output.Stream());
  WriteHeader(output.Stream());
  WriteEntries(output.Stream());
  WriteMagic(output.Stream());
  output.Commit();
}

void TMaker::CopyStub(platform::FileStream& output) {
  std::int64_t size = 0;
  platform::FileStream stub = OpenSourceFile(StubPath, size);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(size, kCopyBlockSize)));
  for (std::int64_t copied = 0; copied < size;) {
    const std::int64_t count = std::min(size - copied, kCopyBlockSize);
    stub.ReadBuffer(block.data(), count);
    output.WriteBuffer(block.data(), count);
    copied += count;
  }
  StubSize = static_cast<std::int32_t>(size);
}

void TMaker::WriteHeader(platform::FileStream& output) {
  if (FileList.size() > static_cast<std::size_t>(package::kLargestLength)) {
    throw ELeafbookTooLarge::ForLeafbook(OutputPath);
  }
  const project::IProjectSettings& settings = host_.Settings();
  const branding::IBrandStrings& brand = host_.Brand();
  WriteInt32(output, static_cast<std::int32_t>(FileList.size()));
  // Each value, the brand strings included, is fetched just before its field is written.
  for (const package::HeaderTextField& field : package::kHeaderTextFields) {
    WriteText(output, package::FixedTextBytes(HeaderTextValue(field.text, settings, brand), field.width));
  }
  WriteByte(output, package::kHeaderFlag);
  const std::string about = settings.Get(project::ProjectField::AboutText);
  CheckRoomFor(output, 4 + static_cast<std::int64_t>(about.size()));
  WriteInt32(output, static_cast<std::int32_t>(about.size()));
  WriteText(output, about);
}

void TMaker::WriteEntries(platform::FileStream& output) {
  const std::size_t count = FileList.size();
  // With several jobs, workers compress the next few files while this thread writes.
  const unsigned jobs = host_.CompressionJobs();
  std::optional<ParallelPayloads> ahead;
  if (jobs > 1 && count > 1)
    ahead.emplace(FileList, jobs, 2 * static_cast<std::size_t>(jobs), platform::kBytesInFlight);
  for (std::size_t i = 0; i < count; ++i) {
    host_.ProcessMessages();
    host_.SetProgress(ProgressPosition(i, count));
    const std::string& path = FileList[i];
    const std::unique_ptr<platform::MemoryStream> payload = ahead ? ahead->Take(i) : MakePayload(path);
    CheckRoomFor(output, package::kEntryFixedSize + static_cast<std::int64_t>(path.size()) + payload->Size());
    WriteInt32(output, static_cast<std::int32_t>(payload->Size()));
    WriteInt32(output, static_cast<std::int32_t>(path.size()));
    WriteText(output, path);
    WriteByte(output, package::kEntryFlag);
    output.WriteBuffer(payload->Memory(), payload->Size());
  }
  WriteInt32(output, static_cast<std::int32_t>(output.Size() - StubSize));  // AppendedLength
}

void TMaker::WriteMagic(platform::FileStream& output) { WriteInt32(output, package::kMagic); }

void TMaker::CheckRoomFor(const platform::FileStream& output, std::int64_t more) const {
  if (output.Size() - StubSize + more > package::kLargestLength) throw ELeafbookTooLarge::ForLeafbook(OutputPath);
}

}  // namespace package
