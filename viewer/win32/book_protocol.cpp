#include "viewer/win32/book_protocol.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "viewer/book_url.h"
#include "viewer/protocol_answer.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/search_threads.h"
#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

// The class identity under which the scheme is registered for this process.
constexpr CLSID kBookProtocolClsid = {0x74a87e34, 0x72aa, 0x4904, {0xa7, 0x95, 0xac, 0xf9, 0x63, 0xc0, 0xaf, 0x74}};

Book* servedBook = nullptr;
// The thread that registered the scheme, the window's: only it expands with the book's own
// decoder tables. The engine may start a request on another thread (a download's), which
// then expands with tables of its own.
DWORD windowThread = 0;

// Searches run on workers, one per request: the book's search is used by one at a time. The
// lock object holds no state, so that it is a constant: the stub keeps no initialised writable
// data, which would cost a section of its own in the file.
SRWLOCK searchSlimLock = SRWLOCK_INIT;
class SlimSearchLock final : public SearchLock {
 public:
  void Lock() const override { AcquireSRWLockExclusive(&searchSlimLock); }
  void Unlock() const override { ReleaseSRWLockExclusive(&searchSlimLock); }
};
const SlimSearchLock searchLock;

// An entry whose payload is larger than this is expanded on a worker thread (as the search and
// contents pages are made), so that the window keeps handling its messages meanwhile (incompressible data expands at
// some 20 MB/s).
constexpr std::int64_t kExpandAtOnce = 1 << 20;

// The workers still expanding: the book stays open until the last has finished.
LONG runningWorkers = 0;
HANDLE workerFinished = nullptr;  // an auto-reset event, set as each worker finishes

const char* KindName(ProtocolAnswer::Kind kind) {
  switch (kind) {
    case ProtocolAnswer::Kind::Entry:
      return "entry";
    case ProtocolAnswer::Kind::Damaged:
      return "damaged";
    case ProtocolAnswer::Kind::BuiltIn:
      return "built-in";
    case ProtocolAnswer::Kind::Redirect:
      return "redirect";
    case ProtocolAnswer::Kind::NotFound:
      break;
  }
  return "not-found";
}

// Copies `text` and its terminating zero into the caller's buffer, or tells the size it needs.
HRESULT ReturnText(const std::wstring& text, LPWSTR result, DWORD capacity, DWORD* needed) {
  *needed = static_cast<DWORD>(text.size() + 1);
  if (text.size() + 1 > capacity) return S_FALSE;
  std::memcpy(result, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return S_OK;
}

// One request of the engine: the answer is made in Start (a large entry's on a worker thread)
// and read out by Read.
class BookProtocol final : public IInternetProtocol {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IInternetProtocolRoot) || iid == __uuidof(IInternetProtocol)) {
      *object = static_cast<IInternetProtocol*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  ~BookProtocol() {
    if (sink_ != nullptr) sink_->Release();
  }

  HRESULT STDMETHODCALLTYPE Start(LPCWSTR url, IInternetProtocolSink* sink, IInternetBindInfo*, DWORD,
                                  HANDLE_PTR) override {
    if (servedBook == nullptr || sink == nullptr) return E_UNEXPECTED;
    address_ = Utf8Of(url);
    const bool onWindowThread = GetCurrentThreadId() == windowThread;
    // Off the window's thread everything is left pending, to be expanded with tables of its own.
    answer_ = AnswerRequest(*servedBook, address_, onWindowThread ? kExpandAtOnce : -1);
    position_ = 0;
    if (answer_.pending && onWindowThread && StartWorker(sink)) return E_PENDING;
    if (answer_.pending) ExpandPendingAnswer(*servedBook, *std::make_unique<compression::LzhDecoderTables>(), answer_);
    return Report(sink);
  }

  // The worker's answer is ready: reported on the thread that started the request, as the
  // system's URL machinery expects (IInternetProtocolSink::Switch brings us here). A request
  // aborted meanwhile ends with the abort's reason instead, and lets its answer go.
  HRESULT STDMETHODCALLTYPE Continue(PROTOCOLDATA*) override {
    IInternetProtocolSink* sink = sink_;
    sink_ = nullptr;
    if (sink == nullptr) return S_OK;
    HRESULT result = S_OK;
    if (FAILED(abortReason_)) {
      answer_ = {};
      sink->ReportResult(abortReason_, 0, nullptr);
    } else {
      result = Report(sink);
    }
    sink->Release();
    return result;
  }
  // "IInternetProtocolRoot::Abort": the protocol passes the reason on with ReportResult, and
  // only then does the binding end (and the engine let the request go). While a worker still
  // expands, Continue does that when it is done; otherwise the answer is reported already.
  HRESULT STDMETHODCALLTYPE Abort(HRESULT reason, DWORD) override {
    abortReason_ = FAILED(reason) ? reason : E_ABORT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Terminate(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    const std::size_t count = std::min<std::size_t>(size, answer_.Size() - position_);
    if (count > 0) std::memcpy(buffer, answer_.Data() + position_, count);
    position_ += count;
    if (read != nullptr) *read = static_cast<ULONG>(count);
    return count == 0 ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRequest(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnlockRequest() override { return S_OK; }

 private:
  // Expands the pending entry on a thread of its own, with decoder tables of its own; the
  // request and the sink stay alive until it is done. False when no thread can be started.
  bool StartWorker(IInternetProtocolSink* sink) {
    sink_ = sink;
    sink_->AddRef();
    AddRef();
    InterlockedIncrement(&runningWorkers);
    const HANDLE thread = CreateThread(nullptr, 0, &ExpandOnWorker, this, 0, nullptr);
    if (thread != nullptr) {
      CloseHandle(thread);
      return true;
    }
    WorkerFinished();
    sink_->Release();
    sink_ = nullptr;
    // The worker's reference goes; the engine's, held while it calls Start, keeps the request.
    InterlockedDecrement(&references_);
    return false;
  }

  static DWORD WINAPI ExpandOnWorker(void* parameter) {
    auto* protocol = static_cast<BookProtocol*>(parameter);
    ExpandPendingAnswer(*servedBook, *std::make_unique<compression::LzhDecoderTables>(), protocol->answer_);
    WorkerFinished();
    // Back to the requesting thread, which calls Continue; a PROTOCOLDATA of our own is not needed.
    PROTOCOLDATA data = {PI_FORCE_ASYNC, 0, nullptr, 0};
    protocol->sink_->Switch(&data);
    protocol->Release();
    return 0;
  }

  static void WorkerFinished() {
    InterlockedDecrement(&runningWorkers);
    SetEvent(workerFinished);
  }

  // Hands the answer to the engine: its type, then all its data at once.
  HRESULT Report(IInternetProtocolSink* sink) {
    LogServed(address_, KindName(answer_.kind), answer_.Data(), answer_.Size());
    if (answer_.kind == ProtocolAnswer::Kind::Redirect) {
      // The binding starts over at the new address, which then is the page's address (the base of
      // its relative links): a protocol asks for that by ending with INET_E_REDIRECT_FAILED and
      // the new address, as the system's own protocols do when a server redirects.
      const std::wstring location = WideOfUtf8(answer_.location);
      sink->ReportResult(INET_E_REDIRECT_FAILED, 0, location.c_str());
      return S_OK;
    }
    const std::wstring mimeType = WideOfUtf8(answer_.mimeType);
    sink->ReportProgress(BINDSTATUS_MIMETYPEAVAILABLE, mimeType.c_str());
    // A type only proposed is left for the engine to verify against the bytes.
    if (answer_.mimeVerified) sink->ReportProgress(BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE, mimeType.c_str());
    const auto size = static_cast<ULONG>(answer_.Size());
    // All the data at once: this notification is the first and the last.
    sink->ReportData(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION | BSCF_DATAFULLYAVAILABLE, size, size);
    sink->ReportResult(S_OK, 0, nullptr);
    return S_OK;
  }

  LONG references_ = 1;
  std::string address_;
  ProtocolAnswer answer_;
  std::size_t position_ = 0;
  IInternetProtocolSink* sink_ = nullptr;  // while a worker expands the entry: the sink it reports to
  HRESULT abortReason_ = S_OK;             // a failure once the engine has aborted the request
};

// Makes the requests, and answers the system's questions about our addresses. One object for
// the process, registered until the viewer ends. It holds no state (its reference count is
// fixed), so that it is a constant object, in read-only data like the lock above.
class BookProtocolFactory final : public IClassFactory, public IInternetProtocolInfo {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
    } else if (iid == __uuidof(IInternetProtocolInfo)) {
      *object = static_cast<IInternetProtocolInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (iid == __uuidof(IInternetProtocolInfo)) return QueryInterface(iid, object);
    auto* protocol = new BookProtocol;
    const HRESULT result = protocol->QueryInterface(iid, object);
    protocol->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  HRESULT STDMETHODCALLTYPE ParseUrl(LPCWSTR url, PARSEACTION action, DWORD, LPWSTR result, DWORD capacity,
                                     DWORD* needed, DWORD) override {
    // Every page of the book is its own security address, under the one host "book".
    if (action == PARSE_SECURITY_URL) return ReturnText(url, result, capacity, needed);
    if (action == PARSE_DOMAIN) return ReturnText(L"book", result, capacity, needed);
    return INET_E_DEFAULT_ACTION;
  }
  HRESULT STDMETHODCALLTYPE CombineUrl(LPCWSTR base, LPCWSTR relative, DWORD, LPWSTR result, DWORD capacity,
                                       DWORD* needed, DWORD) override {
    std::string combined;
    if (!CombineBookUrl(Utf8Of(base), Utf8Of(relative), combined)) return INET_E_DEFAULT_ACTION;
    return ReturnText(WideOfUtf8(combined), result, capacity, needed);
  }
  HRESULT STDMETHODCALLTYPE CompareUrl(LPCWSTR, LPCWSTR, DWORD) override { return INET_E_DEFAULT_ACTION; }
  HRESULT STDMETHODCALLTYPE QueryInfo(LPCWSTR, QUERYOPTION option, DWORD, LPVOID buffer, DWORD capacity, DWORD* needed,
                                      DWORD) override {
    if (option != QUERY_USES_NETWORK && option != QUERY_USES_CACHE) return INET_E_DEFAULT_ACTION;
    if (needed != nullptr) *needed = sizeof(DWORD);
    if (buffer == nullptr || capacity < sizeof(DWORD)) return S_FALSE;
    *static_cast<DWORD*>(buffer) = FALSE;  // everything comes from the book in memory
    return S_OK;
  }
};

const BookProtocolFactory factory;

// The factory as the system takes it: it calls only methods that change nothing.
BookProtocolFactory* Factory() { return const_cast<BookProtocolFactory*>(&factory); }

}  // namespace

HRESULT RegisterBookProtocol(Book& book) {
  servedBook = &book;
  windowThread = GetCurrentThreadId();
  book.ShareSearch(searchLock);
  book.ReadSearchWith(SearchThreads());
  if (workerFinished == nullptr) workerFinished = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (workerFinished == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  IInternetSession* session = nullptr;
  HRESULT result = CoInternetGetSession(0, &session, 0);
  if (FAILED(result)) return result;
  const std::wstring scheme = WideOfUtf8(kBookScheme);
  result = session->RegisterNameSpace(Factory(), kBookProtocolClsid, scheme.c_str(), 0, nullptr, 0);
  session->Release();
  return result;
}

void UnregisterBookProtocol() {
  IInternetSession* session = nullptr;
  if (SUCCEEDED(CoInternetGetSession(0, &session, 0))) {
    const std::wstring scheme = WideOfUtf8(kBookScheme);
    session->UnregisterNameSpace(Factory(), scheme.c_str());
    session->Release();
  }
  // The book must stay open while a worker still reads from it.
  while (InterlockedCompareExchange(&runningWorkers, 0, 0) != 0) WaitForSingleObject(workerFinished, INFINITE);
  servedBook = nullptr;
}

}  // namespace viewer::win32
