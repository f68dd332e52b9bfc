// Writes the seed corpora of the fuzzers (scripts/fuzz runs it): real bit streams of every
// data class with their real lengths, real Leafbooks (the sample site built by TMaker, and
// Leafbooks written byte by byte with hostile entry paths, extreme header values or a
// signature's certificate table after them), hostile entry paths, and requests as the
// viewer's engine makes them. The same seeds on every run and every machine.
//
//   make_fuzz_seeds OUTPUT-FOLDER      writes OUTPUT-FOLDER/<fuzzer>/<seed>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compression/lzh.h"
#include "package/Maker_U1.h"
#include "package/leafbook_format.h"
#include "platform/memory_stream.h"
#include "tests/support/bytes.h"
#include "tests/support/corpus.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/signed_pe.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  WriteFileBytes(folder / name, std::string(bytes.begin(), bytes.end()));
}

void AppendInt32(Bytes& bytes, std::int32_t value) {
  std::uint8_t field[4];
  package::StoreInt32(field, value);
  bytes.insert(bytes.end(), field, field + 4);
}

Bytes Compress(const Bytes& data) {
  platform::MemoryStream stream;
  compression::LzhEncodeBlock(data.data(), static_cast<std::int32_t>(data.size()), stream);
  return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

// ---- the codec's fuzzers: a 4-byte length, then a stream (tests/compression/lzh_fuzz_input.h)

void WriteCodecSeeds(const fs::path& folder) {
  struct DataClass {
    const char* name;
    Bytes data;
  };
  const std::vector<DataClass> classes = {{"html", corpus::HtmlText(16384)},
                                          {"bitmap", corpus::Bitmap24(96, 64)},
                                          {"exe", corpus::ExecutableLike(16384)},
                                          {"random", corpus::RandomBytes(16384)},
                                          {"run", corpus::Run(16384)}};
  // Around the lookahead (60), twice it, the ring (4096) and past the first code-tree rebuilds.
  const std::vector<std::size_t> sizes = {0, 1, 2, 59, 60, 61, 118, 119, 120, 500, 2000, 4095, 4096, 4097, 9000};
  for (const DataClass& dataClass : classes) {
    for (const std::size_t size : sizes) {
      const Bytes data(dataClass.data.begin(), dataClass.data.begin() + static_cast<std::ptrdiff_t>(size));
      Bytes stream;
      AppendInt32(stream, static_cast<std::int32_t>(size));
      const Bytes compressed = Compress(data);
      stream.insert(stream.end(), compressed.begin(), compressed.end());
      Write(folder, std::string(dataClass.name) + "-stream-" + std::to_string(size), stream);
      if (size <= 4096) {
        // The plain bytes, for the encoder's side (and as a damaged stream for the decoder's).
        Bytes plain;
        AppendInt32(plain, static_cast<std::int32_t>(size));
        plain.insert(plain.end(), data.begin(), data.end());
        Write(folder, std::string(dataClass.name) + "-plain-" + std::to_string(size), plain);
      }
    }
  }
}

// ---- entry paths: NUL-separated lists of paths

const std::vector<std::vector<std::string>> kHostilePaths = {
    {"C:\\Book\\index.htm", "C:\\Book\\pages\\route.htm", "C:\\Book\\images\\splash.bmp"},
    {"C:\\Book\\..\\..\\..\\Windows\\win.ini", "..\\up.htm", "a\\..\\..\\b.htm", "a\\.\\b.htm"},
    {"\\\\?\\C:\\Book\\long.htm", "\\\\.\\COM1", "\\\\server\\share\\Book\\unc.htm", "\\\\?\\UNC\\server\\x"},
    {"C:\\Book\\CON", "NUL.txt", "COM\xB9", "LPT\xB2.htm", "CONIN$", "aux.", "con .htm", "PRN.tar.gz", "LPT9"},
    {"/etc/passwd", "C:/Book/x.htm", "C:relative.htm", "trailing. ", "dots...", "a:stream", "x::$DATA"},
    {"", "\\", "C:\\", ".", "..", "C:", "\\\\", "//", "...\\...."},
    {"Book\\caf\xE9.htm", "Book\\\xC3\xA9t\xC3\xA9.htm", "Book\\\x1B[2J.htm", "Book\\a\rb.htm", "Book\\<>|?*\".htm"},
    {std::string(300, 'a') + ".htm", "C:\\" + std::string(250, 'b') + "\\" + std::string(10, 'c')},
};

void WritePathSeeds(const fs::path& folder) {
  for (std::size_t i = 0; i < kHostilePaths.size(); ++i) {
    std::string joined;
    for (const std::string& path : kHostilePaths[i]) joined += (joined.empty() ? "" : std::string(1, '\0')) + path;
    Write(folder, "paths-" + std::to_string(i), ToBytes(joined));
  }
}

// ---- Leafbooks: a first byte 0 (the bytes as they are), then the Leafbook

// A Leafbook written byte by byte: a product's usual header values and any entries.
BookSpec CraftedBook(std::vector<std::pair<std::string, Bytes>> files) {
  BookSpec spec;
  spec.stub = ToBytes("MZ stub");
  spec.texts = {{package::HeaderText::BrandName, "Vellora"},
                {package::HeaderText::ProductName, "Harbour Walk"},
                {package::HeaderText::Version, "1.0"},
                {package::HeaderText::HomePage, "C:\\Book\\index.htm"}};
  spec.about = "About the guide";
  spec.files = std::move(files);
  return spec;
}

// The sample site's files (examples/site) packed by TMaker, as the wizard packs them.
Bytes SampleLeafbook(const std::vector<std::string>& names) {
  const fs::path site = fs::path(VELLORA_SOURCE_DIR) / "examples" / "site";
  TempDir dir;
  WriteFileBytes(dir / "extractor.sys", "MZ placeholder stub");
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back((site / name).string());
  project::ProjectRecord settings;
  settings.Set(project::ProjectField::ProductName, "Harbour Walk");
  settings.Set(project::ProjectField::Version, "1.0");
  settings.Set(project::ProjectField::HomePage, files.front());
  settings.Set(project::ProjectField::AboutText, "A walk along the harbour.\r\nSecond line.");
  const branding::FixedBrand brand("Vellora", "https://www.example.com/", "Made with Vellora");
  package::PlainMakerHost host(settings, brand);
  package::TMaker(dir / "extractor.sys", files, dir / "book.exe", host).Build();
  return ReadFileBytes(dir / "book.exe");
}

Bytes Raw(const Bytes& leafbook) {
  Bytes seed = {0};
  seed.insert(seed.end(), leafbook.begin(), leafbook.end());
  return seed;
}

void WriteLeafbookSeeds(const fs::path& folder) {
  const std::vector<std::string> pages = {"index.htm", "style.css", "pages/route.htm", "pages/sights.htm",
                                          "pages/practical.htm"};
  Write(folder, "sample-pages", Raw(SampleLeafbook(pages)));
  std::vector<std::string> withBanner = pages;
  withBanner.push_back("images/banner.bmp");
  Write(folder, "sample-banner", Raw(SampleLeafbook(withBanner)));

  Write(folder, "classes",
        Raw(ComposeLeafbook(CraftedBook({{"C:\\Book\\index.htm", corpus::HtmlText(1500)},
                                         {"C:\\Book\\logo.bmp", corpus::Bitmap24(20, 16)},
                                         {"C:\\Book\\tool.exe", corpus::ExecutableLike(1200)},
                                         {"C:\\Book\\noise.bin", corpus::RandomBytes(300)},
                                         {"C:\\Book\\run.txt", corpus::Run(2000)}}))));
  Write(folder, "no-entries", Raw(ComposeLeafbook(CraftedBook({}))));
  Write(folder, "tiny-entries",
        Raw(ComposeLeafbook(CraftedBook({{"C:\\Book\\empty.htm", {}},
                                         {"C:\\Book\\one.htm", {'x'}},
                                         {"C:\\Book\\sixty.htm", corpus::Run(60, 'y')}}))));
  std::vector<std::pair<std::string, Bytes>> hostile;
  for (const auto& group : kHostilePaths) {
    for (const std::string& path : group) hostile.emplace_back(path, ToBytes("<p>" + path + "</p>"));
  }
  Write(folder, "hostile-paths", Raw(ComposeLeafbook(CraftedBook(hostile))));
  BookSpec extreme = CraftedBook({{"C:\\Book\\index.htm", corpus::HtmlText(200)}});
  extreme.texts[package::HeaderText::ProductName] = std::string(254, 'P');
  extreme.texts[package::HeaderText::HomePage] = std::string(2047, 'H');
  extreme.texts[package::HeaderText::SplashScreen] = "C:\\Book\\images\\splash.bmp";
  extreme.about = std::string(3000, 'A') + "\r\n" + std::string(10, '\n') + "\x1B[2J\xC2\x85 caf\xE9";
  Write(folder, "extreme-header", Raw(ComposeLeafbook(extreme)));

  // Signed as signing tools sign (a certificate table after the book, the security directory
  // naming it), on PE32 and PE32+ stubs; a table of two certificates; a stub signed itself.
  BookSpec signedBook = CraftedBook({{"C:\\Book\\index.htm", corpus::HtmlText(400)}, {"C:\\Book\\empty.htm", {}}});
  signedBook.stub = MinimalPeImage(PeKind::Pe32);
  Write(folder, "signed-pe32", Raw(WithCertificateTable(ComposeLeafbook(signedBook), 600)));
  Bytes twoCertificates = WithCertificateTable(ComposeLeafbook(signedBook), 1024);
  package::StoreInt32(&twoCertificates[twoCertificates.size() - 1024], 512);
  package::StoreInt32(&twoCertificates[twoCertificates.size() - 512], 509);
  Write(folder, "signed-two-certificates", Raw(twoCertificates));
  signedBook.stub = MinimalPeImage(PeKind::Pe32Plus);
  Write(folder, "signed-pe32-plus", Raw(WithCertificateTable(ComposeLeafbook(signedBook), 333)));
  signedBook.stub = WithCertificateTable(MinimalPeImage(PeKind::Pe32), 64);
  Write(folder, "signed-stub", Raw(ComposeLeafbook(signedBook)));

  // The patching mode (tests/package/leafbook_layout_fuzzer.cpp): a record at the first
  // entry's lengths, and the same cut short there with the trailer put back.
  for (const std::uint8_t mode : {1, 3}) {
    Write(folder, "patched-" + std::to_string(mode), {mode, 0x80, 0xD4, 4, 0xFF, 0xFF, 0xFF, 0x7F});
  }
}

// Requests as the viewer's engine makes them (a base address, a line break, a link) and the
// names it looks up: relative links, escapes, queries and fragments, a name in Windows-1252.
void WriteViewerRequestSeeds(const fs::path& folder) {
  const char* const requests[] = {
      "leafbook://book/index.htm\npages/Caf%E9.htm",
      "leafbook://book/pages/Caf%E9.htm\n../index.htm#top",
      "leafbook://book/pages/\n../../../outside.htm",
      "leafbook://book/index.htm\n/pages/caf%e9.HTM?x=1&y=%00",
      "leafbook://book/index.htm\nhttp://example.com/a",
      "leafbook://book/index.htm\nmailto:someone@example.com",
      "pages\\Caf\xE9.htm",
      "index.htm",
  };
  int i = 0;
  for (const char* request : requests) Write(folder, "request-" + std::to_string(i++), ToBytes(request));
}

// Requests as browsers and hand-made clients send them to the loopback server: a first byte
// (the size of the pieces the connection receives), then the bytes. Good requests, pipelined
// ones, and each kind of refusal.
void WriteHttpRequestSeeds(const fs::path& folder) {
  const std::string host = "Host: 127.0.0.1:8123\r\n";
  const std::string book = "/0123456789abcdef0123456789abcdef/";
  const std::string requests[] = {
      "GET " + book + "index.htm HTTP/1.1\r\n" + host + "Connection: keep-alive\r\n\r\n",
      "GET " + book + "big.bin HTTP/1.1\r\n" + host + "Range: bytes=100-\r\nIf-Range: \"e3\"\r\n\r\n",
      "HEAD " + book + "pages/Caf%E9.htm HTTP/1.1\r\n" + host + "If-None-Match: W/\"e1\"\r\n\r\nGET " + book +
          ":search?q=cafe HTTP/1.1\r\n" + host + "\r\n",
      "GET " + book + "pages HTTP/1.0\r\n" + host + "\r\nGET " + book + "tool.exe HTTP/1.1\r\n" + host + "\r\n",
      "GET http://localhost:8123" + book + ":contents HTTP/1.1\r\nHost: x\r\n\r\n",
      "POST " + book + " HTTP/1.1\r\n" + host + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\nhello",
      "GET " + book + "%2e%2e/x%00 HTTP/1.1\n" + host + "X: a\r\n b\r\n\r\n",
      "GET /wrong/index.htm HTTP/1.1\r\nHost: evil.example:8123\r\n\r\n",
  };
  int i = 0;
  for (const std::string& request : requests) {
    Bytes seed = {static_cast<std::uint8_t>(i * 13)};
    seed.insert(seed.end(), request.begin(), request.end());
    Write(folder, "request-" + std::to_string(i++), seed);
  }
}

// A query, a NUL, and a page: the sample site's pages and crafted ones.
void WriteSearchSeeds(const fs::path& folder) {
  using namespace std::string_literals;  // "..."s keeps the NUL between query and page
  const std::string pages[] = {
      "walk \"old town\"\0<html><head><title>Old Town</title></head><body><h1>Walk</h1>"
      "<p>The old town walk.</p><script>x<y</script><!-- c --></body></html>"s,
      "caf\xC3\xA9\0<meta charset=\"windows-1252\"><p>Caf\xE9 &eacute;&#233;&#x0E9; &amp;</p>"s,
      "\xCE\xA3\0\xFF\xFE<\0p\0>\0\xA3\x03"s,
      "e\0e\xCC\x81 \xC3\xA9 <title>E"s,
  };
  int i = 0;
  for (const std::string& page : pages) Write(folder, "page-" + std::to_string(i++), ToBytes(page));
  const fs::path site = fs::path(VELLORA_SOURCE_DIR) / "examples" / "site";
  for (const char* name : {"index.htm", "pages/route.htm", "pages/sights.htm"})
    Write(folder, "sample-" + fs::path(name).filename().string(),
          ToBytes("harbour walk" + std::string(1, '\0') + ReadFileText(site / name)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUTPUT-FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  WriteCodecSeeds(out / "lzh_decode_fuzzer");
  WriteCodecSeeds(out / "lzh_differential_fuzzer");
  WritePathSeeds(out / "entry_paths_fuzzer");
  WriteLeafbookSeeds(out / "leafbook_layout_fuzzer");
  WriteViewerRequestSeeds(out / "viewer_request_fuzzer");
  WriteSearchSeeds(out / "search_fuzzer");
  WriteHttpRequestSeeds(out / "http_request_fuzzer");
  return 0;
}
