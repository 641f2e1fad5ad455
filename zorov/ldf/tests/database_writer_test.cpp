// The run that fills a database: every element reaches the registered import interface as one call,
// with the arguments converted as the import expects them.
#include "ldf_test_support.h"

#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/write_zurividid.h"
#include "zorov/ldf/parser_interface.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

std::string num(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string text(const char* value)
{
    return value ? std::string("'") + value + "'" : "none";
}

template <class T> std::string at(const T* value)
{
    return value ? num(*value) : "none";
}

// One line per call, in call order.
class RecordingInterface final : public ILDFParserInterface
{
public:
    Calls calls;

    unsigned SetLanguageVersion(const char* v) override { return add("SetLanguageVersion " + text(v)); }
    unsigned SetProtocolVersion(const char* v) override { return add("SetProtocolVersion " + text(v)); }
    unsigned SetSpeed(double kbps) override { return add("SetSpeed " + num(kbps)); }
    void CreateMasterNode(const char* name, float timeBase, float jitter, unsigned char master) override
    {
        add("CreateMasterNode " + text(name) + " " + num(timeBase) + " " + num(jitter) + " " + num(master));
    }
    unsigned CreateSlaveNode(const char* name) override { return add("CreateSlaveNode " + text(name)); }
    void SetNodeAttributes(const char* name, float protocol, int nad, int supplier, int function, int variant,
        const char* responseError, float p2Min, float stMin) override
    {
        add("SetNodeAttributes " + text(name) + " " + num(protocol) + " " + num(nad) + " " + num(supplier)
            + " " + num(function) + " " + num(variant) + " " + text(responseError) + " " + num(p2Min) + " "
            + num(stMin));
    }
    unsigned AddConfigurableFrame(const char* frame, int id) override
    {
        return add("AddConfigurableFrame " + text(frame) + " " + num(id));
    }
    void CreateConfiguration(const char* name) override { add("CreateConfiguration " + text(name)); }
    void CreateCompositeNode(const char* node) override { add("CreateCompositeNode " + text(node)); }
    void AddFunctionalNode(const char* name) override { add("AddFunctionalNode " + text(name)); }
    void CreateSignal(const char* name, int size, int init, const char* publisher) override
    {
        add("CreateSignal " + text(name) + " " + num(size) + " " + num(init) + " " + text(publisher));
    }
    void AppendSignalInitByte(int value) override { add("AppendSignalInitByte " + num(value)); }
    void AddSignalSubscriber(const char* node) override { add("AddSignalSubscriber " + text(node)); }
    void CreateDiagnosticSignals() override { add("CreateDiagnosticSignals"); }
    void CreateSignalGroup(const char* name, int size) override
    {
        add("CreateSignalGroup " + text(name) + " " + num(size));
    }
    void AddSignalGroupMember(const char* signal, int offset) override
    {
        add("AddSignalGroupMember " + text(signal) + " " + num(offset));
    }
    void CreateEncodingType(const char* name) override { add("CreateEncodingType " + text(name)); }
    void AddLogicalValue(const char*, const char* value, int number) override
    {
        add("AddLogicalValue " + text(value) + " " + num(number));
    }
    void AddPhysicalRangeCompat(const char*, const char*, int, int, double, double) override
    {
        add("AddPhysicalRangeCompat");
    }
    void SetSignalRepresentation(const char* encoding, const char* signal) override
    {
        add("SetSignalRepresentation " + text(encoding) + " " + text(signal));
    }
    unsigned CreateUnconditionalFrame(const char* name, int id, const char* publisher, int size) override
    {
        return add("CreateUnconditionalFrame " + text(name) + " " + num(id) + " " + text(publisher) + " "
            + num(size));
    }
    void AddFrameSignal(const char* signal, int startBit) override
    {
        add("AddFrameSignal " + text(signal) + " " + num(startBit));
    }
    void AddDynamicFrameId(int id) override { add("AddDynamicFrameId " + num(id)); }
    void CreateSporadicFrame(const char* name) override { add("CreateSporadicFrame " + text(name)); }
    void AddSporadicAssociatedFrame(const char* frame) override
    {
        add("AddSporadicAssociatedFrame " + text(frame));
    }
    void CreateEventTriggeredFrame(const char* name, int id) override
    {
        add("CreateEventTriggeredFrame " + text(name) + " " + num(id));
    }
    void AddEventTriggeredAssociatedFrame(const char* frame) override
    {
        add("AddEventTriggeredAssociatedFrame " + text(frame));
    }
    void CreateDiagnosticFrames() override { add("CreateDiagnosticFrames"); }
    unsigned CreateScheduleTable(const char* name) override
    {
        return add("CreateScheduleTable " + text(name));
    }
    void AddFrameSlot(const char* frame, float delay) override
    {
        add("AddFrameSlot " + text(frame) + " " + num(delay));
    }
    void AddAssignNADSlot(
        const char*, float delay, int function, int newNad, int initialNad, int supplier) override
    {
        add("AddAssignNADSlot " + num(delay) + " function " + num(function) + " new " + num(newNad)
            + " initial " + num(initialNad) + " supplier " + num(supplier));
    }
    void AddFrameIdSlot(const char* command, float delay, const char* frame, const char* node) override
    {
        add("AddFrameIdSlot " + text(command) + " " + num(delay) + " " + text(frame) + " " + text(node));
    }
    void AddFreeFormatSlot(
        const char*, float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8) override
    {
        add("AddFreeFormatSlot " + num(delay) + " " + num(d1) + " " + num(d2) + " " + num(d3) + " " + num(d4)
            + " " + num(d5) + " " + num(d6) + " " + num(d7) + " " + num(d8));
    }
    void ReportSyntaxError(const char* value, int line, const char*) override
    {
        add("ReportSyntaxError " + text(value) + " " + num(line));
    }
    void SetFileConsistencyFlags(
        const char* version, bool groups, bool addresses, bool attributes, bool lin2) override
    {
        add("SetFileConsistencyFlags " + text(version) + " " + num(groups) + " " + num(addresses) + " "
            + num(attributes) + " " + num(lin2));
    }
    void ReportError(const char* value, int kind, int line) override
    {
        add("ReportError " + text(value) + " " + num(kind) + " " + num(line));
    }
    void CreateJ2602MasterNode(const char* name, float timeBase, float jitter, unsigned char master,
        const double* headerLength, const double* tolerance) override
    {
        add("CreateJ2602MasterNode " + text(name) + " " + num(timeBase) + " " + num(jitter) + " "
            + num(master) + " " + at(headerLength) + " " + at(tolerance));
    }
    void SetNodeAttributesJ2602(const char*, float, const char*, int, int, int, const int*, const char*,
        float, float, const double*) override
    {
        add("SetNodeAttributesJ2602");
    }
    void SetChannelName(const char* value) override { add("SetChannelName " + text(value)); }
    void SetNodeAttributesExtended(const char* name, float protocol, const char* protocolText, int nad,
        const int* initialNad, int supplier, int function, const int* variant, const char* responseError,
        float p2Min, float stMin, const double* nAs, const double* nCr, const double* tolerance) override
    {
        add("SetNodeAttributesExtended " + text(name) + " " + num(protocol) + " " + text(protocolText) + " "
            + num(nad) + " " + at(initialNad) + " " + num(supplier) + " " + num(function) + " " + at(variant)
            + " " + text(responseError) + " " + num(p2Min) + " " + num(stMin) + " " + at(nAs) + " " + at(nCr)
            + " " + at(tolerance));
    }
    void SetFaultStateSignals(const char* const* names, int count) override
    {
        std::string line = "SetFaultStateSignals";
        for (int i = 0; i < count; ++i)
            line += " " + text(names[i]);
        add(line);
    }
    void CreateEventTriggeredFrameWithTable(const char* name, int id, const char* table) override
    {
        add("CreateEventTriggeredFrameWithTable " + text(name) + " " + num(id) + " " + text(table));
    }
    void ResolveCollisionTables() override { add("ResolveCollisionTables"); }
    void AddAssignFrameIdRangeSlot(
        const char* node, float delay, int start, int count, const int* pids) override
    {
        std::string line = "AddAssignFrameIdRangeSlot " + text(node) + " " + num(delay) + " " + num(start);
        for (int i = 0; i < count; ++i)
            line += " " + num(pids[i]);
        add(line);
    }
    void AddAssignNADSlotForNode(const char* node, float delay) override
    {
        add("AddAssignNADSlotForNode " + text(node) + " " + num(delay));
    }
    void AddSaveConfigurationSlot(const char* node, float delay) override
    {
        add("AddSaveConfigurationSlot " + text(node) + " " + num(delay));
    }
    void AddConditionalChangeNADSlot(
        float delay, int nad, int id, int byteIndex, int mask, int invert, int newNad) override
    {
        add("AddConditionalChangeNADSlot " + num(delay) + " " + num(nad) + " " + num(id) + " "
            + num(byteIndex) + " " + num(mask) + " " + num(invert) + " " + num(newNad));
    }
    void AddDataDumpSlot(const char* node, float delay, const int* data) override
    {
        add("AddDataDumpSlot " + text(node) + " " + num(delay) + " " + num(data[0]) + " " + num(data[1]) + " "
            + num(data[2]) + " " + num(data[3]) + " " + num(data[4]));
    }
    void AddConfigurableFrameEntry(const char* frame, int id, bool withoutIds) override
    {
        add("AddConfigurableFrameEntry " + text(frame) + " " + num(id) + " " + num(withoutIds));
    }
    void AddPhysicalRange(const char*, const char*, int, int, double, double) override
    {
        add("AddPhysicalRange");
    }
    void AddPhysicalRange64(const char*, const char* unit, std::int64_t minimum, std::int64_t maximum,
        double factor, double offset) override
    {
        add("AddPhysicalRange64 " + text(unit) + " " + std::to_string(minimum) + " " + std::to_string(maximum)
            + " " + num(factor) + " " + num(offset));
    }
    void SetFileRevision(const char* v) override { add("SetFileRevision " + text(v)); }
    void SetSignalByteOrder(int order) override { add("SetSignalByteOrder " + num(order)); }
    void AddEncodingMarker(int kind) override { add("AddEncodingMarker " + num(kind)); }

private:
    unsigned add(std::string line)
    {
        calls.push_back(std::move(line));
        return 0;
    }
};

struct ImportRun
{
    int parseErrors = 0;
    int printResult = -1;
    Calls calls;
};

// The import's order: ParseFile with the interface registered, then PrintDB when it parsed.
ImportRun importText(const std::string& ldf)
{
    ldf_test::MemoryText memory(ldf);
    RecordingInterface target;
    ImportRun run;
    zorov_ldf::SetDatabaseInterface(&target);
    run.parseErrors = zorov_ldf::ParseFile(memory.path().c_str());
    if (run.parseErrors == 0)
        run.printResult = zorov_ldf::PrintDB("Zurividid", "Korvid");
    zorov_ldf::SetDatabaseInterface(nullptr);
    run.calls = target.calls;
    return run;
}

bool has(const Calls& calls, const std::string& line)
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

std::string listed(const Calls& calls)
{
    std::string all;
    for (const std::string& line : calls)
        all += line + "\n";
    return all;
}

TEST(LdfDatabaseWriter, TheBaseFileArrivesAsCallsInPassOrder)
{
    const ImportRun run = importText(ldf_test::baseLdf());
    ASSERT_EQ(run.parseErrors, 0);
    EXPECT_EQ(run.printResult, 0);
    const Calls expected = {
        "SetFileConsistencyFlags '2.1' 0 0 0 0",
        "SetProtocolVersion '2.1'",
        "SetLanguageVersion '2.1'",
        "SetSpeed 19.2",
        "CreateMasterNode 'M' 5 0.1 1",
        "CreateSlaveNode 'S1'",
        "CreateSlaveNode 'S2'",
        "CreateSignal 'Sig1' 8 0 'S1'",
        "AddSignalSubscriber 'M'",
        "CreateSignal 'Sig2' 4 1 'M'",
        "AddSignalSubscriber 'S1'",
        "AddSignalSubscriber 'S2'",
        "CreateUnconditionalFrame 'F1' 16 'S1' 2",
        "AddFrameSignal 'Sig1' 0",
        // The length from the identifier.
        "CreateUnconditionalFrame 'F2' 17 'M' 2",
        "AddFrameSignal 'Sig2' 0",
        "CreateScheduleTable 'T1'",
        "AddFrameSlot 'F1' 10",
        "AddFrameSlot 'F2' 10",
    };
    EXPECT_EQ(listed(run.calls), listed(expected));
}

TEST(LdfDatabaseWriter, ArgumentsAreConvertedAsTheImportTakesThem)
{
    using ldf_test::edited;
    const std::string base = ldf_test::baseLdf();
    const std::string attributes = "Node_attributes {\n"
                                   "  S1 {\n"
                                   "    LIN_protocol = \"2.1\";\n"
                                   "    configured_NAD = 0x10;\n"
                                   "    response_error = Sig1;\n"
                                   "    configurable_frames { F1; }\n"
                                   "  }\n"
                                   "  S2 {\n"
                                   "    LIN_protocol = \"2.0\";\n"
                                   "    configured_NAD = 0x11;\n"
                                   "    initial_NAD = 0x21;\n"
                                   "    product_id = 0x1234, 0x5679, 3;\n"
                                   "    response_error = Sig1;\n"
                                   "    fault_state_signals = Sig2, Sig1;\n"
                                   "    P2_min = 150 ms;\n"
                                   "    ST_min = 20 ms;\n"
                                   "    N_As_timeout = 900 ms;\n"
                                   "    configurable_frames { F1 = 0x2; F2 = 0x3; }\n"
                                   "  }\n"
                                   "}\n";
    struct Case
    {
        const char* label;
        std::string ldf;
        Calls present;
        Calls absent;
    };
    const Case cases[] = {
        { "a 2.1 diagnostic address takes the network's protocol number",
            edited(base, "Signals {", "Diagnostic_addresses {\n  S1: 0x7;\n}\nSignals {"),
            { "SetFileConsistencyFlags '2.1' 0 1 0 0", "SetNodeAttributes 'S1' 2.1 7 -1 -1 -1 none -1 -1" },
            {} },
        { "node attributes: absent values as -1 and none",
            edited(base, "Schedule_tables", attributes + "Schedule_tables"),
            { "SetFileConsistencyFlags '2.1' 0 0 1 1",
                "SetNodeAttributesExtended 'S1' 2.1 '2.1' 16 none -1 -1 none 'Sig1' -1 -1 none none none",
                "AddConfigurableFrameEntry 'F1' 0 1",
                "SetNodeAttributesExtended 'S2' 2 '2.0' 17 33 4660 22137 3 'Sig1' 150 20 900 none none",
                "SetFaultStateSignals 'Sig2' 'Sig1'", "AddConfigurableFrameEntry 'F1' 2 0",
                "AddConfigurableFrameEntry 'F2' 3 0" },
            {} },
        { "a J2602 master with frame factors",
            edited(edited(edited(base, "Master: M, 5 ms, 0.1 ms;", "Master: M, 5 ms, 0.1 ms, 24 bits, 30 %;"),
                       "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = \"J2602_1_1.0\""),
                "LIN_language_version = \"2.1\"", "LIN_language_version = \"J2602_3_1.0\""),
            { "SetFileConsistencyFlags 'J2602_1_1.0' 0 0 0 0", "SetProtocolVersion 'J2602_1_1.0'",
                "CreateJ2602MasterNode 'M' 5 0.1 1 24 30" },
            { "CreateMasterNode 'M' 5 0.1 1" } },
        { "an event-triggered frame without its length",
            edited(
                base, "Schedule_tables", "Event_triggered_frames {\n  E1: T1, 0x20, F1;\n}\nSchedule_tables"),
            { "CreateEventTriggeredFrameWithTable 'E1' 32 'T1'" }, {} },
        { "the commands of a schedule table",
            edited(base, "    F2 delay 10 ms;\n",
                "    F2 delay 10 ms;\n"
                "    AssignNAD {S1} delay 15 ms;\n"
                "    AssignNAD {0x10, 0x1234, 0x5678, 0x11} delay 16 ms;\n"
                "    AssignFrameIdRange {S1, 1, 2, 3, 0x104, 5} delay 17 ms;\n"
                "    AssignFrameId {S1, F1} delay 18 ms;\n"
                "    FreeFormat {1, 2, 3, 4, 5, 6, 7, 8} delay 19 ms;\n"
                "    DataDump {S2, 1, 2, 3, 4, 5} delay 20 ms;\n"
                "    SaveConfiguration {S2} delay 21 ms;\n"
                "    ConditionalChangeNAD {0x17, 0, 0x20, 0xFF, 0x00, 0x18} delay 22 ms;\n"),
            { "AddAssignNADSlotForNode 'S1' 15",
                "AddAssignNADSlot 16 function 22136 new 17 initial 16 supplier 4660",
                "AddAssignFrameIdRangeSlot 'S1' 17 1 2 3 260 5",
                "AddFrameIdSlot 'AssignFrameId' 18 'F1' 'S1'", "AddFreeFormatSlot 19 1 2 3 4 5 6 7 8",
                "AddDataDumpSlot 'S2' 20 1 2 3 4 5", "AddSaveConfigurationSlot 'S2' 21",
                "AddConditionalChangeNADSlot 22 23 0 32 255 0 24" },
            {} },
        { "encodings and representations",
            base
                + "Signal_encoding_types {\n"
                  "  Enc {\n"
                  "    logical_value, 0, \"off\";\n"
                  "    physical_value, 1, 254, 0.5, -10, \"V\";\n"
                  "  }\n"
                  "}\n"
                  "Signal_representation {\n"
                  "  Enc: Sig1;\n"
                  "}\n",
            { "CreateEncodingType 'Enc'", "AddLogicalValue 'off' 0", "AddPhysicalRange64 'V' 1 254 0.5 -10",
                "SetSignalRepresentation 'Enc' 'Sig1'" },
            {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const ImportRun run = importText(row.ldf);
        ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
        EXPECT_EQ(run.printResult, 0);
        for (const std::string& line : row.present)
            EXPECT_TRUE(has(run.calls, line)) << line << "\nin\n" << listed(run.calls);
        for (const std::string& line : row.absent)
            EXPECT_FALSE(has(run.calls, line)) << line;
        // The file's elements are all the run hands over: the import completes the rest itself.
        EXPECT_FALSE(has(run.calls, "CreateDiagnosticSignals"));
        EXPECT_FALSE(has(run.calls, "ResolveCollisionTables"));
    }
}

// The marker clauses of encoding types reach the import on their own encoding, in file order:
// ascii_value as 2, bcd_value as 3.
TEST(LdfDatabaseWriter, EncodingMarkersFollowTheirEncodingsValues)
{
    const ImportRun run = importText(ldf_test::baseLdf()
        + "Signal_encoding_types {\n"
          "  A {\n"
          "    logical_value, 0, \"off\";\n"
          "    ascii_value;\n"
          "  }\n"
          "  B {\n"
          "    bcd_value;\n"
          "  }\n"
          "  C {\n"
          "    physical_value, 1, 254, 0.5, -10, \"V\";\n"
          "  }\n"
          "}\n"
          "Signal_representation {\n"
          "  A: Sig1;\n"
          "  B: Sig2;\n"
          "}\n");
    ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
    EXPECT_EQ(run.printResult, 0);
    Calls encodings;
    for (const std::string& line : run.calls) {
        if (line.rfind("CreateEncodingType", 0) == 0 || line.rfind("AddEncodingMarker", 0) == 0
            || line.rfind("AddLogicalValue", 0) == 0 || line.rfind("AddPhysicalRange", 0) == 0)
            encodings.push_back(line);
    }
    const Calls expected = { "CreateEncodingType 'A'", "AddLogicalValue 'off' 0", "AddEncodingMarker 2",
        "CreateEncodingType 'B'", "AddEncodingMarker 3", "CreateEncodingType 'C'",
        "AddPhysicalRange64 'V' 1 254 0.5 -10" };
    EXPECT_EQ(listed(encodings), listed(expected));
}

TEST(LdfDatabaseWriter, AnErrorIsOneReportWithTheTokenKindAndLine)
{
    const ImportRun run
        = importText(ldf_test::edited(ldf_test::baseLdf(), "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S9, M;"));
    EXPECT_EQ(run.parseErrors, 1);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back(), "ReportError 'S9' 2 10");
    EXPECT_EQ(std::count_if(run.calls.begin(), run.calls.end(),
                  [](const std::string& line) { return line.rfind("Report", 0) == 0; }),
        1);
    // The interface is forgotten with the run: the next run writes DBC text again.
    EXPECT_EQ(ldf_test::convert(ldf_test::baseLdf()).parseErrors, 0);
    EXPECT_NE(ldf_test::convert(ldf_test::baseLdf()).dbc.find("BO_ 16 F1"), std::string::npos);
}

TEST(LdfDatabaseWriter, TheProtocolNumberIsTheTextsLeadingNumber)
{
    struct Case
    {
        const char* text;
        double number;
    };
    const Case cases[] = { { "2.1", 2.1 }, { "1.3", 1.3 }, { "2", 2.0 }, { "J2602_1_1.0", 0.0 }, { "", 0.0 },
        { "2.0a", 2.0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(zorov_ldf::leadingNumber(row.text), row.number);
    }
}

} // namespace
