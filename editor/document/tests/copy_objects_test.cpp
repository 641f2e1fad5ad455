// Copying objects through the document over DBC files read through the provider: the set attribute
// values that go with a copy, the relations it gets, and the one undo step of it all.
#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The tests count on these facts: signal A has set values that differ from the defaults (7 and 8
// against 5, "told" against "plain") while B has none; N2 receives the signals of M1 and MX and
// sends M2; N3 neither sends nor receives; G1 groups both signals of M1. A change here shifts the
// sizes and name lists that the tests expect.
constexpr char kCopyBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
BO_ 300 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V0 m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "L1" INT 0 100;
BA_DEF_ SG_ "L2" INT 0 100;
BA_DEF_ SG_ "Note" STRING;
BA_DEF_DEF_ "L1" 5;
BA_DEF_DEF_ "L2" 5;
BA_DEF_DEF_ "Note" "plain";
BA_ "L1" SG_ 100 A 7;
BA_ "L2" SG_ 100 A 8;
BA_ "Note" SG_ 100 A "told";
SIG_GROUP_ 100 G1 1 : A B;
)";

/// A database whose row copy is a new default row of the source's table (the document's part of a copy
/// does not depend on the columns), refusing the nth attribute-value creation (from 1) or, with a code
/// other than 0, every copy.
class CopyingDatabase : public VSgbDatabase
{
public:
    // The value counter is raised before it is compared, so the first creation is number 1 and the
    // default 0 never matches. A copy refusal of 0 likewise leaves copying on.
    explicit CopyingDatabase(int refusedValue = 0, int copyRefusal = 0)
        : mRefusedValue(refusedValue)
        , mCopyRefusal(copyRefusal)
    {
    }
    /// Also refuses the first creation of the object type with the code.
    CopyingDatabase(int refusedType, int code, bool)
        : mRefusedType(refusedType)
        , mTypeCode(code)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    // Both refusals set newObject to null and return before the base class is reached, so no row
    // is made for a refused request. Whatever is not refused goes on to the real creation.
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // The type is tested first, so other objects do not advance the counter. With a refused
        // value of 2, copying A gets L1, loses L2 and still gets Note, because the third creation
        // no longer equals 2.
        if (request.objectType == ObjectTypeOf<VAttrValAd>() && ++mValues == mRefusedValue) {
            newObject = nullptr;
            return VValidationResult(130);
        }
        // The flag makes this refusal happen once: a second creation of the same type succeeds.
        // Tests rely on that, since a copy that wrongly carried on after the refusal would leave
        // rows behind to be counted.
        if (request.objectType == mRefusedType && !mTypeRefused) {
            mTypeRefused = true;
            newObject = nullptr;
            return VValidationResult(mTypeCode);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }
    // The new row is made through the virtual CreateDataAdImp, so a row copy also passes the
    // refusals by type, including those of a derived class.
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        // This refusal comes before the creation, so a refused copy does not use up a counted or
        // one-time refusal in CreateDataAdImp.
        if (mCopyRefusal != 0) {
            newObject = nullptr;
            return VValidationResult(mCopyRefusal);
        }
        // Just the object type is taken from the source. The copy's name and columns are therefore
        // not the source's, which is why tests using this class read the copy's name from the copy
        // itself.
        VSgbCreateRequest request;
        request.objectType = source.GetObjectType();
        return CreateDataAdImp(request, newObject);
    }

private:
    int mRefusedValue = 0;
    int mCopyRefusal = 0;
    // Attribute values requested so far, refused ones included; it is not reset during the life of
    // the database.
    int mValues = 0;
    // The -1 stands for no refused type, as the first constructor leaves it.
    int mRefusedType = -1;
    int mTypeCode = 0;
    bool mTypeRefused = false;
};

// SetUp writes the file, a test calls Open with the database it needs, and the document then owns
// that database. Pointers to its objects end with the document, so they must not be followed after
// another Open.
class CopyObjectsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // A test that needs other content writes its own file and replaces path before it calls
        // Open.
        path = testing::WriteDbc(std::string(testing::kHeader) + kCopyBody, "copy.dbc");
    }
    void TearDown() override
    {
        // As a member, the document would otherwise live until the fixture is destroyed, which is
        // after the base TearDown has run.
        document.reset();
        DatabaseFixture::TearDown();
    }
    // The assertion in here ends this helper alone, not the test that called it. Without arguments
    // the database refuses nothing.
    void Open(std::unique_ptr<VSgbDatabase> database = std::make_unique<CopyingDatabase>(), bool readOnly = false)
    {
        // On a repeated Open the new document is built before the assignment destroys the former
        // one, so the two exist side by side for a moment.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    // Gives null when no command is held and also when the newest one is not a command list, so
    // callers check the result before they read its size.
    const VSgbDoneCommands* NewestStep() const
    {
        const auto& held = TheCommandManager().GetCommands();
        return held.empty() ? nullptr : dynamic_cast<const VSgbDoneCommands*>(held.back());
    }
    /// Saves, then reads what was written from a copy of the file.
    std::unique_ptr<VSgbDatabase> SaveAndReopen()
    {
        EXPECT_TRUE(document->DoFileSave());
        // The counter gives each save in a test a file name of its own, copied1.dbc, copied2.dbc
        // and so on, so the reopened database does not read the file that the document holds.
        const std::string copy
            = testing::WriteDbc(qor::testing::readFile(path), "copied" + std::to_string(++mSaves) + ".dbc");
        auto reopened = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(reopened->Open(DescribeDataSource(copy), true).Type(), 0);
        // The caller owns the second database. Tests keep it in an inner block, so that it is gone
        // before they go on to Undo.
        return reopened;
    }
    /// "definition=number/text" of each set value of the object, in definition order.
    static std::string SetValues(VDataAdRoot& object)
    {
        // Attributes without a value object are skipped, so a definition left at its default does
        // not appear. For A the result is "L1=7/;L2=8/;Note=0/told;": a number has an empty text,
        // and a text has the number 0. The cast cuts off decimals.
        std::string text;
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            if (const VAttrValAd* value = attribute.GetAttrValAd())
                text += attribute.GetAttrDefAd()->GetName() + "=" + std::to_string(static_cast<int>(value->GetNumberValue()))
                    + "/" + value->GetStringValue() + ";";
        return text;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    // Numbers the files that SaveAndReopen writes; gtest builds a new fixture for each test, so it
    // starts at 0 again.
    int mSaves = 0;
};

TEST_F(CopyObjectsTest, ACopyGetsTheSourcesSetValuesInOneStep)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    // Checks the starting point, so that a wrong fixture does not look like a fault of the copy.
    ASSERT_EQ(SetValues(*a), "L1=7/;L2=8/;Note=0/told;");
    VSignalAd* copy = nullptr;
    ASSERT_EQ(document->CopyObject(*a, copy).Type(), 0);
    ASSERT_NE(copy, nullptr);
    // The name is held as a string of its own because it is still needed after Undo, when the copy
    // is no longer there to be asked.
    const std::string name = copy->GetName();
    EXPECT_NE(name, "A");
    EXPECT_EQ(SetValues(*copy), "L1=7/;L2=8/;Note=0/told;");
    ASSERT_NE(NewestStep(), nullptr);
    // One command for the signal and one for each of its three set values, 1 + 3 = 4, all in the
    // same step.
    EXPECT_EQ(NewestStep()->Size(), 4u);
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VSignalAd* again = reopened->FindSignal(name);
        // A signal mapped nowhere may not survive a DBC file; where it does, its values do.
        if (again)
            EXPECT_EQ(SetValues(*again), "L1=7/;L2=8/;Note=0/told;");
    }
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindSignal(name), nullptr);
    // Undo must remove the copy's values without touching the source's, which have the same
    // definitions.
    EXPECT_EQ(SetValues(*db().FindSignal("A")), "L1=7/;L2=8/;Note=0/told;");
}

TEST_F(CopyObjectsTest, TheDatabasesOwnRowCopyNamesTheCopyAndKeepsTheColumns)
{
    // The plain database is used here because CopyingDatabase replaces the row copy, and the names
    // and columns checked below come from that very function.
    Open(std::make_unique<VSgbDatabase>());
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageAd* messageCopy = nullptr;
    ASSERT_EQ(document->CopyObject(*m1, messageCopy).Type(), 0);
    ASSERT_NE(messageCopy, nullptr);
    EXPECT_EQ(messageCopy->GetName(), "M1_Copy_1");
    // The copy keeps the CAN id of its source, so at this point two messages have the same one.
    EXPECT_EQ(messageCopy->GetCanId(), m1->GetCanId());
    EXPECT_EQ(messageCopy->GetDlc(), m1->GetDlc());

    VSignalAd* a = db().FindSignal("A");
    VSignalAd* signalCopy = nullptr;
    ASSERT_EQ(document->CopyObject(*a, signalCopy).Type(), 0);
    ASSERT_NE(signalCopy, nullptr);
    EXPECT_EQ(signalCopy->GetName(), "A_Copy_1");
    EXPECT_EQ(signalCopy->GetRow().bitsize, a->GetRow().bitsize);
    // The columns are alike, but the key has to differ: it is what tells the two rows apart when
    // relations and values are looked up.
    EXPECT_NE(signalCopy->GetDbID()->id, a->GetDbID()->id);
    EXPECT_EQ(SetValues(*signalCopy), "L1=7/;L2=8/;Note=0/told;");

    // Each undo step takes its copy away again.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    // Steps are undone newest first, so the signal's copy goes before the message's although the
    // message was copied first.
    EXPECT_EQ(db().FindSignal("A_Copy_1"), nullptr);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindMessage("M1_Copy_1"), nullptr);
    // Comparing pointers shows that the source is still the same object, not one made again under
    // its name.
    EXPECT_EQ(db().FindMessage("M1"), m1);
}

TEST_F(CopyObjectsTest, AFailedValueDoesNotStopTheOthers)
{
    // The second of A's three values is refused, which is L2 in definition order.
    Open(std::make_unique<CopyingDatabase>(2));
    VSignalAd* copy = nullptr;
    const VValidationResultSet result = document->CopyObject(*db().FindSignal("A"), copy);
    // The refusal is reported in the result although the copy exists, so a caller cannot take a
    // type of 130 to mean that nothing was made.
    EXPECT_EQ(result.Type(), 130);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SetValues(*copy), "L1=7/;Note=0/told;");
}

TEST_F(CopyObjectsTest, RefusalsLeaveNothingCopied)
{
    Open(std::make_unique<CopyingDatabase>(), true);
    VNodeAd* marker = db().FindNode("N1");
    // A known non-null pointer as the start value makes the two outcomes distinguishable: a
    // document opened read-only leaves the variable as it was, a refused row copy sets it to null.
    VNodeAd* copy = marker;
    EXPECT_EQ(document->CopyDataAd(*db().FindNode("N2"), copy).Type(), 204);
    EXPECT_EQ(copy, marker);

    // A refused row copy, from the first error code on: the result is the copy's, and no relation
    // follows it.
    for (const int refusal : { 120, 131 }) {
        SCOPED_TRACE(refusal);
        // The 0 switches off the refusal of values; the second argument refuses the row copy
        // itself with this round's code.
        Open(std::make_unique<CopyingDatabase>(0, refusal));
        const std::size_t units = db().GetControlUnitList().size();
        const std::size_t receptions = db().GetNodeRxSignalList().size();
        // The pointer serves as a value to be overwritten and is not followed; it comes from the
        // document opened before the loop.
        copy = marker;
        EXPECT_EQ(document->CopyDataAd(*db().FindNode("N2"), copy).Type(), refusal);
        EXPECT_EQ(copy, nullptr);
        ASSERT_NE(NewestStep(), nullptr);
        // The refused copy command stays in its step, so the size is 1, not 0, and no relation
        // command has joined it.
        EXPECT_EQ(NewestStep()->Size(), 1u);
        EXPECT_EQ(db().GetControlUnitList().size(), units);
        EXPECT_EQ(db().GetNodeRxSignalList().size(), receptions);

        // A signal with set values gets none, a control unit no node link.
        const std::size_t values = db().GetAttrValList().size();
        // B is a start value that has to be replaced by null; A is the source because it has set
        // values that could wrongly be created.
        VSignalAd* signalCopy = db().FindSignal("B");
        EXPECT_EQ(document->CopyDataAd(*db().FindSignal("A"), signalCopy).Type(), refusal);
        EXPECT_EQ(signalCopy, nullptr);
        EXPECT_EQ(db().GetAttrValList().size(), values);
        std::vector<VControlUnitAd*> ofN2;
        db().CollectControlUnitsOfNode(*db().FindNode("N2"), ofN2);
        ASSERT_EQ(ofN2.size(), 1u);
        const std::size_t unitLinks = db().GetControlUnitNodeAds().size();
        // Starting from the source unit, a copy that left the variable alone would fail the null
        // check below.
        VControlUnitAd* unitCopy = ofN2[0];
        EXPECT_EQ(document->CopyDataAd(*ofN2[0], unitCopy).Type(), refusal);
        EXPECT_EQ(unitCopy, nullptr);
        EXPECT_EQ(db().GetControlUnitNodeAds().size(), unitLinks);
        EXPECT_EQ(db().GetControlUnitList().size(), units);
    }
}

// A node copy whose control unit copy is refused with the lowest refusal code keeps the node copy
// alone: no unit, no unit link, no network link.
TEST_F(CopyObjectsTest, ANodeCopyWhoseUnitIsRefusedGetsNoRelations)
{
    // The bool has no meaning of its own; it selects the constructor that refuses by type. The
    // node's own row copy has another type and passes.
    Open(std::make_unique<CopyingDatabase>(ObjectTypeOf<VControlUnitAd>(), 120, true));
    ASSERT_TRUE(db().ProviderCanSave());
    const std::size_t nodes = db().GetNodeList().size();
    const std::size_t units = db().GetControlUnitList().size();
    const std::size_t unitLinks = db().GetControlUnitNodeAds().size();
    const std::size_t networkLinks = db().GetNetworkNodeAds().size();
    const std::size_t receptions = db().GetNodeRxSignalList().size();
    VNodeAd* copy = nullptr;
    // The code belongs to the control unit, while the node's copy has already succeeded, so the
    // result is 120 and the pointer is set all the same.
    EXPECT_EQ(document->CopyDataAd(*db().FindNode("N2"), copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(db().GetNodeList().size(), nodes + 1);
    EXPECT_EQ(db().GetControlUnitList().size(), units);
    EXPECT_EQ(db().GetControlUnitNodeAds().size(), unitLinks);
    EXPECT_EQ(db().GetNetworkNodeAds().size(), networkLinks);
    // N2 receives five signals, so this would rise by five if the copy went on to the receptions
    // after the refused unit.
    EXPECT_EQ(db().GetNodeRxSignalList().size(), receptions);
}

TEST_F(CopyObjectsTest, AControlUnitCopyIsLinkedToTheSameNodes)
{
    Open();
    std::vector<VControlUnitAd*> units;
    db().CollectControlUnitsOfNode(*db().FindNode("N2"), units);
    ASSERT_EQ(units.size(), 1u);
    // Links are matched by the address of the unit, not by its name, because a copy's name says
    // nothing certain about which row a link belongs to.
    const auto nodesOf = [this](const VControlUnitAd& unit) {
        std::vector<std::string> names;
        for (VControlUnitNodeAd* link : db().GetControlUnitNodeAds())
            if (&link->GetControlUnitAd() == &unit)
                names.push_back(link->GetNodeAd().GetName());
        return names;
    };
    ASSERT_EQ(nodesOf(*units[0]), std::vector<std::string> { "N2" });
    VControlUnitAd* copy = nullptr;
    // Types below 120, the lowest refusal code, count as success here, so a lesser message does
    // not fail the test.
    EXPECT_LT(document->CopyDataAd(*units[0], copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(nodesOf(*copy), std::vector<std::string> { "N2" });
    // The unit and its one link to N2. The node itself is not copied; source and copy are linked
    // to the same one.
    EXPECT_EQ(NewestStep()->Size(), 2u);
    // Counted with the copy already in the list, hence the count - 1 after Undo.
    const std::size_t count = db().GetControlUnitList().size();
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetControlUnitList().size(), count - 1);
    EXPECT_EQ(nodesOf(*units[0]), std::vector<std::string> { "N2" });
}

// A vehicle's copy is on the vehicle's networks and has its control units; undo takes it all back.
TEST_F(CopyObjectsTest, AVehicleCopyIsOnTheSameNetworksWithTheSameControlUnits)
{
    // Maps names to the keys the provider gives them, with "ecu:" before a control unit's name.
    // The hand-made rows below need these keys to point at rows that come from the file.
    std::map<std::string, DB_ID> ids = IdsOf(path);
    // The provider numbers networks from one counter of the process: the next open's network is one
    // on. A link to any other network breaks a foreign key and the open asserts.
    ++ids["net"];
    testing::TestTableContent content;
    content.writable = true; // otherwise the vehicle table refuses the copy
    testing::AddCar(content, ids.at("net"), ids.at("ecu:N1"));
    VVehicleControlUnit second;
    // Key 1 is the car's, so together with the unit given to AddCar the car has N1 and N3.
    second.first = testing::Key(1);
    second.second = testing::Key(ids.at("ecu:N3"));
    content.vehicleEcus.push_back(second);
    // A second vehicle whose own link the copy must not take.
    VVehicle truck;
    // The truck has a key of its own and N2 as its one unit. A copy that took links without
    // looking at their vehicle would show ecu:N2 in the car's copy.
    truck.dbId = testing::Key(2);
    truck.name.Set("Truck", DBSTATUS_S_OK);
    truck.comment.Set("", DBSTATUS_S_OK);
    content.vehicles.push_back(truck);
    VVehicleControlUnit truckUnit;
    truckUnit.first = testing::Key(2);
    truckUnit.second = testing::Key(ids.at("ecu:N2"));
    content.vehicleEcus.push_back(truckUnit);
    auto database = std::make_unique<VSgbDatabase>();
    // The texts shown to the user are printed on failure, since an assertion raised while opening
    // appears there.
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_EQ(db().GetVehicleList().size(), 2u);
    ASSERT_NE(db().FindVehicle("Car"), nullptr);
    VVehicleAd& car = *db().FindVehicle("Car");
    // Both link tables go into one list, with a prefix that keeps a network and a unit of the same
    // name apart. Sorting makes the comparison independent of the order of the rows.
    const auto linksOf = [this](const VVehicleAd& vehicle) {
        std::vector<std::string> names;
        for (VVehicleNetworkAd* link : db().GetVehicleNetworkAds())
            if (&link->GetVehicleAd() == &vehicle)
                names.push_back("net:" + link->GetNetworkAd().GetName());
        for (VVehicleControlUnitAd* link : db().GetVehicleControlUnitAds())
            if (&link->GetVehicleAd() == &vehicle)
                names.push_back("ecu:" + link->GetControlUnitAd().GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> links = linksOf(car);
    // The network's name, copy, is that of the file SetUp wrote, without its extension.
    ASSERT_EQ(links, (std::vector<std::string> { "ecu:N1", "ecu:N3", "net:copy" }));
    const std::size_t networkLinks = db().GetVehicleNetworkAds().size();
    const std::size_t unitLinks = db().GetVehicleControlUnitAds().size();
    // Taken before the copy, so that the check for one more step does not depend on what opening
    // left in the list.
    const std::size_t steps = TheCommandManager().GetCommands().size();

    VVehicleAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(car, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &car);
    EXPECT_EQ(copy->GetName(), "Car_Copy_1");
    EXPECT_EQ(db().GetVehicleList().size(), 3u);
    EXPECT_EQ(linksOf(*copy), links);
    EXPECT_EQ(linksOf(car), links);
    // The truck has not lost its link to the copy, nor gained one.
    EXPECT_EQ(linksOf(*db().FindVehicle("Truck")), std::vector<std::string> { "ecu:N2" });
    EXPECT_EQ(db().GetVehicleNetworkAds().size(), networkLinks + 1);
    EXPECT_EQ(db().GetVehicleControlUnitAds().size(), unitLinks + 2);
    EXPECT_EQ(TheCommandManager().GetCommands().size(), steps + 1);
    ASSERT_NE(NewestStep(), nullptr);
    // The vehicle, its one network link and its two control unit links: 1 + 1 + 2 = 4.
    EXPECT_EQ(NewestStep()->Size(), 4u);

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetVehicleList().size(), 2u);
    EXPECT_EQ(db().FindVehicle("Car_Copy_1"), nullptr);
    EXPECT_EQ(db().GetVehicleNetworkAds().size(), networkLinks);
    EXPECT_EQ(db().GetVehicleControlUnitAds().size(), unitLinks);
    ASSERT_NE(db().FindVehicle("Car"), nullptr);
    // The car is looked up again instead of using the earlier reference, so this also shows that
    // the database still finds it by name.
    EXPECT_EQ(linksOf(*db().FindVehicle("Car")), links);
    ASSERT_NE(db().FindVehicle("Truck"), nullptr);
    EXPECT_EQ(linksOf(*db().FindVehicle("Truck")), std::vector<std::string> { "ecu:N2" });
}

TEST_F(CopyObjectsTest, ANodeCopyInADbcFileStandsWhereTheSourceStands)
{
    Open();
    VNodeAd* n2 = db().FindNode("N2");
    const std::size_t units = db().GetControlUnitList().size();
    VNodeAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(*n2, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    const std::string name = copy->GetName();
    // Unlike a vehicle's copy, which shares the source's units, a node's copy gets a new control
    // unit of its own.
    EXPECT_EQ(db().GetControlUnitList().size(), units + 1);
    std::vector<VControlUnitAd*> copyUnits;
    db().CollectControlUnitsOfNode(*copy, copyUnits);
    ASSERT_EQ(copyUnits.size(), 1u);
    std::vector<VControlUnitAd*> sourceUnits;
    db().CollectControlUnitsOfNode(*n2, sourceUnits);
    ASSERT_EQ(sourceUnits.size(), 1u);
    // The count alone would not show this: the copy could have been linked to the source's unit
    // while the new one stood alone.
    EXPECT_NE(copyUnits[0], sourceUnits[0]);
    // A single link that joins the copy to the first network is enough to set this; the && is
    // evaluated before the |=, so both conditions must hold for the same link.
    bool onFirstNetwork = false;
    for (VNetworkNodeAd* link : db().GetNetworkNodeAds())
        onFirstNetwork |= &link->GetNodeAd() == copy && &link->GetNetworkAd() == db().GetNetworkAds().front();
    EXPECT_TRUE(onFirstNetwork);
    std::vector<std::string> received;
    for (VNodeRxSignalAd* link : db().GetNodeRxSignalList())
        if (&link->GetNodeAd() == copy)
            received.push_back(link->GetMessageSignalAd().GetSignalAd().GetName());
    // The two signals of M1 and the three of MX, as N2 receives them. C is missing because N2
    // sends it.
    EXPECT_EQ(received, (std::vector<std::string> { "A", "B", "Sel", "V0", "V1" }));
    std::vector<VNodeTxMsgAd*> sent;
    db().CollectNodeTxMsgsOfNode(*copy, sent);
    // N2 sends just M2, and the copy becomes a further sender of that same message; the message is
    // not copied.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetMessageAd().GetName(), "M2");
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        // The reopened database has objects of its own, so the node is found by name and not by
        // the pointer from above.
        VNodeAd* again = reopened->FindNode(name);
        ASSERT_NE(again, nullptr);
        std::vector<VNodeTxMsgAd*> sentAgain;
        reopened->CollectNodeTxMsgsOfNode(*again, sentAgain);
        EXPECT_EQ(sentAgain.size(), 1u);
    }

    // One Undo takes the whole copy back.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindNode(name), nullptr);
    EXPECT_EQ(db().GetControlUnitList().size(), units);
}

// Where the tables hold signals a node sends and receives without a message, a node's copy gets the
// source's rows of both, not another node's.
TEST_F(CopyObjectsTest, ANodeCopyTakesItsOwnSignalRows)
{
    std::map<std::string, DB_ID> ids = IdsOf(path);
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent content;
    content.writable = true;
    // The first key is the node's and the second the signal's. The lookup with at() throws for a
    // misspelt name instead of adding an empty key to the map.
    const auto row = [&ids](const char* node, const char* signal) {
        VNodeSig link;
        link.first = testing::Key(ids.at(node));
        link.second = testing::Key(ids.at(signal));
        return link;
    };
    // N1 has one row in each table, and the other row of each belongs to another node. Copying
    // whole tables would give the copy rx:A and tx:C as well.
    content.nodeRxSignals = { row("N1", "C"), row("N3", "A") };
    content.nodeTxSignals = { row("N1", "A"), row("N2", "C") };
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    // Received signals come before sent ones, so the expected lists need no sorting. The casts
    // hold because the second side of these rows is filled with signal keys above.
    const auto signalsOf = [this](const VNodeAd& node) {
        std::vector<std::string> names;
        for (VNodeRxSigAd* link : db().GetNodeRxSigList())
            if (link->GetFirstAd() == &node)
                names.push_back("rx:" + static_cast<VSignalAd*>(link->GetSecondAd())->GetName());
        for (VNodeTxSigAd* link : db().GetNodeTxSigList())
            if (link->GetFirstAd() == &node)
                names.push_back("tx:" + static_cast<VSignalAd*>(link->GetSecondAd())->GetName());
        return names;
    };
    VNodeAd* source = db().FindNode("N1");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(signalsOf(*source), (std::vector<std::string> { "rx:C", "tx:A" }));
    const std::size_t rx = db().GetNodeRxSigList().size();
    const std::size_t tx = db().GetNodeTxSigList().size();

    VNodeAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(*source, copy).Type(), 120) << ::testing::PrintToString(ui.texts());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(signalsOf(*copy), (std::vector<std::string> { "rx:C", "tx:A" }));
    // One row more in each table; two more would mean that another node's row had been copied too.
    EXPECT_EQ(db().GetNodeRxSigList().size(), rx + 1);
    EXPECT_EQ(db().GetNodeTxSigList().size(), tx + 1);

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetNodeRxSigList().size(), rx);
    EXPECT_EQ(db().GetNodeTxSigList().size(), tx);
    EXPECT_EQ(signalsOf(*db().FindNode("N1")), (std::vector<std::string> { "rx:C", "tx:A" }));
}

TEST_F(CopyObjectsTest, AMessageLayoutArrivesWithItsMultiplexing)
{
    Open();
    VMessageAd* source = db().FindMessage("MX");
    VMessageAd* target = nullptr;
    // The target is created in a step of its own, so the Undo at the end removes the layout and
    // leaves the message in place.
    ASSERT_LT(document->CreateDataAd(target).Type(), 120);
    ASSERT_NE(target, nullptr);
    // Writes a layout as one comparable text: name, start bit, M for a multiplexor, m with the
    // value for a multiplexed signal. V1 at bit 16 under value 1 becomes "V1@16m1;".
    const auto layoutOf = [this](const VMessageAd& message) {
        std::vector<VMessageSignalAd*> signals;
        db().CollectSignalsOfMessage(message, signals);
        std::string text;
        for (const VMessageSignalAd* ms : signals)
            text += ms->GetSignalAd().GetName() + "@" + std::to_string(ms->GetStartBit()) + (ms->IsMultiplexor() ? "M" : "")
                + (ms->IsMultiplexedSignal() ? "m" + std::to_string(ms->GetMultiplexValue()) : "") + ";";
        return text;
    };
    ASSERT_EQ(layoutOf(*source), "Sel@0M;V0@8m0;V1@16m1;");
    // No command list is passed, so the copy makes its own step, which NewestStep then returns.
    EXPECT_LT(document->CopyMessageSignals(*source, *target, nullptr).Type(), 120);
    EXPECT_EQ(layoutOf(*target), layoutOf(*source));
    const auto* step = NewestStep();
    ASSERT_NE(step, nullptr);
    // A mapping, its settings and its one receiver per signal, then one row per extended-multiplexing
    // row of the source, between the corresponding signals with the same ranges.
    const auto extensionsOf = [this](const VMessageAd& message) {
        std::vector<std::string> rows;
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            if (&row->GetMultiplexedSignalAd().GetMessageAd() == &message)
                rows.push_back(row->GetMultiplexedSignalAd().GetSignalAd().GetName() + "<"
                    + row->GetMultiplexorAd().GetSignalAd().GetName() + ":" + row->GetValueRangesText());
        return rows;
    };
    EXPECT_EQ(extensionsOf(*target), extensionsOf(*source));
    // Sel, V0 and V1 need three commands each, 3 x 3 = 9, plus the extension rows. The sum also
    // holds for a source without such rows, where it is 9.
    EXPECT_EQ(step->Size(), 9u + extensionsOf(*source).size());
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VMessageAd* again = reopened->FindMessage(target->GetName());
        ASSERT_NE(again, nullptr);
        std::vector<VMessageSignalAd*> signals;
        reopened->CollectSignalsOfMessage(*again, signals);
        EXPECT_EQ(signals.size(), 3u);
    }
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    // The target can still be read here because its creation was not undone.
    EXPECT_EQ(layoutOf(*target), "");
}

TEST_F(CopyObjectsTest, MultiplexExtensionsNeedTheTableAndTheSameSignals)
{
    Open();
    VMessageAd* source = db().FindMessage("MX");
    VMessageAd* m1 = db().FindMessage("M1");
    struct Case
    {
        const char* name;
        bool table;
        int code;
    };
    // The first case fails on the signals, as M1 has neither Sel nor V0 nor V1; the second takes
    // the table away. Both codes lie below 120, so the exact code is compared.
    const Case cases[] = {
        { "target maps other signals", true, 119 },
        { "no extended-multiplexing table", false, 84 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function returns a reference to the flag, so the assignment switches the table off
        // in this database. Setting it in each round keeps the cases independent of each other.
        db().HasMultiplexExtTable() = c.table;
        // The newest command is remembered by address: if it is still the same afterwards, the
        // failed call has left no step, not even an empty one.
        const VSgbCommand* before = TheCommandManager().GetCommands().empty() ? nullptr : TheCommandManager().GetCommands().back();
        const std::size_t rows = db().GetMultiplexExtList().size();
        EXPECT_EQ(document->CopyMultiplexExtensions(*source, *m1, nullptr).Type(), c.code);
        EXPECT_EQ(db().GetMultiplexExtList().size(), rows);
        const VSgbCommand* after = TheCommandManager().GetCommands().empty() ? nullptr : TheCommandManager().GetCommands().back();
        EXPECT_EQ(after, before);
    }
}

TEST_F(CopyObjectsTest, AMessagesGroupsArriveWithTheTargetsSignals)
{
    Open();
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageAd* target = nullptr;
    ASSERT_LT(document->CreateDataAd(target).Type(), 120);
    // M1 has to be in exactly one group, or the single row expected for the target would prove
    // nothing.
    ASSERT_EQ(db().CollectGroupsContaining(*m1).size(), 1u);
    EXPECT_LT(document->CopyMessageSignals(*m1, *target, nullptr).Type(), 120);
    const std::vector<VMessageSignalGroupAd*> rows = db().CollectGroupsContaining(*target);
    ASSERT_EQ(rows.size(), 1u);
    VSignalGroupAd& copy = rows[0]->GetSignalGroupAd();
    // The target gets a group of its own; sharing G1 would mix signals of two messages in one
    // group.
    EXPECT_NE(&copy, db().FindSignalGroup("G1"));
    std::vector<VMessageSignalAd*> members;
    db().CollectSignalGroupSignals(copy, members);
    ASSERT_EQ(members.size(), 2u);
    // Members are mappings of a signal in a message, so the copied group has to hold the target's
    // mappings of A and B and not those of M1.
    for (VMessageSignalAd* member : members)
        EXPECT_EQ(&member->GetMessageAd(), target);

    // A group of the message that holds another message's signal cannot be copied.
    VSignalGroupSignalAd* foreign = nullptr;
    VMessageSignalAd* c = db().FindItem(*db().FindMessage("M2")->GetDbID(), *db().FindSignal("C")->GetDbID());
    // C is mapped in M2, so G1 now has a member for which copying M1 creates no counterpart.
    ASSERT_LT(document->CreateDataAd(*db().FindSignalGroup("G1"), *c, foreign).Type(), 120);
    ASSERT_NE(foreign, nullptr);
    // A new target is needed, as the first one already has the layout and the group from the copy
    // above.
    VMessageAd* second = nullptr;
    ASSERT_LT(document->CreateDataAd(second).Type(), 120);
    EXPECT_THROW(document->CopyMessageSignals(*m1, *second, nullptr), VSgbAssertException);
    ASSERT_FALSE(ui.texts().empty());
    // The text holds the failed condition as it is written in the source code, so renaming one of
    // its names there makes this check fail.
    EXPECT_NE(ui.texts().back().find("foundPairIter != messageSignalMap.end()"), std::string::npos);
}

// A refused group or group member, from the lowest refusal code up, ends the group's copy: no later
// member joins, and a refused group gets none.
TEST_F(CopyObjectsTest, ARefusedGroupOrMemberEndsTheGroupsCopy)
{
    for (const bool group : { false, true })
        for (const int code : { 120, 130 }) {
            SCOPED_TRACE(std::string(group ? "group " : "member ") + std::to_string(code));
            // The four rounds combine both types with both codes, 120 being the lowest refusal.
            const int refused = group ? ObjectTypeOf<VSignalGroupAd>() : ObjectTypeOf<VSignalGroupSignalAd>();
            Open(std::make_unique<CopyingDatabase>(refused, code, true));
            VMessageAd* m1 = db().FindMessage("M1");
            VMessageAd* target = nullptr;
            ASSERT_LT(document->CreateDataAd(target).Type(), 120);
            const std::size_t groups = db().GetSignalGroupList().size();
            EXPECT_EQ(document->CopyMessageSignals(*m1, *target, nullptr).Type(), code);
            // A refused member leaves the group that was already made, one more than before; a
            // refused group adds none.
            EXPECT_EQ(db().GetSignalGroupList().size(), groups + (group ? 0 : 1));
            std::size_t members = 0;
            for (VSignalGroupAd* copy : db().GetSignalGroupList()) {
                // G1 itself is left out, as its two members would hide whether a copied group has
                // some.
                if (copy == db().FindSignalGroup("G1"))
                    continue;
                std::vector<VMessageSignalAd*> found;
                db().CollectSignalGroupSignals(*copy, found);
                members += found.size();
            }
            // The database refuses the first creation alone and would accept the next. With a
            // refused member, a count of 1 would therefore mean that the copy had gone on to B.
            EXPECT_EQ(members, 0u);
        }
}

// The multiplexor of a message's group row is, in the copy's row, the target's own copy of that signal.
TEST_F(CopyObjectsTest, ACopiedGroupRowsMultiplexorIsTheTargetsSignal)
{
    Open();
    VMessageAd* m1 = db().FindMessage("M1");
    const std::vector<VMessageSignalGroupAd*> sourceRows = db().CollectGroupsContaining(*m1);
    ASSERT_EQ(sourceRows.size(), 1u);
    VMessageSignalAd* a = db().FindItem(*m1->GetDbID(), *db().FindSignal("A")->GetDbID());
    ASSERT_NE(a, nullptr);
    // The change is made on a separate copy of the row and then assigned through the document, so
    // the source row is altered by a command and not directly.
    VMessageSignalGroupAd withMultiplexor(*sourceRows[0]);
    ASSERT_EQ(withMultiplexor.SetMultiplexorSignal(a).Code(), 0);
    ASSERT_LT(document->AssignObject(*sourceRows[0], withMultiplexor, nullptr).Type(), 120);
    // Confirms that the source row really names A; otherwise the check on the target could fail
    // for the wrong reason.
    ASSERT_EQ(sourceRows[0]->LookupMultiplexorSignal(db()), a);

    VMessageAd* target = nullptr;
    ASSERT_LT(document->CreateDataAd(target).Type(), 120);
    EXPECT_LT(document->CopyMessageSignals(*m1, *target, nullptr).Type(), 120);
    const std::vector<VMessageSignalGroupAd*> rows = db().CollectGroupsContaining(*target);
    ASSERT_EQ(rows.size(), 1u);
    VMessageSignalAd* multiplexor = rows[0]->LookupMultiplexorSignal(db());
    ASSERT_NE(multiplexor, nullptr);
    // Keeping the source's reference would give a mapping that belongs to M1. The signal has the
    // same name in both, so the message is what tells them apart.
    EXPECT_EQ(&multiplexor->GetMessageAd(), target);
    EXPECT_EQ(multiplexor->GetSignalAd().GetName(), "A");
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

// A copy of a value table takes the source's descriptions; a copy of a signal shares the source's
// value table. Each copy is one undo step.
TEST_F(CopyObjectsTest, CopiesOfValueTablesAndSignalsKeepTheirDescriptions)
{
    // The file needs a table that stands alone, Gear, and one that belongs to a signal, A, because
    // the two kinds of copy treat their table differently.
    path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
VAL_TABLE_ Gear 0 "park" 1 "drive" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
VAL_ 100 A 0 "off" 1 "on" ;
)",
        "copy_tables.dbc");
    Open();
    // A null table gives an empty list, so a missing table shows up as a failed comparison.
    const auto descriptionsOf = [this](const VValueTableAd* table) {
        std::vector<std::string> texts;
        std::vector<VValueDescriptionAd*> sorted;
        if (table)
            db().CollectValueDescriptionsSorted(*table, sorted);
        for (const VValueDescriptionAd* description : sorted)
            texts.push_back(std::to_string(description->GetValue()) + "=" + description->GetDescription());
        return texts;
    };
    VValueTableAd* gear = nullptr;
    for (VValueTableAd* table : db().GetValueTableList())
        if (table->GetName() == "Gear")
            gear = table;
    ASSERT_NE(gear, nullptr);
    VValueTableAd* tableCopy = nullptr;
    EXPECT_LT(document->CopyDataAd(*gear, tableCopy).Type(), 120);
    ASSERT_NE(tableCopy, nullptr);
    EXPECT_NE(tableCopy, gear);
    // The copy has its own descriptions and the source keeps its own: they are copied, not moved.
    EXPECT_EQ(descriptionsOf(tableCopy), (std::vector<std::string> { "0=park", "1=drive" }));
    EXPECT_EQ(descriptionsOf(gear), (std::vector<std::string> { "0=park", "1=drive" }));

    VSignalAd* a = db().FindSignal("A");
    VValueTableAd* own = db().FindValueTableOfObject(*a);
    ASSERT_NE(own, nullptr);
    VSignalAd* signalCopy = nullptr;
    // Taken after the table was copied, so the difference below counts the signal's step alone.
    const std::size_t steps = TheCommandManager().Size();
    const std::size_t signals = db().GetSignalList().size();
    EXPECT_LT(document->CopyDataAd(*a, signalCopy).Type(), 120);
    ASSERT_NE(signalCopy, nullptr);
    EXPECT_EQ(db().GetSignalList().size(), signals + 1);
    // The same address means that the table is shared, in contrast to the copied table above;
    // changing it through one signal is therefore seen by the other.
    EXPECT_EQ(db().FindValueTableOfObject(*signalCopy), own);
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetSignalList().size(), signals);
}

// A copy of an environment variable is accessed by the same control units and uses the same value
// table, all in one step that Undo takes back.
TEST_F(CopyObjectsTest, AnEnvironmentVariableCopyKeepsItsControlUnitsAndValueTable)
{
    // Mode is accessed by two units and has a value table. Other is accessed by N3, so that links
    // taken from the wrong variable would be noticed.
    path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2 N3
EV_ Mode: 0 [0|3] "" 0 1 DUMMY_NODE_KORVID0 N1,N2;
EV_ Other: 0 [0|3] "" 0 2 DUMMY_NODE_KORVID0 N3;
VAL_ Mode 0 "off" 1 "on" ;
)",
        "copy_envvars.dbc");
    Open();
    // The return type is written out because the two return statements, a pointer to a variable
    // and nullptr, would not deduce to one type.
    const auto variable = [this](const std::string& name) -> VEnvVarAd* {
        for (VEnvVarAd* found : db().GetEnvVarList())
            if (found->GetName() == name)
                return found;
        return nullptr;
    };
    const auto unitsOf = [this](const VEnvVarAd& accessed) {
        std::vector<std::string> names;
        for (VControlUnitEnvVarAd* link : db().GetControlUnitEnvVarList())
            if (&link->GetEnvVarAd() == &accessed)
                names.push_back(link->GetControlUnitAd().GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    VEnvVarAd* mode = variable("Mode");
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(unitsOf(*mode), (std::vector<std::string> { "N1", "N2" }));
    VValueTableAd* table = db().FindValueTableOfObject(*mode);
    ASSERT_NE(table, nullptr);
    const std::size_t variables = db().GetEnvVarList().size();
    const std::size_t links = db().GetControlUnitEnvVarList().size();
    const std::size_t steps = TheCommandManager().Size();
    VEnvVarAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(*mode, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, mode);
    EXPECT_EQ(unitsOf(*copy), (std::vector<std::string> { "N1", "N2" }));
    EXPECT_EQ(db().FindValueTableOfObject(*copy), table);
    // One new link each for N1 and N2. Had the link of Other been copied too, it would be three.
    EXPECT_EQ(db().GetControlUnitEnvVarList().size(), links + 2) << "the other variable's access stays its own";
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetEnvVarList().size(), variables);
    EXPECT_EQ(db().GetControlUnitEnvVarList().size(), links);
}

/// The copying database that also refuses, with a code, the nth creation or assignment of one object
/// type counted from Arm.
class StepRefusingDatabase : public CopyingDatabase
{
public:
    // Resets the counter, so what a test creates before this call does not count. An nth of 0
    // refuses nothing, since the counter is at least 1 when it is compared.
    void Arm(int objectType, bool assignment, int nth, int code)
    {
        mType = objectType;
        mAssignment = assignment;
        mNth = nth;
        mCode = code;
        mSeen = 0;
    }
    using CopyingDatabase::CreateDataAdImp;
    // Creations and assignments share one counter, and the flag decides which of them advances it.
    // Row copies are counted as creations, because the inherited CopyDataAdImp calls this
    // function.
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (!mAssignment && request.objectType == mType && ++mSeen == mNth) {
            newObject = nullptr;
            return VValidationResult(mCode);
        }
        return CopyingDatabase::CreateDataAdImp(request, newObject);
    }
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        // The type is that of the object written to. The refusal returns before the assignment, so
        // that object keeps what it had.
        if (mAssignment && lhs.GetObjectType() == mType && ++mSeen == mNth)
            return VValidationResult(mCode);
        return CopyingDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }

private:
    int mType = -1;
    bool mAssignment = false;
    int mNth = 0;
    int mCode = 0;
    int mSeen = 0;
};

// Each step of copying a message's layout, refused with the lowest refusal code, ends the copy there:
// the refused command is dropped and nothing after it is made. M1 has two signals and the group G1
// with one nested group.
TEST_F(CopyObjectsTest, ARefusedStepOfALayoutCopyEndsItThere)
{
    // The step sizes add up like this: two mappings at three commands give 6, G1's copy makes 7,
    // its two members 9 and the nested group 10. The nested row and its settings make 11 and 12,
    // the message's group row 13. For the second mapping's settings it is 3 + 1 = 4, as that
    // mapping is made but not set.
    const struct
    {
        const char* name;
        int objectType;
        bool assignment;
        // Counts from Arm within the one object type: the second group is the nested one, because
        // the copy of G1 comes first.
        int nth;
        const char* made; // what the target has after the refusal
    } cases[] = {
        { "first mapping", ObjectTypeOf<VMessageSignalAd>(), false, 1, "signals=0 rows=0 nested=0 groups=+0 step=0" },
        // each mapping is made, set and given its one receiver
        { "second mapping's settings", ObjectTypeOf<VMessageSignalAd>(), true, 2,
            "signals=2 rows=0 nested=0 groups=+0 step=4" },
        // the refused copy command stays in the list, as the copy of any object does
        { "the nested group", ObjectTypeOf<VSignalGroupAd>(), false, 2, "signals=2 rows=0 nested=0 groups=+1 step=10" },
        // a nested row is a row of the groups' table: the third made there, after both groups
        { "the nested group's row", ObjectTypeOf<VSignalGroupSignalGroupAd>(), false, 3,
            "signals=2 rows=0 nested=0 groups=+2 step=10" },
        { "the nested row's settings", ObjectTypeOf<VSignalGroupSignalGroupAd>(), true, 1,
            "signals=2 rows=0 nested=1 groups=+2 step=11" },
        { "the message's group row", ObjectTypeOf<VMessageSignalGroupAd>(), false, 1,
            "signals=2 rows=0 nested=1 groups=+2 step=12" },
        { "the group row's settings", ObjectTypeOf<VMessageSignalGroupAd>(), true, 1,
            "signals=2 rows=1 nested=1 groups=+2 step=13" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::make_unique<StepRefusingDatabase>());
        // The document hands out its database as the base type; the cast reaches Arm and throws if
        // another class was opened.
        auto& refusing = dynamic_cast<StepRefusingDatabase&>(db());
        // The nested group is made with a list of its own and before Arm, so it neither counts
        // towards nth nor adds to the measured step.
        auto* setup = new VSgbDoneCommands(TheCommandManager());
        setup->RegisterWithManager();
        VSignalGroupSignalGroupAd* nested = nullptr;
        ASSERT_LT(document->CreateSignalGroupSignalGroupAd(*db().FindSignalGroup("G1"), 1, nested, setup).Type(), 120);
        VMessageAd* target = nullptr;
        ASSERT_LT(document->CreateDataAd(target).Type(), 120);
        // G1 and its nested group are already included, so +2 in the expected text means the
        // copies of both.
        const std::size_t groups = db().GetSignalGroupList().size();
        refusing.Arm(c.objectType, c.assignment, c.nth, 120);
        // The copy is given this list, so its size can be read even if nothing was made; in the
        // first case it has to be 0.
        auto* list = new VSgbDoneCommands(TheCommandManager());
        list->RegisterWithManager();
        EXPECT_EQ(document->CopyMessageSignals(*db().FindMessage("M1"), *target, list).Type(), 120);
        std::vector<VMessageSignalAd*> signals;
        db().CollectSignalsOfMessage(*target, signals);
        const std::vector<VMessageSignalGroupAd*> rows = db().CollectGroupsContaining(*target);
        std::size_t nestedRows = 0;
        // The nested row of G1 belongs to the source and is left out, which leaves the rows that
        // the copy made.
        for (VSignalGroupAd* group : db().GetSignalGroupList())
            if (group != db().FindSignalGroup("G1"))
                nestedRows += db().CollectGroupsOf(*group).size();
        EXPECT_EQ("signals=" + std::to_string(signals.size()) + " rows=" + std::to_string(rows.size())
                + " nested=" + std::to_string(nestedRows) + " groups=+" + std::to_string(db().GetSignalGroupList().size() - groups)
                + " step=" + std::to_string(list->Size()),
            c.made);
    }
}

// A network's copy takes the source's node links; a link refused from the lowest refusal code on ends
// the copy there, with that code.
TEST_F(CopyObjectsTest, ANetworkCopyStopsAtItsFirstRefusedNodeLink)
{
    // Refusing the nth link leaves the n - 1 made before it: at 2 one link remains, at 3 two. In
    // the first case the nth of 0 never matches, and the three links arrive.
    const struct
    {
        int code; // 0: nothing refused
        int nth;
        std::size_t links;
    } cases[] = { { 0, 0, 3 }, { 120, 1, 0 }, { 120, 2, 1 }, { 131, 2, 1 }, { 120, 3, 2 } };
    // Only the keys of the nodes are used from here. The network gets a key chosen below, so the
    // counter of networks does not matter in this test.
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.nth));
        // A DBC file holds one network: the copy needs the test provider's writable network table.
        document.reset();
        VNetwork bus;
        bus.dbId = testing::Key(9001);
        bus.name.Set("Bus", DBSTATUS_S_OK);
        bus.protocol.Set(1, DBSTATUS_S_OK);
        bus.baudrate.Set(500000, DBSTATUS_S_OK);
        bus.comment.Set("", DBSTATUS_S_OK);
        testing::TestTableContent content;
        content.writable = true;
        content.editableNetworks = std::vector<VNetwork> { bus };
        content.networkNodes = std::vector<VNetworkNode> {};
        // Links the three nodes of the file to the new network, in the order in which the refusals
        // count them.
        for (const char* node : { "N1", "N2", "N3" }) {
            VNetworkNode row;
            row.first = testing::Key(9001);
            row.second = testing::Key(ids.at(node));
            content.networkNodes->push_back(row);
        }
        auto database = std::make_unique<StepRefusingDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        auto& refusing = dynamic_cast<StepRefusingDatabase&>(db());
        VNetworkAd& source = **db().GetNetworkList().begin();
        std::vector<VNetworkNodeAd*> sourceLinks;
        // Three source links are needed, or a copy with fewer would not show where it stopped.
        ASSERT_EQ(db().CollectNetworkRelations(source, sourceLinks).size(), 3u);
        // Armed after opening, so that rows read or made by then are not counted.
        refusing.Arm(ObjectTypeOf<VNetworkNodeAd>(), false, c.nth, c.code);
        VNetworkAd* copy = nullptr;
        EXPECT_EQ(document->CopyDataAd(source, copy).Type(), c.code);
        // The network's copy stays even if its first link is refused; the code tells of the link.
        ASSERT_NE(copy, nullptr);
        std::vector<VNetworkNodeAd*> copied;
        EXPECT_EQ(db().CollectNetworkRelations(*copy, copied).size(), c.links);
    }
}

// A control unit's copy gets the unit's own values (DBC files keep no control unit definitions: the
// definition's row is set as a fixture would).
TEST_F(CopyObjectsTest, AControlUnitCopyGetsTheUnitsSetValues)
{
    Open();
    VAttrDefAd* level = db().FindAttrDef("L1");
    ASSERT_NE(level, nullptr);
    // The definition is changed to the object type that valuesOf asks for below; the two numbers
    // have to agree for the value to be found.
    level->GetRow().objectType.Set(4, DBSTATUS_S_OK);
    VControlUnitAd* unit = db().FindControlUnit("N2");
    ASSERT_NE(unit, nullptr);
    VAttrValAd* value = nullptr;
    // The 9 differs from the default of 5 and from the 7 that A has, so a value from elsewhere
    // would be recognised.
    ASSERT_LT(document->CreateDataAd(*unit->GetDbID(), *level->GetDbID(), 9, "", value, nullptr).Type(), 120);
    const auto valuesOf = [this](const VControlUnitAd& object) {
        std::vector<VAttrValAd*> values;
        std::vector<VAttrDefAd*> unset;
        db().CollectAttrValuesOfObject(4, *object.GetDbID(), values, unset, NoKey(), NoKey());
        std::vector<std::string> texts;
        for (const VAttrValAd* each : values)
            texts.push_back(each->GetAttrDefAd().GetName() + "=" + std::to_string(static_cast<int>(each->GetNumberValue())));
        return texts;
    };
    ASSERT_EQ(valuesOf(*unit), std::vector<std::string> { "L1=9" });
    VControlUnitAd* copy = nullptr;
    ASSERT_LT(document->CopyObject(*unit, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(valuesOf(*copy), std::vector<std::string> { "L1=9" });
    // The source is read again to show that its value was copied and not handed over to the new
    // unit.
    EXPECT_EQ(valuesOf(*unit), std::vector<std::string> { "L1=9" });
}

} // namespace
} // namespace editor
