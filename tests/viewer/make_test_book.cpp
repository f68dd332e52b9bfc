// Writes a Leafbook for the viewer's runs under Wine: a stub, then any header texts and entries.
//   make_test_book <stub> <output> [--<HeaderField> <text>]... [--about <text>]
//                  [--entry <entry path> <file>]...
// Prints the FNV-1a hash of each entry's file (as the viewer's request log writes it), one
// "<entry path> <hash>" line per entry.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "package/leafbook_format.h"
#include "tests/support/leafbook_bytes.h"

namespace {

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Hash(const Bytes& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

int Run(int argc, char** argv) {
  if (argc < 3) throw std::runtime_error("usage: make_test_book <stub> <output> [options]");
  BookSpec spec;
  spec.stub = ReadAll(argv[1]);
  for (int index = 3; index < argc; ++index) {
    const std::string option = argv[index];
    auto next = [&]() -> std::string {
      if (++index >= argc) throw std::runtime_error(option + " needs a value");
      return argv[index];
    };
    if (option == "--about") {
      spec.about = next();
    } else if (option == "--entry") {
      const std::string path = next();
      spec.files.emplace_back(path, ReadAll(next()));
      std::printf("%s %s\n", path.c_str(), Hash(spec.files.back().second).c_str());
    } else {
      bool known = false;
      for (const auto& field : package::kHeaderTextFields) {
        if (option == std::string("--") + field.name) {
          spec.texts[field.text] = next();
          known = true;
        }
      }
      if (!known) throw std::runtime_error("unknown option " + option);
    }
  }
  const Bytes book = ComposeLeafbook(spec);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(book.data()), static_cast<std::streamsize>(book.size()));
  if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_book: %s\n", error.what());
    return 1;
  }
}
