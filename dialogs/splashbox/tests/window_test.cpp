// The splash and about window on screen: its minimum time and closing, one window at a time, extra
// lines, language, buttons and keys, and a product logo from a file. The splash's three seconds are
// not waited for: the tests set the timer out of reach and end the minimum time themselves.
#include "dialogs/splashbox/splashbox.h"

#include "dialogs/splashbox/internal/window.h"
#include "dialogs/splashbox/tests/bmp_builder.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>
#include <wx/renderer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using splashbox::internal::Splashbox;
using splashbox::internal::SplashboxWindow;
namespace wxt = vork::gui::wx::testing;

int gCloseCalls = 0;
void* gCloseUser = nullptr;
void onClose(void* user)
{
    ++gCloseCalls;
    gCloseUser = user;
}

int gInfoCalls = 0;
void* gInfoButton = nullptr;
void* gInfoUser = nullptr;
void onInfo(void* button, void* user)
{
    ++gInfoCalls;
    gInfoButton = button;
    gInfoUser = user;
}

class Splash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Splashbox& box = Splashbox::instance();
        box.minimumTime = 3600 * 1000; // the tests end the minimum time themselves
        box.settingsFile = qor::testing::scratchFolder() / "Korvid.ini";
        box.SelectLanguage(0);
        splashbox::setCompanyName("Korvid");
        splashbox::setProductName("Tool");
        splashbox::setProductLine("Tool 2.0");
        splashbox::setCopyright("(c) Korvid");
        splashbox::setExtraLines("", "", "");
        splashbox::setProductLogoFile("");
        box.lastProduct = {}; // a logo size found by an earlier test
        splashbox::setInfoButton(false);
        splashbox::setCloseCallback(&onClose, &gCloseCalls);
        splashbox::setInfoCallback(&onInfo, &gInfoCalls);
        gCloseCalls = 0;
        gCloseUser = nullptr;
        gInfoCalls = 0;
        gInfoButton = nullptr;
    }
    void TearDown() override
    {
        Splashbox& box = Splashbox::instance();
        if (box.window)
            splashbox::close(false);
        box.closeRequested = false;
        box.minimumTimeOver = false;
        qor::testing::pumpFor(20);
    }

    static SplashboxWindow* window() { return Splashbox::instance().window; }
    static bool gone() { return window() == nullptr; }
};

TEST_F(Splash, CloseWithWaitBeforeTheMinimumTimeClosesWhenItIsOver)
{
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->IsShown());
    wxt::saveScreenshot(window(), "splashbox-splash");
    splashbox::close(true);
    qor::testing::pumpFor(50);
    EXPECT_NE(window(), nullptr); // stays until the minimum time is over
    EXPECT_EQ(gCloseCalls, 0);
    Splashbox::instance().MinimumTimeOver(); // the timer at three seconds
    EXPECT_TRUE(qor::testing::pumpUntil(gone));
    EXPECT_EQ(gCloseCalls, 1);
    EXPECT_EQ(gCloseUser, &gCloseCalls);
    EXPECT_FALSE(Splashbox::instance().shown);
    qor::testing::pumpFor(50);
    EXPECT_EQ(gCloseCalls, 1); // once
}

TEST_F(Splash, TheTimerEndsTheMinimumTime)
{
    Splashbox::instance().minimumTime = 50;
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    splashbox::close(true);
    EXPECT_NE(window(), nullptr);
    EXPECT_TRUE(qor::testing::pumpUntil(gone));
    EXPECT_EQ(gCloseCalls, 1);
    EXPECT_FALSE(Splashbox::instance().closeRequested);

    // Shown again without a close: the timer only marks the time as over.
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(qor::testing::pumpUntil([] { return Splashbox::instance().minimumTimeOver; }));
    EXPECT_NE(window(), nullptr);
}

TEST_F(Splash, CloseAtOnceFromTheShowingThreadSkipsTheCallback)
{
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    wxWeakRef<SplashboxWindow> weak(window());
    splashbox::close(false);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(!weak || !weak->IsShown());
    EXPECT_FALSE(Splashbox::instance().shown);
    qor::testing::pumpFor(50);
    EXPECT_EQ(gCloseCalls, 0);
}

TEST_F(Splash, CloseFromAnotherThreadRunsTheCallback)
{
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    std::atomic<bool> done { false };
    std::thread closer([&done] {
        splashbox::close(false);
        done = true;
    });
    EXPECT_TRUE(qor::testing::pumpUntil([&done] { return done.load(); }));
    closer.join();
    EXPECT_TRUE(gone());
    EXPECT_EQ(gCloseCalls, 1);
    EXPECT_FALSE(Splashbox::instance().shown);
}

// The window needs the host's toolkit application: without one the splash is not shown.
TEST_F(Splash, WithoutAToolkitApplicationNothingIsShown)
{
    wxAppConsole* const app = wxApp::GetInstance();
    wxApp::SetInstance(nullptr);
    splashbox::show(nullptr, false);
    const bool shown = !gone();
    wxApp::SetInstance(app);
    EXPECT_FALSE(shown);
    // With the application back it is shown.
    splashbox::show(nullptr, false);
    EXPECT_FALSE(gone());
}

TEST_F(Splash, ASecondShowDoesNothing)
{
    splashbox::show(nullptr, false);
    SplashboxWindow* first = window();
    ASSERT_NE(first, nullptr);
    splashbox::show(nullptr, false);
    splashbox::show(nullptr, true); // not even an about box
    EXPECT_EQ(window(), first);
}

TEST_F(Splash, WithoutACloseItStaysAfterTheMinimumTime)
{
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    Splashbox::instance().MinimumTimeOver();
    qor::testing::pumpFor(50);
    EXPECT_NE(window(), nullptr);
    splashbox::close(true); // now at once
    EXPECT_TRUE(gone());
    EXPECT_EQ(gCloseCalls, 0);
}

TEST_F(Splash, ExtraLinesCountTheNonEmptyOnesAndShowTheFirstOfThem)
{
    Splashbox& box = Splashbox::instance();
    const int without = box.ComputeLayout(0).window.height;
    splashbox::setExtraLines("", "b", "c");
    EXPECT_EQ(box.extraCount, 2);
    EXPECT_EQ(box.ComputeLayout(0).window.height, without + 21 * 2 + 10);
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    window()->Refresh();
    window()->Update();
    qor::testing::pumpFor(50);
    EXPECT_EQ(window()->GetSize().y, without + 52);
    wxt::saveScreenshot(window(), "splashbox-extra-lines");
}

TEST_F(Splash, AProductFileOfTwoHundredFiftySixColoursSizesTheWindow)
{
    splashbox::testing::BmpSpec spec;
    spec.width = 120;
    spec.height = 40;
    spec.coloursUsed = 0;
    spec.colour = [](int i) { return static_cast<std::uint32_t>(i < 128 ? 0x2050A0 : 0xE0A020); };
    spec.pixel = [](int x, int) { return static_cast<std::uint32_t>(x < 60 ? 10 : 250); };
    const auto file = qor::testing::scratchFolder() / "product logo.bmp";
    qor::testing::writeFile(file, splashbox::testing::buildBmp(spec));
    Splashbox& box = Splashbox::instance();
    box.lastProduct = {};
    const int without = box.ComputeLayout(0).window.height;
    splashbox::setProductLogoFile(file.string().c_str());
    EXPECT_EQ(box.ComputeLayout(0).window.height, without + 40);
    const splashbox::internal::Logo logo = box.ProductLogo();
    ASSERT_TRUE(logo.found);
    const wxImage image = logo.bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(100, 5), 0xE0); // entry 250 of the full table
    EXPECT_EQ(image.GetBlue(10, 5), 0xA0);
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    wxt::saveScreenshot(window(), "splashbox-product-logo");
    splashbox::close(false);
    // A file that does not load: the next source, or the last size found.
    splashbox::setProductLogoFile((qor::testing::scratchFolder() / "none.bmp").string().c_str());
    EXPECT_EQ(box.ComputeLayout(0).window.height, without + 40);
}

/// Runs the about box with answer called on it once it shows; photographs it first.
void runAbout(const std::string& name, std::function<void(SplashboxWindow*)> answer)
{
    class Hook : public wxModalDialogHook
    {
    public:
        Hook(std::string name, std::function<void(SplashboxWindow*)> answer)
            : mName(std::move(name))
            , mAnswer(std::move(answer))
        {
            Register();
        }
        ~Hook() override { Unregister(); }
        int Enter(wxDialog* dialog) override
        {
            wxWeakRef<wxDialog> weak(dialog);
            dialog->CallAfter([this, weak] {
                if (auto* box = dynamic_cast<SplashboxWindow*>(weak.get())) {
                    wxt::saveScreenshot(box, mName);
                    mAnswer(box);
                }
            });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override { }

    private:
        std::string mName;
        std::function<void(SplashboxWindow*)> mAnswer;
    } hook(name, std::move(answer));
    splashbox::show(nullptr, true);
}

/// Ends a box that is still open (a failed key), so that the test goes on.
void expectEnded(SplashboxWindow* box)
{
    wxWeakRef<SplashboxWindow> weak(box);
    if (!qor::testing::pumpUntil([&weak] { return !weak || !weak->IsModal(); }, 3000) && weak) {
        ADD_FAILURE() << "the about box is still open";
        weak->EndModal(0);
    }
}

void pressKey(wxWindow* focus, int key, int modifiers = wxMOD_NONE)
{
    wxt::focusForTyping(focus);
    qor::testing::pumpFor(20);
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    qor::testing::pumpFor(50);
}

TEST_F(Splash, AboutBoxCaptionAndLabelsFollowTheLanguage)
{
    qor::testing::writeFile(Splashbox::instance().settingsFile, "[Language]\nCountry=81\n");
    struct Case
    {
        const char* name;
        const char* language; ///< for setLanguage; null: the file
        std::string caption;
        std::string info;
    };
    const Case cases[] = {
        { "japanese from the file", nullptr, "バージョン情報  Tool", "詳細情報" },
        { "german overrides the file", "49", "Info über Tool", "Mehr Info..." },
        { "seven reads the file again", "7", "バージョン情報  Tool", "詳細情報" },
        { "english", "1", "About Tool", "More Info..." },
    };
    splashbox::setInfoButton(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.language)
            splashbox::setLanguage(c.language);
        else
            Splashbox::instance().SelectLanguage(0);
        std::string caption, ok, info;
        runAbout(std::string("splashbox-about-") + (c.language ? c.language : "file"), [&](SplashboxWindow* box) {
            caption = box->GetTitle().utf8_string();
            ok = box->OkButton()->GetLabel().utf8_string();
            info = box->InfoButton() ? box->InfoButton()->GetLabel().utf8_string() : "";
            EXPECT_TRUE(box->Close()) << "a close nothing refuses is not vetoed";
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(ok, "OK");
        EXPECT_EQ(info, c.info);
        EXPECT_FALSE(Splashbox::instance().shown);
    }
}

// The about box's size, caption and buttons as it shows, in two languages with and without the
// info button.
TEST_F(Splash, AboutBoxLayoutTables)
{
    struct Case
    {
        const char* table;
        const char* language;
        bool info;
    };
    const Case cases[] = {
        { "about_english_info", "1", true },
        { "about_german", "49", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        splashbox::setLanguage(c.language);
        splashbox::setInfoButton(c.info);
        bool answered = false;
        runAbout(std::string("splashbox-layout-") + c.table, [&](SplashboxWindow* box) {
            answered = true;
            EXPECT_TRUE(
                qor::testing::matchesLayoutTable(*box, std::string(QOR_TEST_DATA "/layouts/") + c.table + ".txt"));
            box->Close();
        });
        EXPECT_TRUE(answered);
    }
}

// The splash widens to its longest extra line and grows by the lines shown.
TEST_F(Splash, SplashWithExtraLinesLayoutTable)
{
    splashbox::setExtraLines("Licensed to the test bench of the quality department, engine plant, second floor", "", "Build 77");
    splashbox::show(nullptr, false);
    ASSERT_NE(window(), nullptr);
    window()->Refresh();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*window(), QOR_TEST_DATA "/layouts/splash_extra_lines.txt"));
}

// The About box's buttons lie whole inside its client area, whatever the title bar takes.
TEST_F(Splash, AboutBoxButtonsLieInsideItsClientArea)
{
    splashbox::setInfoButton(true);
    splashbox::setLanguage("1");
    wxSize client;
    wxRect ok, info;
    runAbout("splashbox-about-buttons-inside", [&](SplashboxWindow* box) {
        client = box->GetClientSize();
        ok = box->OkButton()->GetRect();
        info = box->InfoButton() ? box->InfoButton()->GetRect() : wxRect();
        box->Close();
    });
    const wxRect area(wxPoint(0, 0), client);
    EXPECT_TRUE(area.Contains(ok)) << ok.y << "+" << ok.height << " in " << client.y;
    EXPECT_TRUE(area.Contains(info)) << info.y << "+" << info.height << " in " << client.y;
    EXPECT_GE(client.y - ok.GetBottom(), 10);
}

TEST_F(Splash, AboutBoxTabAlternatesAndEnterOnMoreInfoCallsBack)
{
    splashbox::setInfoButton(true);
    std::vector<int> focused;
    void* infoWindow = nullptr;
    runAbout("splashbox-about-buttons", [&](SplashboxWindow* box) {
        EXPECT_EQ(box->ButtonOrder(), (std::vector<int> { 1, 2 }));
        focused.push_back(box->FocusedButton());
        for (int i = 0; i < 3; ++i) {
            pressKey(wxWindow::FindFocus() ? wxWindow::FindFocus() : box->OkButton(), WXK_TAB);
            focused.push_back(box->FocusedButton());
            EXPECT_EQ(box->OkButton()->FocusLook(), box->FocusedButton() == 1);
            EXPECT_EQ(box->InfoButton()->FocusLook(), box->FocusedButton() == 2);
            wxWindow* const focus = box->FocusedButton() == 1 ? box->OkButton() : box->InfoButton();
            EXPECT_TRUE(qor::testing::pumpUntil([focus] { return wxWindow::FindFocus() == focus; }))
                << "the keyboard focus goes with the focus look";
        }
        // The focus is on more info now.
        infoWindow = box->InfoButton();
        pressKey(box->InfoButton(), WXK_RETURN);
        EXPECT_TRUE(box->IsModal()); // more info does not close
        pressKey(box->InfoButton(), WXK_ESCAPE);
        expectEnded(box);
    });
    EXPECT_EQ(focused, (std::vector<int> { 1, 2, 1, 2 }));
    EXPECT_EQ(gInfoCalls, 1);
    EXPECT_EQ(gInfoButton, infoWindow);
    EXPECT_EQ(gInfoUser, &gInfoCalls);
    EXPECT_FALSE(Splashbox::instance().shown);
}

/// The pixel as a letter: W white, K black, G gray, D dark gray, ? anything else.
char grayLetter(const wxImage& shot, int x, int y)
{
    const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
    if (r != g || g != b)
        return '?';
    return r == 255 ? 'W' : r == 0 ? 'K' : r == 192 ? 'G' : r == 128 ? 'D' : '?';
}

/// A button's two frames read at the middle of each side, outer ring then inner ring (top, left,
/// right, bottom): W white, K black, G gray, D dark gray, ? anything else.
std::string frameLook(wxWindow* button)
{
    const wxImage shot = wxt::grabScreen(button->GetScreenRect());
    if (!shot.IsOk())
        return "";
    const int w = shot.GetWidth(), h = shot.GetHeight();
    const auto at = [&shot](int x, int y) { return grayLetter(shot, x, y); };
    std::string look;
    for (int ring : { 0, 1 }) {
        look += { at(w / 2, ring), at(ring, h / 2), at(w - 1 - ring, h / 2), at(w / 2, h - 1 - ring) };
        look += ring == 0 ? " " : "";
    }
    return look;
}

void sendMouse(wxWindow* window, wxEventType type, wxPoint at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    event.m_leftDown = type != wxEVT_LEFT_UP;
    window->GetEventHandler()->ProcessEvent(event);
}

// Raised, with the focus, or pressed while the mouse is held over the button (inside its one-pixel
// border); moved off, a held button shows its focus look, and let go there it does not click.
TEST_F(Splash, AboutBoxButtonsLookRaisedFocusedOrPressed)
{
    constexpr char kRaised[] = "WWKK GGDD", kFocused[] = "KKKK WWKK", kPressed[] = "KKKK DDDD";
    splashbox::setInfoButton(true);
    std::string okLook, infoLook;
    std::vector<std::string> moves;
    bool clicked = true, faceGray = false;
    std::vector<wxSize> buttonSizes;
    runAbout("splashbox-about-button-looks", [&](SplashboxWindow* box) {
        wxWindow* info = box->InfoButton();
        qor::testing::pumpUntil([&] {
            okLook = frameLook(box->OkButton());
            infoLook = frameLook(info);
            return okLook == kFocused && infoLook == kRaised;
        });
        const wxSize size = info->GetClientSize();
        const int w = size.x, h = size.y;
        buttonSizes = { box->OkButton()->GetSize(), info->GetSize() };
        const wxImage face = wxt::grabScreen(wxRect(box->ClientToScreen(wxPoint(4, 4)), wxSize(1, 1)));
        faceGray = face.IsOk() && face.GetRed(0, 0) == 192 && face.GetGreen(0, 0) == 192 && face.GetBlue(0, 0) == 192;
        sendMouse(info, wxEVT_LEFT_DOWN, wxPoint(w / 2, h / 2));
        const struct
        {
            wxPoint at;
            const char* look;
        } steps[] = {
            { { w / 2, h / 2 }, kPressed },
            { { 0, h / 2 }, kFocused },
            { { 1, h / 2 }, kPressed },
            { { w - 1, h / 2 }, kFocused },
            { { w - 2, h / 2 }, kPressed },
            { { w / 2, 0 }, kFocused },
            { { w / 2, 1 }, kPressed },
            { { w / 2, h - 1 }, kFocused },
            { { w / 2, h - 2 }, kPressed },
            { { w + 5, h / 2 }, kFocused },
        };
        for (const auto& step : steps) {
            sendMouse(info, wxEVT_MOTION, step.at);
            std::string look;
            qor::testing::pumpUntil([&] { return (look = frameLook(info)) == step.look; });
            moves.push_back(look);
        }
        sendMouse(info, wxEVT_LEFT_UP, wxPoint(w + 5, h / 2)); // a click would call back at once
        clicked = gInfoCalls != 0;
        box->Close();
    });
    EXPECT_EQ(okLook, kFocused);
    EXPECT_EQ(infoLook, kRaised);
    EXPECT_EQ(moves, (std::vector<std::string> { kPressed, kFocused, kPressed, kFocused, kPressed, kFocused, kPressed,
                         kFocused, kPressed, kFocused }));
    EXPECT_FALSE(clicked);
    EXPECT_EQ(buttonSizes, (std::vector<wxSize> { wxSize(100, 22), wxSize(100, 22) }));
    EXPECT_TRUE(faceGray) << "the box is painted in its own gray";
}

/// A button's two frames whole, outer ring then inner ring, each side as runs of colours (top and
/// bottom left to right, left and right top to bottom): "W99K1" is 99 white pixels, then one black.
std::string frameRuns(wxWindow* button)
{
    const wxImage shot = wxt::grabScreen(button->GetScreenRect());
    if (!shot.IsOk())
        return "";
    const int w = shot.GetWidth(), h = shot.GetHeight();
    const auto at = [&shot](int x, int y) { return grayLetter(shot, x, y); };
    std::string runs;
    const auto side = [&](int x0, int y0, int dx, int dy, int n) {
        char last = 0;
        int count = 0;
        for (int i = 0; i <= n; ++i) {
            const char c = i < n ? at(x0 + i * dx, y0 + i * dy) : 0;
            if (c == last) {
                ++count;
                continue;
            }
            if (count > 0)
                runs += last + std::to_string(count);
            last = c;
            count = 1;
        }
        runs += ' ';
    };
    for (int ring : { 0, 1 }) {
        side(ring, ring, 1, 0, w - 2 * ring);
        side(ring, ring, 0, 1, h - 2 * ring);
        side(w - 1 - ring, ring, 0, 1, h - 2 * ring);
        side(ring, h - 1 - ring, 1, 0, w - 2 * ring);
        runs += "| ";
    }
    return runs;
}

// Each side of both frames runs from corner to corner: the top and left in the light colour, the
// right and bottom in the dark one, the corners where they meet blended ("?").
TEST_F(Splash, AboutBoxButtonFramesRunFromCornerToCorner)
{
    splashbox::setInfoButton(true);
    std::string ok, info, pressed;
    runAbout("splashbox-about-frame-runs", [&](SplashboxWindow* box) {
        wxWindow* button = box->InfoButton();
        qor::testing::pumpUntil(
            [&] { return frameLook(box->OkButton()) == "KKKK WWKK" && frameLook(button) == "WWKK GGDD"; });
        ok = frameRuns(box->OkButton());
        info = frameRuns(button);
        const wxSize size = button->GetClientSize();
        sendMouse(button, wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y / 2));
        qor::testing::pumpUntil([&] { return frameLook(button) == "KKKK DDDD"; });
        pressed = frameRuns(button);
        sendMouse(button, wxEVT_MOTION, wxPoint(size.x + 5, size.y / 2));
        sendMouse(button, wxEVT_LEFT_UP, wxPoint(size.x + 5, size.y / 2));
        box->Close();
    });
    EXPECT_EQ(ok, "?1K98?1 ?1K20?1 ?1K21 ?1K99 | ?1W96?1 ?1W18?1 ?1K19 ?1K97 | ") << "focused";
    EXPECT_EQ(info, "?1W98?1 ?1W20?1 ?1K21 ?1K99 | G97?1 G19?1 ?1D19 ?1D97 | ") << "raised";
    EXPECT_EQ(pressed, "?1K98?1 ?1K20?1 ?1K21 ?1K99 | ?1D96?1 ?1D18?1 ?1D19 ?1D97 | ");
}

/// The box around the label's dark pixels inside a button's focus frame.
wxRect inkBox(const wxImage& image)
{
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 5; y < image.GetHeight() - 5; ++y)
        for (int x = 5; x < image.GetWidth() - 5; ++x)
            if (image.GetRed(x, y) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

/// The ink box of the button's label drawn at (x, y) in black on gray with the button's font.
wxRect labelInkAt(wxWindow* button, int x, int y)
{
    const wxSize size = button->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
        dc.Clear();
        dc.SetFont(button->GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(button->GetLabel(), x, y);
    }
    return inkBox(bitmap.ConvertToImage());
}

// The label stands 40 (OK) or 22 (more info) pixels in and 2 down, one more each way while pressed.
TEST_F(Splash, AboutBoxButtonLabelsSitAtTheirOffsetsAndMoveWhenPressed)
{
    splashbox::setInfoButton(true);
    struct Shot
    {
        const char* name;
        wxRect ink, expected;
    };
    std::vector<Shot> shots;
    runAbout("splashbox-about-button-labels", [&](SplashboxWindow* box) {
        wxWindow* ok = box->OkButton();
        wxWindow* info = box->InfoButton();
        const auto shoot = [&](const char* name, wxWindow* button, const char* look, int x, int y) {
            std::string seen;
            qor::testing::pumpUntil([&] { return (seen = frameLook(button)) == look; });
            EXPECT_EQ(seen, look) << name;
            shots.push_back({ name, inkBox(wxt::grabScreen(button->GetScreenRect())), labelInkAt(button, x, y) });
        };
        const wxSize size = info->GetClientSize();
        shoot("OK with the focus", ok, "KKKK WWKK", 40, 2);
        shoot("more info raised", info, "WWKK GGDD", 22, 2);
        sendMouse(info, wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y / 2));
        sendMouse(info, wxEVT_MOTION, wxPoint(size.x / 2, size.y / 2));
        shoot("more info pressed", info, "KKKK DDDD", 23, 3);
        sendMouse(info, wxEVT_MOTION, wxPoint(size.x + 5, size.y / 2));
        shoot("more info held off it", info, "KKKK WWKK", 22, 2);
        sendMouse(info, wxEVT_LEFT_UP, wxPoint(size.x + 5, size.y / 2));
        shoot("OK raised", ok, "WWKK GGDD", 40, 2);
        sendMouse(ok, wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y / 2));
        sendMouse(ok, wxEVT_MOTION, wxPoint(size.x / 2, size.y / 2));
        shoot("OK pressed", ok, "KKKK DDDD", 41, 3);
        sendMouse(ok, wxEVT_MOTION, wxPoint(size.x + 5, size.y / 2));
        sendMouse(ok, wxEVT_LEFT_UP, wxPoint(size.x + 5, size.y / 2));
        box->Close();
    });
    ASSERT_EQ(shots.size(), 6u);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_FALSE(shot.expected.IsEmpty());
        EXPECT_EQ(shot.ink, shot.expected);
    }
}

/// Where a button's focus frame crosses its middle row and a column left of the labels, as the first
/// pixels that are not the face's gray looking in from each side past the two frames: left, right,
/// top, bottom; -1 where a side has none.
std::vector<int> focusFrameEdges(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight(), column = 12, row = h / 2;
    const auto gray = [&image](int x, int y) { return grayLetter(image, x, y) == 'G'; };
    std::vector<int> edges(4, -1);
    for (int x = 2; x < column && edges[0] < 0; ++x)
        edges[0] = gray(x, row) ? -1 : x;
    for (int x = w - 3; x > w - 1 - column && edges[1] < 0; --x)
        edges[1] = gray(x, row) ? -1 : x;
    for (int y = 2; y < row && edges[2] < 0; ++y)
        edges[2] = gray(column, y) ? -1 : y;
    for (int y = h - 3; y > row && edges[3] < 0; --y)
        edges[3] = gray(column, y) ? -1 : y;
    return edges;
}

// The focus frame is the toolkit's, drawn four pixels in from the button's edge while the button
// has the focus look or is pressed, whatever the label; a raised button has none.
TEST_F(Splash, AboutBoxFocusFrameStandsFourPixelsIn)
{
    splashbox::setInfoButton(true);
    struct Shot
    {
        std::string name;
        std::vector<int> edges;
        bool framed;
    };
    std::vector<Shot> shots;
    std::vector<int> expected;
    runAbout("splashbox-about-focus-frame", [&](SplashboxWindow* box) {
        wxWindow* ok = box->OkButton();
        wxWindow* info = box->InfoButton();
        const wxSize size = info->GetClientSize();
        wxBitmap reference(size.x, size.y, 24);
        {
            wxMemoryDC dc(reference);
            dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
            dc.Clear();
            wxRendererNative::Get().DrawFocusRect(ok, dc, wxRect(4, 4, size.x - 8, size.y - 8));
        }
        expected = focusFrameEdges(reference.ConvertToImage());
        const auto shoot = [&](const char* name, wxWindow* button, const char* look, bool framed) {
            std::string seen;
            qor::testing::pumpUntil([&] { return (seen = frameLook(button)) == look; });
            EXPECT_EQ(seen, look) << name;
            shots.push_back({ name, focusFrameEdges(wxt::grabScreen(button->GetScreenRect())), framed });
        };
        shoot("OK with the focus", ok, "KKKK WWKK", true);
        shoot("more info raised", info, "WWKK GGDD", false);
        sendMouse(info, wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y / 2));
        sendMouse(info, wxEVT_MOTION, wxPoint(size.x / 2, size.y / 2));
        shoot("more info pressed", info, "KKKK DDDD", true);
        sendMouse(info, wxEVT_MOTION, wxPoint(size.x + 5, size.y / 2));
        shoot("more info held off it", info, "KKKK WWKK", true);
        sendMouse(info, wxEVT_LEFT_UP, wxPoint(size.x + 5, size.y / 2));
        shoot("OK raised", ok, "WWKK GGDD", false);
        sendMouse(ok, wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y / 2));
        sendMouse(ok, wxEVT_MOTION, wxPoint(size.x / 2, size.y / 2));
        shoot("OK pressed", ok, "KKKK DDDD", true);
        sendMouse(ok, wxEVT_MOTION, wxPoint(size.x + 5, size.y / 2));
        sendMouse(ok, wxEVT_LEFT_UP, wxPoint(size.x + 5, size.y / 2));
        box->Close();
    });
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), -1), 0) << "the toolkit draws no focus frame here";
    ASSERT_EQ(shots.size(), 6u);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_EQ(shot.edges, shot.framed ? expected : std::vector<int>(4, -1));
    }
}

// Alt with I or O in either case works the buttons; the letters alone or Alt with another do not.
TEST_F(Splash, AboutBoxAltKeysWorkTheButtonsInEitherCase)
{
    splashbox::setInfoButton(true);
    const struct
    {
        const char* name;
        int key;
        bool alt;
        int infoCalls;
        bool ends;
    } cases[] = {
        { "alt i", 'i', true, 1, false },
        { "alt I", 'I', true, 1, false },
        { "i alone", 'i', false, 0, false },
        { "alt x", 'x', true, 0, false },
        { "alt O", 'O', true, 0, true },
        { "o alone", 'o', false, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gInfoCalls = 0;
        bool ended = false;
        runAbout("splashbox-about-alt-keys", [&](SplashboxWindow* box) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = c.key;
            key.SetAltDown(c.alt);
            key.SetEventObject(box);
            box->GetEventHandler()->ProcessEvent(key);
            ended = !box->IsModal();
            if (!ended)
                box->Close();
            expectEnded(box);
        });
        EXPECT_EQ(gInfoCalls, c.infoCalls);
        EXPECT_EQ(ended, c.ends);
        EXPECT_FALSE(Splashbox::instance().shown);
    }
}

// Without an info callback the more info button, Enter on it and Alt+I do nothing: the box stays.
TEST_F(Splash, WithoutAnInfoCallbackMoreInfoDoesNothing)
{
    splashbox::setInfoButton(true);
    splashbox::setInfoCallback(nullptr, nullptr);
    bool stayed = false;
    runAbout("splashbox-about-no-info-callback", [&](SplashboxWindow* box) {
        box->InfoButton()->Clicked();
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(box->InfoButton());
        box->InfoButton()->GetEventHandler()->ProcessEvent(enter);
        wxKeyEvent alt(wxEVT_CHAR_HOOK);
        alt.m_keyCode = 'i';
        alt.SetAltDown(true);
        alt.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(alt);
        qor::testing::pumpFor(20);
        stayed = box->IsModal();
        box->Close();
        expectEnded(box);
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(Splashbox::instance().shown);
}

TEST_F(Splash, AboutBoxEndsByEnterOnOkAndByTheOkButton)
{
    struct Case
    {
        const char* name;
        std::function<void(SplashboxWindow*)> answer;
        bool makerLogoKept; ///< Enter on OK ends the box without the close handling
    };
    const Case cases[] = {
        { "enter on OK", [](SplashboxWindow* box) { pressKey(box->OkButton(), WXK_RETURN); }, true },
        { "OK clicked", [](SplashboxWindow* box) { box->OkButton()->Clicked(); }, false },
        { "alt o", [](SplashboxWindow* box) { pressKey(box->OkButton(), 'o', wxMOD_ALT); }, false },
    };
    static int marker = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        splashbox::setMakerLogoResource(6011, &marker);
        runAbout("splashbox-about-ok", [&](SplashboxWindow* box) {
            c.answer(box);
            expectEnded(box);
        });
        EXPECT_EQ(Splashbox::instance().makerModule != nullptr, c.makerLogoKept);
        EXPECT_FALSE(Splashbox::instance().shown);
        EXPECT_EQ(gCloseCalls, 0); // the close callback is the splash's
    }
    splashbox::setMakerLogoResource(0, nullptr);
}

// The version texts come from the file the window code is part of (here the test program), cut to
// 255 bytes.
TEST(SplashVersion, TextsOfItsOwnFileAreCutTo255Bytes)
{
    EXPECT_STREQ(splashbox::versionString(), "Version 2.7.1  ");
    std::string digits;
    while (digits.size() < 300)
        digits += "0123456789";
    EXPECT_EQ(std::string(splashbox::versionInfo("Comments")), digits.substr(0, 255));
    EXPECT_STREQ(splashbox::versionInfo("FileDescription"), "splashbox_window_tests");
    // Without a key or with a missing one the buffer stays as it was.
    EXPECT_STREQ(splashbox::versionInfo(nullptr), "splashbox_window_tests");
    EXPECT_STREQ(splashbox::versionInfo("NoSuchKey"), "splashbox_window_tests");
}

} // namespace
