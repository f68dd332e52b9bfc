#pragma once
// The system's web browser control, hosted in a window of ours: the OLE sites it needs to be
// in place there, the host's answers to it (its look, its security zone for our scheme), and
// its events, passed on as the few things the viewer's window cares about.
#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <oleidl.h>
#include <servprov.h>
#include <urlmon.h>

#include <string>

#include "viewer/entry_names.h"

namespace viewer::win32 {

// What the browser tells the window.
class IBrowserEvents {
 public:
  virtual ~IBrowserEvents() = default;
  // Back (back true) or Forward became possible or impossible.
  virtual void HistoryChanged(bool back, bool enabled) = 0;
  // A link to an address that opens in the default browser was followed.
  virtual void OpenOutside(const wchar_t* address) = 0;
  // A link to entry `entry`, a document the engine cannot show, was followed.
  virtual void OpenDocument(std::size_t entry) = 0;
  // The reader asked for the page's menu at `point` (screen coordinates); false lets the
  // engine show its own (the text field's and selection's menus, which all work).
  virtual bool ShowPageMenu(DWORD context, POINT point) = 0;
};

class BrowserHost : public IOleClientSite,
                    public IOleInPlaceSite,
                    public IOleInPlaceFrame,
                    public IDocHostUIHandler,
                    public IServiceProvider,
                    public IInternetSecurityManager,
                    public IOleCommandTarget,
                    public IDispatch {
 public:
  // Posted to the parent window by the host when an event of the engine leaves work for later
  // (opening a program, a message box, a navigation): the window answers with RunDeferred.
  static constexpr UINT kRunDeferredMessage = WM_APP + 1;

  BrowserHost() = default;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;
  virtual ~BrowserHost() { Destroy(); }

  // Creates the control in `parent`, over `area`, for the book whose entries are `names`. The
  // failure's result when it cannot be made.
  HRESULT Create(HWND parent, const RECT& area, const EntryNames& names, IBrowserEvents& events);
  // Releases the control; nothing happens when there is none.
  void Destroy();
  // The control itself (not held for the caller), or null when there is none.
  IWebBrowser2* Browser() const { return browser_; }

  void Resize(const RECT& area);
  // Sends the control to `address` (an address of ours, or a web address the book starts on).
  void Navigate(const std::string& address);
  void GoBack();
  void GoForward();
  void Refresh();
  void Print();
  void Find();
  // Page zoom in percent (10 to 1000), kept for every page shown after it. The engine's result.
  HRESULT Zoom(int percent);
  // Gives the page the keyboard focus: the engine's innermost window, else the control's.
  void Focus();
  // Tells the engine that the window holding it became active or inactive, as a container
  // does ("IOleInPlaceActiveObject::OnFrameWindowActivate"): the page's caret and selection
  // follow.
  void FrameActivated(bool active);
  // Lets the page handle a key of the message loop (Tab, Ctrl+C, ...); true when it did, or
  // when the key is one of the engine's own that would open a window the book cannot use
  // (Ctrl+N, Ctrl+O, Ctrl+L), which nothing handles.
  bool HandleKey(MSG& message);
  // Does what the engine's events left for later, in the order they came.
  void RunDeferred();

  // IUnknown, shared by every interface; the window owns the host.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for both the in-place site and the frame
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                             RECT* clip, OLEINPLACEFRAMEINFO* info) override;
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT area) override;

  // IOleInPlaceUIWindow and IOleInPlaceFrame
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override;
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler
  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD context, POINT* point, IUnknown*, IDispatch*) override;
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                   IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID*, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override;
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** filtered) override;

  // IServiceProvider: the engine finds the host's security manager here.
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override;

  // IInternetSecurityManager: our scheme's zone and policies; every other address is left to
  // the system (INET_E_DEFAULT_ACTION).
  HRESULT STDMETHODCALLTYPE SetSecuritySite(IInternetSecurityMgrSite*) override { return INET_E_DEFAULT_ACTION; }
  HRESULT STDMETHODCALLTYPE GetSecuritySite(IInternetSecurityMgrSite**) override { return INET_E_DEFAULT_ACTION; }
  HRESULT STDMETHODCALLTYPE MapUrlToZone(LPCWSTR url, DWORD* zone, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetSecurityId(LPCWSTR url, BYTE* id, DWORD* size, DWORD_PTR) override;
  HRESULT STDMETHODCALLTYPE ProcessUrlAction(LPCWSTR url, DWORD action, BYTE* policy, DWORD policySize, BYTE*, DWORD,
                                             DWORD, DWORD) override;
  HRESULT STDMETHODCALLTYPE QueryCustomPolicy(LPCWSTR, REFGUID, BYTE**, DWORD*, BYTE*, DWORD, DWORD) override {
    return INET_E_DEFAULT_ACTION;
  }
  HRESULT STDMETHODCALLTYPE SetZoneMapping(DWORD, LPCWSTR, DWORD) override { return INET_E_DEFAULT_ACTION; }
  HRESULT STDMETHODCALLTYPE GetZoneMappings(DWORD, IEnumString**, DWORD) override { return INET_E_DEFAULT_ACTION; }

  // IOleCommandTarget: the engine's questions to its host (a script error among them).
  HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) override;
  HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* result) override;

  // IDispatch: the control's events, and its questions for ambient properties.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

 private:
  // Work an event leaves for after it has returned: what runs a program, shows a box or starts
  // a navigation does not run inside the engine's event.
  struct Deferred {
    enum class Kind { OpenOutside, OpenDocument, Navigate };
    Kind kind;
    BSTR address;          // OpenOutside, Navigate: owned
    std::size_t entry;     // OpenDocument
    IWebBrowser2* target;  // Navigate: the window's or a frame's browser, held
    Deferred* next;        // the work deferred after this
    ~Deferred() {
      SysFreeString(address);
      if (target != nullptr) target->Release();
    }
  };
  // Keeps the work for RunDeferred: a copy of `address`, and a reference to `target`.
  void Defer(Deferred::Kind kind, const wchar_t* address, std::size_t entry = kNoEntry, IWebBrowser2* target = nullptr);
  // Takes the first work deferred off the list (null when there is none).
  Deferred* TakeDeferred();

  void BeforeNavigate(DISPPARAMS& parameters);
  void NewWindow(DISPPARAMS& parameters);
  // True when `browser` (an event's pDisp) is the control itself rather than a frame in it.
  bool IsTopLevel(IDispatch* browser) const;

  HWND parent_ = nullptr;
  RECT area_ = {};
  IBrowserEvents* events_ = nullptr;
  const EntryNames* names_ = nullptr;
  int zoom_ = 100;
  IOleObject* object_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  IOleInPlaceActiveObject* active_ = nullptr;
  IConnectionPoint* eventPoint_ = nullptr;
  DWORD eventCookie_ = 0;
  bool ownNavigation_ = false;    // the viewer itself is sending the control somewhere
  Deferred* deferred_ = nullptr;  // the work deferred, first to last
};

}  // namespace viewer::win32
