#include "package/Maker_U1.h"

#include <algorithm>
#include <optional>

#include "package/book_face.h"
#include "package/leafbook_format.h"
#include "package/payloads.h"
#include "package/pe_format.h"
#include "platform/memory_stream.h"

namespace package {

namespace {

constexpr std::int64_t kCopyBlockSize = std::int64_t{64} * 1024;

std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  package::StoreInt32(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
  return bytes;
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
  if (checksumOffset_ >= 0) {
    // The stub's copy was rewritten: its checksum covers the whole book, known only now.
    std::uint8_t checksum[4];
    package::StoreUint32(checksum, checksum_.Value());
    output.Stream().Seek(checksumOffset_);
    output.Stream().WriteBuffer(checksum, sizeof checksum);
  }
  output.Commit();
}

void TMaker::CopyStub(platform::FileStream& output) {
  std::int64_t size = 0;
  std::vector<std::uint8_t> stub;
  {
    platform::FileStream file = OpenSourceFile(StubPath, size);
    stub.resize(static_cast<std::size_t>(size));
    for (std::int64_t read = 0; read < size; read += kCopyBlockSize)
      file.ReadBuffer(stub.data() + read, std::min(size - read, kCopyBlockSize));
  }
  // The copy, never the stub's file, gets the book's icon and version information.
  checksumOffset_ = GiveStubItsFace(stub, StubPath, OutputPath, host_);
  if (stub.size() > static_cast<std::size_t>(package::kLargestLength)) throw ELeafbookTooLarge::ForFile(StubPath);
  for (std::size_t written = 0; written < stub.size(); written += kCopyBlockSize)
    Write(output, stub.data() + written, std::min<std::size_t>(stub.size() - written, kCopyBlockSize));
  StubSize = static_cast<std::int32_t>(stub.size());
}

void TMaker::WriteHeader(platform::FileStream& output) {
  if (FileList.size() > static_cast<std::size_t>(package::kLargestLength)) {
    throw ELeafbookTooLarge::ForLeafbook(OutputPath);
  }
  const project::IProjectSettings& settings = host_.Settings();
  const branding::IBrandStrings& brand = host_.Brand();
  Write(output, Int32Bytes(static_cast<std::int32_t>(FileList.size())));
  // Each value, the brand strings included, is fetched just before its field is written.
  for (const package::HeaderTextField& field : package::kHeaderTextFields) {
    Write(output, package::FixedTextBytes(HeaderTextValue(field.text, settings, brand), field.width));
  }
  Write(output, std::string(1, static_cast<char>(package::kHeaderFlag)));
  const std::string about = settings.Get(project::ProjectField::AboutText);
  CheckRoomFor(output, 4 + static_cast<std::int64_t>(about.size()));
  Write(output, Int32Bytes(static_cast<std::int32_t>(about.size())));
  Write(output, about);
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
    Write(output, Int32Bytes(static_cast<std::int32_t>(payload->Size())));
    Write(output, Int32Bytes(static_cast<std::int32_t>(path.size())));
    Write(output, path);
    Write(output, std::string(1, static_cast<char>(package::kEntryFlag)));
    Write(output, payload->Memory(), static_cast<std::size_t>(payload->Size()));
  }
  Write(output, Int32Bytes(static_cast<std::int32_t>(output.Size() - StubSize)));  // AppendedLength
}

void TMaker::WriteMagic(platform::FileStream& output) { Write(output, Int32Bytes(package::kMagic)); }

void TMaker::Write(platform::FileStream& output, const void* bytes, std::size_t count) {
  output.WriteBuffer(bytes, static_cast<std::int64_t>(count));
  if (checksumOffset_ >= 0) checksum_.Add(static_cast<const std::uint8_t*>(bytes), static_cast<std::int64_t>(count));
}

void TMaker::Write(platform::FileStream& output, const std::string& bytes) {
  Write(output, bytes.data(), bytes.size());
}

void TMaker::CheckRoomFor(const platform::FileStream& output, std::int64_t more) const {
  if (output.Size() - StubSize + more > package::kLargestLength) throw ELeafbookTooLarge::ForLeafbook(OutputPath);
}

}  // namespace package
