#include "tests/support/corpus.h"

#include <algorithm>
#include <cmath>

namespace corpus {

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

namespace {

void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

void AppendLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes HtmlText(std::size_t size, std::uint64_t seed) {
  static const char* const kWords[] = {
      "the",   "chapter",  "reader", "publication", "page",    "picture", "index",   "guide",   "of",      "and",
      "a",     "to",       "with",   "contents",    "section", "figure",  "table",   "notes",   "history", "garden",
      "river", "mountain", "light",  "window",      "letter",  "season",  "harbour", "village", "winter",  "summer"};
  static const char* const kTags[] = {"p", "li", "td", "h2", "em", "strong", "span"};
  Random random(seed);
  Bytes out;
  out.reserve(size + 256);
  Append(out,
         "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Sample</title>\r\n"
         "<link rel=\"stylesheet\" href=\"style.css\">\r\n</head>\r\n<body>\r\n");
  while (out.size() < size) {
    const char* tag = kTags[random.Below(7)];
    Append(out, std::string("<") + tag + " class=\"c" + std::to_string(random.Below(12)) + "\">");
    const int words = 4 + static_cast<int>(random.Below(40));
    for (int w = 0; w < words; ++w) {
      if (w > 0) out.push_back(' ');
      if (random.Below(25) == 0) {
        Append(out, "<a href=\"page" + std::to_string(random.Below(50)) + ".htm\">");
        Append(out, kWords[random.Below(30)]);
        Append(out, "</a>");
      } else {
        Append(out, kWords[random.Below(30)]);
      }
    }
    Append(out, std::string(".</") + tag + ">\r\n");
  }
  out.resize(size);
  return out;
}

Bytes Bitmap24(int width, int height, std::uint64_t seed) {
  Random random(seed);
  const int rowBytes = (width * 3 + 3) & ~3;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
  Bytes out;
  out.reserve(54 + pixelBytes);
  Append(out, "BM");
  AppendLe(out, 54 + pixelBytes, 4);
  AppendLe(out, 0, 4);
  AppendLe(out, 54, 4);
  AppendLe(out, 40, 4);
  AppendLe(out, static_cast<std::uint32_t>(width), 4);
  AppendLe(out, static_cast<std::uint32_t>(height), 4);
  AppendLe(out, 1, 2);
  AppendLe(out, 24, 2);
  AppendLe(out, 0, 4);
  AppendLe(out, pixelBytes, 4);
  AppendLe(out, 2835, 4);
  AppendLe(out, 2835, 4);
  AppendLe(out, 0, 4);
  AppendLe(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int noise = static_cast<int>(random.Below(9)) - 4;
      const int blue = 255 * x / std::max(1, width - 1);
      const int green = 255 * y / std::max(1, height - 1);
      const int red = (blue + green) / 2;
      for (int channel : {blue, green, red})
        out.push_back(static_cast<std::uint8_t>(std::clamp(channel + noise, 0, 255)));
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

Bytes ExecutableLike(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  Bytes out;
  out.reserve(size + 64);
  // A header, then mostly instruction-like records with a small vocabulary of opcodes and
  // nearby addresses, some zero padding, string tables and import-like names.
  Append(out, "MZ");
  out.resize(0x80, 0);
  static const std::uint8_t kOpcodes[] = {0x55, 0x8B, 0x89, 0xE8, 0xFF, 0x83, 0xC3, 0x50,
                                          0x53, 0x56, 0x57, 0x5D, 0x74, 0x75, 0x33, 0x85};
  static const char* const kNames[] = {"GetProcAddress", "LoadLibraryA",  "CreateFileA",
                                       "ReadFile",       "WriteFile",     "CloseHandle",
                                       "MessageBoxA",    "RegOpenKeyExA", "GetModuleFileNameA"};
  std::uint32_t address = 0x401000;
  while (out.size() < size) {
    const std::uint32_t kind = random.Below(100);
    if (kind < 80) {
      out.push_back(kOpcodes[random.Below(16)]);
      if (random.Below(2)) out.push_back(static_cast<std::uint8_t>(0xC0 + random.Below(64)));
      if (random.Below(3) == 0) {
        address += random.Below(256);
        AppendLe(out, address, 4);
      }
    } else if (kind < 90) {
      out.insert(out.end(), 4 + random.Below(28), 0);
    } else {
      Append(out, kNames[random.Below(9)]);
      out.push_back(0);
    }
  }
  out.resize(size);
  return out;
}

Bytes RandomBytes(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  Bytes out(size);
  for (auto& byte : out) byte = static_cast<std::uint8_t>(random.Next() >> 56);
  return out;
}

Bytes Run(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

std::vector<Sample> MixedCorpus(std::size_t scale) {
  const int side = static_cast<int>(std::sqrt(static_cast<double>(scale) / 3.0));
  return {
      {"html", HtmlText(scale)},
      {"bitmap", Bitmap24(side, side)},
      {"executable", ExecutableLike(scale)},
      {"random", RandomBytes(scale)},
      {"run", Run(scale)},
  };
}

}  // namespace corpus
