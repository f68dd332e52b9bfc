// An independent decoder: lhasa's -lh1- method reads the same bit stream. Each stream is
// wrapped as a one-member LHA archive and extracted with `lha`; a stream that lhasa reads
// back with a good CRC cannot share a misunderstanding with our own decoder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/compression/lzh_io.h"
#include "tests/support/corpus.h"

using namespace compression;

namespace {

namespace fs = std::filesystem;

std::uint16_t Crc16(const Bytes& data) {
  std::uint16_t crc = 0;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A level-0 LHA archive holding one member "data.bin" stored with method -lh1-.
Bytes LhaArchive(const Bytes& original, const Bytes& stream) {
  const std::string name = "data.bin";
  Bytes header;
  for (char c : std::string("-lh1-")) header.push_back(static_cast<std::uint8_t>(c));
  PutLe(header, static_cast<std::uint32_t>(stream.size()), 4);
  PutLe(header, static_cast<std::uint32_t>(original.size()), 4);
  PutLe(header, 0x5A210000, 4);  // DOS date and time: 2025-01-01 00:00
  header.push_back(0x20);        // attribute: archive
  header.push_back(0);           // header level 0
  header.push_back(static_cast<std::uint8_t>(name.size()));
  header.insert(header.end(), name.begin(), name.end());
  PutLe(header, Crc16(original), 2);

  std::uint8_t checksum = 0;
  for (std::uint8_t byte : header) checksum = static_cast<std::uint8_t>(checksum + byte);
  // Header size and checksum, the header, the stream, and a 0 byte that ends the archive.
  Bytes archive(2 + header.size() + stream.size() + 1, 0);
  archive[0] = static_cast<std::uint8_t>(header.size());
  archive[1] = checksum;
  std::copy(header.begin(), header.end(), archive.begin() + 2);
  std::copy(stream.begin(), stream.end(), archive.begin() + 2 + static_cast<long>(header.size()));
  return archive;
}

std::string FindLha() {
#ifdef _WIN32
  return {};  // lhasa is a Linux program
#endif
  for (const char* candidate : {"/usr/bin/lha", "/usr/bin/lhasa"})
    if (fs::exists(candidate)) return candidate;
  return {};
}

TEST(LzhIndependentDecoder, LhasaExtractsOurStreams) {
  const std::string lha = FindLha();
  if (lha.empty()) GTEST_SKIP() << "lhasa is not installed";
  const fs::path work =
      fs::temp_directory_path() / ("vellora-lha-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(work);
  fs::create_directories(work);

  const std::vector<std::pair<std::string, Bytes>> inputs = {
      {"abc", ToBytes("abc")},
      {"run200", Bytes(200, 'a')},
      {"html-4097", corpus::HtmlText(4097)},
      {"random-rebuild", corpus::RandomBytes(40000)},  // past the first code-tree rebuild
      {"executable", corpus::ExecutableLike(300000)},
      {"bitmap", corpus::Bitmap24(300, 200)},
      {"html-long", corpus::HtmlText(500000)},
  };
  for (const auto& [name, input] : inputs) {
    const fs::path archive = work / (name + ".lzh");
    const fs::path out = work / name;
    {
      const Bytes bytes = LhaArchive(input, Encode(input));
      std::ofstream file(archive, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command = lha + " xqfw=" + out.string() + " " + archive.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << name;
    std::ifstream extracted(out / "data.bin", std::ios::binary);
    const Bytes got((std::istreambuf_iterator<char>(extracted)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, input) << name;
  }
  fs::remove_all(work);
}

}  // namespace
