// The number edit and combo box in a real window: typed numbers, base changes and the messages posted
// to the parent.
#include "editor/gui/number_controls.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// One message as it reached the panel, copied out of its event so that a test can check it later.
// The sender is a plain pointer to a window owned elsewhere, used here for comparing identity.
struct Posted
{
    int message;
    wxWindow* sender;
    long value;
};

// A real window whose panel plays the parent of the control under test. User messages reaching the
// panel are appended to posted in order of arrival, so tests read front() and back() as first and
// last. Controls are made as children of panel and go away with the frame, so tests don't delete
// them.
class NumberFrame
{
public:
    NumberFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "numbers", wxPoint(50, 50), wxSize(360, 160));
        panel = new wxPanel(frame);
        // The handler captures this, so the object has to stay where it was built while the panel
        // can still receive messages.
        panel->Bind(editor::EVT_SGB_USER_MESSAGE, [this](editor::VUserMessageEvent& event) {
            posted.push_back({ event.GetMessage(), event.GetSender(), event.GetValue() });
        });
        // Gives the focus somewhere to go when a test needs a control to lose it.
        other = new wxButton(panel, wxID_ANY, "Other", wxPoint(220, 10));
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
    }
    // A top-level wx window is given up through Destroy rather than delete; its children go with
    // it.
    ~NumberFrame() { frame->Destroy(); }
    // Drops sender and value, so that a whole sequence can be compared with a list of message
    // constants.
    std::vector<int> messages() const
    {
        std::vector<int> numbers;
        for (const Posted& p : posted)
            numbers.push_back(p.message);
        return numbers;
    }

    wxFrame* frame;
    wxPanel* panel;
    wxButton* other;
    std::vector<Posted> posted;
};

TEST(NumberEdit, TypedHexBecomesDecimalAndFollowsTheBase)
{
    NumberFrame window;
    auto* edit = new editor::VEditCtrl(65); // base 10, reformatting on
    ASSERT_TRUE(edit->Create(window.panel, 1200, wxPoint(10, 10), wxSize(180, 30)));
    EXPECT_EQ(edit->GetNumberBase(), 10);
    // The simulator sends its keys to whatever window has the focus, so typing without this check
    // could end up elsewhere.
    ASSERT_TRUE(focusForTyping(edit));
    wxUIActionSimulator sim;
    sim.Text("0x1F");
    sim.Char(WXK_RETURN);
    // Enter triggers the rewriting: 0x1F is 1 * 16 + 15, which base 10 shows as 31.
    ASSERT_TRUE(pumpUntil([edit] { return edit->GetValue() == "31"; }));
    // Lets late messages arrive, since the counts below are exact and a surplus message has to be
    // seen too.
    pumpFor(50);
    const std::vector<int> messages = window.messages();
    ASSERT_GE(messages.size(), 5u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), editor::kMsgCharTyped), 5); // four characters, Enter
    EXPECT_EQ(std::count(messages.begin(), messages.end(), editor::kMsgEnterTyped), 1);
    EXPECT_EQ(window.posted.front().sender, edit);
    // The first message belongs to the first key, so its value is the code of the character 0 and
    // not the number typed so far.
    EXPECT_EQ(window.posted.front().value, static_cast<long>('0'));
    saveScreenshot(window.frame, "number-edit");

    edit->SetNumberBase(16);
    EXPECT_EQ(edit->GetValue(), "0x1f");
    // The text goes back to 31 before upper case is switched on, so the second change to base 16
    // writes the digits anew, this time as 0x1F.
    edit->SetNumberBase(10);
    edit->SetUpperCaseHex(true);
    edit->SetNumberBase(16);
    EXPECT_EQ(edit->GetValue(), "0x1F");
    // An unsupported base such as 7 reads back as 0, and the text stays in the form it had.
    edit->SetNumberBase(7);
    EXPECT_EQ(edit->GetNumberBase(), 0);
    EXPECT_EQ(edit->GetValue(), "0x1F");

    // Text without a number counts as zero and is written in the target base, giving 0 or 0x0.
    // Empty text stays empty in both bases instead of turning into a zero.
    const struct
    {
        const char* text;
        int base;
        const char* expected;
    } cases[] = { { "nonsense", 10, "0" }, { "xyz", 16, "0x0" }, { "", 10, "" }, { "", 16, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        edit->SetNumberBase(c.base);
        // ChangeValue sets the text without sending a text event, so what is compared below comes
        // from ReformatText.
        edit->ChangeValue(c.text);
        edit->ReformatText(c.base);
        EXPECT_EQ(edit->GetValue(), c.expected);
    }

    // A base the control does not know leaves the text as it is.
    for (int target : { 7, 0 }) {
        SCOPED_TRACE(target);
        edit->SetNumberBase(16);
        // The text is 42 in decimal, so an unwanted conversion to base 10 would be noticed.
        edit->ChangeValue("0x2A");
        edit->ReformatText(target);
        EXPECT_EQ(edit->GetValue(), "0x2A");
    }
}

// The character message carries the typed character, or the key's code for a key without one.
TEST(NumberEdit, TheCharacterMessageCarriesTheCharacterOrTheKeyCode)
{
    NumberFrame window;
    auto* edit = new editor::VEditCtrl(65);
    ASSERT_TRUE(edit->Create(window.panel, 1200, wxPoint(10, 10), wxSize(180, 30)));
    // Each case pairs the key code and character put into the event with the value expected in the
    // message. The arrow key has no character, so its key code is expected; 0xE4 has no key code,
    // so the character has to be passed on.
    const struct
    {
        const char* name;
        int keyCode;
        wxChar character;
        long posted;
    } cases[] = {
        { "a letter", 'a', 'a', 'a' },
        { "a letter without a key code", WXK_NONE, 0xE4, 0xE4 },
        { "an arrow key", WXK_LEFT, WXK_NONE, WXK_LEFT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, front() would still be the message of the case before.
        window.posted.clear();
        // Filled in by hand, because the cases need exact pairs of key code and character, even
        // one with no key code at all.
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_keyCode = c.keyCode;
        typed.m_uniChar = c.character;
        typed.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(typed);
        // The message may arrive after ProcessEvent has returned, so the event loop runs until it
        // is there. It also guards the front() calls below.
        ASSERT_TRUE(pumpUntil([&window] { return !window.posted.empty(); }));
        EXPECT_EQ(window.posted.front().message, editor::kMsgCharTyped);
        EXPECT_EQ(window.posted.front().sender, edit);
        EXPECT_EQ(window.posted.front().value, c.posted);
    }
}

// Compares two edits that differ in their flags: the one made with 1 rewrites its text on losing
// the focus, the one made with 0xFFFF keeps it. Both have to tell the parent.
TEST(NumberEdit, FocusLossReformatsAndTellsTheParent)
{
    NumberFrame window;
    auto* edit = new editor::VEditCtrl(1);
    ASSERT_TRUE(edit->Create(window.panel, 1201, wxPoint(10, 10), wxSize(180, 30)));
    auto* frozen = new editor::VEditCtrl(0xFFFF); // never reformats
    ASSERT_TRUE(frozen->Create(window.panel, 1202, wxPoint(10, 50), wxSize(180, 30)));
    frozen->ChangeValue("0x10");
    frozen->SetNumberBase(16);
    EXPECT_EQ(frozen->GetValue(), "0x10");

    ASSERT_TRUE(focusForTyping(edit));
    edit->ChangeValue("0x20");
    // Cleared only after the focus and the text are set, so that what follows stems from leaving
    // the field.
    window.posted.clear();
    window.other->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return !window.posted.empty(); }));
    // 0x20 is 2 * 16, shown as 32 because the edit is still in base 10.
    EXPECT_EQ(edit->GetValue(), "32");
    EXPECT_EQ(window.posted.back().message, editor::kMsgEditLeft);

    window.posted.clear();
    ASSERT_TRUE(focusForTyping(frozen));
    // The second clearing drops whatever the move of the focus into this edit posted; otherwise
    // front() below could be one of those messages.
    window.posted.clear();
    // SetValue, unlike ChangeValue, sends a text event, and that is what leads to kMsgTextUpdated.
    frozen->SetValue("12"); // a change the user makes
    window.other->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return window.posted.size() >= 2; }));
    // In base 16 a rewrite would have given 0xc, so the unchanged 12 shows that leaving did not
    // reformat.
    EXPECT_EQ(frozen->GetValue(), "12");
    EXPECT_EQ(window.messages().front(), editor::kMsgTextUpdated);
}

TEST(NumberCombo, EntriesFollowTheBase)
{
    NumberFrame window;
    // With 2 as the last argument hexadecimal entries come out four digits wide, 5 as 0x0005. The
    // combos further down pass 0 there and get the short form, such as 0x5.
    auto* combo = new editor::VComboBox(0xFFFF, 2, 2);
    ASSERT_TRUE(combo->Create(window.panel, 1300, wxPoint(10, 10), wxSize(200, 32)));
    for (const char* entry : { "5", "200", "* (Null Address)" })
        combo->Append(entry);
    // A selection is made first because the base change rewrites the entries and must leave the
    // same one chosen. 200 is 12 * 16 + 8, hence 0x00C8 in both the list and the field.
    combo->SetSelection(1);
    combo->SetUpperCaseHex(true);
    combo->SetNumberBase(16);
    EXPECT_EQ(combo->GetString(0), "0x0005");
    EXPECT_EQ(combo->GetString(1), "0x00C8");
    // An entry that doesn't begin with a number is left as it is.
    EXPECT_EQ(combo->GetString(2), "* (Null Address)");
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(combo->GetValue(), "0x00C8");
    combo->SetNumberBase(10);
    // The padding belongs to the hexadecimal form; back in base 10 the entry has no leading zeros.
    EXPECT_EQ(combo->GetString(1), "200");

    auto* units = new editor::VComboBox(0xFFFF, 2, 0);
    ASSERT_TRUE(units->Create(window.panel, 1301, wxPoint(10, 60), wxSize(200, 32)));
    // Only the leading number is converted: 10 becomes 0xa, and the unit after it is kept.
    units->Append("10 ms");
    units->ChangeValue("10 ms");
    units->SetNumberBase(16);
    EXPECT_EQ(units->GetString(0), "0xa ms");
    EXPECT_EQ(units->GetValue(), "0xa ms"); // the typed text counted as the entry it begins

    // A typed number that begins no entry is converted where it stands, nothing gets selected.
    auto* typed = new editor::VComboBox(0xFFFF, 2, 0);
    ASSERT_TRUE(typed->Create(window.panel, 1303, wxPoint(10, 110), wxSize(200, 32)));
    typed->Append("5");
    // 77 is 4 * 16 + 13, so the field has to show 0x4d although the list holds nothing but 5.
    typed->ChangeValue("77");
    typed->SetNumberBase(16);
    EXPECT_EQ(typed->GetString(0), "0x5");
    EXPECT_EQ(typed->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(typed->GetValue(), "0x4d");

    // The typed beginning of an entry counts as that entry.
    auto* partial = new editor::VComboBox(0xFFFF, 2, 0);
    ASSERT_TRUE(partial->Create(window.panel, 1305, wxPoint(220, 110), wxSize(120, 32)));
    partial->Append("10 ms");
    // Converted by itself this would become 0x1. As the beginning of "10 ms" it selects that
    // entry, and the field takes over the entry's full converted text.
    partial->ChangeValue("1");
    partial->SetNumberBase(16);
    EXPECT_EQ(partial->GetSelection(), 0);
    EXPECT_EQ(partial->GetValue(), "0xa ms");

    // The base it already has changes nothing: a typed beginning stays as it was typed.
    auto* same = new editor::VComboBox(0xFFFF, 2, 0);
    ASSERT_TRUE(same->Create(window.panel, 1306, wxPoint(220, 160), wxSize(120, 32)));
    same->Append("10 ms");
    // The base is set before the typing, so the call after ChangeValue asks for the base already
    // in use. The typed 0x begins the entry 0xa ms, so a conversion would have selected it.
    same->SetNumberBase(16);
    same->ChangeValue("0x");
    same->SetNumberBase(16);
    EXPECT_EQ(same->GetString(0), "0xa ms");
    EXPECT_EQ(same->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(same->GetValue(), "0x");
}

TEST(NumberCombo, TypedNumberSelectsTheMatchingEntryWhenLeaving)
{
    NumberFrame window;
    auto* combo = new editor::VComboBox(0xFFFF, 2, 0);
    ASSERT_TRUE(combo->Create(window.panel, 1302, wxPoint(10, 10), wxSize(200, 32)));
    for (const char* entry : { "* (Null Address)", "5", "10", "20" })
        combo->Append(entry);

    // what leaving the field and Enter do, without moving the focus
    combo->ChangeValue("0x0A");
    // Entries are matched by value, not by spelling: 0x0A is ten, so the entry "10" at index 2 is
    // selected and its text replaces the typed one.
    combo->OnFocusLeft();
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetValue(), "10");
    combo->OnFocusLeft(); // leaving the chosen entry again tells nobody
    EXPECT_EQ(combo->GetSelection(), 2);

    // No entry has this value, so the selection made before is given up and the typed text stays.
    // The parent still hears of the changed value.
    combo->ChangeValue("77");
    combo->OnFocusLeft();
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(combo->GetValue(), "77");

    combo->ChangeValue("31");
    combo->OnEnterTyped(); // no entry: Enter goes on to the parent
    pumpFor(50);
    const std::vector<int> messages = window.messages();
    // The first message comes from choosing 10, the second from 77, the third from Enter. The
    // repeated leaving in between adds nothing, which is why the whole sequence is compared.
    EXPECT_EQ(messages, (std::vector<int> { editor::kMsgValueChanged, editor::kMsgValueChanged, editor::kMsgEnterTyped }));
    // A value change carries the control's id, which lets a parent tell several boxes apart.
    EXPECT_EQ(window.posted[0].value, 1302);
    EXPECT_EQ(window.posted[2].sender, combo);
    saveScreenshot(window.frame, "number-combo");
}

// Enter on either keyboard ends the typing as OnEnterTyped does, any other key goes on to the box;
// without the no-reformat bits the typed number is first rewritten in the box's base.
TEST(NumberCombo, EnterKeysRewriteTheTypedNumberAndTellTheParent)
{
    NumberFrame window;
    // Clears bits 1 to 5 of the flags, leaving 0xFFC1, so that this box does rewrite typed
    // numbers, unlike the ones made with 0xFFFF.
    auto* combo = new editor::VComboBox(0xFFFFu & ~0x3Eu, 2, 0);
    ASSERT_TRUE(combo->Create(window.panel, 1304, wxPoint(10, 10), wxSize(200, 32)));
    combo->Append("5");
    // Sends the key through the box's event handler, so the routing of the key is tested along
    // with what Enter does.
    const auto press = [combo](int key) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    };
    combo->ChangeValue("0x4D");
    // An ordinary key must not end the typing: the text keeps its hexadecimal form until Enter is
    // pressed.
    press('7');
    EXPECT_EQ(combo->GetValue(), "0x4D");
    press(WXK_RETURN);
    // 0x4D is 4 * 16 + 13, rewritten as 77 in the box's base 10.
    EXPECT_EQ(combo->GetValue(), "77");
    combo->ChangeValue("0x1F");
    press(WXK_NUMPAD_ENTER);
    EXPECT_EQ(combo->GetValue(), "31");
    ASSERT_TRUE(pumpUntil([&window] { return window.posted.size() >= 2; }));
    // One message for each Enter key and none for the 7, so both keyboards look the same to the
    // parent.
    EXPECT_EQ(window.messages(), (std::vector<int> { editor::kMsgEnterTyped, editor::kMsgEnterTyped }));
    EXPECT_EQ(window.posted[0].sender, combo);
}

} // namespace
