// The one splash and about window of the process: its settings and flags (Splashbox), the window
// (SplashboxWindow) and its two self-drawn buttons.
#pragma once

#include "dialogs/splashbox/dib_file.h"
#include "dialogs/splashbox/layout.h"
#include "dialogs/splashbox/splashbox.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace splashbox::internal {

class SplashboxWindow;

/// A button that draws itself in the window's gray look.
class SplashboxButton : public wxControl
{
public:
    /// okButton: the OK button (its label is drawn further in).
    SplashboxButton(SplashboxWindow* owner, int number, const wxString& label, const wxPoint& position);

    int Number() const { return mNumber; }
    bool FocusLook() const { return mFocusLook; }
    void SetFocusLook(bool on);
    bool IsPressed() const { return mPressed; }
    /// What a click does: OK closes the window, more info calls the callback.
    void Clicked();

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    SplashboxWindow* mOwner;
    int mNumber; ///< 1 OK, 2 more info
    bool mPressed = false;
    bool mFocusLook = false;
    bool mInside = false;
};

class SplashboxWindow : public wxDialog
{
public:
    SplashboxWindow();
    ~SplashboxWindow() override;

    /// The about box's start: caption, buttons, place (the window creation step).
    void PrepareAbout();
    /// Sizes the About box's client area to the layout (less the title bar it counts), centred.
    void PlaceAboutBox(const splashbox::Layout& layout);
    void StartTimer(int milliseconds);
    /// Moves the focus look and the keyboard focus to the next button in the Tab order.
    void FocusNextButton();
    void FocusButton(int number);
    void RunInfoCallback(SplashboxButton* button);
    /// The close handling; false when the window stays.
    bool HandleClose();

    SplashboxButton* OkButton() const { return mOk; }
    SplashboxButton* InfoButton() const { return mInfo; }
    int FocusedButton() const { return mFocused; }
    int WidestExtraLine() const { return mWidestExtraLine; }
    const std::vector<int>& ButtonOrder() const { return mOrder; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void DeleteButtons();

    SplashboxButton* mOk = nullptr;
    SplashboxButton* mInfo = nullptr;
    std::vector<int> mOrder;
    int mFocused = 0;
    int mWidestExtraLine = 0;
    bool mPainting = false;
    wxTimer mTimer;
};

/// A logo found for the layout.
struct Logo
{
    wxBitmap bitmap;
    bool found = false;
};

/// The settings and state of the one window; the exports act on it.
class Splashbox
{
public:
    static Splashbox& instance();

    void Show(wxWindow* parent, bool about);
    void Close(bool wait);
    /// Timer 1 of the window: the minimum time is over.
    void MinimumTimeOver();
    /// The close handling of the window's close message; false when the window stays.
    bool CloseRequested(SplashboxWindow* window);
    void Forget(SplashboxWindow* window);

    /// The layout with the window's current widest extra line.
    Layout ComputeLayout(int widestExtraLine);
    Logo ProductLogo();
    Logo MakerLogo();
    static Logo SeparatorBand();
    void SelectLanguage(int code);

    // settings
    bool infoButton = false;
    int makerId = 0;
    void* makerModule = nullptr;
    int productId = 0;
    void* productModule = nullptr;
    wxBitmap* productHandle = nullptr;
    bool productHandleGiven = false;
    std::string productFile;
    std::string productLine, productName, copyright, companyName;
    std::string extra[3];
    int extraCount = 0;
    InfoCallback infoCallback = nullptr;
    void* infoUser = nullptr;
    CloseCallback closeCallback = nullptr;
    void* closeUser = nullptr;
    int language = 1;

    // flags
    bool aboutMode = false;
    bool splashMode = false;
    bool shown = false;
    bool closeRequested = false;
    bool minimumTimeOver = false;
    bool closeCallbackDone = false;

    SplashboxWindow* window = nullptr;
    std::thread::id showingThread;
    Size lastProduct; ///< the last product logo found
    int minimumTime = 3000; ///< milliseconds
    std::filesystem::path settingsFile; ///< Korvid.ini beside the library
    std::string versionBuffer, infoBuffer;

private:
    Splashbox();
};

/// The folder of the file this code was loaded from.
std::filesystem::path moduleFolder();

} // namespace splashbox::internal
