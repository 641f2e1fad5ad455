// Field editors of model cells, the keys that edit text, and accelerators around a focused edit.
#include "vork/model/field_editor.h"
#include "vork/widgets/field_editors.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using vork::String;

using Log = std::vector<std::string>;

/// Logs what the editors ask of it.
class LoggingModel : public vork::Model
{
public:
    // Keeps a reference, so the log must outlive the model.
    explicit LoggingModel(Log& log)
        : log_(log)
    {
    }
    // With 10 rows and 3 columns, the cell at row 3, column 1 used by the fixture lies inside the
    // model.
    int rowCount(const vork::ModelIndex& = vork::ModelIndex()) const override { return 10; }
    int columnCount(const vork::ModelIndex& = vork::ModelIndex()) const override { return 3; }
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override
    {
        // The logged type name shows whether an editor passed a number or its text, which the
        // printed value alone would not.
        std::string type = value.type() == vork::Variant::Type::UInt64 ? "u64" : "other";
        if (value.type() == vork::Variant::Type::String)
            type = "text";
        log_.push_back("setData " + std::to_string(index.row()) + "," + std::to_string(index.column())
            + " role " + std::to_string(role) + " " + type + " " + value.toString().ToStdString());
        return true;
    }

private:
    Log& log_;
};

// Everything a field editor talks to, each part writing to one log, so a test can compare the
// exact order of calls across the property, the model and the completion callback.
struct Fixture : vork::GuardedObject
{
    // Declared before the model, which writes to it: members are destroyed in reverse order.
    Log log;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "field editors", wxPoint(40, 40), wxSize(300, 160));
    wxTextCtrl* other = new wxTextCtrl(frame, wxID_ANY, "other");
    vork::RefCountedGuardedPtr<vork::Model> model { new LoggingModel(log) };
    String text = "name";
    std::uint32_t number = 42;
    vork::FieldTraitsEditorParams params;

    Fixture()
    {
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->GetSizer()->Add(other, 0, wxEXPAND);
        // Tests change further fields, such as alignment and clear, before they create an editor
        // from these parameters.
        params.model = model;
        params.parent = frame;
        params.index = model->index(3, 1);
        params.completion = [this](int code) { log.push_back("completion " + std::to_string(code)); };
        // Only the first index of the requested selection is logged, which is enough for an editor
        // of a single cell.
        model->selectionRequested.connect(this, [this](const vork::ModelSelection& s, vork::Model*) {
            log.push_back("select " + std::to_string(s.at(0).row()) + "," + std::to_string(s.at(0).column()));
        });
    }
    ~Fixture()
    {
        // The frame and any editor in it are deleted during the pumping, while the text, number
        // and log that their callbacks use are still alive.
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // The getter and setter work on the fixture's own text through this, so the property must not
    // be used after the fixture is gone. The setter's log entry shows when the field is written
    // relative to setData.
    vork::RCPtr<vork::FieldProperty<String>> textProperty()
    {
        return new vork::FieldProperty<String>([this] { return text; },
            [this](const String& t) {
                text = t;
                log.push_back("set " + t.ToStdString());
            });
    }
    vork::RCPtr<vork::FieldProperty<std::uint32_t>> numberProperty()
    {
        return new vork::FieldProperty<std::uint32_t>([this] { return number; },
            [this](const std::uint32_t& n) {
                number = n;
                log.push_back("set " + std::to_string(n));
            });
    }
    // The editor is already a child of the frame through params.parent. The sizer gives it a place
    // and a size, which it needs to be seen and focused.
    void place(wxWindow* editor)
    {
        frame->GetSizer()->Add(editor, 0, wxEXPAND);
        frame->Layout();
    }
};

// Leaving the edit runs the whole commit: the property is set, the model is told through setData,
// completion gets 0, and then the cell is selected. The log comparison fixes that order.
TEST(FieldEditors, TypedTextIsStoredTheModelToldTheCellSelected)
{
    Fixture f;
    // Alignment 1 gives wxTE_CENTRE; the default alignment leaves that flag off, as the next test
    // checks.
    f.params.alignment = 1;
    TextEdit* edit = createTextFieldEditor(f.textProperty(), f.params);
    f.place(edit);
    EXPECT_EQ(edit->GetParent(), f.frame);
    EXPECT_EQ(edit->getValue(), "name");
    EXPECT_TRUE(edit->HasFlag(wxTE_CENTRE));
    long from = -1, to = -1;
    edit->GetSelection(&from, &to);
    // The new editor starts with all four characters of "name" selected, so typing replaces the
    // old text instead of adding to it.
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);
    vork::gui::wx::testing::saveScreenshot(f.frame, "field_editor_text");

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    edit->SelectAll(); // GTK selects the whole text again on focus anyway
    wxUIActionSimulator sim;
    sim.Text("tag");
    // Key strokes arrive through the event loop. Moving the focus before all three are in could
    // commit a part of the word.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "tag"; }));
    f.other->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !f.log.empty(); }));
    // The wait above ends at the first entry; the extra time lets the rest arrive, and would also
    // reveal a second commit.
    qor::testing::pumpFor(20);
    Log expected { "set tag", "setData 3,1 role 13 text tag", "completion 0", "select 3,1" };
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.text, "tag");
}

// Enter alone neither writes the property nor tells the model, so the log holds the completion and
// nothing else. The signal is emitted directly, which needs no focus or real key.
TEST(FieldEditors, EnterOnlyCompletes)
{
    Fixture f;
    TextEdit* edit = createTextFieldEditor(f.textProperty(), f.params);
    EXPECT_FALSE(edit->HasFlag(wxTE_CENTRE));
    edit->enterPressed.emit("name");
    Log expected { "completion 0" };
    EXPECT_EQ(f.log, expected);
}

TEST(FieldEditors, UnsignedEditorStoresTheNumber)
{
    struct Case
    {
        const char* name;
        bool clear;
        int base;
        const char* shown;
        const char* committed;
    };
    // The base changes only the text shown: 42 is 2 * 16 + 10, hence "2A". With clear set the
    // editor starts empty although the field holds 42, and the selection then has length 0.
    const Case cases[] = {
        { "decimal, selected", false, 10, "42", "42" },
        { "hexadecimal, selected", false, 16, "2A", "2A" },
        { "cleared", true, 10, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.params.clear = c.clear;
        UIntEdit* edit = createUIntFieldEditor(f.numberProperty(), f.params, c.base);
        f.place(edit);
        EXPECT_EQ(edit->getValue(), c.shown);
        EXPECT_EQ(edit->committedText(), c.committed);
        long from = -1, to = -1;
        edit->GetSelection(&from, &to);
        EXPECT_EQ(to - from, long(std::string(c.shown).size()));
        // Drops whatever creating and placing the editor may have logged, so the comparison below
        // sees the commit alone.
        f.log.clear();
        // 4294967295 is the largest value a 32-bit unsigned field holds. The signal and the model
        // carry it as 64 bits, and it must reach the field without loss.
        edit->valueChanged.emit(4294967295ULL);
        Log expected { "set 4294967295", "setData 3,1 role 13 u64 4294967295", "completion 0", "select 3,1" };
        EXPECT_EQ(f.log, expected);
        EXPECT_EQ(f.number, 4294967295u);
    }
}

TEST(FieldEditors, ConnectionsLiveAsLongAsTheEditor)
{
    Fixture f;
    // The fixture holds references of its own, so the count is compared with this start and not
    // with zero. A connection that outlived the editor would keep it higher.
    const int held = f.model->referenceCount();
    TextEdit* edit = createTextFieldEditor(f.textProperty(), f.params);
    EXPECT_GT(f.model->referenceCount(), held);
    edit->Destroy();
    qor::testing::pumpFor(10);
    EXPECT_EQ(f.model->referenceCount(), held);
}

// Builds an event without any real key press. The key code and the character are separate: keys
// such as Home have a code but WXK_NONE as character, and an accented letter may have a character
// but code 0.
wxKeyEvent key(int code, wxChar unicode, int modifiers = 0, wxEventType type = wxEVT_KEY_DOWN)
{
    wxKeyEvent e(type);
    e.m_keyCode = code;
    e.m_uniChar = unicode;
    e.SetControlDown(modifiers & wxMOD_CONTROL);
    e.SetAltDown(modifiers & wxMOD_ALT);
    e.SetShiftDown(modifiers & wxMOD_SHIFT);
    return e;
}

// Characters count as editing with or without Shift, while Home, End, Insert and Delete count only
// without modifiers. Control and Alt combinations do not count. Tab, Enter and Escape carry
// control characters, so having a character is not enough. The last two rows show that the same
// letter counts on key down alone.
TEST(TextEditingKeys, Table)
{
    struct Case
    {
        const char* name;
        wxKeyEvent event;
        bool editing;
    };
    const Case cases[] = {
        { "letter", key('A', 'A'), true },
        { "shifted letter", key('A', 'A', wxMOD_SHIFT), true },
        { "digit", key('7', '7'), true },
        { "space", key(WXK_SPACE, ' '), true },
        { "accented letter", key(0, 0xE9), true },
        { "Control letter", key('A', 'A', wxMOD_CONTROL), false },
        { "Alt letter", key('A', 'A', wxMOD_ALT), false },
        { "Home", key(WXK_HOME, WXK_NONE), true },
        { "End", key(WXK_END, WXK_NONE), true },
        { "Insert", key(WXK_INSERT, WXK_NONE), true },
        { "Delete", key(WXK_DELETE, 0x7F), true },
        { "keypad Delete", key(WXK_NUMPAD_DELETE, WXK_NONE), true },
        { "Shift Home", key(WXK_HOME, WXK_NONE, wxMOD_SHIFT), false },
        { "Control Delete", key(WXK_DELETE, 0x7F, wxMOD_CONTROL), false },
        { "Alt Home", key(WXK_HOME, WXK_NONE, wxMOD_ALT), false },
        { "Tab", key(WXK_TAB, '\t'), false },
        { "Enter", key(WXK_RETURN, '\r'), false },
        { "Left", key(WXK_LEFT, WXK_NONE), false },
        { "Down", key(WXK_DOWN, WXK_NONE), false },
        { "Escape", key(WXK_ESCAPE, 0x1B), false },
        { "Backspace", key(WXK_BACK, 0x08), false },
        { "F2", key(WXK_F2, WXK_NONE), false },
        { "key up", key('A', 'A', 0, wxEVT_KEY_UP), false },
        { "char event", key('a', 'a', 0, wxEVT_CHAR), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isTextEditingKey(c.event), c.editing);
    }
}

TEST(TextEditingKeys, WindowAcceleratorsLeaveEditingKeysToTheEdit)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "accelerators", wxPoint(60, 60), wxSize(300, 120));
    auto* edit = new TextEdit(frame, "hello");
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->GetSizer()->Add(edit, 0, wxEXPAND);
    frame->Layout();
    // The first three entries clash with keys the edit needs: a letter, Delete and Ctrl+A. Only
    // Ctrl+Q is meant to reach the window.
    wxAcceleratorEntry entries[4];
    entries[0].Set(wxACCEL_NORMAL, 'A', 1001);
    entries[1].Set(wxACCEL_NORMAL, WXK_DELETE, 1002);
    entries[2].Set(wxACCEL_CTRL, 'A', 1003);
    entries[3].Set(wxACCEL_CTRL, 'Q', 1004);
    frame->SetAcceleratorTable(wxAcceleratorTable(4, entries));
    std::vector<int> commands;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    vork::gui::wx::testing::saveScreenshot(frame, "text_edit_accelerators");

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    // Focusing may select the whole text, and typing would then replace it. With the caret at the
    // end, 'a' makes "helloa"; Home and Delete then remove the 'h', leaving "elloa".
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Char('a');
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "helloa"; }));
    sim.Char(WXK_HOME);
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "elloa"; }));
    // isTextEditingKey says no to Control with a letter, yet the edit must still get this one: all
    // 5 characters end up selected, and 1003 must be absent from the commands.
    sim.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        long from = -1, to = -1;
        edit->GetSelection(&from, &to);
        return from == 0 && to == 5;
    }));
    sim.Char('q', wxMOD_CONTROL); // not an editing key: the window's command
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !commands.empty(); }));
    // Gives a wrongly fired accelerator time to show up, so that the exact comparison means
    // something.
    qor::testing::pumpFor(20);
    EXPECT_EQ(commands, std::vector<int> { 1004 });
    EXPECT_EQ(edit->getValue(), "elloa");
    // The frame must still have its table after the edit handled its keys, and the table must
    // still map Ctrl+Q to its command.
    ASSERT_TRUE(frame->GetAcceleratorTable()->IsOk());
    wxKeyEvent ctrlQ = key('Q', 'Q', wxMOD_CONTROL);
    EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(ctrlQ), 1004);
    frame->Destroy();
    qor::testing::pumpFor(10);
}

// Escape with a change typed takes the change back, although a window accelerator holds Escape (a
// menu's Select None): the accelerator would move the focus and so commit the typed text. With
// nothing to take back, Escape stays the accelerator's.
TEST(TextEditingKeys, EscapeTakesBackATypedChangeBeforeAWindowAcceleratorSeesIt)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "escape", wxPoint(60, 60), wxSize(300, 120));
    auto* edit = new TextEdit(frame, "272");
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->GetSizer()->Add(edit, 0, wxEXPAND);
    frame->Layout();
    wxAcceleratorEntry escape;
    escape.Set(wxACCEL_NORMAL, WXK_ESCAPE, 1005);
    frame->SetAcceleratorTable(wxAcceleratorTable(1, &escape));
    std::vector<int> commands;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    std::vector<std::string> finished;
    // Collects committed texts, so a commit that was later reverted would still be noticed. The
    // lambdas here use locals by reference, which is why the frame is deleted by pumping before
    // the test returns.
    edit->editingFinished.connect(edit, [&](const vork::String& text) { finished.push_back(vork::toUtf8(text)); });

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Char('9');
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "2729"; }));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "272"; })) << edit->getValue();
    // A command or a commit could come after the text has changed back, so wait before checking
    // that there was none.
    qor::testing::pumpFor(40);
    EXPECT_EQ(commands, std::vector<int> {}) << "the accelerator took the key";
    EXPECT_EQ(finished, std::vector<std::string> {}) << "the typed text was committed";
    ASSERT_TRUE(frame->GetAcceleratorTable()->IsOk()) << "the table is put back";

    // The text is "272" again, so this second Escape has nothing to take back and must become
    // command 1005.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int> { 1005 });
    EXPECT_EQ(edit->getValue(), "272");
    frame->Destroy();
    qor::testing::pumpFor(10);
}

} // namespace
