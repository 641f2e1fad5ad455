// LinFetch and clonedefs with their real dialogs on the test's X server, driven by keys as a user
// drives them: a failed conversion names the converter and its reason; a cancelled choice of the
// source database ends clonedefs without a message.
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

class ToolDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        programs = folder / "tools";
        fs::create_directories(programs);
    }

    // The program copied into a folder of its own, so that the converter beside it is the test's.
    std::string program(const char* name)
    {
        fs::copy_file(fs::path(TOOLS_FOLDER) / name, programs / name);
        return (programs / name).string();
    }

    // Whether the window shows more than one colour, so it has been drawn.
    bool drawn(const XWindow& window)
    {
        const qor::testing::Picture picture = x.pixels(window);
        for (std::uint32_t pixel : picture.pixels) {
            if (pixel != picture.pixels.front())
                return true;
        }
        return false;
    }

    // Chooses path in the open file dialog by typing it into the dialog's location field. The
    // dialog drops keys while it is still drawing or reading a folder: wait until it is drawn and
    // press Return until it has gone.
    bool choose(pid_t pid, const XWindow& dialog, const fs::path& path)
    {
        if (!qor::testing::waitFor([&] { return drawn(dialog); }, 60s))
            return false;
        x.activate(dialog);
        x.key("ctrl+l");
        x.type(path.string());
        return x.keyUntil("Return", [&] { return gone(pid, dialog.title); }, 60s);
    }

    // Whether no window of the process has this title any more.
    bool gone(pid_t pid, const std::string& title)
    {
        for (const XWindow& w : x.windowsOf(pid))
            if (w.title == title)
                return false;
        return true;
    }

    XSession& x = qor::testing::sharedXSession();
    fs::path folder;
    fs::path programs;
};

TEST_F(ToolDialogs, LinFetchNamesTheConverterAndWhyItFailed)
{
    const std::string linFetch = program("LinFetch");
    fs::copy_file(TEST_CONVERTER, programs / "linconv");
    const fs::path ldf = folder / "cluster.ldf";
    qor::testing::writeFile(ldf, "LIN_description_file;\n");
    // An existing destination: the replacement is confirmed first.
    const fs::path dbc = folder / "cluster.dbc";
    qor::testing::writeFile(dbc, "old data");
    ProgramRun run(linFetch, { dbc.string() },
        { { "TEST_CONVERTER_STATUS", "3" },
            { "TEST_CONVERTER_ERROR",
                "linconv: " + ldf.string() + ", line 2: parse error, expecting `TOKEN_LIN_protocol_version'\n"
                    + "linconv: 3 errors\n" },
            { "PATH", "/nonexistent" } });

    const std::optional<XWindow> chooser = x.waitForTitle(run.pid(), "Select LIN Description File", 30s);
    ASSERT_TRUE(chooser) << run.output();
    ASSERT_TRUE(choose(run.pid(), *chooser, ldf)) << run.output();

    const std::optional<XWindow> confirmation = x.waitForTitle(run.pid(), "Sigbase++ - Import LDF", 60s);
    ASSERT_TRUE(confirmation) << run.output();
    x.activate(*confirmation);
    ASSERT_TRUE(x.keyUntil("Return", [&] { return gone(run.pid(), confirmation->title); }, 60s)) << run.output();

    const std::optional<XWindow> failure = x.waitForTitle(run.pid(), "LinFetch", 30s);
    ASSERT_TRUE(failure) << run.output();
    // The box is wide enough for the converter's path and its message.
    EXPECT_GT(failure->width, 300);
    EXPECT_TRUE(qor::testing::waitFor([&] { return drawn(*failure); }, 10s));
    EXPECT_TRUE(x.screenshot(*failure, "linfetch_converter_failed"));
    x.activate(*failure);
    EXPECT_TRUE(x.keyUntil("Return", [&] { return !run.running(); }, 60s)) << run.output();
    EXPECT_EQ(run.waitForExit(30s), 1) << run.output();
}

TEST_F(ToolDialogs, ClonedefsCancelledSourceDialogEndsWithoutAMessage)
{
    const std::string clonedefs = program("clonedefs");
    const fs::path destination = folder / "destination.dbc";
    const std::string bytes = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: N1\n";
    qor::testing::writeFile(destination, bytes);
    ProgramRun run(clonedefs, { destination.string() });

    const std::optional<XWindow> chooser = x.waitForTitle(run.pid(), "Select Source Database", 30s);
    ASSERT_TRUE(chooser) << run.output();
    x.activate(*chooser);
    x.key("Escape");
    // A message box would keep the program running.
    EXPECT_EQ(run.waitForExit(30s), 0) << run.output();
    EXPECT_EQ(qor::testing::readFile(destination), bytes);
}

// A database the reader refuses with a reason that quotes a byte that is no UTF-8: one box, titled
// with the tool's name, that names the file and gives the reason, in the light and the dark theme.
TEST_F(ToolDialogs, AnAttributeToolShowsTheReaderReasonWithTheFile)
{
    ProgramRun registration((fs::path(TOOLS_FOLDER) / "Register").string(), {});
    ASSERT_EQ(registration.waitForExit(30s), 0) << registration.output();
    const fs::path file = folder / "damaged.dbc";
    qor::testing::writeFile(file,
        "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: N1\n\nBO_ 100 Axle\x8BStatus: 8 N1\n");
    const std::string tool = (fs::path(TOOLS_FOLDER) / "add_marrow_attributes").string();
    for (const char* theme : { "Adwaita", "Adwaita:dark" }) {
        SCOPED_TRACE(theme);
        ProgramRun run(tool, { file.string() }, { { "GTK_THEME", theme } });
        const std::optional<XWindow> box = x.waitForTitle(run.pid(), "add_marrow_attributes", 60s);
        ASSERT_TRUE(box) << run.output();
        // The file's path and the reason make the box wide; an empty text would not.
        EXPECT_GT(box->width, 400) << run.output();
        EXPECT_TRUE(qor::testing::waitFor([&] { return drawn(*box); }, 10s));
        EXPECT_TRUE(x.screenshot(*box,
            std::string("attribute_tool_refused_file_") + (std::string(theme).ends_with("dark") ? "dark" : "light")));
        x.activate(*box);
        EXPECT_TRUE(x.keyUntil("Return", [&] { return !run.running(); }, 60s)) << run.output();
        EXPECT_EQ(run.waitForExit(30s), 5) << run.output();
        EXPECT_EQ(run.toolkitComplaints(), "");
    }
}

// A file whose first line is one name of 50 MB: the box fits the screen and says why the reader
// refused it, whatever the theme.
TEST_F(ToolDialogs, AnAttributeToolBoxForAHugeLineFitsTheScreen)
{
    ProgramRun registration((fs::path(TOOLS_FOLDER) / "Register").string(), {});
    ASSERT_EQ(registration.waitForExit(30s), 0) << registration.output();
    const fs::path file = folder / "huge.dbc";
    qor::testing::writeFile(file, std::string(50'000'000, 'X') + "\n");
    const std::string tool = (fs::path(TOOLS_FOLDER) / "add_marrow_attributes").string();
    const int screenWidth = x.grabScreen().width;
    ASSERT_GT(screenWidth, 0);
    for (const char* theme : { "Adwaita", "Adwaita:dark" }) {
        SCOPED_TRACE(theme);
        ProgramRun run(tool, { file.string() }, { { "GTK_THEME", theme } });
        const std::optional<XWindow> box = x.waitForTitle(run.pid(), "add_marrow_attributes", 120s);
        ASSERT_TRUE(box) << run.output();
        EXPECT_LE(box->width, screenWidth) << run.output();
        EXPECT_TRUE(qor::testing::waitFor([&] { return drawn(*box); }, 10s));
        EXPECT_TRUE(x.screenshot(*box,
            std::string("attribute_tool_huge_line_") + (std::string(theme).ends_with("dark") ? "dark" : "light")));
        x.activate(*box);
        EXPECT_TRUE(x.keyUntil("Return", [&] { return !run.running(); }, 60s)) << run.output();
        EXPECT_EQ(run.waitForExit(30s), 5) << run.output();
        EXPECT_EQ(run.toolkitComplaints(), "");
    }
}

// An empty DISPLAY counts as none and the Wayland display is tried next; a display that does not open
// is named (the toolkit's own complaint goes to standard error, no box is tried).
TEST_F(ToolDialogs, WithoutADisplayTheToolsSayWhichOneTheyLackedOrCouldNotOpen)
{
    const std::string linFetch = program("LinFetch");
    const fs::path destination = folder / "out.dbc";
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        std::string reason;
    };
    const Case cases[] = {
        { "neither", { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" } }, "DISPLAY is not set" },
        { "a Wayland display only", { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "no-such-wayland-display" } },
            "the display \"no-such-wayland-display\" could not be opened" },
        { "an X display that is not there", { { "DISPLAY", ":65000" }, { "WAYLAND_DISPLAY", "" } },
            "the display \":65000\" could not be opened" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(linFetch, { destination.string() }, c.env);
        EXPECT_EQ(run.waitForExit(60s), 1) << run.output();
        EXPECT_NE(run.output().find("LinFetch: choosing the LDF file needs a display: " + c.reason + "\n"),
            std::string::npos)
            << run.output();
        EXPECT_FALSE(fs::exists(destination));
    }
    // The other tool that asks for a file, with the same status.
    ProgramRun clonedefs(program("clonedefs"), { destination.string() }, { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" } });
    EXPECT_EQ(clonedefs.waitForExit(60s), 1) << clonedefs.output();
    EXPECT_NE(clonedefs.output().find("clonedefs: choosing the source database needs a display: DISPLAY is not set\n"),
        std::string::npos)
        << clonedefs.output();
}

} // namespace
