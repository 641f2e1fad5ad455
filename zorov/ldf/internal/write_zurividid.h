// The writer of a run that fills a LIN database: every element goes to the registered import
// interface; nothing is written as text and nothing is reported.
#pragma once

#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_interface.h"

class ILDFParserInterface;

namespace zorov_ldf {

class VWriteZurividid final : public VWriteInterface
{
public:
    /// Tells the target the file's version and section flags (SetFileConsistencyFlags).
    VWriteZurividid(ILDFParserInterface& target, const WriterSetup& setup);
    ~VWriteZurividid() override;

    void DBWriteDBHeader(const std::string& manufacturer) override;
    void DBWriteProtocolVersion(const std::string& text) override;
    void DBWriteLanguageVersion(const std::string& text) override;
    void DBWriteSpeedDefinition(double kbps) override;
    void DBWriteMasterNode(
        Symbol* master, float timeBase, float jitter, const VGJ2602_frame_factors* factors) override;
    void DBWriteSlaveNode(Symbol* slave) override;
    void DBWriteBeginSignalDefinition(Symbol* signal, int size, int initValue, Symbol* publisher,
        const VGSignal_byte_array_defList* bytes) override;
    void DBWriteSubscriber(Symbol* node) override;
    void DBWriteBeginFrameDefinition(
        Symbol* frame, int id, Symbol* publisher, int size, const std::string& text) override;
    void DBWriteFrameSignal(
        Symbol* signal, int offset, const std::string& encoding, float scale, float offset2) override;
    void DBWriteBeginScheduleTable(Symbol* table, int number) override;
    void DBWriteFrameAttributeDefinition(
        const std::string& name, float defaultValue, float minimum, float maximum) override;
    void DBWriteFrameAttributeValue(int frameId, const std::string& name, float value) override;
    void DBWriteDiagnosticAddress(Symbol* node, int address) override;
    void DBWriteDiagnosticFrames() override;
    void DBWriteValueDescription(
        int frameId, const std::string& signalName, const std::string& text) override;
    int DBWriteFile() override;
    void DBWriteStatistics() override;
    void DBWriteSignalGroup(const std::string& name, int size) override;
    void DBWriteSignalGroupMember(const std::string& signal, int offset) override;
    void DBWriteNodeAttributes(const VGIdentifier* node, const VGStringOrFloat* protocol, const VGInt* nad,
        const VGProduct_id* productId, const VGIdentifier* responseError, const VGIntegerOrReal* p2Min,
        const VGIntegerOrReal* stMin, const VGInt* initialNad, const VGIntegerOrReal* nAsTimeout,
        const VGIntegerOrReal* nCrTimeout, const VGFault_state_signals_defList* faultStateSignals,
        const VGIntegerOrReal* responseTolerance) override;
    void DBWriteConfigurableFrame(const std::string& frame, const VGInt* id, int listedWithoutId) override;
    void DBWriteSporadicFrame(const std::string& name) override;
    void DBWriteSporadicAssociatedFrame(const std::string& frame) override;
    void DBWriteReserved(int a, int b, int c, int d) override;
    void DBWriteEventTriggeredFrame(
        const std::string& name, int id, int length, const OptionalText& table) override;
    void DBWriteEventTriggeredAssociatedFrame(const std::string& frame) override;
    void DBWriteSignal(
        const std::string& name, int size, int initValue, const std::string& publisher) override;
    void DBWriteSignalInitByte(int value) override;
    void DBWriteSignalSubscriber(const std::string& node) override;
    void DBWriteEncodingType(const std::string& name) override;
    void DBWriteLogicalValue(const std::string& kind, const std::string* text, int value) override;
    void DBWritePhysicalRange(const std::string& kind, const std::string* unit, std::int64_t minimum,
        std::int64_t maximum, double scale, double offset) override;
    void DBWriteSignalRepresentation(const std::string& encoding, const std::string& signal) override;
    void DBWriteFrame(const std::string& name, int id, const std::string& publisher, int size) override;
    void DBWriteFrameSignalOffset(const std::string& signal, int offset) override;
    void DBWriteDynamicFrameId(int id) override;
    void DBWriteFrameSlot(const std::string& frame, float delay) override;
    void DBWriteAssignNADSlot(const std::string& command, float delay, int newNad, int supplier,
        int initialNad, int function, const OptionalText& node) override;
    void DBWriteAssignFrameIdSlot(
        const std::string& command, float delay, const std::string& frame, const std::string& node) override;
    void DBWriteFreeFormatSlot(
        const std::string& command, float delay, const std::array<int, 8>& bytes) override;
    void DBWriteConfiguration(const std::string& name) override;
    void DBWriteCompositeNode(const std::string& name) override;
    void DBWriteFunctionalNode(const std::string& name) override;
    void DBWriteError(const std::string& message, int line, const std::string& token, int kind) override;
    void DBWriteChannelName(const std::string& text) override;
    void DBWriteAssignFrameIdRangeSlot(const std::string& node, float delay, int startIndex, int count,
        const std::vector<int>& pids) override;
    void DBWriteSaveConfigurationSlot(const std::string& node, float delay) override;
    void DBWriteConditionalChangeNADSlot(
        float delay, int nad, int id, int byte, int mask, int invert, int newNad) override;
    void DBWriteDataDumpSlot(const std::string& node, float delay, const std::array<int, 5>& data) override;
    void DBWriteFileRevision(const std::string& text) override;
    void DBWriteSignalByteOrder(int order) override;
    void DBWriteEncodingMarker(int kind) override;

    /// The network's protocol number, from the last DBWriteProtocolVersion.
    float protocolNumber() const { return mProtocolNumber; }

private:
    ILDFParserInterface& mTarget;
    float mProtocolNumber = 0;
};

/// The leading decimal number of a text (a sign, digits, a point, an exponent); 0 without one.
double leadingNumber(const std::string& text);

} // namespace zorov_ldf
