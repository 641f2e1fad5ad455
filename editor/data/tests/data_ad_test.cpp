// The adapter base: keys, names, references, attribute lists, stored results, column statuses and
// the numbering of new objects.
#include "editor/data/data_ad_templates.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"

#include "editor/data/row_records.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/output.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

namespace editor {
namespace {

// Exercises the adapter base, the keyed list and the reference counting on a small database kept
// in memory. TestDatabase owns one reference to every adapter made through it, answers queries by
// walking them, and counts the definition queries, which shows whether an attribute list was
// loaded or reused. Minimal signal and network adapters stand on plain row structs. Many tests
// read RefCount as proof of who holds what, because releasing the last reference destroys the
// object. The later tests compare the list with a plain vector given the same calls, and check
// that counted objects never overlap in memory.
struct NoRowset
{
};

class TestSignalAd : public VDataAdEntityImp<VSignal, NoRowset, 10>
{
public:
    // Makes a new object: its key and default name are taken from the counter of its type, so the
    // first one after ResetNewKeyCounters has key 1 and the name "New_Signal_1".
    explicit TestSignalAd(VSgbDatabase& db)
        : VDataAdEntityImp(db)
    {
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33181, mRow.dbId);
    }
    // Takes over an existing row, so no counter is used and the key and name stay as the test
    // wrote them, even a null name.
    TestSignalAd(VSgbDatabase& db, const VSignal& row)
        : VDataAdEntityImp(db, row, nullptr)
    {
    }
    // Tests copy adapters on purpose: a copy takes the loaded attribute list but not the stored
    // validation result.
    TestSignalAd(const TestSignalAd&) = default;
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

class TestNetworkAd : public VDataAdEntityImp<VNetwork, NoRowset, 2>
{
public:
    // Networks count apart from signals: the first network gets key 1 even after a signal has
    // taken 1.
    explicit TestNetworkAd(VSgbDatabase& db)
        : VDataAdEntityImp(db)
    {
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33177, mRow.dbId);
    }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

// A database of attribute definitions and values; counts how often the definitions are asked for.
class TestDatabase : public VSgbDatabase
{
public:
    // Releases in the reverse order of making. AddValue needs an existing definition, so a value
    // always stands behind its definition here and is let go before it.
    ~TestDatabase() override
    {
        for (auto it = mHeld.rbegin(); it != mHeld.rend(); ++it)
            (*it)->Release();
    }
    // The returned pointer is borrowed, because the database holds the reference and drops it at
    // its end. Repeated ids are accepted. The definition is found through
    // CollectAttrDefsOfObjectType at once, but it does not enter the list returned by
    // GetAttrDefList; a test that needs that appends it itself.
    VAttrDefAd* AddDef(DB_ID id, int objectType, int valueType = AttrValueType_Integer)
    {
        VAttrDef row;
        row.dbId = { id, DBSTATUS_S_OK };
        row.name.Set("A" + std::to_string(id), DBSTATUS_S_OK);
        row.objectType = { objectType, DBSTATUS_S_OK };
        row.valueType = { valueType, DBSTATUS_S_OK };
        return Hold(new VAttrDefAd(row, nullptr, *this));
    }
    // Ties the value to an object by number alone, so it may be made before the adapter of that
    // object exists.
    VAttrValAd* AddValue(DB_ID object, VAttrDefAd& definition, double number = 0)
    {
        VAttrVal row;
        row.objectId = { object, DBSTATUS_S_OK };
        row.attributeDefinition = *definition.GetDbID();
        row.numValue = { number, DBSTATUS_S_OK };
        return Hold(new VAttrValAd(row, definition, nullptr, *this));
    }

    // Answers in the order in which the definitions were added, and attribute lists take over this
    // order. Values are held in the same vector, so the cast sorts them out.
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        ++definitionQueries;
        std::vector<VAttrDefAd*> out;
        for (VDataAdRoot* ad : mHeld)
            if (auto* def = dynamic_cast<VAttrDefAd*>(ad); def && def->GetAttrObjectType() == objectType)
                out.push_back(def);
        return out;
    }
    // Compares the ids but not their statuses, ignores the two optional keys, and returns the
    // first match or null.
    VAttrValAd* FindAttributeValue(
        const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey&, const VSgbKey&) const override
    {
        for (VDataAdRoot* ad : mHeld)
            if (auto* v = dynamic_cast<VAttrValAd*>(ad);
                v && v->GetRow().objectId.id == object.id && v->GetRow().attributeDefinition.id == attrDef.id)
                return v;
        return nullptr;
    }
    VValidationResult AssignDataAdImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }
    bool ProviderCanSave() const override { return false; }
    bool HasRelationAttributes() const override { return true; }
    std::string ReadAttributeFile(const VAttrValAd&) override { return {}; }
    void WriteAttributeFile(const VAttrValAd&, const std::string&) override { }
    VValidationResultSet AssignAttrDefImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }

    // Mutable because the counting query is const. Tests compare it with a reading taken earlier,
    // so earlier queries do not matter.
    mutable int definitionQueries = 0;

private:
    // Takes the reference before anything else can, so a value held by nobody but the database
    // shows a count of 1.
    template <typename T> T* Hold(T* ad)
    {
        ad->AddRef();
        mHeld.push_back(ad);
        return ad;
    }
    std::vector<VDataAdRoot*> mHeld;
};

// The order of the members matters: db is destroyed before ui, so an assertion raised while its
// adapters go still finds the scripted interface.
class DataAd : public ::testing::Test
{
protected:
    platform::ui::ScriptedUi ui;
    TestDatabase db;
};

TEST_F(DataAd, KeysTypesAndNames)
{
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    // The status decides whether a column has a value: with the null status the text "stale" is
    // ignored, and the name and the display text read as empty.
    row.name = { "stale", DBSTATUS_S_ISNULL };
    row.comment.Set("about", DBSTATUS_S_OK);
    TestSignalAd signal(db, row);
    EXPECT_EQ(signal.GetObjectType(), 10);
    EXPECT_TRUE(signal.IsRowObject());
    EXPECT_FALSE(signal.IsRelation());
    EXPECT_EQ(*signal.GetDbID(), (VSgbKey { 5, DBSTATUS_S_OK }));
    // A signal is identified by one key. The two optional keys still answer, but differently: the
    // first with NoKey, the second with -1 and an OK status.
    EXPECT_EQ(*signal.GetOptID1(), NoKey());
    EXPECT_EQ(*signal.GetOptID2(), (VSgbKey { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(signal.GetName(), "");
    EXPECT_EQ(signal.GetComment(), "about");
    EXPECT_EQ(signal.GetDisplayText(), "");

    // A branch stands for a folder and not for a row, so its key is null and its name follows from
    // its type number, 1007 giving "Signals".
    VSignalsAd branch(db);
    EXPECT_EQ(branch.GetObjectType(), 1007);
    EXPECT_FALSE(branch.IsRowObject());
    EXPECT_EQ(*branch.GetDbID(), (VSgbKey { 0, DBSTATUS_S_ISNULL }));
    EXPECT_EQ(branch.GetName(), "Signals");
    EXPECT_EQ(branch.GetDisplayName(), "Signals");
    EXPECT_EQ(VDatabaseAd(db).GetName(), "Databases");
    EXPECT_EQ(VControlUnitGroupsAd(db).GetObjectType(), 1023);

    // A branch made for an adapter remembers it as parent but takes no reference, so the count
    // stays 0 and the parent must outlive the branch.
    VNodeRxSignalsAd owned(signal);
    EXPECT_EQ(owned.GetParentAd(), &signal);
    EXPECT_EQ(owned.GetName(), "Mapped Rx Signals");
    EXPECT_EQ(signal.RefCount(), 0);

    VDataAdRoot root(db);
    EXPECT_EQ(root.GetObjectType(), -1);
    EXPECT_FALSE(root.IsRowObject());
    // Type -1 is neither row nor relation. IsRowObject can still say no, but IsRelation asserts
    // instead of answering.
    EXPECT_THROW(root.IsRelation(), VSgbAssertException);
    VAttrDefAd* def = db.AddDef(1, 10);
    EXPECT_TRUE(db.AddValue(5, *def)->IsRelation());
}

TEST_F(DataAd, SettersCheckBeforeStoring)
{
    TestSignalAd signal(db);
    EXPECT_EQ(signal.SetName("Engine_Speed").Type(), 0);
    EXPECT_EQ(signal.GetName(), "Engine_Speed");
    // A refused name returns its code and leaves the former one in place, as the read after both
    // refusals shows.
    EXPECT_EQ(signal.SetName("").Type(), 199);
    EXPECT_EQ(signal.SetName("a\"b").Type(), 192);
    EXPECT_EQ(signal.GetName(), "Engine_Speed");
    // An empty comment is a value: it is stored as "" with an OK status, not as null.
    EXPECT_EQ(signal.SetComment("").Type(), 0);
    EXPECT_EQ(signal.GetRow().comment, (VTextColumn { "", DBSTATUS_S_OK }));
    EXPECT_EQ(signal.SetComment(std::string(256, 'x')).Type(), 187);
    EXPECT_EQ(signal.GetComment(), "");
    // Status 16 lies beyond the highest one listed in the column status test, 15, and is refused
    // by an assertion and not by a returned code.
    EXPECT_THROW(signal.SetKey(1, 16), VSgbAssertException);
}

TEST_F(DataAd, NewObjectsAreNumberedPerTableFromOne)
{
    // The counters are not tied to a database and live on from test to test, so without this reset
    // the expected numbers would depend on what ran before.
    ResetNewKeyCounters();
    TestSignalAd first(db);
    TestNetworkAd network(db);
    TestSignalAd second(db);
    EXPECT_EQ(*first.GetDbID(), (VSgbKey { 1, DBSTATUS_S_OK }));
    EXPECT_EQ(first.GetName(), "New_Signal_1");
    EXPECT_EQ(*network.GetDbID(), (VSgbKey { 1, DBSTATUS_S_OK }));
    EXPECT_EQ(network.GetName(), "New_Network_1");
    EXPECT_EQ(second.GetName(), "New_Signal_2");
    ResetNewKeyCounters();
    EXPECT_EQ(TestSignalAd(db).GetName(), "New_Signal_1");
}

TEST_F(DataAd, ReferencesAndDestruction)
{
    auto* signal = new TestSignalAd(db);
    signal->AddRef();
    signal->AddRef();
    signal->Release();
    EXPECT_EQ(signal->RefCount(), 1);
    signal->AssertValid();
    // The destructor asserts that no reference is left, and here one still is, so the deletion
    // throws. That works only while the destructors of the whole class chain may throw; a noexcept
    // one would end the program. The failed condition also reaches the user as a box, which the
    // scripted interface records.
    EXPECT_THROW(delete signal, VSgbAssertException);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("mRefCount == 0"), std::string::npos);

    // Reports its own destruction through a flag that outlives it, since the object cannot be
    // asked once it is gone.
    struct Counted : TestSignalAd
    {
        Counted(VSgbDatabase& d, bool& gone)
            : TestSignalAd(d)
            , mGone(gone)
        {
        }
        ~Counted() override { mGone = true; }
        bool& mGone;
    };
    bool gone = false;
    auto* counted = new Counted(db, gone);
    counted->AddRef();
    // This drops the last reference and thereby deletes the object, so the pointer must not be
    // used afterwards.
    counted->Release();
    EXPECT_TRUE(gone);
}

TEST_F(DataAd, AttributesLoadOnceInDefinitionOrder)
{
    VAttrDefAd* d1 = db.AddDef(1, 10);
    db.AddDef(2, 8);
    VAttrDefAd* d3 = db.AddDef(3, 10);
    VAttrValAd* value = db.AddValue(5, *d3);
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    TestSignalAd signal(db, row);

    // Before loading, a removal just reports true and an addition is dropped, and neither triggers
    // the load. The list loaded afterwards comes from the database, with d1 in it exactly once.
    EXPECT_EQ(signal.RemoveAttribute(*d1), true);
    signal.AddAttribute(VSgbAttribute(d1, nullptr));
    EXPECT_FALSE(signal.AttributesLoaded());

    // The first request loads the list: one entry for each definition of type 10, with the value
    // found for object 5 or null if there is none. The definition of type 8 is left out.
    const VSgbAttributeList& list = signal.GetAttributeList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().GetAttrDefAd(), d1);
    EXPECT_EQ(list.front().GetAttrValAd(), nullptr);
    EXPECT_EQ(list.back().GetAttrDefAd(), d3);
    EXPECT_EQ(list.back().GetAttrValAd(), value);
    // One reference belongs to the database and one to the loaded list entry.
    EXPECT_EQ(value->RefCount(), 2);
    const int queries = db.definitionQueries;
    signal.GetAttributeList();
    EXPECT_EQ(db.definitionQueries, queries);

    EXPECT_EQ(signal.FindAttribute(*d3)->GetAttrValAd(), value);
    EXPECT_EQ(signal.GetAttributeAt(1)->GetAttrDefAd(), d3);
    EXPECT_EQ(signal.GetAttributeAt(2), nullptr);

    // Copying a loaded adapter copies the entries too, and each takes its own reference to the
    // value: 2 becomes 3.
    TestSignalAd copy(signal);
    EXPECT_TRUE(copy.AttributesLoaded());
    EXPECT_EQ(copy.GetAttributeList().size(), 2u);
    EXPECT_EQ(value->RefCount(), 3);

    // Removal affects this object's list alone: its reference goes, 3 becomes 2, and the copy
    // keeps its entry. Once the list is loaded, the result tells whether the attribute was there,
    // hence false the second time.
    EXPECT_TRUE(signal.RemoveAttribute(*d3));
    EXPECT_FALSE(signal.RemoveAttribute(*d3));
    EXPECT_EQ(signal.GetAttributeList().size(), 1u);
    EXPECT_EQ(value->RefCount(), 2);
}

TEST_F(DataAd, EmptyAttributeListsAreShared)
{
    TestNetworkAd network(db);
    // No definition has type 2, so loading finds nothing and the object points to the one shared
    // empty list. The addresses are compared because an empty list of its own would look equal.
    EXPECT_EQ(&network.GetAttributeList(), &SharedEmptyAttributeList());
    EXPECT_TRUE(network.AttributesLoaded());

    db.AddDef(1, 10);
    TestSignalAd signal(db);
    // Setting the shared empty list counts as loaded. The object then asks no more, so neither the
    // definition made before nor the one added in the lookup below appears in it.
    signal.SetAttributeList(SharedEmptyAttributeList());
    EXPECT_TRUE(signal.AttributesLoaded());
    const int queries = db.definitionQueries;
    EXPECT_EQ(signal.FindAttribute(*db.AddDef(9, 10)), nullptr);
    EXPECT_EQ(db.definitionQueries, queries);
    EXPECT_EQ(&signal.GetAttributeList(), &SharedEmptyAttributeList());
}

/// An adapter whose LoadAttributes sets a list of one attribute of the definition itself.
class SelfListedAd : public TestSignalAd
{
public:
    SelfListedAd(VSgbDatabase& db, VAttrDefAd& definition)
        : TestSignalAd(db)
        , mDefinition(definition)
    {
    }
    // Loads without asking the database. The early return keeps a list that is already there, and
    // SetAttributeList is what marks the object as loaded.
    void LoadAttributes() override
    {
        if (AttributesLoaded())
            return;
        VSgbAttributeList list;
        list.push_back(VSgbAttribute(&mDefinition, nullptr));
        SetAttributeList(list);
    }

private:
    VAttrDefAd& mDefinition;
};

TEST_F(DataAd, ReadAttributesListsAsGetAttributeListAndLeavesUnloadedObjectsUnloaded)
{
    VAttrDefAd* d1 = db.AddDef(1, 10);
    db.AddDef(2, 8);
    VAttrDefAd* d3 = db.AddDef(3, 10);
    VAttrValAd* value = db.AddValue(5, *d3, 4);
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    struct Case
    {
        const char* name;
        bool loadedBefore;
    };
    // Runs once for an object without a list and once for one with it: the entries read must be
    // the same, but they live in different places.
    for (const Case& c : { Case { "not loaded", false }, Case { "loaded before", true } }) {
        SCOPED_TRACE(c.name);
        TestSignalAd model(db, row);
        // Loads the list in the normal way on a second adapter of the same row, as the pattern for
        // what ReadAttributes must yield.
        const VSgbAttributeList& expected = model.GetAttributeList();
        TestSignalAd signal(db, row);
        if (c.loadedBefore)
            signal.GetAttributeList();
        // Counted after the lists have been loaded, so any later rise comes from the reading
        // itself.
        const int references = value->RefCount();
        // Whatever the buffers held before is dropped.
        std::vector<VSgbAttribute> storage { VSgbAttribute(d1, nullptr) };
        std::vector<const VSgbAttribute*> read { nullptr };
        // Fills read with pointers. For an unloaded object they point into storage, which owns the
        // entries; for a loaded one they point into the object's own list and storage stays empty.
        // They are valid only as long as their owner is neither changed nor destroyed.
        signal.ReadAttributes(storage, read);
        ASSERT_EQ(read.size(), expected.size());
        auto it = expected.begin();
        for (const VSgbAttribute* attribute : read) {
            EXPECT_EQ(attribute->GetAttrDefAd(), it->GetAttrDefAd());
            EXPECT_EQ(attribute->GetAttrValAd(), it->GetAttrValAd());
            ++it;
        }
        // The model adapter listed this same value earlier, so its owner must now have moved on to
        // the adapter that listed it last.
        EXPECT_EQ(value->GetObjectAd(), &signal);
        EXPECT_EQ(signal.AttributesLoaded(), c.loadedBefore);
        if (c.loadedBefore) {
            EXPECT_TRUE(storage.empty());
            EXPECT_EQ(read.front(), &signal.GetAttributeList().front());
        } else {
            EXPECT_EQ(storage.size(), 2u);
            // The temporary entry holds one reference to the value, and clearing storage gives it
            // back; the object itself has kept nothing.
            EXPECT_EQ(value->RefCount(), references + 1);
            storage.clear();
            EXPECT_EQ(value->RefCount(), references);
        }
        // Loaded now, it has the whole list of its own.
        EXPECT_EQ(signal.GetAttributeList().size(), 2u);
    }
    {
        SCOPED_TRACE("a list kept by other means");
        // An override of LoadAttributes must not be bypassed: a list built straight from the
        // database would lack its entry. Such an object is therefore loaded for good, and the
        // pointers lead into its own list.
        SelfListedAd listed(db, *d3);
        std::vector<VSgbAttribute> storage;
        std::vector<const VSgbAttribute*> read;
        listed.ReadAttributes(storage, read);
        EXPECT_TRUE(listed.AttributesLoaded());
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read.front(), &listed.GetAttributeList().front());
        EXPECT_TRUE(storage.empty());
    }
}

TEST_F(DataAd, ADefinitionsScopeAsksEachDatabaseOncePerTypeUntilItsListChanges)
{
    db.AddDef(1, 10);
    TestDatabase other;
    other.AddDef(1, 10);
    other.AddDef(3, 10);
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    // Makes a fresh adapter on each call, so no list is left from before and every call needs the
    // definitions again.
    const auto loaded = [&row](VSgbDatabase& database) {
        TestSignalAd signal(database, row);
        return signal.GetAttributeList().size();
    };
    {
        // While this object lives, the definitions of a type are remembered for each database, so
        // its lifetime is the block.
        const VAttrDefsOfTypeScope scope;
        const int queries = db.definitionQueries;
        const int otherQueries = other.definitionQueries;
        // The two databases alternate, as a comparison reads them; a nested scope changes nothing.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const VAttrDefsOfTypeScope nested;
            EXPECT_EQ(loaded(db), 1u);
            EXPECT_EQ(loaded(other), 2u);
        }
        // Three rounds cost one query for each database, not three, although the databases
        // alternate and each round opens and closes a nested scope.
        EXPECT_EQ(db.definitionQueries, queries + 1);
        EXPECT_EQ(other.definitionQueries, otherQueries + 1);

        // A definition added to the database's list is seen by the next load.
        VAttrDefAd* added = db.AddDef(2, 10);
        // Making the definition alone does not change the database's definition list; this Append
        // does. The next load therefore asks once more, giving queries + 2, while the other
        // database keeps its remembered answer.
        db.GetAttrDefList().Append(*added);
        EXPECT_EQ(loaded(db), 2u);
        EXPECT_EQ(db.definitionQueries, queries + 2);
        EXPECT_EQ(loaded(other), 2u);
        EXPECT_EQ(other.definitionQueries, otherQueries + 1);
    }
    // Without a scope every load asks.
    const int queries = db.definitionQueries;
    loaded(db);
    loaded(db);
    EXPECT_EQ(db.definitionQueries, queries + 2);
}

TEST_F(DataAd, StoredValidationResult)
{
    TestSignalAd signal(db);
    // An object without a stored result refers to one shared empty set, again told by its address.
    // Adding an entry must give the object a set of its own, or the entry would show up in every
    // object without one.
    EXPECT_EQ(&signal.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
    signal.AddValidationEntry(VValidationResult(193));
    EXPECT_EQ(signal.GetValidationResult().Type(), 193);

    TestSignalAd copy(signal);
    // A result belongs to the object that was validated, so a copy starts without one.
    EXPECT_EQ(&copy.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());

    // Storing the shared empty set is the way to clear a result. The entry added next stands
    // alone, which shows that the earlier 193 is gone.
    signal.SetValidationResult(VDataAdRoot::EmptyValidationResult());
    EXPECT_EQ(&signal.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
    signal.AddValidationEntry(VValidationResult(60));
    EXPECT_EQ(signal.GetValidationResult().GetEntries().size(), 1u);

    VValidationResultSet stored(VValidationResult(130));
    signal.SetValidationResult(stored);
    EXPECT_EQ(signal.GetValidationResult().Type(), 130);
    // The argument refers to the very set being replaced, so it must not be freed before it has
    // been read.
    signal.SetValidationResult(signal.GetValidationResult());
    EXPECT_EQ(signal.GetValidationResult().Type(), 130);
}

// The attribute list and the stored validation result share one allocation: changing or dropping
// either leaves the other as it was.
TEST_F(DataAd, AttributeListAndValidationResultAreKeptApart)
{
    struct Case
    {
        const char* name;
        bool resultFirst;
        bool dropList; // else the result is dropped
    };
    // Covers both orders of creation with both removals, since whichever part comes second has to
    // join an allocation that already exists.
    const Case cases[] = {
        { "list, result, list dropped", false, true },
        { "list, result, result dropped", false, false },
        { "result, list, list dropped", true, true },
        { "result, list, result dropped", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSignalAd signal(db);
        VSgbAttributeList list;
        VAttrDefAd* definition = db.AddDef(1, 10);
        list.push_back(VSgbAttribute(definition, nullptr));
        auto setList = [&] { signal.SetAttributeList(list); };
        auto setResult = [&] { signal.SetValidationResult(VValidationResultSet(VValidationResult(130))); };
        if (c.resultFirst) {
            setResult();
            setList();
        } else {
            setList();
            setResult();
        }
        ASSERT_EQ(signal.GetAttributeList().size(), 1u);
        ASSERT_EQ(signal.GetValidationResult().Type(), 130);
        TestSignalAd copy(signal); // takes the list, not the result
        EXPECT_EQ(copy.GetAttributeList().size(), 1u);
        EXPECT_EQ(&copy.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
        if (c.dropList) {
            // Drops the list and returns the object to the unloaded state, while the result
            // survives next to it. Setting the shared empty list afterwards makes it loaded again
            // and must not touch the result either.
            signal.UnloadAttributes();
            EXPECT_FALSE(signal.AttributesLoaded());
            EXPECT_EQ(signal.GetValidationResult().Type(), 130);
            signal.SetAttributeList(SharedEmptyAttributeList());
            EXPECT_TRUE(signal.GetAttributeList().empty());
            EXPECT_EQ(signal.GetValidationResult().Type(), 130);
        } else {
            signal.SetValidationResult(VDataAdRoot::EmptyValidationResult());
            EXPECT_EQ(&signal.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
            EXPECT_EQ(signal.GetAttributeList().size(), 1u);
            // A new result is built up again beside the remaining list: one entry, not two,
            // because the old 130 was dropped.
            signal.AddValidationEntry(VValidationResult(60));
            EXPECT_EQ(signal.GetValidationResult().GetEntries().size(), 1u);
            EXPECT_EQ(signal.GetAttributeList().size(), 1u);
        }
    }
}

TEST_F(DataAd, SortAndAssignAttributes)
{
    // The settings object is registered for the whole test and withdrawn by the destructor, so no
    // pointer to this local is left behind.
    struct Installed
    {
        Installed() { SetEditorAppSettings(&app); }
        ~Installed() { SetEditorAppSettings(nullptr); }
        VSgbAppSettings app;
    } installed;
    // The definition with the higher number is added first on purpose, so the loaded order, 3 then
    // 1, differs from the sorted order.
    VAttrDefAd* late = db.AddDef(3, 10);
    VAttrDefAd* early = db.AddDef(1, 10);
    VAttrValAd* srcValue = db.AddValue(5, *early, 7);
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    TestSignalAd source(db, row);
    row.dbId = { 6, DBSTATUS_S_OK };
    TestSignalAd target(db, row);

    EXPECT_EQ(source.GetAttributeList().front().GetAttrDefAd(), late);
    // Loading the list also tells the value which adapter it belongs to.
    EXPECT_EQ(srcValue->GetObjectAd(), &source);
    source.SortAttributes();
    EXPECT_EQ(source.GetAttributeList().front().GetAttrDefAd(), early);

    // Neither side has a value.
    EXPECT_EQ(target.AssignAttribute(*source.FindAttribute(*late)).Type(), 0);
    // Assigning nothing to nothing succeeds and makes no empty value.
    EXPECT_EQ(target.FindAttribute(*late)->GetAttrValAd(), nullptr);
    // Only the source has one: the target gets its own copy.
    EXPECT_EQ(target.AssignAttribute(*source.FindAttribute(*early)).Type(), 0);
    VAttrValAd* copied = target.FindAttribute(*early)->GetAttrValAd();
    ASSERT_NE(copied, nullptr);
    // The target needs a value adapter of its own; a shared one would let a change in one object
    // show in the other. Equality below is judged by the content, 7 on both sides.
    EXPECT_NE(copied, srcValue);
    EXPECT_EQ(copied->GetNumberValue(), 7);
    EXPECT_TRUE(target.FindAttribute(*early)->IsEqual(*source.FindAttribute(*early)));
    // Only the target has one: it is detached.
    target.FindAttribute(*late)->SetAttrValAd(db.AddValue(6, *late, 2));
    EXPECT_EQ(target.AssignAttribute(*source.FindAttribute(*late)).Type(), 0);
    // Copying the absence of a value clears the target: its entry stays in the list, but the value
    // 2 is no longer attached.
    EXPECT_EQ(target.FindAttribute(*late)->GetAttrValAd(), nullptr);

    VSgbAttribute withValue(*source.FindAttribute(*early));
    VSgbAttribute withoutValue(early, nullptr);
    EXPECT_FALSE(withValue.IsEqual(withoutValue));
    // With true, a missing value is replaced by the definition's default before comparing. No
    // default of 7 is set yet, so the two still differ; once it is, they are equal.
    EXPECT_FALSE(withValue.IsEqual(withoutValue, true));
    early->SetDefaultNumber(7);
    EXPECT_TRUE(withValue.IsEqual(withoutValue, true));
    // The star marks a text that comes from the default and not from a value of the object.
    EXPECT_EQ(withoutValue.GetValueText(true), "7*");

    // A destination without that attribute: 282 and a debugger line.
    VAttrDefAd* otherType = db.AddDef(9, 8);
    std::vector<std::string> traces;
    // The sink is global and the lambda writes to a local vector, so the previous sink must be
    // back before that vector goes out of scope.
    auto previous = SetDebugOutputSink([&](const std::string& t) { traces.push_back(t); });
    // The target holds definitions of type 10 only, so one of type 8 has no counterpart. That
    // counts as an internal error: code 282, plus a debugger line that quotes the failed
    // condition.
    const VValidationResultSet missing = target.AssignAttribute(VSgbAttribute(otherType, nullptr));
    SetDebugOutputSink(previous);
    EXPECT_EQ(missing.Type(), 282);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind("ERROR: Received from 'dstAttribute != NULL'", 0), 0u);
}

TEST_F(DataAd, AttributeListOperations)
{
    VAttrDefAd* a = db.AddDef(1, 10);
    VAttrDefAd* b = db.AddDef(2, 10);
    VSgbAttributeList list;
    list.push_back(VSgbAttribute(a, nullptr));
    list.push_back(VSgbAttribute(b, db.AddValue(5, *b, 3)));
    EXPECT_EQ(list.Find(*b)->GetAttrDefAd(), b);
    EXPECT_EQ(list.GetAt(1)->GetAttrDefAd(), b);
    EXPECT_EQ(list.GetAt(2), nullptr);

    VSgbAttributeList copy = list;
    EXPECT_TRUE(list.IsEqual(copy));
    // The copied list has entries of its own, so detaching the value here leaves the first list
    // with its value and the two differ.
    copy.GetAt(1)->SetAttrValAd(nullptr);
    EXPECT_FALSE(list.IsEqual(copy, false));

    EXPECT_TRUE(list.Remove(*a));
    EXPECT_FALSE(list.Remove(*a));
    EXPECT_EQ(list.Find(*a), nullptr);
    // Lists of different lengths, here 1 and 2, are not simply unequal: comparing them is an
    // assertion, so a caller must make sure that the lengths match.
    EXPECT_THROW(list.IsEqual(copy), VSgbAssertException);

    VAttrDefAd* other = db.AddDef(3, 8);
    // An attribute accepts values of its own definition only. The rejected value is not lost,
    // since the database already holds it.
    EXPECT_THROW(copy.GetAt(0)->SetAttrValAd(db.AddValue(5, *other)), VSgbAssertException);
}

// The tree's branch folders are named by their branch numbers; a number without a branch has no name.
TEST(BranchText, EachBranchShowsItsName)
{
    // Several numbers share a name, for example 1007, 1012 and 1029 with "Signals", so a name does
    // not identify a branch. The last row group covers gaps in the numbering and 0, which give an
    // empty text and no error.
    const struct
    {
        int branch;
        const char* text;
    } rows[] = {
        { 38, "Databases" }, { 1000, "Vehicles" }, { 1001, "Networks" }, { 1002, "ECUs" },
        { 1003, "Environment variables" }, { 1004, "Groups" }, { 1005, "Network nodes" }, { 1006, "Messages" },
        { 1007, "Signals" }, { 1008, "Networks" }, { 1009, "ECUs" }, { 1010, "Gateways" }, { 1011, "Tx Messages" },
        { 1012, "Signals" }, { 1014, "Environmental variables" }, { 1015, "Tx Messages" },
        { 1016, "Rx Messages" },
        { 1019, "Mapped Tx Signals" }, { 1020, "Mapped Rx Signals" }, { 1021, "Value Tables" },
        { 1022, "Attributedef." }, { 1023, "Groups" }, { 1024, "Tx Signals" }, { 1025, "Rx Signals" },
        { 1026, "Node Groups" }, { 1027, "Gateway Signals" }, { 1028, "Tx Messages" }, { 1029, "Signals" },
        { 1013, "" }, { 1017, "" }, { 1018, "" }, { 0, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.branch);
        EXPECT_EQ(BranchText(row.branch), row.text);
    }
}

TEST(CheckColumnStatus, Codes)
{
    // Statuses 0 (OK) and 3 (null) are no errors. The others from 1 to 13 map to 247 plus the
    // status, so 4 gives 251 and 13 gives 260, but 15 breaks the pattern with 261.
    const std::pair<DBSTATUS, int> cases[] = {
        { 0, 0 },
        { 3, 0 },
        { 1, 248 },
        { 2, 249 },
        { 4, 251 },
        { 5, 252 },
        { 6, 253 },
        { 7, 254 },
        { 8, 255 },
        { 9, 256 },
        { 10, 257 },
        { 11, 258 },
        { 12, 259 },
        { 13, 260 },
        { 15, 261 },
    };
    for (auto [status, code] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(VDataAdRoot::CheckColumnStatus(status), code);
    }
    std::vector<std::string> traces;
    auto previous = SetDebugOutputSink([&](const std::string& text) { traces.push_back(text); });
    // Status 14 has no code of its own, so it ends in the general code 282 and writes to the
    // debugger output.
    EXPECT_EQ(VDataAdRoot::CheckColumnStatus(14), 282);
    SetDebugOutputSink(previous);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].rfind("ERROR: Invalid value = 14 received from 'dbStatus'", 0), 0u);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(DataAd, ListsFindTheLiveAdapterByKey)
{
    VSignal row;
    row.dbId = { 4, DBSTATUS_S_OK };
    auto* live = new TestSignalAd(db, row);
    row.dbId = { 5, DBSTATUS_S_OK };
    auto* other = new TestSignalAd(db, row);
    {
        // The inner block ends the list first, which releases what it still holds: other is
        // destroyed there, while live goes on through the test's own reference.
        VSgbDataAdList<TestSignalAd> list;
        list.Append(*other);
        list.Append(*live);
        EXPECT_EQ(live->RefCount(), 1);

        // A copy has the same key but is another object. The lookup must return the adapter in the
        // list and not the one it was asked with.
        const TestSignalAd remembered(*live);
        EXPECT_EQ(list.FindByKey(remembered), live);
        row.dbId = { 4, DBSTATUS_S_ISNULL };
        // The status is part of the key, so id 4 with a null status does not find id 4 with an OK
        // status.
        EXPECT_EQ(list.FindByKey(TestSignalAd(db, row)), nullptr);

        ObjectIdIndex<TestSignalAd> index;
        index.insert(*live);
        index.insert(*other);
        EXPECT_EQ(index.find({ 4, DBSTATUS_S_OK }), live);
        EXPECT_EQ(index.find({ 4, DBSTATUS_S_ISNULL }), nullptr);
        EXPECT_EQ(index.find({ 6, DBSTATUS_S_OK }), nullptr);
        // The key changes after the adapter was put into the index. The lookup must go by its
        // present key, where the status is no longer OK.
        other->SetKey(5, DBSTATUS_S_IGNORE);
        EXPECT_EQ(index.find({ 5, DBSTATUS_S_OK }), nullptr);

        // Without this reference the removal would release the last one and destroy the adapter
        // that the next lines still use.
        live->AddRef();
        EXPECT_TRUE(list.Remove(*live));
        EXPECT_FALSE(list.Remove(*live));
        // Only the test's reference is left, which also shows that the index took none.
        EXPECT_EQ(live->RefCount(), 1);
    }
    live->Release();
}

// Lookups by the first two keys (indexed once asked for) answer what a walk of the list answers,
// through appends, key changes, shared keys and removals.
TEST_F(DataAd, PairLookupsMatchAWalkOfTheList)
{
    // Holds plain pointers without references. Removing an adapter from the list destroys it, so
    // made[1], made[3] and made[6] must not be touched after their removal.
    std::vector<TestSignalAd*> made;
    auto make = [&](DB_ID id) {
        VSignal row;
        row.dbId = { id, DBSTATUS_S_OK };
        made.push_back(new TestSignalAd(db, row));
        return made.back();
    };
    {
        VSgbDataAdList<TestSignalAd> list;
        // The yardstick: the first adapter in list order whose first two keys match, or null.
        auto walk = [&](const VSgbKey& k1, const VSgbKey& k2) -> TestSignalAd* {
            for (TestSignalAd* a : list)
                if (*a->GetDbID() == k1 && *a->GetOptID1() == k2)
                    return a;
            return nullptr;
        };
        // Asks for ids 0 to 12, which include ids never given to an adapter, with two statuses, so
        // wrong hits are caught as well as missed ones.
        auto same = [&](const char* step) {
            SCOPED_TRACE(step);
            for (DB_ID id = 0; id <= 12; ++id)
                for (DBSTATUS status : { DBSTATUS_S_OK, DBSTATUS_S_IGNORE }) {
                    const VSgbKey k1 { id, status };
                    EXPECT_EQ(list.FindByKeys(k1, NoKey()), walk(k1, NoKey())) << id << " " << status;
                }
        };
        for (DB_ID id = 1; id <= 6; ++id)
            list.Append(*make(id));
        // The first lookup makes the list build its index, and from here on each change has to be
        // reflected in it.
        same("built");
        TestSignalAd* seventh = make(7);
        list.Append(*seventh);
        same("appended");
        made[1]->SetKey(9, DBSTATUS_S_OK); // 2 becomes 9
        same("key changed");
        made[2]->SetKey(9, DBSTATUS_S_OK); // two adapters with 9: the earlier one is found
        same("key shared");
        // With the earlier holder of 9 gone, the same key must now lead to made[2], which had been
        // hidden behind it.
        list.RemoveDataAd(*made[1]);
        same("removed the earlier");
        EXPECT_TRUE(list.Remove(*seventh));
        same("removed by Remove");
        list.Append(*make(4)); // a second 4: the list is walked from now on
        same("repeated key appended");
        // Takes out the first adapter with key 4; the lookup must then return the second, which
        // stands at the end of the list.
        list.RemoveDataAd(*made[3]);
        same("the first 4 removed");
    } // the list releases (and so frees) the adapters it still holds; removals freed the others
}

// Removals, appends (an adapter twice, a removed one again), sorting and lookups read the list and
// the references exactly as a plain list given the same calls: order, every entry removed, one
// reference released per removal (an adapter entered twice keeps the second).
TEST_F(DataAd, RemovalsKeepTheOrderAndReferencesOfAPlainList)
{
    std::vector<TestSignalAd*> ads;
    // The extra reference keeps removed adapters alive, so their counts can be read after each
    // step and they can be appended again.
    for (DB_ID id = 0; id < 8; ++id) {
        VSignal row;
        row.dbId = { id, DBSTATUS_S_OK };
        ads.push_back(new TestSignalAd(db, row));
        ads.back()->AddRef(); // the test's own reference
    }
    struct Step
    {
        const char* name;
        char op; // a append, d RemoveDataAd, r Remove, s sort by falling DB_ID, c clear
        int ad;
    };
    // Worked example: after 0, 1, 2, 3, 4 and 1 again, removing 2 leaves 0, 1, 3, 4, 1.
    // RemoveDataAd on 1 then takes out both entries, leaving 0, 3, 4, but gives back one
    // reference, so adapter 1 stays at 2: the test's own and one left over. Remove works on a
    // single entry: with 3, 2, 5, 3 it takes the first 3.
    const Step steps[] = {
        { "append 0", 'a', 0 }, { "append 1", 'a', 1 }, { "append 2", 'a', 2 }, { "append 3", 'a', 3 },
        { "append 4", 'a', 4 }, { "append 1 again", 'a', 1 }, { "remove 2", 'd', 2 },
        { "remove 2 again", 'd', 2 }, { "remove the twice-held 1", 'd', 1 }, { "remove 7 (not held)", 'd', 7 },
        { "append 2 back", 'a', 2 }, { "append 5", 'a', 5 }, { "remove 0", 'd', 0 }, { "Remove 4", 'r', 4 },
        { "Remove 4 again", 'r', 4 }, { "append 3 again", 'a', 3 }, { "Remove one 3", 'r', 3 },
        { "remove 5", 'd', 5 }, { "sort", 's', 0 }, { "append 6", 'a', 6 }, { "remove 3", 'd', 3 },
        { "append 0 back", 'a', 0 }, { "remove 6", 'd', 6 }, { "clear", 'c', 0 }, { "append 7", 'a', 7 },
        { "remove 7", 'd', 7 }, { "append 1 once more", 'a', 1 }, { "append 2 once more", 'a', 2 },
        { "append 3 once more", 'a', 3 }, { "append 1 at the end", 'a', 1 },
        { "remove the twice-held newest 1", 'd', 1 },
        { "remove the newest 3", 'd', 3 }, { "remove 7 again (not held)", 'd', 7 }, { "remove the newest 2", 'd', 2 },
        { "append 4 once more", 'a', 4 }, { "append 5 once more", 'a', 5 }, { "remove 4 before the newest", 'd', 4 },
        { "remove the newest 5 with 4 still to drop", 'd', 5 }, { "append 6 once more", 'a', 6 },
        { "remove the newest 6", 'd', 6 },
    };
    VSgbDataAdList<TestSignalAd> list(true);
    std::vector<TestSignalAd*> model;
    std::vector<int> listRefs(ads.size(), 0); // the references the list should hold
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        TestSignalAd* ad = ads[static_cast<std::size_t>(step.ad)];
        // Must be determined before the step changes the model, as it decides whether a reference
        // is given back and what Remove returns.
        const auto held = std::find(model.begin(), model.end(), ad) != model.end();
        if (step.op == 'a') {
            list.Append(*ad);
            model.push_back(ad);
            ++listRefs[step.ad];
        } else if (step.op == 'd') {
            // Returns true even if the adapter is not in the list, unlike Remove, which reports
            // whether it found one.
            EXPECT_TRUE(list.RemoveDataAd(*ad));
            std::erase(model, ad);
            if (held)
                --listRefs[step.ad];
        } else if (step.op == 'r') {
            EXPECT_EQ(list.Remove(*ad), held);
            if (held) {
                model.erase(std::find(model.begin(), model.end(), ad));
                --listRefs[step.ad];
            }
        } else if (step.op == 's') {
            const auto falling = [](const TestSignalAd& a, const TestSignalAd& b) {
                return a.GetDbID()->id > b.GetDbID()->id;
            };
            list.Sort(falling);
            std::stable_sort(model.begin(), model.end(),
                [&falling](const TestSignalAd* a, const TestSignalAd* b) { return falling(*a, *b); });
        } else {
            list.Clear(); // one release per entry
            for (TestSignalAd* held : model)
                --listRefs[static_cast<std::size_t>(std::find(ads.begin(), ads.end(), held) - ads.begin())];
            model.clear();
        }
        EXPECT_EQ(std::vector<TestSignalAd*>(list.begin(), list.end()), model);
        EXPECT_EQ(list.size(), model.size());
        EXPECT_EQ(list.empty(), model.empty());
        // An empty list has no first adapter and answers null.
        EXPECT_EQ(list.front(), model.empty() ? nullptr : model.front());
        for (std::size_t i = 0; i < ads.size(); ++i) {
            // One reference is the test's own; the rest are those the list should hold, including
            // the ones left over from adapters that were entered twice.
            EXPECT_EQ(ads[i]->RefCount(), 1 + listRefs[i]) << "adapter " << i;
            const bool inModel = std::find(model.begin(), model.end(), ads[i]) != model.end();
            const VSgbKey key { static_cast<DB_ID>(i), DBSTATUS_S_OK };
            // Absent adapters must be missed by each of the three lookups, so a removal that left
            // an old index entry behind would show here.
            if (!inModel)
                EXPECT_EQ(list.Find(key), nullptr) << "adapter " << i;
            EXPECT_EQ(list.FindByKey(*ads[i]), inModel ? ads[i] : nullptr) << "adapter " << i;
            EXPECT_EQ(list.FindByKeys(key, NoKey()), inModel ? ads[i] : nullptr) << "adapter " << i;
        }
    }
    list.Clear();
    // Counts down to 0 inclusive, so it releases the left-over references and the test's own:
    // three for adapter 1, which was removed twice while entered twice. This relies on the steps
    // ending with an empty list; entries still held would be released by Clear and counted here
    // once more.
    for (std::size_t i = 0; i < ads.size(); ++i)
        for (int left = listRefs[i]; left >= 0; --left)
            ads[i]->Release();
}

// Entries still to make: a reading maker runs once, before whatever first reads or changes the list
// answers, and appends ahead of what the call adds; a removal-only maker runs before an adapter leaves
// the list and for nothing else; a dropped maker and the list's end run none.
TEST_F(DataAd, PendingEntriesAreMadeBeforeTheFirstUse)
{
    std::vector<TestSignalAd*> ads;
    for (DB_ID id = 0; id < 4; ++id) {
        VSignal row;
        row.dbId = { id, DBSTATUS_S_OK };
        ads.push_back(new TestSignalAd(db, row));
        ads.back()->AddRef(); // the test's own reference
    }
    using List = VSgbDataAdList<TestSignalAd>;
    const VSgbKey key0 { 0, DBSTATUS_S_OK };
    // Each use states what it must see with adapters 0 and 1 in the list. It therefore fails if
    // the answer is given before the maker has run, for example if size returns 0.
    const struct
    {
        const char* name;
        std::function<void(List&)> use;
        bool reads; ///< a reading call
        bool removes; ///< a call that takes an adapter out
    } uses[] = {
        { "size", [](List& l) { EXPECT_EQ(l.size(), 2u); }, true, false },
        { "empty", [](List& l) { EXPECT_FALSE(l.empty()); }, true, false },
        { "begin", [&](List& l) { EXPECT_EQ(*l.begin(), ads[0]); }, true, false },
        { "end", [&](List& l) { EXPECT_EQ(*(l.end() - 1), ads[1]); }, true, false },
        { "front", [&](List& l) { EXPECT_EQ(l.front(), ads[0]); }, true, false },
        { "version", [](List& l) { EXPECT_EQ(l.Version(), 2u); }, true, false },
        { "find", [&](List& l) { EXPECT_EQ(l.Find(key0), ads[0]); }, true, false },
        { "find by key", [&](List& l) { EXPECT_EQ(l.FindByKey(*ads[1]), ads[1]); }, true, false },
        { "find by keys", [&](List& l) { EXPECT_EQ(l.FindByKeys(key0, NoKey()), ads[0]); }, true, false },
        { "find by three keys", [&](List& l) { EXPECT_EQ(l.FindByKeys(key0, NoKey(), NoKey()), ads[0]); },
            true, false },
        { "name", [&](List& l) { EXPECT_TRUE(l.ContainsName(ads[1]->GetName())); }, true, false },
        { "unique name", [&](List& l) { EXPECT_FALSE(l.IsNameUnique(nullptr, ads[0]->GetName())); }, true,
            false },
        { "sort", [](List& l) { l.Sort([](const TestSignalAd&, const TestSignalAd&) { return false; }); },
            true, false },
        { "append", [&](List& l) { l.Append(*ads[2]); }, true, false },
        { "reindex", [&](List& l) { l.Reindex(*ads[0], 0); }, true, false },
        { "remove", [&](List& l) { EXPECT_TRUE(l.Remove(*ads[0])); }, true, true },
        { "remove noted", [&](List& l) { EXPECT_TRUE(l.RemoveDataAd(*ads[1])); }, true, true },
        { "clear", [](List& l) { l.Clear(); }, true, true },
    };
    for (const bool beforeReads : { true, false }) {
        for (const auto& use : uses) {
            SCOPED_TRACE(std::string(use.name) + (beforeReads ? ", reading maker" : ", removal maker"));
            List list(true);
            int runs = 0;
            // A reading maker makes the first two entries; a removal maker stands for entries elsewhere
            // holding on to the list's adapters, which it finds there already.
            if (!beforeReads) {
                // The removal maker adds nothing, so the two entries that the uses expect are put
                // in beforehand.
                list.Append(*ads[0]);
                list.Append(*ads[1]);
            }
            list.SetPendingMaker(
                [&] {
                    ++runs;
                    // The maker is taken off the list before it is called. Otherwise its own calls
                    // to Append, which count as uses, would start it again without end.
                    EXPECT_FALSE(list.HasPendingMaker());
                    if (beforeReads) {
                        list.Append(*ads[0]);
                        list.Append(*ads[1]);
                    }
                },
                beforeReads);
            use.use(list);
            // A reading maker runs for every use in the table, a removal maker only for Remove,
            // RemoveDataAd and Clear.
            EXPECT_EQ(runs, beforeReads ? 1 : use.removes ? 1 : 0);
            (void)list.size(); // a later read runs nothing more
            EXPECT_EQ(runs, beforeReads || use.removes ? 1 : 0);
            if (use.name == std::string("append")) {
                // The entries of the maker come first although Append was called before they
                // existed, so the order is the same as if they had never been put off.
                EXPECT_EQ(std::vector<TestSignalAd*>(list.begin(), list.end()),
                    (std::vector<TestSignalAd*> { ads[0], ads[1], ads[2] }));
            }
            // For uses that remove nothing, the removal maker is still waiting. It refers to runs,
            // which is destroyed before the list, so it is dropped while both exist.
            list.DropPendingMaker();
        }
    }
    {
        // Declared outside the inner block so that it can still be read after the list has ended.
        int runs = 0;
        {
            List list(true);
            list.Append(*ads[3]);
            list.SetPendingMaker([&] { ++runs; });
            list.DropPendingMaker();
            EXPECT_EQ(list.size(), 1u);
            // Left waiting on purpose: the end of the list must discard it without running it, yet
            // release the entry for adapter 3.
            list.SetPendingMaker([&] { ++runs; });
        }
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(ads[3]->RefCount(), 1);
    }
    for (TestSignalAd* ad : ads)
        ad->Release();
}

} // namespace
} // namespace editor

namespace editor {
namespace {

/// A counted object of a chosen size whose bytes carry a pattern of its own.
template <std::size_t Bytes> struct PatternObject : VRefHandler
{
    explicit PatternObject(unsigned char seed)
        : seed(seed)
    {
        // The sum wraps at 256, so seed 250 gives 250 to 255 and then 0 and 1. Intact repeats the
        // same cast and agrees.
        for (std::size_t i = 0; i < Bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed + i);
    }
    bool Intact() const
    {
        for (std::size_t i = 0; i < Bytes; ++i)
            if (bytes[i] != static_cast<unsigned char>(seed + i))
                return false;
        return true;
    }
    unsigned char seed;
    unsigned char bytes[Bytes];
};

// An object whose bytes were moved to another address is refused when it is destroyed there.
TEST_F(DataAd, ObjectAtAnotherAddressIsRefused)
{
    // A raw buffer with the size and alignment of the object. It has no destructor of its own, so
    // nothing but the explicit call below tries to destroy the moved bytes.
    alignas(PatternObject<8>) unsigned char moved[sizeof(PatternObject<8>)];
    {
        PatternObject<8> original(1);
        // Copies the recorded address along with everything else. The original is then destroyed
        // normally at its own place, while the copy still names the old address.
        std::memcpy(static_cast<void*>(moved), static_cast<const void*>(&original), sizeof moved);
    }
    auto* copy = reinterpret_cast<PatternObject<8>*>(moved);
    // The destructor compares the recorded address with its own, finds them different and throws;
    // the box quotes that condition.
    EXPECT_THROW(copy->~PatternObject<8>(), VSgbAssertException);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("mMyAddress == this"), std::string::npos);
}

// Objects of small and large sizes made and destroyed out of order keep their own bytes, and a new
// object never shares memory with one still alive (one of the same size at the same address would
// look intact).
TEST(RefHandler, ObjectsOfEverySizeKeepTheirBytes)
{
    // A fixed start value gives the same sequence of sizes and removals on each run, so a failing
    // round can be repeated.
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    // Keeps objects of different types together: the base pointer releases them, while intact
    // remembers the real type. It must not be called after the release.
    struct Entry
    {
        VRefHandler* object;
        std::size_t size;
        std::function<bool()> intact;
    };
    std::vector<Entry> entries;
    auto make = [&](unsigned char seed) -> Entry {
        switch (next() % 4) {
        case 0: {
            auto* o = new PatternObject<8>(seed);
            return { o, sizeof *o, [o] { return o->Intact(); } };
        }
        case 1: {
            auto* o = new PatternObject<100>(seed);
            return { o, sizeof *o, [o] { return o->Intact(); } };
        }
        case 2: {
            auto* o = new PatternObject<500>(seed);
            return { o, sizeof *o, [o] { return o->Intact(); } };
        }
        default: {
            auto* o = new PatternObject<2000>(seed); // above the pooled sizes
            return { o, sizeof *o, [o] { return o->Intact(); } };
        }
        }
    };
    std::map<std::uintptr_t, std::uintptr_t> live; // start -> end of each living object
    for (int round = 0; round < 4000; ++round) {
        // About two rounds in three make an object, so the number of living ones grows while freed
        // places in between are taken again.
        if (entries.empty() || next() % 3 != 0) {
            Entry e = make(static_cast<unsigned char>(round));
            const auto start = reinterpret_cast<std::uintptr_t>(e.object);
            // The living ranges do not overlap one another, so the two neighbours suffice: an
            // object of 100 bytes at 1000 needs the next one to start at 1100 or later and the
            // previous one to end at 1000 or earlier.
            const auto after = live.lower_bound(start);
            ASSERT_TRUE(after == live.end() || after->first >= start + e.size) << round;
            ASSERT_TRUE(after == live.begin() || std::prev(after)->second <= start) << round;
            live.emplace(start, start + e.size);
            e.object->AddRef();
            entries.push_back(e);
        } else {
            const std::size_t at = next() % entries.size();
            ASSERT_TRUE(entries[at].intact()) << round;
            // The range is taken out before the release, since the address may be handed to the
            // next object, which would otherwise seem to collide with it.
            live.erase(reinterpret_cast<std::uintptr_t>(entries[at].object));
            entries[at].object->Release();
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    for (Entry& e : entries) {
        // Whatever is still alive after the last round must have kept its bytes through all the
        // rounds that followed its making.
        EXPECT_TRUE(e.intact());
        e.object->Release();
    }
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// An object freed on another thread than the one that made it leaves both threads' objects intact.
TEST(RefHandler, ObjectsFreedOnAnotherThreadDisturbNothing)
{
    // Written by the maker thread alone and read here only after the join, so it needs no lock.
    std::vector<PatternObject<64>*> made;
    std::thread maker([&made] {
        for (int i = 0; i < 100; ++i) {
            made.push_back(new PatternObject<64>(static_cast<unsigned char>(i)));
            made.back()->AddRef();
        }
    });
    maker.join();
    // Made on this thread before the foreign objects are released, so their memory comes back
    // while this thread has a living object of the same size.
    auto* own = new PatternObject<64>(7);
    own->AddRef();
    for (PatternObject<64>* o : made) {
        // The maker thread has already ended, so its objects must stay usable beyond the life of
        // their thread.
        EXPECT_TRUE(o->Intact());
        o->Release();
    }
    // This thread's pool starts again once its own objects are gone; the next ones are whole.
    own->Release();
    // The bytes are checked only after all hundred objects exist. If two shared memory, the later
    // one, with another seed, would have overwritten the earlier one.
    std::vector<PatternObject<64>*> again;
    for (int i = 0; i < 100; ++i) {
        again.push_back(new PatternObject<64>(static_cast<unsigned char>(i + 1)));
        again.back()->AddRef();
    }
    for (PatternObject<64>* o : again) {
        EXPECT_TRUE(o->Intact());
        o->Release();
    }
}

} // namespace
} // namespace editor
