// The dockable window registry: panels made by their registered name whatever its case, the names of
// their types, and single-instance panels that move to each parent that asks for them.
#include "trelliq/dock/dockable_window_registry.h"

#include "vork/signals/guarded.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <typeindex>

namespace {

// The guarded base is there for the single-instance test, which builds its factory for this type.
// OtherPanel does without it, being only registered and looked up.
class NamedPanel : public wxPanel, public vork::GuardedObject
{
public:
    using wxPanel::wxPanel;
};

class OtherPanel : public wxPanel
{
public:
    using wxPanel::wxPanel;
};

TEST(DockableWindows, MadeByTheirNameWhateverItsCase)
{
    DockableWindowRegistry& registry = DockableWindowRegistry::instance();
    registry.registerClass(std::type_index(typeid(NamedPanel)), "Named Panel@Z", [](wxWindow* parent) { return new NamedPanel(parent); });
    // An empty factory leaves the name and type known and the single-instance flag set, but gives
    // createWindow() nothing to call.
    registry.registerClass(std::type_index(typeid(OtherPanel)), "Empty", DockableWindowRegistry::Factory(), true);
    // The characters @ and [ sit just outside A to Z, and ` and { just outside a to z, so a range
    // that is off by one would change one of them.
    EXPECT_EQ(DockableWindowRegistry::lowerName("AZaz@[`{ Ab"), vork::String("azaz@[`{ ab")) << "A to Z alone";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "registry");
    for (const char* name : { "Named Panel@Z", "named panel@z", "NAMED PANEL@Z" }) {
        SCOPED_TRACE(name);
        wxWindow* made = registry.createWindow(name, frame);
        ASSERT_NE(dynamic_cast<NamedPanel*>(made), nullptr);
        EXPECT_EQ(made->GetParent(), frame);
        EXPECT_EQ(registry.className(*made), vork::String("Named Panel@Z"));
        EXPECT_FALSE(registry.isSingleInstance(*made));
    }
    EXPECT_EQ(registry.createWindow("Named Panel", frame), nullptr) << "an unknown name";
    EXPECT_EQ(registry.createWindow("empty", frame), nullptr) << "a name without a factory";
    // Destroy() on a frame only queues its deletion, so this panel on the stack goes first and
    // takes itself out of the frame.
    OtherPanel other(frame);
    EXPECT_TRUE(registry.isSingleInstance(other));
    EXPECT_EQ(registry.className(other), vork::String("Empty"));
    EXPECT_EQ(registry.className(*frame), vork::String()) << "an unregistered type";
    frame->Destroy();
}

TEST(DockableWindows, ASingleInstancePanelMovesToEachNewParentOutOfItsSizer)
{
    auto* first = new wxFrame(nullptr, wxID_ANY, "first");
    auto* second = new wxFrame(nullptr, wxID_ANY, "second");
    int made = 0;
    // The factory remembers the panel it made. The inner function runs once over the three calls
    // below, which the counter shows.
    DockableWindowRegistry::Factory factory = DockableWindowRegistry::singleInstance<NamedPanel>(
        std::function<NamedPanel*(wxWindow*)>([&made](wxWindow* parent) {
            ++made;
            return new NamedPanel(parent);
        }));
    wxWindow* panel = factory(first);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), first);
    auto* box = new wxBoxSizer(wxVERTICAL);
    first->SetSizer(box);
    // The panel is put into a sizer so that the later move has something to undo: a new parent
    // alone would leave it listed in the old frame's sizer.
    box->Add(panel, 1, wxEXPAND);
    EXPECT_EQ(factory(first), panel);
    EXPECT_EQ(panel->GetContainingSizer(), box) << "asked for by its own parent it stays where it is";
    EXPECT_EQ(factory(second), panel);
    EXPECT_EQ(panel->GetParent(), second);
    EXPECT_EQ(panel->GetContainingSizer(), nullptr);
    EXPECT_EQ(box->GetItemCount(), 0u);
    EXPECT_EQ(made, 1);
    // With no panel to move the answer is null, not a failure.
    EXPECT_EQ(adoptSingleInstance(nullptr, first), nullptr);
    first->Destroy();
    second->Destroy();
}

} // namespace
