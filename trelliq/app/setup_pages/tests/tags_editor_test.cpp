// The tags editor of one item: typed names trimmed, checked and defined on request, one button per
// tag relabelled in place, dialog choices added in one step, and changes from elsewhere shown at the
// next update-UI event.
#include "trelliq/app/setup_pages/tags_editor.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/tag_models.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/pending_edit.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;

/// An editor of one output channel's item in a plain frame; a screenshot when it ends.
struct TagsFrame
{
    TagsFrame()
    {
        item = AlarmDocument::itemOf(doc.output("Tagged Output"));
        frame = new wxFrame(nullptr, wxID_ANY, "tags", wxPoint(20, 20), wxSize(360, 240));
        editor = new TagsEditor(frame, item);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        qor::testing::pumpFor(30);
    }
    ~TagsFrame()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tags_editor_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        frame->Layout();
        vork::gui::wx::testing::saveScreenshot(frame, name);
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    TagDefinitionsModel& definitions() { return doc.setup().tagDefinitionsModel(); }
    void define(const char* name) { definitions().defineTag(vork::String(name)); }
    std::string tags() { return alarmtest::u8(item->getString(VID_TAGS)); }
    void setTags(const char* text)
    {
        alarmtest::edit(doc.setup(), [&] { item->insertUtf16(VID_TAGS, vork::String(text)); });
    }
    std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (TagButton* b : editor->buttons())
            out.push_back(alarmtest::u8(vork::String(b->label()->GetLabel())));
        return out;
    }
    void enter(const char* text) { editor->onTagEntered(vork::String(text)); }
    std::string field() { return alarmtest::u8(editor->picker()->textField()->getValue()); }

    AlarmDocument doc;
    platform::ui::ScriptedUi ui;
    SetupItemPtr item;
    wxFrame* frame = nullptr;
    TagsEditor* editor = nullptr;
};

TEST(TagsEditor, ADefinedNameIsAddedTrimmedAndTheFieldCleared)
{
    TagsFrame f;
    f.define("Ed1 Wet");
    f.editor->picker()->textField()->setValue(vork::String("  Ed1 Wet  "));
    const int steps = f.doc.steps();
    f.enter("  Ed1 Wet  ");
    EXPECT_EQ(f.tags(), "Ed1 Wet");
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.field(), "");
    EXPECT_EQ(f.labels(), std::vector<std::string> { "Ed1 Wet" });
    EXPECT_TRUE(f.ui.boxes().empty());

    // a tag the item has already: nothing added, nothing asked, the field cleared
    f.editor->picker()->textField()->setValue(vork::String("Ed1 Wet"));
    f.enter("Ed1 Wet");
    EXPECT_EQ(f.tags(), "Ed1 Wet");
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.field(), "");
    EXPECT_TRUE(f.ui.boxes().empty());
}

TEST(TagsEditor, TypingInThePickerAndEnterAddsTheTag)
{
    TagsFrame f;
    f.define("Ed2 Typed");
    vork::gui::wx::TextEdit* field = f.editor->picker()->textField();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    field->setValue(vork::String("Ed2 Typed"));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    qor::testing::pumpFor(50);
    EXPECT_EQ(f.tags(), "Ed2 Typed");
    EXPECT_EQ(f.field(), "");
}

TEST(TagsEditor, TypingANameThatMatchesATagAddsNothingUntilItIsEnteredOrChosen)
{
    TagsFrame f;
    f.define("Ed9 E");
    f.define("Ed9 Edge");
    vork::gui::wx::TextEdit* field = f.editor->picker()->textField();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    wxUIActionSimulator sim;
    sim.Text("Ed9 E");
    qor::testing::pumpFor(50);
    EXPECT_EQ(f.tags(), "") << "the field matching a definition while typing adds nothing";
    sim.Text("dg");
    qor::testing::pumpFor(50);
    EXPECT_EQ(f.tags(), "");

    // a completion chosen from the list adds that tag
    TagDefinitionsModel& known = f.definitions();
    int row = 0;
    while (row < known.size() && alarmtest::u8(known.nameAt(row)) != "Ed9 Edge")
        ++row;
    ASSERT_LT(row, known.size());
    f.editor->picker()->autoComplete()->itemChosen.emit(known.index(row, 0));
    EXPECT_EQ(f.tags(), "Ed9 Edge");
    EXPECT_EQ(f.field(), "");
}

// A command run while the completion list is open (the gate of every action ends the edit first)
// takes the typed name, unless the user moved the highlight to a row: the best match the list picks
// by itself for the text is no choice of the user's.
TEST(TagsEditor, ACommandTakesTheTypedNameUnlessTheUserMovedToACompletion)
{
    enum Move { Nothing, DownKey, PointerOverRow, PointerThenTypedOn };
    struct Case
    {
        const char* name;
        Move move;
        /// Typed; its tags stem + "1" and stem + "2" are defined (the user's tags outlive a setup).
        std::string stem;
        std::string tag;
        bool asks;
    };
    const std::vector<Case> cases = {
        { "the list's own pick", Nothing, "Zeta", "Zeta", true },
        { "Down to the next row", DownKey, "Qwil", "Qwil2", false },
        { "the pointer moved over a row", PointerOverRow, "Qwop", "Qwop2", false },
        { "the pointer over a row, then typed on", PointerThenTypedOn, "Zeph", "Zeph", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsFrame f;
        f.define((c.stem + "1").c_str());
        f.define((c.stem + "2").c_str());
        TagPicker* picker = f.editor->picker();
        vork::gui::wx::AutoCompleteHandler* list = picker->autoComplete();
        vork::gui::wx::TextEdit* field = picker->textField();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
        wxUIActionSimulator sim;
        // the pointer rests away from where the list comes up
        const wxRect frame = f.frame->GetScreenRect();
        const wxPoint away(frame.GetRight() - 10, frame.GetBottom() - 10);
        sim.MouseMove(away);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == away; }));
        const std::string typed = c.move == PointerThenTypedOn ? c.stem.substr(0, 3) : c.stem;
        sim.Text(typed.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->isPopupShown() && f.field() == typed; }));
        ASSERT_EQ(list->matches().size(), 2u);
        ASSERT_TRUE(list->currentIndex().isValid()) << "the list picks a match by itself";
        EXPECT_FALSE(list->isCurrentChosen());
        vork::gui::wx::ModelGrid* grid = list->grid();
        if (c.move == DownKey) {
            sim.Char(WXK_DOWN);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->isCurrentChosen(); }));
        } else if (c.move != Nothing) {
            const wxRect row = grid->rowRect(1);
            const wxPoint over = grid->viewport()->ClientToScreen(wxPoint(row.x + 20, row.y + row.height / 2));
            sim.MouseMove(over);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->hoverRow() == 1 && list->isCurrentChosen(); }));
        }
        if (c.move == PointerThenTypedOn) {
            sim.Char(c.stem.back());
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.field() == c.stem; }));
            EXPECT_FALSE(list->isCurrentChosen()) << "typing on is no choice of a row";
        }
        ASSERT_TRUE(list->isPopupShown());
        f.ui.answer(platform::ui::IDYES);
        EXPECT_TRUE(vork::gui::wx::commitFocusedEdit(f.frame));
        EXPECT_EQ(f.tags(), c.tag);
        EXPECT_EQ(f.ui.texts().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(f.definitions().contains(vork::String(c.tag.c_str())), true);
        EXPECT_EQ(f.field(), "");
        EXPECT_FALSE(list->isPopupShown());
    }
}

// A name left in the field when the keyboard leaves the picker is entered once the focus has moved
// on, unless the user typed on meanwhile (the focus came back) or entered it already; the picker's
// own button is no leaving, but Tab onto it is.
TEST(TagsEditor, ANameLeftInTheFieldIsEnteredUnlessTypedOnMeanwhile)
{
    enum Goes { Elsewhere, ToTheButton, TabbedOntoTheButton, ByTheButtonElsewhere, BackAndTypedOn };
    struct Case
    {
        const char* name;
        Goes goes;
        /// Typed (a name of its own: the user's tags outlive a setup).
        std::string typed;
        std::string field; ///< what the field holds once the focus has moved on
        std::string tags;
    };
    const std::vector<Case> cases = {
        { "left as typed", Elsewhere, "Qwil Left", "", "Qwil Left" },
        { "to the picker's button", ToTheButton, "Qwil Button", "Qwil Button", "" },
        { "Tab onto the picker's button", TabbedOntoTheButton, "Qwil Tabbed", "", "Qwil Tabbed" },
        { "by the picker's button elsewhere", ByTheButtonElsewhere, "Qwil Passed", "", "Qwil Passed" },
        { "typed on meanwhile", BackAndTypedOn, "Qwil Back", "Qwil Back On", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsFrame f;
        // a control beside the editor that takes the keyboard
        auto* elsewhere = new vork::gui::wx::Button(f.frame, vork::String("Qwop"));
        f.ui.answer(platform::ui::IDYES);
        vork::gui::wx::TextEdit* field = f.editor->picker()->textField();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
        field->setValue(vork::String(c.typed.c_str()));
        const auto moveTo = [](wxWindow* window) {
            window->SetFocus();
            return qor::testing::pumpUntil([window] { return wxWindow::FindFocus() == window; });
        };
        if (c.goes == ToTheButton || c.goes == ByTheButtonElsewhere) {
            ASSERT_TRUE(moveTo(f.editor->picker()->button()));
        }
        if (c.goes == Elsewhere || c.goes == ByTheButtonElsewhere) {
            ASSERT_TRUE(moveTo(elsewhere));
        }
        if (c.goes == TabbedOntoTheButton) {
            wxUIActionSimulator sim;
            sim.Char(WXK_TAB);
            wxWindow* button = f.editor->picker()->button();
            ASSERT_TRUE(qor::testing::pumpUntil([button] { return wxWindow::FindFocus() == button; }));
        }
        if (c.goes == BackAndTypedOn) {
            // left and come back before the loop turned, and typed on
            field->focusLost.emit();
            field->setValue(vork::String(c.field.c_str()));
        }
        // the entry waits for the loop's next turn: a call queued now has run once it has
        bool turned = false;
        wxTheApp->CallAfter([&turned] { turned = true; });
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return turned; }));
        EXPECT_EQ(f.tags(), c.tags);
        EXPECT_EQ(f.field(), c.field);
        EXPECT_EQ(f.ui.texts().size(), c.tags.empty() ? 0u : 1u);
    }
}

class TagsEditorInvalid : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TagsEditorInvalid, AnInvalidNameShowsTheErrorAndChangesNothing)
{
    TagsFrame f;
    const int steps = f.doc.steps();
    f.enter(GetParam());
    ASSERT_EQ(f.ui.texts().size(), 1u);
    EXPECT_EQ(f.ui.texts().front(),
        std::string("The tag name \"") + GetParam()
            + "\" is not valid - it may only contain alphanumeric characters, spaces, or any of '+-._', with a "
              "maximum of 32 characters.");
    EXPECT_EQ(f.tags(), "");
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_FALSE(f.definitions().contains(vork::String(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Names, TagsEditorInvalid,
    ::testing::Values("semi;colon", "slash/ed", "abcdefghijklmnopqrstuvwxyz0123456"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::to_string(info.index); });

TEST(TagsEditor, AnUndefinedNameAsksOnceAndYesDefinesAndAdds)
{
    TagsFrame f;
    const int steps = f.doc.steps();
    f.ui.answer(platform::ui::IDNO);
    f.enter("Ed3 Two Words");
    ASSERT_EQ(f.ui.texts().size(), 1u) << "a valid name with a space asks";
    EXPECT_EQ(f.ui.texts().front(), "The tag 'Ed3 Two Words' has not been defined.  Create a new tag definition?");
    EXPECT_EQ(f.tags(), "");
    EXPECT_FALSE(f.definitions().contains(vork::String("Ed3 Two Words")));
    EXPECT_EQ(f.doc.steps(), steps);

    f.ui.answer(platform::ui::IDYES);
    f.enter("Ed3 Two Words");
    EXPECT_EQ(f.ui.texts().size(), 2u);
    EXPECT_TRUE(f.definitions().contains(vork::String("Ed3 Two Words")));
    EXPECT_EQ(f.tags(), "Ed3 Two Words");
    EXPECT_EQ(f.doc.steps(), steps + 2) << "the definition and the addition";
}

TEST(TagsEditor, RemovingTheMiddleTagRelabelsTheButtonsFromTheSecondOn)
{
    TagsFrame f;
    f.setTags("Ed4 A;Ed4 B;Ed4 C");
    f.editor->refresh();
    ASSERT_EQ(f.labels(), (std::vector<std::string> { "Ed4 A", "Ed4 B", "Ed4 C" }));
    const std::vector<TagButton*> before = f.editor->buttons();
    vork::GuardedPtr<TagButton> last(before[2]);
    const int steps = f.doc.steps();
    before[1]->closeButton()->SendClick();
    EXPECT_EQ(f.tags(), "Ed4 A;Ed4 C");
    EXPECT_EQ(f.doc.steps(), steps + 1);
    ASSERT_EQ(f.editor->buttons().size(), 2u);
    EXPECT_EQ(f.editor->buttons()[0], before[0]);
    EXPECT_EQ(f.editor->buttons()[1], before[1]) << "the second button shows the third tag";
    EXPECT_EQ(f.labels(), (std::vector<std::string> { "Ed4 A", "Ed4 C" }));
    qor::testing::pumpFor(20);
    EXPECT_FALSE(last) << "the last button is destroyed";
}

// the field over a row of three tag buttons, each with its close button
TEST(TagsEditor, LayoutTable)
{
    TagsFrame f;
    f.setTags("Ed4 A;Ed4 Long Name;Ed4 C");
    f.editor->refresh();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/tags_editor.txt"));
}

TEST(TagsEditor, AnUndoShowsAtTheNextUpdateCycleOnce)
{
    TagsFrame f;
    f.define("Ed5 X");
    f.define("Ed5 Y");
    f.enter("Ed5 X");
    f.enter("Ed5 Y");
    ASSERT_EQ(f.labels(), (std::vector<std::string> { "Ed5 X", "Ed5 Y" }));
    f.doc.history().undo();
    EXPECT_EQ(f.tags(), "Ed5 X");
    EXPECT_TRUE(f.editor->isDirty());
    EXPECT_EQ(f.editor->buttons().size(), 2u) << "nothing before the update cycle";
    f.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(f.editor->isDirty());
    EXPECT_EQ(f.labels(), std::vector<std::string> { "Ed5 X" });
}

TEST(TagsEditor, TagsChosenInTheDialogAreAddedInOneStep)
{
    TagsFrame f;
    for (const char* name : { "Ed6 P", "Ed6 Q", "Ed6 R" })
        f.define(name);
    f.setTags("Ed6 Q");
    f.editor->refresh();
    const int steps = f.doc.steps();
    std::vector<std::string> titles;
    vork::gui::wx::testing::DialogAnswerer answerer("tags_editor_definitions", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<TagsDefinitionsDialog*>(d);
        ASSERT_TRUE(dialog);
        titles.push_back(vork::toUtf8(vork::String(dialog->GetTitle())));
        vork::gui::wx::AbstractModelGrid* g = dialog->grid();
        vork::ModelSelection selection;
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            const std::string name = vork::toUtf8(g->model()->text(g->model()->index(row, 0), vork::RoleDisplay));
            if (name.rfind("Ed6 ", 0) == 0)
                selection.add(g->index(row, 0));
        }
        g->setSelection(selection);
        dialog->okButton()->SendClick();
    });
    f.editor->picker()->button()->SendClick();
    EXPECT_EQ(titles, std::vector<std::string> { "Edit Tag Definitions" });
    EXPECT_EQ(f.tags(), "Ed6 Q;Ed6 P;Ed6 R");
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep().rfind("Add multiple tags to ", 0), 0u) << f.doc.lastStep();
    EXPECT_EQ(f.labels(), (std::vector<std::string> { "Ed6 Q", "Ed6 P", "Ed6 R" }));
}

TEST(TagsEditor, CancellingTheDialogAddsNothing)
{
    TagsFrame f;
    f.define("Ed7 Z");
    const int steps = f.doc.steps();
    vork::gui::wx::testing::DialogAnswerer answerer(
        "tags_editor_cancel", [](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    f.editor->picker()->openDefinitions();
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(f.tags(), "");
}

// The definitions opened while a name is being typed (the field has the keyboard): the dialog's
// selection is dropped at Cancel, and the typed name stays in the field, not entered behind the
// dialog nor asked about; the keyboard comes back to the field, where the name is still typed.
TEST(TagsEditor, CancellingTheDialogDropsItsSelectionAndKeepsTheTypedText)
{
    enum Open { Called, F4Key, ButtonClicked };
    struct Case
    {
        const char* name;
        Open open;
        /// Typed, each its own (the user's tags outlive a setup): a name no definition starts with (no
        /// completion list takes the keys), or with `listed` the start of a defined one, whose
        /// completion list is listed when F4 comes
        std::string typed;
        bool listed = false;
    };
    const Case cases[] = {
        { "the drop-down request", Called, "Qwen8" },
        { "F4 in the field", F4Key, "Qwen9" },
        { "a click on the picker's button", ButtonClicked, "Qwen10" },
        { "F4 over the completion list", F4Key, "Ed8 Ke", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsFrame f;
        f.define("Ed8 Kept");
        vork::gui::wx::TextEdit* field = f.editor->picker()->textField();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
        wxUIActionSimulator sim;
        sim.Text(c.typed.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.field() == c.typed; }));
        if (c.listed)
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.editor->picker()->autoComplete()->isPopupShown(); }))
                << "no completion list";
        const int steps = f.doc.steps();
        bool selected = false;
        vork::gui::wx::testing::DialogAnswerer answerer("tags_editor_cancel_selected", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<TagsDefinitionsDialog*>(d);
            ASSERT_TRUE(dialog);
            vork::gui::wx::AbstractModelGrid* g = dialog->grid();
            vork::ModelSelection selection;
            for (int row = 0; row < g->model()->rowCount(); ++row)
                if (vork::toUtf8(g->model()->text(g->model()->index(row, 0), vork::RoleDisplay)) == "Ed8 Kept")
                    selection.add(g->index(row, 0));
            g->setSelection(selection);
            selected = dialog->selectedTags().size() == 1;
            d->EndModal(wxID_CANCEL);
        });
        if (c.open == Called) {
            f.editor->picker()->openDefinitions();
        } else if (c.open == F4Key) {
            sim.Char(WXK_F4);
        } else {
            const wxRect button = f.editor->picker()->button()->GetScreenRect();
            const wxPoint centre(button.x + button.width / 2, button.y + button.height / 2);
            sim.MouseMove(centre);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == centre; }));
            sim.MouseClick();
        }
        const auto dialogShown = [] {
            for (wxWindow* top : wxTopLevelWindows)
                if (dynamic_cast<TagsDefinitionsDialog*>(top) && top->IsShown())
                    return true;
            return false;
        };
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return answerer.count() == 1 && !dialogShown(); }, 30000));
        EXPECT_TRUE(selected);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == field; }))
            << "the keyboard is not back in the field";
        // whatever the dialog's taking of the keyboard put off has run once a call queued now has
        bool turned = false;
        wxTheApp->CallAfter([&turned] { turned = true; });
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return turned; }));
        EXPECT_EQ(f.doc.steps(), steps);
        EXPECT_EQ(f.tags(), "");
        EXPECT_EQ(f.field(), c.typed);
        EXPECT_EQ(f.ui.texts(), std::vector<std::string> {}) << "a question behind the dialog";
        // the name is still being typed: leaving the field now enters it
        f.ui.answer(platform::ui::IDYES);
        EXPECT_TRUE(vork::gui::wx::commitFocusedEdit(f.frame));
        EXPECT_EQ(f.tags(), c.typed);
    }
}

TEST(TagsEditor, ATagButtonStandsInTheTagColours)
{
    TagsFrame f;
    f.define("Ed10 Hue");
    f.enter("Ed10 Hue");
    ASSERT_EQ(f.editor->buttons().size(), 1u);
    TagButton* button = f.editor->buttons()[0];
    EXPECT_EQ(button->GetBackgroundColour(), vork::gui::wx::SmartColour(5).colour());
    EXPECT_EQ(button->GetForegroundColour(), vork::gui::wx::SmartColour(8).colour());
    EXPECT_NE(vork::gui::wx::SmartColour(5).colour(), vork::gui::wx::SmartColour(6).colour());
    EXPECT_NE(vork::gui::wx::SmartColour(8).colour(), vork::gui::wx::SmartColour(9).colour());
    // the close button is a square a little taller than the text
    const wxSize close = button->closeButton()->GetSize();
    EXPECT_GE(close.y, button->label()->GetBestSize().y + 6);
}

TEST(TagsEditor, IsTheEditorOfTheTagsPropertyOnceInstalled)
{
    TagsFrame f;
    installTagsPropertyEditor();
    const TagsGaugeProperty::EditorFactory& factory = TagsGaugeProperty::editorFactory();
    ASSERT_TRUE(factory);
    wxWindow* made = factory(f.frame, f.item);
    auto* editor = dynamic_cast<TagsEditor*>(made);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->item(), f.item);
    editor->Destroy();
    alarmtest::edit(f.doc.setup(), [&] { f.item->remove(); });
    EXPECT_FALSE(factory(f.frame, f.item)) << "an expired item gets no editor";
    EXPECT_FALSE(factory(f.frame, nullptr));
}

} // namespace
