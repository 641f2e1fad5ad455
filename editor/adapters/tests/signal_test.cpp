// Signal adapters: lengths by value type, factor, the initial value against range, value table and
// raw range, new signals, and packets inside packets.
#include "adapter_test_support.h"

#include "editor/database/tests/database_fixture.h"
#include "editor/tests/subsignal_rows.h"

#include <functional>
#include <map>

namespace editor::testing {
namespace {

class Signals : public AdapterTest
{
};

TEST_F(Signals, LengthsByValueType)
{
    struct Case
    {
        int valueType;
        int length;
        int code;
    };
    const Case cases[] = {
        { 2, 32, 0 },
        { 2, 16, 165 },
        { 3, 64, 0 },
        { 3, 32, 166 },
        { 4, 1, 0 },
        { 4, 2, 176 },
        { 5, 12, 178 },
        { 5, 72, 174 },
        { 5, 64, 0 },
        { 6, 36, 171 },
        { 6, 6, 180 },
        { 6, 32, 0 },
        { 7, 24, 179 },
        { 0, 65, 164 },
        { 1, -8, 164 },
        { 9, 5, 172 },
        { 10, 22, 173 },
        { -1, 8, 56 },
        { 42, 8, 280 },
        // the limits of each range, and one past them
        { 0, 64, 0 },
        { 1, 1, 0 },
        { 1, 0, 164 },
        { 5, 8, 0 },
        { 5, 0, 174 },
        { 6, 4, 0 },
        { 6, 0, 171 },
        { 7, 16, 0 },
        { 7, 64, 0 },
        { 7, 80, 175 },
        { 8, 0, 0 },
        { 8, 64, 0 },
        { 8, 65, 164 },
        { 9, 6, 0 },
        { 9, 23, 0 },
        { 9, 24, 172 },
        { 10, 4, 0 },
        { 10, 21, 0 },
        { 10, 3, 173 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.valueType) + " length " + std::to_string(c.length));
        EXPECT_EQ(CheckSignalLength(c.length, c.valueType), c.code);
    }

    Open("BO_ 100 M: 8 Engine\n SG_ Temp : 0|32@1- (1,0) [0|0] \"\" Dash\n\nSIG_VALTYPE_ 100 Temp : 1;\n");
    VSignalAd& temp = *db().FindSignal("Temp");
    ASSERT_EQ(temp.GetValueType(), 2);
    EXPECT_EQ(temp.SetBitsize(16).Code(), 165);
    EXPECT_EQ(temp.GetBitsize(), 32);
    app.Settings().consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateSignalLen] = false;
    EXPECT_EQ(temp.SetBitsize(16).Code(), 0);
    EXPECT_EQ(temp.GetBitsize(), 16);
}

// An initial value within the raw range of its value type, scaled by factor and offset, at both ends and
// one beyond; types without a raw range accept any value.
TEST(SignalChecks, InitialValuesAgainstTheRawRangeOfTheirType)
{
    struct Case
    {
        const char* name;
        int valueType;
        int length;
        double factor, offset;
        double value;
        int code;
    };
    const Case cases[] = {
        { "signed top", 0, 8, 1, 0, 127, 0 },
        { "signed above", 0, 8, 1, 0, 128, 101 },
        { "signed bottom", 0, 8, 1, 0, -128, 0 },
        { "signed below", 0, 8, 1, 0, -129, 102 },
        { "unsigned scaled top", 1, 4, 2, 10, 40, 0 },
        { "unsigned scaled above", 1, 4, 2, 10, 41, 101 },
        { "unsigned offset bottom", 1, 4, 2, 10, 10, 0 },
        { "unsigned offset below", 1, 4, 2, 10, 9, 102 },
        { "unsigned negative factor", 1, 4, -1, 0, -15, 0 },
        { "unsigned negative factor above", 1, 4, -1, 0, 1, 101 },
        { "one bit top", 4, 1, 1, 0, 1, 0 },
        { "one bit above", 4, 1, 1, 0, 2, 101 },
        { "two digits top", 6, 8, 1, 0, 153, 0 },
        { "two digits above", 6, 8, 1, 0, 154, 101 },
        // The rounding allowance is for the number types only: none for sixteen digits, whose top
        // raw value is 0x9999999999999999.
        { "sixteen digits above", 6, 64, 1, 0, 11068046444225730969.0 + 20000, 101 },
        { "float", 2, 32, 1, 0, 1e38, 0 },
        { "float above", 2, 32, 1, 0, 3.5e38, 101 },
        { "double", 3, 64, 1, 0, -1e308, 0 },
        { "without a range", 8, 8, 1, 0, 1e300, 0 },
        { "no value type", -1, 8, 1, 0, 0, 55 },
        { "unknown value type", 11, 8, 1, 0, 0, 280 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet result
            = CheckInitialValue(c.value, 0, 0, c.offset, c.factor, c.length, c.valueType, nullptr);
        EXPECT_EQ(result.GetEntries().empty() ? 0 : result.GetEntries().front().Code(), c.code);
    }
}

// Within the raw range, an initial value outside the signal's own range is refused naming the bound
// it passes; a value the linked value table holds is taken wherever it lies, and a range of 0 to 0
// means none.
TEST(SignalChecks, AnInitialValueOutsideTheSignalsRangeNamesTheBound)
{
    struct Case
    {
        const char* name;
        double value;
        double minimum, maximum;
        bool withTable;
        int code;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        { "at the maximum", 100, 10, 100, false, 0, {} },
        { "above the maximum", 101, 10, 100, false, 103, { "100" } },
        { "at the minimum", 10, 10, 100, false, 0, {} },
        { "below the minimum", 9, 10, 100, false, 103, { "10" } },
        { "below but in the table", 5, 10, 100, true, 0, {} },
        { "above but in the table", 200, 10, 100, true, 0, {} },
        { "above and not in the table", 150, 10, 100, true, 103, { "100" } },
        { "no range", 250, 0, 0, false, 0, {} },
        { "a range from zero", 150, 0, 100, false, 103, { "100" } },
        { "a range up to zero", 5, -50, 0, false, 103, { "0" } },
    };
    const std::vector<long long> table { 5, 200 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet result
            = CheckInitialValue(c.value, c.minimum, c.maximum, 0, 1, 8, 1, c.withTable ? &table : nullptr);
        ASSERT_EQ(result.GetEntries().size(), c.code == 0 ? 0u : 1u);
        if (c.code != 0) {
            EXPECT_EQ(result.GetEntries().front().Code(), c.code);
            EXPECT_EQ(result.GetEntries().front().Params(), c.params);
        }
    }
}

// The value table holds raw values: a scaled signal's initial value is looked up unscaled.
TEST(SignalChecks, AnInitialValueIsLookedUpInTheTableUnscaled)
{
    const struct
    {
        const char* name;
        double value;
        int code;
    } cases[] = {
        { "raw 5", 2 * 5 + 3, 0 },
        { "raw 200", 2 * 200 + 3, 0 },
        { "between raw values", 2 * 6 + 3, 103 },
        { "scaled without the offset", 2 * 5, 103 },
        { "the raw value itself", 5, 103 },
    };
    const std::vector<long long> table { 5, 200 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckInitialValue(c.value, 20, 100, 3, 2, 8, 1, &table).Type(), c.code);
    }
}

// Long integer signals of NMEA 2000 databases take only factors that are powers of ten up to 1 and no
// offset; shorter ones, other types and other databases take any.
TEST_F(Signals, NmeaLongIntegersTakeOnlyDecimalFactorsAndNoOffset)
{
    Open("BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"NMEA2000\";\n");
    const struct
    {
        const char* name;
        int valueType;
        int length;
        double factor;
        int factorCode;
        int offsetCode;
    } cases[] = {
        { "unsigned 64 bits, factor 1", 1, 64, 1, 0, 118 },
        { "unsigned 64 bits, factor 0.01", 1, 64, 0.01, 0, 118 },
        { "unsigned 64 bits, factor 10", 1, 64, 10, 117, 118 },
        { "unsigned 64 bits, factor 0.5", 1, 64, 0.5, 117, 118 },
        { "signed 53 bits, factor 2", 0, 53, 2, 117, 118 },
        { "signed 52 bits, factor 2", 0, 52, 2, 0, 0 },
        { "float 64 bits, factor 2", 3, 64, 2, 0, 0 },
        { "factor 0", 1, 8, 0, 167, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFactor(c.factor, c.valueType, c.length, db()), c.factorCode);
        EXPECT_EQ(CheckOffset(5, c.valueType, c.length, db()), c.offsetCode);
        EXPECT_EQ(CheckOffset(0, c.valueType, c.length, db()), 0);
    }
}

TEST_F(Signals, LongIntegersOfOtherDatabasesTakeAnyFactorAndOffset)
{
    Open("");
    EXPECT_EQ(CheckFactor(10, 1, 64, db()), 0);
    EXPECT_EQ(CheckOffset(5, 1, 64, db()), 0);
}

TEST_F(Signals, FactorRangeAndInitialValue)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Level : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VSignalAd& level = *db().FindSignal("Level");
    ASSERT_EQ(level.GetValueType(), 1);
    EXPECT_EQ(level.SetFormulaFactor(0).Code(), 167);
    EXPECT_EQ(level.GetFactor(), 1);
    EXPECT_EQ(level.SetMinMaxValue(5, 3).Code(), 196);

    struct Case
    {
        const char* name;
        double minimum, maximum;
        bool valueTable;
        double value;
        int code;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        { "raw top", 0, 0, false, 255, 0, {} },
        { "beyond the raw range", 0, 0, false, 256, 101, {} },
        { "below the raw range", 0, 0, false, -1, 102, {} },
        { "above the signal range", 0, 100, false, 150, 103, { "100" } },
        { "a value of the value table skips the signal range", 0, 100, true, 200, 0, {} },
        { "a value outside the value table does not", 0, 100, true, 201, 103, { "100" } },
    };
    db().linkedValueTables.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(level.SetMinMaxValue(c.minimum, c.maximum).Code(), 0);
        if (c.valueTable)
            db().linkedValueTables[level.GetDbID()->id] = { 1, 200 };
        else
            db().linkedValueTables.clear();
        const double before = level.GetInitialValue();
        const VValidationResultSet result = level.SetInitialValue(c.value);
        EXPECT_EQ(result.Type(), c.code);
        if (c.code != 0) {
            EXPECT_EQ(result.GetEntries().front().Params(), c.params);
        }
        EXPECT_EQ(level.GetInitialValue(), c.code >= 120 ? before : c.value);
    }
}

TEST_F(Signals, NewSignalsAndValidation)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Level : 0|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Spare : 8|8@1+ (1,0) [0|0] "
         "\"\" Dash\n");
    auto* signal = new VSignalAd(nullptr, db());
    signal->AddRef();
    EXPECT_EQ(*signal->GetDbID(), (VSgbKey { 1, DBSTATUS_S_OK }));
    EXPECT_EQ(signal->GetName(), "New_Signal_1");
    EXPECT_EQ(signal->GetBitsize(), 8);
    EXPECT_EQ(signal->GetFactor(), 1.0);
    EXPECT_EQ(signal->GetRow().unit, (VTextColumn { "", DBSTATUS_S_ISNULL }));
    // Not mapped on any message: 38, unless skipped.
    const auto codes = [&](const std::set<int>& skipped) {
        VValidationResultSet result;
        signal->ValidateChecked(result, db(), skipped);
        std::vector<int> out;
        for (const VValidationResult& e : result.GetEntries())
            out.push_back(e.Code());
        if (out.empty() && result.Type() != 0)
            out.push_back(result.Type());
        return out;
    };
    EXPECT_EQ(codes({}), std::vector<int> { 38 });
    EXPECT_TRUE(codes({ 38 }).empty());
    // With the node signal tables present, a signal nobody receives (41) or sends (43) directly.
    const struct {
        bool rxTable, txTable;
        std::set<int> skipped;
        std::vector<int> codes;
    } tables[] = {
        { true, false, {}, { 38, 41 } },
        { true, false, { 38 }, { 41 } },
        { true, false, { 38, 41 }, {} },
        { false, true, { 38 }, { 43 } },
        { true, true, {}, { 38, 41, 43 } },
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(::testing::PrintToString(t.codes));
        db().HasNodeRxSigTableFlag() = t.rxTable;
        db().HasNodeTxSigTableFlag() = t.txTable;
        EXPECT_EQ(codes(t.skipped), t.codes);
    }
    db().HasNodeRxSigTableFlag() = false;
    db().HasNodeTxSigTableFlag() = false;
    signal->Release();
    EXPECT_EQ(db().FindSignal("Level")->Validate(db()).Type(), 0);
}

// A signal that a node receives directly (42) must also be received in some message that maps it;
// one receiving mapping among several is enough.
TEST_F(Signals, ADirectReceptionNeedsAReceivingMapping)
{
    Open("BO_ 101 M1: 8 Engine\n SG_ Heard : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 102 M2: 8 Engine\n SG_ Unheard : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
         "BO_ 103 M3: 8 Engine\n SG_ Late : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
         "BO_ 104 M4: 8 Engine\n SG_ Other : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VNodeAd& dash = *db().FindNode("Dash");
    // Each signal gets a second mapping; only Late's is received.
    const auto mapAgain = [&](const char* signal, const char* message) {
        auto* ms = new VMessageSignalAd(*db().FindMessage(message), *db().FindSignal(signal), nullptr, db());
        db().messageSignals.Append(*ms);
        db().FindMessage(message)->AddMessageSignal(ms);
        db().FindSignal(signal)->AddMessageSignal(ms);
    };
    mapAgain("Heard", "M2");
    mapAgain("Unheard", "M3");
    mapAgain("Late", "M4");
    VNodeRxSignal reception;
    reception.node = *dash.GetDbID();
    reception.message = *db().FindMessage("M4")->GetDbID();
    reception.signal = *db().FindSignal("Late")->GetDbID();
    db().nodeRxSignalRows.push_back(reception);

    const auto receiveDirectly = [&](const char* signal) {
        VNodeSig row;
        row.first = *dash.GetDbID();
        row.second = *db().FindSignal(signal)->GetDbID();
        db().GetNodeRxSigList().AddDataAd(*new VNodeRxSigAd(row, dash, *db().FindSignal(signal), nullptr, db()));
    };
    const auto codes = [&](const char* signal, const std::set<int>& skipped) {
        VValidationResultSet result;
        db().FindSignal(signal)->ValidateChecked(result, db(), skipped);
        std::vector<int> out;
        for (const VValidationResult& e : result.GetEntries())
            out.push_back(e.Code());
        return out;
    };
    struct Case
    {
        const char* signal;
        bool direct;
        std::set<int> skipped;
        std::vector<int> codes;
    };
    const Case cases[] = {
        { "Unheard", false, {}, {} }, // nobody receives it at all
        { "Heard", false, {}, {} },
        { "Late", false, {}, {} },
        { "Heard", true, {}, {} }, // received in its first mapping only
        { "Late", true, {}, {} }, // received in its second mapping only
        { "Unheard", true, {}, { 42 } }, // received in neither mapping
        { "Unheard", true, { 42 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + (c.direct ? ", direct" : ""));
        ASSERT_EQ(db().FindSignal(c.signal)->GetMessageSignals().size(), 2u);
        if (c.direct && !db().IsSignalReceivedDirectly(*db().FindSignal(c.signal)))
            receiveDirectly(c.signal);
        EXPECT_EQ(db().IsSignalReceivedDirectly(*db().FindSignal(c.signal)), c.direct);
        EXPECT_EQ(codes(c.signal, c.skipped), c.codes);
    }
}

// A signal read from its row moves the signal table's counter up to its key, never down, and no
// other table's: the next new signal takes the key after the highest one read.
TEST_F(Signals, ARowReadMovesOnlyTheSignalCounter)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Level : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    const VSgbKey attributes = NewKeyCounter(11);
    VSignal row = db().FindSignal("Level")->GetRow();
    const auto read = [&](DB_ID id) {
        row.dbId = { id, DBSTATUS_S_OK };
        auto* signal = new VSignalAd(row, nullptr, db());
        signal->AddRef();
        signal->Release();
    };
    read(40);
    read(12);
    EXPECT_EQ(NewKeyCounter(10), (VSgbKey { 40, DBSTATUS_S_OK }));
    EXPECT_EQ(NewKeyCounter(11), attributes);
    auto* fresh = new VSignalAd(nullptr, db());
    fresh->AddRef();
    EXPECT_EQ(*fresh->GetDbID(), (VSgbKey { 41, DBSTATUS_S_OK }));
    EXPECT_EQ(fresh->GetName(), "New_Signal_41");
    fresh->Release();
}

// Sub-signal rows come from the test provider laid over the file: the database reads them itself.
class PacketSignals : public DatabaseFixture
{
};

// A packet signal may not sit inside another packet: as a subsignal it is refused with 244, an error
// the check view names; a packet of its own and a plain subsignal are not.
TEST_F(PacketSignals, APacketSignalThatIsASubsignalIsAnError)
{
    const std::string path = WriteDbc(std::string(kHeader)
            + "BU_: Engine Dash\nBO_ 100 M: 8 Engine\n SG_ Outer : 0|32@1+ (1,0) [0|0] \"\" Dash\n"
              " SG_ Inner : 32|16@1+ (1,0) [0|0] \"\" Dash\n SG_ Plain : 48|8@1+ (1,0) [0|0] \"\" Dash\n",
        "packets.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    TestTableContent content;
    content.groupObjects
        = SubsignalRows(ids.at("Outer"), { { ids.at("Inner"), 0 }, { ids.at("Plain"), 16 } });
    VSgbDatabase database;
    ASSERT_EQ(OpenOverDbc(database, path, content), 0);
    VSignalAd& outer = *database.FindSignal("Outer");
    VSignalAd& inner = *database.FindSignal("Inner");
    VSignalAd& plain = *database.FindSignal("Plain");
    ASSERT_LT(outer.SetValuetype(8).Code(), 120);
    ASSERT_LT(inner.SetValuetype(8).Code(), 120);
    const struct
    {
        const char* name;
        VSignalAd& signal;
        std::vector<int> codes;
        int type;
    } cases[] = {
        { "a packet inside a packet", inner, { 244 }, 244 },
        // Only the note that no node sends it directly: the provider has the node signal tables.
        { "a packet of its own", outer, { 43 }, 43 },
        { "a plain subsignal", plain, {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet result = c.signal.Validate(database);
        std::vector<int> codes;
        for (const VValidationResult& e : result.GetEntries())
            codes.push_back(e.Code());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(result.Type(), c.type);
    }
    database.Close();
}

} // namespace
} // namespace editor::testing

namespace editor::testing {
namespace {

TEST_F(Signals, SignalTypeInLinDatabases)
{
    Open("BO_ 100 M: 8 Engine\n SG_ R : 0|8@1- (1,0) [0|0] \"\" Dash\n SG_ S : 8|8@1+ (1,0) [0|0] \"\" "
         "Dash\n\n"
         "BA_DEF_ SG_ \"SigType\" STRING ;\nBA_ \"SigType\" SG_ 100 R \"range\";\nBA_ \"SigType\" SG_ 100 S "
         "\"RangeSigned\";\n");
    VNetworkAd& network = **db().networks.begin();
    VSignalAd& r = *db().FindSignal("R");
    VSignalAd& s = *db().FindSignal("S");
    network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
    EXPECT_EQ(CheckSignalType(db(), r, r.GetValueType()), 0); // CAN: no check
    network.GetRow().protocol.Set(3, DBSTATUS_S_OK);
    EXPECT_EQ(CheckSignalType(db(), r, 0), 115);
    EXPECT_EQ(CheckSignalType(db(), r, 1), 0);
    EXPECT_EQ(CheckSignalType(db(), s, 1), 116);
    EXPECT_EQ(CheckSignalType(db(), s, 3), 0);
}

// The setters of a signal: the range keeps its minimum at or below its maximum, a BCD signal takes
// only BCD limits, a unit or name the checks refuse is not stored; copies compare by their columns.
TEST_F(Signals, SettersRefuseWhatTheChecksRefuseAndKeepTheOldValue)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|100] \"\" Dash\n");
    VSignalAd& signal = *db().FindSignal("S");
    const struct
    {
        const char* name;
        std::function<int()> set;
        int code;
        std::function<bool()> holds;
    } cases[] = {
        { "minimum below the maximum", [&] { return signal.SetMinValue(50).Code(); }, 0,
            [&] { return signal.GetMinimum() == 50; } },
        { "minimum above the maximum", [&] { return signal.SetMinValue(150).Code(); }, 196,
            [&] { return signal.GetMinimum() == 50; } },
        { "minimum at the maximum", [&] { return signal.SetMinValue(100).Code(); }, 0,
            [&] { return signal.GetMinimum() == 100; } },
        { "maximum below the minimum", [&] { return signal.SetMaxValue(40).Code(); }, 196,
            [&] { return signal.GetMaximum() == 100; } },
        { "maximum at the minimum", [&] { return signal.SetMaxValue(100).Code(); }, 0,
            [&] { return signal.GetMaximum() == 100; } },
        { "maximum above", [&] { return signal.SetMaxValue(200).Code(); }, 0,
            [&] { return signal.GetMaximum() == 200; } },
        { "a unit", [&] { return signal.SetUnit("km/h").Code(); }, 0, [&] { return signal.GetUnit() == "km/h"; } },
        { "a unit with a quote", [&] { return signal.SetUnit("in\"").Code(); }, 192,
            [&] { return signal.GetUnit() == "km/h"; } },
        { "a name", [&] { return signal.SetName("Speed").Type(); }, 0, [&] { return signal.GetName() == "Speed"; } },
        { "a name that is no symbol", [&] { return signal.SetName("1st").Type(); }, 201,
            [&] { return signal.GetName() == "Speed"; } },
        { "an offset", [&] { return signal.SetFormulaOffset(-40).Code(); }, 0,
            [&] { return signal.GetOffset() == -40; } },
        { "no value type", [&] { return signal.SetValuetype(-1).Code(); }, 8,
            [&] { return signal.GetValueType() == -1; } },
        { "BCD", [&] { return signal.SetValuetype(6).Code(); }, 0, [&] { return signal.GetValueType() == 6; } },
        { "a BCD minimum", [&] { return signal.SetMinValue(0x19).Code(); }, 0,
            [&] { return signal.GetMinimum() == 0x19; } },
        { "a minimum that is no BCD", [&] { return signal.SetMinValue(0x1A).Code() != 0 ? -1 : 0; }, -1,
            [&] { return signal.GetMinimum() == 0x19; } },
        { "a maximum that is no BCD", [&] { return signal.SetMaxValue(0x2B).Code() != 0 ? -1 : 0; }, -1,
            [&] { return signal.GetMaximum() == 200; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(), c.code);
        EXPECT_TRUE(c.holds());
    }
    VSignalAd copy(signal);
    EXPECT_TRUE(copy.IsEqual(signal));
    EXPECT_TRUE(signal.IsEqual(signal));
    EXPECT_EQ(copy.SetUnit("rpm").Code(), 0);
    EXPECT_FALSE(copy.IsEqual(signal));
    EXPECT_FALSE(signal.IsEqual(copy));
    copy = signal;
    EXPECT_TRUE(copy == signal);
}

// With a provider that saves and a network of the last protocol kind, the two extended value types
// are stored as the signed and unsigned long columns and read back as themselves; every other type,
// and every type on a CAN network, is stored as given.
TEST_F(Signals, ExtendedValueTypesAreStoredAsTheLongColumns)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|100] \"\" Dash\n");
    ASSERT_TRUE(db().ProviderCanSave());
    VNetworkAd& network = **db().networks.begin();
    VSignalAd& signal = *db().FindSignal("S");
    const struct
    {
        int protocol;
        int set;
        int stored;
        int read;
    } cases[] = {
        { 11, 9, 2, 9 }, { 11, 10, 3, 10 }, { 11, 0, 0, 0 }, { 11, 1, 1, 1 }, { 11, 6, 6, 6 }, { 11, 8, 8, 8 },
        { 11, 11, 11, 11 },
        { 0, 9, 9, 9 }, { 0, 10, 10, 10 }, { 0, 2, 2, 2 }, { 0, 3, 3, 3 }, { 0, 1, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("protocol " + std::to_string(c.protocol) + " type " + std::to_string(c.set));
        network.GetRow().protocol.Set(c.protocol, DBSTATUS_S_OK);
        ASSERT_EQ(UsesExtendedValueTypes(db()), c.protocol == 11);
        EXPECT_EQ(signal.SetValuetype(c.set).Code(), 0);
        EXPECT_EQ(signal.GetRow().valuetype.value, c.stored);
        EXPECT_EQ(signal.GetValueType(), c.read);
    }
}

// With a long-name attribute in the profile a signal shows its value of that string attribute; a
// signal without a value, a definition of another kind or no such setting show the name, a value
// without text an empty one.
TEST_F(Signals, TheDisplayNameIsTheLongNameAttributeWhenTheProfileNamesOne)
{
    const struct
    {
        const char* name;
        const char* setting; // null: none
        const char* kind;
        std::vector<std::pair<std::string, std::string>> shown;
    } cases[] = {
        { "long names", "SignalLongName", "STRING", { { "Level", "Engine level" }, { "Other", "Other" } } },
        { "no setting", nullptr, "STRING", { { "Level", "Level" }, { "Other", "Other" } } },
        { "another attribute", "Label", "STRING", { { "Level", "Level" }, { "Other", "Other" } } },
        { "not a string", "SignalLongName", "INT 0 9", { { "Level", "Level" }, { "Other", "Other" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ini = qor::testing::scratchFolder() / ("long_name_" + std::to_string(&c - cases) + ".ini");
        qor::testing::writeFile(ini, std::string("[Attribute_Settings]\n") + (c.setting ? std::string("AttrSigLongName=") + c.setting + "\n" : ""));
        VSgbProfile profile(ini.string().c_str());
        InstallSgbProfile(&profile);
        document.database->Close();
        const bool text = std::string(c.kind) == "STRING";
        Open(std::string("BO_ 100 M1: 8 Engine\n SG_ Level : 0|8@1+ (1,0) [0|255] \"\" Dash\n"
                         " SG_ Other : 8|8@1+ (1,0) [0|255] \"\" Dash\n\n")
                + "BA_DEF_ SG_ \"SignalLongName\" " + c.kind + ";\n"
                + "BA_ \"SignalLongName\" SG_ 100 Level " + (text ? "\"Engine level\"" : "3") + ";\n",
            std::string("long_name_") + std::to_string(&c - cases) + ".dbc");
        for (const auto& [signal, shown] : c.shown)
            EXPECT_EQ(db().FindSignal(signal)->GetDisplayName(), shown) << signal;
        if (c.setting && std::string(c.setting) == "SignalLongName" && text) {
            // A value without text shows none.
            VAttrDefAd* def = db().FindAttrDef("SignalLongName");
            ASSERT_NE(def, nullptr);
            VSignalAd& level = *db().FindSignal("Level");
            VAttrValAd* value = db().FindAttributeValue(*level.GetDbID(), *def->GetDbID(), NoKey(), NoKey());
            ASSERT_NE(value, nullptr);
            value->GetRow().stringValue.status = DBSTATUS_S_ISNULL;
            EXPECT_EQ(level.GetDisplayName(), "");
        }
        document.database->Close();
        InstallSgbProfile(nullptr);
    }
}

// In attribute mode a signal's initial value is the start value attribute scaled by the signal, when
// the definition is an integer, a float or a hex one; any other kind leaves the stored value.
TEST_F(Signals, AttributeModeTakesTheStartValueAttributeOfANumberKind)
{
    UseAttributeMode();
    const struct
    {
        const char* kind;
        bool fromAttribute;
    } cases[] = { { "INT 0 100", true }, { "FLOAT 0 100", true }, { "HEX 0 100", true }, { "STRING", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        document.database->Close();
        Open(std::string("BO_ 100 M1: 8 Engine\n SG_ Level : 0|8@1+ (2,1) [0|511] \"\" Dash\n\n")
                + "BA_DEF_ SG_ \"GenSigStartValue\" " + c.kind + ";\n"
                + (c.fromAttribute ? "BA_ \"GenSigStartValue\" SG_ 100 Level 7;\n" : ""),
            std::string("start_") + std::to_string(&c - cases) + ".dbc");
        VSignalAd& level = *db().FindSignal("Level");
        EXPECT_EQ(level.GetInitialValue(), c.fromAttribute ? 2 * 7 + 1 : 0);
    }
}

// In attribute mode an initial value is stored as the raw start value: none is made for the
// definition's default, one is made for another value and kept from then on, and a raw value
// outside the definition's range is refused with the value as it was.
TEST_F(Signals, AttributeModeStoresTheInitialValueAsTheRawStartValue)
{
    UseAttributeMode();
    Open("BO_ 100 M1: 8 Engine\n SG_ Level : 0|8@1+ (2,1) [0|511] \"\" Dash\n\n"
         "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 100;\nBA_DEF_DEF_ \"GenSigStartValue\" 3;\n");
    VSignalAd& level = *db().FindSignal("Level");
    VAttrDefAd* def = db().FindAttrDef("GenSigStartValue");
    ASSERT_NE(def, nullptr);
    const auto own = [&]() -> const VAttrValAd* {
        const VSgbAttribute* attribute = level.FindAttribute(*def);
        return attribute ? attribute->GetAttrValAd() : nullptr;
    };
    EXPECT_EQ(level.GetInitialValue(), 2 * 3 + 1);
    const struct
    {
        const char* name;
        double value;
        bool refused;
        bool stored; // the signal has a value of its own afterwards
        double shown;
    } cases[] = {
        { "the default", 7, false, false, 7 },
        { "above the definition's range", 2 * 101 + 1, true, false, 7 },
        { "another value", 21, false, true, 21 },
        { "the default again", 7, false, true, 7 },
        { "the highest", 2 * 100 + 1, false, true, 201 },
        { "above it again", 2 * 101 + 1, true, true, 201 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet result = level.SetInitialValue(c.value);
        EXPECT_EQ(result.Type() >= 120, c.refused) << result.Type();
        EXPECT_EQ(own() != nullptr, c.stored);
        if (own())
            EXPECT_EQ(own()->GetNumberValue(), (c.shown - 1) / 2);
        EXPECT_EQ(level.GetInitialValue(), c.shown);
    }
}

} // namespace
} // namespace editor::testing
