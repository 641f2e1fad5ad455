// A menu bar's menus opened by their letters (Alt with the letter), only once the program holds the
// pointer and the keyboard: the toolkit's own mnemonic path, taken while another program held a grab,
// kept a hold on a menu that never showed, and every later key and click went to it.
#pragma once

#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <functional>

class wxFrame;
class wxMenuBar;
class wxWindow;

namespace vork::gui::wx {

/// The menu of the bar whose mnemonic is the letter (any case), or -1 (also for no bar).
int menuOfMnemonic(const wxMenuBar* bar, int keyCode);

/// Whether the toolkit shows the bar on the screen now (a bar the window keeps but has put away
/// does not take letters).
bool menuBarOnScreen(const wxMenuBar* bar);

/// The keys of one window that open and close its bar's menus. While another program holds the
/// pointer or the keyboard, a menu's letter is kept and comes again every 50 ms, for 5 s at most,
/// until the grab is the program's.
class MenuLetters
{
public:
    /// `owner`: the window whose keys come here; a kept key is dropped once it is being deleted.
    explicit MenuLetters(wxWindow& owner);
    ~MenuLetters();
    MenuLetters(const MenuLetters&) = delete;
    MenuLetters& operator=(const MenuLetters&) = delete;

    /// A key press (wxMOD_ modifiers) made in `window`, whose bar on show is `bar`: Alt with a menu's
    /// letter opens the menu, now or later; Escape takes back a menu asked for and not yet open, and
    /// closes a menu of the bar opened by a click. True when the key is taken.
    bool key(wxWindow* window, wxMenuBar* bar, int modifiers, int keyCode);
    /// Also looks after the letters of `bar`'s menus that take the toolkit's own way (a key that no
    /// window of the program has); again for the bar's menus added since.
    void guard(wxMenuBar* bar);

private:
    friend struct MenuLetterGuard;

    /// The toolkit is about to open `item`'s menu for its letter: true to let it, false when the
    /// grab is not to be had (the key is kept for later).
    bool toolkitLetter(void* item);
    static constexpr int kRetryMilliseconds = 50;
    static constexpr int kRetries = 100;

    /// A menu's letter has come, anew or sent again.
    void letterCame();
    void keepKeyForLater();
    void sendKeyAgain();
    void forgetKey();

    wxWindow& owner_;
    wxTimer retry_;
    void* key_
        = nullptr; ///< the toolkit's copy of a menu's letter that came while the grab was not to be had
    bool resent_ = false; ///< that key is on its way again
    int retries_ = 0;
};

/// Gives the key presses made in `frame` (in it and its children, not in its dialogs) to a
/// MenuLetters, for the bar that `bar` answers as the one on show.
class MenuLetterKeys : public wxEventFilter
{
public:
    MenuLetterKeys(wxFrame& frame, std::function<wxMenuBar*()> bar);
    ~MenuLetterKeys() override;
    MenuLetterKeys(const MenuLetterKeys&) = delete;
    MenuLetterKeys& operator=(const MenuLetterKeys&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxFrame& frame_;
    std::function<wxMenuBar*()> bar_;
    MenuLetters letters_;
};

} // namespace vork::gui::wx
