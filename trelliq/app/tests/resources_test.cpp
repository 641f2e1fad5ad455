// The embedded-file catalogue, resource names, registration and help texts.
#include "trelliq/app/resources.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/help.h"
#include "vork/gui/icon_lookup.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <wx/image.h>

TEST(Resources, NamesByTable)
{
    // A scale of 0 stands for a name without a scale part. The other rows carry the scale as an
    // extra ".x125" style piece in front of the extension.
    struct Row
    {
        const char* file;
        int scale;
        const char* name;
    };
    // The expected names show the escaping: "_" is doubled, "-" becomes "_m" and "." becomes "_n",
    // all behind the "IDR___" prefix. So "app-update.48x48.png" at 300 is treated like
    // "app-update.48x48.x300.png" and ends in "_n48x48_nx300_npng". The doubling keeps a real
    // underscore apart from an escape.
    const Row rows[] = {
        { "alarms.png", 125, "IDR___alarms_nx125_npng" },
        { "alarms.png", 100, "IDR___alarms_nx100_npng" },
        { "big_error.png", 0, "IDR___big__error_npng" },
        { "help-default.xml", 0, "IDR___help_mdefault_nxml" },
        { "dock_btn_split.png", 0, "IDR___dock__btn__split_npng" },
        { "app-update.48x48.png", 300, "IDR___app_mupdate_n48x48_nx300_npng" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(resourceNameFor(row.file, row.scale), row.name);
    }
}

TEST(Resources, CatalogueRows)
{
    const auto& rows = resourceCatalogue();
    // The total is the sum of the three type counts below: 222 * 6 + 27 = 1359 png rows, 23 svg
    // and 3 string rows make 1385. Adding or dropping a catalogue row means changing the total and
    // the count of its type together, and also the count of distinct pictures in
    // EveryPictureOfTheCatalogueHasAnImage.
    EXPECT_EQ(rows.size(), 1385u);
    std::map<std::string, int> perType;
    for (const ResourceRow& row : rows)
        ++perType[row.type];
    EXPECT_EQ(perType["png"], 222 * 6 + 27);
    EXPECT_EQ(perType["svg"], 23);
    EXPECT_EQ(perType["string"], 3);
    // Finds a row by exact file name and scale and gives null if there is none, which is why each
    // lookup is asserted before its result is dereferenced. The pointers lead into the catalogue
    // itself, held by reference.
    auto rowOf = [&rows](const std::string& file, int scale) -> const ResourceRow* {
        for (const ResourceRow& row : rows)
            if (row.fileName == file && row.scale == scale)
                return &row;
        return nullptr;
    };
    ASSERT_NE(rowOf("big_error.png", 100), nullptr);
    // A row's scale need not show in its resource name: this one is listed at 100, yet its name
    // has no "_nx100" part, unlike the alarms row below.
    EXPECT_EQ(rowOf("big_error.png", 100)->resourceName, "IDR___big__error_npng");
    ASSERT_NE(rowOf("alarms.png", 400), nullptr);
    EXPECT_EQ(rowOf("alarms.png", 400)->resourceName, "IDR___alarms_nx400_npng");
    ASSERT_NE(rowOf("gauge-bit.svg", 100), nullptr);
    EXPECT_EQ(rowOf("gauge-bit.svg", 100)->resourceName, "IDR___gauge_mbit_nsvg");
    ASSERT_NE(rowOf("help-default-qor.xml", 0), nullptr);
}

TEST(Resources, CompiledInFilesAreRegisteredAndOthersSkipped)
{
    const vork::ResourceIndex& index = vork::gui::wx::theApp->resources();
    const auto* save = index.variants("png", "save.png");
    ASSERT_NE(save, nullptr);
    // Must be a fatal check, because front() and back() on an empty list are undefined. The two
    // checks after it also fix the order, with the smaller scale first.
    ASSERT_EQ(save->size(), 2u);
    EXPECT_EQ(save->front().scale, 100);
    EXPECT_EQ(save->back().scale, 200);
    EXPECT_NE(index.variants("string", "help-default-qor.xml"), nullptr);
    EXPECT_EQ(index.variants("png", "binoculars.png"), nullptr); // no picture made for it
    EXPECT_EQ(index.variants("png", "brenlow_logo.png"), nullptr);
}

TEST(Resources, BuiltInHelpGivesTheActionTexts)
{
    const vork::gui::wx::HelpEntry* save = vork::gui::wx::helpRegistry().find("actions/fileSave");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->title, vork::String("&Save Setup\tCtrl-S"));
    EXPECT_EQ(save->status, vork::String("Save setup to disk"));
    const vork::gui::wx::HelpEntry* close = vork::gui::wx::helpRegistry().find("actions/closeSetup");
    ASSERT_NE(close, nullptr);
    // The trailing tab belongs to the expected text, so trimming the status while loading would
    // fail here.
    EXPECT_EQ(close->status, vork::String("Close the current setup\t"));
    // The channel filter kinds show these tips as their descriptions.
    const vork::gui::wx::HelpEntry* rolling = vork::gui::wx::helpRegistry().find("filter/FilterType/RollingMin");
    ASSERT_NE(rolling, nullptr);
    EXPECT_EQ(rolling->tip, vork::String("A filter that outputs the minimum channel value seen over a rolling timeframe."));
}

// Without the built-in texts the start stops with a clear error instead of going on without help.
TEST(Resources, WithoutTheBuiltInHelpTheTextsCannotLoad)
{
    // This is the application's own index, taken by reference, so emptying it affects every later
    // lookup in the process until the saved copy is put back.
    vork::ResourceIndex& index = vork::gui::wx::theApp->resources();
    const vork::ResourceIndex saved = index;
    index = vork::ResourceIndex();
    // Stays empty if nothing is thrown, so the comparison with the message below also fails when
    // loading wrongly succeeds.
    std::string error;
    try {
        loadHelpTexts();
    } catch (const vork::ResourceNotFoundException& e) {
        error = e.what();
    }
    // Put back before the checks, since the last one loads the texts again and needs the full
    // index. That load also leaves the help registry filled for other tests.
    index = saved;
    EXPECT_EQ(error, "Could not load help resource");
    EXPECT_NO_THROW(loadHelpTexts());
}

TEST(Resources, HelpBesideTheProgramChangesLabels)
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String saved = vork::appFolder();
    vork::setAppFolder(folder);
    // An empty help.xml must neither stop the load nor wipe anything: the built-in title still has
    // to be there afterwards.
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "help.xml")), "");
    loadHelpTexts();
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("actions/fileOpen")->title, vork::String("&Open Setup..."));
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "help.xml")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources><item id=\"actions/fileOpen\">"
        "<title>&amp;Open a Display Setup...</title></item></resources>\n");
    loadHelpTexts();
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("actions/fileOpen")->title, vork::String("&Open a Display Setup..."));
    // The file names only a title for this item, so the status must still come from the built-in
    // texts. Entries are merged field by field, not replaced whole.
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("actions/fileOpen")->status, vork::String("Open a setup file"));
    vork::setAppFolder(saved);
    std::filesystem::remove(vork::nativePath(vork::joinPath(folder, "help.xml")));
    // the built-in texts again, for the tests after this one
    loadHelpTexts();
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("actions/fileOpen")->title, vork::String("&Open Setup..."));
}

TEST(Resources, HelpBesideTheProgramMustBeARegularFile)
{
    // The folder setting is shared by the whole process, so it is kept here and restored after the
    // loop, followed by one more load from the usual place.
    const vork::String saved = vork::appFolder();
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = qor::testing::scratchFolder();
        // create_symlink throws if the name is already taken, so each round needs a folder that
        // has no help.xml yet.
        std::filesystem::create_symlink(path, folder / "help.xml");
        vork::setAppFolder(vork::fromNativePath(folder));
        // Lives until the end of the round, so it spans both the load and the lookup after it.
        const qor::testing::Deadline deadline(5000, "loading help texts beside a " + name);
        EXPECT_NO_THROW(loadHelpTexts());
        EXPECT_EQ(vork::gui::wx::helpRegistry().find("actions/fileOpen")->title, vork::String("&Open Setup..."));
    }
    vork::setAppFolder(saved);
    loadHelpTexts();
}

// The small command icons show what they stand for: ink where the shape is, nothing around it (a
// tick, a cross, a disk with its label, the disk with a pencil, a page with a red cross, the reload
// arrow, three dots, two pictures).
TEST(Resources, CommandIconsHaveTheirShapes)
{
    struct Point
    {
        int x, y;
    };
    struct Row
    {
        const char* name;
        std::vector<Point> ink;
        std::vector<Point> clear;
    };
    // Points are pixels of the 16 by 16 picture, counted from the top left. For the tick, { 3, 9 }
    // to { 11, 5 } follow the stroke, while { 8, 3 } lies in the empty space above it. Whoever
    // redraws an icon has to keep these pixels filled or clear.
    const Row rows[] = {
        { "tick.png", { { 11, 5 }, { 9, 7 }, { 7, 10 }, { 5, 11 }, { 3, 9 } }, { { 2, 2 }, { 13, 13 }, { 8, 3 }, { 3, 14 } } },
        { "cross.png", { { 4, 4 }, { 11, 4 }, { 7, 7 }, { 4, 11 }, { 11, 11 } }, { { 7, 2 }, { 2, 7 }, { 13, 7 }, { 7, 13 } } },
        { "save.png", { { 2, 2 }, { 12, 4 }, { 2, 13 }, { 13, 13 } }, { { 0, 0 }, { 15, 0 }, { 0, 15 } } },
        { "saveas.png", { { 2, 2 }, { 2, 13 }, { 11, 11 } }, { { 0, 0 }, { 15, 0 }, { 0, 15 } } },
        { "close.png", { { 4, 5 }, { 10, 10 }, { 13, 13 } }, { { 0, 0 }, { 15, 0 }, { 0, 15 } } },
        { "format-bold.png", { { 4, 3 }, { 4, 8 }, { 10, 5 }, { 11, 10 } }, { { 7, 5 }, { 14, 2 }, { 0, 0 }, { 14, 14 } } },
        { "format-italic.png", { { 7, 8 }, { 11, 2 }, { 4, 13 } }, { { 2, 2 }, { 13, 13 }, { 12, 8 } } },
        { "update.png", { { 8, 13 }, { 3, 8 }, { 12, 3 } }, { { 8, 8 }, { 0, 15 }, { 15, 15 } } },
        { "more-horiz.png", { { 3, 7 }, { 8, 8 }, { 12, 8 } }, { { 8, 3 }, { 8, 13 }, { 0, 0 } } },
        { "graphic-multi.png", { { 1, 10 }, { 6, 12 }, { 14, 3 } }, { { 0, 0 }, { 15, 15 }, { 2, 2 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const vork::gui::wx::Icon icon = vork::gui::wx::FindPng(row.name);
        ASSERT_FALSE(icon.isNull());
        const wxImage image = icon.bitmap(100).ConvertToImage();
        // The size and the alpha channel are settled first because GetAlpha below needs both: the
        // points reach up to 15, and the image must have alpha data to read.
        ASSERT_EQ(image.GetSize(), wxSize(16, 16));
        ASSERT_TRUE(image.HasAlpha());
        // Ink needs alpha above 200 and clear points need it below 40. A half-covered edge pixel,
        // say alpha 120, fails either way, so points must lie well inside or outside the shape.
        for (const Point& p : row.ink)
            EXPECT_GT(image.GetAlpha(p.x, p.y), 200) << p.x << "," << p.y;
        for (const Point& p : row.clear)
            EXPECT_LT(image.GetAlpha(p.x, p.y), 40) << p.x << "," << p.y;
        EXPECT_EQ(icon.bitmap(200).GetSize(), wxSize(32, 32));
    }
    auto rgb = [](const char* name, int x, int y) {
        const wxImage image = vork::gui::wx::FindPng(name).bitmap(100).ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    auto brightness = [](const wxColour& c) { return (c.Red() + c.Green() + c.Blue()) / 3; };
    // the disk's label is light on the dark body; the pencil is orange; the crosses are red
    EXPECT_GT(brightness(rgb("save.png", 7, 11)), brightness(rgb("save.png", 2, 8)) + 100);
    const wxColour pencil = rgb("saveas.png", 11, 11);
    EXPECT_TRUE(pencil.Red() > 200 && pencil.Green() < 150 && pencil.Blue() < 60);
    for (const char* red : { "cross.png", "close.png" }) {
        // The second letter tells the two names apart. "cross.png" is sampled at its centre,
        // "close.png" at the lower right, where the red cross lies over the page.
        const wxColour c = red[1] == 'r' ? rgb(red, 7, 7) : rgb(red, 13, 13);
        EXPECT_TRUE(c.Red() > 150 && c.Green() < 80 && c.Blue() < 80) << red;
    }
    const wxColour green = rgb("tick.png", 7, 10);
    EXPECT_TRUE(green.Green() > green.Red() + 40 && green.Green() > green.Blue() + 40);
}

// Every picture the catalogue names has an image: a PNG or its drawing, with ink in it (the one
// empty picture aside), and every drawing of the catalogue parses.
TEST(Resources, EveryPictureOfTheCatalogueHasAnImage)
{
    // Keyed by file name, so the rows for the several scales of one picture fall together and each
    // picture is checked once.
    std::map<std::string, std::string> seen;
    for (const ResourceRow& row : resourceCatalogue())
        if (row.type != "string")
            seen.emplace(row.fileName, row.type);
    ASSERT_EQ(seen.size(), 222u + 27u + 23u - 1u); // one logo is listed twice
    for (const auto& [name, type] : seen) {
        SCOPED_TRACE(name);
        // Drawings are looked up by FindSvg and have no bitmap to measure here, so a non-null
        // result is all that is asked.
        if (type == "svg") {
            EXPECT_NE(vork::gui::wx::FindSvg(name), nullptr);
            continue;
        }
        const vork::gui::wx::Icon icon = vork::gui::wx::FindPng(name);
        ASSERT_FALSE(icon.isNull());
        const wxImage image = icon.bitmap(100).ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        if (name == "empty.png")
            continue;
        // Counts pixels more than half opaque; in an image without alpha every pixel counts. More
        // than a twentieth must be inked: for 16 by 16 that is 256 / 20 = 12, so at least 13
        // pixels.
        int ink = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                ink += !image.HasAlpha() || image.GetAlpha(x, y) > 128;
        EXPECT_GT(ink, image.GetWidth() * image.GetHeight() / 20);
    }
}

// A drawn picture has the size its name gives at each scale; the dark theme takes the dark drawing.
TEST(Resources, DrawnPicturesHaveTheirSizes)
{
    struct Row
    {
        const char* name;
        wxSize size;
    };
    const Row rows[] = {
        { "zoom-in.png", { 16, 16 } },
        { "dark-plus.png", { 16, 16 } },
        { "gauge-bit.16x16.png", { 16, 16 } },
        { "info.48x48.png", { 48, 48 } },
        { "big_info.png", { 48, 48 } },
        { "trel_blank_qor.png", { 800, 480 } },
        { "vork_logo_150.png", { 150, 60 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const vork::gui::wx::Icon icon = vork::gui::wx::FindPng(row.name);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.bitmap(100).GetSize(), row.size);
        // Scale 200 doubles both sides, so the 150 by 60 logo must come out as 300 by 120.
        EXPECT_EQ(icon.bitmap(200).GetSize(), row.size * 2);
    }
    EXPECT_TRUE(vork::gui::wx::FindPng("no-such-picture.png").isNull());
    // The extension is part of the name: "zoom-in.png" is found above, "zoom-in" is not.
    EXPECT_TRUE(vork::gui::wx::FindPng("zoom-in").isNull());
    const std::vector<std::string> drawings = drawingNames();
    EXPECT_EQ(std::count(drawings.begin(), drawings.end(), "zoom-in.svg"), 1);
    EXPECT_EQ(std::count(drawings.begin(), drawings.end(), "vork_logo_150.svg"), 1);
    // This svg is in the catalogue under its own name, yet it must not be among the drawing names,
    // while the two before it must appear exactly once.
    EXPECT_EQ(std::count(drawings.begin(), drawings.end(), "gauge-bit.svg"), 0);
}
