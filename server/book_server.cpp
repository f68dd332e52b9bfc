#include "server/book_server.h"

#include <utility>

#include "platform/text_pieces.h"
#include "server/byte_range.h"
#include "server/request_checks.h"
#include "viewer/book_url.h"
#include "viewer/protocol_answer.h"

namespace server {

namespace {

// Every answer of ours is made afresh or comes from the one book: the browser asks each time
// (no-cache), and an entry's ETag makes a repeated request cost no expansion.
void AddCacheFields(HttpReply& reply, std::string_view tag) {
  AddField(reply, "Cache-Control", "no-cache");
  if (!tag.empty()) AddField(reply, "ETag", tag);
}

// An answer whose body is a page of the viewer's own (or of the protocol's answer).
// The page is copied: a made answer may answer several requests.
HttpReply PageReply(int status, const viewer::ProtocolAnswer& answer, bool withBody, bool close, std::uint32_t now) {
  HttpReply reply;
  reply.status = status;
  reply.closeAfter = close;
  reply.page = answer.page;
  StartHead(reply, now);
  AddField(reply, "Content-Type", answer.mimeType.empty() ? "text/html" : answer.mimeType);
  AddCacheFields(reply, "");
  EndHead(reply, static_cast<std::int64_t>(reply.page.size()));
  reply.bodyLength = withBody ? static_cast<std::int64_t>(reply.page.size()) : 0;
  return reply;
}

HttpReply RedirectReply(std::string_view location, bool close, std::uint32_t now) {
  HttpReply reply;
  reply.status = 301;
  reply.closeAfter = close;
  StartHead(reply, now);
  AddField(reply, "Location", location);
  AddCacheFields(reply, "");
  EndHead(reply, 0);
  return reply;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string SecretSegment(const std::uint8_t (&random)[kSecretBytes]) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string secret;
  for (const std::uint8_t byte : random) {
    secret += kHex[byte >> 4];
    secret += kHex[byte & 15];
  }
  return secret;
}

std::uint16_t PreferredPort(const package::LeafbookHeader& header) {
  std::uint32_t hash = 2166136261U;  // 32-bit FNV-1a
  for (const package::HeaderText text : {package::HeaderText::BrandName, package::HeaderText::ProductName}) {
    for (const char c : header.Text(text)) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
    hash = (hash ^ 0xFFU) * 16777619U;  // keeps "ab"+"c" apart from "a"+"bc"
  }
  return static_cast<std::uint16_t>(20000 + hash % 10000);
}

std::string EntryTag(std::size_t entry) {
  std::string tag = "\"e";
  platform::AppendDecimal(tag, static_cast<std::int64_t>(entry));
  tag += '"';
  return tag;
}

bool NoneMatchHolds(std::string_view field, std::string_view tag) {
  while (!field.empty()) {
    const std::size_t comma = field.find(',');
    std::string_view candidate = TrimBlanks(field.substr(0, comma));
    if (candidate.substr(0, 2) == "W/") candidate.remove_prefix(2);
    if (candidate == "*" || candidate == tag) return true;
    field = comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
  }
  return false;
}

BookServer::BookServer(viewer::Book& book, std::string secret, std::uint16_t port, std::int64_t cacheBytes,
                       IAnswerWorker* worker)
    : book_(book), secret_(std::move(secret)), root_(1, '/'), port_(port), cache_(cacheBytes), worker_(worker) {
  root_ += secret_;
  root_ += '/';
}

std::string BookServer::BookRootAddress() const {
  std::string address = "http://127.0.0.1:";
  platform::AppendDecimal(address, port_);
  address += root_;
  return address;
}

std::string BookServer::AddressOf(std::string_view name) const {
  std::string address = BookRootAddress();
  address += viewer::EncodedEntryName(name);
  return address;
}

std::string BookServer::AddressOfPage(const viewer::Page& page) const {
  switch (page.kind) {
    case viewer::Page::Kind::Entry:
      return AddressOf(book_.Names().Name(page.entry));
    case viewer::Page::Kind::Web:
      return page.text;
    case viewer::Page::Kind::Missing:
      break;
  }
  // The built-in page's address of our scheme, moved below the book's root here.
  const std::string builtIn = page.text.empty() ? viewer::ContentsPageUrl() : viewer::MissingPageUrl(page.text);
  std::string address = BookRootAddress();
  address += std::string_view(builtIn).substr(viewer::kBookRoot.size());
  return address;
}

platform::ListenOutcome ListenForBook(const package::LeafbookHeader& header, std::uint16_t askedPort,
                                      platform::Socket& listener, std::uint16_t& boundPort) {
  const std::uint16_t first = askedPort != 0 ? askedPort : PreferredPort(header);
  const platform::ListenOutcome outcome = platform::ListenOnLoopback(first, listener, boundPort);
  if (outcome != platform::ListenOutcome::PortInUse || askedPort != 0) return outcome;
  return platform::ListenOnLoopback(0, listener, boundPort);
}

HttpReply BookServer::Answer(const HttpRequest& request, std::uint32_t now) {
  const bool close = !request.keepAlive;
  const bool withBody = request.method == Method::Get;
  if (request.method == Method::Other) {
    return IsKnownMethod(request.methodName) ? TextReply(405, "Method Not Allowed", true, close, now)
                                             : TextReply(501, "Not Implemented", true, close, now);
  }
  if (!IsOwnHost(request.host, port_)) return TextReply(403, "Forbidden", withBody, close, now);
  BookTarget target = ReadBookTarget(request.target, secret_);
  switch (target.kind) {
    case BookTarget::Kind::NotOurs:
      return TextReply(404, "Not Found", withBody, close, now);
    case BookTarget::Kind::Malformed:
      return TextReply(400, "Bad Request", withBody, true, now);
    case BookTarget::Kind::AddSlash:
      return RedirectReply(root_, close, now);
    case BookTarget::Kind::Book:
      break;
  }
  // Every entry comes back pending, so that its ETag can answer before it is expanded.
  viewer::ProtocolAnswer answer = viewer::AnswerRequest(book_, target.address, -1, root_);
  switch (answer.kind) {
    case viewer::ProtocolAnswer::Kind::Redirect:
      return RedirectReply(answer.location, close, now);
    case viewer::ProtocolAnswer::Kind::NotFound:
      return PageReply(404, answer, withBody, close, now);
    case viewer::ProtocolAnswer::Kind::Damaged:
      return PageReply(500, answer, withBody, close, now);
    case viewer::ProtocolAnswer::Kind::BuiltIn:
      if (answer.pending) {
        if (worker_ != nullptr) return AwaitJob(std::move(answer), close);
        viewer::ExpandPendingAnswer(book_, tables_, answer, root_);
      }
      // A program entry's refusal page stands where its bytes would be.
      return PageReply(answer.entry != viewer::kNoEntry ? 403 : 200, answer, withBody, close, now);
    case viewer::ProtocolAnswer::Kind::Entry:
      break;
  }
  return AnswerEntry(answer, request, now);
}

HttpReply BookServer::AnswerEntry(viewer::ProtocolAnswer& answer, const HttpRequest& request, std::uint32_t now) {
  const bool close = !request.keepAlive;
  const std::string tag = EntryTag(answer.entry);
  if (NoneMatchHolds(request.ifNoneMatch, tag)) {
    HttpReply reply;
    reply.closeAfter = close;
    reply.status = 304;
    StartHead(reply, now);
    AddCacheFields(reply, tag);
    reply.head += reply.closeAfter ? "Connection: close\r\n\r\n" : "\r\n";
    return reply;
  }
  SharedFile file = cache_.Find(answer.entry);
  if (!file.IsSet()) {
    if (worker_ != nullptr && book_.Entries()[answer.entry].PayloadLength > kExpandAtOnceBytes)
      return AwaitJob(std::move(answer), close);
    viewer::ExpandPendingAnswer(book_, tables_, answer, root_);
    // A damaged entry's page, or the refusal of bytes that make a program.
    if (answer.kind != viewer::ProtocolAnswer::Kind::Entry)
      return PageReply(answer.kind == viewer::ProtocolAnswer::Kind::Damaged ? 500 : 403, answer,
                       request.method == Method::Get, close, now);
    file = SharedFile(std::move(answer.file));
    cache_.Keep(answer.entry, file);
  }
  return EntryReply(file, answer.mimeType, tag, request, now);
}

HttpReply BookServer::EntryReply(const SharedFile& file, std::string_view mimeType, std::string_view tag,
                                 const HttpRequest& request, std::uint32_t now) {
  const bool withBody = request.method == Method::Get;
  HttpReply reply;
  reply.closeAfter = !request.keepAlive;
  const std::int64_t length = file.File().size;
  ByteRange range;
  // Ranges are for GET only; an If-Range that is not this entry's ETag asks for the whole entry.
  if (request.hasRange && withBody && (!request.hasIfRange || request.ifRange == tag))
    range = ResolveRange(request.range, length);
  reply.status = range.kind == ByteRange::Kind::Part ? 206 : range.kind == ByteRange::Kind::Unsatisfiable ? 416 : 200;
  StartHead(reply, now);
  if (range.kind == ByteRange::Kind::Unsatisfiable) {
    std::string contentRange = "bytes */";
    platform::AppendDecimal(contentRange, length);
    AddField(reply, "Content-Range", contentRange);
    AddCacheFields(reply, tag);
    EndHead(reply, 0);
    return reply;
  }
  AddField(reply, "Content-Type", mimeType);
  AddField(reply, "Accept-Ranges", "bytes");
  AddCacheFields(reply, tag);
  if (range.kind == ByteRange::Kind::Part) {
    std::string contentRange = "bytes ";
    platform::AppendDecimal(contentRange, range.first);
    contentRange += '-';
    platform::AppendDecimal(contentRange, range.last);
    contentRange += '/';
    platform::AppendDecimal(contentRange, length);
    AddField(reply, "Content-Range", contentRange);
  } else {
    range.first = 0;
    range.last = length - 1;
  }
  const std::int64_t sent = range.last - range.first + 1;
  EndHead(reply, sent);
  reply.file = file;
  reply.bodyStart = range.first;
  reply.bodyLength = withBody ? sent : 0;
  return reply;
}

HttpReply BookServer::AwaitJob(viewer::ProtocolAnswer answer, bool close) {
  HttpReply reply;
  reply.closeAfter = close;
  const std::size_t entry = answer.kind == viewer::ProtocolAnswer::Kind::Entry ? answer.entry : viewer::kNoEntry;
  for (const JobInFlight& inFlight : jobsInFlight_) {
    if (entry != viewer::kNoEntry && inFlight.entry == entry) {
      reply.awaitedJob = inFlight.job;
      return reply;
    }
  }
  reply.awaitedJob = ++lastJob_;
  if (reply.awaitedJob == 0) reply.awaitedJob = ++lastJob_;  // 0 means no job
  jobsInFlight_.push_back(JobInFlight{reply.awaitedJob, entry});
  worker_->Start(reply.awaitedJob, std::move(answer), root_);
  return reply;
}

std::vector<std::uint32_t> BookServer::CollectMadeAnswers() {
  made_.clear();
  std::vector<MadeAnswer> answers;
  if (worker_ != nullptr) worker_->TakeMade(answers);
  std::vector<std::uint32_t> jobs;
  for (MadeAnswer& answer : answers) {
    std::erase_if(jobsInFlight_, [&answer](const JobInFlight& inFlight) { return inFlight.job == answer.first; });
    Made made{answer.first, std::move(answer.second), {}};
    if (made.answer.kind == viewer::ProtocolAnswer::Kind::Entry) {
      made.file = SharedFile(std::move(made.answer.file));
      cache_.Keep(made.answer.entry, made.file);
    }
    jobs.push_back(made.job);
    made_.push_back(std::move(made));
  }
  return jobs;
}

HttpReply BookServer::AnswerMade(const HttpRequest& request, std::uint32_t job, std::uint32_t now) {
  const bool close = !request.keepAlive;
  const bool withBody = request.method == Method::Get;
  for (Made& made : made_) {
    if (made.job != job) continue;
    viewer::ProtocolAnswer& answer = made.answer;
    switch (answer.kind) {
      case viewer::ProtocolAnswer::Kind::Entry:
        return EntryReply(made.file, answer.mimeType, EntryTag(answer.entry), request, now);
      case viewer::ProtocolAnswer::Kind::Damaged:
        return PageReply(500, answer, withBody, close, now);
      default:
        // A search or contents page, or the refusal of an entry whose bytes make a program.
        return PageReply(answer.entry != viewer::kNoEntry ? 403 : 200, answer, withBody, close, now);
    }
  }
  return TextReply(500, "Internal Server Error", withBody, true, now);
}

}  // namespace server
