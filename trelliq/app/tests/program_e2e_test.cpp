// The built program end to end, in each theme, as a user drives it: Trelliq started under the test's
// X server and driven through its automation socket and the server's test input. A new setup; a
// channel added with the Channels page's button; a bar gauge dragged from the Design page's palette
// onto the screen; the setup saved and opened again through the Save and Open dialogs; the saved
// file holds the gauge and the channel; the simulator started from the Simulator page draws the gauge
// in its frames. Screenshots of the main window, the Design page with the gauge and both dialogs.
#include "trelliq/app/tests/program_run_steps.h"
#include "simrunner/frame_layout.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "calbrin/calbrin.h"
#include "platform/crash/tests/report_stack.h"
#include "platform/mutex/mutex.h"
#include "testing/testsupport.h"
#include "testing/x_program.h"
#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

const fs::path kIcons = TRELLIQ_ICONS;

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    return qor::testing::waitFor(done, std::chrono::seconds(seconds));
}

using programrun::slurp;

// --- the saved setup, read through the data store

struct StoreFile
{
    explicit StoreFile(const fs::path& path)
        : session(CBX_newSession())
    {
        CBX_addRefCount(session); // a new session has no reference yet
        const std::string text = path.string();
        StoreOpenParams params {};
        params.flags = CBX_TARGET_NARROW_PATH;
        params.target = const_cast<char*>(text.c_str());
        opened = CBX_open(session, &params) == 0;
    }
    ~StoreFile() { CBX_remRefCount(session); }

    StoreItem* top() const
    {
        StoreItem* root = CBX_getRoot(session);
        return root ? CBX_getItem(root, EQUIP_VX24, 0) : nullptr;
    }
    static std::string name(StoreItem* item)
    {
        char buffer[256] = {};
        CBX_getUtf8(item, VID_NAME, buffer, sizeof buffer);
        return buffer;
    }
    template <class T> static T value(StoreItem* item, std::uint16_t vid)
    {
        T v {};
        CBX_getValue(item, vid, &v, sizeof v);
        return v;
    }

    StoreSession* session;
    bool opened = false;
};

struct PlacedGauge
{
    std::int16_t x = 0, y = 0, width = 0, height = 0;
};

/// The gauges of a type code on screen 1.
std::vector<PlacedGauge> gaugesOnScreen1(const StoreFile& file, std::uint16_t code);

/// The gauges of code 4 (a horizontal square bar) on screen 1.
std::vector<PlacedGauge> barsOnScreen1(const StoreFile& file)
{
    return gaugesOnScreen1(file, 4);
}

std::vector<PlacedGauge> gaugesOnScreen1(const StoreFile& file, std::uint16_t code)
{
    std::vector<PlacedGauge> out;
    StoreItem* top = file.top();
    if (!top)
        return out;
    for (std::uint32_t i = 0; i < CBX_getItemCount(top, TID_SCREEN_PAGES); ++i) {
        StoreItem* page = CBX_getItem(top, TID_SCREEN_PAGES, i);
        if (StoreFile::value<std::uint16_t>(page, VID_IDNUM) != 1)
            continue;
        for (std::uint32_t g = 0; g < CBX_getItemCount(page, TID_GAUGE); ++g) {
            StoreItem* gauge = CBX_getItem(page, TID_GAUGE, g);
            if (StoreFile::value<std::uint16_t>(gauge, VID_GAUGE) != code)
                continue;
            out.push_back({ StoreFile::value<std::int16_t>(gauge, VID_POSX), StoreFile::value<std::int16_t>(gauge, VID_POSY),
                StoreFile::value<std::int16_t>(gauge, VID_SIZEX), StoreFile::value<std::int16_t>(gauge, VID_SIZEY) });
            if (out.back().width == 0) // a gauge of one size
                out.back().width = out.back().height = StoreFile::value<std::int16_t>(gauge, VID_SIZE);
        }
    }
    return out;
}

bool hasOutput(const StoreFile& file, const std::string& name)
{
    StoreItem* top = file.top();
    for (std::uint32_t i = 0; top && i < CBX_getItemCount(top, TID_OUTPUT); ++i)
        if (StoreFile::name(CBX_getItem(top, TID_OUTPUT, i)) == name)
            return true;
    return false;
}

// --- the simulator's frames

std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = slurp(it->path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
}

/// The shared frame block the host maps, empty while it has none.
fs::path frameBlockOf(pid_t host)
{
    const std::string maps = slurp("/proc/" + std::to_string(host) + "/maps");
    const std::size_t at = maps.find("/dev/shm/");
    if (at == std::string::npos)
        return {};
    const std::string line = maps.substr(at, maps.find('\n', at) - at);
    return line.substr(0, line.find(' '));
}

/// The newest frame of the block as a picture; empty when it cannot be read yet.
Picture newestFrame(const fs::path& block)
{
    const std::string bytes = slurp(block);
    Picture picture;
    if (bytes.size() < simrunner::frame::kBlockHeaderSize)
        return picture;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (simrunner::frameU32(data + simrunner::frame::kFrameNumberOffset) == 0)
        return picture;
    const int index = data[simrunner::frame::kIndexOffset] & 1;
    const std::size_t field = simrunner::frame::kPointerOffset[index];
    const std::int64_t relative = simrunner::frameI64(data + field);
    const std::size_t buffer = field + static_cast<std::size_t>(relative);
    if (relative == simrunner::frame::kNoTarget || buffer + simrunner::frame::kBufferHeaderSize > bytes.size())
        return picture;
    const int width = simrunner::frameU16(data + buffer);
    const int height = simrunner::frameU16(data + buffer + 2);
    const int stride = simrunner::frameU16(data + buffer + 4);
    const std::size_t pixels = buffer + simrunner::frame::kBufferHeaderSize;
    if (pixels + static_cast<std::size_t>(stride) * height > bytes.size())
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * width + x]
                = simrunner::frameU32(data + pixels + static_cast<std::size_t>(y) * stride + 4 * x);
    return picture;
}

/// Where the display's screen lies in the frames: the shell layout's panel rectangle beside the
/// program ("layout" > "panel_rect" > "x", "y").
std::pair<int, int> panelOrigin()
{
    const std::string layout = slurp(fs::path(TRELLIQ_PROGRAM).parent_path() / "sim/Qor_Vx.shell/layout.json");
    const std::size_t panel = layout.find("\"panel_rect\"");
    const auto number = [&](const char* key) {
        const std::size_t at = layout.find(key, panel);
        return at == std::string::npos ? -1 : std::atoi(layout.c_str() + layout.find(':', at) + 1);
    };
    return panel == std::string::npos ? std::make_pair(-1, -1) : std::make_pair(number("\"x\""), number("\"y\""));
}

/// How many pixels of the gauge's rectangle on the display's screen (black, as a new setup's screens
/// are) are not black.
int drawnPixels(const Picture& frame, const PlacedGauge& r, std::pair<int, int> origin)
{
    if (frame.width == 0)
        return 0;
    int drawn = 0;
    for (int y = std::max<int>(0, origin.second + r.y); y < std::min<int>(frame.height, origin.second + r.y + r.height); ++y)
        for (int x = std::max<int>(0, origin.first + r.x); x < std::min<int>(frame.width, origin.first + r.x + r.width); ++x)
            if ((frame.at(x, y) & 0xFFFFFF) != 0)
                ++drawn;
    return drawn;
}

// --- the test

struct Theme
{
    const char* name;
    bool dark;
};

void PrintTo(const Theme& theme, std::ostream* out)
{
    *out << theme.name;
}

class ProgramEndToEnd : public ::testing::TestWithParam<Theme>
{
protected:
    void SetUp() override
    {
        // each test starts the program as on a first run, whatever an earlier one's run left
        programrun::firstRunWithTheme(GetParam().dark);
    }

    std::string shot(const std::string& name) { return std::string("e2e-") + GetParam().name + "-" + name; }

    /// Finds an icon on the screen and clicks it; false when it does not show within the time.
    bool clickIcon(const std::string& file, int seconds = 30)
    {
        return clickPicture(qor::testing::readPng(kIcons / file), file, seconds);
    }
    bool clickPicture(const Picture& icon, const std::string& file, int seconds = 30)
    {
        std::optional<std::pair<int, int>> at;
        if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, seconds)) {
            screen.screenshot(shot("missing-" + fs::path(file).filename().string()));
            return false;
        }
        screen.clickAt(at->first, at->second);
        return true;
    }
    std::optional<std::pair<int, int>> findIcon(const std::string& file, int seconds = 30)
    {
        const Picture icon = qor::testing::readPng(kIcons / file);
        std::optional<std::pair<int, int>> at;
        waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, seconds);
        return at;
    }

    /// Runs an action of the main window's menus through the automation socket on a thread of its
    /// own (its dialog holds the call until it closes); the window it opens is answered here.
    void invokeAsync(const char* action)
    {
        pending = std::thread([this, action] {
            AutomationClient caller(socket);
            com::AutomationReply made = caller.create(u"QorTrelliq.Application");
            if (made.hr == com::S_OK) {
                // the options let the command ask, as it does for a user
                caller.method(made.result.integer, u"InvokeAction",
                    { automationtest::wireText(com::Utf16FromUtf8(action)),
                        automationtest::wireOptions({ { u"promptSaveModified", true } }) });
                caller.release(made.result.integer);
            }
        });
    }
    void finishAsync()
    {
        if (pending.joinable())
            pending.join();
    }

    XSession& screen = qor::testing::sharedXSession();
    fs::path socket;
    std::thread pending;
};

TEST_P(ProgramEndToEnd, ASetupWithAChannelAndAGaugeIsSavedReopenedAndDrawnByTheSimulator)
{
    socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << program.output();
    AutomationClient client(socket);
    const com::AutomationReply created = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    const std::int64_t app = created.result.integer;
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client.put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                    std::chrono::seconds(60)));
    screen.activate(*main);
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";
    EXPECT_TRUE(screen.screenshot(*main, shot("main-window")));

    // a channel, with the Channels page's add button
    ASSERT_TRUE(clickIcon("channels.x100.png"));
    // the add button's drawn plus: its solid strokes in the theme's colour
    ASSERT_TRUE(clickIcon(std::string(TRELLIQ_TEST_DATA) + "/add-button-" + GetParam().name + ".png"));

    // a bar gauge from the Design page's palette, dragged onto the screen below it
    ASSERT_TRUE(clickIcon("display.x100.png"));
    const std::optional<std::pair<int, int>> tile = findIcon("gauge-bar-hs.16x16.x100.png");
    ASSERT_TRUE(tile.has_value()) << "no horizontal bar in the palette";
    main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog; }, std::chrono::seconds(5));
    ASSERT_TRUE(main);
    screen.drag(*main, tile->first - main->x, tile->second - main->y, tile->first - main->x, tile->second - main->y + 330);
    // the drop's repaint (the placed gauge chosen: its outline runs round it); the file below tells
    screen.settled(*main, 2000);
    EXPECT_TRUE(screen.screenshot(*main, shot("design-with-gauge")));

    // saved through the Save dialog, by its name field and Return
    const std::string fileName = std::string("e2e-") + GetParam().name + ".qorvx7";
    invokeAsync("actions/fileSaveAs");
    std::optional<XWindow> save = screen.waitForTitle(program.pid(), "Save Setup", std::chrono::seconds(30));
    if (!save)
        for (const XWindow& w : screen.windowsOf(program.pid()))
            ADD_FAILURE() << "window '" << w.title << "'";
    ASSERT_TRUE(save) << "no Save dialog";
    screen.activate(*save);
    ASSERT_TRUE(programrun::typeIntoChooser(screen, program.pid(), *save, fileName, [&] { screen.screenshot(*save, shot("save-dialog")); }))
        << "the Save dialog stays";
    finishAsync();
    fs::path saved;
    ASSERT_TRUE(waitUntil([&] {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(std::getenv("HOME"), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName)
                saved = it->path();
        return !saved.empty();
    }, 30)) << "the setup was not saved";

    {
        StoreFile file(saved);
        ASSERT_TRUE(file.opened);
        EXPECT_TRUE(hasOutput(file, "Channel 1")) << "the added channel";
        EXPECT_EQ(barsOnScreen1(file).size(), 1u) << "the placed gauge";
    }

    // a new setup, then the saved one opened again through the Open dialog
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    invokeAsync("actions/fileOpen");
    std::optional<XWindow> open = screen.waitForTitle(program.pid(), "Open Setup", std::chrono::seconds(30));
    ASSERT_TRUE(open) << "no Open dialog";
    screen.activate(*open);
    ASSERT_TRUE(programrun::typeIntoChooser(screen, program.pid(), *open, fileName, [&] { screen.screenshot(*open, shot("open-dialog")); }))
        << "the Open dialog stays";
    finishAsync();
    ASSERT_TRUE(screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title.rfind(fileName, 0) == 0; },
        std::chrono::seconds(30)))
        << "the saved setup is not open";

    // the simulator draws the gauge where the setup has it
    StoreFile file(saved);
    const std::vector<PlacedGauge> bars = barsOnScreen1(file);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_TRUE(clickIcon("simulator.x100.png"));
    ASSERT_TRUE(clickIcon("play.48x48.x100.png"));
    pid_t host = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (pid_t child : childrenOf(program.pid()))
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe").filename() == "Simrunner")
                host = child;
        return host != 0;
    }, 60)) << "no simulator host";
    fs::path block;
    ASSERT_TRUE(waitUntil([&] { return !(block = frameBlockOf(host)).empty(); }, 60));
    const std::pair<int, int> origin = panelOrigin();
    ASSERT_GE(origin.first, 0) << "no panel rectangle in the shell layout";
    // an empty screen beside the gauge stays black: the count below is the gauge's
    const PlacedGauge beside { static_cast<std::int16_t>(bars[0].x), static_cast<std::int16_t>(bars[0].y + 60),
        bars[0].width, bars[0].height };
    Picture frame;
    ASSERT_TRUE(waitUntil([&] {
        frame = newestFrame(block);
        return drawnPixels(frame, bars[0], origin) > bars[0].width * bars[0].height / 2;
    }, 60)) << "the gauge at " << bars[0].x << "," << bars[0].y << " is not in the frames ("
            << drawnPixels(frame, bars[0], origin) << " pixels drawn)";
    EXPECT_EQ(drawnPixels(frame, beside, origin), 0) << "the screen below the gauge is not empty";
    qor::testing::writePng(frame, fs::path(QOR_BINARY_DIR) / "screenshots" / (shot("simulator-frame") + ".png"));
    screen.screenshot(shot("simulator"));

    EXPECT_EQ(client.release(app).hr, com::S_OK);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
}

/// The part of a picture at (x, y) of that size; what lies outside it is black.
Picture cut(const Picture& from, int x, int y, int width, int height)
{
    Picture out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < from.width && y + j < from.height)
                out.pixels[static_cast<std::size_t>(j) * width + i] = from.at(x + i, y + j) | 0xFF000000u;
    return out;
}

/// Where the display's screen starts on the Design page's canvas: the left end of the first row
/// inside the rectangle with 300 black pixels in a row.
std::optional<std::pair<int, int>> canvasOrigin(const Picture& grab, int left, int top, int right, int bottom)
{
    for (int y = std::max(0, top); y < std::min(grab.height, bottom); ++y) {
        int run = 0;
        for (int x = std::max(0, left); x < std::min(grab.width, right); ++x) {
            run = (grab.at(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
            if (run == 300)
                return std::make_pair(x - 299, y);
        }
    }
    return std::nullopt;
}

/// Whether a pixel is in the fill colour of new gauges (golden yellow), which the designer's preview
/// of a needle or a lit segment shows where the display, without an input, has none.
bool previewFill(std::uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 180 && g > 120 && b < 100;
}

/// The light pixels that are not preview fill: lines, ticks, labels and texts.
int lightPixels(const Picture& picture)
{
    int n = 0;
    for (std::uint32_t pixel : picture.pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (!previewFill(pixel) && (r + g + b) / 3 > 120)
            ++n;
    }
    return n;
}

/// The share of the pixels of two pictures of one size that differ by more than 64 in a channel,
/// leaving out the designer's preview fill.
double differingShare(const Picture& design, const Picture& b)
{
    const Picture& a = design;
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (!previewFill(a.pixels[i]))
            for (int shift : { 0, 8, 16 })
                if (std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)) > 64) {
                    ++differing;
                    break;
                }
    return a.pixels.empty() ? 0.0 : double(differing) / double(a.pixels.size());
}

// A picture taken again every 300 ms until two in a row are the same (at most 20 s): what a window
// shows once its painting has settled.
Picture settled(const std::function<Picture()>& take)
{
    Picture last = take();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Picture next = take();
        const bool same = next.width == last.width && next.height == last.height && next.pixels == last.pixels;
        last = std::move(next);
        if (same)
            break;
    }
    return last;
}

// The Round Tacho, the Bar Tacho and the Value gauge as a user places them from the palette: the
// simulator's frames show each as the Design page's canvas does.
TEST_P(ProgramEndToEnd, TheSimulatorDrawsTheTachosAndTheValueAsTheDesignPageDoes)
{
    socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << program.output();
    AutomationClient client(socket);
    const com::AutomationReply created = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    const std::int64_t app = created.result.integer;
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client.put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                    std::chrono::seconds(60)));
    screen.activate(*main);
    ASSERT_TRUE(clickIcon("display.x100.png"));
    struct Placed
    {
        const char* name;
        const char* icon;
        std::uint16_t code;
        int x, y; ///< where it is dropped, in the window
    };
    const Placed placed[] = {
        { "round-tacho", "gauge-round-tacho.16x16.x100.png", 11, 300, 260 },
        { "bar-tacho", "gauge-bar-tacho.16x16.x100.png", 5, 500, 260 },
        { "value", "gauge-value.16x16.x100.png", 6, 460, 480 },
    };
    for (const Placed& g : placed) {
        const std::optional<std::pair<int, int>> tile = findIcon(g.icon);
        ASSERT_TRUE(tile.has_value()) << g.name << " is not in the palette";
        main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog; }, std::chrono::seconds(5));
        ASSERT_TRUE(main);
        screen.drag(*main, tile->first - main->x, tile->second - main->y, g.x, g.y);
        screen.settled(*main, 2000); // the drop handled (the placed gauge chosen: its outline runs round it)
    }
    // nothing selected: the canvas shows the gauges alone, once its painting has settled (a busy
    // machine paints late)
    screen.clickAt(main->x + 800, main->y + 630);
    screen.settledPixels(*main);
    const Picture canvas = screen.grabScreen();
    EXPECT_TRUE(screen.screenshot(*main, shot("look-design")));
    const std::optional<std::pair<int, int>> origin
        = canvasOrigin(canvas, main->x + 200, main->y + 100, main->x + main->width, main->y + main->height);
    ASSERT_TRUE(origin.has_value()) << "no display screen on the canvas";

    const std::string fileName = std::string("e2e-look-") + GetParam().name + ".qorvx7";
    invokeAsync("actions/fileSaveAs");
    std::optional<XWindow> save = screen.waitForTitle(program.pid(), "Save Setup", std::chrono::seconds(30));
    ASSERT_TRUE(save) << "no Save dialog";
    screen.activate(*save);
    ASSERT_TRUE(programrun::typeIntoChooser(screen, program.pid(), *save, fileName)) << "the Save dialog stays";
    finishAsync();
    fs::path saved;
    ASSERT_TRUE(waitUntil([&] {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(std::getenv("HOME"), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName)
                saved = it->path();
        return !saved.empty();
    }, 30)) << "the setup was not saved";
    StoreFile file(saved);
    ASSERT_TRUE(file.opened);

    ASSERT_TRUE(clickIcon("simulator.x100.png"));
    ASSERT_TRUE(clickIcon("play.48x48.x100.png"));
    pid_t host = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (pid_t child : childrenOf(program.pid()))
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe").filename() == "Simrunner")
                host = child;
        return host != 0;
    }, 60)) << "no simulator host";
    fs::path block;
    ASSERT_TRUE(waitUntil([&] { return !(block = frameBlockOf(host)).empty(); }, 60));
    const std::pair<int, int> panel = panelOrigin();
    ASSERT_GE(panel.first, 0);
    std::vector<std::pair<const Placed*, PlacedGauge>> gauges;
    for (const Placed& g : placed) {
        const std::vector<PlacedGauge> found = gaugesOnScreen1(file, g.code);
        ASSERT_EQ(found.size(), 1u) << g.name;
        PlacedGauge r = found.front();
        if (g.code == 11) {
            // a dial keeps its diameter alone
            r.width = r.height = static_cast<std::int16_t>(r.width > 0 ? r.width : 120);
            r.width = r.height = static_cast<std::int16_t>(r.width + 1);
        } else if (g.code == 6) {
            // a value keeps its anchor: the box around it, either justification
            r = { static_cast<std::int16_t>(r.x - 70), static_cast<std::int16_t>(r.y - 4), 140, 32 };
        }
        gauges.emplace_back(&g, r);
    }
    Picture frame;
    ASSERT_TRUE(waitUntil([&] {
        frame = newestFrame(block);
        for (const auto& [g, r] : gauges)
            if (drawnPixels(frame, r, panel) < std::min(r.width * r.height / 20, 20))
                return false;
        return true;
    }, 60)) << "the gauges are not in the frames";
    // the simulator draws its first frames while its faces and pictures still load: the frames are
    // compared once one shows every gauge as the canvas does (or the last one, at the ceiling)
    const auto alike = [&](const Picture& shownFrame) {
        for (const auto& [g, r] : gauges) {
            const Picture design = cut(canvas, origin->first + r.x, origin->second + r.y, r.width, r.height);
            const Picture simulated = cut(shownFrame, panel.first + r.x, panel.second + r.y, r.width, r.height);
            const int drawnHere = lightPixels(design), drawnThere = lightPixels(simulated);
            if (differingShare(design, simulated) >= 0.05 || drawnThere == 0
                || std::abs(double(drawnThere) / std::max(drawnHere, 1) - 1.0) > 0.3)
                return false;
        }
        return true;
    };
    waitUntil([&] { return alike(frame = settled([&] { return newestFrame(block); })); }, 60);
    for (const auto& [g, r] : gauges) {
        SCOPED_TRACE(g->name);
        const Picture design = cut(canvas, origin->first + r.x, origin->second + r.y, r.width, r.height);
        const Picture simulated = cut(frame, panel.first + r.x, panel.second + r.y, r.width, r.height);
        qor::testing::writePng(design, fs::path(QOR_BINARY_DIR) / "screenshots" / (shot(std::string("look-") + g->name + "-design") + ".png"));
        qor::testing::writePng(simulated, fs::path(QOR_BINARY_DIR) / "screenshots" / (shot(std::string("look-") + g->name + "-simulator") + ".png"));
        const double share = differingShare(design, simulated);
        std::printf("%s differs in %.1f%% of its pixels\n", g->name, share * 100);
        EXPECT_LT(share, 0.05) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // as many lines, ticks, labels and characters on both (text is drawn in other faces)
        const int drawnHere = lightPixels(design), drawnThere = lightPixels(simulated);
        EXPECT_GT(drawnThere, 0);
        EXPECT_NEAR(double(drawnThere) / std::max(drawnHere, 1), 1.0, 0.3) << drawnHere << " light pixels designed, " << drawnThere << " simulated";
    }
    screen.screenshot(shot("look-simulator"));
    EXPECT_EQ(client.release(app).hr, com::S_OK);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
}

// The program as a user starts it: a click on a page of the sidebar leaves the keyboard there, and
// Ctrl+Q, the key the File menu shows for Exit, still ends the program.
TEST_P(ProgramEndToEnd, CtrlQAfterAClickOnTheSidebarEndsTheProgram)
{
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                    std::chrono::seconds(120)))
        << program.output();
    screen.activate(*main);
    ASSERT_TRUE(clickIcon("channels.x100.png")) << "no Channels page in the sidebar";
    screen.sync();
    EXPECT_TRUE(screen.screenshot(*main, shot("sidebar-click")));
    screen.key("ctrl+q");
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << "Ctrl+Q did not end the program\n" << program.output();
}

// The crash report folders below the test's per-user folders.
std::vector<fs::path> CrashReports()
{
    std::vector<fs::path> reports;
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME" }) {
        const char* root = std::getenv(variable);
        std::error_code error;
        if (!root || !fs::is_directory(root, error))
            continue;
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().parent_path().filename() == "CrashReports" && it->path().filename().string().rfind("crash-", 0) == 0)
                reports.push_back(it->path());
    }
    return reports;
}

// A fault in the running program (planted by the tests' switch) ends it with the signal's own
// status once its crash report is written, with the crashing thread's stack, so whoever started it
// sees the crash.
TEST(ProgramCrash, APlantedFaultEndsWithTheSignalsStatusAfterItsReport)
{
    // the test's X server stays up while the program starts
    qor::testing::sharedXSession();
    const std::vector<fs::path> before = CrashReports();
    ProgramRun program(TRELLIQ_PROGRAM, {}, { { "QOR_TEST_PLANTED_FAULT", "segv" } });
    const std::optional<int> status = program.waitForExit(std::chrono::seconds(120));
    ASSERT_TRUE(status) << program.output();
    EXPECT_EQ(*status, 128 + SIGSEGV) << program.output();
    std::vector<fs::path> added;
    for (const fs::path& report : CrashReports())
        if (std::find(before.begin(), before.end(), report) == before.end())
            added.push_back(report);
    ASSERT_EQ(added.size(), 1u);
    // the crashing thread's stack, each frame resolvable in the program's own file
    const std::string text = qor::testing::readFile(added[0] / "crash.txt");
    EXPECT_NE(text.find("Signal: 11\n"), std::string::npos) << text;
    EXPECT_EQ(platform::crash::testing::unreadableStack(text, "platform::crash::faultIfPlanted"), "");
}

// The shared temporary folder is emptied at start-up by the first instance a user starts: not by one
// started while another runs (which may still use its files), nor by one started for automation.
TEST(ProgramStartUp, OnlyTheFirstInstanceAUserStartsEmptiesTheSharedTemporaryFolder)
{
    XSession& screen = qor::testing::sharedXSession();
    const fs::path shared = fs::path(std::getenv("TMPDIR")) / "QELTMP-CD9A7FEB-30B2-4506-9CF4-3CD5626BD0B6";
    const fs::path socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    const struct
    {
        const char* name;
        bool anotherRuns;
        bool automation;
        bool kept;
    } cases[] = {
        { "first instance", false, false, false },
        { "second instance", true, false, true },
        { "started for automation", false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms::owner_all);
        const fs::path marker = shared / "in-use.tmp";
        qor::testing::writeFile(marker, "held by a running instance");
        fs::remove(socket);
        platform::mutex::NamedMutex running;
        if (c.anotherRuns) {
            ASSERT_EQ(running.create("QorTrelliqMutex"), platform::mutex::ERROR_SUCCESS);
        }
        ProgramRun program(TRELLIQ_PROGRAM, c.automation ? std::vector<std::string> { "-embedding" } : std::vector<std::string> {});
        if (c.automation) {
            ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << program.output();
            // the call is answered once the start-up is done
            AutomationClient client(socket);
            const com::AutomationReply created = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(created.hr, com::S_OK);
            EXPECT_EQ(fs::exists(marker), c.kept);
            EXPECT_EQ(client.release(created.result.integer).hr, com::S_OK);
        } else {
            std::optional<XWindow> main;
            ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                            std::chrono::seconds(120)))
                << program.output();
            EXPECT_EQ(fs::exists(marker), c.kept);
            // the user's key once the splash has gone (the start-up is done)
            EXPECT_TRUE(waitUntil([&] {
                const std::vector<XWindow> windows = screen.windowsOf(program.pid());
                return std::all_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id == main->id; });
            }, 30)) << "the splash stays";
            screen.activate(*main);
            screen.keyUntil("ctrl+q", [&] { return !program.running(); }, std::chrono::seconds(60), std::chrono::seconds(5));
        }
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
    }
}

// A user whose fixed temporary folder name another user holds works in a folder of the name and its
// user id; the last instance leaving removes that folder while it is empty, and leaves it while
// another instance runs or work lies in it.
TEST(ProgramShutDown, TheLastInstanceLeavingRemovesTheUsersEmptyTemporaryFolder)
{
    XSession& screen = qor::testing::sharedXSession();
    const fs::path fixed = fs::path(std::getenv("TMPDIR")) / "QELTMP-CD9A7FEB-30B2-4506-9CF4-3CD5626BD0B6";
    const fs::path own = fs::path(fixed.string() + "-" + std::to_string(::geteuid()));
    const struct
    {
        const char* name;
        bool anotherRuns;
        bool workLeft;
        bool removed;
    } cases[] = {
        { "alone, empty", false, false, true },
        { "another instance runs", true, false, false },
        { "work left in it", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(fixed, ignored);
        fs::remove_all(own, ignored);
        qor::testing::writeFile(fixed, "stands for another user's folder");
        platform::mutex::NamedMutex running;
        if (c.anotherRuns) {
            ASSERT_EQ(running.create("QorTrelliqMutex"), platform::mutex::ERROR_SUCCESS);
        }
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main;
        ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                        std::chrono::seconds(120)))
            << program.output();
        // the folder is made by the start-up, done once the splash has gone
        EXPECT_TRUE(waitUntil([&] {
            const std::vector<XWindow> windows = screen.windowsOf(program.pid());
            return std::all_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id == main->id; });
        }, 30)) << "the splash stays";
        ASSERT_TRUE(fs::is_directory(own)) << program.output();
        if (c.workLeft)
            qor::testing::writeFile(own / "left.tmp", "work");
        // the user's key
        screen.activate(*main);
        screen.keyUntil("ctrl+q", [&] { return !program.running(); }, std::chrono::seconds(60), std::chrono::seconds(5));
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
        EXPECT_EQ(fs::exists(own), !c.removed);
        EXPECT_TRUE(fs::is_regular_file(fixed)) << "another user's folder stays";
        if (c.workLeft)
            EXPECT_TRUE(fs::exists(own / "left.tmp"));
    }
    std::error_code ignored;
    fs::remove_all(fixed, ignored);
    fs::remove_all(own, ignored);
}

// Started on a setup that is not there: the box comes while the splash would still stand, and no
// other window of the program lies where the box is, however long it waits for its answer.
TEST_P(ProgramEndToEnd, TheStartUpBoxOfAMissingSetupIsCoveredByNothing)
{
    const fs::path missing = qor::testing::scratchFolder() / "gone.qorvx7";
    ProgramRun program(TRELLIQ_PROGRAM, { missing.string() });
    std::optional<XWindow> box;
    ASSERT_TRUE(box = screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.dialog; },
                    std::chrono::seconds(120)))
        << program.output();
    const auto overlaps = [](const XWindow& a, const XWindow& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (int look = 0; look < 30; ++look) {
        const std::vector<XWindow> windows = screen.windowsOf(program.pid());
        const auto at = std::find_if(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id == box->id; });
        ASSERT_NE(at, windows.end()) << "the box went without an answer";
        // Without a window manager the stacking is the order of mapping; with one, a window kept on
        // top (the splash) lies over the box whatever came first: none but the main window may be there.
        for (const XWindow& other : windows)
            EXPECT_TRUE(other.id == box->id || other.title.find("Qor Trelliq Studio") != std::string::npos
                || !overlaps(other, *at))
                << "'" << other.title << "' " << other.width << "x" << other.height << " is over the box (look "
                << look << ")";
        if (::testing::Test::HasFailure())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(screen.screenshot(*box, shot("missing-setup-box")));
    screen.activate(*box);
    screen.key("Return");
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), [&](const XWindow& w) { return !w.dialog && w.id != box->id; },
                    std::chrono::seconds(30)));
    // the user's key once the main window stands alone (the start-up it goes on with is done) and
    // has the keyboard, and again while a busy program has not taken it
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<XWindow> windows = screen.windowsOf(program.pid());
        return std::all_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id == main->id; });
    }, 60)) << "the box or the splash stays";
    screen.activate(*main);
    screen.keyUntil("ctrl+q", [&] { return !program.running(); }, std::chrono::seconds(60), std::chrono::seconds(5));
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
}

// The splash of the started program shows its picture (its dark ground, the white title, the blue
// of the logo) while the start-up goes on, before the main window is there: not an undrawn window.
TEST_P(ProgramEndToEnd, TheSplashShowsItsPictureBeforeTheMainWindow)
{
    ProgramRun program(TRELLIQ_PROGRAM, {});
    const auto isMain = [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; };
    std::optional<XWindow> splash;
    ASSERT_TRUE(splash = screen.waitForWindow(program.pid(),
                    [](const XWindow& w) { return !w.dialog && w.title.empty() && w.width >= 300 && w.height > w.width; },
                    std::chrono::seconds(120)))
        << program.output();
    struct Look
    {
        int ground = 0, white = 0, blue = 0, all = 0;
        bool picture() const { return all > 0 && ground * 2 > all && white > 100 && blue > 100; }
    };
    const auto look = [&](const Picture& p) {
        Look l;
        for (const std::uint32_t px : p.pixels) {
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            ++l.all;
            l.ground += std::abs(r - 22) < 8 && std::abs(g - 29) < 8 && std::abs(b - 31) < 8;
            l.white += r > 230 && g > 230 && b > 230;
            l.blue += b > 150 && b > r + 60;
        }
        return l;
    };
    Look seen;
    bool mainFirst = false;
    Picture shown;
    waitUntil([&] {
        const std::vector<XWindow> windows = screen.windowsOf(program.pid());
        const bool mainThere = std::any_of(windows.begin(), windows.end(), isMain);
        shown = screen.pixels(*splash);
        seen = look(shown);
        mainFirst = mainThere && !seen.picture();
        return seen.picture() || mainThere;
    }, 30);
    EXPECT_TRUE(screen.screenshot(*splash, shot("splash")));
    EXPECT_TRUE(seen.picture()) << "the splash shows " << seen.ground << " pixels of its ground, " << seen.white
                                << " white and " << seen.blue << " blue of " << seen.all;
    EXPECT_FALSE(mainFirst) << "the main window came before the splash was drawn";
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMain, std::chrono::seconds(120))) << program.output();
    // it goes by itself once the start-up is done and its time is up
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<XWindow> windows = screen.windowsOf(program.pid());
        return std::none_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id == splash->id; });
    }, 30)) << "the splash stays";
    screen.activate(*main);
    screen.keyUntil("ctrl+q", [&] { return !program.running(); }, std::chrono::seconds(60), std::chrono::seconds(5));
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
}

// A user who does not wait for the splash: keys pressed into the main window while the splash still
// stands are taken without a toolkit complaint, and Ctrl+Q then ends the program.
TEST_P(ProgramEndToEnd, CtrlQAndKeysWhileTheSplashStandsAreTakenWithoutAComplaint)
{
    ProgramRun program(TRELLIQ_PROGRAM, {});
    const auto isMain = [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; };
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMain, std::chrono::seconds(120))) << program.output();
    const auto splashStands = [&] {
        const std::vector<XWindow> windows = screen.windowsOf(program.pid());
        return std::any_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.id != main->id; });
    };
    screen.activate(*main);
    int pressedUnderSplash = 0;
    for (int i = 0; i < 5 && splashStands(); ++i) {
        screen.key(i % 2 ? "Shift_L" : "Down");
        ++pressedUnderSplash;
        if (!screen.inputHandled(*main))
            break;
    }
    if (pressedUnderSplash == 0)
        std::printf("the splash had gone before the first key\n");
    screen.keyUntil("ctrl+q", [&] { return !program.running(); }, std::chrono::seconds(60), std::chrono::seconds(5));
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramEndToEnd, ::testing::Values(Theme { "light", false }, Theme { "dark", true }),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

} // namespace
