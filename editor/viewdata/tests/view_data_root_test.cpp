// The root of the view data: the references a view holds on its adapter and document, and the answers
// every view shares before a class overrides them.
#include "editor/viewdata/view_data_root.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"

#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

/// An adapter that reports its deletion.
class ProbeAd : public VDataAdRoot
{
public:
    // The flag is held by reference, so it must outlive the adapter. The tests declare it as a
    // local ahead of the views that hold the adapter, and can read it after the adapter is gone.
    ProbeAd(VSgbDatabase& database, bool& deleted)
        : VDataAdRoot(database)
        , mDeleted(deleted)
    {
    }
    // The one place the flag is written. The tests start it at false, so true proves that this
    // destructor ran.
    ~ProbeAd() override { mDeleted = true; }
    bool IsRelation() const override { return false; }

private:
    bool& mDeleted;
};

/// A document that reports its deletion.
class ProbeDocument : public VSgbDatabaseDocument
{
public:
    // Like the adapter's flag, this one is written in the destructor through a reference, so it
    // has to live in the test and not in the document.
    explicit ProbeDocument(bool& deleted)
        : mDeleted(deleted)
    {
    }
    ~ProbeDocument() noexcept override { mDeleted = true; }

private:
    bool& mDeleted;
};

/// The least a concrete view must supply.
class BareView : public VSgbViewDataRoot
{
public:
    using VSgbViewDataRoot::VSgbViewDataRoot;
    // The base builds its caption from this name: BareView overrides no GetCaption, and the test
    // of the base answers expects "bare" from it.
    std::string GetName() const override { return "bare"; }
    void FillListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void UpdateListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void GetAllColumnTitles(VSgbColumnTitles&) override { }
    void StoreColumnWidths(const std::vector<int>&) override { }
    int GetPropertyColumnCount() const override { return 0; }
    int GetPlugInColumnCount() const override { return 0; }
    VValidationResultSet Delete(VSgbDoneCommands*) override { return {}; }
    void EditProperties() override { }
    bool EditNewObject(VSgbDoneCommands&) override { return false; }
    void Serialize(CArchive&) override { }
    bool CanEditColumn(unsigned) override { return false; }
    bool GetColumnValueList(unsigned, VSgbTextList&, bool) override { return false; }
    std::string GetColumnText(unsigned) override { return {}; }
    VValidationResultSet SetColumnText(unsigned, const std::string&, VSgbDoneCommands*) override
    {
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    }
    std::string GetAdName() const override { return {}; }
    std::string GetMemberName() const override { return {}; }
    std::string GetComment() const override { return {}; }
    int GetTreeMenuId() const override { return 0; }
    int GetListMenuId() const override { return 0; }
    // Sameness is the identity of the adapter, compared by address. Two views over one adapter are
    // the same object, while two adapters with equal content are not.
    bool IsSameObject(const VSgbViewDataRoot& other) const override { return &other.GetData() == &GetData(); }
};

class ViewDataRootTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // One node and one 8-byte message sent by it, with no signals and no attribute
        // definitions. Only the file is written here; a test that needs it opens its own document
        // over the path.
        path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n", "root.dbc");
    }

    std::string path;
    platform::ui::ScriptedUi ui;
};

TEST_F(ViewDataRootTest, TwoViewsKeepTheAdapterUntilTheSecondGoes)
{
    VSgbDatabaseDocument document;
    bool deleted = false;
    // The adapter has no owner but the views: it starts with no references, and the release of the
    // last one deletes it. A delete by hand would destroy it twice.
    auto* adapter = new ProbeAd(document.GetDatabase(), deleted);
    auto first = std::make_unique<BareView>(*adapter, document);
    auto second = std::make_unique<BareView>(*adapter, document);
    // Each view takes one reference when it is constructed, which makes 0 + 1 + 1 = 2.
    EXPECT_EQ(adapter->RefCount(), 2);
    first.reset();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(adapter->RefCount(), 1);
    // The count goes from 1 to 0 here, so the adapter pointer must not be used afterwards; only
    // the local flag may be read.
    second.reset();
    EXPECT_TRUE(deleted);
}

TEST_F(ViewDataRootTest, AViewWithADocumentReferenceKeepsTheDocument)
{
    bool documentDeleted = false;
    // Made with new because dropping the last document reference deletes the document. A document
    // on the stack would be destroyed a second time at the end of its scope, so it suits only
    // views that take no document reference.
    auto* document = new ProbeDocument(documentDeleted);
    ASSERT_TRUE(document->OnOpenDocument(path));
    // The file names no network, yet the opened database has one, and front() relies on that.
    VNetworkAd* network = document->GetDatabase().GetNetworkList().front();
    auto view = std::make_unique<BareView>(*network, *document);
    // Constructing a view references the adapter but not the document; AddDocRef is a separate
    // step.
    EXPECT_FALSE(view->HasDocRef());
    view->AddDocRef();
    EXPECT_TRUE(view->HasDocRef());
    // The count starts at 0 for a new document, so 1 means that this view is its only holder.
    EXPECT_EQ(static_cast<VRefHandler&>(*document).RefCount(), 1);
    // The document's last frame closing does not end it: the view still holds it.
    EXPECT_FALSE(documentDeleted);
    // Destroying the view gives back its document reference, 1 to 0, and the document deletes
    // itself with its database. Neither the document nor the network pointer is valid after this.
    view.reset();
    EXPECT_TRUE(documentDeleted);
}

TEST_F(ViewDataRootTest, ASecondDocumentReferenceIsAnAssertion)
{
    bool documentDeleted = false;
    auto* document = new ProbeDocument(documentDeleted);
    bool deleted = false;
    // The view's reference is the only one on this adapter, and the adapter is built on the
    // document's database. Destroying the view therefore has to end both, which the two flags show
    // at the end.
    auto view = std::make_unique<BareView>(*new ProbeAd(document->GetDatabase(), deleted), *document);
    view->AddDocRef();
    // A view holds at most one document reference. The second call throws and leaves the count at
    // 1, so the single release in the destructor still balances it.
    EXPECT_THROW(view->AddDocRef(), VSgbAssertException);
    EXPECT_EQ(static_cast<VRefHandler&>(*document).RefCount(), 1);
    view.reset();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(documentDeleted);
}

// An attribute is edited in place unless its value is chosen from a list or is a file, or an add-on
// protects it (right 1); only an enumeration offers its texts.
TEST_F(ViewDataRootTest, AnAttributeIsEditedInPlaceUnlessChosenOrProtected)
{
    // One message with an attribute for each kind of value. Script is declared as STRING exactly
    // like Label, and Locked and Shared as INT 0 to 9 exactly like Count, so what sets them apart
    // is added by the test below.
    const std::string attributed = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: N1\nBO_ 100 M1: 8 N1\n"
              "BA_DEF_ BO_ \"Count\" INT 0 9;\nBA_DEF_ BO_ \"Ratio\" FLOAT 0 9;\nBA_DEF_ BO_ \"Label\" STRING;\n"
              "BA_DEF_ BO_ \"Mode\" ENUM \"slow\",\"fast\";\nBA_DEF_ BO_ \"Mask\" HEX 0 255;\n"
              "BA_DEF_ BO_ \"Script\" STRING;\nBA_DEF_ BO_ \"Locked\" INT 0 9;\nBA_DEF_ BO_ \"Shared\" INT 0 9;\n"
              "BA_DEF_DEF_ \"Count\" 1;\nBA_DEF_DEF_ \"Ratio\" 1;\nBA_DEF_DEF_ \"Label\" \"\";\n"
              "BA_DEF_DEF_ \"Mode\" \"slow\";\nBA_DEF_DEF_ \"Mask\" 0;\nBA_DEF_DEF_ \"Script\" \"\";\n"
              "BA_DEF_DEF_ \"Locked\" 0;\nBA_DEF_DEF_ \"Shared\" 0;\n",
        "root_attributes.dbc");
    VSgbDatabaseDocument document;
    ASSERT_TRUE(document.OnOpenDocument(attributed));
    VSgbDatabase& database = document.GetDatabase();
    VAttrDefAd* script = database.FindAttrDef("Script", 8, -1);
    ASSERT_NE(script, nullptr);
    // Turns Script into a file attribute in memory, before the view is asked. The status marks the
    // column as holding a value. From here on Script and Label differ in this type, and only Label
    // stays editable.
    script->GetRow().valueType.Set(AttrValueType_File, DBSTATUS_S_OK);
    VMessageAd* message = database.FindMessage("M1");
    ASSERT_NE(message, nullptr);
    // Right 1 protects a value; any other right leaves it open.
    const AttributeRightsQuery before = SetAttributeRightsQuery([](const VSgbAttribute& attribute) {
        const std::string& name = attribute.GetAttrDefAd()->GetName();
        return name == "Locked" ? 1 : name == "Shared" ? 2 : 0;
    });
    BareView view(*message, document);
    struct Case
    {
        const char* name;
        bool editable;
        VSgbTextList choices;
    };
    // Not being editable and offering texts are separate answers: Mode is refused in place but
    // offers "slow" and "fast", while Script and Locked are refused and offer nothing. An empty
    // choices list also means that the call for the texts must return false.
    const Case cases[] = { { "Count", true, {} }, { "Ratio", true, {} }, { "Label", true, {} },
        { "Mode", false, { "slow", "fast" } }, { "Mask", true, {} }, { "Script", false, {} },
        { "Locked", false, {} }, { "Shared", true, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned index = 0;
        // The view addresses attributes by their position in the adapter's list. The position is
        // searched by name, so the test does not depend on the order of the list.
        for (const VSgbAttribute& attribute : message->GetAttributeList()) {
            if (attribute.GetAttrDefAd()->GetName() == c.name)
                break;
            ++index;
        }
        // A name that is not found leaves index equal to the size of the list, so this stops the
        // test before the view is asked about a position that does not exist.
        ASSERT_LT(index, message->GetAttributeList().size());
        EXPECT_EQ(view.CanEditAttribute(index), c.editable);
        VSgbTextList choices;
        EXPECT_EQ(view.GetAttributeEnumTexts(index, choices), !c.choices.empty());
        EXPECT_EQ(choices, c.choices);
    }
    SetAttributeRightsQuery(before);
}

TEST_F(ViewDataRootTest, BaseAnswersOfTheOverloadFamilies)
{
    VSgbDatabaseDocument document;
    bool deleted = false;
    auto* adapter = new ProbeAd(document.GetDatabase(), deleted);
    // Both views stand on the same adapter, so the refusals below do not come from the objects
    // being different.
    BareView dragged(*adapter, document);
    BareView target(*adapter, document);
    EXPECT_EQ(dragged.Drop(target, nullptr).Type(), 2);
    EXPECT_EQ(dragged.Paste(target, nullptr).Type(), 2);
    EXPECT_EQ(dragged.InsertLink(target, nullptr).Type(), 2);
    EXPECT_EQ(dragged.GetDropEffect(0, target), DropNone);
    EXPECT_FALSE(dragged.CanPaste(target));
    EXPECT_FALSE(dragged.CanInsertLink(target));
    EXPECT_FALSE(dragged.CanCompare(target));
    EXPECT_EQ(dragged.CreateDiffData(target), nullptr);
    EXPECT_EQ(dragged.GetIconIndex(false), 0);
    // With no caption of its own the view answers with GetName.
    EXPECT_EQ(dragged.GetCaption(), "bare");
    EXPECT_FALSE(dragged.CanEdit());
    EXPECT_FALSE(dragged.CanDelete());
    // The same question gets opposite answers with true and without an argument, so a class that
    // changes one has to consider the other as well.
    EXPECT_TRUE(dragged.CanCopy(true));
    EXPECT_FALSE(dragged.CanCopy());
    // BareView compiles without a Clone, but calling it is an assertion: a class whose views are
    // to be copied has to override it.
    EXPECT_THROW(dragged.Clone(), VSgbAssertException);
    EXPECT_THROW(dragged.Reserved269(), VSgbAssertException);
}

class RootAttributeEditTest : public testing::ViewFixture
{
protected:
    // Returns the size of the list when no attribute has the name. Callers compare the result with
    // the size before they use it as an index.
    static unsigned IndexOf(VDataAdRoot& object, const std::string& name)
    {
        unsigned index = 0;
        for (const VSgbAttribute& attribute : object.GetAttributeList()) {
            if (attribute.GetAttrDefAd()->GetName() == name)
                return index;
            ++index;
        }
        return index;
    }
    // Null has two meanings: the object has no attribute of that name, or it has the attribute but
    // no value of its own. The edit loop checks IndexOf first, so there null means the second.
    static const VAttrValAd* ValueOf(VDataAdRoot& object, const std::string& name)
    {
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            if (attribute.GetAttrDefAd()->GetName() == name)
                return attribute.GetAttrValAd();
        return nullptr;
    }
};

// A text typed into an attribute cell: a value out of the definition's range is refused and leaves
// the stored value (or its absence) as it was; a good one replaces the value or makes the object's
// own, and both reach the saved file.
TEST_F(RootAttributeEditTest, TypedAttributeTextIsCheckedBeforeItIsStored)
{
    // Count and Limit share range and default, but only Count has a value at the message, 3. That
    // gives one attribute whose value is replaced and one whose value must first be made. Weight
    // belongs to nodes, so the message has no such attribute.
    OpenBody("BU_: N1\nBO_ 100 M1: 8 N1\n"
             "BA_DEF_ BO_ \"Count\" INT 0 9;\nBA_DEF_ BO_ \"Limit\" INT 0 9;\nBA_DEF_ BU_ \"Weight\" INT 0 9;\n"
             "BA_DEF_DEF_ \"Count\" 1;\nBA_DEF_DEF_ \"Limit\" 1;\nBA_DEF_DEF_ \"Weight\" 1;\n"
             "BA_ \"Count\" BO_ 100 3;\n");
    VMessageAd* message = db().FindMessage("M1");
    ASSERT_NE(message, nullptr);
    BareView view(*message, *document);
    struct Case
    {
        const char* attribute;
        const char* text;
        bool accepted;
        bool hasValue; // after the edit
        // Compared only when hasValue is true; the 0 in the refused Limit rows is a filler.
        double value;
    };
    // The rows run in order on one message and build on each other. Count stays 3 through two
    // refusals and then becomes 9; Limit has no value until "0" makes one, and "4" replaces it.
    // The limits 0 and 9 themselves are accepted, 10 and -1 are not.
    const Case cases[] = {
        { "Count", "12", false, true, 3 },
        { "Count", "-1", false, true, 3 },
        { "Limit", "10", false, false, 0 },
        { "Limit", "-1", false, false, 0 },
        { "Count", "9", true, true, 9 },
        { "Limit", "0", true, true, 0 },
        { "Limit", "4", true, true, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " <- " + c.text);
        const std::size_t steps = UndoSteps();
        const unsigned index = IndexOf(*message, c.attribute);
        ASSERT_LT(index, message->GetAttributeList().size());
        const VValidationResultSet result = view.SetAttributeValueText(*message->GetDbID(), index, c.text, nullptr);
        // A result type below 120 counts as accepted. The type is printed when the expectation
        // fails.
        EXPECT_EQ(result.Type() < 120, c.accepted) << result.Type();
        // An accepted edit is exactly one undo step, whether it makes the value or replaces it,
        // and a refused one leaves none behind.
        EXPECT_EQ(UndoSteps(), steps + (c.accepted ? 1 : 0));
        const VAttrValAd* value = ValueOf(*message, c.attribute);
        ASSERT_EQ(value != nullptr, c.hasValue);
        if (value)
            EXPECT_EQ(value->GetNumberValue(), c.value);
    }
    // A definition the message has no attribute of is an error and changes nothing.
    VAttrDefAd* weight = db().FindAttrDef("Weight");
    ASSERT_NE(weight, nullptr);
    const std::size_t steps = UndoSteps();
    // The value 5 lies inside Weight's range of 0 to 9, so the error comes from the missing
    // attribute and not from the range check.
    EXPECT_EQ(view.SetAttributeValue(*weight, 5, "", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_EQ(UndoSteps(), steps);

    // The file is read into a separate database, so the values below come from what was saved and
    // not from the adapters edited above.
    const std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    VMessageAd* saved = reopened->FindMessage("M1");
    ASSERT_NE(saved, nullptr);
    // ValueOf finds only the object's own value. Had the edit not been saved as one, this would be
    // null, and the definition's default of 1 could not pass for it.
    ASSERT_NE(ValueOf(*saved, "Count"), nullptr);
    EXPECT_EQ(ValueOf(*saved, "Count")->GetNumberValue(), 9);
    ASSERT_NE(ValueOf(*saved, "Limit"), nullptr);
    EXPECT_EQ(ValueOf(*saved, "Limit")->GetNumberValue(), 4);
}

} // namespace
} // namespace editor
