// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/win32/WindowMirror.h"

#include <algorithm>
#include <string>

#include "runtime/Keys.h"
#include "runtime/Placement.h"
#include "runtime/Runtime.h"
#include "runtime/Stacking.h"
#include "runtime/win32/Accessible.h"
#include "runtime/win32/Pictures.h"
#include "runtime/win32/Text.h"

namespace drommelby::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"DrommelbyForm";
constexpr wchar_t kPictureClass[] = L"DrommelbyPicture";
constexpr UINT kMenuCommandBase = 1000;  // a menu item's command: this plus its control index
constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr ULONGLONG kEchoMs = 1000;  // how late the system may report the activation of a window we showed
// How soon after we hid a window a window manager gives the focus to one of its own choosing; later,
// an activation is the player's (a title bar pressed: no press reaches the program then).
constexpr ULONGLONG kHideEchoMs = 300;
// How long after such a report a press of the player in that window may still come (the system reports
// the activation that a press makes before the press itself).
constexpr UINT kPressWaitMs = 150;
constexpr UINT_PTR kEchoTimer = 1;
// Posted to a window laid out again while minimized, once it is back: its frame at the new scale.
constexpr UINT kPlaceFrame = WM_APP + 1;

// A form's window: of fixed size, its frame offers closing, and minimizing unless it is a dialog.
DWORD formStyle(const FormDef& d) {
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (d.dialog ? 0 : WS_MINIMIZEBOX);
}
DWORD formExStyle(const FormDef& d) { return d.dialog ? WS_EX_DLGMODALFRAME : 0; }
bool hasMenu(const FormDef& d) {
    return std::any_of(d.controls.begin(), d.controls.end(), [](const ControlDef& c) { return c.kind == Kind::Menu; });
}

// What the system's frame adds around a form's client area: the borders, the caption and the menu bar
// (of one row) above.
FrameMargins frameOf(const FormDef& d) {
    RECT r{0, 0, 0, 0};
    if (!AdjustWindowRectEx(&r, formStyle(d), hasMenu(d), formExStyle(d))) return {};
    return {static_cast<int>(-r.left), static_cast<int>(-r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

COLORREF colour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The game's font at a scale: where the system has it the classic dialog font, else what the system maps it to.
HFONT gameFont(int scale) {
    return CreateFontW(-11 * scale, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

LRESULT CALLBACK formProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK pictureProc(HWND, UINT, WPARAM, LPARAM);

void registerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpfnWndProc = formProc;
    wc.lpszClassName = kFormClass;
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&wc);
    wc.lpfnWndProc = pictureProc;
    wc.lpszClassName = kPictureClass;
    wc.hIcon = nullptr;
    RegisterClassExW(&wc);
}

// The virtual key of a key name of the game ("Q", "F1", "Enter"); 0 if it has none.
WORD virtualKey(const std::string& name) {
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<WORD>(name[0]);
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<WORD>(VK_F1 + n - 1);
    }
    if (name == "Enter") return VK_RETURN;
    if (name == "Escape") return VK_ESCAPE;
    if (name == "Space") return VK_SPACE;
    if (name == "Tab") return VK_TAB;
    return 0;
}

}  // namespace

// --- One form's window ---------------------------------------------------------------

class FormWindow {
public:
    FormWindow(WindowMirror& m, Runtime& runtime, int form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    struct Slot {  // what the binding's own controls know of themselves
        FormWindow* window = nullptr;
        int control = -1;
        bool pressed = false;
    };

    HWND hwnd() const { return hwnd_; }
    HACCEL accelerators() const { return accel_; }
    int form() const { return form_; }
    HWND control(int c) const { return c >= 0 && c < static_cast<int>(hwnds_.size()) ? hwnds_[c] : nullptr; }
    int controlOf(HWND h) const;
    bool hasMenuLetter(char letter) const;
    void sync(ControlId id, Property what);
    void allowClose() { closing_ = true; }
    bool closing() const { return closing_; }
    HWND lastFocus() const { return lastFocus_; }
    void setLastFocus(HWND h) { lastFocus_ = h; }
    // Everything again at the mirror's scale and origin (its font already made).
    void relayout();

    LRESULT formMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT pictureMessage(Slot& slot, HWND h, UINT msg, WPARAM wp, LPARAM lp);

    WindowMirror& mirror;
    Runtime& rt;

private:
    void createControls();
    void buildMenu();
    void buildAccelerators();
    void place(int c, UINT flags = 0);
    RECT frameRect() const;
    void placeFrame();
    void paintPicture(Slot& slot, HWND h, HDC dc);
    LRESULT command(WPARAM wp, LPARAM lp);

    int form_;
    DWORD style_ = 0, exStyle_ = 0;
    HWND hwnd_ = nullptr;
    HMENU menu_ = nullptr;
    HACCEL accel_ = nullptr;
    HBRUSH face_ = nullptr;
    std::vector<HWND> hwnds_;
    std::vector<Slot> slots_;
    HWND lastFocus_ = nullptr;
    bool closing_ = false;
    bool framePending_ = false;  // laid out again while minimized: the frame follows when it is restored
};

FormWindow::FormWindow(WindowMirror& m, Runtime& runtime, int form) : mirror(m), rt(runtime), form_(form) {
    registerClasses();
    const FormDef& d = rt.form(form);
    const int s = mirror.scale();
    const bool withMenu = hasMenu(d);
    style_ = formStyle(d);
    exStyle_ = formExStyle(d);
    const Rect client = rt.clientRect(form);
    const POINT o = mirror.origin();
    RECT r{o.x + toPixels(d.left) * s, o.y + toPixels(d.top) * s, 0, 0};
    r.right = r.left + client.w * s;
    r.bottom = r.top + client.h * s;
    AdjustWindowRectEx(&r, style_, withMenu, exStyle_);
    face_ = CreateSolidBrush(kFace);
    hwnd_ = CreateWindowExW(exStyle_, kFormClass, widen(d.caption).c_str(), style_, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HINSTANCE inst = GetModuleHandleW(nullptr);
    HICON icon = d.icon.empty() ? LoadIconW(inst, MAKEINTRESOURCEW(1)) : LoadIconW(inst, widen(d.icon).c_str());
    if (!icon) icon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (d.dialog) {  // no icon in a dialog's caption, as the system's own dialogs
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, 0);
    }
    createControls();
    if (withMenu) {
        buildMenu();
        placeFrame();
    }
    buildAccelerators();
}

// The window's rectangle for its client area at its place, with a menu bar of one row.
RECT FormWindow::frameRect() const {
    const FormDef& d = rt.form(form_);
    const int s = mirror.scale();
    const POINT o = mirror.origin();
    const Rect client = rt.clientRect(form_);
    RECT r{o.x + toPixels(d.left) * s, o.y + toPixels(d.top) * s, 0, 0};
    r.right = r.left + client.w * s;
    r.bottom = r.top + client.h * s;
    AdjustWindowRectEx(&r, style_, menu_ != nullptr, exStyle_);
    return r;
}

// The client area at the window's place, its size the form's at the scale; a menu bar above it with the
// frame (a menu bar too narrow for its menus takes two rows, and the client area keeps its size and place).
void FormWindow::placeFrame() {
    const FormDef& d = rt.form(form_);
    const int s = mirror.scale();
    const Rect client = rt.clientRect(form_);
    const LONG top = mirror.origin().y + toPixels(d.top) * s;
    RECT r = frameRect();
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!menu_) return;
    RECT got;
    GetClientRect(hwnd_, &got);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    GetWindowRect(hwnd_, &r);
    SetWindowPos(hwnd_, nullptr, r.left, r.top + top - origin.y, r.right - r.left,
                 r.bottom - r.top + client.h * s - got.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::relayout() {
    // The controls first, each painted once when the window is redrawn at the end.
    for (std::size_t i = 0; i < hwnds_.size(); ++i)
        if (HWND h = hwnds_[i]) {
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(mirror.font()), FALSE);
            place(static_cast<int>(i), SWP_NOREDRAW);
        }
    // A minimized window comes back where its placement says, there given the new rectangle; its menu
    // bar is measured once it is back.
    framePending_ = IsIconic(hwnd_);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!framePending_) {
        placeFrame();
    } else if (GetWindowPlacement(hwnd_, &wp)) {
        // In workspace coordinates: from the corner of the work area of the window's screen.
        MONITORINFO screen{};
        screen.cbSize = sizeof screen;
        GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &screen);
        wp.rcNormalPosition = frameRect();
        OffsetRect(&wp.rcNormalPosition, screen.rcMonitor.left - screen.rcWork.left,
                   screen.rcMonitor.top - screen.rcWork.top);
        SetWindowPlacement(hwnd_, &wp);
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

FormWindow::~FormWindow() {
    closing_ = true;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    for (HWND h : hwnds_)
        if (h) SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    if (accel_) DestroyAcceleratorTable(accel_);
    DeleteObject(face_);
}

void FormWindow::createControls() {
    const FormDef& d = rt.form(form_);
    const std::size_t n = d.controls.size();
    hwnds_.assign(n, nullptr);
    slots_.assign(n, Slot{});
    HINSTANCE inst = GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const ControlDef& c = d.controls[i];
        const ControlId id{form_, static_cast<int>(i)};
        const ControlState* st = rt.peek(id);
        HWND parent = c.parent >= 0 ? hwnds_[static_cast<std::size_t>(c.parent)] : hwnd_;
        if (!parent) continue;
        const DWORD common =
            WS_CHILD | WS_CLIPSIBLINGS | (st && st->visible ? WS_VISIBLE : 0) | (st && !st->enabled ? WS_DISABLED : 0);
        const std::wstring text = widen(st ? st->caption : c.caption);
        const auto menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1));
        HWND h = nullptr;
        switch (c.kind) {
            case Kind::Picture:
                h = CreateWindowExW(0, kPictureClass, widen(c.accessibleName).c_str(),
                                    common | WS_CLIPCHILDREN | (c.pressable() ? WS_TABSTOP : 0), 0, 0, 0, 0, parent,
                                    menuId, inst, nullptr);
                break;
            case Kind::Label:
                if (c.pressable())
                    h = CreateWindowExW(0, kPictureClass, text.c_str(), common | WS_TABSTOP, 0, 0, 0, 0, parent, menuId,
                                        inst, nullptr);
                else
                    h = CreateWindowExW(0, L"STATIC", text.c_str(), common | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, parent,
                                        menuId, inst, nullptr);
                break;
            case Kind::Button:
                h = CreateWindowExW(0, L"BUTTON", text.c_str(), common | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, parent,
                                    menuId, inst, nullptr);
                break;
            case Kind::Option:
                h = CreateWindowExW(0, L"BUTTON", text.c_str(), common | WS_TABSTOP | BS_RADIOBUTTON, 0, 0, 0, 0,
                                    parent, menuId, inst, nullptr);
                if (st && st->value) SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
                break;
            case Kind::Timer:
            case Kind::Menu:
            case Kind::MenuItem: break;
        }
        if (!h) continue;
        hwnds_[i] = h;
        slots_[i] = Slot{this, static_cast<int>(i)};
        if (c.kind == Kind::Picture || c.pressable())
            SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&slots_[i]));
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(mirror.font()), FALSE);
        place(static_cast<int>(i));
    }
    // First in the table lies on top.
    for (int parent = -1; parent < static_cast<int>(n); ++parent) {
        HWND after = HWND_TOP;
        for (int c : rt.children(form_, parent))
            if (HWND h = hwnds_[static_cast<std::size_t>(c)]) {
                SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                after = h;
            }
    }
}

void FormWindow::place(int c, UINT flags) {
    const ControlDef& d = rt.control({form_, c});
    const ControlState* st = rt.peek({form_, c});
    HWND h = hwnds_[static_cast<std::size_t>(c)];
    if (!h || !st) return;
    const int s = mirror.scale();
    SetWindowPos(h, nullptr, toPixels(st->left) * s, toPixels(d.top) * s, toPixels(d.width) * s, toPixels(d.height) * s,
                 SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

// The menus as the model has them now: shown items only, greyed where disabled, shortcuts beside.
void FormWindow::buildMenu() {
    const FormDef& d = rt.form(form_);
    HMENU bar = CreateMenu();
    for (std::size_t m = 0; m < d.controls.size(); ++m) {
        const ControlState* ms = rt.peek({form_, static_cast<int>(m)});
        if (d.controls[m].kind != Kind::Menu || !ms || !ms->visible) continue;
        HMENU popup = CreatePopupMenu();
        for (int item : rt.children(form_, static_cast<int>(m))) {
            const ControlDef& c = d.controls[static_cast<std::size_t>(item)];
            const ControlState* s = rt.peek({form_, item});
            if (c.kind != Kind::MenuItem || !s || !s->visible) continue;
            std::wstring text = widen(s->caption);
            if (!c.shortcut.empty()) text += L"\t" + widen(c.shortcut);
            AppendMenuW(popup, MF_STRING | (s->enabled ? 0 : MF_GRAYED), kMenuCommandBase + item, text.c_str());
        }
        AppendMenuW(bar, MF_POPUP | (ms->enabled ? 0 : MF_GRAYED), reinterpret_cast<UINT_PTR>(popup),
                    widen(ms->caption).c_str());
    }
    HMENU old = menu_;
    menu_ = bar;
    SetMenu(hwnd_, bar);
    if (old) DestroyMenu(old);
    DrawMenuBar(hwnd_);
}

// The shortcuts of the menu items ("Ctrl+Q", "F1") as the window's accelerator table.
void FormWindow::buildAccelerators() {
    std::vector<ACCEL> table;
    const FormDef& d = rt.form(form_);
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDef& c = d.controls[i];
        if (c.kind != Kind::MenuItem || c.shortcut.empty()) continue;
        const std::optional<Key> k = parseKey(c.shortcut);
        const WORD vk = k ? virtualKey(k->name) : 0;
        if (!vk) continue;
        const BYTE flags =
            static_cast<BYTE>(FVIRTKEY | (k->ctrl ? FCONTROL : 0) | (k->alt ? FALT : 0) | (k->shift ? FSHIFT : 0));
        table.push_back(ACCEL{flags, vk, static_cast<WORD>(kMenuCommandBase + i)});
    }
    if (!table.empty()) accel_ = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

bool FormWindow::hasMenuLetter(char letter) const {
    const FormDef& d = rt.form(form_);
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlState* s = rt.peek({form_, static_cast<int>(i)});
        if (d.controls[i].kind == Kind::Menu && s && s->visible && accelerator(s->caption) == letter) return true;
    }
    return false;
}

int FormWindow::controlOf(HWND h) const {
    for (; h && h != hwnd_; h = GetParent(h))
        for (std::size_t i = 0; i < hwnds_.size(); ++i)
            if (hwnds_[i] == h) return static_cast<int>(i);
    return -1;
}

void FormWindow::sync(ControlId id, Property what) {
    const ControlState* s = rt.peek(id);
    if (!s || id.form != form_) return;
    const ControlDef& c = rt.control(id);
    HWND h = hwnds_[static_cast<std::size_t>(id.control)];
    if (c.kind == Kind::Menu || c.kind == Kind::MenuItem) {
        if (what != Property::Left && what != Property::Value) buildMenu();
        return;
    }
    if (!h) return;
    switch (what) {
        case Property::Visible: ShowWindow(h, s->visible ? SW_SHOWNA : SW_HIDE); break;
        case Property::Enabled:
            EnableWindow(h, s->enabled);
            InvalidateRect(h, nullptr, FALSE);
            break;
        case Property::Caption:
            if (c.kind != Kind::Picture) SetWindowTextW(h, widen(s->caption).c_str());
            InvalidateRect(h, nullptr, TRUE);
            break;
        case Property::Left: place(id.control); break;
        case Property::Value:
            if (c.kind == Kind::Option) SendMessageW(h, BM_SETCHECK, s->value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case Property::TimerEnabled: break;
    }
}

LRESULT FormWindow::command(WPARAM wp, LPARAM lp) {
    if (lp) {  // from a control: a button or option button pressed
        if (HIWORD(wp) == BN_CLICKED) {
            const int c = controlOf(reinterpret_cast<HWND>(lp));
            if (c >= 0) mirror.userClick({form_, c});
        }
        return 0;
    }
    const UINT cmd = LOWORD(wp);  // a menu item, or its shortcut
    if (cmd >= kMenuCommandBase && cmd < kMenuCommandBase + hwnds_.size())
        mirror.userClick({form_, static_cast<int>(cmd - kMenuCommandBase)});
    return 0;
}

LRESULT FormWindow::formMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (!mirror.runtime()) return DefWindowProcW(hwnd_, msg, wp, lp);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            FillRect(dc, &ps.rcPaint, face_);
            if (const auto& b = rt.form(form_).bitmap) paint(dc, picture(b->name), 0, 0, mirror.scale());
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_CLOSE:
            if (!closing_) mirror.frameClosed(form_);
            return 0;
        case WM_COMMAND: return command(wp, lp);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: SetBkColor(reinterpret_cast<HDC>(wp), kFace); return reinterpret_cast<LRESULT>(face_);
        case WM_SIZE:
            // After the restore is done (a window manager that restores it may still move it meanwhile).
            if (framePending_ && wp != SIZE_MINIMIZED) PostMessageW(hwnd_, kPlaceFrame, 0, 0);
            break;
        case kPlaceFrame:
            if (framePending_ && !IsIconic(hwnd_)) {
                framePending_ = false;
                placeFrame();
            }
            return 0;
        case WM_DPICHANGED:
            // The rectangle the system suggests (lParam) is for this window alone, and the whole layout
            // moves: the mirror works out every window's rectangle itself and reads nothing behind lParam,
            // which may be 0 or, sent from another process, not a pointer of ours.
            mirror.dpiChanged(hwnd_, LOWORD(wp));
            return 0;
        case WM_TIMER:
            if (wp == kEchoTimer) {
                KillTimer(hwnd_, kEchoTimer);
                mirror.echoCheck(form_);
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) {
                mirror.systemActivated(form_);
                mirror.focusChanged(form_);  // the focus where the runtime has it in this window
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void FormWindow::paintPicture(Slot& slot, HWND h, HDC dc) {
    const ControlDef& c = rt.control({form_, slot.control});
    const ControlState* st = rt.peek({form_, slot.control});
    RECT r;
    GetClientRect(h, &r);
    const int s = mirror.scale();
    const Picture* p = c.bitmap ? &picture(c.bitmap->name) : nullptr;
    if (!p || !p->valid() || p->width * s < r.right || p->height * s < r.bottom) {
        HBRUSH back = CreateSolidBrush(colour(c.backColor));
        FillRect(dc, &r, back);
        DeleteObject(back);
    }
    if (p) paint(dc, *p, 0, 0, s);  // unscaled but for the whole scale; the window clips it
    if (c.kind == Kind::Label && st) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, st->enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
        HGDIOBJ old = SelectObject(dc, mirror.font());
        std::wstring text = widen(st->caption);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    // The focus mark, while the keyboard is in use.
    if (GetFocus() == h && !(SendMessageW(h, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) DrawFocusRect(dc, &r);
}

LRESULT FormWindow::pictureMessage(Slot& slot, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!mirror.runtime()) return DefWindowProcW(h, msg, wp, lp);
    const ControlId id{form_, slot.control};
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            paintPicture(slot, h, dc);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            slot.pressed = true;
            SetCapture(h);
            return 0;
        case WM_LBUTTONUP: {
            const bool click = slot.pressed;
            slot.pressed = false;
            ReleaseCapture();
            RECT r;
            GetClientRect(h, &r);
            const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            if (click && PtInRect(&r, p)) mirror.userClick(id);
            return 0;
        }
        case WM_CAPTURECHANGED: slot.pressed = false; return 0;
        case WM_SETFOCUS:
            mirror.focusTaken(id);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE: InvalidateRect(h, nullptr, FALSE); break;
        case WM_GETOBJECT: {
            const ControlDef& c = rt.control(id);
            const ControlState* st = rt.peek(id);
            std::wstring name = widen(c.kind == Kind::Label && st ? st->caption
                                      : c.accessibleName.empty()  ? c.name
                                                                  : c.accessibleName);
            if (const LRESULT r = answerGetObject(h, wp, lp, name, c.pressable(), [this, id] { mirror.keyPress(id); }))
                return r;
            break;
        }
        case WM_COMMAND: return command(wp, lp);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: SetBkColor(reinterpret_cast<HDC>(wp), kFace); return reinterpret_cast<LRESULT>(face_);
        default: break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

namespace {

LRESULT CALLBACK formProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (auto* w = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA)))
        return w->formMessage(msg, wp, lp);
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK pictureProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (auto* slot = reinterpret_cast<FormWindow::Slot*>(GetWindowLongPtrW(h, GWLP_USERDATA)); slot && slot->window)
        return slot->window->pictureMessage(*slot, h, msg, wp, lp);
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

// --- The mirror ----------------------------------------------------------------------

Fit fitLayout(const Runtime& rt, int asked, const RECT& workArea, POINT corner) {
    // The places from the screen's corner; the menu bar is the frame's, above the client area.
    const std::vector<Rect> windows = arrangement(rt, false, 0);
    std::vector<FrameMargins> frames;
    frames.reserve(windows.size());
    for (int f = 0; f < rt.formCount(); ++f) frames.push_back(frameOf(rt.form(f)));
    const Rect area{static_cast<int>(workArea.left - corner.x), static_cast<int>(workArea.top - corner.y),
                    static_cast<int>(workArea.right - workArea.left), static_cast<int>(workArea.bottom - workArea.top)};
    Fit fit;
    fit.scale = fittingScale(windows, frames, asked, area);
    const Point d = offset(windows, frames, fit.scale, area);
    fit.origin = POINT{corner.x + d.x, corner.y + d.y};
    return fit;
}

WindowMirror::WindowMirror(int scale, POINT origin)
    : scale_(std::max(1, scale)), origin_(origin), asked_(scale_), font_(gameFont(scale_)) {}

void WindowMirror::followDpi(int times, int asked, std::function<void(int, int)> fallback) {
    times_ = std::max(1, times);
    asked_ = asked;
    fallback_ = std::move(fallback);
}

void WindowMirror::dpiChanged(HWND hwnd, int dpi) {
    if (!rt_ || relayingOut_ || dpi <= 0) return;
    // As at the start, on the screen the window is on now: the layout from that screen's top left corner,
    // moved into its work area.
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &screen)) return;
    const int asked = askedScale(dpi, times_);
    const Fit fit = fitLayout(*rt_, asked, screen.rcWork, POINT{screen.rcMonitor.left, screen.rcMonitor.top});
    // Each of the game's windows on a screen whose DPI changed is told: the outcome is said once.
    if (fit.scale < asked && (asked != asked_ || fit.scale != scale_) && fallback_) fallback_(asked, fit.scale);
    asked_ = asked;
    if (fit.scale != scale_) relayout(fit.scale, fit.origin);
}

void WindowMirror::relayout(int scale, POINT origin) {
    // The moves below may bring the windows onto a screen of another DPI, and the system tells them at
    // once: that is the outcome of this, not a change to follow.
    const Applying relaying(relayingOut_);
    const Applying applying(applying_);
    scale_ = scale;
    origin_ = origin;
    HFONT old = font_;
    font_ = gameFont(scale_);
    for (auto& w : forms_)
        if (w) w->relayout();
    DeleteObject(old);
}

WindowMirror::~WindowMirror() {
    // The runtime may be gone already: what the windows report while they go is not passed on.
    rt_ = nullptr;
    forms_.clear();
    DeleteObject(font_);
}

void WindowMirror::attach(Runtime& rt) {
    rt_ = &rt;
    forms_.resize(static_cast<std::size_t>(rt.formCount()));
    rt.addObserver(*this);
    for (int f = 0; f < rt.formCount(); ++f)
        if (rt.isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt.windows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
}

FormWindow* WindowMirror::form(int f) const {
    return f >= 0 && f < static_cast<int>(forms_.size()) ? forms_[static_cast<std::size_t>(f)].get() : nullptr;
}

HWND WindowMirror::window(int f) const {
    FormWindow* w = form(f);
    return w ? w->hwnd() : nullptr;
}

HWND WindowMirror::activeWindow() const { return rt_ ? window(rt_->activeForm()) : nullptr; }

int WindowMirror::formOf(HWND h) const {
    if (!h) return -1;
    HWND root = GetAncestor(h, GA_ROOT);
    for (std::size_t f = 0; f < forms_.size(); ++f)
        if (forms_[f] && forms_[f]->hwnd() == root) return static_cast<int>(f);
    return -1;
}

bool WindowMirror::acceptsInput() const { return rt_ && !rt_->busy() && !blocked_ && !rt_->terminated(); }

void WindowMirror::enableAll(bool enabled) {
    for (auto& w : forms_)
        if (w) EnableWindow(w->hwnd(), enabled);
}

void WindowMirror::closeAll() {
    for (auto& w : forms_)
        if (w) {
            w->allowClose();
            ShowWindow(w->hwnd(), SW_HIDE);
        }
}

void WindowMirror::formLoaded(int f) {
    forms_[static_cast<std::size_t>(f)] = std::make_unique<FormWindow>(*this, *rt_, f);
}

void WindowMirror::formShown(int f) {
    const Applying applying(applying_);
    HWND h = window(f);
    if (!h) return;
    if (IsIconic(h)) ShowWindow(h, SW_RESTORE);  // a window the game shows comes back if minimized
    ShowWindow(h, SW_SHOW);
    shown_.emplace_back(f, GetTickCount64());
    restack();
    requestActivation(f);
    showFocus(f);
}

// The active window is going: the one the runtime makes active next (the front one of the rest) is
// asked for before it goes, so that neither the system nor the window manager picks one.
void WindowMirror::handOver(int f) {
    hiddenAt_ = GetTickCount64();
    if (rt_->activeForm() != f) return;
    const std::vector<int> open = rt_->windows();
    for (int next : open)
        if (next != f && window(next)) return requestActivation(next);
}

void WindowMirror::formHidden(int f) {
    const Applying applying(applying_);
    handOver(f);
    if (HWND h = window(f)) ShowWindow(h, SW_HIDE);
    std::erase(stacked_, f);
    std::erase_if(shown_, [f](const auto& s) { return s.first == f; });
    if (requested_ == f) requested_ = -1;
}

void WindowMirror::formUnloaded(int f) {
    const Applying applying(applying_);
    handOver(f);
    forms_[static_cast<std::size_t>(f)].reset();
    std::erase(stacked_, f);
    if (requested_ == f) requested_ = -1;
}

void WindowMirror::formActivated(int f) {
    const Applying applying(applying_);
    HWND h = window(f);
    if (!h || !IsWindowVisible(h)) return;
    if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
    requestActivation(f);
}

void WindowMirror::stackChanged() {
    const Applying applying(applying_);
    restack();
}

void WindowMirror::requestActivation(int f) {
    HWND h = window(f);
    if (!h) return;
    if (GetForegroundWindow() == h && GetActiveWindow() == h) return;
    requested_ = f;
    SetForegroundWindow(h);
    SetActiveWindow(h);
}

// Raises the fewest windows that put them in the model's order.
void WindowMirror::restack() {
    std::vector<int> want;
    for (int f : rt_->windows())
        if (HWND h = window(f); h && IsWindowVisible(h)) want.push_back(f);
    const std::vector<int> raise = windowsToRaise(stacked_, want);
    for (auto f = raise.rbegin(); f != raise.rend(); ++f)  // the last first
        SetWindowPos(window(*f), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    stacked_ = std::move(want);
}

void WindowMirror::propertyChanged(ControlId id, Property what) {
    FormWindow* w = form(id.form);
    if (w) w->sync(id, what);
    if (what == Property::Caption && id == announced_ && w)
        if (HWND h = w->control(id.control)) announceChange(h);
}

void WindowMirror::keyDropped() {
    if (!rt_) return;
    const std::string_view words = rt_->keyDropped();
    if (words.empty()) return;
    if (HWND from = activeWindow()) announceText(from, widen(words));
}

void WindowMirror::userClick(ControlId id) {
    if (acceptsInput()) rt_->click(id);
}

void WindowMirror::keyPress(ControlId id) {
    if (acceptsInput()) rt_->clickWhereTopmost(id);
}

void WindowMirror::frameClosed(int f) {
    if (acceptsInput()) rt_->closeByFrame(f);
}

void WindowMirror::pointerActivated(int f) {
    // A press in a window, or on its frame, is the player choosing it.
    if (!acceptsInput()) return;
    requested_ = -1;
    if (rt_->activeForm() != f) rt_->activate(f);
}

void WindowMirror::systemActivated(int f) {
    if (!rt_) return;
    if (f == requested_) requested_ = -1;
    if (applying_ || f == rt_->activeForm()) return;
    if (requested_ >= 0) return;  // on its way to the window we asked for
    const ULONGLONG now = GetTickCount64();
    std::erase_if(shown_, [now](const auto& s) { return now - s.second > kEchoMs; });
    const bool echo =
        std::erase_if(shown_, [f](const auto& s) { return s.first == f; }) > 0 || now - hiddenAt_ <= kEchoMs;
    if (!echo) {
        // The player chose the window: its title bar, the taskbar, a key of the window manager.
        if (acceptsInput()) rt_->activate(f);
        return;
    }
    // Perhaps the late echo of a window we showed or hid; unless the player presses in it at once.
    SetTimer(window(f), kEchoTimer, kPressWaitMs, nullptr);
}

void WindowMirror::echoCheck(int f) {
    const int want = rt_ ? rt_->activeForm() : -1;
    if (want < 0 || want == f || !acceptsInput() || GetForegroundWindow() != window(f)) return;
    // An echo: the model's front window comes back over it.
    std::erase(stacked_, f);
    stacked_.insert(stacked_.begin(), f);
    restack();
    requestActivation(want);
}

void WindowMirror::focusTaken(ControlId id) {
    // The system moved the focus (a press on a button): the runtime decides; where it refuses, its
    // focus comes back.
    if (applying_ || !rt_ || rt_->focusOf(id.form) == id) return;
    if (!acceptsInput() || !rt_->setFocus(id)) showFocus(id.form);
}

// The system's focus where the runtime has it, in the window in front; elsewhere it waits there.
void WindowMirror::showFocus(int f) {
    FormWindow* w = form(f);
    if (!w || !rt_) return;
    const ControlId id = rt_->focusOf(f);
    HWND target = id.valid() ? w->control(id.control) : nullptr;
    w->setLastFocus(target);
    if (GetActiveWindow() != w->hwnd()) return;
    const Applying applying(applying_);
    SetFocus(target ? target : w->hwnd());
}

void WindowMirror::focusChanged(int f) { showFocus(f); }

bool WindowMirror::preTranslate(MSG& msg) {
    if (msg.message == WM_APP) {  // a deferred request for the model's active window
        if (rt_ && rt_->activeForm() >= 0) {
            requested_ = -1;
            requestActivation(rt_->activeForm());
        }
        return true;
    }
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            // A press in a window, wherever in it, is the player choosing it.
            if (const int f = formOf(msg.hwnd); f >= 0) pointerActivated(f);
            return false;
        default: break;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const int f = formOf(msg.hwnd);
    FormWindow* w = form(f);
    if (!w || !rt_) return false;
    if (!acceptsInput()) return true;
    if (w->accelerators() && TranslateAcceleratorW(w->hwnd(), w->accelerators(), &msg)) return true;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = msg.message == WM_SYSKEYDOWN && (HIWORD(msg.lParam) & KF_ALTDOWN);
    const bool repeat = (HIWORD(msg.lParam) & KF_REPEAT) != 0;  // the key was down already
    // Tab, Shift+Tab, Space, Enter, F6 and Shift+F6 are the runtime's.
    const char* name = msg.wParam == VK_TAB      ? "Tab"
                       : msg.wParam == VK_SPACE  ? "Space"
                       : msg.wParam == VK_RETURN ? "Enter"
                       : msg.wParam == VK_F6     ? "F6"
                                                 : nullptr;
    if (name && !ctrl && !alt) {
        Key k;
        k.shift = shift;
        k.name = name;
        k.repeat = repeat;
        rt_->key(k);
        return true;
    }
    // Alt and a letter: a menu of the window opens as the system's own; a button's letter presses it.
    const auto vk = msg.wParam;
    if (alt && !ctrl && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        if (w->hasMenuLetter(static_cast<char>(vk))) return false;
        Key k;
        k.alt = true;
        k.shift = shift;
        k.name = std::string(1, static_cast<char>(vk));
        k.repeat = repeat;
        rt_->key(k);
        return true;
    }
    return false;
}

}  // namespace drommelby::win32
