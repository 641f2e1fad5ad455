// Vehicles and their links (read through the suite's test provider), version information, VT entries,
// environment variables and gateway signals.
#include "adapter_test_support.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/tests/test_provider.h"

#include <functional>
#include <sstream>

namespace editor::testing {
namespace {

VSgbKey Key(DB_ID id)
{
    return { id, DBSTATUS_S_OK };
}

class Vehicles : public AdapterTest
{
protected:
    /// The body as the fixture file, with a vehicle "Car" (DB_ID 7) on the file's network.
    void OpenWithVehicle(const std::string& body)
    {
        TestTableContent content;
        VVehicle car;
        car.dbId = Key(7);
        car.name = { "Car", DBSTATUS_S_OK };
        content.vehicles = { car };
        const std::string path = WriteScratchDbc(DbcHeader() + body, "vehicles.dbc");
        SetTestTableContent(path, content);
        ASSERT_EQ(document.Open(path), platform::com::S_OK);
        // The provider numbers the file's network anew on each open: the link is made here.
        ASSERT_EQ(db().vehicles.size(), 1u);
        db().vehicleNetworks.Append(
            *new VVehicleNetworkAd(nullptr, **db().vehicles.begin(), **db().networks.begin(), db()));
    }
};

TEST_F(Vehicles, ReadFromTheTestProviderWithTheirNetworks)
{
    OpenWithVehicle("");
    ASSERT_EQ(db().vehicles.size(), 1u);
    VVehicleAd& car = **db().vehicles.begin();
    EXPECT_EQ(car.GetName(), "Car");
    ASSERT_EQ(db().vehicleNetworks.size(), 1u);
    VVehicleNetworkAd& link = **db().vehicleNetworks.begin();
    EXPECT_EQ(&link.GetVehicleAd(), &car);
    EXPECT_EQ(link.GetOwnerName(), "Car");
    EXPECT_EQ(link.GetTxMessagesAd()->GetObjectType(), 1028);
    EXPECT_EQ(car.GetNetworksAd()->GetObjectType(), 1008);

    // New vehicles count from 1 in each document, and continue after a row read later.
    auto* fresh = new VVehicleAd(nullptr, db());
    db().vehicles.Append(*fresh);
    EXPECT_EQ(fresh->GetName(), "New_Vehicle_1");
    db().vehicles.Append(*new VVehicleAd(car.GetRow(), nullptr, db()));
    auto* next = new VVehicleAd(nullptr, db());
    db().vehicles.Append(*next);
    EXPECT_EQ(next->GetName(), "New_Vehicle_8");
    EXPECT_EQ(fresh->Validate(db()).Type(), 0);
    fresh->GetRow().name = { "", DBSTATUS_S_ISNULL };
    EXPECT_EQ(fresh->GetName(), "");
    EXPECT_EQ(fresh->Validate(db()).Type(), 199);
}

TEST_F(Vehicles, VersionsLiveInMemoryWithoutTheTable)
{
    OpenWithVehicle("");
    VVehicleAd& car = **db().vehicles.begin();
    VNetworkAd& network = (*db().vehicleNetworks.begin())->GetNetworkAd();
    EXPECT_FALSE(car.HasVersionInfo());
    EXPECT_EQ(car.GetDisplayText(), "Car");
    // A change of the network marks the vehicle that holds it.
    network.MarkModified(db());
    EXPECT_TRUE(car.IsModified());
    car.LabelVersion(db());
    EXPECT_FALSE(car.IsModified());
    EXPECT_EQ(car.GetVersion(), 1);
    EXPECT_EQ(network.GetVersion(), 1);
    // An unmodified vehicle keeps its number.
    car.LabelVersion(db());
    EXPECT_EQ(car.GetVersion(), 1);

    VVersionInfoRow row;
    row.version = 3;
    car.ReadRow(row);
    EXPECT_EQ(car.GetDisplayText(), "Car; 3");
    std::ostringstream report;
    car.WriteVersionReport(report, db(), false, true, "");
    EXPECT_EQ(report.str(), "Car, Version 3\r\n     Networks:\r\n    " + network.GetName() + ", Version 1\r\n");

    // A control unit in the vehicle follows under its own heading, its pending change counted.
    VControlUnitAd& unit = **db().controlUnits.begin();
    db().vehicleControlUnits.Append(*new VVehicleControlUnitAd(nullptr, car, unit, db()));
    unit.MarkModified(db());
    std::ostringstream withUnit;
    car.WriteVersionReport(withUnit, db(), false, true, "");
    EXPECT_EQ(withUnit.str(),
        "Car, Version 3\r\n     Networks:\r\n    " + network.GetName() + ", Version 1\r\n     ECUs:\r\n    "
            + unit.GetName() + ", Version 1\r\n");

    // Asked to count a pending change, a modified vehicle shows the number it will get; only its line
    // without the recursion.
    car.MarkModified(db());
    ASSERT_TRUE(car.IsModified());
    std::ostringstream pending;
    car.WriteVersionReport(pending, db(), true, false, "  ");
    EXPECT_EQ(pending.str(), "  Car, Version 4\r\n");
}

TEST_F(Vehicles, VersionRowIsInsertedOnceAndThenUpdated)
{
    OpenWithVehicle("");
    db().versionInfo = std::make_unique<SuiteVersionInfoRowset>();
    VVehicleAd& car = **db().vehicles.begin();
    car.SetRowset(db().versionInfo.get());
    car.MarkModified(db());
    EXPECT_EQ(db().versionInfo->inserts, 1);
    car.LabelVersion(db());
    EXPECT_EQ(db().versionInfo->inserts, 1);
    EXPECT_EQ(db().versionInfo->updates, 1);
    ASSERT_EQ(db().versionInfo->rows.size(), 1u);
    const VVersionInfoRow& row = db().versionInfo->rows[0];
    EXPECT_EQ(row.objectType, 0);
    EXPECT_EQ(row.objectId, 7);
    EXPECT_EQ(row.version, 1);
    EXPECT_EQ(row.modified, 0);
}

TEST_F(Vehicles, NetworksAndControlUnitsKeepTheirVersionsInRowsOfTheirOwnKind)
{
    OpenWithVehicle("");
    ASSERT_FALSE(db().controlUnits.empty());
    VNetworkAd& network = **db().networks.begin();
    VControlUnitAd& unit = **db().controlUnits.begin();
    struct Case
    {
        const char* name;
        VDataAdRoot& object;
        VSgbVersionInfoMixin& versions;
        int objectType;
    };
    const Case cases[] = { { "network", network, network, 2 }, { "control unit", unit, unit, 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().versionInfo = std::make_unique<SuiteVersionInfoRowset>();
        c.versions.SetRowset(db().versionInfo.get());
        c.object.MarkModified(db());
        c.object.LabelVersion(db());
        // The change writes the row and the label updates that same row.
        ASSERT_EQ(db().versionInfo->rows.size(), 1u);
        const VVersionInfoRow& row = db().versionInfo->rows[0];
        EXPECT_EQ(row.objectType, c.objectType);
        EXPECT_EQ(row.objectId, c.object.GetDbID()->id);
        EXPECT_EQ(row.version, 1);
        EXPECT_EQ(row.modified, 0);
        c.versions.SetRowset(nullptr);
    }
}

// The name as the version reports and history lists give it: the number after "; " once there is
// one, and " *" for a pending change only where the profile supports version control and the
// settings show the mark.
TEST_F(Vehicles, VersionTextGivesTheNumberAndThePendingMarkWhereBothAreWanted)
{
    OpenWithVehicle("");
    VVehicleAd& car = **db().vehicles.begin();
    const auto supporting = qor::testing::scratchFolder() / "version_control.ini";
    qor::testing::writeFile(supporting, "[System]\nSupportVersionControl=1\n");
    const auto plain = qor::testing::scratchFolder() / "no_version_control.ini";
    qor::testing::writeFile(plain, "[System]\nSupportVersionControl=0\n");
    VSgbProfile withControl(supporting.string().c_str());
    VSgbProfile withoutControl(plain.string().c_str());
    const struct
    {
        const char* name;
        long version;
        int modified;
        bool supported;
        bool asterisk;
        const char* text;
    } cases[] = {
        { "never labelled", 0, 0, true, true, "Car" },
        { "labelled", 3, 0, true, true, "Car; 3" },
        { "labelled and changed", 3, 1, true, true, "Car; 3 *" },
        { "changed, never labelled", 0, 1, true, true, "Car *" },
        { "changed, no version control", 3, 1, false, true, "Car; 3" },
        { "changed, mark not shown", 3, 1, true, false, "Car; 3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallSgbProfile(c.supported ? &withControl : &withoutControl);
        app.Settings().displayAsterisk = c.asterisk;
        VVersionInfoRow row;
        row.version = c.version;
        row.modified = c.modified;
        EXPECT_EQ(car.ReadRow(row), c.modified != 0);
        EXPECT_EQ(car.GetVersionText(car.GetName()), c.text);
    }
    InstallSgbProfile(nullptr);
}

// Only the row of the same object kind and key, both columns set, is the object's own: rows that
// differ in one of them stay as they are and the object gets a row of its own, updated from then on.
TEST(VersionRows, AnObjectFindsOnlyTheRowOfItsKindAndKey)
{
    SuiteVersionInfoRowset rowset;
    auto row = [](std::int32_t type, DBSTATUS typeStatus, DB_ID id, DBSTATUS idStatus, std::int32_t version) {
        VVersionInfoRow r;
        r.objectType = type;
        r.objectTypeStatus = typeStatus;
        r.objectId = id;
        r.objectIdStatus = idStatus;
        r.version = version;
        return r;
    };
    rowset.rows = {
        row(2, DBSTATUS_S_OK, 7, DBSTATUS_S_OK, 50), // another kind, same key
        row(0, DBSTATUS_S_OK, 8, DBSTATUS_S_OK, 60), // same kind, another key
        row(0, DBSTATUS_S_ISNULL, 7, DBSTATUS_S_OK, 70), // no kind
        row(0, DBSTATUS_S_OK, 7, DBSTATUS_S_ISNULL, 80), // no key
    };
    VSgbVersionInfoMixin versions;
    versions.SetRowset(&rowset);
    versions.IncrementVersion();
    versions.SetModified(true);
    ASSERT_EQ(versions.WriteRow(0, 7, DBSTATUS_S_OK), platform::com::S_OK);
    EXPECT_EQ(rowset.inserts, 1);
    EXPECT_EQ(rowset.updates, 0);
    ASSERT_EQ(rowset.rows.size(), 5u);
    EXPECT_EQ(rowset.rows[4].objectType, 0);
    EXPECT_EQ(rowset.rows[4].objectId, 7);
    EXPECT_EQ(rowset.rows[4].version, 1);
    EXPECT_EQ(rowset.rows[4].modified, 1);

    versions.IncrementVersion();
    versions.SetModified(false);
    ASSERT_EQ(versions.WriteRow(0, 7, DBSTATUS_S_OK), platform::com::S_OK);
    EXPECT_EQ(rowset.inserts, 1);
    EXPECT_EQ(rowset.updates, 1);
    ASSERT_EQ(rowset.rows.size(), 5u);
    EXPECT_EQ(rowset.rows[4].version, 2);
    EXPECT_EQ(rowset.rows[4].modified, 0);
    const std::int32_t untouched[] = { 50, 60, 70, 80 };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowset.rows[i].version, untouched[i]);
        EXPECT_EQ(rowset.rows[i].modified, 0);
    }
}

TEST_F(Vehicles, VTEntryShowsItsDescriptionInHexadecimal)
{
    Open("VAL_TABLE_ States 255 \"Invalid\" ;\nBO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VValueDescriptionAd* invalid = *db().valueDescriptions.begin();
    VNodeAd* engine = db().FindNode("Engine");
    VNodeAd* dash = db().FindNode("Dash");
    VMessageSignalAd* ms = db().FindMessageSignal("M", "S");
    const int before = dash->RefCount();
    auto* entry = new VVTEntryAd(nullptr, *engine, *ms, *invalid, *dash, db());
    EXPECT_EQ(dash->RefCount(), before + 1);
    for (const int format : { 1, 2 }) {
        SetNumberFormat(format);
        EXPECT_EQ(entry->GetDisplayText(), "Invalid [0xFF]");
    }
    EXPECT_EQ(entry->GetRow().value.value, 255);
    EXPECT_EQ(entry->GetRow().rxNode, *dash->GetDbID());
    EXPECT_EQ(entry->Validate(db()).Type(), 0);
    delete entry;
    EXPECT_EQ(dash->RefCount(), before);
}

TEST_F(Vehicles, EnvironmentVariableSetters)
{
    Open("");
    auto* variable = new VEnvVarAd(nullptr, db());
    db().envVars.Append(*variable);
    EXPECT_EQ(variable->GetName().rfind("New_Variable_", 0), 0u);
    EXPECT_EQ(variable->GetRow().unit.status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(variable->SetValueType(7).Code(), 5);
    EXPECT_EQ(variable->GetVarType(), 7);
    EXPECT_EQ(variable->SetMinMax(5, 3).Code(), 196);
    EXPECT_EQ(variable->SetMinMax(0, 5).Code(), 0);
    EXPECT_EQ(variable->SetStartupValue(2).Code(), 0);
    EXPECT_EQ(variable->SetStartupValue(10).Code(), 198);
    EXPECT_EQ(variable->GetStartupValue(), 2);
    EXPECT_EQ(variable->SetMinimum(6).Code(), 196);
    EXPECT_EQ(variable->GetMinimum(), 0) << "a refused minimum is not taken";
    // A bound equal to the other one is taken.
    EXPECT_EQ(variable->SetMinimum(5).Code(), 0);
    EXPECT_EQ(variable->GetMinimum(), 5);
    EXPECT_EQ(variable->SetMaximum(4).Code(), 196);
    EXPECT_EQ(variable->GetMaximum(), 5);
    EXPECT_EQ(variable->SetMaximum(5).Code(), 0);
    EXPECT_EQ(variable->SetMinimum(0).Code(), 0);
    EXPECT_EQ(variable->SetMaximum(1).Code(), 0);
    EXPECT_EQ(variable->SetName(std::string(40, 'V')).Type(), 0);
    const VValidationResultSet result = variable->Validate(db());
    std::vector<int> codes;
    for (const VValidationResult& e : result.GetEntries())
        codes.push_back(e.Code());
    EXPECT_EQ(codes, (std::vector<int> { 188, 5, 198 }));
}

TEST(EnvironmentVariableCodes, TypesAndAccessesRunFromZeroToThree)
{
    for (const auto& [value, code] : std::vector<std::pair<int, int>> { { -1, 5 }, { 0, 0 }, { 3, 0 }, { 4, 5 } }) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ValidateEnvVarType(value), code);
        EXPECT_EQ(ValidateEnvVarAccess(value), code);
    }
}

TEST_F(Vehicles, GatewaySignalsHoldTheirSevenAdapters)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VDataAdRoot* signal = db().FindSignal("S");
    VDataAdRoot* network = *db().networks.begin();
    VDataAdRoot* node = db().FindNode("Engine");
    VDataAdRoot* unit = *db().controlUnits.begin();
    const VGatewaySignalAd::Parts parts { signal, network, node, unit, signal, network, node };
    const int before = signal->RefCount();
    auto* a = new VGatewaySignalAd(nullptr, parts, db());
    auto* b = new VGatewaySignalAd(nullptr, parts, db());
    EXPECT_EQ(signal->RefCount(), before + 4);
    EXPECT_EQ(a->GetRow().vehicle, NoKey());
    EXPECT_EQ(a->GetRow().reservedId.value, -1);
    EXPECT_TRUE(a->IsEqualContents(*b));
    EXPECT_FALSE(*a == *b);
    delete a;
    delete b;
    EXPECT_EQ(signal->RefCount(), before);
}

// Copies of environment variables and vehicles equal their original until one column changes;
// assigning makes them equal again.
TEST_F(Vehicles, CopiesOfVariablesAndVehiclesCompareByTheirColumns)
{
    OpenWithVehicle("");
    auto* variable = new VEnvVarAd(nullptr, db());
    db().envVars.Append(*variable);
    const struct
    {
        const char* name;
        std::function<void()> check;
    } kinds[] = {
        { "environment variable",
            [&] {
                VEnvVarAd copy(*variable);
                EXPECT_TRUE(copy.IsEqual(*variable));
                EXPECT_TRUE(variable->IsEqual(*variable));
                EXPECT_EQ(copy.SetUnit("rpm").Code(), 0);
                EXPECT_EQ(copy.GetUnit(), "rpm");
                EXPECT_FALSE(copy.IsEqual(*variable));
                EXPECT_FALSE(variable->IsEqual(copy));
                copy = *variable;
                EXPECT_TRUE(copy.IsEqual(*variable));
                EXPECT_EQ(copy.SetAccess(2).Code(), 0);
                EXPECT_EQ(copy.GetAccess(), 2);
                EXPECT_FALSE(copy == *variable);
            } },
        { "vehicle",
            [&] {
                VVehicleAd& car = **db().vehicles.begin();
                VVehicleAd copy(car);
                EXPECT_TRUE(copy.IsEqual(car));
                EXPECT_TRUE(car.IsEqual(car));
                EXPECT_EQ(copy.SetName("Truck").Type(), 0);
                EXPECT_FALSE(copy.IsEqual(car));
                EXPECT_FALSE(car.IsEqual(copy));
                copy = car;
                EXPECT_TRUE(copy == car);
                EXPECT_EQ(copy.GetName(), "Car");
            } },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        k.check();
    }
}

// The list columns of a vehicle: its name, and its comment from the full level on.
TEST_F(Vehicles, AVehicleShowsItsCommentOnlyInTheFullList)
{
    OpenWithVehicle("");
    VVehicleAd& car = **db().vehicles.begin();
    car.SetComment("Test car");
    for (const auto& [level, texts] : std::vector<std::pair<int, std::vector<std::string>>> {
             { 10, { "Car" } }, { 20, { "Car" } }, { 30, { "Car", "Test car" } } }) {
        SCOPED_TRACE(level);
        std::vector<std::string> shown;
        car.AppendColumnTexts(shown, level);
        EXPECT_EQ(shown, texts);
    }
}

// Read environment variables and VT entries move the key counter of their kind up to their own key:
// a new one continues after the largest read.
TEST_F(Vehicles, ReadVariablesAndEntriesMoveTheirKeyCounters)
{
    Open("VAL_TABLE_ States 255 \"Invalid\" ;\nBO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    ResetNewKeyCounters(); // the counters outlive a test; the relation kinds' too
    NewKeyCounter(41) = { 0, DBSTATUS_S_OK };
    VEnvVar variableRow;
    variableRow.dbId = Key(40);
    variableRow.name = { "Read", DBSTATUS_S_OK };
    db().envVars.Append(*new VEnvVarAd(variableRow, nullptr, db()));
    variableRow.dbId = Key(12); // a smaller key later leaves the counter
    db().envVars.Append(*new VEnvVarAd(variableRow, nullptr, db()));
    auto* freshVariable = new VEnvVarAd(nullptr, db());
    db().envVars.Append(*freshVariable);
    EXPECT_EQ(freshVariable->GetDbID()->id, 41);

    VValueDescriptionAd* invalid = *db().valueDescriptions.begin();
    VNodeAd* engine = db().FindNode("Engine");
    VNodeAd* dash = db().FindNode("Dash");
    VMessageSignalAd* ms = db().FindMessageSignal("M", "S");
    VVTEntry entryRow;
    entryRow.dbId = Key(50);
    VVTEntryAd read(entryRow, *engine, *ms, *invalid, *dash, nullptr, db());
    entryRow.dbId = Key(20);
    VVTEntryAd older(entryRow, *engine, *ms, *invalid, *dash, nullptr, db());
    VVTEntryAd fresh(nullptr, *engine, *ms, *invalid, *dash, db());
    EXPECT_EQ(fresh.GetDbID()->id, 51);
    EXPECT_FALSE(fresh.IsEqual(read));
    fresh = read;
    EXPECT_TRUE(fresh.IsEqual(read));
    EXPECT_EQ(fresh.GetDbID()->id, 50);
}

// Read vehicles move the counter of new vehicle keys up to the largest key read, never down.
TEST_F(Vehicles, ReadVehiclesMoveTheKeyCounterOnlyUp)
{
    OpenWithVehicle("");
    const struct {
        const char* name;
        DB_ID counter;
        std::vector<DB_ID> read;
        DB_ID next;
    } cases[] = {
        { "one row", 0, { 40 }, 41 },
        { "a smaller key later", 0, { 40, 12 }, 41 },
        { "a larger key later", 0, { 12, 40 }, 41 },
        { "an equal key again", 0, { 40, 40 }, 41 },
        { "keys below the counter", 20, { 3, 2 }, 21 },
        { "the counter's own key", 20, { 20 }, 21 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewKeyCounter(0) = Key(c.counter); // the counter outlives a test
        VVehicle row = (**db().vehicles.begin()).GetRow();
        for (DB_ID id : c.read) {
            row.dbId = Key(id);
            VVehicleAd read(row, nullptr, db());
        }
        VVehicleAd fresh(nullptr, db());
        EXPECT_EQ(fresh.GetDbID()->id, c.next);
        EXPECT_EQ(fresh.GetName(), "New_Vehicle_" + std::to_string(c.next));
    }
}

// A gateway signal read with its key moves the counter of new keys up to it; an assignment takes
// the other's row, its key included.
TEST_F(Vehicles, ReadGatewaySignalsMoveTheKeyCounterAndAssignmentTakesTheRow)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VDataAdRoot* signal = db().FindSignal("S");
    VDataAdRoot* network = *db().networks.begin();
    VDataAdRoot* node = db().FindNode("Engine");
    VDataAdRoot* unit = *db().controlUnits.begin();
    const VGatewaySignalAd::Parts parts { signal, network, node, unit, signal, network, node };
    NewKeyCounter(40) = { 0, DBSTATUS_S_OK }; // the counter outlives a test
    auto* fresh = new VGatewaySignalAd(nullptr, parts, db());
    VGatewaySignal row = fresh->GetRow();
    row.dbId = Key(30);
    auto* read = new VGatewaySignalAd(row, parts, nullptr, db());
    row.dbId = Key(12); // a smaller key later leaves the counter
    auto* older = new VGatewaySignalAd(row, parts, nullptr, db());
    auto* next = new VGatewaySignalAd(nullptr, parts, db());
    EXPECT_EQ(next->GetDbID()->id, 31);
    EXPECT_FALSE(*next == *read);
    EXPECT_TRUE(next->IsEqualContents(*read));
    *next = *read;
    EXPECT_TRUE(*next == *read);
    EXPECT_EQ(next->GetDbID()->id, 30);
    for (VGatewaySignalAd* made : { fresh, read, older, next })
        delete made;
}

} // namespace
} // namespace editor::testing
