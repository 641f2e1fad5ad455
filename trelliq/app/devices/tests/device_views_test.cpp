// The device list panel over the controller's list and the progress page over tasks.
#include "trelliq/app/devices/device_views.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/tests/task_fixture.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/throbber.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/progress_bar.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <wx/sizer.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

using namespace devicetest;
using Display::DeviceListUI;
using Display::TaskProgressPage;

// An enumerator that fails without a text.
class FailingEnumerator final : public Display::DriverEnumerator
{
public:
    std::shared_ptr<Display::DriverFactoryList> enumerate() override { throw std::runtime_error(""); }
};

// An enumerator that keeps the refresh busy until the test lets it finish with an empty list.
class HeldEnumerator final : public Display::DriverEnumerator
{
public:
    std::shared_ptr<Display::DriverFactoryList> enumerate() override
    {
        std::unique_lock<std::mutex> guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [this] { return released; });
        return std::make_shared<Display::DriverFactoryList>();
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    bool waitEntered()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), [this] { return entered; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

class Views : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        window = new wxFrame(nullptr, wxID_ANY, "Views", wxDefaultPosition, wxSize(420, 320));
        window->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override
    {
        window->Destroy();
        qor::testing::pumpFor(20);
        DeviceFixture::TearDown();
    }
    template <class P, class... A> P* add(A&&... args)
    {
        auto* panel = new P(window, std::forward<A>(args)...);
        window->GetSizer()->Add(panel, 1, wxEXPAND);
        window->Layout();
        window->Show();
        return panel;
    }
    wxFrame* window = nullptr;
};

// A task whose progress the test sets.
class SteeredTask final : public Display::Task
{
public:
    using Task::Task;
    double progress() override { return value; }
    using Task::finish;
    double value = 0;
};

TEST_F(Views, TheListOfAnEmptyModelAndOfThePlaceholder)
{
    Display::DriverController fresh(frame, &delegate);
    auto* empty = add<DeviceListUI>(&fresh.deviceModel());
    EXPECT_EQ(empty->grid()->rowCount(), 0);
    EXPECT_FALSE(empty->hasSelection());
    EXPECT_TRUE(empty->throbber()->running());
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !fresh.deviceModel().isRefreshing(); }));
    EXPECT_FALSE(empty->throbber()->running());

    auto* list = add<DeviceListUI>(&controller->deviceModel());
    EXPECT_EQ(controller->deviceModel().size(), 1);
    // a square a tenth smaller than the Refresh button beside it
    const int side = list->refreshButton()->GetBestSize().GetHeight() * 9 / 10;
    EXPECT_EQ(list->throbber()->GetSize(), wxSize(side, side));
    EXPECT_LT(side, list->refreshButton()->GetSize().GetHeight());
    EXPECT_FALSE(list->hasSelection());
    EXPECT_FALSE(list->selectedDevice());
    EXPECT_FALSE(list->errorLabel()->IsShown());
}

TEST_F(Views, TheSelectionSurvivesRefreshesWhileItsDisplayIsListed)
{
    auto first = plug(kVx7L, "1");
    auto second = plug(kVx35, "2");
    auto* list = add<DeviceListUI>(&controller->deviceModel());
    int changes = 0;
    list->selectionChanged.connect(nullptr, [&] { ++changes; });
    ASSERT_TRUE(list->hasSelection());
    EXPECT_EQ(list->selectedDevice()->serialNumber(), vork::String("1"));
    list->grid()->selectSource(vork::ModelSelection(vork::ModelIndex(1, 0)));
    EXPECT_GE(changes, 1);
    refreshList();
    ASSERT_TRUE(list->selectedDevice());
    EXPECT_EQ(list->selectedDevice()->serialNumber(), vork::String("2"));
    unplug(second);
    ASSERT_TRUE(list->selectedDevice());
    EXPECT_EQ(list->selectedDevice()->serialNumber(), vork::String("1"));
    unplug(first);
    EXPECT_FALSE(list->hasSelection());
    vork::gui::wx::testing::saveScreenshot(window, "device-list-ui");
}

TEST_F(Views, AFailedRefreshShowsItsErrorUntilTheNextRefresh)
{
    auto* list = add<DeviceListUI>(&controller->deviceModel());
    Display::installDriverEnumerator(std::make_shared<FailingEnumerator>());
    refreshList();
    EXPECT_TRUE(list->errorLabel()->IsShown());
    EXPECT_EQ(list->errorLabel()->label()->GetLabel(), Display::errorText(Display::Failed));
    vork::gui::wx::testing::saveScreenshot(window, "device-list-error");
    Display::installDriverEnumerator(
        std::make_shared<Display::DefaultDriverEnumerator>([] { return std::vector<vork::String>(); }));
    refreshList();
    EXPECT_FALSE(list->errorLabel()->IsShown());
}

TEST_F(Views, WhileTheListIsBusyTheWarningKeepsItsState)
{
    auto* list = add<DeviceListUI>(&controller->deviceModel());
    Display::installDriverEnumerator(std::make_shared<FailingEnumerator>());
    refreshList();
    ASSERT_TRUE(list->errorLabel()->IsShown());
    const wxString shown = list->errorLabel()->label()->GetLabel();

    auto held = std::make_shared<HeldEnumerator>();
    Display::installDriverEnumerator(held);
    controller->deviceModel().refresh();
    ASSERT_TRUE(held->waitEntered());
    qor::testing::pumpFor(50);
    EXPECT_TRUE(controller->deviceModel().isRefreshing());
    EXPECT_TRUE(list->throbber()->running());
    EXPECT_TRUE(list->errorLabel()->IsShown());
    EXPECT_EQ(list->errorLabel()->label()->GetLabel(), shown);
    held->release();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !controller->deviceModel().isRefreshing(); }));
    EXPECT_FALSE(list->throbber()->running());
    EXPECT_FALSE(list->errorLabel()->IsShown());
    // with no row selected and no display to choose, nothing is selected
    EXPECT_FALSE(list->hasSelection());
}

TEST_F(Views, TheWarningFollowsTheStatusCode)
{
    auto* list = add<DeviceListUI>(&controller->deviceModel());
    struct Case
    {
        const char* name;
        Display::Error status;
        bool shown;
        wxString text;
    };
    const Case cases[] = {
        { "a failure with its text", Display::Error { Display::DeviceReadError, "Cable pulled" }, true, "Cable pulled" },
        { "a failure without text", Display::Error { Display::NotOpen, "" }, true, Display::errorText(Display::NotOpen) },
        { "code 0 with a text", Display::Error { Display::Succeeded, "All fine" }, false, " " },
        { "code 0", Display::Error {}, false, " " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->showStatus(c.status);
        EXPECT_EQ(list->errorLabel()->IsShown(), c.shown);
        EXPECT_EQ(list->errorLabel()->label()->GetLabel(), c.text);
    }
}

// two displays listed under a warning, the Refresh button at the right with its throbber
TEST_F(Views, LayoutTableOfTheList)
{
    auto first = plug(kVx7L, "1");
    auto second = plug(kVx35, "2");
    auto* list = add<DeviceListUI>(&controller->deviceModel());
    list->showStatus(Display::Error { Display::DeviceReadError, "Cable pulled" });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*window, QOR_TEST_DATA "/layouts/device_list.txt"));
}

// the log over the progress bar, after a line and an instruction
TEST_F(Views, LayoutTableOfTheProgressPage)
{
    auto* page = add<TaskProgressPage>();
    auto task = std::make_shared<SteeredTask>(
        Display::TaskContext { &controller->service(), controller.get(), UserTask(frame, "Upload setup", nullptr) });
    page->watch(task);
    task->value = 0.25;
    page->onTick();
    task->log(vork::logging::Level::Info, "Opening display driver");
    task->instruction.emit(vork::String("Unplug the display"));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*window, QOR_TEST_DATA "/layouts/task_progress_page.txt"));
}

TEST_F(Views, TheProgressPageFollowsItsTask)
{
    auto* page = add<TaskProgressPage>();
    auto task = std::make_shared<SteeredTask>(
        Display::TaskContext { &controller->service(), controller.get(), UserTask(frame, "Upload setup", nullptr) });
    page->watch(task);
    EXPECT_TRUE(page->isFollowing());
    task->value = 0.5;
    page->onTick();
    EXPECT_EQ(page->progressBar()->GetValue(), 500);
    // no progress yet is a value of its own, not an unknown one
    task->value = 0;
    const int beforeZero = page->pulses();
    page->onTick();
    EXPECT_EQ(page->progressBar()->GetValue(), 0);
    EXPECT_EQ(page->pulses(), beforeZero);
    task->value = 0.5;
    page->onTick();
    task->value = -1;
    const int before = page->pulses();
    page->onTick();
    page->onTick();
    EXPECT_EQ(page->pulses(), before + 2);
    EXPECT_EQ(page->progressBar()->GetValue(), 500);

    task->log(vork::logging::Level::Info, "Opening display driver");
    task->log(vork::logging::Level::Error, "Error reading from device");
    task->instruction.emit(vork::String());
    const vork::String text = page->log()->GetValue();
    EXPECT_EQ(text, vork::String("Opening display driver\nError reading from device\n\n\n\n\n"));
    // the error line is red and bold
    wxTextAttr style;
    ASSERT_TRUE(page->log()->GetStyle(long(vork::String("Opening display driver\n").length()) + 1, style));
    EXPECT_EQ(style.GetTextColour(), *wxRED);
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);

    task->finish(Display::Error { Display::Aborted, {} });
    EXPECT_FALSE(page->isFollowing());
    EXPECT_EQ(page->progressBar()->GetValue(), 1000);
    EXPECT_EQ(page->progressBar()->state(), vork::gui::wx::ProgressBar::Error);
    EXPECT_TRUE(page->log()->GetValue().EndsWith("Upload setup aborted\n"));
    vork::gui::wx::testing::saveScreenshot(window, "task-progress-aborted");
}

TEST_F(Views, TheEndLineOfEachOutcome)
{
    struct Case
    {
        const char* name;
        Display::Error error;
        const char* line;
        int barState;
        wxColour colour;
    };
    const Case cases[] = {
        { "completed", Display::Error {}, "Program clock completed successfully\n",
            vork::gui::wx::ProgressBar::Normal, wxColour(68, 170, 0) },
        { "aborted", Display::Error { Display::Aborted, {} }, "Program clock aborted\n",
            vork::gui::wx::ProgressBar::Error, *wxRED },
        { "failed", Display::Error { Display::DeviceReadError, {} }, "Program clock failed\n",
            vork::gui::wx::ProgressBar::Error, *wxRED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = add<TaskProgressPage>();
        auto task = std::make_shared<SteeredTask>(
            Display::TaskContext { &controller->service(), controller.get(), UserTask(frame, "Program clock", nullptr) });
        page->watch(task);
        task->finish(c.error);
        EXPECT_TRUE(page->log()->GetValue().EndsWith(c.line)) << vork::toUtf8(page->log()->GetValue());
        EXPECT_EQ(page->progressBar()->state(), c.barState);
        EXPECT_EQ(page->progressBar()->GetValue(), 1000);
        // the end line is bold in its colour, at the log's own size
        wxTextAttr style;
        ASSERT_TRUE(page->log()->GetStyle(2, style));
        EXPECT_EQ(style.GetTextColour(), c.colour);
        EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(style.GetFontSize(), page->log()->GetFont().GetPointSize());
    }
}

TEST_F(Views, AnInstructionStandsOutInBlueAQuarterLarger)
{
    auto* page = add<TaskProgressPage>();
    auto task = std::make_shared<SteeredTask>(Display::TaskContext {
        &controller->service(), controller.get(), UserTask(frame, "Upgrade", nullptr) });
    page->watch(task);
    task->log(vork::logging::Level::Info, "Start");
    task->instruction.emit(vork::String("Unplug the display"));
    EXPECT_EQ(page->log()->GetValue(), vork::String("Start\n\n\nUnplug the display\n\n"));
    wxTextAttr style;
    ASSERT_TRUE(page->log()->GetStyle(long(vork::String("Start\n\n\nUnp").length()), style));
    EXPECT_EQ(style.GetTextColour(), wxColour(0, 68, 170));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(style.GetFontSize(), page->log()->GetFont().GetPointSize() * 5 / 4);
    wxTextAttr plain;
    ASSERT_TRUE(page->log()->GetStyle(2, plain));
    EXPECT_NE(plain.GetTextColour(), wxColour(0, 68, 170)) << "a log line keeps the default style";
}

} // namespace
