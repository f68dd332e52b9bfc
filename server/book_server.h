#pragma once
// What the loopback server answers: one book, under a secret first path segment, through the
// same protocol answer as the viewer's window (viewer::AnswerRequest), so that every rule of
// the window holds in the reader's browser too. Decides everything from a parsed request and
// the book; sends nothing (the connections do).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compression/lzh.h"
#include "platform/loopback_socket.h"
#include "server/answer_worker.h"
#include "server/entry_cache.h"
#include "server/http_reply.h"
#include "server/http_request.h"
#include "viewer/book.h"
#include "viewer/pages.h"
#include "viewer/protocol_answer.h"

namespace server {

// An entry whose payload is larger than this is expanded by the answer worker, when the server
// has one; smaller ones take less than a few milliseconds and are expanded at once.
inline constexpr std::int64_t kExpandAtOnceBytes = 256 << 10;

// The bytes of the secret first path segment (128 bits), written as 32 hexadecimal digits.
inline constexpr std::size_t kSecretBytes = 16;

// The secret segment for `random` (kSecretBytes bytes from the system's random source).
std::string SecretSegment(const std::uint8_t (&random)[kSecretBytes]);

class BookServer {
 public:
  // Serves `book` (which outlives the server) at http://127.0.0.1:<port>/<secret>/, keeping
  // up to `cacheBytes` of expanded entries. With a `worker` (which outlives the server), large
  // entries and the search and contents pages are made on the worker's thread.
  BookServer(viewer::Book& book, std::string secret, std::uint16_t port, std::int64_t cacheBytes = kDefaultCacheBytes,
             IAnswerWorker* worker = nullptr);

  // The address that everything of the book lies below: "http://127.0.0.1:<port>/<secret>/".
  std::string BookRootAddress() const;
  // The address of the entry named `name` ("" for the book's root).
  std::string AddressOf(std::string_view name) const;
  // The address of `page`: its entry, a web address as it stands, the page saying that it is
  // not part of the book, or the contents when the book names no page at all (empty text).
  std::string AddressOfPage(const viewer::Page& page) const;

  // The answer to `request` at `now` (seconds since 1970, UTC), in this order:
  //   a method other than GET and HEAD   405 with "Allow: GET, HEAD" (a known method), else 501;
  //   a Host that is not ours            403;
  //   a path outside the secret          plain 404; a malformed path 400 (closes);
  //   the secret alone                   301 to the book's root;
  //   anything else                      the protocol's answer: an entry 200 (206 or 416 for
  //                                      a Range of a GET; 304 when If-None-Match holds its
  //                                      ETag, without expanding it), a folder without its
  //                                      '/' 301, a missing page 404, a refused program 403,
  //                                      a damaged entry 500, the search and contents pages 200.
  // HEAD answers as GET without the body. An answer left to the worker comes back without a
  // head, its `awaitedJob` set: the request is answered by AnswerMade once the job is made.
  // Requests for the same large entry share one job.
  HttpReply Answer(const HttpRequest& request, std::uint32_t now);

  // Takes the answers that the worker has made since the last call, and returns their jobs.
  // The answers are kept until the next call, for AnswerMade; the entries among them are kept
  // in the cache as well.
  std::vector<std::uint32_t> CollectMadeAnswers();
  // The answer to `request`, whose making was job `job` (one of the last CollectMadeAnswers).
  HttpReply AnswerMade(const HttpRequest& request, std::uint32_t job, std::uint32_t now);
  // True while the worker has jobs of this server in hand.
  bool Working() const { return !jobsInFlight_.empty(); }

  // The kept entries, for the benchmark's report.
  const EntryCache& Cache() const { return cache_; }

 private:
  struct JobInFlight {
    std::uint32_t job;
    std::size_t entry;  // the entry it expands; viewer::kNoEntry for a page of the search
  };
  struct Made {
    std::uint32_t job;
    viewer::ProtocolAnswer answer;
    SharedFile file;  // an entry's expanded bytes
  };

  HttpReply AnswerEntry(viewer::ProtocolAnswer& answer, const HttpRequest& request, std::uint32_t now);
  HttpReply EntryReply(const SharedFile& file, std::string_view mimeType, std::string_view tag,
                       const HttpRequest& request, std::uint32_t now);
  // Hands `answer` to the worker, unless a job in flight expands the same entry already.
  HttpReply AwaitJob(viewer::ProtocolAnswer answer, bool close);

  viewer::Book& book_;
  std::string secret_;
  std::string root_;  // "/<secret>/"
  std::uint16_t port_;
  EntryCache cache_;
  compression::LzhDecoderTables tables_;
  IAnswerWorker* worker_;
  std::uint32_t lastJob_ = 0;
  std::vector<JobInFlight> jobsInFlight_;
  std::vector<Made> made_;
};

// The port a book is served on when it is free: the same for the same publication (its brand
// and product name) on every run, so that what the book's pages keep in the browser's storage
// for their origin survives; one of 20000 to 29999, below the systems' ranges for ports they
// pick themselves.
std::uint16_t PreferredPort(const package::LeafbookHeader& header);

// Listens on the loopback for a book with header `header`: on `askedPort` when it is not 0
// (PortInUse when another program holds it), else on PreferredPort when it is free, else on a
// port the system picks. `boundPort` is the port listened on.
platform::ListenOutcome ListenForBook(const package::LeafbookHeader& header, std::uint16_t askedPort,
                                      platform::Socket& listener, std::uint16_t& boundPort);

// The ETag of entry `entry` of a book (strong: the same entry has the same bytes for as long
// as the book is served).
std::string EntryTag(std::size_t entry);

// True when the If-None-Match list `field` holds `tag` (compared weakly: "W/" is passed over)
// or is "*".
bool NoneMatchHolds(std::string_view field, std::string_view tag);

}  // namespace server
