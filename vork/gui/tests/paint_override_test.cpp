// Paint overrides: a window's painting taken over by a pushed handler, and given back.
#include "vork/gui/paint_override.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "testing/testsupport.h"

namespace {

using vork::gui::wx::PaintOverride;

TEST(PaintOverride, TakesOverAndGivesBackThePainting)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxPoint(30, 30), wxSize(200, 150));
    auto* panel = new wxPanel(frame);
    frame->Show();
    int painted = 0;
    wxSize seen;
    {
        // The override takes effect on construction and ends with this block. The callback writes
        // to locals declared outside it, so they can still be read after the override is gone.
        PaintOverride override(panel, [&](wxDC& dc) {
            ++painted;
            seen = dc.GetSize();
        });
        EXPECT_EQ(PaintOverride::find(panel), &override);
        // The override sits in the window's event handler chain, in front of the panel itself, and
        // has to take itself out again when it ends.
        EXPECT_EQ(panel->GetEventHandler(), &override);
        panel->Refresh();
        panel->Update();
        qor::testing::pumpUntil([&] { return painted > 0; });
        EXPECT_GT(painted, 0);
        EXPECT_EQ(seen, panel->GetClientSize());
    }
    EXPECT_EQ(PaintOverride::find(panel), nullptr);
    EXPECT_EQ(panel->GetEventHandler(), panel);
    // Painting from before this point does not count. The panel is repainted once more, and the
    // callback must not run for it.
    const int before = painted;
    panel->Refresh();
    panel->Update();
    qor::testing::pumpFor(50);
    EXPECT_EQ(painted, before);
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST(PaintOverride, TheWindowMayDieFirst)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint");
    auto* panel = new wxPanel(frame);
    auto override = std::make_unique<PaintOverride>(panel, [](wxDC&) { });
    ASSERT_EQ(PaintOverride::find(panel), override.get());
    // A child window's Destroy() deletes it at once, unlike a frame's, which waits for the event
    // loop. The override must have let go of the window by the next line, and its own end must
    // then do no harm.
    panel->Destroy();
    EXPECT_EQ(override->window(), nullptr);
    EXPECT_EQ(PaintOverride::find(panel), nullptr);
    override.reset();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST(PaintOverride, AnOlderOverrideLeavingKeepsTheNewerOne)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxPoint(30, 30), wxSize(200, 150));
    auto* panel = new wxPanel(frame);
    auto* other = new wxPanel(frame);
    frame->Show();
    int newerPainted = 0;
    auto older = std::make_unique<PaintOverride>(panel, [](wxDC&) { });
    PaintOverride elsewhere(other, [](wxDC&) { });
    PaintOverride newer(panel, [&](wxDC&) { ++newerPainted; });
    EXPECT_EQ(PaintOverride::find(panel), &newer);
    // The older override now lies in the middle of the handler chain, behind the newer one. It has
    // to unlink itself there without popping the handler on top.
    older.reset();
    EXPECT_EQ(PaintOverride::find(panel), &newer) << "the newer override is still the panel's";
    EXPECT_EQ(PaintOverride::find(other), &elsewhere);
    EXPECT_EQ(panel->GetEventHandler(), &newer);
    panel->Refresh();
    panel->Update();
    qor::testing::pumpUntil([&] { return newerPainted > 0; });
    EXPECT_GT(newerPainted, 0);
    // Both remaining overrides are locals, so here too the windows go first and the overrides end
    // after them.
    frame->Destroy();
    qor::testing::pumpFor(20);
    EXPECT_EQ(PaintOverride::find(panel), nullptr);
    EXPECT_EQ(PaintOverride::find(other), nullptr);
}

} // namespace
