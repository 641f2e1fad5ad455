/*
 * Exercises the list model of connected displays: how a refresh fills its rows, which display
 * becomes current, how rows are found and sorted, and how the grid paints them. Displays come from
 * a simulated USB bus and from a scratch folder that acts as a drive. A refresh ends
 * asynchronously, so tests start one and pump the GUI loop until the model is idle before they
 * look at the rows. The fixture records changes of the current display, and the enumerator counts
 * its runs to show how requests are merged.
 */
#include "trelliq/devices/device_model.h"

#include "platform/usb/tests/sim_usb.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_service.h"
#include "vork/files/paths.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace {

using Display::DisplayUsbVendorId;
using platform::usb::sim::SimDisplay;
namespace fs = std::filesystem;

// The default enumerator over one test folder as the only drive, counting its runs.
class CountingEnumerator final : public Display::DriverEnumerator
{
public:
    explicit CountingEnumerator(vork::String drive)
        : inner_([drive] { return std::vector<vork::String> { drive }; })
    {
    }
    std::shared_ptr<Display::DriverFactoryList> enumerate() override
    {
        ++runs;
        return inner_.enumerate();
    }
    // Atomic, since a refresh may enumerate on the service thread while a test reads the count.
    std::atomic<int> runs { 0 };

private:
    Display::DefaultDriverEnumerator inner_;
};

class DeviceModelTest : public ::testing::Test
{
protected:
    // The bus and the enumerator go in before the model exists, so its detector watches the
    // simulated bus and the first refresh looks at no real drive. That refresh finds nothing and
    // announces no current display, so changes is still empty when a test begins.
    void SetUp() override
    {
        bus = std::make_shared<platform::usb::sim::SimBus>();
        platform::usb::installBackend(bus);
        drive = qor::testing::scratchFolder();
        enumerator = std::make_shared<CountingEnumerator>(vork::fromNativePath(drive));
        Display::installDriverEnumerator(enumerator);
        thread = std::make_unique<Display::DriverServiceThread>(service);
        thread->start();
        model = vork::RefCountedGuardedPtr<Display::DeviceModel>(new Display::DeviceModel(service));
        model->currentDeviceChanged.connect(nullptr, [this](Display::DriverFactoryPtr f) { changes.push_back(f); });
        model->refresh();
        settle();
    }
    // The service thread stops first, so no work runs while the model goes; the model in turn is
    // released before its bus and enumerator are taken away.
    void TearDown() override
    {
        thread.reset();
        model = nullptr;
        Display::installDriverEnumerator(nullptr);
        platform::usb::installBackend(nullptr);
    }

    // A timeout is a fatal failure of this helper: it returns here, and the calling test runs on.
    void settle() { ASSERT_TRUE(qor::testing::pumpUntil([this] { return !model->isRefreshing(); })); }
    void refreshNow()
    {
        model->refresh();
        settle();
    }
    // Returns without waiting. The arrival starts a refresh by itself once the GUI loop is pumped;
    // tests that need the rows at once call refreshNow.
    std::shared_ptr<SimDisplay> plug(std::uint16_t product, const char* name)
    {
        auto display = std::make_shared<SimDisplay>(DisplayUsbVendorId, product, name);
        bus->plug(display);
        return display;
    }
    // The placeholder counts as a row, so an empty system gives one name and not an empty list.
    std::vector<vork::String> names()
    {
        std::vector<vork::String> out;
        for (int row = 0; row < model->size(); ++row)
            out.push_back(model->text(vork::ModelIndex(row, 0), vork::RoleDisplay));
        return out;
    }

    std::shared_ptr<platform::usb::sim::SimBus> bus;
    fs::path drive;
    std::shared_ptr<CountingEnumerator> enumerator;
    Display::DriverService service;
    std::unique_ptr<Display::DriverServiceThread> thread;
    vork::RefCountedGuardedPtr<Display::DeviceModel> model;
    std::vector<Display::DriverFactoryPtr> changes;
};

TEST_F(DeviceModelTest, NothingConnectedShowsThePlaceholder)
{
    // The placeholder is a real row with text but without flags, so it is not offered for
    // selection and does not become the current device. Index 1 lies past the end and gives no
    // flags either.
    ASSERT_EQ(model->size(), 1);
    const vork::ModelIndex row(0, 0);
    EXPECT_EQ(model->text(row, vork::RoleDisplay), vork::String("No Displays Connected"));
    EXPECT_EQ(model->text(row, vork::RoleDescription), vork::String("Connect a display to the system."));
    EXPECT_TRUE(model->text(row, 6).empty());
    EXPECT_EQ(model->flags(row), 0u);
    EXPECT_EQ(model->flags(vork::ModelIndex(1, 0)), 0u);
    EXPECT_FALSE(model->currentDevice());
    EXPECT_TRUE(model->firstDeviceSelection().isEmpty());
    EXPECT_TRUE(model->lastError().ok());
    EXPECT_EQ(model->columnCount(), 1);
}

TEST_F(DeviceModelTest, PluggingAndUnpluggingFollowTheBus)
{
    auto display = plug(0x001D, "1-1");
    // Both conditions are needed: the new name may show before the refresh has ended.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return names() == std::vector<vork::String> { "Qor Vx-7" } && !model->isRefreshing(); }));
    EXPECT_EQ(model->flags(vork::ModelIndex(0, 0)), 7u);
    EXPECT_EQ(model->currentDevice(), model->at(0));
    EXPECT_EQ(model->firstDeviceSelection().size(), 1);
    bus->unplug(display);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return names() == std::vector<vork::String> { "No Displays Connected" } && !model->isRefreshing(); }));
    EXPECT_FALSE(model->currentDevice());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0]);
    EXPECT_FALSE(changes[1]);
}

TEST_F(DeviceModelTest, ArrivalsDuringARefreshCauseOneMoreRefresh)
{
    // SetUp has already run the enumerator, so the test counts from here.
    const int before = enumerator->runs;
    std::vector<bool> states;
    model->refreshingChanged.connect(nullptr, [&](bool on) { states.push_back(on); });
    auto info = Display::findDriverInfoByVidPid(DisplayUsbVendorId, 0x001D);
    model->refresh();
    // Both arrivals fall inside the refresh just started, as nothing has been pumped yet. They are
    // remembered as one request: run one, then run two, a difference of 2.
    model->detector().deviceArrived.emit(info);
    model->detector().deviceArrived.emit(info);
    settle();
    qor::testing::pumpFor(50);
    EXPECT_EQ(enumerator->runs - before, 2);
    // The second run starts without a false in between, so watchers see one continuous busy
    // period.
    EXPECT_EQ(states, (std::vector<bool> { true, true, false }));
}

TEST_F(DeviceModelTest, ARefreshFindingTheSameDisplaysKeepsTheRows)
{
    plug(0x001D, "1-1");
    plug(0x0015, "1-2");
    refreshNow();
    ASSERT_EQ(model->size(), 2);
    const auto first = model->at(0);
    const auto second = model->at(1);
    int inserted = 0;
    int removed = 0;
    int cleared = 0;
    model->rowsInserted.connect(nullptr, [&] { ++inserted; });
    model->rowsRemoved.connect(nullptr, [&] { ++removed; });
    // An empty selection in dataChanged names no particular rows; adding the bool counts just
    // those signals.
    model->dataChanged.connect(nullptr, [&](const vork::ModelSelection& s) { cleared += s.isEmpty(); });
    const std::size_t changesBefore = changes.size();
    refreshNow();
    EXPECT_EQ(model->at(0), first);
    EXPECT_EQ(model->at(1), second);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(removed, 0);
    EXPECT_GE(cleared, 1);
    EXPECT_EQ(changes.size(), changesBefore); // the same display stays current, unannounced
}

TEST_F(DeviceModelTest, TheCurrentDisplayIsTheFirstSelectableOne)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint16_t> products;
        const char* current;
    };
    // A Vx35 is listed but can't be current, so the Vx-7 wins from second place and a Vx35 alone
    // leaves no current device.
    const Case cases[] = {
        { "Vx-7 first", { 0x001D, 0x0015 }, "Qor Vx-7" },
        { "Vx-7 second", { 0x0015, 0x001D }, "Qor Vx-7" },
        { "Vx35 only", { 0x0015 }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<SimDisplay>> plugged;
        int n = 0;
        for (std::uint16_t product : c.products)
            plugged.push_back(plug(product, ("2-" + std::to_string(++n)).c_str()));
        refreshNow();
        ASSERT_EQ(model->size(), int(c.products.size()));
        const vork::String current = model->currentDevice() ? model->currentDevice()->name() : vork::String();
        EXPECT_EQ(current, vork::String(c.current));
        // The next case needs an empty bus, and the refresh drops these rows before its displays
        // are plugged.
        for (auto& d : plugged)
            bus->unplug(d);
        refreshNow();
    }
}

TEST_F(DeviceModelTest, DrivesFindSortAndFailedRefreshes)
{
    // A file of this name at the root of a drive makes it a display: first line the name, then
    // serial and version. The listing puts it after the USB display.
    qor::testing::writeFile(drive / "qel.nfo", "Brenlow Jz5\nserial:12\nversion:1X0\n");
    plug(0x001D, "1-1");
    refreshNow();
    ASSERT_EQ(names(), (std::vector<vork::String> { "Qor Vx-7", "Brenlow Jz5" }));
    EXPECT_EQ(model->text(vork::ModelIndex(1, 0), vork::RoleDescription), vork::String("Display, serial: 12"));
    EXPECT_EQ(model->find("qor vx-7", vork::RoleDisplay, false).row(), 0);
    EXPECT_FALSE(model->find("qor vx-7", vork::RoleDisplay, true).isValid());
    EXPECT_EQ(model->find("Qor Vx-7", vork::RoleDisplay, true).row(), 0);

    // Rows map a shown position to a source row. Brenlow (1) sorts before Qor (0), so ascending
    // turns 0, 1 into 1, 0.
    vork::ModelRowMap rows { 0, 1 };
    model->sort(model.get(), rows, 0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 1, 0 }));
    model->sort(model.get(), rows, 0, vork::ModelSortMode::Descending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 0, 1 }));
    model->sort(model.get(), rows, 0, vork::ModelSortMode::Unsorted);
    EXPECT_EQ(rows, (vork::ModelRowMap { 0, 1 })) << "unsorted: as listed";
    model->sort(nullptr, rows, 0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 0, 1 })) << "no source: as listed";
    EXPECT_TRUE(model->text(vork::ModelIndex(0, 0), vork::RoleAltText).IsEmpty()) << "a name and a description only";

    // A failed refresh empties the list as a whole: the drive's display goes too, though its file
    // is still there.
    bus->present = false;
    refreshNow();
    EXPECT_EQ(model->lastError().code, Display::Failed);
    EXPECT_EQ(model->lastError().message, vork::String("Libusb driver is not installed"));
    EXPECT_EQ(names(), std::vector<vork::String> { "No Displays Connected" });
}

TEST_F(DeviceModelTest, DisplaysOfOneNameKeepTheirOrderWhenSorted)
{
    qor::testing::writeFile(drive / "qel.nfo", "Brenlow Jz5\nserial:12\nversion:1X0\n");
    plug(0x001D, "1-1");
    plug(0x001D, "1-2");
    refreshNow();
    ASSERT_EQ(names(), (std::vector<vork::String> { "Qor Vx-7", "Qor Vx-7", "Brenlow Jz5" }));
    struct Case
    {
        const char* name;
        vork::ModelSortMode mode;
        vork::ModelRowMap sorted;
    };
    // Equal names keep their source order in both directions. Descending is therefore 0, 1, 2 and
    // not the reverse of the ascending 2, 0, 1, which would be 1, 0, 2.
    const Case cases[] = {
        { "ascending", vork::ModelSortMode::Ascending, { 2, 0, 1 } },
        { "descending", vork::ModelSortMode::Descending, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::ModelRowMap rows { 0, 1, 2 };
        model->sort(model.get(), rows, 0, c.mode);
        EXPECT_EQ(rows, c.sorted);
    }
}

TEST_F(DeviceModelTest, RowsInAGrid)
{
    qor::testing::writeFile(drive / "qel.nfo", "Vx35\nserial:1234\nversion:1X0\n");
    plug(0x001D, "1-1");
    refreshNow();
    vork::gui::wx::testing::ThemeScope light(0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Displays", wxDefaultPosition, wxSize(360, 260));
    auto* grid = new vork::gui::wx::ModelGrid(frame, 0);
    const auto renderer = model->createRenderer();
    grid->setModel(model.get());
    grid->setRenderer(renderer.get());
    const int height = model->rowHeight(grid);
    EXPECT_GT(height, 1);
    const auto& traits = model->traits();
    EXPECT_GE(height, int(1.4 * (traits.descriptionPosition.y - traits.namePosition.y)));
    EXPECT_EQ(traits.iconBox.width, height);
    EXPECT_GT(traits.namePosition.x, traits.iconBox.width);
    grid->setRowSize(float(height));
    grid->setStretchLastColumn(true);
    grid->selectSource(model->firstDeviceSelection());
    frame->Show();
    vork::gui::wx::testing::saveScreenshot(frame, "device-list");
    // 96 dpi is 100 percent, so 144 dpi must give 150.
    EXPECT_EQ(model->traits().scalePercent, int(vork::gui::wx::getDpi(grid) * 100 / 96));
    frame->Destroy();
    // A top-level window is deleted later from the event loop. Pumping here lets that happen while
    // the renderer and the model given to the grid still exist.
    qor::testing::pumpFor(20);
}

TEST_F(DeviceModelTest, TheNameAndDescriptionSitInTheMiddleOfTheRowBesideTheIcon)
{
    plug(0x001D, "1-1");
    refreshNow();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Displays", wxDefaultPosition, wxSize(360, 260));
    auto* grid = new vork::gui::wx::ModelGrid(frame, 0);
    grid->setModel(model.get());
    const int height = model->rowHeight(grid);
    const auto& traits = model->traits();
    // A memory DC needs a bitmap selected before it can measure text; its size does not matter.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(traits.descriptionFont);
    const int descriptionHeight = dc.GetCharHeight();
    const int above = traits.namePosition.y;
    // What remains under the description's lower edge. In a row of 50 with the description at 27
    // and 15 high, 8 are left, to match a name at 8.
    const int below = height - (traits.descriptionPosition.y + descriptionHeight);
    EXPECT_GT(above, 0);
    EXPECT_NEAR(above, below, 2) << "as much room above the text as below it";
    EXPECT_GT(traits.descriptionPosition.y, traits.namePosition.y);
    EXPECT_EQ(traits.descriptionPosition.x, traits.namePosition.x) << "left-aligned";
    EXPECT_EQ(traits.namePosition.x - traits.iconBox.width, above) << "the same margin after the icon";
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST_F(DeviceModelTest, ARowPastTheEndPaintsOnlyTheBackground)
{
    plug(0x001D, "1-1");
    refreshNow();
    ASSERT_GT(model->size(), 0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Displays", wxDefaultPosition, wxSize(360, 260));
    auto* grid = new vork::gui::wx::ModelGrid(frame, 0);
    grid->setModel(model.get());
    const auto renderer = model->createRenderer();
    const wxColour background = grid->backgroundColour().colour();
    for (int row : { -1, model->size(), model->size() + 3 }) {
        SCOPED_TRACE(row);
        wxBitmap bitmap(200, 40, 24);
        {
            wxMemoryDC dc(bitmap);
            // Red shows through wherever the renderer paints nothing, so a skipped background
            // fails the comparison.
            dc.SetBackground(*wxRED_BRUSH);
            dc.Clear();
            vork::gui::wx::GridCellPaintContext cell(grid, dc, wxRect(0, 0, 200, 40), row, 0, 0);
            renderer->paint(cell);
        }
        // The DC is gone by now and has released the bitmap, so its pixels can be read.
        const wxImage image = bitmap.ConvertToImage();
        for (const wxPoint& at : { wxPoint(2, 2), wxPoint(100, 20), wxPoint(197, 37) })
            EXPECT_EQ(wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y)),
                wxColour(background.Red(), background.Green(), background.Blue()));
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// The placeholder row's text is grey; a display's row is in the grid's text colour.
TEST_F(DeviceModelTest, OnlyADisplaysRowIsWrittenInTheTextColour)
{
    vork::gui::wx::testing::ThemeScope light(0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Displays", wxDefaultPosition, wxSize(360, 260));
    auto* grid = new vork::gui::wx::ModelGrid(frame, 0);
    grid->setModel(model.get());
    const auto renderer = model->createRenderer();
    const int height = model->rowHeight(grid);
    // Paints row 0 and counts pixels of exactly the wanted colour. Blended glyph edges don't
    // count, so a match means text drawn at full strength in that colour.
    auto countOf = [&](const wxColour& wanted) {
        wxBitmap bitmap(300, height, 24);
        {
            wxMemoryDC dc(bitmap);
            vork::gui::wx::GridCellPaintContext cell(grid, dc, wxRect(0, 0, 300, height), 0, 0, 0);
            renderer->paint(cell);
        }
        const wxImage image = bitmap.ConvertToImage();
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) == wanted.Red() && image.GetGreen(x, y) == wanted.Green()
                    && image.GetBlue(x, y) == wanted.Blue();
        return count;
    };
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour text = grid->textColour().colour();
    // With equal colours the counts below could not tell the two rows apart.
    ASSERT_NE(grey, text);
    ASSERT_FALSE(model->at(0)->isDevice());
    EXPECT_GT(countOf(grey), 0) << "the placeholder";
    EXPECT_EQ(countOf(text), 0);
    plug(0x001D, "1-1");
    refreshNow();
    ASSERT_TRUE(model->at(0)->isDevice());
    EXPECT_GT(countOf(text), 0) << "a display";
    EXPECT_EQ(countOf(grey), 0);
    frame->Destroy();
    qor::testing::pumpFor(20);
}

} // namespace
