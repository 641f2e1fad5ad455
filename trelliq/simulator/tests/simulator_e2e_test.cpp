// End to end: the real simulator host runs the test plug-in inside a small display shell. The
// Simulator sends a setup image, the screen shows the plug-in's first frame (a golden image, the
// frame-rate overlay at 0.0), a click on the second display button reaches the plug-in as its
// built-in button 1, and stopping ends the host.
#include "trelliq/simulator/gui/simulator_screen.h"

#include "../../setup/tests/channel_helpers.h"
#include "simrunner/tests/sim_test_support.h"
#include "testing/testsupport.h"
#include "trelliq/simulator/simulator.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using qor::testing::pumpUntil;

// Runs the Simulator against a real host process and checks both what the screen draws and what
// the plug-in reports. Each test writes a setup image to a scratch file, attaches a Simulator to a
// visible screen and starts the host, then polls until a frame or the stopped signal arrives. The
// first test goes on through a click and a requested stop, and reads the plug-in's report once the
// host has ended. The second hands over a truncated image and looks for the host's reason in the
// error text and for readable text in the drawing.
std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A frame of that size filled by a simulator screen, shown; destroyed with the object.
struct ScreenWindow
{
    // The frame is the parent of the scrolled screen, so it has to be built first; the order of
    // the two members below ensures that.
    explicit ScreenWindow(const wxSize& size)
        : frame(new wxFrame(nullptr, wxID_ANY, "simulator", wxPoint(100, 100), size))
        , scrolled(new SimulatorScreenScrolled(frame))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(scrolled, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
    }
    // Destroying the frame takes its child screen along. wxWidgets may put off deleting a
    // top-level window until idle time, so the screen can outlive this object.
    ~ScreenWindow() { frame->Destroy(); }
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    wxFrame* frame;
    SimulatorScreenScrolled* scrolled;
};

TEST(SimulatorEndToEnd, ImageFramesButtonAndStop)
{
    simtest::PluginFolder folder;
    // Menu covers x 2 to 11 and Set x 20 to 29, both y 2 to 9, so the click at (25, 6) further
    // down can only hit Set, index 1.
    folder.addShell("E2E",
        R"({"layout":{"panel_rect":{"x":0,"y":0,"w":64,"h":48},"buttons":[{"name":"Menu","x":2,"y":2,"w":10,"h":8},)"
        R"({"name":"Set","x":20,"y":2,"w":10,"h":8}]},"ids":{"button":[{"pin":-1},{"pin":-1}]}})");
    const fs::path report = qor::testing::scratchFolder() / "report.txt";
    // The environment has to be in place before sim.start, because a process receives its
    // environment when it is created.
    simtest::ScopedEnv shell("SIMTEST_SHELL", "E2E");
    simtest::ScopedEnv size("SIMTEST_SIZE", "64x48");
    simtest::ScopedEnv still("SIMTEST_STILL", "1");
    simtest::ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());

    const fs::path image = qor::testing::scratchFolder() / "setup.bin";
    const std::string sound = simtest::soundImage(64);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host is started.
    std::ofstream(image, std::ios::binary) << sound;
    setuptest::ChannelDocument document;
    Simulator sim(document.doc.setup);
    int stopped = 0;
    sim.stopped.connect(nullptr, [&stopped] { ++stopped; });

    ScreenWindow window(wxSize(160, 120));
    ASSERT_TRUE(pumpUntil([&] { return window.frame->IsShownOnScreen(); }));
    window.scrolled->setScale(1.0);
    SimulatorScreenScrolled* scrolled = window.scrolled;
    SimulatorScreen& screen = *scrolled->screen();
    // A clock that stands still keeps the frame-rate overlay at 0.0, so the golden image does not
    // depend on how fast the test runs.
    screen.setClock([] { return std::uint64_t(0); });
    screen.setSimulator(&sim);
    std::vector<std::pair<unsigned, bool>> presses;
    // The test itself passes the event on to the simulator. The presses list thus checks the
    // screen's half of the path, and the plug-in's report the other half.
    screen.buttonEvent.connect(nullptr, [&sim, &presses](unsigned index, bool pressed) {
        presses.emplace_back(index, pressed);
        sim.pressButton(index, pressed ? 1 : 0);
    });

    sim.setBackgroundColour(0x203040);
    sim.setSetupImagePath(vork::String(image.c_str()));
    sim.start(vork::String(SIMRUNNER_PROGRAM), vork::String(folder.plugin().c_str()));
    EXPECT_TRUE(sim.running());

    const wxSize client = screen.GetClientSize();
    wxBitmap bitmap(client.x, client.y);
    auto render = [&] {
        // The DC lives only for this call, which frees the bitmap again before it is converted to
        // an image. Drawing into memory also keeps other windows out of the picture.
        wxMemoryDC dc(bitmap);
        screen.render(dc);
    };
    const bool shown = pumpUntil(
        [&] {
            sim.poll();
            render();
            // Both are needed: the golden image requires a frame, and the checks after it index
            // the second button.
            return screen.hasFrame() && screen.buttons().size() == 2;
        },
        30000);
    ASSERT_TRUE(shown) << vork::toUtf8(sim.errorText());
    EXPECT_EQ(screen.displaySize(), wxSize(64, 48));
    EXPECT_EQ(vork::toUtf8(screen.buttons()[1].name), "Set");
    render();
    const wxImage picture = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(picture, "simulator-e2e-frame");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(picture, "simulator_screen_frame.png"), "");

    // A click on the second button: the layout leaves it to the firmware's built-in buttons.
    const wxRect r = scrolled->toWindow(wxRect(25, 6, 0, 0));
    for (wxEventType type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP }) {
        wxMouseEvent event(type);
        // The event goes straight to the screen, so the scroll offset is added to the window
        // position; without scrolling the two are equal.
        event.SetPosition(wxPoint(r.x + scrolled->scrollOffset().x, r.y + scrolled->scrollOffset().y));
        screen.GetEventHandler()->ProcessEvent(event);
    }
    // A fixed number of polls, since the plug-in's reaction shows only in the report, which is
    // read after the stop.
    for (int i = 0; i < 50; ++i)
        sim.poll();
    // The exact comparison also fails on a repeated, missing or swapped event.
    EXPECT_EQ(presses, (std::vector<std::pair<unsigned, bool>> { { 1, true }, { 1, false } }));
    ASSERT_EQ(sim.layout().buttonPins().size(), 2u) << vork::toJson(sim.layout().document());

    sim.stop();
    // The report is read only after this signal, when the host that runs the plug-in has ended.
    ASSERT_TRUE(pumpUntil([&] { return stopped == 1; }, 30000)) << vork::toUtf8(sim.errorText());
    EXPECT_FALSE(sim.running());
    EXPECT_EQ(vork::toUtf8(sim.errorText()), "") << "the host ended by itself after Close";
    const std::string written = readText(report);
    // The newline in the pattern keeps starts=1 from matching starts=10.
    EXPECT_NE(written.find("starts=1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("button=1\n"), std::string::npos) << written;
    // The image arrived with its length in bytes 10-13.
    std::string arrived = sound;
    // 64 is 0x40, lowest byte first. The explicit count of 4 is needed because the string would
    // otherwise end at the first zero byte.
    arrived.replace(10, 4, std::string("\x40\0\0\0", 4));
    std::string hex;
    for (const char c : arrived) {
        char digits[3];
        // Without the cast to an unsigned byte, a negative char such as 0x80 would print as
        // FFFFFF80 and be cut to FF by the buffer.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        hex += digits;
    }
    EXPECT_NE(written.find("setup=" + hex + "\n"), std::string::npos) << written;
    // Detached here because the screen may be deleted later than the local sim.
    screen.setSimulator(nullptr);
}

// A damaged image: the host refuses it at Start and ends; the Simulator keeps the host's reason with
// its exit code, and the screen shows it where the display would be.
TEST(SimulatorEndToEnd, AHostRefusingTheImageIsShownWithItsReason)
{
    simtest::PluginFolder folder;
    simtest::ScopedEnv size("SIMTEST_SIZE", "640x240");
    const fs::path image = qor::testing::scratchFolder() / "setup.bin";
    // Keeping 200 of 400 bytes leaves the length field at 400, which gives the two numbers in the
    // expected reason.
    std::ofstream(image, std::ios::binary) << simtest::soundImage(400).substr(0, 200);
    setuptest::ChannelDocument document;
    Simulator sim(document.doc.setup);
    int stopped = 0;
    sim.stopped.connect(nullptr, [&stopped] { ++stopped; });

    ScreenWindow window(wxSize(700, 320));
    ASSERT_TRUE(pumpUntil([&] { return window.frame->IsShownOnScreen(); }));
    window.scrolled->setScale(1.0);
    SimulatorScreenScrolled* scrolled = window.scrolled;
    SimulatorScreen& screen = *scrolled->screen();
    screen.setSimulator(&sim);

    sim.setSetupImagePath(vork::String(image.c_str()));
    sim.start(vork::String(SIMRUNNER_PROGRAM), vork::String(folder.plugin().c_str()));
    ASSERT_TRUE(pumpUntil(
        [&] {
            sim.poll();
            // No stop is requested in this test, so the signal can only come from the host ending
            // on its own.
            return stopped == 1;
        },
        30000))
        << vork::toUtf8(sim.errorText());
    EXPECT_FALSE(sim.running());
    const std::string reason = "The setup image from the front end is cut short: its length field says its records end "
                               "at byte 400, but it holds only 200 bytes; nothing was started";
    EXPECT_NE(vork::toUtf8(sim.errorText()).find(reason), std::string::npos) << vork::toUtf8(sim.errorText());
    const wxSize client = screen.GetClientSize();
    wxBitmap bitmap(client.x, client.y);
    {
        // The enclosing block ends the DC before the bitmap is converted.
        wxMemoryDC dc(bitmap);
        screen.render(dc);
    }
    const wxImage picture = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(picture, "simulator-image-refused");
    // the reason stands out from the background in either theme: pixels far from its colour
    const wxColour background = screen.GetBackgroundColour();
    // Counts pixels whose three channel differences add up to more than 300 of at most 765. Black
    // on white gives 765 and counts; a grey of 200 on white gives 165 and does not.
    int standOut = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (std::abs(int(picture.GetRed(x, y)) - background.Red()) + std::abs(int(picture.GetGreen(x, y)) - background.Green())
                    + std::abs(int(picture.GetBlue(x, y)) - background.Blue())
                > 300)
                ++standOut;
    EXPECT_GT(standOut, 1500) << "the text hardly shows on the background";
    screen.setSimulator(nullptr);
}

} // namespace
