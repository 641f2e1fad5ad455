// The value table sheet in real windows: the one undo step of an opening, the handed-in creation, the
// read-only gate, the usage text of a DBC database and the value descriptions page.
#include "editor/sheets/value_table_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/sheets/comment_page.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/shell/settings.h"
#include "editor/settings/editor_settings.h"
#include "editor/viewdata/value_table_views.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Gear has two entries, Idle has one, and the only signal, Lever, carries the same two
// descriptions as Gear. The tests count rows and look up usage against exactly this text, so an
// entry added here shifts their expected numbers.
constexpr char kTablesBody[] = R"(BU_: N1
VAL_TABLE_ Gear 0 "park" 1 "drive" ;
VAL_TABLE_ Idle 5 "five" ;
BO_ 100 M1: 8 N1
 SG_ Lever : 0|8@1+ (1,0) [0|255] "" N1
VAL_ 100 Lever 0 "park" 1 "drive" ;
)";

class ValueTableSheetTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kTablesBody, "tables.dbc");
    }
    // Searches by the present name, so after an applied rename the table is found only under its
    // new one. A miss records a test failure and hands back the first table so that the reference
    // stays valid; the list must therefore not be empty.
    VValueTableAd& table(const std::string& name)
    {
        for (VValueTableAd* t : db().GetValueTableList())
            if (t->GetName() == name)
                return *t;
        ADD_FAILURE() << name;
        return *db().GetValueTableList().front();
    }
    // The view is tied to the document the fixture holds at the time of the call. A test that
    // replaces the document has to do so first and make its view afterwards.
    std::unique_ptr<VSgbViewValueTable> view(const std::string& name)
    {
        return std::make_unique<VSgbViewValueTable>(table(name), *document, 30);
    }
    // Only fills the name box. The table itself keeps its name until the sheet applies the page,
    // which is what lets the tests compare the state before and after an apply.
    void rename(VSgbValueTableSheet& sheet, const std::string& name)
    {
        testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kNameEdit)->SetValue(name);
    }
};

// Three applies in one opening, by the button, by a direct call and by OK, take the name from Gear
// over Gear2 and Gear3 to Gear4. The undo list may grow by one step only, and a single undo must
// go back past all three to Gear.
TEST_F(ValueTableSheetTest, ApplyTwiceThenOKIsOneUndoStepThatUndoesAllThree)
{
    auto gear = view("Gear");
    const std::size_t before = UndoSteps();
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 0, nullptr);
    // The answerer is set up before the sheet runs, because the modal call returns only once the
    // dialog is closed; the edits and clicks have to happen from inside it.
    DialogAnswerer answerer("value-table-sheet", [&](wxDialog* shown) {
        rename(sheet, "Gear2");
        clickButton(shown, wxID_APPLY); // the sheet's Apply, not the framework's
        EXPECT_EQ(gear->GetData().GetName(), "Gear2");
        EXPECT_TRUE(shown->IsModal());
        rename(sheet, "Gear3");
        EXPECT_TRUE(sheet.OnApplyNow());
        rename(sheet, "Gear4");
        clickButton(shown, wxID_OK);
    });
    ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    // The lookup is the real check here: a table not renamed to Gear4 makes the helper record a
    // failure.
    EXPECT_EQ(table("Gear4").GetName(), "Gear4");
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_EQ(gear->GetData().GetName(), "Gear");
}

// Each edit is open as the database writes its column: a DBC file keeps a table's name, not a comment.
TEST_F(ValueTableSheetTest, TheEditsAreOpenAsTheDatabaseWritesTheirColumns)
{
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 0, nullptr);
    bool nameOpen = false, commentOpen = false;
    DialogAnswerer answerer("value-table-sheet", [&](wxDialog* shown) {
        nameOpen = testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kNameEdit)->IsEnabled();
        commentOpen = testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kCommentEdit)->IsEnabled();
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // The boxes are compared with what the database reports and not with fixed values, so the test
    // states the rule that ties the two together. The values are copied out in the callback, while
    // the dialog is up.
    EXPECT_EQ(nameOpen, db().CanWriteValueTableName());
    EXPECT_EQ(commentOpen, db().CanWriteValueTableComment());
    EXPECT_TRUE(nameOpen) << "a DBC file keeps the names of value tables";
}

// A sheet whose apply gives a set result: both OK and Apply show it from code 5 up.
class ResultSheet : public VSgbObjectSheet
{
public:
    explicit ResultSheet(std::int32_t code)
        : VSgbObjectSheet("Result", nullptr, 0)
        , mCode(code)
    {
        AddPage(&mPage);
    }
    // Code 0 gives an empty result set instead of a set holding a zero result. The counter goes up
    // on each call, whatever the code, so a test can tell one apply from two.
    VValidationResultSet ApplyChanges() override
    {
        ++applied;
        return mCode ? VValidationResultSet(VValidationResult(mCode)) : VValidationResultSet();
    }
    int applied = 0;

private:
    std::int32_t mCode;
    // The page is a member so that it lives as long as the sheet it is added to; the constructor
    // body may use it because members are built before the body runs.
    VSgbPropertyPage mPage { 0 };
};

TEST_F(ValueTableSheetTest, TheAppliedResultIsShownFromCodeFiveUp)
{
    // The pair 4 and 5 pins the boundary: 4 stays silent and 5 brings up a message box. The
    // remaining codes check both sides further away from it.
    const struct
    {
        std::int32_t code;
        bool shown;
    } cases[] = { { 0, false }, { 1, false }, { 4, false }, { 5, true }, { 6, true }, { 33, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (const bool byApply : { false, true }) {
            SCOPED_TRACE(byApply ? "Apply" : "OK");
            ResultSheet sheet(c.code);
            // Message boxes pile up over the cases, so only the difference from this count belongs
            // to the present one.
            const std::size_t before = ui.boxes().size();
            DialogAnswerer answerer("result-sheet", [&](wxDialog* shown) {
                if (byApply) {
                    // Apply reports success for every code of the table, even 33, and leaves the
                    // sheet open, so Cancel has to close it. The count of one apply below also
                    // shows that this Cancel does not apply again.
                    EXPECT_TRUE(sheet.OnApplyNow());
                    clickButton(shown, wxID_CANCEL);
                } else {
                    clickButton(shown, wxID_OK);
                }
            });
            // A shown result does not hold the sheet back: OK still ends with IDOK for the codes
            // that bring up a box.
            EXPECT_EQ(RunObjectSheet(sheet), byApply ? IDCANCEL : IDOK);
            EXPECT_EQ(sheet.applied, 1);
            EXPECT_EQ(ui.boxes().size() - before, c.shown ? 1u : 0u);
        }
    }
}

// The sheet is opened through the free function here, so the whole path of an opening is covered:
// OK on untouched pages must not leave an empty step on the undo list.
TEST_F(ValueTableSheetTest, OKWithoutAnyChangeLeavesNoUndoStep)
{
    auto gear = view("Gear");
    const std::size_t before = UndoSteps();
    DialogAnswerer answerer("value-table-sheet-unchanged", [](wxDialog* shown) { clickButton(shown, wxID_OK); });
    EXPECT_EQ(OpenValueTableSheet(*gear), IDOK);
    EXPECT_EQ(UndoSteps(), before);
}

// A table made just before the sheet opens shares the fate of the sheet. Cancel without an apply
// takes the table away again, while one apply is enough to keep it, even when Cancel follows.
TEST_F(ValueTableSheetTest, AHandedInCreationIsUndoneOnCancelButKeptAfterOneApply)
{
    const struct
    {
        const char* name;
        bool applyFirst;
        bool kept;
    } cases[] = { { "cancel at once", false, false }, { "apply, then cancel", true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same command object goes first into the creation, which records its work there, and
        // then into the sheet, which decides whether that work is kept or undone. The test itself
        // never deletes it.
        VSgbDoneCommands* creation = new VSgbDoneCommands(TheCommandManager());
        VValueTableAd* created = nullptr;
        ASSERT_EQ(document->CreateDataAd(created, creation).Type(), 0);
        ASSERT_NE(created, nullptr);
        const std::string name = created->GetName();
        // Counted after the creation, so the new table is included. That is why the cancelled case
        // expects one table less and the kept case the same number.
        const std::size_t tables = db().GetValueTableList().size();
        // The creation is not yet on the undo list at this point; it shows up as one more step
        // only in the case that keeps it.
        const std::size_t before = UndoSteps();
        {
            // View and sheet end with this block, before the checks. In the cancelled case the
            // created table has left the list by then, so the checks below use counts and do not
            // touch the pointer.
            VSgbViewValueTable createdView(*created, *document, 30);
            VSgbValueTableSheet sheet(createdView, "Value Table", nullptr, 0, creation);
            DialogAnswerer answerer("value-table-sheet-new", [&](wxDialog* shown) {
                if (c.applyFirst)
                    EXPECT_TRUE(sheet.OnApplyNow());
                clickButton(shown, wxID_CANCEL);
            });
            EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
        }
        EXPECT_EQ(db().GetValueTableList().size(), c.kept ? tables : tables - 1);
        EXPECT_EQ(UndoSteps(), c.kept ? before + 1 : before);
    }
}

// The read-only gate is tested past the user interface: the boxes are disabled, yet an apply that
// is called anyway must be refused, leave the pages marked as changed and add no undo step.
TEST_F(ValueTableSheetTest, AReadOnlyDocumentRefusesWith204AndRecordsNothing)
{
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    auto gear = view("Gear");
    const std::size_t before = UndoSteps();
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 0, nullptr);
    VValidationResultSet result;
    DialogAnswerer answerer("value-table-sheet-readonly", [&](wxDialog* shown) {
        EXPECT_FALSE(testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kNameEdit)->IsEnabled());
        // The disabled box cannot be typed into, so both pages are marked as changed by hand.
        // Otherwise the apply would run without any page claiming a change.
        sheet.DefinitionPage().SetModified(1);
        sheet.DescriptionsPage().SetModified(1);
        // Called directly because the test needs the result set itself; it is declared outside the
        // callback so that its code can be checked after the sheet has closed.
        result = sheet.ApplyChanges();
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(result.Type(), 204);
    EXPECT_TRUE(sheet.DefinitionPage().IsModified());
    EXPECT_EQ(UndoSteps(), before);
}

/// A database whose value table assignments are refused with the given code.
class RefusingAssignDatabase : public VSgbDatabase
{
public:
    explicit RefusingAssignDatabase(int code)
        : mCode(code)
    {
    }
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        // The type of the target decides, so only value tables are refused. All other assignments
        // take the normal way, and the document can still open the file through this database.
        if (lhs.GetObjectType() == ObjectTypeOf<VValueTableAd>())
            return VValidationResult(mCode);
        return VSgbDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }

private:
    int mCode;
};

// A refused rename, from the lowest refusal code up, keeps both pages changed and the name as it was.
TEST_F(ValueTableSheetTest, ARefusedApplyKeepsThePagesChanged)
{
    for (const int code : { 120, 130 }) {
        SCOPED_TRACE(code);
        // The document takes over the refusing database, and each code gets a fresh pair, so
        // nothing of the first refusal reaches the second.
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<RefusingAssignDatabase>(code));
        ASSERT_TRUE(document->OnOpenDocument(path));
        auto gear = view("Gear");
        VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 0, nullptr);
        VValidationResultSet result;
        DialogAnswerer answerer("value-table-sheet-refused", [&](wxDialog* shown) {
            rename(sheet, "Gears");
            sheet.DefinitionPage().SetModified(1);
            // Nothing is edited on the descriptions page; it is marked by hand so that the test
            // can see whether a refusal on the definition side wrongly clears the mark of the
            // other page.
            sheet.DescriptionsPage().SetModified(1);
            result = sheet.ApplyChanges();
            clickButton(shown, wxID_CANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(result.Type(), code);
        EXPECT_TRUE(sheet.DefinitionPage().IsModified());
        EXPECT_TRUE(sheet.DescriptionsPage().IsModified());
        // The old name must still find the table, which shows that the refused rename to Gears
        // left nothing behind in the database.
        EXPECT_EQ(table("Gear").GetName(), "Gear");
        gear.reset();
        document.reset();
    }
}

TEST_F(ValueTableSheetTest, ADbcDatabaseShowsTheUsageInTheCommentBox)
{
    // Lever is the only signal of the file, so the first entry of the signal list is the one whose
    // table is wanted.
    VValueTableAd* used = db().FindValueTableOfObject(*db().GetSignalList().front());
    ASSERT_NE(used, nullptr);
    // One table with a user and one without: the first shows the message and signal name as its
    // usage, the second an empty box.
    const struct
    {
        VValueTableAd* table;
        const char* comment;
    } cases[] = { { used, "Used by M1::Lever" }, { &table("Idle"), "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table->GetName());
        VSgbViewValueTable shown(*c.table, *document, 30);
        VSgbValueTableDialog page(shown);
        // The page says that its box does not keep a comment, so the text compared next is the
        // usage worked out for display and not something stored with the table.
        EXPECT_FALSE(page.KeepsComment());
        EXPECT_EQ(page.GetComment(), c.comment);
    }
}

// A DBC file writes a table's name but not its comment: the name box is editable, the comment box
// (which shows the usage) is not.
TEST_F(ValueTableSheetTest, ADbcFileLetsTheNameBeEditedButNotTheComment)
{
    // These two are the ground the test stands on. If the database answered differently, the state
    // of the boxes would prove nothing, so the test stops here.
    ASSERT_TRUE(db().CanWriteValueTableName());
    ASSERT_FALSE(db().CanWriteValueTableComment());
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 0, nullptr);
    // Both flags start as the opposite of what is expected. If the callback never ran, the checks
    // at the end would fail instead of passing by accident.
    bool nameEnabled = false;
    bool commentEnabled = true;
    DialogAnswerer answerer("value-table-sheet-boxes", [&](wxDialog* shown) {
        nameEnabled = testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kNameEdit)->IsEnabled();
        commentEnabled = testing::TextBox(sheet.DefinitionPage(), VSgbValueTableDialog::kCommentEdit)->IsEnabled();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    EXPECT_TRUE(nameEnabled);
    EXPECT_FALSE(commentEnabled);
}

// Without a word from the sheet, a comment page may be edited exactly when the object may change.
TEST_F(ValueTableSheetTest, ACommentPageIsEditableOnlyWhereTheObjectMayChange)
{
    // The same file is opened both ways, so the way of opening is the only difference between the
    // two cases.
    const struct
    {
        const char* name;
        bool readOnly;
        bool editable;
    } cases[] = { { "writable file", false, true }, { "read-only file", true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(c.readOnly ? document->OpenReadOnly(path, true) : document->OnOpenDocument(path));
        auto gear = view("Gear");
        // The page is built on its own and never added to a sheet, which leaves the decision to
        // the object it shows.
        VSgbCommentDialog page(*gear);
        EXPECT_EQ(page.IsEditable(), c.editable);
        EXPECT_EQ(page.GetText(), gear->GetComment());
        gear.reset();
        document.reset();
    }
}

// the definition page with the usage text and the descriptions page with its two rows
TEST_F(ValueTableSheetTest, LayoutTable)
{
    // The number is the page the sheet opens on, so each layout is compared with its own page in
    // front.
    const struct
    {
        unsigned page;
        const char* table;
    } cases[] = { { 0, QOR_TEST_DATA "/layouts/value_table_sheet.txt" },
        { 1, QOR_TEST_DATA "/layouts/value_table_descriptions.txt" } };
    auto gear = view("Gear");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, c.page, nullptr);
        sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
        DialogAnswerer answerer("value-table-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, c.table));
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        // Without this count the test would pass when no dialog came up, since the layout is
        // compared only inside the callback.
        EXPECT_EQ(answerer.count(), 1);
    }
}

// Goes through the whole way of an edit: a new row with a proposed value, a refused duplicate, an
// accepted text and OK, after which the database must hold three descriptions.
TEST_F(ValueTableSheetTest, ChangedDescriptionsReplaceTheTablesAsOneStep)
{
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
    DialogAnswerer answerer("value-table-descriptions", [&](wxDialog* shown) {
        VSgbValueDescriptionDialog& page = sheet.DescriptionsPage();
        // A failed ASSERT here leaves only the callback, not the test around it. It still keeps
        // the steps below from working on rows that are not there.
        ASSERT_EQ(page.List()->GetItemCount(), 2);
        EXPECT_TRUE(page.AddButton()->IsShown());
        // Add takes its value from the selected row, so the row of "drive" with value 1 is
        // selected first; the new row then proposes 2.
        page.List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        page.OnAdd(); // continues the step after "drive": 2
        ASSERT_EQ(page.List()->GetItemCount(), 3);
        EXPECT_EQ(page.List()->GetItemText(2, 0), FormatIdValueStd(2, GetNumberFormat()));
        // The refusal also brings up a message box. Its wording is checked at the end of the test,
        // where the last box must speak of a value that exists already.
        EXPECT_FALSE(page.CommitCell(2, 0, "1")); // another row has 1
        EXPECT_TRUE(page.CommitCell(2, 1, "reverse"));
        clickButton(shown, wxID_OK);
    });
    ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    std::vector<VValueDescriptionAd*> stored;
    db().CollectValueDescriptionsSorted(gear->GetData(), stored);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2]->GetValue(), 2);
    EXPECT_EQ(stored[2]->GetDescription(), "reverse");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("already"), std::string::npos) << ui.boxes().back().text;
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A click on the sorted column's title turns its order round; a click on another title sorts by
// that column in the order last chosen.
TEST_F(ValueTableSheetTest, TitleClicksSortTheDescriptions)
{
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
    std::vector<std::vector<std::string>> orders;
    DialogAnswerer answerer("value-table-sort", [&](wxDialog* shown) {
        CGridListCtrlEx& list = *sheet.DescriptionsPage().List();
        // Reads one column from top to bottom. The description column is enough to tell the order,
        // since the two texts of Gear differ.
        const auto column = [&list](int index) {
            std::vector<std::string> texts;
            for (int row = 0; row < list.GetItemCount(); ++row)
                texts.push_back(list.GetItemText(row, index));
            return texts;
        };
        orders.push_back(column(1));
        // From park, drive the first click on the value title turns the order to drive, park and
        // the second turns it back. The click on the description title keeps the ascending order
        // and so gives drive, park; the last click turns that round.
        for (int clicked : { 0, 0, 1, 1 }) {
            list.onColumnClick(clicked);
            orders.push_back(column(1));
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(orders,
        (std::vector<Texts> { { "park", "drive" }, { "drive", "park" }, { "park", "drive" }, { "drive", "park" },
            { "park", "drive" } }));
}

TEST_F(ValueTableSheetTest, EscapeOnAChangedDescriptionsPageAsksFirst)
{
    namespace pui = platform::ui;
    // The result 77 stands for a sheet that Escape did not close: the helper is given this number
    // to end it, so IDCANCEL can only come from the sheet closing itself.
    const struct
    {
        const char* name;
        bool change;
        int answer;
        int result;
        std::size_t questions;
    } cases[] = {
        { "unchanged: closes without a question", false, pui::IDYES, IDCANCEL, 0 },
        { "changed, Yes: closes", true, pui::IDYES, IDCANCEL, 1 },
        { "changed, No: stays open", true, pui::IDNO, 77, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gear = view("Gear");
        // Boxes of the earlier case are dropped so that the count below starts from zero, and the
        // answer is laid down before the question can come up.
        ui.clear();
        ui.answer(c.answer);
        VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
        DialogAnswerer answerer("value-table-escape", [&](wxDialog* shown) {
            if (c.change)
                sheet.DescriptionsPage().OnAdd();
            escapeOrEnd(shown, 77);
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_EQ(ui.boxes().size(), c.questions);
    }
}

// A double click starts editing a value or a description cell; one beside the two columns or below
// the rows starts nothing, and neither does one on a read-only document.
TEST_F(ValueTableSheetTest, ADoubleClickEditsOnlyTheCellsOfTheTwoColumns)
{
    // With two rows and two columns, 0 and 1 are the valid indexes. The cases with -1 and 2 lie
    // just outside on each side.
    const struct
    {
        const char* name;
        int row;
        int column;
        bool edits;
    } cases[] = {
        { "a value", 0, 0, true },
        { "a description", 1, 1, true },
        { "the last row's value", 1, 0, true },
        { "below the rows", 2, 0, false },
        { "above the rows", -1, 0, false },
        { "beside the columns", 0, 2, false },
        { "left of the columns", 0, -1, false },
    };
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
    DialogAnswerer answerer("value-table-double-click", [&](wxDialog* shown) {
        CGridListCtrlEx& list = *sheet.DescriptionsPage().List();
        ASSERT_EQ(list.GetItemCount(), 2);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The signal is emitted directly because a real click could not easily carry a row or
            // column outside the list.
            vork::gui::wx::GridCellEvent event;
            event.row = c.row;
            event.column = c.column;
            list.cellDoubleClicked.emit(event);
            qor::testing::pumpFor(30); // the box opens once the click is over
            EXPECT_EQ(list.GetInPlaceEdit() != nullptr, c.edits);
            // The box is closed after each case; one left open would make the next case look as if
            // it had started an edit itself.
            list.EndListLabelEdit();
            ASSERT_EQ(list.GetInPlaceEdit(), nullptr);
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
}

// A descriptions page over a chosen table follows the choice each time it is shown: the table's
// entries, none once nothing is chosen, another table's entries.
TEST_F(ValueTableSheetTest, TheDescriptionsPageFollowsTheChosenTable)
{
    class TwoPages : public VSgbObjectSheet
    {
    public:
        TwoPages(CPropertyPage& first, CPropertyPage& second)
            : VSgbObjectSheet("Descriptions", nullptr, 0)
        {
            AddPage(&first);
            AddPage(&second);
        }
        // Nothing is to be stored here; the sheet exists only to switch between its two pages.
        VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    };
    auto gear = view("Gear");
    VValueTableAd* chosen = &table("Gear");
    VSgbCommentDialog comment(*gear);
    // The page gets the address of the pointer, not the table, so a later change of the variable
    // is enough to give it another table or none.
    VSgbValueDescriptionDialog descriptions(*gear, &chosen);
    TwoPages sheet(comment, descriptions);
    std::vector<int> rows;
    DialogAnswerer answerer("value-descriptions-follow", [&](wxDialog* shown) {
        // The null entry needs the cast: the list of the loop must have one element type, and a
        // bare nullptr would not match the table pointers.
        for (VValueTableAd* next : { &table("Gear"), static_cast<VValueTableAd*>(nullptr), &table("Idle") }) {
            // The other page comes to the front before the choice changes, so that the
            // descriptions page is really shown anew each time. The rows then go from 2 for Gear
            // to 0 for no table and 1 for Idle.
            ASSERT_TRUE(sheet.SetActivePage(0));
            chosen = next;
            ASSERT_TRUE(sheet.SetActivePage(1));
            rows.push_back(descriptions.List()->GetItemCount());
        }
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(rows, (std::vector<int> { 2, 0, 1 }));
}

// On a read-only document a double click on a cell opens no editor.
TEST_F(ValueTableSheetTest, ADoubleClickOnAReadOnlyDocumentEditsNothing)
{
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
    // Starts as true so that a callback that never ran makes the last check fail. The cell clicked
    // is one that does open an editor in a writable document.
    bool edited = true;
    DialogAnswerer answerer("value-table-double-click-read-only", [&](wxDialog* shown) {
        CGridListCtrlEx& list = *sheet.DescriptionsPage().List();
        ASSERT_EQ(list.GetItemCount(), 2);
        vork::gui::wx::GridCellEvent event;
        event.row = 1;
        event.column = 1;
        list.cellDoubleClicked.emit(event);
        edited = list.GetInPlaceEdit() != nullptr;
        list.EndListLabelEdit();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    EXPECT_FALSE(edited);
}

// Insert with the focus in the list adds a row as Add does; with the focus on a button it adds none.
TEST_F(ValueTableSheetTest, InsertInTheListAddsARow)
{
    auto gear = view("Gear");
    VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
    std::vector<int> counts;
    DialogAnswerer answerer("value-table-insert", [&](wxDialog* shown) {
        VSgbValueDescriptionDialog& page = sheet.DescriptionsPage();
        CGridListCtrlEx& list = *page.List();
        const auto insert = [&](wxWindow* focus) {
            focus->SetFocus();
            // The focus may arrive only after some events have been handled, and the key means
            // something different depending on where it is, so the test waits for it.
            qor::testing::pumpUntil([focus] { return wxWindow::FindFocus() == focus; });
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_INSERT;
            key.SetEventObject(focus);
            page.GetSafeWnd()->GetEventHandler()->ProcessEvent(key);
            counts.push_back(list.GetItemCount());
        };
        // List, button, list: the counts 3, 3, 4 show that the key on the button adds nothing and
        // does not stop the next one from working.
        insert(list.viewport());
        insert(page.AddButton());
        insert(list.viewport());
        clickButton(shown, wxID_CANCEL);
    });
    // The added rows leave the page changed, so Cancel asks before it closes; the answer has to be
    // ready by then.
    ui.answer(platform::ui::IDYES);
    RunObjectSheet(sheet);
    EXPECT_EQ(counts, (std::vector<int> { 3, 3, 4 }));
}

// Remove takes the selected descriptions off the page and selects the row after them (the last row
// when they were at the end); OK stores what is left.
TEST_F(ValueTableSheetTest, RemoveTakesTheSelectedDescriptionsAndSelectsTheNextRow)
{
    // The selected index counts in the shortened list. Removing row 0 moves "drive" up to 0,
    // removing row 1 falls back to 0, and with no row left there is no selection, which gives -1.
    const struct
    {
        const char* name;
        std::vector<int> removed;
        std::vector<std::string> left;
        int selected;
    } cases[] = {
        { "the first", { 0 }, { "drive" }, 0 },
        { "the last", { 1 }, { "park" }, 0 },
        { "both", { 0, 1 }, {}, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gear = view("Gear");
        VSgbValueTableSheet sheet(*gear, "Value Table 'Gear'", nullptr, 1, nullptr);
        std::vector<std::string> shown;
        // -1 is a valid outcome, so the start value is -2 to tell "nothing selected" from "never
        // read".
        int selected = -2;
        DialogAnswerer answerer("value-table-descriptions-remove", [&](wxDialog* shown_) {
            VSgbValueDescriptionDialog& page = sheet.DescriptionsPage();
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            for (int row : c.removed)
                page.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            page.OnRemove();
            EXPECT_TRUE(page.IsModified());
            for (int row = 0; row < page.List()->GetItemCount(); ++row)
                shown.push_back(page.List()->GetItemText(row, 1));
            selected = page.List()->GetNextSelectedItem(-1);
            clickButton(shown_, wxID_OK);
        });
        ASSERT_EQ(RunObjectSheet(sheet), IDOK);
        EXPECT_EQ(shown, c.left);
        EXPECT_EQ(selected, c.selected);
        // Read again from the database after OK, so this checks what was stored and not what the
        // page had shown.
        std::vector<VValueDescriptionAd*> stored;
        db().CollectValueDescriptionsSorted(table("Gear"), stored);
        std::vector<std::string> texts;
        for (const VValueDescriptionAd* description : stored)
            texts.push_back(description->GetDescription());
        EXPECT_EQ(texts, c.left);
        // All cases share one document, so the removal is taken back to give the next case its two
        // rows again.
        Undo();
    }
}

} // namespace
} // namespace editor
