// Editing a value table's descriptions through the document: removed, changed and new values and
// the table's own columns as one undo step; a database without the description table.
#include "editor/document/tests/delete_test_support.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/commands/create_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DeleteFixture;

// The gaps between 3, 5 and 9 are used by the tests: 1, 4 and 7 are values the table does not hold
// yet, and "FIVE" differs from the stored "five" only in case, which is enough to count as a
// changed text.
constexpr char kTableBody[] = R"(BU_: N1
VAL_TABLE_ Levels 3 "three" 5 "five" 9 "nine";
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
)";

class ValueDescriptionsTest : public DeleteFixture
{
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        OpenDocument(kTableBody, "tables.dbc");
    }
    // Looked up anew on each call, so it follows the document currently open. The result is
    // dereferenced unchecked: a table of this name must exist, which no longer holds after a
    // rename.
    VValueTableAd& Levels() { return *db().FindValueTableByName("Levels"); }
    // Keyed by value, so a value listed twice would shrink to its last row. The test of the
    // doubled value therefore collects its rows into a vector instead.
    std::map<std::int32_t, std::string> Stored()
    {
        std::map<std::int32_t, std::string> texts;
        std::vector<VValueDescriptionAd*> list;
        for (VValueDescriptionAd* d : db().CollectMatching(Levels(), list))
            texts[d->GetValue()] = d->GetDescription();
        return texts;
    }
    /// Runs the edit into a list of the test's own, registered as one step; the list.
    VSgbDoneCommands& Edit(const VValueDescriptionRows& texts, bool update, int expectedCode)
    {
        // Not deleted here: callers go on reading Size() through the returned reference, even
        // after later edits have registered lists of their own.
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        // A plain copy, so the table's own columns stay the same and whatever differs comes from
        // the texts.
        VValueTableAd edited(Levels());
        // EXPECT and not ASSERT, because the fatal form returns without a value and would not
        // compile in a function that returns a reference.
        EXPECT_EQ(document->AssignValueTableWithDescriptions(Levels(), edited, update, texts, done).Type(),
            expectedCode);
        return *done;
    }
};

TEST_F(ValueDescriptionsTest, RemovedChangedAndNewValuesAreOneStep)
{
    const std::vector<std::string> before = Rows();
    const std::size_t steps = UndoSteps();
    // 9 "nine" is matched as it stands and causes no command. 3 has no wanted row left and is
    // removed, 5 takes the text "FIVE", and 7 is the wanted row no stored one claimed, so it is
    // created.
    VSgbDoneCommands& done = Edit({ { 5, "FIVE" }, { 7, "seven" }, { 9, "nine" } }, true, 0);
    EXPECT_EQ(
        Stored(), (std::map<std::int32_t, std::string> { { 5, "FIVE" }, { 7, "seven" }, { 9, "nine" } }));
    // The removal of 3 first (one composite), then the change of 5, the creation of 7 and the table.
    ASSERT_GE(done.Size(), 4u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // This repeats the set just stored, so each row finds its equal. The edit after it passes
    // update as false, which keeps the empty list from being read as the removal of every value.
    const VSgbDoneCommands& onlyTable = Edit({ { 5, "FIVE" }, { 7, "seven" }, { 9, "nine" } }, true, 0);
    const VSgbDoneCommands& noUpdate = Edit({}, false, 0);
    // An unchanged set runs only what the table's own assignment runs.
    EXPECT_EQ(onlyTable.Size(), noUpdate.Size());
    // The 3 are the removal composite, the change of 5 and the creation of 7; the table's own
    // assignment accounts for the rest, measured by the edit without an update.
    EXPECT_EQ(done.Size(), 3 + noUpdate.Size());
    // Goes back to the count taken at the start, so the steps of the two later edits are undone
    // along with the first.
    while (UndoSteps() > steps)
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(
        Stored(), (std::map<std::int32_t, std::string> { { 3, "three" }, { 5, "five" }, { 9, "nine" } }));
    ExpectRows(before);
}

TEST_F(ValueDescriptionsTest, NewValuesWithoutTheDescriptionTableGive219)
{
    db().HasValueDescriptionTable() = false;
    // 3, 5 and 9 match their stored rows, which leaves 4 as the one row to create. The missing
    // table is noticed just there: an edit without new values never asks for it.
    Edit({ { 3, "three" }, { 4, "four" }, { 5, "five" }, { 9, "nine" } }, true, 219);
    EXPECT_EQ(Stored().count(4), 0u);
}

TEST_F(ValueDescriptionsTest, AReadOnlyDocumentRefuses)
{
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    VValueTableAd edited(Levels());
    // The gate is asked before the command list is set up or a row compared, so a refusal here has
    // nothing to take back.
    EXPECT_EQ(
        document->AssignValueTableWithDescriptions(Levels(), edited, true, { { 1, "one" } }).Type(), 204);
    EXPECT_EQ(Stored().count(1), 0u);
}

/// A database refusing, with 120, every removal, change or creation of a value description.
class DescriptionRefusingDatabase : public VSgbDatabase
{
public:
    enum class Step { Removal, Change, Creation };
    explicit DescriptionRefusingDatabase(Step step)
        : mStep(step)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    // The using-declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide. No object exists yet, so the kind is told by the type in the request.
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (mStep == Step::Creation && request.objectType == ObjectTypeOf<VValueDescriptionAd>()) {
            newObject = nullptr;
            return VValidationResult(120);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }
    using VSgbDatabase::DeleteDataAdImp;
    VValidationResult DeleteDataAdImp(VDataAdRoot& object) override
    {
        // Only the description itself is refused; other objects deleted in the same composite
        // still go to the base.
        if (mStep == Step::Removal && dynamic_cast<VValueDescriptionAd*>(&object))
            return VValidationResult(120);
        return VSgbDatabase::DeleteDataAdImp(object);
    }
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        // The target decides, so the final assignment of the value table is let through and would
        // show if the edit went on too far.
        if (mStep == Step::Change && dynamic_cast<VValueDescriptionAd*>(&lhs))
            return VValidationResult(120);
        return VSgbDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }

private:
    Step mStep;
};

// A step refused with the lowest refusal code ends the edit there: the steps before it stay, nothing
// after it runs and the table keeps its own columns.
TEST_F(ValueDescriptionsTest, ARefusedStepEndsTheEditWhereItStands)
{
    using Step = DescriptionRefusingDatabase::Step;
    const struct
    {
        const char* name;
        Step step;
        // The edit runs removal, change, creation in this order, so each row shows the work of the
        // steps before the refused one: nothing, then 3 gone, then 3 gone and 5 reading "FIVE".
        std::map<std::int32_t, std::string> stored;
        // commands in the list: the removal is one, taken back and dropped when refused; a refused
        // change or creation stays
        std::size_t steps;
    } cases[] = {
        { "removal of 3", Step::Removal, { { 3, "three" }, { 5, "five" }, { 9, "nine" } }, 0 },
        { "change of 5", Step::Change, { { 5, "five" }, { 9, "nine" } }, 2 },
        { "creation of 7", Step::Creation, { { 5, "FIVE" }, { 9, "nine" } }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<DescriptionRefusingDatabase>(c.step));
        ASSERT_TRUE(document->OnOpenDocument(path));
        VValueTableAd& levels = Levels();
        // The new name is the marker for the last step: were the table's own columns still
        // assigned after a refusal, the table would no longer be called "Levels".
        VValueTableAd renamed(levels);
        ASSERT_LT(renamed.SetName("Steps").Type(), 120);
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        EXPECT_EQ(document
                      ->AssignValueTableWithDescriptions(
                          levels, renamed, true, { { 5, "FIVE" }, { 7, "seven" }, { 9, "nine" } }, done)
                      .Type(),
            120);
        EXPECT_EQ(levels.GetName(), "Levels");
        EXPECT_EQ(Stored(), c.stored);
        // 0 because the composite joins the list only after it succeeded. 2 is the composite and
        // the refused change, 3 adds the refused creation; both of these are counted although
        // refused.
        EXPECT_EQ(done->Size(), c.steps);
    }
}

/// A database whose new value tables are refused with the code given, or made without an object
/// (code 0).
class TableRefusingDatabase : public VSgbDatabase
{
public:
    explicit TableRefusingDatabase(int code)
        : mCode(code)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (request.objectType == ObjectTypeOf<VValueTableAd>()) {
            newObject = nullptr;
            // With code 0 the result reads as a success while the object is null, the case that
            // callers testing only the code would miss.
            return VValidationResult(mCode);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }

private:
    int mCode;
};

// A signal without a table gets one of its own for its descriptions, named after it; with nothing
// to describe, or when any step is refused, the signal is left without a table.
TEST_F(ValueDescriptionsTest, ASignalWithoutATableGetsItsOwnForItsDescriptions)
{
    enum class Setup { Plain, ReadOnly, NoDescriptionTable, TableRefused, TableNotMade, DescriptionRefused };
    const struct
    {
        const char* name;
        Setup setup;
        const char* signal;
        VValueDescriptionRows descriptions;
        int code; // -1: any refusal
        bool made;
    } cases[] = {
        { "two values", Setup::Plain, "S", { { 0, "off" }, { 1, "on" } }, 0, true },
        { "one value", Setup::Plain, "Gear", { { 7, "top" } }, 0, true },
        { "nothing to describe", Setup::Plain, "S", {}, 0, false },
        { "read-only", Setup::ReadOnly, "S", { { 1, "on" } }, 204, false },
        { "no description table", Setup::NoDescriptionTable, "S", { { 1, "on" } }, 219, false },
        { "table refused", Setup::TableRefused, "S", { { 1, "on" } }, 120, false },
        { "table not made", Setup::TableNotMade, "S", { { 1, "on" } }, 282, false },
        { "description refused", Setup::DescriptionRefused, "S", { { 1, "on" } }, 120, false },
        { "name not an identifier", Setup::Plain, "S x", { { 1, "on" } }, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup == Setup::DescriptionRefused) {
            document = std::make_unique<VSgbDatabaseDocument>(
                std::make_unique<DescriptionRefusingDatabase>(DescriptionRefusingDatabase::Step::Creation));
            ASSERT_TRUE(document->OnOpenDocument(path));
        } else if (c.setup == Setup::TableRefused || c.setup == Setup::TableNotMade) {
            document = std::make_unique<VSgbDatabaseDocument>(
                std::make_unique<TableRefusingDatabase>(c.setup == Setup::TableRefused ? 120 : 0));
            ASSERT_TRUE(document->OnOpenDocument(path));
        } else {
            document = std::make_unique<VSgbDatabaseDocument>();
            ASSERT_TRUE(c.setup == Setup::ReadOnly ? document->OpenReadOnly(path, true) : document->OnOpenDocument(path));
        }
        // Has to follow the opening, since the flag belongs to the database of the document just
        // made.
        if (c.setup == Setup::NoDescriptionTable)
            db().HasValueDescriptionTable() = false;
        const std::size_t tables = db().GetValueTableList().size();
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        // Null selects the path that creates a table; a table passed in would be edited in place.
        VValueTableAd* table = nullptr;
        const VValidationResultSet result = document->ApplySignalValueDescriptions(c.signal, table, c.descriptions, *done);
        // "S x" leads to the name "VtSig_S x", which SetName refuses. Its exact code is left open;
        // 120 is where refusals begin.
        if (c.code < 0)
            EXPECT_GE(result.Type(), 120);
        else
            EXPECT_EQ(result.Type(), c.code);
        // The pointer is set only after the whole edit has passed, so it tells success by itself.
        // Fatal on a mismatch, because the table is dereferenced below.
        ASSERT_EQ(table != nullptr, c.made);
        const std::string name = std::string("VtSig_") + c.signal;
        if (!c.made) {
            // The name is assigned last, after the descriptions, so a refused description ends the
            // edit before any table bears it.
            EXPECT_EQ(db().FindValueTableByName(name), nullptr);
            continue;
        }
        EXPECT_EQ(table, db().FindValueTableByName(name));
        EXPECT_EQ(table->GetName(), name);
        EXPECT_EQ(db().GetValueTableList().size(), tables + 1);
        VValueDescriptionRows texts;
        std::vector<VValueDescriptionAd*> list;
        for (VValueDescriptionAd* d : db().CollectMatching(*table, list))
            texts.emplace_back(d->GetValue(), d->GetDescription());
        // Compared as sequences, so order and repeated rows count too.
        EXPECT_EQ(texts, c.descriptions);
        // The levels table is untouched.
        EXPECT_EQ(Stored(), (std::map<std::int32_t, std::string> { { 3, "three" }, { 5, "five" }, { 9, "nine" } }));
    }
}

constexpr char kTwiceBody[] = R"(BU_: N1
VAL_TABLE_ Twice 1 "first" 1 "second" 2 "two";
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
)";

// A table that lists a value twice: the rows of an edit, each row its own, bring exactly the edited
// row's change into the saved file; the other rows of the value stay where they are.
TEST_F(ValueDescriptionsTest, AValueListedTwiceKeepsBothRowsAndTheEditedOneAloneChanges)
{
    const struct
    {
        const char* name;
        // Equal texts are matched first. For the first row's text, "second" claims its own row and
        // "first" takes "changed"; for the first row removed, "second" is claimed again and
        // "first" finds no wanted row of value 1, so it goes.
        VValueDescriptionRows edited;
        const char* saved;
    } cases[] = {
        { "the second row's text", { { 1, "first" }, { 1, "changed" }, { 2, "two" } },
            "VAL_TABLE_ Twice 1 \"first\" 1 \"changed\" 2 \"two\"" },
        { "the first row's text", { { 1, "changed" }, { 1, "second" }, { 2, "two" } },
            "VAL_TABLE_ Twice 1 \"changed\" 1 \"second\" 2 \"two\"" },
        { "another value's text", { { 1, "first" }, { 1, "second" }, { 2, "TWO" } },
            "VAL_TABLE_ Twice 1 \"first\" 1 \"second\" 2 \"TWO\"" },
        { "the second row removed", { { 1, "first" }, { 2, "two" } }, "VAL_TABLE_ Twice 1 \"first\" 2 \"two\"" },
        { "the first row removed", { { 1, "second" }, { 2, "two" } }, "VAL_TABLE_ Twice 1 \"second\" 2 \"two\"" },
        { "nothing changed", { { 1, "first" }, { 1, "second" }, { 2, "two" } },
            "VAL_TABLE_ Twice 1 \"first\" 1 \"second\" 2 \"two\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened afresh for each case, as the edit before has changed both the table and the saved
        // file.
        OpenDocument(kTwiceBody, "twice.dbc");
        VValueTableAd* twice = db().FindValueTableByName("Twice");
        ASSERT_NE(twice, nullptr);
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        VValueTableAd edited(*twice);
        EXPECT_EQ(document->AssignValueTableWithDescriptions(*twice, edited, true, c.edited, done).Type(), 0);
        VValueDescriptionRows stored;
        std::vector<VValueDescriptionAd*> list;
        // The sorted collection gives the rows in a settled order, which the comparison of two
        // rows with the same value depends on.
        for (VValueDescriptionAd* d : db().CollectValueDescriptionsSorted(*twice, list))
            stored.emplace_back(d->GetValue(), d->GetDescription());
        EXPECT_EQ(stored, c.edited);
        ASSERT_TRUE(document->DoFileSave());
        const std::string saved = qor::testing::readFile(path);
        // The text looked for stops before the closing semicolon; that no further row follows is
        // settled by the comparison of the stored rows.
        EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    }
}

} // namespace
} // namespace editor
