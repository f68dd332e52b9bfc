#include "viewer/win32/browser_host.h"

#include <exdispid.h>
#include <mshtmcid.h>
#include <mshtmdid.h>

#include <cstring>

#include "viewer/book_url.h"
#include "viewer/navigation_route.h"
#include "viewer/web_links.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/wide_text.h"
#include "viewer/zone_policy.h"

namespace viewer::win32 {

namespace {

// The system's web browser control. Interface identities come from __uuidof, which the
// headers define where they are used, rather than from the uuid library, whose objects bring
// kilobytes of unrelated identities into the stub.
constexpr CLSID kWebBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// The command group of the engine's own commands (Find among them).
constexpr GUID kMshtmlCommands = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// CGID_DocHostCommandHandler: the group in which the engine asks its host's IOleCommandTarget
// what to do, OLECMDID_SHOWSCRIPTERROR among its commands.
constexpr GUID kDocHostCommands = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// Page zoom in percent (OLECMDID_OPTICAL_ZOOM, "OLECMDID enumeration": Internet Explorer 7 and
// later, a VT_I4 of 10 to 1000). The old OLECMDID_ZOOM is the text size, which leaves fonts
// sized in pt or px as they are.
constexpr OLECMDID kOpticalZoom = static_cast<OLECMDID>(63);
constexpr DWORD kShowScriptError = 40;  // OLECMDID_SHOWSCRIPTERROR

// What the engine downloads for the book's pages, the host's answer to the ambient property
// DISPID_AMBIENT_DLCONTROL ("WebBrowser Customization", "Controlling Download and
// Execution"): pictures, videos and background sounds, which the engine leaves out unless
// their flags are given, and never an ActiveX control (DLCTL_NO_DLACTIVEXCTLS), so that no
// page brings up an install prompt.
constexpr long kDownloadControl = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_DLACTIVEXCTLS;

// The engine's keys that would open its own stand-alone window, which cannot show the book's
// scheme and has no place in a book: Ctrl+N (new window), Ctrl+O (open) and Ctrl+L (address).
bool IsBlockedEngineKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
  return message.wParam == 'N' || message.wParam == 'O' || message.wParam == 'L';
}

IUnknown* Identity(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (object != nullptr) object->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&identity));
  return identity;
}

// The text of an event argument that is a string, or a reference to a variant holding one.
const wchar_t* TextArgument(const VARIANT& argument) {
  const VARIANT* value = &argument;
  if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal != nullptr) value = value->pvarVal;
  if (value->vt == VT_BSTR && value->bstrVal != nullptr) return value->bstrVal;
  if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal != nullptr && *value->pbstrVal != nullptr)
    return *value->pbstrVal;
  return L"";
}

void SetFlag(VARIANT& argument, bool value) {
  if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal != nullptr)
    *argument.pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

long IntegerArgument(const VARIANT& argument) {
  if (argument.vt == VT_I4) return argument.lVal;
  if (argument.vt == (VT_BYREF | VT_I4) && argument.plVal != nullptr) return *argument.plVal;
  return 0;
}

template <class T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace

HRESULT BrowserHost::Create(HWND parent, const RECT& area, const EntryNames& names, IBrowserEvents& events) {
  parent_ = parent;
  area_ = area;
  names_ = &names;
  events_ = &events;
  HRESULT result = CoCreateInstance(kWebBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IOleObject),
                                    reinterpret_cast<void**>(&object_));
  if (SUCCEEDED(result)) result = object_->SetClientSite(static_cast<IOleClientSite*>(this));
  if (SUCCEEDED(result)) {
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent, &area_);
  }
  if (SUCCEEDED(result)) result = object_->QueryInterface(__uuidof(IWebBrowser2), reinterpret_cast<void**>(&browser_));
  // A file dropped on the page would send the control to its "file:" address
  // ("RegisterAsDropTarget property": the control as a drop target for navigation); such a
  // navigation is also cancelled by its route.
  if (SUCCEEDED(result)) browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  if (SUCCEEDED(result)) {
    IConnectionPointContainer* container = nullptr;
    result = browser_->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&container));
    if (SUCCEEDED(result)) {
      result = container->FindConnectionPoint(__uuidof(DWebBrowserEvents2), &eventPoint_);
      container->Release();
    }
    if (SUCCEEDED(result)) result = eventPoint_->Advise(static_cast<IDispatch*>(this), &eventCookie_);
  }
  if (FAILED(result)) Destroy();
  return result;
}

void BrowserHost::Destroy() {
  while (Deferred* work = TakeDeferred()) delete work;
  if (eventPoint_ != nullptr && eventCookie_ != 0) eventPoint_->Unadvise(eventCookie_);
  eventCookie_ = 0;
  ReleaseAndClear(eventPoint_);
  ReleaseAndClear(active_);
  if (browser_ != nullptr) browser_->Stop();
  ReleaseAndClear(browser_);
  if (object_ != nullptr) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  ReleaseAndClear(object_);
}

void BrowserHost::Resize(const RECT& area) {
  area_ = area;
  if (object_ == nullptr) return;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(object_->QueryInterface(__uuidof(IOleInPlaceObject), reinterpret_cast<void**>(&inPlace)))) {
    inPlace->SetObjectRects(&area_, &area_);
    inPlace->Release();
  }
}

void BrowserHost::Navigate(const std::string& address) {
  if (browser_ == nullptr) return;
  LogEvent("navigate", address);
  const std::wstring wide = WideOfUtf8(address);
  BSTR url = SysAllocString(wide.c_str());
  ownNavigation_ = true;
  browser_->Navigate(url, nullptr, nullptr, nullptr, nullptr);
  ownNavigation_ = false;
  SysFreeString(url);
}

void BrowserHost::GoBack() {
  if (browser_ != nullptr) browser_->GoBack();
}

void BrowserHost::GoForward() {
  if (browser_ != nullptr) browser_->GoForward();
}

void BrowserHost::Refresh() {
  if (browser_ != nullptr) browser_->Refresh();
}

void BrowserHost::Print() {
  if (browser_ != nullptr) browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
}

void BrowserHost::Find() {
  if (browser_ == nullptr) return;
  IDispatch* document = nullptr;
  if (FAILED(browser_->get_Document(&document)) || document == nullptr) return;
  IOleCommandTarget* commands = nullptr;
  if (SUCCEEDED(document->QueryInterface(__uuidof(IOleCommandTarget), reinterpret_cast<void**>(&commands)))) {
    commands->Exec(&kMshtmlCommands, IDM_FIND, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    commands->Release();
  }
  document->Release();
}

HRESULT BrowserHost::Zoom(int percent) {
  zoom_ = percent;
  if (browser_ == nullptr) return E_UNEXPECTED;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = percent;
  const HRESULT result = browser_->ExecWB(kOpticalZoom, OLECMDEXECOPT_DONTPROMPTUSER, &value, nullptr);
  char detail[40];
  wsprintfA(detail, "%d 0x%08lX", percent, static_cast<unsigned long>(result));
  LogEvent("zoom", detail);
  return result;
}

void BrowserHost::Focus() {
  if (object_ == nullptr) return;
  object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent_, &area_);
  // UI activation alone leaves the focus where it was when the control was active already:
  // the page's keys (PageDown, arrows, Space) work only in the engine's own window.
  HWND target = nullptr;
  if (active_ == nullptr || FAILED(active_->GetWindow(&target))) target = nullptr;
  if (target == nullptr) {
    IOleWindow* window = nullptr;
    if (SUCCEEDED(object_->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&window)))) {
      if (FAILED(window->GetWindow(&target))) target = nullptr;
      window->Release();
    }
  }
  const HWND focus = GetFocus();
  if (target != nullptr && focus != target && !IsChild(target, focus)) SetFocus(target);
}

void BrowserHost::FrameActivated(bool active) {
  if (active_ != nullptr) active_->OnFrameWindowActivate(active ? TRUE : FALSE);
}

bool BrowserHost::HandleKey(MSG& message) {
  if (IsBlockedEngineKey(message)) return true;
  return active_ != nullptr && active_->TranslateAccelerator(&message) == S_OK;
}

void BrowserHost::Defer(Deferred::Kind kind, const wchar_t* address, std::size_t entry, IWebBrowser2* target) {
  if (target != nullptr) target->AddRef();
  Deferred** last = &deferred_;
  while (*last != nullptr) last = &(*last)->next;
  *last = new Deferred{kind, SysAllocString(address), entry, target, nullptr};
  if (last == &deferred_) PostMessageW(parent_, kRunDeferredMessage, 0, 0);
}

BrowserHost::Deferred* BrowserHost::TakeDeferred() {
  Deferred* work = deferred_;
  if (work != nullptr) deferred_ = work->next;
  return work;
}

void BrowserHost::RunDeferred() {
  // One at a time off the list: what runs here may raise events that defer more.
  while (Deferred* work = TakeDeferred()) {
    switch (work->kind) {
      case Deferred::Kind::OpenOutside:
        if (events_ != nullptr) events_->OpenOutside(work->address);
        break;
      case Deferred::Kind::OpenDocument:
        if (events_ != nullptr) events_->OpenDocument(work->entry);
        break;
      case Deferred::Kind::Navigate:
        work->target->Navigate(work->address, nullptr, nullptr, nullptr, nullptr);
        break;
    }
    delete work;
  }
}

HRESULT BrowserHost::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == __uuidof(IOleWindow) || iid == __uuidof(IOleInPlaceSite)) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == __uuidof(IOleInPlaceUIWindow) || iid == __uuidof(IOleInPlaceFrame)) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else if (iid == __uuidof(IDocHostUIHandler)) {
    *object = static_cast<IDocHostUIHandler*>(this);
  } else if (iid == __uuidof(IServiceProvider)) {
    *object = static_cast<IServiceProvider*>(this);
  } else if (iid == __uuidof(IInternetSecurityManager)) {
    *object = static_cast<IInternetSecurityManager*>(this);
  } else if (iid == __uuidof(IOleCommandTarget)) {
    *object = static_cast<IOleCommandTarget*>(this);
  } else if (iid == __uuidof(IDispatch) || iid == __uuidof(DWebBrowserEvents2)) {
    *object = static_cast<IDispatch*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT BrowserHost::GetContainer(IOleContainer** container) {
  *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT BrowserHost::GetWindow(HWND* window) {
  *window = parent_;
  return S_OK;
}

HRESULT BrowserHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                      RECT* clip, OLEINPLACEFRAMEINFO* info) {
  *frame = static_cast<IOleInPlaceFrame*>(this);
  *document = nullptr;
  *position = area_;
  *clip = area_;
  info->fMDIApp = FALSE;
  info->hwndFrame = parent_;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT BrowserHost::OnPosRectChange(LPCRECT area) {
  Resize(*area);
  return S_OK;
}

HRESULT BrowserHost::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
  if (active != nullptr) active->AddRef();
  ReleaseAndClear(active_);
  active_ = active;
  return S_OK;
}

HRESULT BrowserHost::GetHostInfo(DOCHOSTUIINFO* info) {
  info->cbSize = sizeof(DOCHOSTUIINFO);
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DPI_AWARE;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

HRESULT BrowserHost::ShowContextMenu(DWORD context, POINT* point, IUnknown*, IDispatch*) {
  return point != nullptr && events_ != nullptr && events_->ShowPageMenu(context, *point) ? S_OK : S_FALSE;
}

HRESULT BrowserHost::TranslateAccelerator(LPMSG message, const GUID*, DWORD) {
  // S_OK: the host has handled the key, and the engine does nothing with it.
  return message != nullptr && IsBlockedEngineKey(*message) ? S_OK : S_FALSE;
}

HRESULT BrowserHost::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  *key = nullptr;
  return S_FALSE;
}

HRESULT BrowserHost::GetExternal(IDispatch** external) {
  *external = nullptr;
  return S_FALSE;
}

HRESULT BrowserHost::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  *translated = nullptr;
  return S_FALSE;
}

HRESULT BrowserHost::FilterDataObject(IDataObject*, IDataObject** filtered) {
  *filtered = nullptr;
  return S_FALSE;
}

HRESULT BrowserHost::QueryService(REFGUID service, REFIID iid, void** object) {
  if (service == __uuidof(IInternetSecurityManager)) return QueryInterface(iid, object);
  *object = nullptr;
  return E_NOINTERFACE;
}

// The zone decides the document mode too: why the book's pages are in the Internet zone, and
// not the Local intranet zone, is written beside kBookZone (viewer/zone_policy.h).
HRESULT BrowserHost::MapUrlToZone(LPCWSTR url, DWORD* zone, DWORD) {
  if (!HasBookScheme(Utf8Of(url))) return INET_E_DEFAULT_ACTION;
  *zone = kBookZone;
  return S_OK;
}

HRESULT BrowserHost::GetSecurityId(LPCWSTR url, BYTE* id, DWORD* size, DWORD_PTR) {
  if (!HasBookScheme(Utf8Of(url))) return INET_E_DEFAULT_ACTION;
  // The identity's bytes, then the zone as four bytes.
  const std::string identity = BookSecurityId();
  const DWORD needed = static_cast<DWORD>(identity.size() + sizeof(DWORD));
  if (*size < needed) {
    *size = needed;
    return E_NOT_SUFFICIENT_BUFFER;
  }
  std::memcpy(id, identity.data(), identity.size());
  const DWORD zone = kBookZone;
  std::memcpy(id + identity.size(), &zone, sizeof zone);
  *size = needed;
  return S_OK;
}

HRESULT BrowserHost::ProcessUrlAction(LPCWSTR url, DWORD action, BYTE* policy, DWORD policySize, BYTE*, DWORD, DWORD,
                                      DWORD) {
  if (!HasBookScheme(Utf8Of(url)) || policy == nullptr || policySize < sizeof(DWORD)) return INET_E_DEFAULT_ACTION;
  const ActionPolicy decided = BookActionPolicy(action);
  if (decided == ActionPolicy::SystemDefault) return INET_E_DEFAULT_ACTION;
  const DWORD value = decided == ActionPolicy::Allow ? URLPOLICY_ALLOW : URLPOLICY_DISALLOW;
  std::memcpy(policy, &value, sizeof value);
  return decided == ActionPolicy::Allow ? S_OK : S_FALSE;
}

HRESULT BrowserHost::QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) {
  if (group == nullptr || *group != kDocHostCommands) return OLECMDERR_E_UNKNOWNGROUP;
  for (ULONG index = 0; index < count; ++index)
    commands[index].cmdf = commands[index].cmdID == kShowScriptError ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
  return S_OK;
}

HRESULT BrowserHost::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* result) {
  // Every command the host does not answer goes back to the engine's own handling
  // (OLECMDERR_E_UNKNOWNGROUP, OLECMDERR_E_NOTSUPPORTED): only script errors are ours.
  if (group == nullptr || *group != kDocHostCommands) return OLECMDERR_E_UNKNOWNGROUP;
  if (command != kShowScriptError) return OLECMDERR_E_NOTSUPPORTED;
  // A script error: no box (a reader can do nothing about a book's script), and the page's
  // scripts go on running (VARIANT_TRUE in the result).
  if (result != nullptr) {
    VariantClear(result);
    result->vt = VT_BOOL;
    result->boolVal = VARIANT_TRUE;
  }
  LogEvent("script-error");
  return S_OK;
}

HRESULT BrowserHost::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT BrowserHost::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                            UINT*) {
  if (member == DISPID_AMBIENT_DLCONTROL && result != nullptr) {
    VariantClear(result);
    result->vt = VT_I4;
    result->lVal = kDownloadControl;
    return S_OK;
  }
  if (parameters == nullptr || events_ == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The arguments come in reverse order: the last one first.
  switch (member) {
    case DISPID_BEFORENAVIGATE2:
      if (parameters->cArgs == 7) BeforeNavigate(*parameters);
      return S_OK;
    case DISPID_NEWWINDOW3:
      if (parameters->cArgs == 5) NewWindow(*parameters);
      return S_OK;
    case DISPID_COMMANDSTATECHANGE:
      if (parameters->cArgs == 2) {
        const long command = IntegerArgument(parameters->rgvarg[1]);
        const bool enabled = parameters->rgvarg[0].vt == VT_BOOL && parameters->rgvarg[0].boolVal != VARIANT_FALSE;
        if (command == CSC_NAVIGATEBACK || command == CSC_NAVIGATEFORWARD)
          events_->HistoryChanged(command == CSC_NAVIGATEBACK, enabled);
      }
      return S_OK;
    case DISPID_WINDOWCLOSING:
      // A page's window.close(). The book's window is the reader's, not the page's: it stays
      // open (Cancel), as it would for a page that a browser did not open by script.
      if (parameters->cArgs == 2) {
        SetFlag(parameters->rgvarg[0], true);
        LogEvent("close-refused");
      }
      return S_OK;
    case DISPID_NAVIGATEERROR:
      if (parameters->cArgs == 5) LogEvent("navigate-error", Utf8Of(TextArgument(parameters->rgvarg[3])));
      return S_OK;
    case DISPID_DOCUMENTCOMPLETE:
      if (parameters->cArgs == 2) {
        LogEvent("document-complete", Utf8Of(TextArgument(parameters->rgvarg[0])));
        // Each new page of the window gets the reader's zoom, and the keyboard when the window
        // is the reader's: the engine makes the page's own window only now.
        if (parameters->rgvarg[1].vt == VT_DISPATCH && IsTopLevel(parameters->rgvarg[1].pdispVal)) {
          if (zoom_ != 100) Zoom(zoom_);
          if (GetForegroundWindow() == parent_) Focus();
        }
      }
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

bool BrowserHost::IsTopLevel(IDispatch* browser) const {
  IUnknown* asked = Identity(browser);
  IUnknown* own = Identity(browser_);
  const bool same = asked != nullptr && asked == own;
  if (asked != nullptr) asked->Release();
  if (own != nullptr) own->Release();
  return same;
}

void BrowserHost::BeforeNavigate(DISPPARAMS& parameters) {
  // pDisp (the first argument) is the browser of the window or of the frame that navigates
  // ("DWebBrowserEvents2::BeforeNavigate2"): only the window's own navigations leave the book.
  const wchar_t* url = TextArgument(parameters.rgvarg[5]);
  if (ownNavigation_ || names_ == nullptr) return;
  IDispatch* navigating = parameters.rgvarg[6].vt == VT_DISPATCH ? parameters.rgvarg[6].pdispVal : nullptr;
  const NavigationRoute route = RouteOfNavigation(Utf8Of(url), IsTopLevel(navigating), *names_);
  if (route.way == NavigationRoute::Way::InPlace) return;
  SetFlag(parameters.rgvarg[0], true);
  // What follows a cancelled navigation (a program started, a message box, another
  // navigation) runs after the event has returned to the engine.
  switch (route.way) {
    case NavigationRoute::Way::InPlace:
      return;
    case NavigationRoute::Way::Blocked:
      LogEvent("blocked", Utf8Of(url));
      return;
    case NavigationRoute::Way::DefaultBrowser:
      Defer(Deferred::Kind::OpenOutside, url);
      return;
    case NavigationRoute::Way::DefaultProgram:
      Defer(Deferred::Kind::OpenDocument, nullptr, route.entry);
      return;
    case NavigationRoute::Way::Refused: {
      // The window or frame shows the page saying so instead.
      IWebBrowser2* target = nullptr;
      if (navigating != nullptr &&
          SUCCEEDED(navigating->QueryInterface(__uuidof(IWebBrowser2), reinterpret_cast<void**>(&target)))) {
        const std::string refused = RefusedPageUrl(names_->Name(route.entry));
        LogEvent("refused", refused);
        Defer(Deferred::Kind::Navigate, WideOfUtf8(refused).c_str(), kNoEntry, target);
        target->Release();
      }
      return;
    }
  }
}

void BrowserHost::NewWindow(DISPPARAMS& parameters) {
  // A page asked for a new window (window.open, target="_blank"). The book has one window, and
  // the engine may be given only a new, hidden control for a new window ("NewWindow3 event"):
  // handing it the book's own control would let the popup's window.close() end the book, and
  // its page replace the opener's. So the new window is cancelled, and the book's window goes
  // to the address instead, routed as the window's own navigation (book pages show here, web
  // pages go to the default browser); any other address goes nowhere.
  const wchar_t* address = TextArgument(parameters.rgvarg[0]);
  SetFlag(parameters.rgvarg[3], true);
  if (!NewWindowOpensInBookWindow(Utf8Of(address)) || browser_ == nullptr) return;
  LogEvent("new-window", Utf8Of(address));
  Defer(Deferred::Kind::Navigate, address, kNoEntry, browser_);
}

}  // namespace viewer::win32
