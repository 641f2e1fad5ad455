// Menus of a bar opened by their letters once the program holds the grab.
#include "vork/gui/menu_letters.h"

#include "vork/gui/menu.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <dlfcn.h>
#include <utility>
#include <vector>

namespace vork::gui::wx {

namespace {

enum class MenuOpening {
    Opened,
    Later, ///< the grab is another program's just now (or the bar is not on the screen yet)
    Never,
};

#ifdef __WXGTK__
// The toolkit's calls for opening a menu by its letter (the program links no toolkit headers).
struct MenuCalls
{
    int (*activate)(void* widget, int groupCycling) = nullptr;
    void* (*windowOf)(void* widget) = nullptr;
    int (*mapped)(void* widget) = nullptr;
    void* (*currentEvent)() = nullptr;
    void (*freeEvent)(void* event) = nullptr;
    void (*putEvent)(const void* event) = nullptr;
    void* (*defaultDisplay)() = nullptr;
    void* (*defaultSeat)(void* display) = nullptr;
    int (*grab)(void* seat, void* window, int capabilities, int ownerEvents, void* cursor, const void* event,
        void* prepare, void* prepareData)
        = nullptr;
    void (*ungrab)(void* seat) = nullptr;
    unsigned long (*connect)(
        void* instance, const char* signal, void* handler, void* data, void* destroyData, int flags)
        = nullptr;
    void* (*getData)(void* object, const char* key) = nullptr;
    void (*setData)(void* object, const char* key, void* data) = nullptr;

    bool complete() const
    {
        return activate && windowOf && mapped && currentEvent && freeEvent && putEvent && defaultDisplay
            && defaultSeat && grab && ungrab;
    }
};

template <typename Call> void find(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

const MenuCalls& menuCalls()
{
    static const MenuCalls calls = [] {
        MenuCalls c;
        find(c.activate, "gtk_widget_mnemonic_activate");
        find(c.windowOf, "gtk_widget_get_window");
        find(c.mapped, "gtk_widget_get_mapped");
        find(c.currentEvent, "gtk_get_current_event");
        find(c.freeEvent, "gdk_event_free");
        find(c.putEvent, "gdk_event_put");
        find(c.defaultDisplay, "gdk_display_get_default");
        find(c.defaultSeat, "gdk_display_get_default_seat");
        find(c.grab, "gdk_seat_grab");
        find(c.ungrab, "gdk_seat_ungrab");
        find(c.connect, "g_signal_connect_data");
        find(c.getData, "g_object_get_data");
        find(c.setData, "g_object_set_data");
        return c;
    }();
    return calls;
}

// The head of the toolkit's key event (its layout is the toolkit's stable interface).
struct KeyEventHead
{
    int type;
    void* window;
    signed char sendEvent;
    std::uint32_t time;
};

// Set while a menu is opened here: its letter's way through the toolkit is not looked at again.
int ownActivations = 0;

// What a bar's item keeps of the letters that look after it.
constexpr const char* kGuardKey = "menu-letters";
enum class Grab {
    Ours,
    Refused, ///< another program holds the pointer or the keyboard
    NoWindow, ///< the widget is not on the screen, or there is no seat
};

// Grabs the pointer and the keyboard for the widget's window at the time of the event being handled,
// which the toolkit's own grab takes too (an earlier time than the last grab's is refused).
Grab grabAtKeyTime(const MenuCalls& gtk, void* widget, void*& seat)
{
    void* window = gtk.windowOf(widget);
    void* display = gtk.defaultDisplay();
    seat = display ? gtk.defaultSeat(display) : nullptr;
    if (!window || !seat)
        return Grab::NoWindow;
    constexpr int kPointerAndKeyboard = 1 | 8;
    void* event = gtk.currentEvent();
    const int status = gtk.grab(seat, window, kPointerAndKeyboard, 1, nullptr, event, nullptr, nullptr);
    if (event)
        gtk.freeEvent(event);
    return status == 0 ? Grab::Ours : Grab::Refused;
}
#endif

std::vector<MenuLetters*>& liveLetters()
{
    static std::vector<MenuLetters*> live;
    return live;
}

// Opens a menu of the bar as its letter does (the toolkit's own mnemonic activation). The toolkit
// opens a menu only with the pointer and the keyboard grabbed; were another program holding a grab
// just then, it would still take its own hold on the menu that never showed, and every later key and
// click of the program would go to that menu. The grab is taken here first: the menu opens only once
// it is ours (the toolkit's own grab then takes its place), else later.
MenuOpening openMenu(wxMenu* menu)
{
#ifdef __WXGTK__
    const MenuCalls& gtk = menuCalls();
    if (!gtk.activate || !menu || !menu->m_owner)
        return MenuOpening::Never;
    if (!gtk.complete()) {
        gtk.activate(menu->m_owner, 0);
        return MenuOpening::Opened;
    }
    void* seat = nullptr;
    if (!gtk.mapped(menu->m_owner) || grabAtKeyTime(gtk, menu->m_owner, seat) != Grab::Ours)
        return MenuOpening::Later;
    ++ownActivations;
    gtk.activate(menu->m_owner, 0);
    --ownActivations;
    // (a menu the bar has disabled does not open: the grab is not kept)
    if (!menu->m_menu || !gtk.mapped(menu->m_menu))
        gtk.ungrab(seat);
    return MenuOpening::Opened;
#else
    (void)menu;
    return MenuOpening::Never;
#endif
}

// Closes the menu of the bar that is open, as Escape in it does; false when the toolkit offers no way.
bool closeOpenMenu(wxMenuBar* bar)
{
#ifdef __WXGTK__
    using Cancel = void (*)(void* menuShell);
    static const auto cancel = reinterpret_cast<Cancel>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_cancel"));
    if (!cancel || !bar->m_widget)
        return false;
    cancel(bar->m_widget);
    return true;
#else
    (void)bar;
    return false;
#endif
}

} // namespace

#ifdef __WXGTK__
// The toolkit's letter of a bar's item (its "mnemonic-activate", which opens the item's menu unless
// a handler answers true), taken wherever the key went: a key that no window of the program
// has (no control has the focus) opens the menu by this way alone.
struct MenuLetterGuard
{
    static int activate(void* item, int /*groupCycling*/, void* data)
    {
        if (ownActivations > 0)
            return 0;
        const std::vector<MenuLetters*>& live = liveLetters();
        auto* letters = static_cast<MenuLetters*>(data);
        if (std::find(live.begin(), live.end(), letters) == live.end())
            return 0;
        return letters->toolkitLetter(item) ? 0 : 1;
    }
};
#endif

int menuOfMnemonic(const wxMenuBar* bar, int keyCode)
{
    if (!bar || keyCode <= 0 || keyCode > 0x7F || !std::isalnum(keyCode))
        return -1;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString label = bar->GetMenuLabel(i);
        const int at = mnemonicIndex(String(label));
        if (at < 0)
            continue;
        const wxString shown = wxMenuItem::GetLabelText(label);
        if (std::size_t(at) < shown.length()
            && wxToupper(shown[std::size_t(at)]) == wxToupper(wxChar(keyCode)))
            return int(i);
    }
    return -1;
}

bool menuBarOnScreen(const wxMenuBar* bar)
{
#ifdef __WXGTK__
    const MenuCalls& gtk = menuCalls();
    return bar && bar->m_widget && gtk.mapped && gtk.mapped(bar->m_widget);
#else
    return bar && bar->IsShownOnScreen();
#endif
}

MenuLetters::MenuLetters(wxWindow& owner)
    : owner_(owner)
{
    retry_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sendKeyAgain(); });
    liveLetters().push_back(this);
}

MenuLetters::~MenuLetters()
{
    std::vector<MenuLetters*>& live = liveLetters();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    forgetKey();
}

void MenuLetters::guard(wxMenuBar* bar)
{
#ifdef __WXGTK__
    const MenuCalls& gtk = menuCalls();
    if (!bar || !gtk.complete() || !gtk.connect || !gtk.getData || !gtk.setData)
        return;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        void* item = bar->GetMenu(i)->m_owner;
        if (!item || gtk.getData(item, kGuardKey) == this)
            continue;
        gtk.connect(
            item, "mnemonic-activate", reinterpret_cast<void*>(&MenuLetterGuard::activate), this, nullptr, 0);
        gtk.setData(item, kGuardKey, this);
    }
#else
    (void)bar;
#endif
}

bool MenuLetters::toolkitLetter(void* item)
{
#ifdef __WXGTK__
    letterCame();
    const MenuCalls& gtk = menuCalls();
    void* seat = nullptr;
    switch (grabAtKeyTime(gtk, item, seat)) {
    case Grab::Ours:
        // the grab to be had now is the toolkit's next
        gtk.ungrab(seat);
        return true;
    case Grab::NoWindow:
        return true;
    case Grab::Refused:
        break;
    }
    keepKeyForLater();
    return false;
#else
    (void)item;
    return true;
#endif
}

bool MenuLetters::key(wxWindow* window, wxMenuBar* bar, int modifiers, int keyCode)
{
    modifiers &= wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
    if (keyCode == WXK_ESCAPE && modifiers == wxMOD_NONE) {
        // Escape before a menu asked for could open takes the asking back
        if (key_) {
            forgetKey();
            return true;
        }
        // the bar has the key while one of its menus is open (opened by a click): Escape closes it
        auto* own = dynamic_cast<wxMenuBar*>(window);
        return own && closeOpenMenu(own);
    }
    if (modifiers != wxMOD_ALT)
        return false;
    const int menu = menuOfMnemonic(bar, keyCode);
    if (menu < 0)
        return false;
    guard(bar);
    letterCame();
    switch (openMenu(bar->GetMenu(std::size_t(menu)))) {
    case MenuOpening::Opened:
        return true;
    case MenuOpening::Later:
        keepKeyForLater();
        return true;
    case MenuOpening::Never:
        break;
    }
    return false;
}

void MenuLetters::letterCame()
{
    // a key sent again goes on counting its tries
    const bool again = resent_;
    resent_ = false;
    if (!again)
        retries_ = 0;
    forgetKey();
}

void MenuLetters::keepKeyForLater()
{
#ifdef __WXGTK__
    const MenuCalls& gtk = menuCalls();
    if (!gtk.complete() || ++retries_ > kRetries)
        return;
    key_ = gtk.currentEvent();
    if (!key_)
        return;
    // sent again as the key of the moment: the grab then asked for is not refused as older than
    // the other program's
    static_cast<KeyEventHead*>(key_)->time = 0;
    retry_.StartOnce(kRetryMilliseconds);
#endif
}

void MenuLetters::sendKeyAgain()
{
#ifdef __WXGTK__
    if (!key_ || owner_.IsBeingDeleted()) {
        forgetKey();
        return;
    }
    // the toolkit opens the menu for the key it is handling: the key comes once more
    resent_ = true;
    menuCalls().putEvent(key_);
    forgetKey();
#endif
}

void MenuLetters::forgetKey()
{
    retry_.Stop();
#ifdef __WXGTK__
    if (key_)
        menuCalls().freeEvent(key_);
#endif
    key_ = nullptr;
}

MenuLetterKeys::MenuLetterKeys(wxFrame& frame, std::function<wxMenuBar*()> bar)
    : frame_(frame)
    , bar_(std::move(bar))
    , letters_(frame)
{
    wxEvtHandler::AddFilter(this);
}

MenuLetterKeys::~MenuLetterKeys()
{
    wxEvtHandler::RemoveFilter(this);
}

int MenuLetterKeys::FilterEvent(wxEvent& event)
{
    // the bar on show looked after before its letters come
    if (event.GetEventType() == wxEVT_IDLE && event.GetEventObject() == &frame_ && !frame_.IsBeingDeleted()) {
        letters_.guard(bar_());
        return Event_Skip;
    }
    if (event.GetEventType() != wxEVT_CHAR_HOOK)
        return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window || frame_.IsBeingDeleted() || wxGetTopLevelParent(window) != &frame_)
        return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    return letters_.key(window, bar_(), key.GetModifiers(), key.GetKeyCode()) ? Event_Processed : Event_Skip;
}

} // namespace vork::gui::wx
