// leafbook serve and leafbook view: a Leafbook served from memory on the loopback to the
// reader's own browser, by the same server and protocol answer as the Windows viewer's.

#include <ctime>
#include <optional>
#include <thread>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/reader_state.h"
#include "cli/usage.h"
#include "package/byte_source.h"
#include "package/leafbook_reader.h"
#include "platform/errors.h"
#include "platform/loopback_socket.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "platform/secure_random.h"
#include "platform/stop_request.h"
#include "platform/system.h"
#include "platform/visible_text.h"
#include "server/book_server.h"
#include "server/serve_loop.h"
#include "server/threaded_answer_worker.h"
#include "viewer/book.h"
#include "viewer/pages.h"

namespace cli {

namespace {

constexpr const char* kToolFolder = "vellora-leafbook";

// --port N: 1 to 65535.
std::optional<std::uint16_t> PortOption(const Arguments& arguments) {
  const auto port = arguments.Number("--port", 1, 65535, "--port takes a port number from 1 to 65535");
  if (!port) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

std::string PortText(std::uint16_t port) { return std::to_string(port); }

// Listens on the port asked for, else on the book's own port when it is free, else on one the
// system picks. Returns the port.
std::uint16_t Listen(std::optional<std::uint16_t> asked, const package::LeafbookHeader& header,
                     platform::Socket& listener) {
  std::uint16_t bound = 0;
  switch (server::ListenForBook(header, asked.value_or(0), listener, bound)) {
    case platform::ListenOutcome::Listening:
      return bound;
    case platform::ListenOutcome::PortInUse:
      throw platform::Exception("port " + PortText(*asked) + " is in use by another program");
    case platform::ListenOutcome::Failed:
      break;
  }
  throw platform::Exception(asked ? "cannot listen on 127.0.0.1 port " + PortText(*asked)
                                  : "cannot listen on 127.0.0.1");
}

std::uint32_t UnixSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// Serves the Leafbook at `path` until the user stops it; with `open`, opens its start page in
// the desktop's browser (the intro page the first time this user opens the publication).
int ServeLeafbook(const std::string& path, std::optional<std::uint16_t> port, bool open, Console& console) {
  package::FileSource source(path);
  const package::LeafbookReader reader(source, path);  // names what is damaged, as the other commands do
  viewer::Book book;
  package::LeafbookProblem problem;
  if (!book.Open(source, problem)) throw platform::Exception(viewer::DamagedBookMessage(problem));

  std::uint8_t random[server::kSecretBytes];
  if (!platform::FillSecureRandom(random, sizeof random))
    throw platform::Exception("cannot get random numbers from the system for the book's address");
  const platform::SocketLibrary sockets;
  if (!sockets.Ready()) throw platform::Exception("cannot start the system's network library");
  platform::Socket listener;
  const std::uint16_t bound = Listen(port, book.Header(), listener);
  // The first search (or the contents) reads every page, on every processor.
  platform::ThreadedRunner searchReading(std::thread::hardware_concurrency());
  book.ReadSearchWith(searchReading);
  server::ThreadedAnswerWorker worker(book);
  server::BookServer server(book, server::SecretSegment(random), bound, server::kDefaultCacheBytes, &worker);

  const std::string stateRoot = platform::WithTrailingSeparator(platform::UserStateFolder()) + kToolFolder;
  const std::string key = PublicationKey(book.Header());
  const bool introShown = !open || IntroShown(stateRoot, key);
  const std::string address = server.AddressOfPage(viewer::StartPage(book.Header(), book.Names(), introShown));

  // Caught before the address is out: whoever reads it may stop us at once.
  platform::CatchStopRequests();
  console.out << address << "\nPress Ctrl+C to stop.\n" << std::flush;
  if (open) {
    platform::OpenWithShell(nullptr, address);
    if (viewer::StartsWithIntro(book.Header(), introShown)) RememberIntroShown(stateRoot, key);
  }
  if (!server::ServeConnections(listener, server, {UnixSeconds, platform::StopRequested}))
    throw platform::Exception("waiting for the browser's connections failed");
  console.out << "Stopped.\n";
  return kExitSuccess;
}

int RunServing(const std::vector<std::string>& args, Console& console, bool serve) {
  const Arguments arguments(args, {"--port"},
                            serve ? std::set<std::string>{"--help", "--open"} : std::set<std::string>{"--help"});
  if (arguments.Flag("--help")) {
    console.out << (serve ? ServeUsage() : ViewUsage());
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  return ServeLeafbook(path, PortOption(arguments), !serve || arguments.Flag("--open"), console);
}

}  // namespace

int RunServe(const std::vector<std::string>& args, Console& console) { return RunServing(args, console, true); }

int RunView(const std::vector<std::string>& args, Console& console) { return RunServing(args, console, false); }

}  // namespace cli
