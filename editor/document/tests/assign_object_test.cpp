// Assigning an edited copy with its attribute values and value-table link through the document, over
// DBC files read through the provider.
#include "editor/document/assign_object.h"

#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Drives AssignObject of a database document with a stored signal and an edited copy of it, then
// checks the stored signal, the undo history and the view. SetUp writes the DBC text to a file, a
// test opens it, and Signal() loads the attributes before the copy is made, since the copy shares
// them. OwnValue() then gives the copy separate values to edit. The outcome is read from three
// places: the attribute texts on the stored signal, the newest step in the shared command manager,
// and the update count of the view. In the text, signal A carries L1, L2 and Note but no L3, while
// B carries no values, so both replacing and first creation can be tried.
constexpr char kAssignBody[] = R"(BU_: N1 N2
VAL_TABLE_ TA 0 "off" 1 "on" ;
VAL_TABLE_ TB 0 "low" 1 "high" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "L1" INT 0 100;
BA_DEF_ SG_ "L2" INT 0 100;
BA_DEF_ SG_ "L3" INT 0 100;
BA_DEF_ SG_ "Note" STRING;
BA_DEF_DEF_ "L1" 5;
BA_DEF_DEF_ "L2" 5;
BA_DEF_DEF_ "L3" 5;
BA_DEF_DEF_ "Note" "plain";
BA_ "L1" SG_ 100 A 7;
BA_ "L2" SG_ 100 A 8;
BA_ "Note" SG_ 100 A "told";
)";

// Counts the update hints the document sends. The tests expect one for an assignment that runs to
// its end and none for one that stops early.
class CountingView : public CView
{
public:
    void OnUpdate(CView*, long, CObject*) override { ++updates; }
    int updates = 0;
};

/// A database without the attribute-value table the values of one definition (all when empty) go to.
class NoValueTableDatabase : public VSgbDatabase
{
public:
    explicit NoValueTableDatabase(std::string definition = std::string())
        : mDefinition(std::move(definition))
    {
    }
    bool HasAttrValTableFor(const VDataAdRoot& object, const VAttrDefAd& definition) override
    {
        // With "L3" as the definition, L1, L2 and Note still get the base class's answer and only
        // L3 is reported missing. With an empty name the first condition fails, so the answer is
        // false for every definition.
        if (!mDefinition.empty() && definition.GetName() != mDefinition)
            return VSgbDatabase::HasAttrValTableFor(object, definition);
        return false;
    }

private:
    std::string mDefinition;
};

class AssignObjectTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kAssignBody, "assign.dbc");
    }
    void TearDown() override
    {
        // Destroys the document before the base fixture's teardown. Left to the member's own
        // destructor, this would happen only after TearDown had finished.
        document.reset();
        DatabaseFixture::TearDown();
    }
    void Open(std::unique_ptr<VSgbDatabase> database = nullptr)
    {
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(document->OnOpenDocument(path));
        // Added after the open, so updates sent during opening cannot reach the counter and the
        // tests count from zero.
        document->AddView(*view);
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// The stored signal, its attributes loaded (a copy then shares them).
    VSignalAd& Signal(const std::string& name)
    {
        VSignalAd* signal = db().FindSignal(name);
        EXPECT_NE(signal, nullptr);
        // Called for its loading effect alone; the returned list is not needed here.
        signal->GetAttributeList();
        return *signal;
    }
    /// The attribute of the definition on the object.
    static VSgbAttribute* AttributeOf(VDataAdRoot& object, const std::string& definition)
    {
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            if (attribute.GetAttrDefAd()->GetName() == definition)
                return const_cast<VSgbAttribute*>(&attribute);
        return nullptr;
    }
    static std::string ValueText(VDataAdRoot& object, const std::string& definition)
    {
        VSgbAttribute* attribute = AttributeOf(object, definition);
        if (!attribute)
            return "<none>";
        return attribute->GetAttrValAd() ? attribute->GetAttrValAd()->GetValueText() : "<default>";
    }
    /// Gives the copy's attribute a value of its own (a copy of the stored one, or a new one).
    VAttrValAd& OwnValue(VSignalAd& copy, const std::string& definition)
    {
        VSgbAttribute* attribute = AttributeOf(copy, definition);
        EXPECT_NE(attribute, nullptr);
        // A value shared with the stored signal must not be edited in place, or the stored signal
        // would change before AssignObject runs. Hence a fresh object in both cases.
        VAttrValAd* value = attribute->GetAttrValAd()
            ? new VAttrValAd(*attribute->GetAttrValAd())
            : new VAttrValAd(copy, *attribute->GetAttrDefAd(), 0, std::string(), nullptr, db());
        // The copy's attribute holds the one reference.
        attribute->SetAttrValAd(value);
        return *value;
    }
    // Null when no step is held or when the newest one is not a VSgbDoneCommands. Size() of the
    // result is the number of single commands that one undo takes back.
    const VSgbDoneCommands* NewestStep() const
    {
        const auto& held = TheCommandManager().GetCommands();
        return held.empty() ? nullptr : dynamic_cast<const VSgbDoneCommands*>(held.back());
    }

    std::string path;
    // Declared before the document, so it is destroyed after it: the document is given a plain
    // reference to this view.
    std::unique_ptr<CountingView> view = std::make_unique<CountingView>();
    std::unique_ptr<VSgbDatabaseDocument> document;
};

TEST_F(AssignObjectTest, AnUnchangedCopyIsOneAssignmentAndOneHint)
{
    Open();
    VSignalAd& a = Signal("A");
    std::string names;
    for (const VSgbAttribute& attribute : a.GetAttributeList())
        names += attribute.GetAttrDefAd()->GetName() + "=" + ValueText(a, attribute.GetAttrDefAd()->GetName()) + ";";
    EXPECT_EQ(names, "L1=7;L2=8;L3=<default>;Note=told;");
    VSignalAd copy(a);
    // The steps are compared with the count before the call, so the check does not depend on what
    // the manager already holds.
    const std::size_t held = TheCommandManager().Size();
    EXPECT_EQ(document->AssignObject(a, copy).Type(), 0);
    ASSERT_EQ(TheCommandManager().Size(), held + 1);
    ASSERT_NE(NewestStep(), nullptr);
    // The one command is the assignment of the object itself. Attributes whose values are
    // unchanged add none.
    EXPECT_EQ(NewestStep()->Size(), 1u);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(ValueText(a, "L1"), "7");
}

TEST_F(AssignObjectTest, ARemovedValueIsDeletedAndComesBackOnUndo)
{
    Open();
    VSignalAd& a = Signal("A");
    VSignalAd copy(a);
    // A null value on the copy's attribute is how a removal is expressed; the attribute itself
    // stays.
    AttributeOf(copy, "L2")->SetAttrValAd(nullptr);
    AttributeOf(copy, "Note")->SetAttrValAd(nullptr);
    // Typing the default keeps a value of its own.
    ASSERT_LT(OwnValue(copy, "L1").SetNumberValue(5).Code(), 120);
    EXPECT_EQ(document->AssignObject(a, copy).Type(), 0);
    // 5 is also the default of L1, so "5" instead of "<default>" shows that the value was stored.
    EXPECT_EQ(ValueText(a, "L1"), "5");
    EXPECT_EQ(ValueText(a, "L2"), "<default>");
    EXPECT_EQ(ValueText(a, "Note"), "<default>");
    // One object assignment, one changed value for L1, and two deletions for L2 and Note.
    EXPECT_EQ(NewestStep()->Size(), 4u);
    // Saving while the values are deleted means the later undo and second save have to bring them
    // back into the file too.
    ASSERT_TRUE(document->DoFileSave());

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    VSignalAd& restored = Signal("A");
    EXPECT_EQ(ValueText(restored, "L1"), "7");
    EXPECT_EQ(ValueText(restored, "L2"), "8");
    EXPECT_EQ(ValueText(restored, "Note"), "told");
    ASSERT_TRUE(document->DoFileSave());
    // Closed first, so that the reopened document takes its values from the file.
    document.reset();

    VSgbDatabaseDocument reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    VSignalAd* again = reopened.GetDatabase().FindSignal("A");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ValueText(*again, "L2"), "8");
    EXPECT_EQ(ValueText(*again, "Note"), "told");
}

TEST_F(AssignObjectTest, AFirstValueIsCreatedForTheObject)
{
    Open();
    VSignalAd& b = Signal("B");
    VSignalAd copy(b);
    ASSERT_LT(OwnValue(copy, "L3").SetNumberValue(42).Code(), 120);
    EXPECT_EQ(document->AssignObject(b, copy).Type(), 0);
    VSgbAttribute* attribute = AttributeOf(b, "L3");
    ASSERT_NE(attribute->GetAttrValAd(), nullptr);
    EXPECT_EQ(attribute->GetAttrValAd()->GetNumberValue(), 42);
    // The created value must carry the key of the stored signal, and below that of its definition,
    // to belong to the right object.
    EXPECT_EQ(attribute->GetAttrValAd()->GetRow().objectId, *b.GetDbID());
    EXPECT_EQ(attribute->GetAttrValAd()->GetRow().attributeDefinition, *attribute->GetAttrDefAd()->GetDbID());
    // The object assignment and the creation of the L3 value.
    EXPECT_EQ(NewestStep()->Size(), 2u);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(ValueText(Signal("B"), "L3"), "<default>");
}

TEST_F(AssignObjectTest, AFirstValueWithoutItsTableEndsWithWarning81AfterTheAssignment)
{
    Open(std::make_unique<NoValueTableDatabase>());
    VSignalAd& b = Signal("B");
    VSignalAd copy(b);
    // The rename makes the object assignment visible, so the test can tell that it took place
    // before the attribute failed.
    ASSERT_LT(copy.SetName("Bee").Type(), 120);
    ASSERT_LT(OwnValue(copy, "L3").SetNumberValue(42).Code(), 120);
    const VValidationResultSet result = document->AssignObject(b, copy);
    EXPECT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries()[0].Code(), 81);
    EXPECT_EQ(b.GetName(), "Bee");
    EXPECT_EQ(ValueText(b, "L3"), "<default>");
    EXPECT_EQ(NewestStep()->Size(), 1u);
    // The view gets no hint when the walk over the attributes is cut short, even though the name
    // has changed.
    EXPECT_EQ(view->updates, 0);
}

TEST_F(AssignObjectTest, AFailureAtTheThirdAttributeKeepsTheFirstUntilOneUndo)
{
    Open(std::make_unique<NoValueTableDatabase>("L3"));
    VSignalAd& a = Signal("A");
    VSignalAd copy(a);
    ASSERT_LT(copy.SetName("Renamed").Type(), 120);
    ASSERT_LT(OwnValue(copy, "L1").SetNumberValue(1).Code(), 120);
    ASSERT_LT(OwnValue(copy, "L2").SetNumberValue(2).Code(), 120);
    // The third can get no value: its table is missing.
    ASSERT_LT(OwnValue(copy, "L3").SetNumberValue(50).Code(), 120);
    // Note comes after L3 in the attribute order, so this edit shows whether anything runs past
    // the failure. It must not: Note keeps "told".
    ASSERT_LT(OwnValue(copy, "Note").SetStringValue("later").Code(), 120);
    const std::size_t held = TheCommandManager().Size();
    const VValidationResultSet result = document->AssignObject(a, copy);
    ASSERT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries()[0].Code(), 81);
    EXPECT_EQ(a.GetName(), "Renamed");
    EXPECT_EQ(ValueText(a, "L1"), "1");
    EXPECT_EQ(ValueText(a, "L2"), "2");
    EXPECT_EQ(ValueText(a, "L3"), "<default>");
    EXPECT_EQ(ValueText(a, "Note"), "told");
    EXPECT_EQ(view->updates, 0);
    ASSERT_EQ(TheCommandManager().Size(), held + 1);
    // The object assignment plus L1 and L2. They stay together in one step, so a single undo
    // restores the name and both values.
    EXPECT_EQ(NewestStep()->Size(), 3u);

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(TheCommandManager().Size(), held);
    VSignalAd& back = Signal("A");
    EXPECT_EQ(back.GetName(), "A");
    EXPECT_EQ(ValueText(back, "L1"), "7");
    EXPECT_EQ(ValueText(back, "L2"), "8");
    EXPECT_EQ(ValueText(back, "Note"), "told");
}

TEST_F(AssignObjectTest, SwitchingTheValueTableIsOneStep)
{
    Open();
    VSignalAd& a = Signal("A");
    VValueTableAd* ta = db().FindValueTableByName("TA");
    VValueTableAd* tb = db().FindValueTableByName("TB");
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    {
        VSignalAd copy(a);
        // The third argument is the table linked so far and the fourth the one wanted. Null stands
        // for no table, here as the starting state.
        EXPECT_EQ(document->AssignObject(a, copy, nullptr, ta).Type(), 0);
        EXPECT_EQ(db().FindValueTableOfObject(a), ta);
        EXPECT_EQ(NewestStep()->Size(), 2u);
    }
    {
        VSignalAd copy(a);
        const std::size_t held = TheCommandManager().Size();
        EXPECT_EQ(document->AssignObject(a, copy, ta, tb).Type(), 0);
        EXPECT_EQ(db().FindValueTableOfObject(a), tb);
        EXPECT_EQ(TheCommandManager().Size(), held + 1);
        // The object assignment and two commands for the link, against one when there was no
        // earlier link.
        ASSERT_EQ(NewestStep()->Size(), 3u);
        // The same table again leaves the link alone.
        EXPECT_EQ(document->AssignObject(a, copy, tb, tb).Type(), 0);
        EXPECT_EQ(NewestStep()->Size(), 1u);
        // The first undo takes back the assignment with the unchanged table, the second the switch
        // from TA to TB, which leaves TA linked for the next block.
        document->OnEditUndo();
        document->OnEditUndo();
        EXPECT_EQ(db().FindValueTableOfObject(Signal("A")), ta);
    }
    {
        VSignalAd copy(Signal("A"));
        EXPECT_EQ(document->AssignObject(Signal("A"), copy, ta, nullptr).Type(), 0);
        EXPECT_EQ(db().FindValueTableOfObject(Signal("A")), nullptr);
    }
}

TEST_F(AssignObjectTest, AReadOnlyDocumentAssignsNothing)
{
    // Opened directly because Open() has no read-only mode. No view is added, so only the result,
    // the history and the name are checked.
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    VSignalAd& a = Signal("A");
    VSignalAd copy(a);
    ASSERT_LT(copy.SetName("Renamed").Type(), 120);
    const std::size_t held = TheCommandManager().Size();
    EXPECT_EQ(document->AssignObject(a, copy).Type(), 204);
    // The refusal with 204 also covers a call that would set a table link, and neither call may
    // leave a step behind.
    EXPECT_EQ(document->AssignObject(a, copy, nullptr, db().FindValueTableByName("TA")).Type(), 204);
    EXPECT_EQ(TheCommandManager().Size(), held);
    EXPECT_EQ(a.GetName(), "A");
}

} // namespace
} // namespace editor
