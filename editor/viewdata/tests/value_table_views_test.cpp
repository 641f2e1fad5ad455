// Value-table views: columns by list kind, renames, what may change, pastes onto the folder, the
// copies into another document and the long caption of a value-table entry.
#include "editor/viewdata/value_table_views.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/shell/settings.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kTablesSourceBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
VAL_TABLE_ Modes 255 "max" 3 "three" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

constexpr char kTablesTargetBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 2 "two" 0 "zero" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

std::map<std::int32_t, std::string> DescriptionsIn(VSgbDatabase& database, const std::string& table)
{
    std::map<std::int32_t, std::string> texts;
    VValueTableAd* found = database.FindValueTableByName(table);
    if (!found)
        return texts;
    for (VValueDescriptionAd* description : database.GetValueDescriptionList())
        if (description->BelongsTo(*found))
            texts[description->GetValue()] = description->GetDescription();
    return texts;
}

class ValueTableViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kTablesSourceBody, "tables.dbc");
    }
    VValueTableAd& Table(const std::string& name)
    {
        VValueTableAd* table = db().FindValueTableByName(name);
        EXPECT_NE(table, nullptr) << name;
        return *table;
    }
    std::unique_ptr<VSgbViewValueTable> View(const std::string& name, int listKind = 30)
    {
        return std::make_unique<VSgbViewValueTable>(Table(name), *document, listKind);
    }
    VSgbViewValueTables Folder() { return VSgbViewValueTables(static_cast<VValueTablesAd&>(*db().GetValueTablesRoot()), *document); }
};

TEST_F(ValueTableViewTest, ColumnsByListKind)
{
    struct Case
    {
        int listKind;
        std::vector<std::string> titles;
        std::vector<int> widths;
    };
    const Case cases[] = {
        { 10, { "Name" }, { 250 } },
        { 20, { "Name" }, { 250 } },
        { 30, { "Name", "Comment", "Usage" }, { 250, 150, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listKind);
        VSgbColumnTitles titles;
        View("Levels", c.listKind)->GetColumnTitles(titles, c.listKind);
        ASSERT_EQ(titles.size(), c.titles.size());
        for (std::size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(titles[i].title, c.titles[i]);
            EXPECT_EQ(titles[i].width, c.widths[i]);
        }
        EXPECT_EQ(View("Levels", c.listKind)->GetPropertyColumnCount(), static_cast<int>(c.titles.size()));
    }
    // Stored widths give every column its width, the usage column too.
    VSgbColumnTitles stored;
    BuildValueTableColumns(db(), stored, { 120, 80, 60 }, 30);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].width, 60);
    // Columns past the stored widths (saved from a narrower list) take the unset width.
    VSgbColumnTitles narrow;
    BuildValueTableColumns(db(), narrow, { 120 }, 30);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[0].width, 120);
    EXPECT_EQ(narrow[1].width, -1);
    EXPECT_EQ(narrow[2].width, -1);
    VSgbTextList texts;
    View("Levels")->GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Levels");
    EXPECT_EQ(View("Levels")->GetIconIndex(false), 50);
    EXPECT_EQ(View("Levels")->GetIconIndex(true), 51);
    EXPECT_EQ(View("Levels")->GetDescription(), "Value Table: Levels");
    EXPECT_THROW(View("Levels")->GetAllColumnTitles(stored), VSgbAssertException);
}

TEST_F(ValueTableViewTest, TheFolderKeepsItsOwnColumnWidths)
{
    // The value tables list and the attribute definitions list each remember their own widths.
    VSgbColumnTitles attrDefs;
    BuildListColumns(VSgbColumnSet::AttrDefs, *document, attrDefs);
    ASSERT_GE(attrDefs.size(), 2u);
    std::vector<int> attrDefWidths(attrDefs.size(), 90);
    ListColumnManager(VSgbColumnSet::AttrDefs, *document).Setup(static_cast<int>(attrDefs.size()), {}, attrDefWidths);
    std::vector<int> tableWidths { 250, 150, -1 };
    ValueTablesColumnManager(*document).Setup(3, {}, tableWidths);

    VSgbViewValueTables folder = Folder();
    folder.StoreColumnWidths({ 120, 80, 60 });
    VSgbColumnTitles titles;
    folder.GetAllColumnTitles(titles);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].width, 120);
    EXPECT_EQ(titles[1].width, 80);
    EXPECT_EQ(titles[2].width, 60);
    VSgbColumnTitles after;
    BuildListColumns(VSgbColumnSet::AttrDefs, *document, after);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0].width, 90);
    EXPECT_EQ(after[1].width, 90);
}

TEST_F(ValueTableViewTest, RenameChecksOtherTablesAndSkipsAnUnchangedName)
{
    auto view = View("Levels");
    const std::size_t steps = UndoSteps();
    VValidationResultSet taken = view->SetName("Modes", true, nullptr);
    EXPECT_EQ(taken.Type(), 193);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(view->SetName("Levels", true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ASSERT_EQ(view->SetName("Gears", true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_NE(db().FindValueTableByName("Gears"), nullptr);
    {
        auto reopened = SaveAndReopen();
        EXPECT_NE(reopened->FindValueTableByName("Gears"), nullptr);
        EXPECT_EQ(reopened->FindValueTableByName("Levels"), nullptr);
    }
    Undo();
    EXPECT_NE(db().FindValueTableByName("Levels"), nullptr);
    EXPECT_TRUE(IsValueTableNameUnique(db().GetValueTableList(), Table("Levels"), "Levels"));
    EXPECT_FALSE(IsValueTableNameUnique(db().GetValueTableList(), Table("Levels"), "Modes"));
}

TEST_F(ValueTableViewTest, UsageIsNeverModifiable)
{
    auto view = View("Levels");
    EXPECT_EQ(view->CheckModifiable(0).Type(), db().CanWriteValueTableName() ? 0 : 205);
    EXPECT_EQ(view->CheckModifiable(1).Type(), db().CanWriteValueTableComment() ? 0 : 205);
    EXPECT_EQ(view->CheckModifiable(2).Type(), 205);
    EXPECT_EQ(view->CheckModifiable(3).Type(), 0);
    EXPECT_TRUE(view->CanEdit());
    EXPECT_TRUE(view->CanDelete());
}

TEST_F(ValueTableViewTest, FolderPastesTablesOfItsOwnDocumentWithCtrlAlone)
{
    VSgbViewValueTables folder = Folder();
    auto view = View("Levels");
    struct Case
    {
        const char* name;
        unsigned keys;
        int effect;
    };
    const Case cases[] = {
        { "ctrl", kKeyStateControl, DropCopy },
        { "none", 0, DropNone },
        { "ctrl shift", kKeyStateControl | kKeyStateShift, DropNone },
        { "ctrl alt", kKeyStateControl | kKeyStateAlt, DropNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->GetDropEffect(c.keys, folder), c.effect);
    }
    // No other kind takes a value table, and no link is offered.
    auto other = View("Modes");
    EXPECT_EQ(view->GetDropEffect(kKeyStateControl, *other), DropNone);
    EXPECT_FALSE(view->CanInsertLink(folder));
    EXPECT_TRUE(view->CanPaste(folder));

    const std::size_t tables = db().GetValueTableList().size();
    const std::size_t steps = UndoSteps();
    // The folder passes the document's copy on: a new table in one undo step.
    ASSERT_LT(view->Paste(folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetValueTableList().size(), tables + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(db().GetValueTableList().size(), tables);

    testing::RecordingList list;
    folder.FillListView(list, nullptr);
    EXPECT_EQ(list.calls.back(), "redraw on");
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill value tables"), list.calls.end());
    EXPECT_EQ(list.caption, "Value Tables: 2");
    EXPECT_EQ(folder.GetTreeMenuId(), 196);
    EXPECT_EQ(view->GetTreeMenuId(), 198);
}

class ValueTableCopyTest : public ValueTableViewTest
{
protected:
    void SetUp() override
    {
        ValueTableViewTest::SetUp();
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kTablesTargetBody, "target.dbc")));
    }
    void TearDown() override
    {
        SetOverwriteQuestion(nullptr);
        target.reset();
        ValueTableViewTest::TearDown();
    }
    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(ValueTableCopyTest, OverwritingReplacesEveryDescriptionAndKeepsTheName)
{
    const std::map<std::int32_t, std::string> before = DescriptionsIn(target->GetDatabase(), "Levels");
    struct Case
    {
        const char* name;
        int answer;
        std::map<std::int32_t, std::string> expected;
    };
    const Case cases[] = {
        { "skip", 1, before },
        { "overwrite", 0, { { 0, "low" }, { 1, "high" } } },
        { "skip all", 3, before },
        { "overwrite all", 2, { { 0, "low" }, { 1, "high" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int questions = 0;
        SetOverwriteQuestion([&](const std::string& name) {
            EXPECT_EQ(name, "Levels");
            ++questions;
            return c.answer;
        });
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        auto view = View("Levels");
        EXPECT_LT(view->CopyToDocument(*target, command, state).Type(), 120);
        // A second pass over the same table does nothing.
        EXPECT_LT(view->CopyHierarchyToDocument(*target, command, state).Type(), 120);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels"), c.expected);
        EXPECT_NE(target->GetDatabase().FindValueTableByName("Levels"), nullptr);
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels"), before);
    }
}

TEST_F(ValueTableCopyTest, ATableOfAnotherDocumentIsNotPasted)
{
    VSgbViewValueTables folder = Folder();
    VSgbViewValueTable foreign(*target->GetDatabase().FindValueTableByName("Levels"), *target, 30);
    EXPECT_FALSE(foreign.CanPaste(folder));
    EXPECT_EQ(foreign.GetDropEffect(kKeyStateControl, folder), DropNone);
}

TEST_F(ValueTableCopyTest, AMissingTableIsCreatedWithItsDescriptions)
{
    SetOverwriteQuestion([](const std::string&) { return 0; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    // "Modes" has the second key, which the target does not have.
    auto view = View("Modes");
    EXPECT_LT(view->CopyToDocument(*target, command, state).Type(), 120);
    const std::map<std::int32_t, std::string> expected { { 3, "three" }, { 255, "max" } };
    EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Modes"), expected);
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(target->GetDatabase().FindValueTableByName("Modes"), nullptr);
}

TEST_F(ValueTableCopyTest, ImportOverAnExistingTableKeepsItsExtraDescriptions)
{
    VSgbComposedCommand command(TheCommandManager());
    auto view = View("Levels");
    VDataAdRoot* found = nullptr;
    ASSERT_TRUE(view->FindInDatabase(*target, found));
    const std::string comment = static_cast<VValueTableAd*>(found)->GetComment();
    EXPECT_LT(view->UpdateInDatabase(*target, command, *found).Type(), 120);
    const std::map<std::int32_t, std::string> merged { { 0, "low" }, { 1, "high" }, { 2, "two" } };
    EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels"), merged);

    VDataAdRoot* created = nullptr;
    EXPECT_LT(View("Modes")->CreateInDatabase(*target, command, created).Type(), 120);
    ASSERT_NE(created, nullptr);
    const std::map<std::int32_t, std::string> modes { { 3, "three" }, { 255, "max" } };
    EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Modes"), modes);
}

TEST_F(ValueTableCopyTest, ADescriptionFindsItsTableByName)
{
    SetOverwriteQuestion([](const std::string&) { return 0; });
    VValueDescriptionAd* high = db().FindValueDescription(Table("Levels"), 1);
    ASSERT_NE(high, nullptr);
    VSgbViewValueDescription view(*high, *document, 10);
    EXPECT_EQ(view.GetIconIndex(false), 52);
    VDataAdRoot* counterpart = nullptr;
    EXPECT_TRUE(view.FindCounterpart(*target, counterpart));
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels").at(1), "high");
    EXPECT_FALSE(view.FindCounterpart(*target, counterpart));
    // Never offered for deletion.
    EXPECT_FALSE(view.CanDelete());
    EXPECT_THROW(view.Delete(nullptr), VSgbAssertException);
}

// A value the target's table describes already takes the source's text after Yes or Yes to all only.
TEST_F(ValueTableCopyTest, AnExistingDescriptionIsOverwrittenOnlyAfterYes)
{
    VValueDescriptionAd* low = db().FindValueDescription(Table("Levels"), 0);
    ASSERT_NE(low, nullptr);
    struct Case
    {
        const char* name;
        int answer;
        const char* text;
    };
    for (const Case& c : { Case { "Yes", 0, "low" }, Case { "No", 1, "zero" }, Case { "YesToAll", 2, "low" },
             Case { "NoToAll", 3, "zero" } }) {
        SCOPED_TRACE(c.name);
        int questions = 0;
        SetOverwriteQuestion([&](const std::string&) {
            ++questions;
            return c.answer;
        });
        VSgbViewValueDescription view(*low, *document, 30);
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels").at(0), c.text);
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(DescriptionsIn(target->GetDatabase(), "Levels").at(0), "zero");
    }
}

TEST_F(ValueTableViewTest, EntryCaptionShowsTheValueInHexadecimal)
{
    VValueDescriptionAd* max = db().FindValueDescription(Table("Modes"), 255);
    ASSERT_NE(max, nullptr);
    VNodeAd* n1 = db().FindNode("N1");
    VNodeAd* n2 = db().FindNode("N2");
    ASSERT_TRUE(n1 && n2);
    ASSERT_FALSE(db().GetMessageSignalList().empty());
    VMessageSignalAd& speed = *db().GetMessageSignalList().front();
    auto* entry = new VVTEntryAd(nullptr, *n1, speed, *max, *n2, db());
    entry->AddRef();
    const int format = GetNumberFormat();
    SetNumberFormat(0);
    {
        VSgbViewVTEntry view(*entry, *document, 30);
        EXPECT_EQ(view.GetCaption(), "max [0xFF] Rx: N2 Tx: N1 Msg: M1 Sig: Speed");
        EXPECT_EQ(view.GetIconIndex(true), 53);
        testing::RecordingList list;
        EXPECT_THROW(view.FillListView(list, nullptr), VSgbAssertException);
        EXPECT_FALSE(view.CanDelete());
    }
    SetNumberFormat(format);
    entry->Release();
}

} // namespace
} // namespace editor
