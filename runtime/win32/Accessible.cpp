// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/win32/Accessible.h"

#include <oleacc.h>

#include <utility>

namespace drommelby::win32 {
namespace {

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
// Fallback for headers that lack this event; the guard leaves a header's own definition alone.
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

// (__uuidof: the IID_IAccessible of the import library is the address of a function, not the GUID.)
// oleacc, oleaut32 and COM, loaded when a screen reader first asks: a start without them is quicker.
struct Libraries {
    // decltype only borrows the signature from the header and calls nothing, so these functions
    // are not needed at link time. A pointer stays null when its library or export is absent, and
    // callers must test it before use.
    decltype(&CreateStdAccessibleObject) createStd = nullptr;
    decltype(&LresultFromObject) lresult = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    decltype(&SysFreeString) freeString = nullptr;
};

// UI Automation's notifications, declared here: not every system (nor every SDK) has them. The
// provider is used only as an IUnknown that the system made for the window.
struct Notifications {
    // Hands back a reference that the caller must release, as announceText does.
    HRESULT(WINAPI* hostProvider)(HWND, IUnknown**) = nullptr;
    HRESULT(WINAPI* raise)(IUnknown*, int kind, int processing, BSTR text, BSTR activity) = nullptr;
};
constexpr int kNotificationKindOther = 4;                      // NotificationKind_Other
constexpr int kNotificationProcessingImportantMostRecent = 1;  // NotificationProcessing_ImportantMostRecent

// A missing module and a missing export both give nullptr, so one test on the result covers both.
// The cast goes through void (*)() because compilers can warn about a direct cast between unlike
// function types.
template <class F>
F function(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The static is filled on the first call only, so a library that failed to load is not tried
// again. The modules are never freed, which keeps the pointers valid until the process ends.
const Libraries& libraries() {
    static const Libraries loaded = [] {
        Libraries l;
        // COM on the window thread, which answers WM_GETOBJECT: the objects are marshalled to the reader.
        if (auto init = function<decltype(&CoInitializeEx)>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx"))
            init(nullptr, COINIT_APARTMENTTHREADED);
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        l.createStd = function<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
        l.lresult = function<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
        HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
        l.allocString = function<decltype(&SysAllocString)>(oleaut, "SysAllocString");
        l.freeString = function<decltype(&SysFreeString)>(oleaut, "SysFreeString");
        return l;
    }();
    return loaded;
}

// Kept apart from libraries() so that answering WM_GETOBJECT does not load UI Automation as well.
// On a system without the notification export, raise stays null and announceText returns false.
const Notifications& notifications() {
    static const Notifications loaded = [] {
        Notifications n;
        HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
        n.hostProvider = function<decltype(n.hostProvider)>(uia, "UiaHostProviderFromHwnd");
        n.raise = function<decltype(n.raise)>(uia, "UiaRaiseNotificationEvent");
        return n;
    }();
    return loaded;
}

// A string for the reader; nullptr where oleaut32 could not be loaded.
BSTR allocString(const wchar_t* text) {
    const auto alloc = libraries().allocString;
    return alloc ? alloc(text) : nullptr;
}

// True when the caller means the object itself and not a numbered child. The overrides below
// answer for that case alone and pass other children to the system's object.
bool self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object for the window, with the name, role and default action of a picture.
class PictureObject final : public IAccessible {
public:
    // Takes over the caller's reference to the standard object without an AddRef; the destructor
    // gives it back. Name and action are held by value because a reader can keep this object after
    // the message that created it is done.
    PictureObject(IAccessible* standard, std::wstring name, bool button, std::function<void()> press)
        : std_(standard), name_(std::move(name)), button_(button), press_(std::move(press)) {}
    ~PictureObject() { std_->Release(); }
    PictureObject(const PictureObject&) = delete;
    PictureObject& operator=(const PictureObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all
        // three. IDispatch has to be granted even though its methods below decline to work.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because the member no longer exists after delete this.
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    // IDispatch: not offered (screen readers use the vtable)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // IAccessible: ours
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!self(child)) return std_->get_accName(child, out);
        *out = allocString(name_.c_str());
        // An empty name still allocates a non-null BSTR, so null here means that the allocation
        // failed.
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!self(child)) return std_->get_accRole(child, out);
        out->vt = VT_I4;
        out->lVal = button_ ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_GRAPHIC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (!self(child)) return std_->get_accDefaultAction(child, out);
        *out = button_ ? allocString(L"Press") : nullptr;
        // S_FALSE with a null string is how a plain graphic reports that it has no default action.
        return button_ ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!self(child)) return std_->accDoDefaultAction(child);
        if (!button_) return DISP_E_MEMBERNOTFOUND;
        // Runs within the reader's call, which returns only when the action has. Calling an empty
        // std::function would throw, hence the test.
        if (press_) press_();
        return S_OK;
    }
    // IAccessible: the system's
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return std_->get_accParent(p); }
    // State, position and focus are asked of the system's object on each call, so nothing here has
    // to be updated when the window changes.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return std_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return std_->get_accChild(c, p); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return std_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* v) override { return std_->get_accDescription(c, v); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* v) override { return std_->get_accState(c, v); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* v) override { return std_->get_accHelp(c, v); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
        return std_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* v) override {
        return std_->get_accKeyboardShortcut(c, v);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* v) override { return std_->get_accFocus(v); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* v) override { return std_->get_accSelection(v); }
    HRESULT STDMETHODCALLTYPE accSelect(LONG f, VARIANT c) override { return std_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT c) override {
        return std_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG d, VARIANT s, VARIANT* e) override { return std_->accNavigate(d, s, e); }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* c) override { return std_->accHitTest(x, y, c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    IAccessible* std_;
    std::wstring name_;
    bool button_;
    std::function<void()> press_;
    // The first reference belongs to the creator, answerGetObject, which drops it once the object
    // is handed over.
    ULONG refs_ = 1;
};

}  // namespace

// Answers WM_GETOBJECT with a fresh PictureObject wrapped around the system's own object; 0 means
// that none was offered.
LRESULT answerGetObject(HWND hwnd, WPARAM wp, LPARAM lp, const std::wstring& name, bool button,
                        std::function<void()> press) {
    // The id is 32 bits wide but may arrive sign-extended or zero-extended in a 64-bit LPARAM:
    // 0xFFFFFFFFFFFFFFFC and 0x00000000FFFFFFFC both become -4, which is OBJID_CLIENT.
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    const Libraries& lib = libraries();
    if (!lib.createStd || !lib.lresult || !lib.allocString) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(lib.createStd(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard)))) return 0;
    auto* object = new PictureObject(standard, name, button, std::move(press));
    const LRESULT r = lib.lresult(__uuidof(IAccessible), wp, object);
    // LresultFromObject takes the references it needs, so ours must go only after that call. If it
    // failed, this release destroys the object and, with it, the standard one.
    object->Release();
    return r;
}

// The events carry no text: a reader comes back through WM_GETOBJECT for the name, so the new name
// must be in place before this call.
void announceChange(HWND hwnd) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// Returns true only if the system accepted the notification; empty text or a missing function
// gives false.
bool announceText(HWND hwnd, const std::wstring& text) {
    const Notifications& uia = notifications();
    const Libraries& lib = libraries();
    if (!uia.hostProvider || !uia.raise || !lib.allocString || !lib.freeString || text.empty()) return false;
    IUnknown* provider = nullptr;
    if (FAILED(uia.hostProvider(hwnd, &provider)) || !provider) return false;
    BSTR words = lib.allocString(text.c_str());
    // The same activity id for every text marks them as one series, in which the most recent
    // matters.
    BSTR activity = lib.allocString(L"drommelby");
    const bool raised = words && activity &&
                        SUCCEEDED(uia.raise(provider, kNotificationKindOther,
                                            kNotificationProcessingImportantMostRecent, words, activity));
    // The strings remain ours after the call, whether it succeeded or not. SysFreeString ignores
    // null, so a failed allocation needs no separate path.
    lib.freeString(words);
    lib.freeString(activity);
    provider->Release();
    return raised;
}

}  // namespace drommelby::win32
