// The scenario editor over a database read from a DBC file, its scenarios stored in the database's
// lists in memory: names, rows, check boxes, typed cycle times and what OK stores.
#include "editor/tooldialogs/scenario_dialog.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "mfc/tests/list_layout_words.h"
#include "platform/ui/ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <functional>
#include <map>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

// Three messages with the ids 1 to 3, each of 8 bytes with a single 8-bit signal. The text carries
// no cycle times; the fixture supplies those in its own rows.
const char kScenarioDbc[] = R"(BU_: N1 N2
BO_ 1 Fast: 8 N1
 SG_ F : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2 Slow: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
BO_ 3 Event: 8 N2
 SG_ E : 0|8@1+ (1,0) [0|255] "" N1
)";

/// The scenarios' attribute operations on the database's lists.
class MemoryScenarios : public VSgbScenarioDocument
{
public:
    // Only a reference is kept, so the database has to outlive the store.
    explicit MemoryScenarios(VSgbDatabase& database)
        : mDatabase(database)
    {
    }
    VSgbDatabase& GetDatabase() override { return mDatabase; }
    bool IsReadOnly() const override { return readOnly; }
    VAttrDefAd* CreateAttrDef() override
    {
        // The definition is entered in the database's list while it still has no properties; those
        // arrive in a separate AssignAttrDef call.
        auto* definition = new VAttrDefAd(nullptr, mDatabase);
        mDatabase.GetAttrDefList().AddDataAd(*definition);
        return definition;
    }
    // The properties are copied into the existing object, so the pointer returned by CreateAttrDef
    // and the list entry stay valid.
    void AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties) override { definition = properties; }
    void SetAttributeValue(VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text) override
    {
        // A value has to be reachable from three sides: it knows its object, stands in the
        // database's value list and is registered with its definition.
        auto* value = new VAttrValAd(object, definition, number, text, nullptr, mDatabase);
        value->SetObjectAd(&object);
        mDatabase.GetAttrValList().AddDataAd(*value);
        definition.AddValue(*value);
    }
    void DeleteAttrDef(VAttrDefAd& definition) override
    {
        // The values are collected first because removing them inside the loop would change the
        // list being walked. They are removed before the definition they refer to.
        std::vector<VAttrValAd*> values;
        for (VAttrValAd* value : mDatabase.GetAttrValList())
            if (&value->GetAttrDefAd() == &definition)
                values.push_back(value);
        for (VAttrValAd* value : values)
            mDatabase.GetAttrValList().RemoveDataAd(*value);
        mDatabase.GetAttrDefList().RemoveDataAd(definition);
    }
    bool DeferUpdates(bool) override { return false; }
    // The count lets a test tell an OK that stored something from one that was refused.
    void ScenariosSaved() override { ++saves; }

    bool readOnly = false;
    int saves = 0;

private:
    VSgbDatabase& mDatabase;
};

// Fixture with a fresh database, a store over it and three analysed messages. Tests call the
// dialog's handlers directly or click its controls, then compare the dialog's state, the message
// boxes recorded in ui, and the scenarios read back from the database.
class ScenarioEditor : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        testing::DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kScenarioDbc, "scenarios.dbc"), 0);
        // The index by name lets the tests address messages without relying on the order in which
        // the file was read.
        for (VMessageAd* message : database.GetMessageList())
            messages[message->GetName()] = message;
        // Fast 10 ms, Slow 100 ms, Event without a cycle time.
        bus = { { messages["Fast"], "Fast", 10, "Periodic" }, { messages["Slow"], "Slow", 100, "Periodic" },
            { messages["Event"], "Event", 0, "Spontaneous" } };
    }
    // The dialog is created modeless, so no modal loop blocks the test and its handlers can be
    // called one after the other. Opening it again reads what earlier dialogs left in the
    // database.
    std::unique_ptr<VSgbScenarioEditDialog> Open()
    {
        auto dialog = std::make_unique<VSgbScenarioEditDialog>(store, bus, nullptr);
        EXPECT_TRUE(dialog->CreateModeless());
        return dialog;
    }
    /// The stored entries of the scenario, by message name; empty without a definition.
    std::map<std::string, int> Stored(const std::string& name)
    {
        std::map<std::string, int> entries;
        // An empty result can therefore mean that the scenario does not exist or that it has no
        // entries; a test that needs to tell them apart must look up the definition itself.
        if (!database.FindAttrDefsByName(8, MakeScenarioAttrDefName(name)))
            return entries;
        // A second manager is loaded from the database by name, so the result shows what was
        // really stored and not what the dialog still holds. An inactive message appears with -1.
        VSgbScenarioManager stored(database, name);
        for (const auto& [message, cycle] : stored.GetCycleTimes())
            entries[message->GetName()] = cycle;
        return entries;
    }
    /// Answers the name questions with the texts in turn.
    static wxt::DialogAnswerer NameAnswers(std::vector<std::string>& names)
    {
        // The vector is captured by reference and consumed from the front, so it must live as long
        // as the returned answerer. Callers keep the answerer in a local, since it answers only
        // while it exists.
        return wxt::DialogAnswerer("scenario_names", [&names](wxDialog* dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSimpleEditDialog::kText));
            ASSERT_NE(edit, nullptr);
            // With no names left, the question is cancelled, so an unexpected extra one ends
            // instead of leaving the test stuck in its modal loop.
            if (names.empty())
                return dialog->EndModal(wxID_CANCEL);
            edit->SetValue(wxString::FromUTF8(names.front()));
            // The name is taken off before the click, so a further question raised by that click
            // would already get the next one.
            names.erase(names.begin());
            wxt::clickButton(dialog, wxID_OK);
        });
    }
    void Select(VSgbScenarioEditDialog& dialog, std::initializer_list<const char*> names)
    {
        CGridListCheckBox& list = dialog.List();
        // Every row loses selection and focus first, since states from an earlier call would
        // otherwise add to the new ones. An empty name list thus means that nothing is selected.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        bool first = true;
        for (const char* name : names) {
            const int row = dialog.RowOf(name);
            ASSERT_GE(row, 0) << name;
            // The first name also gets the focus, so the order of the names matters: with {
            // "Slow", "Fast" } both rows are selected and Slow is the focused one that OnAdoptRows
            // copies from.
            list.SetItemState(row, LVIS_SELECTED | (first ? LVIS_FOCUSED : 0u), LVIS_SELECTED | LVIS_FOCUSED);
            first = false;
        }
    }

    VSgbDatabase database;
    // Declared after the database because its initializer binds to it; members are built in the
    // order of their declaration.
    MemoryScenarios store { database };
    std::map<std::string, VMessageAd*> messages;
    std::vector<VSgbScenarioBusMessage> bus;
};

// The editor as it opens over the three messages, the name question of New, and the editor after the
// named scenario made one row inactive, each as a person sees it.
TEST_F(ScenarioEditor, LayoutTables)
{
    const auto table = [](const char* name) { return std::string(QOR_TEST_DATA "/layouts/") + name; };
    auto dialog = Open();
    dialog->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, table("scenario_editor.txt")));
    int asked = 0;
    // The name box exists only inside OnNew's modal call, so its layout has to be compared in the
    // answerer. That happens before any text is typed and covers the box as it opens.
    wxt::DialogAnswerer answer("scenario_name_layout", [&](wxDialog* box) {
        ++asked;
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*box, table("scenario_name_dialog.txt")));
        dynamic_cast<wxTextCtrl*>(box->FindWindow(VSimpleEditDialog::kText))->SetValue("Winter");
        wxt::clickButton(box, wxID_OK);
    });
    dialog->OnNew();
    EXPECT_EQ(asked, 1);
    // The last table is taken with Slow still selected and inactive, so it covers the row's
    // changed cells as well as the enabled buttons.
    Select(*dialog, { "Slow" });
    dialog->OnInactiveRows();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, table("scenario_editor_named.txt")));
}

// OK on the name question without a name keeps the question open; a name then ends it.
TEST_F(ScenarioEditor, OkWithoutANameKeepsTheNameQuestionOpen)
{
    auto dialog = Open();
    bool openAfterEmptyOk = false;
    // Both clicks happen in one callback. After the empty OK the box must still be modal; the
    // second OK then ends the same box, which is why the answerer counts one question and not two.
    wxt::DialogAnswerer answer("scenario_name_empty", [&](wxDialog* box) {
        auto* edit = dynamic_cast<wxTextCtrl*>(box->FindWindow(VSimpleEditDialog::kText));
        ASSERT_NE(edit, nullptr);
        edit->SetValue("");
        wxt::clickButton(box, wxID_OK);
        openAfterEmptyOk = box->IsModal();
        edit->SetValue("Winter");
        wxt::clickButton(box, wxID_OK);
    });
    dialog->OnNew();
    EXPECT_EQ(answer.count(), 1);
    EXPECT_TRUE(openAfterEmptyOk);
    EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "Winter" }));
}

TEST_F(ScenarioEditor, NewNamesTheUnnamedScenarioAndOkStoresIt)
{
    auto dialog = Open();
    // With nothing stored the editor starts with one unnamed scenario, listed as "---". It cannot
    // be deleted through the button or edited until it has a name.
    EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "---" }));
    EXPECT_FALSE(dialog->FindWindow(VSgbScenarioEditDialog::kDelete)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(VSgbScenarioEditDialog::kInactive)->IsEnabled()) << "nothing to edit unnamed";
    CGridListCheckBox& list = dialog->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    // A row without an entry shows the default marked "*", its box set when the default is above 0.
    EXPECT_EQ(list.GetItemText(dialog->RowOf("Fast"), 1), "10*");
    EXPECT_EQ(list.GetItemText(dialog->RowOf("Fast"), 2), "10");
    EXPECT_TRUE(list.GetCheck(dialog->RowOf("Fast")));
    // Event has a default of 0, so its box starts clear, unlike that of Fast with 10.
    EXPECT_FALSE(list.GetCheck(dialog->RowOf("Event")));
    wxt::saveScreenshot(dialog.get(), "scenario_editor");

    std::vector<std::string> names { "Winter" };
    auto answers = NameAnswers(names);
    // The current scenario has no name yet, so New gives it one. Only a New on a named scenario
    // adds another entry to the list.
    dialog->OnNew();
    EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "Winter" })) << "named, not added";
    EXPECT_FALSE(dialog->FindWindow(VSgbScenarioEditDialog::kDelete)->IsEnabled()) << "not stored yet";
    EXPECT_TRUE(dialog->FindWindow(VSgbScenarioEditDialog::kInactive)->IsEnabled());
    Select(*dialog, { "Slow" });
    dialog->OnInactiveRows();
    // An inactive row shows "0", but the entry behind it is -1, as the stored result below
    // confirms. Fast and Event keep their defaults and so store no entry.
    EXPECT_EQ(list.GetItemText(dialog->RowOf("Slow"), 1), "0");
    EXPECT_FALSE(list.GetCheck(dialog->RowOf("Slow")));
    dialog->OnOK();
    EXPECT_EQ(Stored("Winter"), (std::map<std::string, int> { { "Slow", -1 } }));
    EXPECT_EQ(store.saves, 1);
}

TEST_F(ScenarioEditor, NamesAreCheckedAndTakenOnesRefused)
{
    struct Case
    {
        std::string name;
        std::string refusal; // empty: accepted
    };
    const std::string invalid = "Please enter a valid name \nfor the current scenario!\nValid characters: A-Z a-z 0-9 _\nMaximum length: 20 characters";
    const std::string taken = "A scenario of that name already exists!\nPlease enter another name.";
    // The cases share one dialog and build on each other: "Second_1" is free the first time and
    // taken the second. The strings of 20 and 21 characters sit on either side of the length
    // limit.
    const Case cases[] = {
        { std::string(20, 'A'), "" },
        { std::string(21, 'B'), invalid },
        { "with blank", invalid },
        { "with-hyphen", invalid },
        { "Second_1", "" },
        { "Second_1", taken },
    };
    auto dialog = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case supplies exactly one name. If a refusal led to another question, it would find
        // the vector empty and be cancelled.
        std::vector<std::string> names { c.name };
        auto answers = NameAnswers(names);
        // Messages accumulate in ui across the cases, so the number before the call shows whether
        // this case added one.
        const std::size_t before = ui.texts().size();
        const std::vector<std::string> scenarios = dialog->ScenarioNames();
        dialog->OnNew();
        if (c.refusal.empty()) {
            EXPECT_EQ(ui.texts().size(), before);
            EXPECT_EQ(dialog->Current()->GetName(), c.name);
        } else {
            ASSERT_EQ(ui.texts().size(), before + 1);
            EXPECT_EQ(ui.texts().back(), c.refusal);
            EXPECT_EQ(dialog->ScenarioNames(), scenarios);
        }
    }
    // Two accepted names give two scenarios: the twenty letters named the unnamed one, and
    // "Second_1" was added.
    EXPECT_EQ(dialog->ScenarioNames().size(), 2u);
}

TEST_F(ScenarioEditor, RenameAndDeleteAStoredScenario)
{
    // The scenario is stored through the manager without the dialog, so the editor below meets it
    // as one that already existed.
    VSgbScenarioManager stored(database);
    stored.SetName("Summer");
    stored.SetCycleTime(*messages["Fast"], 20);
    stored.SetInactive(*messages["Event"]);
    stored.Save(store);
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "Summer" }));
        EXPECT_EQ(dialog->List().GetItemText(dialog->RowOf("Fast"), 1), "20") << "its own entry, no mark";
        // Delete is enabled here because Summer came from the database, in contrast to a scenario
        // just named in the open editor.
        EXPECT_TRUE(dialog->FindWindow(VSgbScenarioEditDialog::kDelete)->IsEnabled());
        std::vector<std::string> names { "Autumn" };
        auto answers = NameAnswers(names);
        dialog->OnRename();
        dialog->OnOK();
    }
    // Renaming must leave nothing under the old name and carry all entries over, the inactive mark
    // (-1) of Event included.
    EXPECT_TRUE(Stored("Summer").empty());
    EXPECT_EQ(Stored("Autumn"), (std::map<std::string, int> { { "Fast", 20 }, { "Event", -1 } }));
    {
        auto dialog = Open();
        // Removing the last scenario leaves an unnamed one in its place, so the editor has a
        // current scenario throughout.
        dialog->OnDelete();
        EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "---" })) << "an unnamed one instead";
        EXPECT_FALSE(dialog->FindWindow(VSgbScenarioEditDialog::kDelete)->IsEnabled());
        std::vector<std::string> names { "Autumn" };
        auto answers = NameAnswers(names);
        dialog->OnNew();
        EXPECT_EQ(ui.texts().back(), "A scenario of that name already exists!\nPlease enter another name.")
            << "a deleted name stays taken while the editor is open";
        // The refused name left the replacement unnamed and without entries, so this OK stores the
        // deletion alone.
        dialog->OnOK();
    }
    EXPECT_TRUE(Stored("Autumn").empty());
}

// Name... on a stored scenario: its own name again changes nothing and asks nothing, a free name
// renames it, the name of the other scenario is refused and leaves both as they were.
TEST_F(ScenarioEditor, RenamingToTheNameOfAnotherScenarioIsRefused)
{
    const std::string taken = "A scenario of that name already exists!\nPlease enter another name.";
    struct Case
    {
        const char* typed;
        const char* refusal; // nullptr: nothing shown
        std::vector<std::string> names;
    };
    // The first of the expected names is also the one the current scenario must have afterwards;
    // the checks below rely on that order.
    const Case cases[] = {
        { "Winter", taken.c_str(), { "Summer", "Winter" } },
        { "Summer", nullptr, { "Summer", "Winter" } },
        { "Autumn", nullptr, { "Autumn", "Winter" } },
    };
    // The two scenarios differ in their cycle time for Fast, 20 and 30, so a mix-up of their
    // entries would show in the stored results.
    for (const auto& [name, cycle] : { std::pair<const char*, int> { "Summer", 20 }, { "Winter", 30 } }) {
        VSgbScenarioManager stored(database);
        stored.SetName(name);
        stored.SetCycleTime(*messages["Fast"], cycle);
        stored.Save(store);
    }
    // The cases that change nothing come first: each opens the editor over what the last one stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = Open();
        dialog->OnScenarioChosen("Summer");
        ASSERT_EQ(dialog->Current()->GetName(), "Summer");
        std::vector<std::string> typed { c.typed };
        auto answers = NameAnswers(typed);
        const std::size_t before = ui.texts().size();
        // The click goes through the button itself instead of calling OnRename, so the test also
        // covers the connection between the two.
        ASSERT_TRUE(wxt::clickButton(dialog.get(), VSgbScenarioEditDialog::kName));
        // The name box appears once in every case. A refusal shows only as an additional message
        // in ui.
        EXPECT_EQ(answers.count(), 1);
        if (c.refusal) {
            ASSERT_EQ(ui.texts().size(), before + 1);
            EXPECT_EQ(ui.texts().back(), c.refusal);
        } else {
            EXPECT_EQ(ui.texts().size(), before);
        }
        EXPECT_EQ(dialog->ScenarioNames(), c.names);
        EXPECT_EQ(dialog->Current()->GetName(), c.names.front());
        dialog->OnOK();
        dialog.reset();
        const std::string renamed = c.names.front();
        // The 20 of Fast must be found under the resulting name, whether that is still Summer or
        // now Autumn.
        EXPECT_EQ(Stored(renamed), (std::map<std::string, int> { { "Fast", 20 } }));
        EXPECT_EQ(Stored("Winter"), (std::map<std::string, int> { { "Fast", 30 } }));
        // Only the Autumn case gives up the old name; in the other two, Summer is itself the
        // scenario just checked.
        if (renamed != "Summer")
            EXPECT_TRUE(Stored("Summer").empty());
    }
}

// Choosing a stored scenario offers Delete unless the database is read-only.
TEST_F(ScenarioEditor, DeleteIsOfferedForEachStoredScenarioChosen)
{
    for (const char* name : { "Summer", "Winter" }) {
        VSgbScenarioManager stored(database);
        stored.SetName(name);
        stored.SetCycleTime(*messages["Fast"], 20);
        stored.Save(store);
    }
    for (bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        // Set before the dialog opens, so it applies from the start. Stored scenarios can still be
        // opened and chosen in a read-only database; only Delete has to stay disabled.
        store.readOnly = readOnly;
        auto dialog = Open();
        ASSERT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "Summer", "Winter" }));
        // Winter comes first so that Summer is chosen while another scenario is current, and the
        // button has to be right after each switch.
        for (const char* name : { "Winter", "Summer" }) {
            SCOPED_TRACE(name);
            dialog->OnScenarioChosen(name);
            EXPECT_EQ(dialog->Current()->GetName(), name);
            EXPECT_EQ(dialog->FindWindow(VSgbScenarioEditDialog::kDelete)->IsEnabled(), !readOnly);
        }
    }
}

TEST_F(ScenarioEditor, TypedCycleTimes)
{
    struct Case
    {
        const char* typed;
        bool hasEntry;
        int entry;
        const char* shown;
    };
    // Zero means inactive, stored as -1 and shown as "0". Negative numbers and plain text leave no
    // entry, so the marked default "10*" stays. Leading digits count, which makes "12xy" 12.
    const Case cases[] = {
        { "0", true, -1, "0" },
        { "-5", false, 0, "10*" },
        { "abc", false, 0, "10*" },
        { "12xy", true, 12, "12" },
        { "250", true, 250, "250" },
    };
    auto dialog = Open();
    std::vector<std::string> names { "Typed" };
    auto answers = NameAnswers(names);
    dialog->OnNew();
    const int row = dialog->RowOf("Fast");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Select(*dialog, { "Fast" });
        // Resetting before each case removes the entry of the one before; otherwise a rejected
        // text could pass or fail on a leftover value.
        dialog->OnResetRows();
        ASSERT_FALSE(dialog->Current()->HasEntry(*messages["Fast"]));
        dialog->OnCycleTimeTyped(row, c.typed);
        EXPECT_EQ(dialog->Current()->HasEntry(*messages["Fast"]), c.hasEntry);
        // Cases without an entry carry a 0 that is only a filler, so the cycle time is compared
        // only where an entry is expected.
        if (c.hasEntry)
            EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Fast"]), c.entry);
        EXPECT_EQ(dialog->List().GetItemText(row, 1), c.shown);
    }
    // A row outside the list takes the text for no message.
    const auto entries = [&] {
        std::map<std::string, int> times;
        // Missing entries are recorded as -2, because -1 already stands for an inactive message
        // and the two must not look alike.
        for (const auto& [name, message] : messages)
            times[name] = dialog->Current()->HasEntry(*message) ? dialog->Current()->GetCycleTime(*message) : -2;
        return times;
    };
    const std::map<std::string, int> before = entries();
    // The rows just before and just after the list: -1, which is also RowOf's answer for an
    // unlisted message, and 3 with three rows.
    for (const int outside : { -1, dialog->List().GetItemCount() }) {
        SCOPED_TRACE(outside);
        dialog->OnCycleTimeTyped(outside, "30");
        EXPECT_EQ(entries(), before);
    }
}

// A second click on a cycle-time cell opens its edit box; the time typed there is taken with Return,
// and the box goes after the key's event without taking the dialog down.
TEST_F(ScenarioEditor, ACycleTimeTypedInItsCellIsTakenWithReturn)
{
    auto dialog = Open();
    std::vector<std::string> names { "Clicked" };
    auto answers = NameAnswers(names);
    dialog->OnNew();
    CGridListCheckBox& list = dialog->List();
    const int row = dialog->RowOf("Slow");
    Select(*dialog, { "Slow" });
    // Simulated keys go to whichever window has the focus, so the list has to own it before the
    // cell is clicked.
    ASSERT_TRUE(wxt::focusForTyping(list.viewport()));
    list.HandleCellClick(row, VSgbScenarioEditDialog::kColumnCycleTime);
    list.HandleCellClick(row, VSgbScenarioEditDialog::kColumnCycleTime);
    wxUIActionSimulator sim;
    // The box does not have to be there right after the second click, so events are pumped until
    // it exists and then until it has the focus.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return list.GetInPlaceEdit() != nullptr; }));
    // The weak reference turns null when the window is destroyed. A plain pointer could not show
    // that and would dangle in the wait below.
    wxWeakRef<wxWindow> box(list.GetInPlaceEdit());
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box.get(); }));
    // Selecting the present content makes the typed digits replace it instead of being added to
    // it.
    list.GetInPlaceEdit()->SelectAll();
    sim.Text("25");
    // The keys arrive through the event queue, so the text has to be complete before Return is
    // sent; otherwise a part of it could be taken.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return list.GetInPlaceEdit() && list.GetInPlaceEdit()->GetValue() == "25"; }));
    sim.Char(WXK_RETURN);
    // The box outlives the Return key's own event, so its disappearance is waited for and not
    // expected at once.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !box; }));
    EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
    ASSERT_TRUE(dialog->Current()->HasEntry(*messages["Slow"]));
    EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Slow"]), 25);
    EXPECT_EQ(list.GetItemText(row, VSgbScenarioEditDialog::kColumnCycleTime), "25");
}

TEST_F(ScenarioEditor, CheckBoxesOfSelectedRowsFollowTheClickedOne)
{
    auto dialog = Open();
    std::vector<std::string> names { "Boxes" };
    auto answers = NameAnswers(names);
    dialog->OnNew();
    CGridListCheckBox& list = dialog->List();
    Select(*dialog, { "Fast", "Slow" });
    // SetCheck reaches the dialog like a click does. Only Fast is switched, yet Slow becomes
    // inactive too because it is also selected.
    list.SetCheck(dialog->RowOf("Fast"), false);
    EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Fast"]), -1);
    EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Slow"]), -1) << "the other selected row follows";
    EXPECT_FALSE(list.GetCheck(dialog->RowOf("Slow")));
    // Switching on gives each selected row its own default, 10 and 100, and does not copy the
    // clicked row's time to the others.
    list.SetCheck(dialog->RowOf("Fast"), true);
    EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Fast"]), 10) << "its default";
    EXPECT_EQ(dialog->Current()->GetCycleTime(*messages["Slow"]), 100) << "its own default";

    // A message without a default cannot be switched on without a time: the note and the cell's editor.
    Select(*dialog, { "Event" });
    // With a default of 0 there is no time to activate Event with, so no entry is made. The dialog
    // shows the note and opens the cell for a time to be typed.
    list.SetCheck(dialog->RowOf("Event"), true);
    EXPECT_EQ(dialog->NoteText(), "Note: to activate, enter a cycle time > 0!");
    EXPECT_FALSE(dialog->Current()->HasEntry(*messages["Event"]));
    EXPECT_NE(list.GetInPlaceEdit(), nullptr);
}

TEST_F(ScenarioEditor, ButtonsNeedTheirSelectionAndAdoptCopiesTheFocusedRow)
{
    auto dialog = Open();
    std::vector<std::string> names { "Adopted" };
    auto answers = NameAnswers(names);
    dialog->OnNew();
    struct Case
    {
        void (VSgbScenarioEditDialog::*handler)();
        std::initializer_list<const char*> rows;
        const char* note;
    };
    // Reset and Inactive need at least one selected row, Adopt at least two, as it copies from one
    // row to the others. A refusal shows a note and must leave the scenario without entries.
    const Case refused[] = {
        { &VSgbScenarioEditDialog::OnResetRows, {}, "Note: no message selected!" },
        { &VSgbScenarioEditDialog::OnInactiveRows, {}, "Note: no message selected!" },
        { &VSgbScenarioEditDialog::OnAdoptRows, { "Fast" }, "Note: select more than one message!" },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.note);
        Select(*dialog, c.rows);
        (dialog.get()->*c.handler)();
        EXPECT_EQ(dialog->NoteText(), c.note);
        EXPECT_TRUE(dialog->Current()->GetCycleTimes().empty());
    }
    // The time is set directly in the manager; Slow is named first below, so it has the focus and
    // becomes the source.
    dialog->Current()->SetCycleTime(*messages["Slow"], 40);
    Select(*dialog, { "Slow", "Fast", "Event" });
    dialog->OnAdoptRows();
    // All three end at 40, Event included, although it has no default of its own.
    for (const char* name : { "Slow", "Fast", "Event" })
        EXPECT_EQ(dialog->Current()->GetCycleTime(*messages[name]), 40) << name;
    // Slow is left out of the selection, so its entry must survive the reset of the other two.
    Select(*dialog, { "Fast", "Event" });
    dialog->OnResetRows();
    EXPECT_FALSE(dialog->Current()->HasEntry(*messages["Fast"]));
    EXPECT_TRUE(dialog->Current()->HasEntry(*messages["Slow"]));
}

// Deleting the unnamed scenario asks only when it holds entries; Cancel keeps them, OK clears them.
TEST_F(ScenarioEditor, DeletingTheUnnamedScenarioAsksWhenItHoldsEntries)
{
    const std::string question = "Do you really want to delete\nthe unnamed scenario?";
    struct Case
    {
        const char* name;
        bool entries;
        int answer;
        bool asked;
        bool kept;
    };
    // The first case prepares Cancel although no question is expected; the scenario stays empty
    // either way, so only the missing message tells that nothing was asked.
    const Case cases[] = {
        { "no entries", false, platform::ui::IDCANCEL, false, false },
        { "entries, cancelled", true, platform::ui::IDCANCEL, true, true },
        { "entries, confirmed", true, platform::ui::IDOK, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own dialog and none presses OK, so the entries never reach the
        // database and cannot affect the next case.
        auto dialog = Open();
        if (c.entries)
            dialog->Current()->SetInactive(*messages["Fast"]);
        // The recorded messages are cleared so that the whole list can be compared with the single
        // question below.
        ui.clear();
        ui.answer(c.answer);
        dialog->OnDelete();
        EXPECT_EQ(ui.texts() == std::vector<std::string> { question }, c.asked);
        EXPECT_EQ(dialog->Current()->HasEntry(*messages["Fast"]), c.kept);
        EXPECT_EQ(dialog->ScenarioNames(), (std::vector<std::string> { "---" }));
    }
}

TEST_F(ScenarioEditor, CommentLinesKeepTheirFirst99Characters)
{
    auto dialog = Open();
    std::vector<std::string> names { "Commented" };
    auto answers = NameAnswers(names);
    dialog->OnNew();
    auto* comment = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSgbScenarioEditDialog::kComment));
    ASSERT_NE(comment, nullptr);
    // SetValue sends the text event that typing would, so the comment is taken over at once. The
    // 120 characters of the first line are cut to 99, the short second line stays whole, and the
    // line break becomes CR LF.
    comment->SetValue(wxString(std::string(120, 'x')) + "\nsecond");
    EXPECT_EQ(dialog->Current()->GetComment(), std::string(99, 'x') + "\r\nsecond");
    dialog->OnOK();
    // The comment is kept at the scenario's attribute definition, so it is read from there after
    // OK.
    ASSERT_NE(database.FindAttrDefsByName(8, MakeScenarioAttrDefName("Commented")), nullptr);
    EXPECT_EQ(database.FindAttrDefsByName(8, MakeScenarioAttrDefName("Commented"))->GetComment(), std::string(99, 'x') + "\r\nsecond");
}

TEST_F(ScenarioEditor, OkRefusesAnUnnamedScenarioWithEntriesAndReadOnlyStartsNothing)
{
    {
        auto dialog = Open();
        // An entry without a scenario name could not be stored under anything, so OK has to insist
        // on a name first.
        dialog->Current()->SetInactive(*messages["Fast"]);
        dialog->OnOK();
        ASSERT_FALSE(ui.texts().empty());
        // rfind with position 0 matches only at the start of the text, so this checks the
        // beginning of the message and not its full wording.
        EXPECT_EQ(ui.texts().back().rfind("Please enter a valid name", 0), 0u);
        EXPECT_EQ(store.saves, 0) << "nothing stored";
    }
    store.readOnly = true;
    VSgbScenarioEditDialog dialog(store, bus, nullptr);
    // Nothing is stored and the database is read-only, so DoModal shows the message and returns 0
    // without opening the editor. That lets the test call it without an answerer.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(ui.texts().back(), "No scenarios defined and \ndatabase is write-protected!");
}

// New and Rename ask for the name in a box of their own caption, prompt and label.
TEST_F(ScenarioEditor, NewAndRenameAskWithTheirOwnTexts)
{
    struct Texts
    {
        std::string caption;
        std::string prompt;
        std::string label;
        bool operator==(const Texts&) const = default;
    };
    auto dialog = Open();
    const struct
    {
        const char* command;
        std::function<void()> run;
        Texts expected;
    } rows[] = {
        { "New", [&] { dialog->OnNew(); },
            { "Timing Analysis - New Scenario", "Enter a name for the new scenario.", "Name:" } },
        { "Rename", [&] { dialog->OnRename(); },
            { "Timing Analysis - Rename Scenario", "Enter another name for the scenario.", "New name:" } },
    };
    // The rows run in order on one dialog: New names the unnamed scenario "Named", and Rename then
    // gets the same name again, which is accepted because it is the scenario's own.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        Texts shown;
        // The texts are copied while the box is open, since it is gone once the command returns. A
        // control that is not found leaves its text empty, and the comparison below fails.
        wxt::DialogAnswerer answer("scenario_name_texts", [&](wxDialog* box) {
            shown.caption = box->GetTitle().utf8_string();
            for (auto [id, text] : { std::pair { VSimpleEditDialog::kPrompt, &shown.prompt },
                     std::pair { VSimpleEditDialog::kLabel, &shown.label } })
                if (wxWindow* window = box->FindWindow(id))
                    *text = window->GetLabel().utf8_string();
            auto* edit = dynamic_cast<wxTextCtrl*>(box->FindWindow(VSimpleEditDialog::kText));
            ASSERT_NE(edit, nullptr);
            edit->SetValue("Named");
            wxt::clickButton(box, wxID_OK);
        });
        row.run();
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(shown.caption, row.expected.caption);
        EXPECT_EQ(shown.prompt, row.expected.prompt);
        EXPECT_EQ(shown.label, row.expected.label);
    }
}

} // namespace
} // namespace editor
