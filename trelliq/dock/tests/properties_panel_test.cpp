// The properties panel: it follows the focus from panel to panel, keeps what it shows while the
// focus is in its own grid, and empties when the panel it shows goes.
#include "trelliq/dock/properties_panel.h"

#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/testsupport.h"
#include "vork/grid/property_grid.h"
#include "vork/property/property.h"
#include "vork/property/property_model.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

// Every test starts from the same tree: a frame with the Gauges panel in the centre, the Channels
// panel as a child window inside Gauges, and the properties panel docked to the right. The raw
// pointers own nothing; the windows go when TearDown destroys the frame.
struct PropertiesFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = new DockTestFrame();
        first = new PlainTestPanel(frame->dock->contentWindow());
        first->setTitle("Gauges");
        firstA = new wxTextCtrl(first, wxID_ANY, "a", wxPoint(0, 0));
        firstB = new wxTextCtrl(first, wxID_ANY, "b", wxPoint(0, 40));
        DockedWindow* gauges = dockNewPanel(*frame->dock, first, "Gauges", DockCentre);
        // a panel of its own inside the first one
        second = new PlainTestPanel(first);
        // Starts at y 80, under the two text controls placed at y 0 and y 40, so the nested panel
        // has an area of its own within the first one.
        second->SetSize(0, 80, 200, 60);
        second->setTitle("Channels");
        secondA = new wxTextCtrl(second, wxID_ANY, "c");
        properties = PropertiesPanel::instance(frame->dock->contentWindow());
        dockNewPanel(*frame->dock, properties, "Properties", DockRight, gauges);
        frame->settle();
    }
    void TearDown() override
    {
        frame->Destroy();
        // wxWidgets deletes a destroyed frame only later, from the event loop, so events are
        // pumped here to let the windows go before the next test builds its own.
        qor::testing::pumpFor(50);
    }
    // The title shown in the grid's first property, or "" with no model.
    std::string shownTitle() const
    {
        // Walks two levels: the top rows of the model are categories and their children are the
        // properties. The answer "?" means that there is a model without a title property, which
        // keeps that case apart from "" for no model at all.
        vork::PropertyModel* model = properties->model();
        if (!model)
            return "";
        for (int row = 0; row < model->rowCount(); ++row) {
            const vork::ModelIndex category = model->index(row, 0);
            for (int r = 0; r < model->rowCount(category); ++r)
                if (vork::Property* p = model->propertyAt(model->index(r, 0, category)); p && p->name() == "title")
                    return p->valueText().utf8_string();
        }
        return "?";
    }
    // Moves the focus and gives the panel up to 500 ms to refresh. False means only that the
    // window did not get the focus; a wait that runs out still answers true, because a move within
    // one panel need not cause a refresh.
    bool focus(wxWindow* window)
    {
        // Read before the focus moves, since a refresh that came during the move would otherwise
        // be missed and the wait would run its full time.
        const int before = properties->refreshCount();
        if (!vork::gui::wx::testing::focusForTyping(window))
            return false;
        qor::testing::pumpUntil([&] { return properties->refreshCount() != before; }, 500);
        return true;
    }
    DockTestFrame* frame = nullptr;
    PlainTestPanel* first = nullptr;
    PlainTestPanel* second = nullptr;
    wxTextCtrl* firstA = nullptr;
    wxTextCtrl* firstB = nullptr;
    wxTextCtrl* secondA = nullptr;
    PropertiesPanel* properties = nullptr;
};

} // namespace

TEST_F(PropertiesFixture, FollowsTheFocusFromPanelToPanel)
{
    EXPECT_EQ(PropertiesPanel::instance(frame->dock->contentWindow()), properties) << "one instance";
    ASSERT_TRUE(focus(firstA));
    EXPECT_EQ(properties->source(), first);
    EXPECT_EQ(shownTitle(), "Gauges");
    vork::gui::wx::testing::saveScreenshot(frame, "properties-panel");

    // between children of one panel: nothing to refresh, the shown model stays
    const int refreshes = properties->refreshCount();
    // The pointer itself is kept, so that a model rebuilt with equal contents would still fail the
    // comparison below.
    vork::PropertyModel* shown = properties->model();
    ASSERT_TRUE(focus(firstB));
    qor::testing::pumpFor(100);
    EXPECT_EQ(properties->source(), first);
    // One refresh more is tolerated here, as long as the source and the model object stay the
    // same.
    EXPECT_LE(properties->refreshCount(), refreshes + 1);
    EXPECT_EQ(properties->model(), shown);

    // into the panel's own grid: what it shows stays
    wxWindow* inGrid = properties->gridPanel()->grid();
    // The focus may belong to a child of the grid and not to the grid itself. The loop runs over
    // the original grid's children even though inGrid changes, takes the last one that accepts the
    // focus, and leaves the grid when none does.
    for (wxWindow* child : inGrid->GetChildren())
        if (child->AcceptsFocus())
            inGrid = child;
    const int beforeGrid = properties->refreshCount();
    // Set directly and not through focus(), which would wait for a refresh that must not come.
    inGrid->SetFocus();
    qor::testing::pumpUntil([&] { return properties->IsDescendant(wxWindow::FindFocus()); }, 2000);
    ASSERT_TRUE(properties->IsDescendant(wxWindow::FindFocus()));
    // Gives a late refresh time to arrive, so that the equal count below means something.
    qor::testing::pumpFor(100);
    EXPECT_EQ(properties->source(), first);
    EXPECT_EQ(properties->model(), shown);
    EXPECT_EQ(properties->refreshCount(), beforeGrid) << "a focus inside the panel asks for no refresh";

    // The control lies inside both panels, as the second is a child of the first. The expected
    // source is the innermost panel around the focus.
    ASSERT_TRUE(focus(secondA));
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return properties->source() == second; }, 2000));
    EXPECT_EQ(shownTitle(), "Channels");
}

TEST_F(PropertiesFixture, ADestroyedSourceLeavesTheGridEmpty)
{
    ASSERT_TRUE(focus(secondA));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return properties->source() == second; }, 2000));
    // Makes sure there is something to lose, otherwise the null checks after the destruction would
    // pass without proving anything.
    ASSERT_NE(properties->model(), nullptr);
    // Only the nested panel goes; the first panel and the frame stay. The properties panel must
    // drop its source and does not fall back to the enclosing panel.
    second->Destroy();
    qor::testing::pumpFor(100);
    EXPECT_EQ(properties->source(), nullptr);
    EXPECT_EQ(properties->model(), nullptr);
    EXPECT_EQ(shownTitle(), "");
}

// Needs no dock and no properties panel: the panel adds its properties straight to a model that
// the test holds, which shows one category with one property in it.
TEST(PropertiesPanelTitle, EditingTheTitleRenamesThePanel)
{
    auto* host = new wxFrame(nullptr, wxID_ANY, "title");
    auto* panel = new PlainTestPanel(host);
    panel->setTitle("Before");
    vork::RefCountedGuardedPtr<vork::PropertyModel> model(new vork::PropertyModel);
    panel->addProperties(*model);
    ASSERT_EQ(model->rowCount(), 1);
    const vork::ModelIndex appearance = model->index(0, 0);
    EXPECT_EQ(model->propertyAt(appearance)->label(), "Appearance");
    ASSERT_EQ(model->rowCount(appearance), 1);
    vork::Property* title = model->propertyAt(model->index(0, 0, appearance));
    EXPECT_EQ(title->label(), "Title");
    EXPECT_EQ(title->description(), "The title of the window.");
    // The edit reaches the panel at once, with no event pumped in between.
    title->setValueText("After");
    EXPECT_EQ(panel->title(), "After");
    host->Destroy();
    qor::testing::pumpFor(20);
    // The property is still readable after its panel has gone because the test's reference keeps
    // the model; it reports the loss through isDetached().
    EXPECT_TRUE(title->isDetached());
}

// The title property tells its listeners only of a title that really changed, and once its panel
// is gone it takes no more text.
TEST(PropertiesPanelTitle, OnlyARealChangeIsToldAndAGonePanelTakesNothing)
{
    struct Counter : vork::PropertyListener
    {
        void propertyChanged(vork::Property*) override { ++told; }
        int told = 0;
    } counter;
    auto* host = new wxFrame(nullptr, wxID_ANY, "title");
    auto* panel = new PlainTestPanel(host);
    panel->setTitle("Before");
    vork::RefCountedGuardedPtr<vork::PropertyModel> model(new vork::PropertyModel);
    panel->addProperties(*model);
    const vork::ModelIndex appearance = model->index(0, 0);
    ASSERT_EQ(model->rowCount(appearance), 1);
    // A counted reference of its own, since the property is used after the panel is destroyed.
    vork::RefCountedGuardedPtr<vork::Property> title(model->propertyAt(model->index(0, 0, appearance)));
    ASSERT_TRUE(title.get());
    title->addListener(&counter);
    struct Step
    {
        const char* typed;
        const char* shown;
        // Notifications expected for this step alone, as the counter restarts at each one. Typing
        // "After" twice gives 1 and then 0, "after" counts as a change because case matters, and
        // an empty title is accepted like any other.
        int told;
    } steps[] = {
        { "Before", "Before", 0 },
        { "After", "After", 1 },
        { "After", "After", 0 },
        { "after", "after", 1 },
        { "", "", 1 },
        { "", "", 0 },
        { "Last", "Last", 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        counter.told = 0;
        title->setValueText(step.typed);
        EXPECT_EQ(vork::toUtf8(panel->title()), step.shown);
        EXPECT_EQ(vork::toUtf8(title->valueText()), step.shown);
        EXPECT_EQ(counter.told, step.told);
    }
    host->Destroy();
    qor::testing::pumpFor(20);
    ASSERT_TRUE(title->isDetached());
    counter.told = 0;
    // A detached property ignores the text: no listener is told and its value reads as empty, not
    // as the last title "Last".
    title->setValueText("Later");
    EXPECT_EQ(counter.told, 0);
    EXPECT_EQ(vork::toUtf8(title->valueText()), "");
    // The counter is a local object that the property knows by pointer, so it is taken off while
    // both exist.
    title->removeListener(&counter);
}

// Docked beside a centre window, the properties panel sits on the side asked for, and both panels
// fill their own frames without overlapping.
TEST(PropertiesBeside, EachSideOfACentreWindow)
{
    struct Case
    {
        const char* name;
        int side;
    };
    const Case cases[] = { { "left", DockLeft }, { "right", DockRight }, { "top", DockTop }, { "bottom", DockBottom } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new DockTestFrame();
        auto* gaugesPanel = new PlainTestPanel(frame->dock->contentWindow());
        DockedWindow* gauges = dockNewPanel(*frame->dock, gaugesPanel, "Gauges", DockCentre);
        PropertiesPanel* properties = PropertiesPanel::instance(frame->dock->contentWindow());
        dockNewPanel(*frame->dock, properties, "Properties", c.side, gauges);
        frame->settle();
        // Screen coordinates, because the two panels have different parents and their client
        // positions could not be compared.
        const wxRect centre = gaugesPanel->GetScreenRect();
        const wxRect beside = properties->GetScreenRect();
        EXPECT_FALSE(centre.Intersects(beside)) << centre.x << "," << centre.y << " " << beside.x << "," << beside.y;
        switch (c.side) {
        // GetRight and GetBottom name the last pixel inside a wxRect, so neighbours that touch
        // still pass: a panel over x 0 to 99 has right 99, less than a centre that starts at 100.
        case DockLeft: EXPECT_LT(beside.GetRight(), centre.GetLeft()); break;
        case DockRight: EXPECT_GT(beside.GetLeft(), centre.GetRight()); break;
        case DockTop: EXPECT_LT(beside.GetBottom(), centre.GetTop()); break;
        default: EXPECT_GT(beside.GetTop(), centre.GetBottom()); break;
        }
        frame->Destroy();
        qor::testing::pumpFor(20);
        // Checked in each round, as the next one asks instance() for a panel in a new frame and
        // must not meet the old one.
        EXPECT_EQ(PropertiesPanel::existing(), nullptr) << "the panel goes with its frame";
    }
}
