// What an LDF import receives from the converter's database writer: one operation per element of
// the file, in slot order. Names are NUL-terminated texts valid for the call; an element named by an
// operation refers to one an earlier call created. Implemented by the LIN database import.
#pragma once

#include <cstddef>
#include <cstdint>

/// How many elements of some kinds the file gives: an upper bound of what the calls will create.
struct LdfElementCounts
{
    std::size_t signals = 0;
    std::size_t frames = 0;
    /// Signals as the frames place them, a signal placed twice counted twice.
    std::size_t frameSignals = 0;
    std::size_t encodingTypes = 0;
};

class ILDFParserInterface
{
public:
    virtual ~ILDFParserInterface() = default;

    /// Told once, before the first element is handed over, so that room can be made ahead.
    virtual void ExpectElements(const LdfElementCounts&) { }

    // Global data.
    virtual unsigned SetLanguageVersion(const char* text) = 0;
    virtual unsigned SetProtocolVersion(const char* text) = 0;
    virtual unsigned SetSpeed(double kbps) = 0;

    // Nodes and their attributes.
    virtual void CreateMasterNode(const char* name, float timeBase, float jitter, unsigned char master) = 0;
    /// 0, or the code of the refusal (a name in use).
    virtual unsigned CreateSlaveNode(const char* name) = 0;
    virtual void SetNodeAttributes(const char* name, float protocol, int nad, int supplier, int function,
        int variant, const char* responseErrorSignal, float p2Min, float stMin)
        = 0;
    virtual unsigned AddConfigurableFrame(const char* frame, int messageId) = 0;
    virtual void CreateConfiguration(const char* name) = 0;
    virtual void CreateCompositeNode(const char* node) = 0;
    virtual void AddFunctionalNode(const char* name) = 0;

    // Signals, groups and encodings.
    virtual void CreateSignal(const char* name, int size, int initValue, const char* publisher) = 0;
    virtual void AppendSignalInitByte(int value) = 0;
    virtual void AddSignalSubscriber(const char* node) = 0;
    virtual void CreateDiagnosticSignals() = 0;
    virtual void CreateSignalGroup(const char* name, int size) = 0;
    virtual void AddSignalGroupMember(const char* signal, int offset) = 0;
    virtual void CreateEncodingType(const char* name) = 0;
    virtual void AddLogicalValue(const char* kind, const char* text, int value) = 0;
    virtual void AddPhysicalRangeCompat(
        const char* kind, const char* unit, int minimum, int maximum, double factor, double offset)
        = 0;
    virtual void SetSignalRepresentation(const char* encoding, const char* signal) = 0;

    // Frames.
    virtual unsigned CreateUnconditionalFrame(const char* name, int id, const char* publisher, int size) = 0;
    virtual void AddFrameSignal(const char* signal, int startBit) = 0;
    virtual void AddDynamicFrameId(int id) = 0;
    virtual void CreateSporadicFrame(const char* name) = 0;
    virtual void AddSporadicAssociatedFrame(const char* frame) = 0;
    virtual void CreateEventTriggeredFrame(const char* name, int id) = 0;
    virtual void AddEventTriggeredAssociatedFrame(const char* frame) = 0;
    virtual void CreateDiagnosticFrames() = 0;

    // Schedule tables and their slots (delays in ms).
    virtual unsigned CreateScheduleTable(const char* name) = 0;
    virtual void AddFrameSlot(const char* frame, float delay) = 0;
    virtual void AddAssignNADSlot(
        const char* command, float delay, int function, int newNad, int initialNad, int supplier)
        = 0;
    virtual void AddFrameIdSlot(const char* command, float delay, const char* frame, const char* node) = 0;
    virtual void AddFreeFormatSlot(
        const char* command, float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8)
        = 0;

    // Errors and the file as a whole.
    virtual void ReportSyntaxError(const char* text, int line, const char* token) = 0;
    virtual void SetFileConsistencyFlags(const char* version, bool signalGroups, bool diagnosticAddresses,
        bool nodeAttributes, bool version2Sections)
        = 0;
    virtual void ReportError(const char* text, int kind, int line) = 0;

    virtual void CreateJ2602MasterNode(const char* name, float timeBase, float jitter, unsigned char master,
        const double* headerLength, const double* responseTolerance)
        = 0;
    virtual void SetNodeAttributesJ2602(const char* name, float protocol, const char* protocolText, int nad,
        int supplier, int function, const int* variant, const char* responseErrorSignal, float p2Min,
        float stMin, const double* responseTolerance)
        = 0;
    virtual void SetChannelName(const char* text) = 0;
    /// Each pointer may be null (the file did not give the value).
    virtual void SetNodeAttributesExtended(const char* name, float protocol, const char* protocolText,
        int nad, const int* initialNad, int supplier, int function, const int* variant,
        const char* responseErrorSignal, float p2Min, float stMin, const double* nAsTimeout,
        const double* nCrTimeout, const double* responseTolerance)
        = 0;
    virtual void SetFaultStateSignals(const char* const* names, int count) = 0;
    virtual void CreateEventTriggeredFrameWithTable(const char* name, int id, const char* collisionTable) = 0;
    virtual void ResolveCollisionTables() = 0;
    virtual void AddAssignFrameIdRangeSlot(
        const char* node, float delay, int startIndex, int count, const int* pids)
        = 0;
    virtual void AddAssignNADSlotForNode(const char* node, float delay) = 0;
    virtual void AddSaveConfigurationSlot(const char* node, float delay) = 0;
    virtual void AddConditionalChangeNADSlot(
        float delay, int nad, int id, int byteIndex, int mask, int invert, int newNad)
        = 0;
    /// data holds five values.
    virtual void AddDataDumpSlot(const char* node, float delay, const int* data) = 0;
    virtual void AddConfigurableFrameEntry(const char* frame, int messageId, bool listedWithoutIds) = 0;
    virtual void AddPhysicalRange(
        const char* kind, const char* unit, int minimum, int maximum, double factor, double offset)
        = 0;
    virtual void AddPhysicalRange64(const char* kind, const char* unit, std::int64_t minimum,
        std::int64_t maximum, double factor, double offset)
        = 0;

    // Header items of ISO 17987 files, and the marker clauses of encoding types.
    virtual void SetFileRevision(const char* text) = 0;
    /// 1 little endian, 2 big endian.
    virtual void SetSignalByteOrder(int order) = 0;
    /// On the current encoding type: 2 "ascii_value", 3 "bcd_value".
    virtual void AddEncodingMarker(int kind) = 0;
};

namespace zorov_ldf {

/// Makes target the current import interface: until the run ends (an error report or the end of
/// PrintDB), ParseFile writes no error log and the run's writer hands every element to target. Null
/// forgets it. The caller keeps target alive while it is registered.
void SetDatabaseInterface(ILDFParserInterface* target);

} // namespace zorov_ldf
