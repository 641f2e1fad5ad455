// The explorer list's commands over a document: targets and enabling, one undo step per command,
// the comparison's caption, the trimmed context menu, the column commands and the plug-in range.
#include "editor/explorer/list_commands.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/export_objects.h"
#include "editor/document/export_prompts.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/viewdata/diff_data.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/adapters/relation_ad.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/view_factory.h"
#include "platform/ui/ui.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/utilities/filename_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// Level has the default 1 and a value of its own, 5, on M1 alone. Speed is linked into M1 alone
// and N2 is its one receiver. The tests on resetting, linking and receptions count from this
// state.
constexpr char kCommandsBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 Korvid__XXX
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BO_ 200 M2: 8 Korvid__XXX
BO_ 300 M3: 8 Korvid__XXX
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_ "Level" BO_ 100 5;
)";

using ProbeLog = std::vector<std::string>;

// A message row that records what the commands ask of it; refuseDelete makes its delete fail.
class ProbeMessage : public VSgbViewMessage
{
public:
    // The log is taken by reference, so the rows, the owner and the clones made from them write
    // into one list in the order of the calls. It has to outlive them all.
    ProbeMessage(VMessageAd& message, VSgbDatabaseDocument& document, ProbeLog& log)
        : VSgbViewMessage(message, document, 30)
        , mLog(log)
    {
    }
    using VSgbViewMessage::CanCompare;
    using VSgbViewMessage::CanEdit;
    using VSgbViewMessage::CreateDiffData;
    using VSgbViewMessage::Delete;
    // Editing is allowed for each probe, so whether Edit is enabled comes down to the selection.
    bool CanEdit() override { return true; }
    void EditProperties() override { mLog.push_back("edit " + GetData().GetName()); }
    bool CanEditMember() override { return editsMember; }
    void EditMember() override { mLog.push_back("edit member of " + GetData().GetName()); }
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override
    {
        // Zero means no refusal. Another value is returned as the validation result without
        // reaching the real delete, so the message stays and no done command is recorded for it.
        if (refuseDelete)
            return VValidationResultSet(VValidationResult(refuseDelete));
        return VSgbViewMessage::Delete(doneCommands);
    }
    bool CanOpenView() override { return !refuseView; }
    VSgbExplorerList* OpenView() override
    {
        // Logged before null is returned, so a test sees that the view was asked for although no
        // list comes of it. Open View beeps for that null.
        mLog.push_back("view " + GetData().GetName());
        return nullptr;
    }
    int GetStatusIconIndex(const VSgbCheckOptions*) override { return statusIcon; }
    // Accepts whatever row it is paired with, which leaves the number of selected rows to decide
    // whether Compare is enabled.
    bool CanCompare(VSgbViewDataRoot& /*other*/) override { return true; }
    std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewDataRoot& other) override
    {
        mLog.push_back("diff " + GetData().GetName() + " " + other.GetData().GetName());
        return std::make_unique<VSgbDiffData>();
    }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override
    {
        // The clone shares the log but starts with default flags: a refuseDelete or statusIcon set
        // on this probe does not carry over.
        mLog.push_back("clone " + GetData().GetName());
        return std::make_unique<ProbeMessage>(GetData(), GetDocument(), mLog);
    }

    int refuseDelete = 0;
    bool refuseView = false;
    bool editsMember = true;
    int statusIcon = 0;

private:
    ProbeLog& mLog;
};

class ListCommandsTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because Open needs it, and the commands come after Open
        // because they are built over the list that Open makes. The hooks are shared by the whole
        // process, so they start out empty here whatever ran before.
        ExplorerFixture::SetUp();
        Open(kCommandsBody, "commands.dbc");
        commands = std::make_unique<VSgbExplListCommands>(*list);
        ExplorerCommandHooks() = VSgbExplCommandHooks();
    }
    /// The signals linked into the message of that name.
    int SignalsOf(const std::string& message)
    {
        // Counts by name over all the message-signal links of the database. A name that no message
        // has gives 0, the same as a message without signals.
        int count = 0;
        for (VMessageSignalAd* relation : db().GetMessageSignalList())
            if (relation->GetMessageAd().GetName() == message)
                ++count;
        return count;
    }
    void TearDown() override
    {
        // The installed hooks capture locals of the finished test by reference, so they are
        // removed before anything else runs. The commands are dropped ahead of the list they were
        // built over, which goes in the base TearDown.
        ExplorerCommandHooks() = VSgbExplCommandHooks();
        TheClipboardManager().ClearCopyList();
        commands.reset();
        ExplorerFixture::TearDown();
    }
    /// The messages branch's list with probe rows instead of its own, an own probe as owner when asked.
    void ProbeRows(const std::vector<std::string>& names, bool probeOwner = false)
    {
        // Selecting the branch fills the list and gives it the folder as owner. The rows are then
        // swapped underneath it, so the cache has to be dropped or the list could go on using
        // views that were just destroyed.
        items->Select(Branch(VSgbExplBranch::Messages));
        rows->rows.clear();
        list->InvalidateCache();
        probes.clear();
        for (const std::string& name : names) {
            // Each name must exist in the body, since the lookup is dereferenced unchecked. The
            // rows own the probes; the raw pointers kept beside them are valid until those rows
            // are deleted or refilled.
            auto probe = std::make_unique<ProbeMessage>(*db().FindMessage(name), *document, log);
            probes.push_back(probe.get());
            rows->rows.push_back(std::move(probe));
        }
        // The owner stands on M3, so in a test whose rows are M1 and M2 an entry for M3 can come
        // from the owner alone.
        if (probeOwner)
            list->SetListOwner(std::make_unique<ProbeMessage>(*db().FindMessage("M3"), *document, log));
    }

    bool HasOwnLevel(const std::string& message)
    {
        // An attribute can be found and still have no value adapter: the message then shows the
        // default of the definition. With the body as loaded this is true for M1 and false for M2
        // and M3.
        const VSgbAttribute* attribute = db().FindMessage(message)->FindAttribute(*db().FindAttrDef("Level"));
        return attribute && attribute->GetAttrValAd();
    }

    std::unique_ptr<VSgbExplListCommands> commands;
    std::vector<ProbeMessage*> probes;
    ProbeLog log;
};

TEST_F(ListCommandsTest, EditActsOnTheOwnerWithoutSelectionAndIsDisabledForTwo)
{
    ProbeRows({ "M1", "M2" }, true);
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool enabled;
        const char* edited;
    };
    const Case cases[] = {
        { "none: the owner", {}, true, "edit M3" },
        { "one: the row", { 1 }, true, "edit M2" },
        { "two: disabled", { 0, 1 }, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        rows->selected = c.selected;
        // The three ids must agree on being enabled, but one of them, 32777, is run below. An
        // empty optional would mean that the command has no update rule, and such a command counts
        // as enabled, hence the value_or(true).
        for (unsigned id : { 32775u, 32777u, 33821u })
            EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(c.enabled)) << id;
        // The window routes a command only while its update enables it.
        if (commands->IsEnabled(32777).value_or(true))
            commands->Execute(32777);
        EXPECT_EQ(log, c.edited ? ProbeLog { c.edited } : ProbeLog {});
    }
}

// New is off in the variables' list, selected or not, and on a variable row in another list.
TEST_F(ListCommandsTest, NewIsOffInTheVariablesListAndOnAVariableRow)
{
    VEnvVarAd* created = nullptr;
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    // The body defines no variables, so one is created above and the tree is built again before
    // the variables branch is looked up.
    tree->Build();
    ASSERT_NE(Branch(VSgbExplBranch::EnvVars), nullptr);
    const struct
    {
        const char* name;
        VSgbExplBranch branch;
        bool variableRow; // a variable row in place of the list's own
        std::vector<int> selected;
        bool enabled;
    } cases[] = {
        { "messages, none selected", VSgbExplBranch::Messages, false, {}, true },
        { "variables, none selected", VSgbExplBranch::EnvVars, false, {}, false },
        { "variables, the row selected", VSgbExplBranch::EnvVars, false, { 0 }, false },
        { "messages with a variable row selected", VSgbExplBranch::Messages, true, { 0 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        items->Select(Branch(c.branch));
        if (c.variableRow) {
            // The folder of messages stays the owner here, so the variable row by itself must turn
            // New off.
            rows->rows.clear();
            rows->rows.push_back(std::make_unique<VSgbViewEnvVar>(*created, *document, 30));
            list->InvalidateCache();
        }
        ASSERT_FALSE(rows->rows.empty());
        rows->selected = c.selected;
        EXPECT_EQ(commands->IsEnabled(32781), std::optional<bool>(c.enabled));
    }
    // Without an owner and a row to make one like, there is nothing to make a new one in.
    items->Select(Branch(VSgbExplBranch::Messages));
    // With the owner gone and nothing selected, the command has neither of its two sources. The
    // messages list with an owner and no selection was enabled in the first case.
    list->SetListOwner(nullptr);
    rows->selected = {};
    EXPECT_EQ(commands->IsEnabled(32781), std::optional<bool>(false));
}

// Edit Signal goes to the member of the owner or of the one selected row, if that row has one.
TEST_F(ListCommandsTest, EditSignalActsOnTheMemberOfOneRowThatHasOne)
{
    ProbeRows({ "M1", "M2" }, true);
    // M1 has no member to edit, while M2 and the owner M3 keep the default of true. Selecting row
    // 0 must therefore disable the command and must not fall back to the owner.
    probes[0]->editsMember = false;
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool enabled;
        const char* edited;
    };
    const Case cases[] = {
        { "none: the owner's", {}, true, "edit member of M3" },
        { "one: the row's", { 1 }, true, "edit member of M2" },
        { "one without a member", { 0 }, false, nullptr },
        { "two: disabled", { 0, 1 }, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        rows->selected = c.selected;
        EXPECT_EQ(commands->IsEnabled(33575), std::optional<bool>(c.enabled));
        if (commands->IsEnabled(33575).value_or(true))
            commands->Execute(33575);
        EXPECT_EQ(log, c.edited ? ProbeLog { c.edited } : ProbeLog {});
    }
}

// Open View needs a selection whose rows can all open one and opens each of them; Object Status needs
// exactly one row showing a status and shows that row's checks under its name.
TEST_F(ListCommandsTest, OpenViewOpensEachSelectedRowAndStatusShowsTheOneRow)
{
    ProbeRows({ "M1", "M2", "M3" });
    // M3 refuses to open a view but has a status, while M1 opens a view and has none, so the two
    // commands are enabled independently of each other. The icon indices 2 and 3 both count as a
    // status; 0 does not.
    probes[2]->refuseView = true;
    probes[1]->statusIcon = 2;
    probes[2]->statusIcon = 3;
    std::vector<std::string> shown;
    const ObjectStatusDialogHandler previous
        = SetObjectStatusDialogHandler([&shown](const ObjectStatusInfo& info) { shown.push_back(info.caption); });
    const struct
    {
        const char* name;
        std::vector<int> selected;
        bool viewEnabled;
        ProbeLog opened;
        bool statusEnabled;
        // Filled whenever exactly one row is selected, even where statusEnabled is false: enabling
        // looks at the icon, running the command does not. The number in the caption is the
        // message id in hex, so 100 reads 0x64, 200 reads 0xC8 and 300 reads 0x12C.
        std::vector<std::string> status;
    } cases[] = {
        { "none", {}, false, {}, false, {} },
        { "one without a status", { 0 }, true, { "view M1" }, false, { "Object Status Of M1 (0x64)" } },
        { "one with a status", { 1 }, true, { "view M2" }, true, { "Object Status Of M2 (0xC8)" } },
        { "two", { 0, 1 }, true, { "view M1", "view M2" }, false, {} },
        { "one that opens none", { 2 }, false, {}, true, { "Object Status Of M3 (0x12C)" } },
        { "two, one opening none", { 1, 2 }, false, {}, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        shown.clear();
        rows->selected = c.selected;
        list->InvalidateCache();
        EXPECT_EQ(commands->IsEnabled(32815), std::optional<bool>(c.viewEnabled));
        EXPECT_EQ(commands->IsEnabled(32841), std::optional<bool>(c.statusEnabled));
        if (c.viewEnabled)
            commands->Execute(32815);
        EXPECT_EQ(log, c.opened);
        // Run anyway, the status shows for exactly one row.
        commands->Execute(32841);
        EXPECT_EQ(shown, c.status);
    }
    // The handler installed above writes to a local list, so the previous one goes back before
    // that list goes out of scope.
    SetObjectStatusDialogHandler(previous);
}

// Open View run while disabled asks only the rows that can show a view; a row that refuses it or has
// no view data beeps, and so does each probe, whose view opens no list.
TEST_F(ListCommandsTest, OpenViewRunAnywayBeepsForEachRowThatCannotOpen)
{
    ProbeRows({ "M1", "M2", "M3" });
    probes[1]->refuseView = true;
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
    const struct
    {
        const char* name;
        std::vector<int> selected;
        ProbeLog opened;
        // One beep for each row that yields no list. For rows 0, 1 and 2, M1 and M3 are opened but
        // return null, which makes two, and M2 refuses, which makes the third. In the last case M1
        // gives one beep and row 7, which has no data, the other.
        int beeps;
    } cases[] = {
        { "a refusing row between two", { 0, 1, 2 }, { "view M1", "view M3" }, 3 },
        { "the refusing row alone", { 1 }, {}, 1 },
        { "a row without data", { 0, 7 }, { "view M1" }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        beeps = 0;
        rows->selected = c.selected;
        EXPECT_EQ(commands->IsEnabled(32815), std::optional<bool>(false));
        commands->Execute(32815);
        EXPECT_EQ(log, c.opened);
        EXPECT_EQ(beeps, c.beeps);
    }
    SetBeepHandler(previous);
}

TEST_F(ListCommandsTest, DeleteOfThreeRowsWithOneFailureDeletesTwoInOneUndoStep)
{
    ProbeRows({ "M1", "M2", "M3" });
    // The refusing row is in the middle, so the test shows that the command carries on after a
    // failure: M3 comes after M2 and must still be deleted.
    probes[1]->refuseDelete = VValidationResult::UserError_TableMessageNotExists;
    rows->selected = { 0, 1, 2 };
    ASSERT_EQ(commands->IsEnabled(32779), std::optional<bool>(true));
    const std::size_t steps = UndoSteps();
    // Drops boxes from before the command, so that the count of one below covers just the report
    // for M2.
    ui.clear();
    commands->Execute(32779);
    EXPECT_EQ(db().FindMessage("M1"), nullptr);
    EXPECT_NE(db().FindMessage("M2"), nullptr);
    EXPECT_EQ(db().FindMessage("M3"), nullptr);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(ui.boxes().size(), 1u) << "the failure is reported";
    // A single undo brings back both messages, which shows that the two deletions share the one
    // step counted above.
    Undo();
    EXPECT_NE(db().FindMessage("M1"), nullptr);
    EXPECT_NE(db().FindMessage("M3"), nullptr);
}

TEST_F(ListCommandsTest, DeleteNeedsASelectionAndAWritableDocument)
{
    ProbeRows({ "M1" });
    // Nothing but the selection changes between the two checks: an empty one disables Delete and
    // one row enables it.
    rows->selected = {};
    EXPECT_EQ(commands->IsEnabled(32779), std::optional<bool>(false));
    rows->selected = { 0 };
    EXPECT_EQ(commands->IsEnabled(32779), std::optional<bool>(true));
}

TEST_F(ListCommandsTest, CompareWithThreeRowsBuildsFromTheFirstTwoAndNamesAll)
{
    ProbeRows({ "M1", "M2", "M3" });
    std::string caption;
    std::string title;
    std::size_t objects = 0;
    // Takes the place of the window that shows a comparison. It keeps what the command passes in,
    // and its result tells the command whether the comparison was shown.
    ExplorerCommandHooks().openDifference = [&](VSgbDatabaseDocument&, const std::string& c, const std::string& t,
                                                std::unique_ptr<VSgbDiffData> data,
                                                std::vector<std::unique_ptr<VSgbViewDataRoot>> clones) {
        caption = c;
        title = t;
        objects = clones.size();
        return data != nullptr;
    };
    rows->selected = { 0, 1 };
    EXPECT_EQ(commands->IsEnabled(32812), std::optional<bool>(true));
    rows->selected = { 0 };
    EXPECT_EQ(commands->IsEnabled(32812), std::optional<bool>(false));
    rows->selected = { 0, 1, 2 };
    log.clear();
    commands->Execute(32812);
    ASSERT_FALSE(log.empty());
    // The difference is made from the first two rows and before any clone, so it is the first
    // entry. M3 takes no part in it, yet it is cloned once and named in the caption, which is why
    // three objects arrive.
    EXPECT_EQ(log.front(), "diff M1 M2");
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("clone M3")), 1);
    const std::string names = probes[0]->GetName() + ", " + probes[1]->GetName() + ", " + probes[2]->GetName();
    EXPECT_EQ(caption, "Object Difference " + names);
    EXPECT_EQ(objects, 3u);
    // The type name comes from the first row alone and follows the joined names without a space.
    EXPECT_EQ(title, names + "(" + probes[0]->GetObjectTypeName() + ")");
    // Without a window to show it the command beeps.
    ExplorerCommandHooks().openDifference = nullptr;
    // The three rows are still selected, so the missing hook is the one thing that has changed and
    // the one reason for the beep.
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
    commands->Execute(32812);
    SetBeepHandler(previous);
    EXPECT_EQ(beeps, 1);
}

TEST_F(ListCommandsTest, ProviderThatSavesLeavesNetworkMenuWithoutNewAndDelete)
{
    // The expected menu depends on this: the items looked for below are missing for a provider
    // that can save.
    ASSERT_TRUE(document->ProviderCanSave());
    items->Select(Branch(VSgbExplBranch::Networks));
    ASSERT_GE(rows->RowCount(), 1);
    ASSERT_NE(dynamic_cast<VSgbViewNetwork*>(rows->rows[0].get()), nullptr);
    rows->selected = { 0 };
    std::optional<VSgbMenu> menu = commands->ContextMenu();
    ASSERT_TRUE(menu.has_value());
    // FindContextItem gives the position of an item, or -1 when the menu does not have it.
    // Position 0 is a hit, so the checks for present items compare with >= 0.
    for (int id : { 32800, 32779, 57634, 57637, 32834, 32838, 32803, 33518 })
        EXPECT_EQ(FindContextItem(*menu, id), -1) << id;
    EXPECT_GE(FindContextItem(*menu, 32801), 0);
    EXPECT_GE(FindContextItem(*menu, 33661), 0) << "Reset to Default is appended";
    EXPECT_GE(FindContextItem(*menu, 33585), 0);
}

TEST_F(ListCommandsTest, HideIsDisabledOnTheFirstColumn)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    ASSERT_NE(list->GetColumnManager(), nullptr);
    const int columns = rows->ColumnCount();
    ASSERT_GE(columns, 3);
    commands->SetHeaderMenuColumn(0);
    EXPECT_EQ(commands->IsEnabled(33669), std::optional<bool>(false));
    // -1 stands for no header column, as when the menu was not opened on one. It disables Hide
    // just as column 0 does.
    commands->SetHeaderMenuColumn(-1);
    EXPECT_EQ(commands->IsEnabled(33669), std::optional<bool>(false));
    commands->SetHeaderMenuColumn(1);
    ASSERT_EQ(commands->IsEnabled(33669), std::optional<bool>(true));
    // Read before the command runs. Once the column is hidden, position 1 belongs to the column
    // that stood at 2, and the lookup would give that one's id.
    const int hidden = list->ColumnIdOf(1);
    commands->Execute(33669);
    EXPECT_FALSE(list->GetColumnManager()->IsColumnVisible(hidden));
    EXPECT_EQ(rows->ColumnCount(), columns - 1);
    list->GetColumnManager()->ShowColumn(hidden);
}

TEST_F(ListCommandsTest, WidthCommandsSizeTheHeaderColumnOrEveryColumn)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    const int columns = rows->ColumnCount();
    ASSERT_GE(columns, 2);
    struct Case
    {
        const char* name;
        unsigned command;
        int headerColumn;
        std::vector<std::pair<int, int>> requests;
    };
    // The rows are given no content widths here, so the requests are recorded without changing a
    // width. -1 asks for the minimum and -2 for the optimal width.
    std::vector<std::pair<int, int>> allMinimum;
    std::vector<std::pair<int, int>> allOptimal;
    for (int column = 0; column < columns; ++column) {
        allMinimum.emplace_back(column, -1);
        allOptimal.emplace_back(column, -2);
    }
    // the last shown column fits its texts, then its title (no width here: 0 + 5)
    allOptimal.back() = { columns - 1, -1 };
    // With three columns the whole sequence for all optimal is (0, -2), (1, -2), (2, -1), (2, 5).
    // The last column is asked to fit its texts first and is then widened to its title.
    allOptimal.emplace_back(columns - 1, 5);
    // The single-column commands use the header column and send nothing for -1. The commands for
    // all columns ignore it: all minimum runs with -1 and all optimal with 1, and both reach each
    // column.
    const Case cases[] = {
        { "minimum", 33719, 1, { { 1, -1 } } },
        { "optimal", 33720, 0, { { 0, -2 } } },
        { "no header column", 33719, -1, {} },
        { "all minimum", 33721, -1, allMinimum },
        { "all optimal", 33722, 1, allOptimal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows->widthRequests.clear();
        commands->SetHeaderMenuColumn(c.headerColumn);
        // An empty optional is not the same as false: the command has no rule of its own for being
        // enabled, so it can be run whatever the header column is.
        EXPECT_FALSE(commands->IsEnabled(c.command).has_value()) << "no update rule";
        commands->Execute(c.command);
        EXPECT_EQ(rows->widthRequests, c.requests);
    }
    std::optional<VSgbMenu> header = LoadContextMenu(256);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(FindContextItem(*header, 33669), 0);
}

TEST_F(ListCommandsTest, ResetToDefaultOfTwoRowsDeletesTheOneExplicitValueInOneStep)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_EQ(RowNames(), (std::vector<std::string> { "M1", "M2", "M3" }));
    // The display column of "Level".
    VSgbViewDataRoot& first = *rows->rows[0];
    int levelColumn = -1;
    for (int display = 0; display < rows->ColumnCount() && levelColumn < 0; ++display) {
        // Column ids run through the properties, then the plug-in columns, then the attributes, so
        // taking off the first two counts leaves the index of the attribute. With 10 properties
        // and no plug-in columns, id 12 is attribute 2. A negative result is a property or plug-in
        // column.
        const int index = list->ColumnIdOf(display) - first.GetPropertyColumnCount() - first.GetPlugInColumnCount();
        if (index >= 0) {
            VSgbAttribute* attribute = first.GetAttribute(static_cast<unsigned>(index));
            if (attribute && attribute->GetAttrDefAd()->GetName() == "Level")
                levelColumn = display;
        }
    }
    ASSERT_GE(levelColumn, 0);
    rows->selected = { 0, 1 };
    EXPECT_EQ(commands->IsEnabled(33661), std::optional<bool>(false)) << "no right click on a cell yet";
    // The click supplies the column, and so the attribute to reset. Its row does not count: the
    // cell clicked is in row 0, yet with just row 1 selected the command stays off.
    commands->SetRightClickCell(0, levelColumn);
    rows->selected = { 1 };
    EXPECT_EQ(commands->IsEnabled(33661), std::optional<bool>(false)) << "M2 is at its default";
    rows->selected = { 0, 1 };
    // One row with a value of its own is enough to enable the command. M2 has none, so M1 is the
    // one that changes, and the step count rises by one for the two rows.
    ASSERT_EQ(commands->IsEnabled(33661), std::optional<bool>(true));
    const std::size_t steps = UndoSteps();
    commands->Execute(33661);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(HasOwnLevel("M1"));
    EXPECT_FALSE(HasOwnLevel("M2"));
    // After the undo M1 has its explicit value again and is no longer on the default.
    Undo();
    EXPECT_TRUE(HasOwnLevel("M1"));
}

// Plug-in columns stand between the properties and the attributes: a right click on an attribute
// cell past them still resets that attribute, and only for the rows that have a value of their own.
TEST_F(ListCommandsTest, ResetToDefaultFindsTheAttributePastThePlugInColumns)
{
    // The columns go into the set before the branch is selected, because the list takes its
    // columns from the set when it is filled.
    for (const char* name : { "Extra", "More", "Third" })
        document->GetUserInfos().GetColumnManager(8)->AddPlugInColumn(name, false);
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_EQ(RowNames(), (std::vector<std::string> { "M1", "M2", "M3" }));
    VSgbViewDataRoot& first = *rows->rows[0];
    ASSERT_EQ(first.GetPlugInColumnCount(), 3);
    int levelColumn = -1;
    for (int display = 0; display < rows->ColumnCount() && levelColumn < 0; ++display) {
        // The plug-in count matters here, where it is 3 and not 0. A lookup that took off the
        // property count alone would land three attributes too far and reset another one, or find
        // none.
        const int index = list->ColumnIdOf(display) - first.GetPropertyColumnCount() - first.GetPlugInColumnCount();
        VSgbAttribute* attribute = index >= 0 ? first.GetAttribute(static_cast<unsigned>(index)) : nullptr;
        if (attribute && attribute->GetAttrDefAd()->GetName() == "Level")
            levelColumn = display;
    }
    ASSERT_GE(levelColumn, 0);
    commands->SetRightClickCell(0, levelColumn);
    rows->selected = { 1 };
    EXPECT_EQ(commands->IsEnabled(33661), std::optional<bool>(false)) << "M2 is at its default";
    rows->selected = { 0 };
    ASSERT_EQ(commands->IsEnabled(33661), std::optional<bool>(true));
    // Row 1 was refused above with the same cell clicked, and row 0 is accepted, so what enables
    // the command is the value of the selected row.
    commands->Execute(33661);
    EXPECT_FALSE(HasOwnLevel("M1"));
}

TEST_F(ListCommandsTest, CommonAttributesNeedTwoRowsOfOneKind)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    std::vector<std::size_t> opened;
    // Records how many objects are handed over. The document can be changed, so the hook must be
    // told that the attributes are editable.
    ExplorerCommandHooks().editCommonAttributes = [&opened](const std::vector<VSgbViewDataRoot*>& objects, bool editable) {
        EXPECT_TRUE(editable);
        opened.push_back(objects.size());
    };
    rows->selected = { 0 };
    EXPECT_EQ(commands->IsEnabled(33585), std::optional<bool>(false));
    // The two rows need not stand next to each other.
    rows->selected = { 0, 2 };
    ASSERT_EQ(commands->IsEnabled(33585), std::optional<bool>(true));
    commands->Execute(33585);
    EXPECT_EQ(opened, std::vector<std::size_t> { 2 });
    // A signal row beside the messages: two kinds.
    rows->rows.push_back(CreateViewFor(*document, *db().FindSignal("Speed"), 30));
    list->InvalidateCache();
    // The signal was appended after the three messages and so is row 3. Two rows are selected as
    // before, which leaves their different kinds as the reason for the command to be off.
    rows->selected = { 0, 3 };
    EXPECT_EQ(commands->IsEnabled(33585), std::optional<bool>(false));
}

TEST_F(ListCommandsTest, InsertLinkLinksTheCopiedSignalIntoEachSelectedMessage)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    rows->selected = { 1 };
    EXPECT_EQ(commands->IsEnabled(32808), std::optional<bool>(false)) << "nothing copied";
    // The view is held by the test and is not a row of the list, so refilling the list cannot
    // destroy it.
    std::unique_ptr<VSgbViewDataRoot> speed = CreateViewFor(*document, *db().FindSignal("Speed"), 30);
    TheClipboardManager().CopyList().AddObject(speed.get());
    ASSERT_EQ(commands->IsEnabled(32808), std::optional<bool>(true));
    const int before = SignalsOf("M2");
    // Queues a yes in case the command puts up a question before it links.
    ui.answer(platform::ui::IDYES);
    commands->Execute(32808);
    // Speed is linked into M1 alone at first, so M2 goes from 0 to 1. M3 is not selected and must
    // stay at 0.
    EXPECT_EQ(SignalsOf("M2"), before + 1);
    EXPECT_EQ(SignalsOf("M3"), 0);
}

TEST_F(ListCommandsTest, CreateNewMessageSignalMakesASignalInTheSelectedMessage)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    rows->selected = {};
    EXPECT_EQ(commands->IsEnabled(34096), std::optional<bool>(false));
    // Row 2 is M3, which has no signals in the body. The one signal counted for it at the end is
    // therefore the new one.
    rows->selected = { 2 };
    ASSERT_EQ(commands->IsEnabled(34096), std::optional<bool>(true));
    const std::size_t signals = db().GetSignalList().size();
    const std::size_t steps = UndoSteps();
    commands->Execute(34096);
    EXPECT_EQ(db().GetSignalList().size(), signals + 1);
    // The new signal and its link into the message are a single step, so one undo would take both
    // away.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(SignalsOf("M3"), 1);
}

TEST_F(ListCommandsTest, RemoveTakesAReceivedMessageFromTheNodeTheTreeShows)
{
    const auto receptionsOfN2 = [this] {
        int count = 0;
        for (VNodeRxSignalAd* reception : db().GetNodeRxSignalList())
            if (reception->GetNodeAd().GetName() == "N2")
                ++count;
        return count;
    };
    ASSERT_EQ(receptionsOfN2(), 1);
    // The tree's received-messages folder of N2.
    VSgbTreeItem node = ChildNamed(Branch(VSgbExplBranch::Nodes), "N2");
    ASSERT_NE(node, nullptr);
    VSgbTreeItem folder = nullptr;
    // The folder is found by the type of its view and not by its text, so the test does not depend
    // on the caption that the tree gives it.
    for (VSgbTreeItem child : items->Children(node))
        if (dynamic_cast<VSgbViewNodeRxMessages*>(items->GetData(child)))
            folder = child;
    ASSERT_NE(folder, nullptr);
    items->Select(folder);
    ASSERT_EQ(rows->RowCount(), 1);
    // The rows are plain messages and do not say which node receives them. The command learns that
    // from the view selected in the tree, so without this callback it could not tell that N2 is
    // meant.
    commands->treeSelection = [this] { return tree->GetSelectedViewData(); };
    rows->selected = { 0 };
    ASSERT_NE(dynamic_cast<VSgbViewMessage*>(rows->rows[0].get()), nullptr);
    const std::size_t steps = UndoSteps();
    commands->Execute(34273);
    // The one reception of N2 is that of Speed in M1, the message of the selected row. Taking the
    // message from the node removes it, and the undo below puts it back.
    EXPECT_EQ(receptionsOfN2(), 0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(receptionsOfN2(), 1);
}

// A message row's menu offers no signal groups, and no Remove outside a node's received messages.
TEST_F(ListCommandsTest, AMessagesMenuHasNoGroupsAndNoRemoveOutsideANode)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    rows->selected = { 0 };
    ASSERT_NE(dynamic_cast<VSgbViewMessage*>(rows->rows[0].get()), nullptr);
    std::optional<VSgbMenu> menu = commands->ContextMenu();
    ASSERT_TRUE(menu.has_value());
    // These ids are looked up for a message row listed under the messages branch, where the tree
    // has no node selected.
    for (int id : { 32859, 33400, 34273 })
        EXPECT_EQ(FindContextItem(*menu, id), -1) << id;
    EXPECT_GE(FindContextItem(*menu, 33661), 0);
}

TEST_F(ListCommandsTest, ExportsTakeOneRowOfTheirKind)
{
    items->Select(Branch(VSgbExplBranch::Networks));
    ASSERT_GE(rows->RowCount(), 1);
    VSgbViewDataRoot& network = *rows->rows[0];
    struct Case
    {
        unsigned command;
        bool network;
    };
    // The flag says whether the export takes a network. The first three do and the other nine
    // belong to other kinds.
    const Case cases[] = { { 32821, true }, { 33723, true }, { 33940, true }, { 32837, false }, { 33397, false },
        { 33948, false }, { 33702, false }, { 33724, false }, { 33398, false }, { 33703, false }, { 33704, false },
        { 32825, false } };
    EXPECT_TRUE(IsExportOf(244, network)) << "the variables export takes any selection";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(IsExportOf(c.command, network), c.network);
        // Enabling counts rows and does not look at their kind: with the network selected, the
        // exports of the other kinds are enabled too. IsExportOf is what tells the kinds apart.
        rows->selected = {};
        EXPECT_EQ(commands->IsEnabled(c.command), std::optional<bool>(false)) << "exactly one row";
        rows->selected = { 0 };
        EXPECT_EQ(commands->IsEnabled(c.command), std::optional<bool>(true));
    }
    // A message is of no exported kind: only the variables export takes it.
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_GE(rows->RowCount(), 1);
    VSgbViewDataRoot& message = *rows->rows[0];
    EXPECT_TRUE(IsExportOf(244, message));
    for (const Case& c : cases)
        EXPECT_FALSE(IsExportOf(c.command, message)) << c.command;
    // Neither the row nor the list's owner is a network: the network export asserts.
    rows->selected = { 0 };
    // The enabled state would not stop this, since one row is selected. The command looks for a
    // network in the row and then in the owner, finds a message and its folder, and asserts.
    EXPECT_THROW(commands->Execute(32821), VSgbAssertException);
}

TEST_F(ListCommandsTest, CopyAndPasteThroughTheClipboardManager)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    rows->selected = {};
    EXPECT_EQ(commands->IsEnabled(57634), std::optional<bool>(false));
    // Something has to be in the copy list first, or emptying it could not be seen. The command is
    // disabled at this point and is run directly.
    TheClipboardManager().CopyList().AddObject(rows->rows[0].get());
    commands->Execute(57634);
    EXPECT_TRUE(TheClipboardManager().CopyList().IsEmpty()) << "Copy with nothing selected empties the list";
    rows->selected = { 0, 2 };
    ASSERT_EQ(commands->IsEnabled(57634), std::optional<bool>(true));
    commands->Execute(57634);
    EXPECT_EQ(TheClipboardManager().CopyList().Size(), 2u);
}

TEST_F(ListCommandsTest, PlugInCommandsGoToTheHostWithTheSelectedAdapters)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    std::vector<std::string> executed;
    std::vector<int> indicators;
    // Joins the command id and the number of adapters, so the run with two selected rows below
    // gives "33755:2".
    ExplorerCommandHooks().executePlugIn = [&](unsigned command, const std::vector<VDataAdRoot*>& objects, VSgbDatabaseDocument&) {
        executed.push_back(std::to_string(command) + ":" + std::to_string(objects.size()));
    };
    ExplorerCommandHooks().updatePlugIn = [&](int indicator, unsigned, VSgbDatabaseDocument&) {
        indicators.push_back(indicator);
        return true;
    };
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool enabled;
        // What the update hook must be given: -2 for one selected row and 1 for two. With no row
        // the hook must not be called, so no indicator is recorded and the 0 in the table goes
        // unused.
        int indicator;
    };
    const Case cases[] = { { "none", {}, false, 0 }, { "one", { 0 }, true, -2 }, { "two", { 0, 1 }, true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        indicators.clear();
        rows->selected = c.selected;
        EXPECT_EQ(commands->IsEnabled(33740), std::optional<bool>(c.enabled));
        EXPECT_EQ(indicators, c.enabled ? std::vector<int> { c.indicator } : std::vector<int> {});
    }
    rows->selected = { 0, 1 };
    // 33755 is the last id passed on to the plug-ins, and 33756 is no longer handled. A change of
    // the range has to move both checks.
    commands->Execute(33755);
    EXPECT_EQ(executed, (std::vector<std::string> { "33755:2" }));
    EXPECT_FALSE(commands->Handles(33756));
    EXPECT_TRUE(commands->Handles(33740));
}

// The program's object commands (33807 consistency check, 33674 timing analysis) take one row: each
// is asked of the program first and runs only when the program takes it.
TEST_F(ListCommandsTest, TheProgramsObjectCommandsRunOnlyWhenTheProgramTakesThem)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_GE(rows->RowCount(), 2);
    rows->selected = { 0 };
    // No hook is installed yet. Both commands must then be off, and running them regardless must
    // return quietly.
    for (unsigned id : { 33807u, 33674u }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(false)) << "off without the program";
        EXPECT_NO_THROW(commands->Execute(id));
    }
    std::vector<std::string> asked;
    // The same hook serves two calls: with run false it is asked whether it takes the command,
    // with run true it carries it out. This one accepts the consistency check and refuses the
    // rest.
    ExplorerCommandHooks().objectCommand = [&asked](VSgbExplCommand kind, VSgbViewDataRoot* object,
                                               VSgbDatabaseDocument&, bool run) {
        asked.push_back(std::string(kind == VSgbExplCommand::ConsistencyCheck ? "check" : "other")
            + (run ? " run " : " ask ") + (object ? object->GetName() : "-"));
        return kind == VSgbExplCommand::ConsistencyCheck;
    };
    const std::string first = rows->rows[0]->GetName();
    // A command that is taken calls the hook twice, first to ask and then to run. A refused one
    // stops after the question. With two rows the hook is not even asked, so its log stays empty.
    const struct
    {
        const char* name;
        std::vector<int> selected;
        unsigned command;
        std::vector<std::string> asked;
    } cases[] = {
        { "taken", { 0 }, 33807, { "check ask " + first, "check run " + first } },
        { "refused", { 0 }, 33674, { "other ask " + first } },
        { "two rows", { 0, 1 }, 33807, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows->selected = c.selected;
        asked.clear();
        commands->Execute(c.command);
        EXPECT_EQ(asked, c.asked);
    }
}

// A selected row of another kind leaves a network export to the list's owner when that is a network.
TEST_F(ListCommandsTest, ANetworkExportFromARowOfAnotherKindGoesToTheOwningNetwork)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_GE(rows->RowCount(), 1);
    // The list holds pointers, so one dereference is for the iterator and one for the network. The
    // body must supply a network, or there would be nothing at begin.
    VNetworkAd& network = **db().GetNetworkList().begin();
    list->SetListOwner(std::make_unique<VSgbViewNetwork>(network, *document, 30));
    rows->selected = { 0 };
    // Confirms the starting point: the selected message is not a target for this export, so
    // whatever is offered below comes from the owner.
    ASSERT_FALSE(IsExportOf(33723, *rows->rows[0]));
    std::vector<const VNetworkAd*> offered;
    SetDbcExportPrompt([&offered](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        for (const VSgbDbcExportEntry& entry : request.networks)
            offered.push_back(entry.network);
        return false;
    });
    EXPECT_NO_THROW(commands->Execute(33723));
    // The prompt is shared and captures the local list by reference, so it is taken out again
    // before the test ends.
    SetDbcExportPrompt({});
    EXPECT_EQ(offered, std::vector<const VNetworkAd*> { &network });
    // The ZOD export goes there too, and says why there is none here.
    ui.clear();
    EXPECT_NO_THROW(commands->Execute(32821));
    EXPECT_EQ(ui.texts(), std::vector<std::string> { kNoZodExportText });
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Nothing is open after SetUp: each test opens its own body and works on the list directly,
// without the command object.
class BranchWidthsTest : public testing::ExplorerFixture
{
};

TEST_F(BranchWidthsTest, TheOptimalWidthOfTheLastShownColumnFillsTheList)
{
    Open(kCommandsBody, "optimal.dbc");
    items->Select(Branch(VSgbExplBranch::Signals));
    ASSERT_NE(list->GetColumnManager(), nullptr);
    const int count = rows->ColumnCount();
    ASSERT_GE(count, 3);
    const int last = count - 1;
    // Each column starts 40 wide. With 4 columns the first case has a client width of 260; the
    // other three take 120, which leaves 140 for the last. In the second the title wins, 60 + 5 =
    // 65 against texts of 30. In the third 20 + 5 = 25 loses to 30. A column that is not the last
    // gets 30 + 16 = 46.
    const struct
    {
        const char* name;
        int column;
        int content; ///< of every column
        int title; ///< of the last column
        int client;
        int lastWidth; ///< expected
        int firstWidth; ///< expected
    } cases[] = {
        { "the last column fills what the others leave", last, 30, 20, 40 * count + 100, 40 * count + 100 - 40 * last, 40 },
        { "its title is wider than its texts", last, 30, 60, 10, 65, 40 },
        { "it fits its texts when the columns fill the list", last, 30, 20, 10, 30, 40 },
        { "exactly filled", last, 30, 20, 40 * last + 30, 30, 40 },
        { "another column leaves the last one", 0, 30, 20, 40 * count + 100, 40, 46 },
        { "past the shown columns", count, 30, 20, 40 * count + 100, 40, 40 },
        { "a negative column", -1, 30, 20, 40 * count + 100, 40, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the call under test changes the widths that the next one
        // would start from.
        rows->widths.assign(static_cast<std::size_t>(count), 40);
        rows->contentWidths.assign(static_cast<std::size_t>(count), c.content);
        rows->titleWidths.assign(static_cast<std::size_t>(count), 0);
        rows->titleWidths[static_cast<std::size_t>(last)] = c.title;
        rows->clientWidth = c.client;
        // Indices outside the columns, here count and -1, must leave the widths as they were.
        list->SetOptimalColumnWidth(c.column);
        EXPECT_EQ(rows->widths[static_cast<std::size_t>(last)], c.lastWidth);
        EXPECT_EQ(rows->widths[0], c.firstWidth);
    }
    rows->contentWidths.clear();
}

// A list without a column set (a message's own list) asks the rows for the optimal width of the
// column itself, the last one as any other: nothing stretches it to the list's width.
TEST_F(BranchWidthsTest, WithoutAColumnSetTheOptimalWidthIsTheRowsOwn)
{
    Open(kCommandsBody, "unmanaged.dbc");
    const std::vector<VSgbTreeItem> messages = items->Children(Branch(VSgbExplBranch::Messages));
    ASSERT_FALSE(messages.empty());
    // Selecting a message, and not the folder above it, shows that message's own list, which has
    // no column manager.
    items->Select(messages.front());
    ASSERT_EQ(list->GetColumnManager(), nullptr);
    const int count = rows->ColumnCount();
    ASSERT_GE(count, 3);
    // The first, a middle and the last column must be treated alike.
    for (int column : { 0, count / 2, count - 1 }) {
        SCOPED_TRACE(column);
        rows->widths.assign(static_cast<std::size_t>(count), 40);
        rows->contentWidths.assign(static_cast<std::size_t>(count), 30);
        rows->titleWidths.assign(static_cast<std::size_t>(count), 0);
        rows->clientWidth = 40 * count + 100;
        rows->widthRequests.clear();
        list->SetOptimalColumnWidth(column);
        // One request and no more: a stretching list would follow it with a second one for the
        // last column, as the client width leaves 100 spare.
        EXPECT_EQ(rows->widthRequests, (std::vector<std::pair<int, int>> { { column, -2 } }));
        std::vector<int> expected(static_cast<std::size_t>(count), 40);
        expected[static_cast<std::size_t>(column)] = 30 + 16;
        EXPECT_EQ(rows->widths, expected);
    }
    rows->contentWidths.clear();
}

TEST_F(BranchWidthsTest, TheNetworksAndEcusListsKeepTheirWidthsWhenLeft)
{
    Open(kCommandsBody, "widths.dbc");
    for (VSgbExplBranch branch : { VSgbExplBranch::Networks, VSgbExplBranch::ControlUnits }) {
        SCOPED_TRACE(static_cast<int>(branch));
        items->Select(Branch(branch));
        VSgbColumnManager* manager = list->GetColumnManager();
        ASSERT_NE(manager, nullptr) << "the branch's columns come from its column set";
        ASSERT_GT(rows->ColumnCount(), 0);
        // 61 is a width that the test can recognise, as if the columns had been dragged to it.
        // Selecting another branch makes the list store it.
        rows->widths.assign(static_cast<std::size_t>(rows->ColumnCount()), 61);
        EXPECT_NO_THROW(items->Select(Branch(VSgbExplBranch::Messages)));
        rows->widths.clear();
        // Widths are stored by column id, whereas the rows report them in display order. The ids
        // of the shown columns lead from one to the other, and hidden columns are not looked at.
        for (int id : manager->GetDisplayColumns())
            EXPECT_EQ(manager->GetColumns().at(static_cast<std::size_t>(id)), 61);
    }
}

// Each folder's list keeps its widths in the column set named after it, and shows them again when
// the folder's list comes back.
TEST_F(BranchWidthsTest, EachFolderListKeepsItsWidthsInItsOwnColumnSet)
{
    Open(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BO_ 200 M2: 8 N2
 SG_ Level : 0|8@1+ (1,0) [0|255] "" N1
EV_ EnvTemp: 0 [0|100] "C" 0 1 DUMMY_NODE_KORVID0 N1;
)",
        "folderwidths.dbc");
    // N1 sends M1 and receives Level from M2, and it has access to the variable, so its folders of
    // sent and received objects are not empty.
    VNodeAd& node = *db().FindNode("N1");
    VNetworkAd& network = *db().GetNetworkList().front();
    struct Case
    {
        const char* section;
        // Null for a list of a single object, which make then supplies. One of the two must be set
        // for each case, as asserted in the loop.
        VDataAdRoot* folder;
        /// A list of one object instead of a folder.
        std::function<VSgbViewPtr()> make;
    };
    const std::vector<Case> cases = {
        { "View_Messages", db().GetMessagesRoot() },
        { "View_Nodes", db().GetNodesRoot() },
        { "View_Signals", db().GetSignalsRoot() },
        { "View_Networks", db().GetNetworksRoot() },
        { "View_NodeRxSignals", node.GetMappedRxSignalsAd() },
        { "View_NodeTxSignals", node.GetMappedTxSignalsAd() },
        { "View_NodeRxSigs", node.GetRxSignalsAd() },
        { "View_NodeTxSigs", node.GetTxSignalsAd() },
        { "View_NodeTxMessages", node.GetTxMessagesAd() },
        // the received messages are listed as all messages are, in that list's columns
        { "View_Messages", node.GetRxMessagesAd() },
        { "View_Ecus", db().GetControlUnitsRoot() },
        { "View_EnvVars", db().GetEnvVarsRoot() },
        { "View_EnvVar", new VControlUnitEnvVarsAd(*db().GetControlUnitList().front()) },
        { "View_NodeGroups", db().GetNodeGroupsRoot() },
        { "View_AttrDefs", db().GetAttrDefsRoot() },
        { "View_ValueTables", db().GetValueTablesRoot() },
        { "View_Ecu", nullptr, [&] { return CreateViewFor(*document, *db().GetControlUnitList().front(), 30); } },
        { "View_Network", nullptr, [&] { return CreateViewFor(*document, network, 30); } },
        { "View_NetworkTxMessages", network.GetTxMessagesAd() },
        { "View_NetworkTxSignals", network.GetTxSignalsAd() },
    };
    // Goes up by one for each case, starting with 61, so a width left from an earlier case cannot
    // pass for the current one. View_Messages comes up twice: the first case stores 61 and the
    // tenth must replace it with 70.
    int width = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const auto make = [&] { return c.make ? c.make() : CreateViewFor(*document, *c.folder, 30); };
        ASSERT_TRUE(c.folder || c.make);
        // The set is found by its section name and fetched by its type number. Entries without a
        // section are passed over, and the assertion below catches a name that no entry has.
        VSgbColumnManager* kept = nullptr;
        for (const VSgbColumnSetInfo& info : ColumnSets())
            if (info.section && std::string(info.section) == c.section)
                kept = document->GetUserInfos().GetColumnManager(info.typeNumber);
        ASSERT_NE(kept, nullptr);
        VSgbViewPtr owner = make();
        ASSERT_NE(owner, nullptr);
        owner->FillListView(*list, nullptr);
        EXPECT_EQ(list->GetColumnManager(), kept);
        ASSERT_GT(rows->ColumnCount(), 0);
        rows->widths.assign(static_cast<std::size_t>(rows->ColumnCount()), 40);
        // The first column gets the width to look for and the others stay at 40, which ties the
        // stored value to its column.
        rows->widths[0] = ++width;
        // Leaving the list stores its widths.
        EXPECT_NO_THROW(list->SaveColumnWidths());
        rows->widths.clear();
        const bool messageColumns = c.folder == db().GetMessagesRoot() || c.folder == node.GetRxMessagesAd();
        // The list shown in between must use another column set, or the stored width would not
        // have to survive a change of sets. The two message lists share one, so for them it is the
        // signals folder.
        VDataAdRoot* other = messageColumns ? db().GetSignalsRoot() : db().GetMessagesRoot();
        CreateViewFor(*document, *other, 30)->FillListView(*list, nullptr);
        ASSERT_FALSE(kept->GetDisplayColumns().empty());
        EXPECT_EQ(kept->GetColumns().at(static_cast<std::size_t>(kept->GetDisplayColumns().front())), width);
        // The folder's list shows them again.
        VSgbViewPtr again = make();
        // A new view of the same folder fills the list, so the width can come from the column set
        // alone and not from something the first view remembered.
        again->FillListView(*list, nullptr);
        ASSERT_FALSE(rows->columnWidths.empty());
        EXPECT_EQ(rows->columnWidths.front(), width);
    }
}

// A selection that names no row of the list (left from rows that went) counts as no object.
TEST_F(ListCommandsTest, ASelectedIndexOutsideTheRowsGivesNoObject)
{
    ProbeRows({ "M1", "M2" });
    rows->selected = { -1, 1, 2 };
    // An index outside the two rows gives null but keeps its place, so the result has as many
    // entries as the selection. Whoever uses it has to expect nulls.
    EXPECT_EQ(commands->SelectedViewData(), (std::vector<VSgbViewDataRoot*> { nullptr, probes[1], nullptr }));
    rows->selected = { 2 };
    // A stale index is not the same as no selection: the target is null and is not replaced by the
    // owner of the list.
    EXPECT_EQ(commands->Target(), nullptr);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Sel is the multiplexor. A is present when it is 0 and B when it is 1, while C is in the message
// whatever its value.
constexpr char kMultiplexBody[] = R"(BU_: N1 N2
BO_ 400 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m1 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ C : 24|8@1+ (1,0) [0|255] "" N2
)";

// The list shows the signals of message MX, in the order Sel, A, B, C.
class ListMultiplexCommandsTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        Open(kMultiplexBody, "multiplex.dbc");
        commands = std::make_unique<VSgbExplListCommands>(*list);
        ExplorerCommandHooks() = VSgbExplCommandHooks();
        items->Select(Branch(VSgbExplBranch::Messages));
        rows->rows.clear();
        // The outer loop goes over the names, so the rows come out in this order whatever the
        // order of the links. Row 0 is Sel, 1 is A, 2 is B and 3 is C.
        for (const char* name : { "Sel", "A", "B", "C" })
            for (VMessageSignalAd* relation : db().GetMessageSignalList())
                if (relation->GetSignalAd().GetName() == name)
                    rows->rows.push_back(CreateViewFor(*document, *relation, 30));
        list->InvalidateCache();
        // Catches a name without a link and a name found twice, either of which would shift the
        // row numbers that the tests use.
        ASSERT_EQ(rows->rows.size(), 4u);
    }
    void TearDown() override
    {
        // As in the other fixture, the hooks go first, because they refer to locals of the
        // finished test.
        ExplorerCommandHooks() = VSgbExplCommandHooks();
        commands.reset();
        ExplorerFixture::TearDown();
    }

    std::unique_ptr<VSgbExplListCommands> commands;
};

TEST_F(ListMultiplexCommandsTest, CommonMultiplexorNeedsTwoSignalsAndNoMultiplexorAmongThem)
{
    // Both conditions are asserted up front, so when the command is disabled below the cause lies
    // in the hook or in the selection.
    ASSERT_TRUE(document->ProviderCanSave());
    ASSERT_FALSE(db().HasExtendedMultiplexing());
    // A and C would be a valid choice, as the table below shows, so the missing hook alone keeps
    // the command off.
    rows->selected = { 1, 3 };
    EXPECT_EQ(commands->IsEnabled(34383), std::optional<bool>(false)) << "no dialog in the program";
    std::vector<std::string> opened;
    ExplorerCommandHooks().editCommonMultiplexor = [&opened](VSgbDatabaseDocument&, VMessageAd& message,
                                                       const std::vector<VMessageSignalAd*>& signals) {
        std::string text = message.GetName() + ":";
        for (VMessageSignalAd* signal : signals)
            text += " " + signal->GetSignalAd().GetName();
        opened.push_back(text);
    };
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool enabled;
    };
    // At least two signals are needed and Sel may not be one of them. C counts although it has no
    // multiplexor value, so a plain signal can be given one together with A.
    const Case cases[] = {
        { "one signal", { 1 }, false },
        { "two multiplexed signals", { 1, 2 }, true },
        { "a plain and a multiplexed signal", { 1, 3 }, true },
        { "the multiplexor among them", { 0, 2 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows->selected = c.selected;
        EXPECT_EQ(commands->IsEnabled(34383), std::optional<bool>(c.enabled));
    }
    rows->selected = { 1, 3 };
    commands->Execute(34383);
    // The hook gets the message and the selected links in the order of the rows: rows 1 and 3 give
    // A and C.
    EXPECT_EQ(opened, std::vector<std::string> { "MX: A C" });
}

TEST_F(ListMultiplexCommandsTest, TheMessageSignalMenuOffersTheCommonMultiplexor)
{
    rows->selected = { 1 };
    std::optional<VSgbMenu> menu = commands->ContextMenu();
    if (!menu)
        GTEST_SKIP() << "no menu resource for message signals";
    EXPECT_GE(FindContextItem(*menu, 34383), 0);
    EXPECT_GE(FindContextItem(*menu, 33661), 0);

    // rows of other kinds in the same saving database go without it
    ASSERT_TRUE(document->ProviderCanSave());
    struct Case
    {
        const char* name;
        std::function<VSgbViewPtr()> make;
    };
    const Case cases[] = {
        { "signal", [&] { return CreateViewFor(*document, *db().FindSignal("A"), 30); } },
        { "message", [&] { return CreateViewFor(*document, *db().FindMessage("MX"), 30); } },
        { "node", [&] { return CreateViewFor(*document, *db().GetControlUnitList().front(), 30); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows->rows.clear();
        rows->rows.push_back(c.make());
        list->InvalidateCache();
        rows->selected = { 0 };
        std::optional<VSgbMenu> other = commands->ContextMenu();
        ASSERT_TRUE(other.has_value());
        // Finding this item shows that a real menu came back, so the missing one below is not the
        // result of an empty menu.
        EXPECT_GE(FindContextItem(*other, 33661), 0) << "the menu of the row itself";
        EXPECT_LT(FindContextItem(*other, 34383), 0);
    }
}

TEST_F(ListMultiplexCommandsTest, CategoriesRefillTheListOnlyAfterOk)
{
    EXPECT_EQ(commands->IsEnabled(33705), std::optional<bool>(false)) << "no dialog in the program";
    // Captured by reference, so changing it later changes what the installed hook replies without
    // installing it again.
    bool answer = false;
    int asked = 0;
    ExplorerCommandHooks().editCategories = [&](VSgbDatabaseDocument& asking) {
        EXPECT_EQ(&asking, document.get());
        ++asked;
        return answer;
    };
    ASSERT_EQ(commands->IsEnabled(33705), std::optional<bool>(true));
    // The counter includes the inserts of the set-up, so it is cleared before the refill is
    // measured.
    rows->inserts = 0;
    commands->Execute(33705);
    EXPECT_EQ(asked, 1);
    // The hook is asked in both runs, but a reply of false must not insert a row.
    EXPECT_EQ(rows->inserts, 0) << "cancel leaves the list";
    answer = true;
    commands->Execute(33705);
    EXPECT_EQ(asked, 2);
    EXPECT_GT(rows->inserts, 0) << "OK shows the owner again";
}

// Export List to CSV is offered once the program has the export, which then gets the list's document.
TEST_F(ListCommandsTest, ExportListToCsvGoesToTheInstalledExport)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    EXPECT_EQ(commands->IsEnabled(290), std::optional<bool>(false)) << "no export in the program";
    // Run while disabled and without an export, the command has nothing to call and must simply
    // return.
    commands->Execute(290);
    std::vector<VSgbDatabaseDocument*> exported;
    ExplorerCommandHooks().exportListToCsv = [&](VSgbDatabaseDocument& asking) { exported.push_back(&asking); };
    ASSERT_EQ(commands->IsEnabled(290), std::optional<bool>(true));
    commands->Execute(290);
    EXPECT_EQ(exported, std::vector<VSgbDatabaseDocument*> { document.get() });
}

// New in the messages list makes one message, from the selected row or, with none, from the folder
// the list shows, as one undo step.
TEST_F(ListCommandsTest, NewMakesOneMessageFromTheSelectedRowOrTheFolder)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    const struct
    {
        const char* name;
        // With no row the folder that owns the list makes the message; with row 1 it is M2's view
        // that does.
        std::vector<int> selected;
    } cases[] = { { "no row: the folder", {} }, { "a row", { 1 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows->selected = c.selected;
        ASSERT_EQ(commands->IsEnabled(32856), std::optional<bool>(true));
        // Counted anew for each case, as the message made in the case before is still there.
        const std::size_t messages = db().GetMessageList().size();
        const std::size_t steps = UndoSteps();
        commands->Execute(32856);
        EXPECT_EQ(db().GetMessageList().size(), messages + 1);
        EXPECT_EQ(UndoSteps(), steps + 1);
    }
}

// Paste in the messages list inserts a copy of each copied message as one undo step; without a copy
// it is disabled.
TEST_F(ListCommandsTest, PasteInsertsTheCopiedMessagesIntoTheListsFolder)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    TheClipboardManager().ClearCopyList();
    EXPECT_EQ(commands->IsEnabled(57637), std::optional<bool>(false));
    // Copy needs a selected row. The same row is still selected when Paste runs, and the copy is
    // added to the folder and not to that message.
    rows->selected = { 0 };
    commands->Execute(57634);
    ASSERT_EQ(TheClipboardManager().CopyList().Size(), 1u);
    ASSERT_EQ(commands->IsEnabled(57637), std::optional<bool>(true));
    const std::size_t messages = db().GetMessageList().size();
    const std::size_t steps = UndoSteps();
    commands->Execute(57637);
    // One message was copied, so the count rises by one. The original stays, since this is a copy
    // and not a move.
    EXPECT_EQ(db().GetMessageList().size(), messages + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// Ctrl+V pastes where Paste is enabled, else links where Insert Link is; with neither it does
// nothing and says so.
TEST_F(ListCommandsTest, KeyboardPasteTakesTheFirstEnabledOfPasteAndInsertLink)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    std::unique_ptr<VSgbViewDataRoot> speed = CreateViewFor(*document, *db().FindSignal("Speed"), 30);
    enum class Copied { Nothing, MessageM1, SignalSpeed };
    const struct
    {
        // Paste is tried first and Insert Link second. A copied message goes into the folder with
        // or without a selected row. A copied signal cannot be pasted here and needs a message row
        // to be linked into, so without a row nothing is handled and no step is made.
        const char* name;
        Copied copied;
        std::vector<int> selected;
        bool pasteEnabled;
        bool linkEnabled;
        bool handled;
        int newMessages;
        int newLinksInM2;
    } cases[] = {
        { "nothing copied, a row", Copied::Nothing, { 1 }, false, false, false, 0, 0 },
        { "nothing copied, no row", Copied::Nothing, {}, false, false, false, 0, 0 },
        { "a message copied, a row", Copied::MessageM1, { 1 }, true, false, true, 1, 0 },
        { "a message copied, no row", Copied::MessageM1, {}, true, false, true, 1, 0 },
        { "a signal copied, M2 selected", Copied::SignalSpeed, { 1 }, false, true, true, 0, 1 },
        { "a signal copied, no row", Copied::SignalSpeed, {}, false, false, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheClipboardManager().ClearCopyList();
        if (c.copied == Copied::MessageM1) {
            // Copying M1 needs row 0 selected, and the selection of the case is set after it. In
            // the other order Copy would take the row of the case.
            rows->selected = { 0 };
            commands->Execute(57634);
            ASSERT_EQ(TheClipboardManager().CopyList().Size(), 1u);
        } else if (c.copied == Copied::SignalSpeed) {
            TheClipboardManager().CopyList().AddObject(speed.get());
        }
        rows->selected = c.selected;
        // The two enabled states are checked before the key, because the outcome must follow from
        // them: the first one enabled is run, and with neither the call returns false.
        ASSERT_EQ(commands->IsEnabled(57637), std::optional<bool>(c.pasteEnabled));
        ASSERT_EQ(commands->IsEnabled(32808), std::optional<bool>(c.linkEnabled));
        const std::size_t messages = db().GetMessageList().size();
        const int links = SignalsOf("M2");
        const std::size_t steps = UndoSteps();
        ui.clear();
        ui.answer(platform::ui::IDYES);
        EXPECT_EQ(commands->PasteByKeyboard(), c.handled);
        EXPECT_EQ(db().GetMessageList().size(), messages + static_cast<std::size_t>(c.newMessages));
        EXPECT_EQ(SignalsOf("M2"), links + c.newLinksInM2);
        EXPECT_EQ(SignalsOf("M3"), 0);
        EXPECT_EQ(UndoSteps(), steps + (c.handled ? 1u : 0u));
        // Undone only when a step was added, since an undo after an unhandled key would take back
        // something older. Each case so starts from the same messages and links.
        if (UndoSteps() > steps)
            Undo();
        EXPECT_EQ(db().GetMessageList().size(), messages);
    }
}

// In a message's signal list, Ctrl+V with rows that take no link (here one without view data) links
// the copied signal into the message itself; with nothing copied it does nothing.
TEST_F(ListCommandsTest, KeyboardPasteLinksIntoTheOwnerWhenTheRowsTakeNoLink)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    // Makes the list look like that of M2: one signal as its row and the message as its owner.
    // Speed itself is still linked into M1 alone.
    rows->rows.clear();
    rows->rows.push_back(CreateViewFor(*document, *db().FindSignal("Speed"), 30));
    list->InvalidateCache();
    list->SetListOwner(CreateViewFor(*document, *db().FindMessage("M2"), 30));
    std::unique_ptr<VSgbViewDataRoot> speed = CreateViewFor(*document, *db().FindSignal("Speed"), 30);
    const struct
    {
        const char* name;
        bool copied;
        // Row 5 does not exist, so it counts as a selected row without data. That disables Insert
        // Link, but the keyboard still goes on to the owner. With no row the owner is the target
        // from the start, and the command is enabled.
        std::vector<int> selected;
        bool linkEnabled;
        bool handled;
    } cases[] = {
        { "copied, a row without data", true, { 5 }, false, true },
        { "copied, no row", true, {}, true, true },
        { "nothing copied, a row without data", false, { 5 }, false, false },
        { "nothing copied, no row", false, {}, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheClipboardManager().ClearCopyList();
        if (c.copied)
            TheClipboardManager().CopyList().AddObject(speed.get());
        rows->selected = c.selected;
        ASSERT_EQ(commands->IsEnabled(57637), std::optional<bool>(false));
        ASSERT_EQ(commands->IsEnabled(32808), std::optional<bool>(c.linkEnabled));
        const std::size_t signals = db().GetSignalList().size();
        const int links = SignalsOf("M2");
        const std::size_t steps = UndoSteps();
        ui.clear();
        ui.answer(platform::ui::IDYES);
        EXPECT_EQ(commands->PasteByKeyboard(), c.handled);
        // M2 starts without links, so a handled key takes it from 0 to 1 and the undo below takes
        // it back to 0. M1 keeps its own link to Speed throughout.
        EXPECT_EQ(SignalsOf("M2"), links + (c.handled ? 1 : 0));
        EXPECT_EQ(SignalsOf("M1"), 1);
        EXPECT_EQ(db().GetSignalList().size(), signals) << "a link, never a copy";
        EXPECT_EQ(UndoSteps(), steps + (c.handled ? 1u : 0u));
        if (UndoSteps() > steps)
            Undo();
        EXPECT_EQ(SignalsOf("M2"), links);
    }
}

// Customize Columns needs the program's dialog: without it the command is off; with it the dialog
// gets the list's column manager and every column title of the owner, and OK shows the list again.
TEST_F(ListCommandsTest, CustomizeColumnsHandsTheManagerAndTitlesToTheDialog)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    ASSERT_NE(list->GetColumnManager(), nullptr);
    EXPECT_EQ(commands->IsEnabled(33670), std::optional<bool>(false));
    VSgbColumnManager* handed = nullptr;
    std::size_t titles = 0;
    bool answer = false;
    // Keeps the address of the manager, so the check below can tell the list's own manager from a
    // copy, and the number of titles offered.
    ExplorerCommandHooks().customizeColumns = [&](VSgbColumnManager& manager, const VSgbColumnTitles& shown) {
        handed = &manager;
        titles = shown.size();
        return answer;
    };
    ASSERT_EQ(commands->IsEnabled(33670), std::optional<bool>(true));
    VSgbColumnTitles all;
    // Taken from the owner and not from the rows, which hold the shown columns alone. The dialog
    // needs the hidden ones too, or they could not be turned on again.
    list->ListOwner()->GetAllColumnTitles(all);
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok);
        answer = ok;
        // Cleared for each run, so a run in which the dialog is not called would leave null and
        // fail the comparison.
        handed = nullptr;
        rows->inserts = 0;
        commands->Execute(33670);
        EXPECT_EQ(handed, list->GetColumnManager());
        EXPECT_EQ(titles, all.size());
        // Cancel must insert no rows, and OK must insert some, because the owner is shown again
        // with the columns as they are then.
        EXPECT_EQ(rows->inserts > 0, ok) << "OK fills the list again";
    }
}

} // namespace
} // namespace editor
