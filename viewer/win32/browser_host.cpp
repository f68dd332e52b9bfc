#include "viewer/win32/browser_host.h"

#include <exdispid.h>
#include <mshtmcid.h>

#include <cstring>

#include "viewer/book_url.h"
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

HRESULT BrowserHost::Create(HWND parent, const RECT& area, IBrowserEvents& events) {
  parent_ = parent;
  area_ = area;
  events_ = &events;
  HRESULT result = CoCreateInstance(kWebBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IOleObject),
                                    reinterpret_cast<void**>(&object_));
  if (SUCCEEDED(result)) result = object_->SetClientSite(static_cast<IOleClientSite*>(this));
  if (SUCCEEDED(result)) {
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent, &area_);
  }
  if (SUCCEEDED(result)) result = object_->QueryInterface(__uuidof(IWebBrowser2), reinterpret_cast<void**>(&browser_));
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

void BrowserHost::Zoom(int level) {
  if (browser_ == nullptr) return;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = level;
  browser_->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &value, nullptr);
}

void BrowserHost::Focus() {
  if (object_ != nullptr)
    object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent_, &area_);
}

bool BrowserHost::HandleKey(MSG& message) {
  return active_ != nullptr && active_->TranslateAccelerator(&message) == S_OK;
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

HRESULT BrowserHost::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT BrowserHost::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) {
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
      if (parameters->cArgs == 2) {
        SetFlag(parameters->rgvarg[0], true);
        events_->CloseRequested();
      }
      return S_OK;
    case DISPID_NAVIGATEERROR:
      if (parameters->cArgs == 5) LogEvent("navigate-error", Utf8Of(TextArgument(parameters->rgvarg[3])));
      return S_OK;
    case DISPID_DOCUMENTCOMPLETE:
      if (parameters->cArgs == 2) LogEvent("document-complete", Utf8Of(TextArgument(parameters->rgvarg[0])));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void BrowserHost::BeforeNavigate(DISPPARAMS& parameters) {
  const wchar_t* url = TextArgument(parameters.rgvarg[5]);
  if (ownNavigation_ || !OpensInDefaultBrowser(Utf8Of(url))) return;
  SetFlag(parameters.rgvarg[0], true);
  events_->OpenOutside(url);
}

void BrowserHost::NewWindow(DISPPARAMS& parameters) {
  // A page asked for a new window: the book has one window, so its own pages open here and
  // web pages in the default browser.
  const wchar_t* url = TextArgument(parameters.rgvarg[0]);
  SetFlag(parameters.rgvarg[3], true);
  const std::string address = Utf8Of(url);
  if (OpensInDefaultBrowser(address)) {
    events_->OpenOutside(url);
  } else if (HasBookScheme(address)) {
    Navigate(address);
  }
}

}  // namespace viewer::win32
