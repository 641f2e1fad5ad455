/*
 * Turns the import of an LDF text into a list of text lines, one for each call the import makes on
 * its database interface, so that tests can compare content and order. importText registers a
 * recording target, parses the text, runs PrintDB only if there were no parse errors, and returns
 * both results with the lines. The overrides format their arguments with num, text and at and pass
 * the line to add, which keeps the call order. The target is a local object behind a global
 * registration, so it has to be registered before ParseFile and withdrawn before importText
 * returns.
 */
#include "import_recording.h"

#include "ldf_test_support.h"

#include "zorov/ldf/converter.h"
#include "zorov/ldf/parser_interface.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace ldf_test {

namespace {

// Takes int, bool, float and unsigned char by conversion to double, so flags read 0 or 1 and a
// byte reads as a number, not a character. %g keeps six significant digits: the float 0.1 prints
// as 0.1 without its rounding tail, but 1234567 prints as 1.23457e+06.
std::string num(double value)
{
    // Ample for %g at its default precision; a long result such as -1.23457e+308 has 13
    // characters.
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The quotes keep three cases apart: a null pointer gives none, an empty string gives '' and a
// string that reads none gives 'none'.
std::string text(const char* value)
{
    return value ? std::string("'") + value + "'" : "none";
}

// For optional numbers passed by pointer: a null pointer gives none, which differs from a value of
// 0. It serves both int and double.
template <class T> std::string at(const T* value)
{
    return value ? num(*value) : "none";
}

// One line per call, in call order.
class RecordingInterface final : public ILDFParserInterface
{
public:
    // Filled by add and read by importText after the run, also when the parse failed.
    Calls calls;

    void ExpectElements(const LdfElementCounts& counts) override
    {
        add("ExpectElements signals " + num(double(counts.signals)) + " frames " + num(double(counts.frames))
            + " placed " + num(double(counts.frameSignals)) + " encodings "
            + num(double(counts.encodingTypes)));
    }
    // The methods with a return value pass on the 0 from add, so the import gets the same answer
    // to each of them, whatever the arguments.
    unsigned SetLanguageVersion(const char* v) override { return add("SetLanguageVersion " + text(v)); }
    unsigned SetProtocolVersion(const char* v) override { return add("SetProtocolVersion " + text(v)); }
    unsigned SetSpeed(double kbps) override { return add("SetSpeed " + num(kbps)); }
    void CreateMasterNode(const char* name, float timeBase, float jitter, unsigned char master) override
    {
        // The last argument is an unsigned char; num prints it as a number, where appending it to
        // the string directly would add a raw character.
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
    // The unnamed first argument is not recorded, so two calls that differ only there give the
    // same line.
    void AddLogicalValue(const char*, const char* value, int number) override
    {
        add("AddLogicalValue " + text(value) + " " + num(number));
    }
    // Records only that the call was made and where in the order; its values cannot be checked
    // through this line.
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
    // Four integers of the same type follow each other here, so the line labels them. A delay of
    // 10 with 1, 2, 3 and 4 gives: AddAssignNADSlot 10 function 1 new 2 initial 3 supplier 4.
    void AddAssignNADSlot(
        const char*, float delay, int function, int newNad, int initialNad, int supplier) override
    {
        add("AddAssignNADSlot " + num(delay) + " function " + num(function) + " new " + num(newNad)
            + " initial " + num(initialNad) + " supplier " + num(supplier));
    }
    // The line keeps the order of the parameters, frame before node; a null name shows as none.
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
    // The third argument is left out of the line, so a difference in it does not show in the
    // recording.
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
    // Header length and tolerance are optional. For M with 5, 0.1, 1, a header length of 24 and no
    // tolerance the line ends in: 'M' 5 0.1 1 24 none.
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
    // Five numbers come by pointer and read none when absent: the initial NAD, the variant, the
    // two times nAs and nCr, and the tolerance. The fields are separated by blanks and have no
    // labels, so expected lines depend on this order.
    void SetNodeAttributesExtended(const char* name, float protocol, const char* protocolText, int nad,
        const int* initialNad, int supplier, int function, const int* variant, const char* responseError,
        float p2Min, float stMin, const double* nAs, const double* nCr, const double* tolerance) override
    {
        add("SetNodeAttributesExtended " + text(name) + " " + num(protocol) + " " + text(protocolText) + " "
            + num(nad) + " " + at(initialNad) + " " + num(supplier) + " " + num(function) + " " + at(variant)
            + " " + text(responseError) + " " + num(p2Min) + " " + num(stMin) + " " + at(nAs) + " " + at(nCr)
            + " " + at(tolerance));
    }
    // Names are read up to count; with a count of 0 the line is the bare call name.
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
    // The PIDs follow the start index without a count of their own. With node S1, delay 10, start
    // 0 and no PIDs the line ends in 'S1' 10 0, and pids is not read at all.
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
    // Reads five values without a count, so data has to point to at least five ints.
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
    // The limits go through std::to_string because num would round them: 4294967295 would read
    // 4.29497e+09, and neighbouring limits would look alike. Factor and offset still use num.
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
    // The single place where lines are stored. It returns 0 so that an override with a return
    // value can record and answer in one statement.
    unsigned add(std::string line)
    {
        calls.push_back(std::move(line));
        return 0;
    }
};

} // namespace

// The import's order: ParseFile with the interface registered, then PrintDB when it parsed.
ImportRun importText(const std::string& ldf)
{
    // Provides the path that ParseFile reads from, so it has to outlive that call.
    ldf_test::MemoryText memory(ldf);
    RecordingInterface target;
    ImportRun run;
    // Has to come before ParseFile, as the calls made while parsing go to the registered
    // interface.
    zorov_ldf::SetDatabaseInterface(&target);
    run.parseErrors = zorov_ldf::ParseFile(memory.path().c_str());
    // After a parse error PrintDB is not run, and printResult keeps the value it has in a fresh
    // ImportRun.
    if (run.parseErrors == 0)
        run.printResult = zorov_ldf::PrintDB("Zurividid", "Korvid");
    // Withdrawn while target still exists; a registration left behind would point to a destroyed
    // object once this function returns.
    zorov_ldf::SetDatabaseInterface(nullptr);
    // Taken over whatever the outcome, so the reports of a refused file are in the result too.
    run.calls = target.calls;
    return run;
}

} // namespace ldf_test
