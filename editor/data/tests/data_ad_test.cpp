// The adapter base: keys, names, references, attribute lists, stored results, column statuses and
// the numbering of new objects.
#include "editor/data/data_ad_templates.h"

#include "editor/data/row_records.h"
#include "editor/shell/output.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

struct NoRowset {};

class TestAttrDefAd : public VDataAdEntityImp<VAttrDef, NoRowset, 11>
{
public:
    TestAttrDefAd(VSgbDatabase& db, DB_ID id, int objectType)
        : VDataAdEntityImp(db, MakeRow(id, objectType), nullptr)
    {
    }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }

private:
    static VAttrDef MakeRow(DB_ID id, int objectType)
    {
        VAttrDef row;
        row.dbId = { id, DBSTATUS_S_OK };
        row.objectType = { objectType, DBSTATUS_S_OK };
        return row;
    }
};

class TestAttrValAd : public VDataAdRelImp<VAttrVal, NoRowset, 12>
{
public:
    explicit TestAttrValAd(VSgbDatabase& db)
        : VDataAdRelImp(db)
    {
    }
    std::string GetOwnerName() const override { return "owner"; }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

class TestSignalAd : public VDataAdEntityImp<VSignal, NoRowset, 10>
{
public:
    explicit TestSignalAd(VSgbDatabase& db)
        : VDataAdEntityImp(db)
    {
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33181, mRow.dbId);
    }
    TestSignalAd(VSgbDatabase& db, const VSignal& row)
        : VDataAdEntityImp(db, row, nullptr)
    {
    }
    TestSignalAd(const TestSignalAd&) = default;
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

class TestNetworkAd : public VDataAdEntityImp<VNetwork, NoRowset, 2>
{
public:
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
    ~TestDatabase() override
    {
        for (VDataAdRoot* ad : mHeld)
            ad->Release();
    }
    TestAttrDefAd* AddDef(DB_ID id, int objectType) { return Hold(new TestAttrDefAd(*this, id, objectType)); }
    TestAttrValAd* AddValue(DB_ID object, DB_ID definition)
    {
        auto* value = Hold(new TestAttrValAd(*this));
        value->GetRow().objectId = { object, DBSTATUS_S_OK };
        value->GetRow().attributeDefinition = { definition, DBSTATUS_S_OK };
        return value;
    }

    std::vector<VDataAdRoot*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        ++definitionQueries;
        std::vector<VDataAdRoot*> out;
        for (VDataAdRoot* ad : mHeld)
            if (auto* def = dynamic_cast<TestAttrDefAd*>(ad); def && def->GetRow().objectType.value == objectType)
                out.push_back(def);
        return out;
    }
    VDataAdRoot* FindAttributeValue(const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey&, const VSgbKey&) const override
    {
        for (VDataAdRoot* ad : mHeld)
            if (auto* v = dynamic_cast<TestAttrValAd*>(ad); v && v->GetRow().objectId.id == object.id
                && v->GetRow().attributeDefinition.id == attrDef.id)
                return v;
        return nullptr;
    }
    VValidationResult AssignDataAdImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }
    bool ProviderCanSave() const override { return false; }
    bool HasRelationAttributes() const override { return true; }
    std::string ReadAttributeFile(const VAttrValAd&) override { return {}; }
    void WriteAttributeFile(const VAttrValAd&, const std::string&) override {}
    VValidationResultSet AssignAttrDefImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }

    mutable int definitionQueries = 0;

private:
    template<typename T>
    T* Hold(T* ad)
    {
        ad->AddRef();
        mHeld.push_back(ad);
        return ad;
    }
    std::vector<VDataAdRoot*> mHeld;
};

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
    row.name = { "stale", DBSTATUS_S_ISNULL };
    row.comment.Set("about", DBSTATUS_S_OK);
    TestSignalAd signal(db, row);
    EXPECT_EQ(signal.GetObjectType(), 10);
    EXPECT_TRUE(signal.IsRowObject());
    EXPECT_FALSE(signal.IsRelation());
    EXPECT_EQ(*signal.GetDbID(), (VSgbKey { 5, DBSTATUS_S_OK }));
    EXPECT_EQ(*signal.GetOptID1(), NoKey());
    EXPECT_EQ(*signal.GetOptID2(), (VSgbKey { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(signal.GetName(), "");
    EXPECT_EQ(signal.GetComment(), "about");
    EXPECT_EQ(signal.GetDisplayText(), "");

    VSignalsAd branch(db);
    EXPECT_EQ(branch.GetObjectType(), 1007);
    EXPECT_FALSE(branch.IsRowObject());
    EXPECT_EQ(*branch.GetDbID(), (VSgbKey { 0, DBSTATUS_S_ISNULL }));
    EXPECT_EQ(branch.GetName(), "Signals");
    EXPECT_EQ(branch.GetDisplayName(), "Signals");
    EXPECT_EQ(VDatabaseAd(db).GetName(), "Databases");
    EXPECT_EQ(VControlUnitGroupsAd(db).GetObjectType(), 1023);

    VNodeRxSignalsAd owned(signal);
    EXPECT_EQ(owned.GetParentAd(), &signal);
    EXPECT_EQ(owned.GetName(), "Mapped Rx Signals");
    EXPECT_EQ(signal.RefCount(), 0);

    VDataAdRoot root(db);
    EXPECT_EQ(root.GetObjectType(), -1);
    EXPECT_FALSE(root.IsRowObject());
    EXPECT_THROW(root.IsRelation(), VSgbAssertException);
    EXPECT_TRUE(TestAttrValAd(db).IsRelation());
}

TEST_F(DataAd, SettersCheckBeforeStoring)
{
    TestSignalAd signal(db);
    EXPECT_EQ(signal.SetName("Engine_Speed").Type(), 0);
    EXPECT_EQ(signal.GetName(), "Engine_Speed");
    EXPECT_EQ(signal.SetName("").Type(), 199);
    EXPECT_EQ(signal.SetName("a\"b").Type(), 192);
    EXPECT_EQ(signal.GetName(), "Engine_Speed");
    EXPECT_EQ(signal.SetComment("").Type(), 0);
    EXPECT_EQ(signal.GetRow().comment, (VTextColumn { "", DBSTATUS_S_OK }));
    EXPECT_EQ(signal.SetComment(std::string(256, 'x')).Type(), 187);
    EXPECT_EQ(signal.GetComment(), "");
    EXPECT_THROW(signal.SetKey(1, 16), VSgbAssertException);
}

TEST_F(DataAd, NewObjectsAreNumberedPerTableFromOne)
{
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
    EXPECT_THROW(delete signal, VSgbAssertException);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("mRefCount == 0"), std::string::npos);

    struct Counted : TestSignalAd
    {
        Counted(VSgbDatabase& d, bool& gone) : TestSignalAd(d), mGone(gone) {}
        ~Counted() override { mGone = true; }
        bool& mGone;
    };
    bool gone = false;
    auto* counted = new Counted(db, gone);
    counted->AddRef();
    counted->Release();
    EXPECT_TRUE(gone);
}

TEST_F(DataAd, AttributesLoadOnceInDefinitionOrder)
{
    TestAttrDefAd* d1 = db.AddDef(1, 10);
    db.AddDef(2, 8);
    TestAttrDefAd* d3 = db.AddDef(3, 10);
    TestAttrValAd* value = db.AddValue(5, 3);
    VSignal row;
    row.dbId = { 5, DBSTATUS_S_OK };
    TestSignalAd signal(db, row);

    EXPECT_EQ(signal.RemoveAttribute(*d1), true);
    signal.AddAttribute(VSgbAttribute(d1, nullptr));
    EXPECT_FALSE(signal.AttributesLoaded());

    const VSgbAttributeList& list = signal.GetAttributeList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().GetAttrDef(), d1);
    EXPECT_EQ(list.front().GetAttrVal(), nullptr);
    EXPECT_EQ(list.back().GetAttrDef(), d3);
    EXPECT_EQ(list.back().GetAttrVal(), value);
    EXPECT_EQ(value->RefCount(), 2);
    const int queries = db.definitionQueries;
    signal.GetAttributeList();
    EXPECT_EQ(db.definitionQueries, queries);

    EXPECT_EQ(signal.FindAttribute(*d3)->GetAttrVal(), value);
    EXPECT_EQ(signal.GetAttributeAt(1)->GetAttrDef(), d3);
    EXPECT_EQ(signal.GetAttributeAt(2), nullptr);

    TestSignalAd copy(signal);
    EXPECT_TRUE(copy.AttributesLoaded());
    EXPECT_EQ(copy.GetAttributeList().size(), 2u);
    EXPECT_EQ(value->RefCount(), 3);

    EXPECT_TRUE(signal.RemoveAttribute(*d3));
    EXPECT_FALSE(signal.RemoveAttribute(*d3));
    EXPECT_EQ(signal.GetAttributeList().size(), 1u);
    EXPECT_EQ(value->RefCount(), 2);
}

TEST_F(DataAd, EmptyAttributeListsAreShared)
{
    TestNetworkAd network(db);
    EXPECT_EQ(&network.GetAttributeList(), &SharedEmptyAttributeList());
    EXPECT_TRUE(network.AttributesLoaded());

    db.AddDef(1, 10);
    TestSignalAd signal(db);
    signal.SetAttributeList(SharedEmptyAttributeList());
    EXPECT_TRUE(signal.AttributesLoaded());
    const int queries = db.definitionQueries;
    EXPECT_EQ(signal.FindAttribute(*db.AddDef(9, 10)), nullptr);
    EXPECT_EQ(db.definitionQueries, queries);
    EXPECT_EQ(&signal.GetAttributeList(), &SharedEmptyAttributeList());
}

TEST_F(DataAd, StoredValidationResult)
{
    TestSignalAd signal(db);
    EXPECT_EQ(&signal.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
    signal.AddValidationEntry(VValidationResult(193));
    EXPECT_EQ(signal.GetValidationResult().Type(), 193);

    TestSignalAd copy(signal);
    EXPECT_EQ(&copy.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());

    signal.SetValidationResult(VDataAdRoot::EmptyValidationResult());
    EXPECT_EQ(&signal.GetValidationResult(), &VDataAdRoot::EmptyValidationResult());
    signal.AddValidationEntry(VValidationResult(60));
    EXPECT_EQ(signal.GetValidationResult().GetEntries().size(), 1u);

    VValidationResultSet stored(VValidationResult(130));
    signal.SetValidationResult(stored);
    EXPECT_EQ(signal.GetValidationResult().Type(), 130);
    signal.SetValidationResult(signal.GetValidationResult());
    EXPECT_EQ(signal.GetValidationResult().Type(), 130);
}

TEST(CheckColumnStatus, Codes)
{
    const std::pair<DBSTATUS, int> cases[] = {
        { 0, 0 }, { 3, 0 }, { 1, 248 }, { 2, 249 }, { 4, 251 }, { 5, 252 }, { 6, 253 }, { 7, 254 },
        { 8, 255 }, { 9, 256 }, { 10, 257 }, { 11, 258 }, { 12, 259 }, { 13, 260 }, { 15, 261 },
    };
    for (auto [status, code] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(VDataAdRoot::CheckColumnStatus(status), code);
    }
    std::vector<std::string> traces;
    auto previous = SetDebugOutputSink([&](const std::string& text) { traces.push_back(text); });
    EXPECT_EQ(VDataAdRoot::CheckColumnStatus(14), 282);
    SetDebugOutputSink(previous);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].rfind("ERROR: Invalid value = 14 received from 'dbStatus'", 0), 0u);
}

} // namespace
} // namespace editor
