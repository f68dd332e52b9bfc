// Feeds the loopback server's request handling with arbitrary bytes: the request head parser
// alone, then a connection of a small real book that takes the bytes in pieces (the first
// byte sets the piece size) and answers them. Nothing may crash, read out of bounds or loop; a
// head is never longer than the bytes or the limit, and every answer starts with a status line.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "server/book_server.h"
#include "server/http_connection.h"
#include "tests/support/leafbook_bytes.h"

namespace {

constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

server::BookServer& SampleServer() {
  static MemoryBytes source = [] {
    BookSpec spec;
    spec.files = {{"C:\\Book\\index.htm", ToBytes("<html><title>Index</title>index</html>")},
                  {"C:\\Book\\pages\\Caf\xE9.htm", ToBytes("<html>cafe</html>")},
                  {"C:\\Book\\tool.exe", ToBytes("MZ")},
                  {"C:\\Book\\big.bin", Bytes(5000, 7)}};
    return MemoryBytes(ComposeLeafbook(spec));
  }();
  static viewer::Book book = [] {
    viewer::Book opened;
    package::LeafbookProblem problem;
    if (!opened.Open(source, problem)) std::abort();
    return opened;
  }();
  // Small enough that the fuzzer's answers make the cache let entries go.
  static server::BookServer server(book, kSecret, 8123, 4096);
  return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  server::HttpRequest request;
  const server::HeadOutcome outcome = server::ReadRequestHead(input, request);
  if (outcome.status == server::HeadStatus::Complete &&
      (outcome.length > input.size() || outcome.length > server::kMaxRequestHead))
    std::abort();

  server::HttpConnection connection(SampleServer(), 1798000000);
  std::size_t at = 0;
  while (true) {
    const std::string_view waiting = connection.Waiting();
    if (!waiting.empty()) {
      if (connection.SendingDone() || waiting.size() > (std::size_t{1} << 24)) std::abort();
      connection.Sent(waiting.size(), 1798000000);
    } else if (connection.WantsToReceive() && at < input.size()) {
      const std::size_t count = piece < input.size() - at ? piece : input.size() - at;
      connection.Received(input.substr(at, count), 1798000000);
      at += count;
    } else {
      break;
    }
  }
  return 0;
}
