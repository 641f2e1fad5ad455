// Environment-variable views: texts by value type and number format, typed edits and their refusals,
// the value-table link, the column sets and the folder of all variables.
#include "editor/viewdata/env_var_views.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// One variable of each value type the file gives: EnvInt is an integer from 10 to 100 with the
// initial value 20, EnvFloat runs from 0 to 2.5 with 1.5, and EnvText is a string without a range.
// No variable uses the table Levels at first.
constexpr char kEnvVarBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID0 N1;
EV_ EnvFloat: 1 [0|2.5] "V" 1.5 2 DUMMY_NODE_KORVID2 N1;
EV_ EnvText: 0 [0|0] "" 0 3 DUMMY_NODE_KORVID8000 N2;
)";

/// Sets the number format for the scope.
class NumberFormatScope
{
public:
    // The saved format is read in the initializer, before the body sets the new one. The
    // destructor restores it even where an ASSERT leaves the test early.
    explicit NumberFormatScope(int format)
        : mSaved(GetNumberFormat())
    {
        SetNumberFormat(format);
    }
    ~NumberFormatScope() { SetNumberFormat(mSaved); }

private:
    int mSaved;
};

// Every test starts with the same file opened afresh, so changes made by one do not reach the
// next.
class EnvVarViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kEnvVarBody, "variables.dbc");
    }
    VEnvVarAd& Var(const std::string& name)
    {
        VEnvVarAd* variable = db().FindEnvVar(name);
        EXPECT_NE(variable, nullptr) << name;
        return *variable;
    }
    // Makes a new view on each call. Used as a temporary, it lives until the end of the full
    // expression, which is long enough for the calls chained to it here.
    std::unique_ptr<VSgbViewEnvVar> View(const std::string& name, int listKind = 30)
    {
        return std::make_unique<VSgbViewEnvVar>(Var(name), *document, listKind);
    }
    // Picks the four number columns out of the nine texts: minimum, maximum, initial value and
    // length. With too few texts it returns an empty list, so the caller's comparison fails
    // without reading past the end.
    static std::vector<std::string> NumberTexts(VSgbViewEnvVar& view)
    {
        VSgbTextList texts;
        view.GetPropertyTexts(texts, 30);
        EXPECT_EQ(texts.size(), 9u);
        if (texts.size() < 7)
            return {};
        return { texts[3], texts[4], texts[5], texts[6] };
    }
};

TEST_F(EnvVarViewTest, NumberTextsFollowTheValueTypeAndNumberFormat)
{
    struct Case
    {
        const char* name;
        int format;
        std::vector<std::string> texts;
    };
    // Format 2 shows integers in hexadecimal, so 10, 100 and 20 become 0xA, 0x64 and 0x14. It
    // leaves floats as they are. A string has no numbers at all and shows dashes, and the length
    // is a dash for these three types.
    const Case cases[] = {
        { "EnvInt", 0, { "10", "100", "20", "-" } },
        { "EnvInt", 2, { "0xA", "0x64", "0x14", "-" } },
        { "EnvFloat", 0, { "0", "2.5", "1.5", "-" } },
        { "EnvFloat", 2, { "0", "2.5", "1.5", "-" } },
        { "EnvText", 0, { "-", "-", "-", "-" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(c.format));
        NumberFormatScope format(c.format);
        EXPECT_EQ(NumberTexts(*View(c.name)), c.texts);
    }
    VSgbTextList texts;
    View("EnvFloat")->GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0], "EnvFloat");
    EXPECT_EQ(texts[1], "Float");
    EXPECT_EQ(texts[2], "V");
    EXPECT_EQ(texts[7], "Write");
    EXPECT_EQ(View("EnvText")->GetValueTypeName(), "String");
    EXPECT_EQ(View("EnvFloat")->GetDescription(), "Environment Variable: EnvFloat,     Type: Float");
    EXPECT_EQ(View("EnvInt")->GetIconIndex(false), 46);
}

TEST_F(EnvVarViewTest, AVariablesWindowListsTheEcusUsingIt)
{
    testing::RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    ASSERT_NE(View("EnvInt")->OpenView(), nullptr);
    EXPECT_EQ(host.lists.back()->title, "ECUs which use the environmental variable 'EnvInt'");
    EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
    SetExplorerHost(previous);
}

// The length is shown for the type Data alone, so the string variable is changed to it first; its
// range stays dashed.
TEST_F(EnvVarViewTest, ADataVariableShowsItsLength)
{
    auto view = View("EnvText");
    ASSERT_LT(view->SetVarType("Data", nullptr).Type(), 120);
    ASSERT_LT(view->SetLength("12", nullptr).Type(), 120);
    EXPECT_EQ(NumberTexts(*view), (std::vector<std::string> { "-", "-", "-", "12" }));
    // A number followed by other text is refused as a whole. The 12 is not taken from it, and the
    // stored length remains that of the edit before.
    EXPECT_EQ(view->SetLength("12 bytes", nullptr).Type(), 191);
    EXPECT_EQ(Var("EnvText").GetSize(), 12);
}

TEST_F(EnvVarViewTest, AStoredTypeOutsideTheTableReadsAsInteger)
{
    // Adapters are reference counted, so this copy is made with new and held until Release(). The
    // view lives in the inner scope and is gone by then.
    auto* odd = new VEnvVarAd(Var("EnvFloat"));
    odd->AddRef();
    VEnvVar row;
    odd->GetRow(row);
    // The tests below know the types 0 to 3, so 7 has no name. It falls back to Integer, and the
    // numbers follow: the maximum 2.5 is shown as 2 and the initial value 1.5 as 1.
    row.type.value = 7;
    odd->SetRow(row);
    {
        NumberFormatScope format(0);
        VSgbViewEnvVar view(*odd, *document, 30);
        EXPECT_EQ(view.GetValueTypeName(), "Integer");
        EXPECT_EQ(NumberTexts(view), (std::vector<std::string> { "0", "2", "1", "-" }));
    }
    odd->Release();
}

TEST_F(EnvVarViewTest, TypeAndAccessTextsMatchExactly)
{
    struct Case
    {
        const char* text;
        int type;
    };
    // The cases build on one another, as nothing is undone between them. The variable starts as
    // Float, so the 0 after "float" shows that an unknown text is taken as Integer and not
    // ignored. The empty text gives 0 as well.
    const Case cases[] = { { "float", 0 }, { "Float", 1 }, { "String", 2 }, { "Data", 3 }, { "Integer", 0 }, { "", 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto view = View("EnvFloat");
        // An unknown type text is no error: the edit succeeds with the fallback.
        EXPECT_LT(view->SetVarType(c.text, nullptr).Type(), 120);
        EXPECT_EQ(Var("EnvFloat").GetVarType(), c.type);
    }
    EXPECT_EQ(EnvVarAccessOf("ReadWrite"), 3);
    // Access texts are matched by case too, and an unmatched text gives 0. In the other direction
    // a number without a text, such as 9, reads as "unrestricted".
    EXPECT_EQ(EnvVarAccessOf("readwrite"), 0);
    EXPECT_EQ(EnvVarAccessText(9), "unrestricted");
}

TEST_F(EnvVarViewTest, RefusedEditsChangeNothing)
{
    struct Case
    {
        const char* name;
        const char* variable;
        // A pointer to the setter lets one table cover all the edits, which share this signature.
        VValidationResultSet (VSgbViewEnvVar::*set)(const std::string&, VSgbDoneCommands*);
        const char* text;
        int code;
    };
    // The expected types follow the file's values: with the range 10 to 100, a minimum of 200 or a
    // maximum of 5 would cross the other end (196), and an initial value of 101 lies above the
    // maximum (198). Text that is no number gives 191 for an integer or a length and 190 for a
    // float.
    const Case cases[] = {
        { "minimum above maximum", "EnvInt", &VSgbViewEnvVar::SetMinimum, "200", 196 },
        { "maximum below minimum", "EnvInt", &VSgbViewEnvVar::SetMaximum, "5", 196 },
        { "integer not a number", "EnvInt", &VSgbViewEnvVar::SetMinimum, "abc", 191 },
        { "integer with a fraction", "EnvInt", &VSgbViewEnvVar::SetInitialValue, "1.5", 191 },
        { "float not a number", "EnvFloat", &VSgbViewEnvVar::SetMaximum, "2,5x", 190 },
        { "length not a number", "EnvInt", &VSgbViewEnvVar::SetLength, "", 191 },
        { "initial value above maximum", "EnvInt", &VSgbViewEnvVar::SetInitialValue, "101", 198 },
        { "unit with a quote", "EnvInt", &VSgbViewEnvVar::SetUnit, "a\"b", 192 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy taken before the edit, so the comparison afterwards covers the whole variable and
        // not just the edited field.
        const VEnvVarAd before(Var(c.variable));
        const std::size_t steps = UndoSteps();
        auto view = View(c.variable);
        EXPECT_EQ(((*view).*c.set)(c.text, nullptr).Type(), c.code);
        EXPECT_TRUE(Var(c.variable) == before);
        EXPECT_EQ(UndoSteps(), steps);
    }
    // Both ends at once: either one that is no number refuses the pair.
    for (const auto& [low, high] : { std::pair { "abc", "10" }, std::pair { "1", "2,5x" } }) {
        SCOPED_TRACE(std::string(low) + " .. " + high);
        const VEnvVarAd before(Var("EnvFloat"));
        const std::size_t steps = UndoSteps();
        // The bad end is the lower one in the first pair and the upper one in the second, and
        // neither may leave the good end stored.
        EXPECT_EQ(View("EnvFloat")->SetRange(low, high, nullptr).Type(), 190);
        EXPECT_TRUE(Var("EnvFloat") == before);
        EXPECT_EQ(UndoSteps(), steps);
    }
}

TEST_F(EnvVarViewTest, EditsAreSavedAndUndone)
{
    auto view = View("EnvInt");
    const std::size_t steps = UndoSteps();
    // Setting the minimum to the 10 it already has succeeds but records no undo step, so the two
    // real changes below account for the full difference of 2.
    EXPECT_LT(view->SetMinimum("10", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps);
    // The number may be entered in hexadecimal: 0x20 is stored as 32, which is what the reopened
    // file must return.
    ASSERT_LT(view->SetMaximum("0x20", nullptr).Type(), 120);
    ASSERT_LT(view->SetAccess("Read", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 2);
    {
        auto reopened = SaveAndReopen();
        VEnvVarAd* saved = reopened->FindEnvVar("EnvInt");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetMaximum(), 32);
        EXPECT_EQ(saved->GetAccess(), 1);
    }
    // One undo for each of the two edits. The saving in between must not have emptied the undo
    // history.
    Undo();
    Undo();
    EXPECT_EQ(Var("EnvInt").GetMaximum(), 100);
    EXPECT_EQ(Var("EnvInt").GetAccess(), 0);
}

TEST_F(EnvVarViewTest, ValueTableLinkIsSetAndRemoved)
{
    auto view = View("EnvInt");
    EXPECT_EQ(view->GetValueTableText(), "<none>");
    ASSERT_LT(view->SetValueTable("Levels", nullptr).Type(), 120);
    EXPECT_EQ(view->GetValueTableText(), "Levels");
    const std::size_t steps = UndoSteps();
    // Linking the table that is already linked succeeds without an undo step, like any edit that
    // changes nothing.
    EXPECT_LT(view->SetValueTable("Levels", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps);
    {
        auto reopened = SaveAndReopen();
        VEnvVarAd* saved = reopened->FindEnvVar("EnvInt");
        ASSERT_NE(saved, nullptr);
        VValueTableAd* table = reopened->FindValueTableOfObject(*saved);
        ASSERT_NE(table, nullptr);
        // The file keeps the variable's descriptions, read back as a table of its own.
        std::vector<std::string> texts;
        for (VValueDescriptionAd* description : reopened->GetValueDescriptionList())
            if (description->BelongsTo(*table))
                texts.push_back(description->GetDescription());
        // Sorted so that the check does not depend on the order in which the descriptions are
        // stored.
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string> { "high", "low" }));
    }
    // The text shown for a missing link is also the one that removes it, and the undo brings the
    // link back.
    ASSERT_LT(view->SetValueTable("<none>", nullptr).Type(), 120);
    EXPECT_EQ(view->GetValueTableText(), "<none>");
    Undo();
    EXPECT_EQ(view->GetValueTableText(), "Levels");
}

TEST_F(EnvVarViewTest, OwnColumnsByListKind)
{
    // The limits lie at 10, 20 and 30: 9 shows one column, 10 three, 20 eight and 30 nine. The
    // number of texts has to match the column count, or a row would be shifted against its
    // headers.
    const std::pair<int, int> counts[] = { { 9, 1 }, { 10, 3 }, { 20, 8 }, { 30, 9 } };
    for (const auto& count : counts) {
        SCOPED_TRACE(count.first);
        EXPECT_EQ(View("EnvInt", count.first)->GetPropertyColumnCount(), count.second);
        VSgbTextList texts;
        View("EnvInt", count.first)->GetPropertyTexts(texts, count.first);
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(count.second));
    }
    VSgbColumnTitles titles;
    std::vector<int> widths;
    // With no widths given, every column gets its default.
    VSgbViewEnvVar::FillColumnHeaders(titles, widths, 30);
    std::vector<int> shown;
    for (const VSgbColumnTitle& title : titles)
        shown.push_back(title.width);
    EXPECT_EQ(shown, (std::vector<int> { 250, 100, 100, 50, 50, 50, 50, 100, 150 }));
    EXPECT_EQ(titles[6].title, "Length [Byte]");
    titles.clear();
    // Three widths for nine columns: the first three are used as given, and each column without
    // one gets -1 instead of its default.
    widths = { 10, 20, 30 };
    VSgbViewEnvVar::FillColumnHeaders(titles, widths, 30);
    shown.clear();
    for (const VSgbColumnTitle& title : titles)
        shown.push_back(title.width);
    EXPECT_EQ(shown, (std::vector<int> { 10, 20, 30, -1, -1, -1, -1, -1, -1 }));
    int begin = 0;
    int end = 0;
    // The database has no attribute columns here, so the range is empty: it begins and ends at 9,
    // the column passed in. List kind 10 is not valid for this call and raises the assertion.
    EXPECT_EQ(GetEnvVarAttributeRange(db(), 20, 9, begin, end), 0);
    EXPECT_EQ(begin, 9);
    EXPECT_EQ(end, 9);
    EXPECT_THROW(GetEnvVarAttributeRange(db(), 10, 9, begin, end), VSgbAssertException);
}

TEST_F(EnvVarViewTest, FolderListsAndPastesVariablesOfItsDocument)
{
    // The folder holds its own reference on a branch adapter of the database.
    VSgbViewEnvVars folder(*new VEnvVarsAd(db()), *document);
    EXPECT_EQ(folder.GetDescription(), "3 Environment Variable(s)");
    // The folder has no columns of its own but titles those of the variables it lists. They are
    // the nine of a variable's view with "Value Table" put in before the comment.
    EXPECT_EQ(folder.GetPropertyColumnCount(), 0);
    VSgbColumnTitles titles;
    folder.GetAllColumnTitles(titles);
    std::vector<std::pair<std::string, int>> columns;
    for (const VSgbColumnTitle& title : titles)
        columns.emplace_back(title.title, title.width);
    EXPECT_EQ(columns, (std::vector<std::pair<std::string, int>> { { "Name", 250 }, { "Type", 100 }, { "Unit", 100 },
                           { "Minimum", 50 }, { "Maximum", 50 }, { "Initial Value", 50 }, { "Length [Byte]", 50 },
                           { "Access", 100 }, { "Value Table", 100 }, { "Comment", 150 } }));

    auto view = View("EnvInt");
    // Control alone makes the drop a copy. With Shift added, or with no key, nothing may be
    // dropped on the folder.
    EXPECT_EQ(view->GetDropEffect(kKeyStateControl, folder), DropCopy);
    EXPECT_EQ(view->GetDropEffect(kKeyStateControl | kKeyStateShift, folder), DropNone);
    EXPECT_EQ(view->GetDropEffect(0, folder), DropNone);
    const std::size_t count = db().GetEnvVarList().size();
    // Pasting into the folder of the same document adds a second variable beside the original, and
    // one undo removes it.
    ASSERT_LT(view->Paste(folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetEnvVarList().size(), count + 1);
    Undo();
    EXPECT_EQ(db().GetEnvVarList().size(), count);

    testing::RecordingList list;
    view->FillListView(list, nullptr);
    EXPECT_EQ(list.caption, "Environment Variable: EnvInt,     Type: Integer");
    EXPECT_EQ(view->GetTreeMenuId(), 191);
    EXPECT_EQ(folder.GetTreeMenuId(), 188);
    // The name already belongs to another variable, so it is refused with 193 and the view goes on
    // standing for EnvInt.
    EXPECT_EQ(view->SetName("EnvFloat", true, nullptr).Type(), 193);
    VDataAdRoot* found = nullptr;
    // Searched for in its own document, the variable must find itself, which is checked by
    // address.
    EXPECT_TRUE(view->FindInDatabase(*document, found));
    EXPECT_EQ(found, &Var("EnvInt"));
}

// The target already has an EnvInt, but it is linked to N2 and not to N1, and there is no value
// table. A copy therefore meets an existing variable, while the table and the link to N1 are new
// to it.
constexpr char kEnvVarTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID0 N2;
)";

// Adds a second document beside the one the base class opens; `document` stays the source and
// `target` receives the copies.
class EnvVarCopyTest : public EnvVarViewTest
{
protected:
    void SetUp() override
    {
        EnvVarViewTest::SetUp();
        target = std::make_unique<VSgbDatabaseDocument>();
        // Written under another name, so the source's file is not overwritten.
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kEnvVarTargetBody, "variables_target.dbc")));
    }
    void TearDown() override
    {
        // The question is a global function set by the tests, so it is cleared here and does not
        // carry over into the next one. The target goes before the base class cleans up.
        SetOverwriteQuestion(nullptr);
        target.reset();
        EnvVarViewTest::TearDown();
    }
    // Counts the target's ECUs that use EnvInt; each comparison adds 0 or 1. Comparing this with
    // the value before the copy shows whether a link was made twice.
    std::size_t TargetUnitLinks()
    {
        VSgbDatabase& other = target->GetDatabase();
        std::size_t links = 0;
        for (VControlUnitAd* unit : other.GetControlUnitList())
            links += other.FindControlUnitEnvVar(*unit, *other.FindEnvVar("EnvInt")) != nullptr;
        return links;
    }
    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(EnvVarCopyTest, TheHierarchyBringsTheValueTableAndItsLink)
{
    auto view = View("EnvInt");
    // The file does not link the two, so the link has to be made before there is anything below
    // the variable to copy.
    ASSERT_LT(view->SetValueTable("Levels", nullptr).Type(), 120);
    // EnvInt exists in the target, so the copy may ask about overwriting it; this gives the answer
    // without a box.
    SetOverwriteQuestion([](const std::string&) { return 2; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(view->CopyHierarchyToDocument(*target, command, state).Type(), 120);
    VSgbDatabase& other = target->GetDatabase();
    VValueTableAd* linked = other.FindValueTableOfObject(*other.FindEnvVar("EnvInt"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->GetName(), "Levels");
    EXPECT_LT(command.Undo().Type(), 120);
    // The variable was in the target before the copy and is still found after the undo, but its
    // table link is gone.
    EXPECT_EQ(other.FindValueTableOfObject(*other.FindEnvVar("EnvInt")), nullptr);
}

TEST_F(EnvVarCopyTest, AnEcuLinkIsMadeOnceAndAnExistingOneAsksNothingWhenSkippingAll)
{
    VControlUnitAd* unit = db().FindControlUnit("N1");
    ASSERT_NE(unit, nullptr);
    // The source must have the link, as it is the thing being copied.
    ASSERT_NE(db().FindControlUnitEnvVar(*unit, Var("EnvInt")), nullptr);
    VSgbViewControlUnit unitView(*unit, *document, 30);
    auto view = View("EnvInt");
    int questions = 0;
    SetOverwriteQuestion([&](const std::string&) {
        ++questions;
        return 3;
    });
    const std::size_t before = TargetUnitLinks();
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    state.mode = 3;
    VDataAdRoot* existing = nullptr;
    // Both ends exist in the target but are not joined, so the link can be copied.
    EXPECT_TRUE(view->CanCopyLinkTo(*target, unitView, existing));
    EXPECT_LT(view->CopyLinkTo(*target, unitView, command, state, true).Type(), 120);
    // The second call finds the link the first one made. It succeeds too, yet adds nothing, so the
    // count rises by one and not by two.
    EXPECT_LT(view->CopyLinkTo(*target, unitView, command, state, true).Type(), 120);
    EXPECT_EQ(TargetUnitLinks(), before + 1);
    // Now that the link exists, the answer is no, and `existing` is set to what stands in the way.
    EXPECT_FALSE(view->CanCopyLinkTo(*target, unitView, existing));
    EXPECT_NE(existing, nullptr);
    // A fresh state with the same mode, so the silence comes from mode 3 itself and not from
    // something the earlier calls left in the first state.
    VSgbTakeOverState again;
    again.mode = 3;
    EXPECT_LT(view->CopyLinkTo(*target, unitView, command, again, true).Type(), 120);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(TargetUnitLinks(), before + 1);
}

} // namespace
} // namespace editor
