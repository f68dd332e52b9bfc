// The viewer's scheme as the system's URL machinery uses it: registered for this process, it
// must resolve relative links through our code and serve the exact bytes of each entry to a
// real binding (the way the browser control fetches pages and pictures), and the host's
// security manager must put our pages, and only them, in the book's zone.
#include <windows.h>

#include <gtest/gtest.h>
#include <urlmon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/leafbook_bytes.h"
#include "tests/viewer/win32/test_book.h"
#include "viewer/book_url.h"
#include "viewer/win32/book_protocol.h"
#include "viewer/win32/browser_host.h"
#include "viewer/win32/own_file.h"
#include "viewer/win32/wide_extraction_folder.h"
#include "viewer/win32/wide_text.h"

namespace viewer::win32 {
namespace {

Bytes Picture() {
  Bytes bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 31) ^ (i >> 5));
  return bytes;
}

class BookProtocolTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  static void TearDownTestSuite() { CoUninitialize(); }

  void SetUp() override {
    BookSpec spec;
    spec.files = {{"C:\\Book\\index.htm", ToBytes("<html><a href=\"pages/route.htm\">Route</a></html>")},
                  {"C:\\Book\\pages\\route.htm", ToBytes("<html><img src=\"../images/banner.bmp\"></html>")},
                  {"C:\\Book\\images\\banner.bmp", Picture()},
                  {"C:\\Book\\pages\\Caf\xE9.htm", ToBytes("caf\xE9")},
                  {"C:\\Book\\pages\\index.htm", ToBytes("<html>the folder's index</html>")},
                  {"C:\\Book\\tool.bin", ToBytes("MZ\x90 a program under another name")}};
    Serve(spec);
  }

  // Serves the book of `spec` through our scheme, instead of the one served before.
  void Serve(BookSpec spec) {
    book_.reset();
    book_ = std::make_unique<TestBook>(std::move(spec));
    book_->Serve();
  }
  const Bytes& Entry(std::size_t index) const { return book_->EntryBytes(index); }

  // The whole answer of a binding to `url` through the system's URL machinery, as the browser
  // control's downloads get it: each block of data read from the binding's stream as it comes.
  // `redirectedTo`, when given, receives the address the binding was sent on to, if any.
  static Bytes Fetch(const std::wstring& url, std::wstring* redirectedTo = nullptr) {
    Collector collector;
    EXPECT_EQ(URLOpenStreamW(nullptr, url.c_str(), 0, &collector), S_OK) << Narrow(url);
    if (redirectedTo != nullptr) *redirectedTo = collector.redirectedTo;
    return collector.bytes;
  }

  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  class Collector : public IBindStatusCallback {
   public:
    Bytes bytes;
    std::wstring redirectedTo;
    bool stopped = false;
    HRESULT result = E_FAIL;
    DWORD bindFlags = BINDF_PULLDATA | BINDF_NOWRITECACHE | BINDF_GETNEWESTVERSION;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
      *object = iid == IID_IUnknown || iid == IID_IBindStatusCallback ? this : nullptr;
      return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    IBinding* binding = nullptr;  // held from the start of the binding until its end
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding* started) override {
      binding = started;
      if (binding != nullptr) binding->AddRef();
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG status, LPCWSTR text) override {
      if (status == BINDSTATUS_REDIRECTING && text != nullptr) redirectedTo = text;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT status, LPCWSTR) override {
      result = status;
      stopped = true;
      if (binding != nullptr) binding->Release();
      binding = nullptr;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
      *flags = bindFlags;
      const ULONG size = info->cbSize;
      ZeroMemory(info, size);
      info->cbSize = size;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
      if (medium == nullptr || medium->tymed != TYMED_ISTREAM || medium->pstm == nullptr) return S_OK;
      char buffer[1024];
      ULONG read = 0;
      while (medium->pstm->Read(buffer, sizeof buffer, &read) == S_OK && read > 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
      }
      if (read > 0) bytes.insert(bytes.end(), buffer, buffer + read);
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }
  };

  // An asynchronous binding, as the browser control makes it, driven by this thread's message
  // loop: it records the bytes, and how the loop kept handling messages until the data came.
  class AsyncFetch final : public Collector {
   public:
    AsyncFetch() { bindFlags |= BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE; }
    int messagesBeforeData = 0;  // messages the loop handled before the first data arrived
    DWORD longestGapMs = 0;      // the longest time between two handled messages
    bool abortFirst = false;     // the reader leaves at once: the binding is aborted at the first message

    void Run(const std::wstring& url) {
      IMoniker* moniker = nullptr;
      ASSERT_EQ(CreateURLMonikerEx(nullptr, url.c_str(), &moniker, URL_MK_UNIFORM), S_OK);
      IBindCtx* context = nullptr;
      ASSERT_EQ(CreateAsyncBindCtx(0, this, nullptr, &context), S_OK);
      IStream* stream = nullptr;
      const HRESULT bound = moniker->BindToStorage(context, nullptr, IID_IStream, reinterpret_cast<void**>(&stream));
      EXPECT_TRUE(SUCCEEDED(bound)) << std::hex << bound;
      DWORD last = GetTickCount();
      const DWORD started = last;
      // Each handled message posts the next, so the loop always has one waiting.
      PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
      MSG message;
      while (!stopped && GetTickCount() - started < 60000 && GetMessageW(&message, nullptr, 0, 0) > 0) {
        const DWORD now = GetTickCount();
        longestGapMs = std::max(longestGapMs, now - last);
        last = now;
        if (message.message == WM_APP) {
          if (abortFirst && binding != nullptr && messagesBeforeData == 0) binding->Abort();
          if (bytes.empty()) ++messagesBeforeData;
          Sleep(1);
          PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
        }
        DispatchMessageW(&message);
      }
      if (stream != nullptr) stream->Release();
      context->Release();
      moniker->Release();
    }
  };

  static std::wstring Combine(const wchar_t* base, const wchar_t* relative) {
    wchar_t combined[512] = {};
    DWORD length = 0;
    EXPECT_EQ(CoInternetCombineUrl(base, relative, 0, combined, 512, &length, 0), S_OK);
    return combined;
  }

  std::unique_ptr<TestBook> book_;
};

TEST_F(BookProtocolTest, TheSystemResolvesRelativeLinksThroughOurScheme) {
  EXPECT_EQ(Combine(L"leafbook://book/index.htm", L"pages/route.htm"), L"leafbook://book/pages/route.htm");
  EXPECT_EQ(Combine(L"leafbook://book/pages/route.htm", L"../images/banner.bmp"), L"leafbook://book/images/banner.bmp");
  EXPECT_EQ(Combine(L"leafbook://book/pages/route.htm", L"#top"), L"leafbook://book/pages/route.htm#top");
}

// Another scheme is left to the system, which resolves it as usual.
TEST_F(BookProtocolTest, TheSystemResolvesOtherSchemesAsUsual) {
  EXPECT_EQ(Combine(L"leafbook://book/index.htm", L"http://www.example.com/a/../b"), L"http://www.example.com/b");
}

TEST_F(BookProtocolTest, ABindingGetsTheExactBytesOfEachEntryIncludingALinkedPageAndAPicture) {
  EXPECT_EQ(Fetch(L"leafbook://book/index.htm"), Entry(0));
  const std::wstring route = Combine(L"leafbook://book/index.htm", L"pages/route.htm");
  EXPECT_EQ(Fetch(route), Entry(1));
  EXPECT_EQ(Fetch(Combine(route.c_str(), L"../images/banner.bmp")), Entry(2));
  // A non-ASCII name, as a page in UTF-8 and as one in Windows-1252 would ask for it.
  EXPECT_EQ(Fetch(L"leafbook://book/pages/caf%C3%A9.htm"), Entry(3));
  EXPECT_EQ(Fetch(L"leafbook://book/pages/CAF%E9.HTM"), Entry(3));
  EXPECT_EQ(Fetch(L"leafbook://book/pages/caf\u00e9.htm"), Entry(3));
}

// A folder gets its index page; named without its '/', the binding is sent on to the address
// with it first, so that the page's relative links resolve inside the folder.
TEST_F(BookProtocolTest, ABindingToAFolderGetsItsIndexPage) {
  std::wstring redirectedTo;
  EXPECT_EQ(Fetch(L"leafbook://book/", &redirectedTo), Entry(0));
  EXPECT_EQ(redirectedTo, L"");
  EXPECT_EQ(Fetch(L"leafbook://book/pages/", &redirectedTo), Entry(4));
  EXPECT_EQ(redirectedTo, L"");
  EXPECT_EQ(Fetch(L"leafbook://book/pages", &redirectedTo), Entry(4));
  EXPECT_EQ(redirectedTo, L"leafbook://book/pages/");
  EXPECT_EQ(Combine(redirectedTo.c_str(), L"route.htm"), L"leafbook://book/pages/route.htm");
}

TEST_F(BookProtocolTest, AnUnknownNameGetsThePageSayingItIsNotPartOfTheBook) {
  const Bytes page = Fetch(L"leafbook://book/pages/nothing.htm");
  const std::string text(page.begin(), page.end());
  EXPECT_NE(text.find("The page &quot;pages/nothing.htm&quot; is not part of this Leafbook."), std::string::npos)
      << text;
}

// A program's bytes under a name the engine would sniff never reach it: the refusal page does.
TEST_F(BookProtocolTest, AProgramUnderAnotherNameGetsTheRefusalPage) {
  const Bytes page = Fetch(L"leafbook://book/tool.bin");
  const std::string text(page.begin(), page.end());
  EXPECT_NE(text.find("does not start programs"), std::string::npos) << text;
  EXPECT_EQ(text.find("MZ"), std::string::npos) << text;
}

TEST_F(BookProtocolTest, OurPagesAreTheirOwnSecurityAddresses) {
  wchar_t result[256] = {};
  DWORD length = 0;
  EXPECT_EQ(CoInternetParseUrl(L"leafbook://book/pages/route.htm", PARSE_SECURITY_URL, 0, result, 256, &length, 0),
            S_OK);
  EXPECT_STREQ(result, L"leafbook://book/pages/route.htm");
}

// An entry of a few MB is expanded on a worker thread: its bytes arrive intact, and the thread
// that asked for it handles its messages meanwhile, as the window's thread must.
TEST_F(BookProtocolTest, ALargeEntryIsServedIntactWhileTheThreadKeepsHandlingMessages) {
  // 6 MB here; the viewer's benchmark asks for more (VELLORA_LARGE_ENTRY_MB) and prints the figures.
  const char* megabytes = std::getenv("VELLORA_LARGE_ENTRY_MB");
  Bytes large(static_cast<std::size_t>(megabytes != nullptr ? std::atoi(megabytes) : 6) << 20);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : large) {
    state = state * 1664525 + 1013904223;  // random bytes: they do not compress
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  BookSpec spec;
  spec.files = {{"C:\\Book\\index.htm", ToBytes("<html></html>")}, {"C:\\Book\\video.bin", large}};
  Serve(spec);

  AsyncFetch fetch;
  fetch.Run(L"leafbook://book/video.bin");
  EXPECT_TRUE(fetch.stopped);
  EXPECT_EQ(fetch.result, S_OK);
  EXPECT_TRUE(fetch.bytes == large) << fetch.bytes.size() << " bytes of " << large.size();
  EXPECT_GT(fetch.messagesBeforeData, 1);
  std::printf("expanding %zu MB: %d messages handled before the data came, longest gap %lu ms\n", large.size() >> 20,
              fetch.messagesBeforeData, static_cast<unsigned long>(fetch.longestGapMs));
}

// The reader leaves while a large entry is being expanded: the engine aborts the binding, and
// the request must still end (with the abort's reason), or the engine would hold it and its
// memory for as long as the book is open.
TEST_F(BookProtocolTest, ARequestAbortedWhileItsEntryIsExpandedEnds) {
  Bytes large(std::size_t{8} << 20);
  std::uint32_t state = 54321;
  for (std::uint8_t& byte : large) {
    state = state * 1664525 + 1013904223;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  BookSpec spec;
  spec.files = {{"C:\\Book\\index.htm", ToBytes("<html></html>")}, {"C:\\Book\\film.bin", large}};
  Serve(spec);

  AsyncFetch fetch;
  fetch.abortFirst = true;
  fetch.Run(L"leafbook://book/film.bin");
  EXPECT_TRUE(fetch.stopped) << "the aborted request never ended";
  EXPECT_EQ(fetch.result, E_ABORT);
  EXPECT_TRUE(fetch.bytes.empty()) << fetch.bytes.size();
  EXPECT_EQ(fetch.binding, nullptr);
  // The same entry afterwards, whole.
  AsyncFetch again;
  again.Run(L"leafbook://book/film.bin");
  EXPECT_EQ(again.result, S_OK);
  EXPECT_TRUE(again.bytes == large) << again.bytes.size();
}

// The search and contents pages are made on a worker: the first search of a book of many
// pages expands them all, and the thread that asked handles its messages meanwhile.
TEST_F(BookProtocolTest, TheSearchAndContentsPagesArriveWhileTheThreadKeepsHandlingMessages) {
  BookSpec spec;
  spec.files = {{"C:\\Book\\index.htm", ToBytes("<html></html>")}};
  std::string text;
  for (int word = 0; word < 500; ++word) text += "plain words of a long page " + std::to_string(word) + " ";
  for (int page = 0; page < 400; ++page) {
    const std::string name = "C:\\Book\\pages\\page" + std::to_string(page) + ".htm";
    const std::string marker = page == 123 ? " lighthouse" : "";
    spec.files.push_back({name, ToBytes("<html><title>Page " + std::to_string(page) + "</title>" + text + marker)});
  }
  Serve(spec);

  AsyncFetch search;
  search.Run(WideOfUtf8(SearchPageUrl("lighthouse")));
  EXPECT_TRUE(search.stopped);
  EXPECT_EQ(search.result, S_OK);
  const std::string results(search.bytes.begin(), search.bytes.end());
  EXPECT_NE(results.find("1 page found."), std::string::npos) << results;
  EXPECT_NE(results.find("leafbook://book/pages/page123.htm"), std::string::npos) << results;
  EXPECT_GT(search.messagesBeforeData, 1);
  std::printf("first search of %zu pages: %d messages handled before the results came, longest gap %lu ms\n",
              spec.files.size(), search.messagesBeforeData, static_cast<unsigned long>(search.longestGapMs));

  AsyncFetch contents;
  contents.Run(WideOfUtf8(ContentsPageUrl()));
  EXPECT_TRUE(contents.stopped);
  EXPECT_EQ(contents.result, S_OK);
  const std::string listed(contents.bytes.begin(), contents.bytes.end());
  EXPECT_NE(listed.find("leafbook://book/pages/page399.htm"), std::string::npos) << listed.size() << " bytes";
}

std::string StreamText(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(none)";
  char text[512];
  DWORD read = 0;
  ReadFile(file, text, sizeof text, &read, nullptr);
  CloseHandle(file);
  return std::string(text, read);
}

// Every file written out of the book carries the book's own mark of the web, or the Internet
// zone's when the book has none. (Wine keeps no streams: there the "<file>:Zone.Identifier"
// written and read is a file of that name, which shows the same calls with the same text.)
TEST(ZoneMarkFileTest, WrittenFilesCarryTheBooksOwnMarkOrTheInternetZones) {
  wchar_t temporary[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporary);
  const std::wstring folder = std::wstring(temporary) + L"zone-mark-test";
  const std::wstring ownStream = OwnPath() + L":Zone.Identifier";
  DeleteFileW(ownStream.c_str());
  EXPECT_EQ(OwnZoneMark(), "[ZoneTransfer]\r\nZoneId=3\r\n");

  const std::string bookMark = "[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://example.com/book.exe\r\n";
  const HANDLE own = CreateFileW(ownStream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(own, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(own, bookMark.data(), static_cast<DWORD>(bookMark.size()), &written, nullptr);
  CloseHandle(own);
  EXPECT_EQ(OwnZoneMark(), bookMark);

  WideExtractionFolder target(folder, OwnZoneMark());
  std::string message;
  ASSERT_TRUE(target.Prepare(message)) << message;
  const std::string path[] = {"report.docx"};
  const std::uint8_t bytes[] = {'P', 'K', 3, 4};
  ASSERT_TRUE(target.WriteFile(path, bytes, sizeof bytes, true, message)) << message;
  EXPECT_EQ(StreamText(folder + L"\\report.docx:Zone.Identifier"), bookMark);
  // Written again over the old file: marked again.
  ASSERT_TRUE(target.WriteFile(path, bytes, sizeof bytes, true, message)) << message;
  EXPECT_EQ(StreamText(folder + L"\\report.docx:Zone.Identifier"), bookMark);

  DeleteFileW(ownStream.c_str());
  DeleteFileW((folder + L"\\report.docx:Zone.Identifier").c_str());
  DeleteFileW((folder + L"\\report.docx").c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST(BrowserHostTest, TheSecurityManagerPutsOurPagesAloneInTheBooksZone) {
  BrowserHost host;
  IServiceProvider* services = nullptr;
  ASSERT_EQ(host.QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services)), S_OK);
  IInternetSecurityManager* manager = nullptr;
  ASSERT_EQ(services->QueryService(SID_SInternetSecurityManager, IID_IInternetSecurityManager,
                                   reinterpret_cast<void**>(&manager)),
            S_OK);

  DWORD zone = 99;
  EXPECT_EQ(manager->MapUrlToZone(L"leafbook://book/index.htm", &zone, 0), S_OK);
  EXPECT_EQ(zone, static_cast<DWORD>(URLZONE_INTERNET));
  EXPECT_EQ(manager->MapUrlToZone(L"http://www.example.com/", &zone, 0), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->MapUrlToZone(L"file:///C:/x.htm", &zone, 0), INET_E_DEFAULT_ACTION);

  DWORD policy = 0;
  EXPECT_EQ(manager->ProcessUrlAction(L"leafbook://book/index.htm", URLACTION_SCRIPT_RUN,
                                      reinterpret_cast<BYTE*>(&policy), sizeof policy, nullptr, 0, 0, 0),
            S_OK);
  EXPECT_EQ(policy, static_cast<DWORD>(URLPOLICY_ALLOW));
  for (const DWORD refused :
       {static_cast<DWORD>(URLACTION_ACTIVEX_OVERRIDE_OBJECT_SAFETY), static_cast<DWORD>(URLACTION_SHELL_FILE_DOWNLOAD),
        static_cast<DWORD>(URLACTION_DOWNLOAD_SIGNED_ACTIVEX)}) {
    policy = 0;
    EXPECT_EQ(manager->ProcessUrlAction(L"leafbook://book/index.htm", refused, reinterpret_cast<BYTE*>(&policy),
                                        sizeof policy, nullptr, 0, 0, 0),
              S_FALSE)
        << std::hex << refused;
    EXPECT_EQ(policy, static_cast<DWORD>(URLPOLICY_DISALLOW)) << std::hex << refused;
  }
  EXPECT_EQ(manager->ProcessUrlAction(L"http://www.example.com/", URLACTION_SCRIPT_RUN,
                                      reinterpret_cast<BYTE*>(&policy), sizeof policy, nullptr, 0, 0, 0),
            INET_E_DEFAULT_ACTION);

  BYTE id[64];
  DWORD size = sizeof id;
  ASSERT_EQ(manager->GetSecurityId(L"leafbook://book/pages/a.htm", id, &size, 0), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(id), size - 4), "leafbook:book");
  EXPECT_EQ(id[size - 4], URLZONE_INTERNET);
  manager->Release();
  services->Release();
}

}  // namespace
}  // namespace viewer::win32
