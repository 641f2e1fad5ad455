// The channel editor by the keyboard: Tab and Shift+Tab from the name through the channel types into
// the shown kind page's controls and on.
#include "trelliq/channels/channel_editor.h"

#include <gtest/gtest.h>

#include <wx/splitter.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/channel_editor_page_linear.h"
#include "trelliq/channels/channel_editor_page_text.h"
#include "trelliq/channels/channel_sensor_type_selector.h"
#include "trelliq/setup/sensor_library.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/text_edit.h"

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::String;

// Drives the channel editor with simulated Tab presses and checks where the focus lands. The
// fixture puts a channel list and an editor into one splitter and forwards the list's model and
// selection to the editor, so selecting a channel in the list also selects it there. The test
// builds a fresh fixture for each sensor kind, switches the channel to that kind, then walks from
// the name edit to the kind's radio button, through the kind page and back. One static library,
// created on first use, serves all these fixtures.
SensorLibrary& keysLibrary()
{
    static SensorLibrary library;
    return library;
}

struct KeysFixture : editortest::Fixture
{
    wxSplitterWindow* split = new wxSplitterWindow(frame);
    ChannelListPanel* list = new ChannelListPanel(split, 0);
    ChannelEditor* editor = new ChannelEditor(split, &keysLibrary());

    KeysFixture()
    {
        frame->SetSize(wxSize(1000, 960));
        split->SplitVertically(list, editor, 220);
        // Both connections are made before the test gives the list a setup, so the model and the
        // selection it then sends out reach the editor.
        list->modelChanged.connect(editor, [this](vork::RefCountedGuardedPtr<ChannelFilterModel> m) { editor->setChannelModel(m); });
        list->selectionChanged.connect(editor, [this](const vork::ModelSelection& s) { editor->setSelection(s); });
        host(split);
    }
    ~KeysFixture()
    {
        // List and editor let go of the setup in this body, while the base fixture that holds the
        // document is still whole; base parts are destroyed after it.
        list->setSetup({});
        editor->setSetup({});
    }
};

std::string describeFocus(wxWindow* w)
{
    if (!w)
        return "(none)";
    std::string path;
    // Each parent is put in front, so the path reads from the outermost window below the top-level
    // one down to w.
    for (wxWindow* p = w; p && !p->IsTopLevel(); p = p->GetParent())
        path = wxString(p->GetClassInfo()->GetClassName()).ToStdString() + ":" + p->GetName().ToStdString() + "/" + path;
    return path + " '" + w->GetLabel().ToStdString() + "'";
}

bool within(wxWindow* w, wxWindow* ancestor)
{
    // A window counts as within itself. Null gives false, so a lost focus counts as being outside
    // the page.
    for (; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

wxWindow* pressAndWait(wxUIActionSimulator& sim, int modifiers)
{
    // The focus is noted before the key is sent, because the wait ends once the focus differs from
    // it. If Tab moves nothing, the caller gets the same window back.
    wxWindow* before = wxWindow::FindFocus();
    sim.Char(WXK_TAB, modifiers);
    pumpUntil([&] { return wxWindow::FindFocus() != before; }, 1500);
    pumpFor(20);
    return wxWindow::FindFocus();
}

// For each kind: Tab from the name comes to the kind's radio button, the next Tab goes into the kind
// page, and Tab walks through the page's controls (the ones named here among them) before it leaves
// the editor; Shift+Tab from the page's first control goes back to the radio button.
TEST(ChannelEditorKeys, TabWalksFromTheChannelTypeIntoEachKindPage)
{
    struct Case
    {
        const char* name;
        SensorKind kind;
        std::function<std::vector<wxWindow*>(ChannelEditor*)> controls;
    };
    const Case cases[] = {
        { "linear", SensorKind::Linear,
            [](ChannelEditor* e) {
                auto* page = e->linearPage();
                return std::vector<wxWindow*> { page->scalarEdit(), page->offsetEdit(), page->calculateButton() };
            } },
        { "function", SensorKind::NonLinear, [](ChannelEditor*) { return std::vector<wxWindow*> {}; } },
        { "text", SensorKind::Text,
            [](ChannelEditor* e) { return std::vector<wxWindow*> { e->textPage()->advancedBox() }; } },
        { "filter", SensorKind::Filter, [](ChannelEditor*) { return std::vector<wxWindow*> {}; } },
        { "maths", SensorKind::Math, [](ChannelEditor*) { return std::vector<wxWindow*> {}; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysFixture f;
        UnifiedChannel* a = f.add(L"Alpha");
        a->setSensorType(TID_SCALAR);
        f.list->setSetup(f.doc.setup);
        f.editor->setSetup(f.doc.setup);
        std::vector<vork::GuardedPtr<Channel>> guarded { vork::GuardedPtr<Channel>(a) };
        f.list->selectChannels(guarded);
        pumpFor(50);
        // The kind changes in the setup first; its node events are flushed and the editor
        // refreshed before currentPage is read.
        f.editor->onTypeChosen(c.kind);
        f.doc.setup->flushNodeEvents();
        f.editor->refresh();
        ChannelEditorPage* page = f.editor->currentPage();
        // A refused kind leaves another page current. That is accepted for Math alone; with any
        // other kind the assert ends the test.
        if (page != f.editor->pageFor(c.kind)) {
            ASSERT_EQ(c.kind, SensorKind::Math) << "only a model without maths refuses a kind here";
            continue;
        }
        f.frame->Layout();
        pumpFor(100);
        wxWindow* radio = f.editor->typeSelector()->button(c.kind);
        if (!radio->IsShown()) {
            ASSERT_EQ(c.kind, SensorKind::Math) << "only a model without maths hides a kind here";
            continue;
        }
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.editor->nameEdit()));
        wxUIActionSimulator sim;
        // Other controls may take the focus between the name and the radio button. The bound of 20
        // ends the walk if the button is never reached.
        for (int i = 0; i < 20 && wxWindow::FindFocus() != radio; ++i)
            pressAndWait(sim, wxMOD_NONE);
        ASSERT_EQ(wxWindow::FindFocus(), radio) << describeFocus(wxWindow::FindFocus());

        wxWindow* first = pressAndWait(sim, wxMOD_NONE);
        EXPECT_TRUE(within(first, page)) << describeFocus(first);
        vork::gui::wx::testing::saveScreenshot(f.frame, std::string("channel_editor_tab_into_") + c.name);
        std::vector<wxWindow*> walked { first };
        // Each press is recorded, the last one included, so after a complete walk walked.back() is
        // the first window outside the page.
        for (int i = 0; i < 30 && within(wxWindow::FindFocus(), page); ++i)
            walked.push_back(pressAndWait(sim, wxMOD_NONE));
        EXPECT_FALSE(within(walked.back(), page)) << "Tab leaves the page at its end";
        EXPECT_FALSE(within(walked.back(), f.editor->typeSelector())) << describeFocus(walked.back());
        for (wxWindow* control : c.controls(f.editor)) {
            // The focus may sit on a child window of a compound control, so a control counts as
            // reached when a walked window lies within it.
            const bool reached = std::find_if(walked.begin(), walked.end(), [&](wxWindow* w) { return within(w, control); }) != walked.end();
            EXPECT_TRUE(reached) << describeFocus(control);
        }

        // The walk ended outside the page, so the focus is put back on its first control before
        // Shift+Tab is tried.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(first));
        EXPECT_EQ(pressAndWait(sim, wxMOD_SHIFT), radio) << describeFocus(wxWindow::FindFocus());
    }
}

} // namespace
