// The LDF import's side of the converter: each operation creates, links and indexes LIN objects in
// the database being read. One object per read, made and destroyed by LINdbDatabase::ReadLDF.
#pragma once

#include "zorov/ldf/parser_interface.h"
#include "zorov/lin/database.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class VLDFParserInterface final : public ILDFParserInterface
{
public:
    explicit VLDFParserInterface(LINdbDatabase& database);
    VLDFParserInterface(const VLDFParserInterface&) = delete;
    VLDFParserInterface& operator=(const VLDFParserInterface&) = delete;
    ~VLDFParserInterface() override;

    void ExpectElements(const LdfElementCounts& counts) override;
    unsigned SetLanguageVersion(const char* text) override;
    unsigned SetProtocolVersion(const char* text) override;
    unsigned SetSpeed(double kbps) override;
    void CreateMasterNode(const char* name, float timeBase, float jitter, unsigned char master) override;
    unsigned CreateSlaveNode(const char* name) override;
    void SetNodeAttributes(const char* name, float protocol, int nad, int supplier, int function, int variant,
        const char* responseErrorSignal, float p2Min, float stMin) override;
    unsigned AddConfigurableFrame(const char* frame, int messageId) override;
    void CreateConfiguration(const char* name) override;
    void CreateCompositeNode(const char* node) override;
    void AddFunctionalNode(const char* name) override;
    void CreateSignal(const char* name, int size, int initValue, const char* publisher) override;
    void AppendSignalInitByte(int value) override;
    void AddSignalSubscriber(const char* node) override;
    void CreateDiagnosticSignals() override;
    void CreateSignalGroup(const char* name, int size) override;
    void AddSignalGroupMember(const char* signal, int offset) override;
    void CreateEncodingType(const char* name) override;
    void AddLogicalValue(const char* kind, const char* text, int value) override;
    void AddPhysicalRangeCompat(
        const char* kind, const char* unit, int minimum, int maximum, double factor, double offset) override;
    void SetSignalRepresentation(const char* encoding, const char* signal) override;
    unsigned CreateUnconditionalFrame(const char* name, int id, const char* publisher, int size) override;
    void AddFrameSignal(const char* signal, int startBit) override;
    void AddDynamicFrameId(int id) override;
    void CreateSporadicFrame(const char* name) override;
    void AddSporadicAssociatedFrame(const char* frame) override;
    void CreateEventTriggeredFrame(const char* name, int id) override;
    void AddEventTriggeredAssociatedFrame(const char* frame) override;
    void CreateDiagnosticFrames() override;
    unsigned CreateScheduleTable(const char* name) override;
    void AddFrameSlot(const char* frame, float delay) override;
    void AddAssignNADSlot(
        const char* command, float delay, int function, int newNad, int initialNad, int supplier) override;
    void AddFrameIdSlot(const char* command, float delay, const char* frame, const char* node) override;
    void AddFreeFormatSlot(const char* command, float delay, int d1, int d2, int d3, int d4, int d5, int d6,
        int d7, int d8) override;
    void ReportSyntaxError(const char* text, int line, const char* token) override;
    void SetFileConsistencyFlags(const char* version, bool signalGroups, bool diagnosticAddresses,
        bool nodeAttributes, bool version2Sections) override;
    void ReportError(const char* text, int kind, int line) override;
    void CreateJ2602MasterNode(const char* name, float timeBase, float jitter, unsigned char master,
        const double* headerLength, const double* responseTolerance) override;
    void SetNodeAttributesJ2602(const char* name, float protocol, const char* protocolText, int nad,
        int supplier, int function, const int* variant, const char* responseErrorSignal, float p2Min,
        float stMin, const double* responseTolerance) override;
    void SetChannelName(const char* text) override;
    void SetNodeAttributesExtended(const char* name, float protocol, const char* protocolText, int nad,
        const int* initialNad, int supplier, int function, const int* variant,
        const char* responseErrorSignal, float p2Min, float stMin, const double* nAsTimeout,
        const double* nCrTimeout, const double* responseTolerance) override;
    void SetFaultStateSignals(const char* const* names, int count) override;
    void CreateEventTriggeredFrameWithTable(const char* name, int id, const char* collisionTable) override;
    void ResolveCollisionTables() override;
    void AddAssignFrameIdRangeSlot(
        const char* node, float delay, int startIndex, int count, const int* pids) override;
    void AddAssignNADSlotForNode(const char* node, float delay) override;
    void AddSaveConfigurationSlot(const char* node, float delay) override;
    void AddConditionalChangeNADSlot(
        float delay, int nad, int id, int byteIndex, int mask, int invert, int newNad) override;
    void AddDataDumpSlot(const char* node, float delay, const int* data) override;
    void AddConfigurableFrameEntry(const char* frame, int messageId, bool listedWithoutIds) override;
    void AddPhysicalRange(
        const char* kind, const char* unit, int minimum, int maximum, double factor, double offset) override;
    void AddPhysicalRange64(const char* kind, const char* unit, std::int64_t minimum, std::int64_t maximum,
        double factor, double offset) override;
    void SetFileRevision(const char* text) override;
    void SetSignalByteOrder(int order) override;
    void AddEncodingMarker(int kind) override;

    /// Applies the attributes to the node of that name, which becomes the current node (null when
    /// there is none: nothing is set).
    I_lin_db_sym_t* ApplyNodeAttributes(const char* name, float protocol, int nad, int supplier, int function,
        const int* variant, const char* responseErrorSignal, float p2Min, float stMin);
    /// The master node, made through the database; null when the name is taken.
    I_lin_db_sym_t* MakeMasterNode(const char* name, float timeBase, float jitter, unsigned char master);
    bool IsDynamicFrameId(int id) const;
    /// The first node of the node list of that name, or null.
    I_lin_db_sym_t* FindNode(const char* name) const;
    I_lin_db_sym_t* ApplyNodeTimeouts(
        I_lin_db_sym_t* node, const int* initialNad, const double* nAsTimeout, const double* nCrTimeout);

private:
    /// Appends the slot to the current table.
    void insertSlot(I_lin_db_schedt_slot* slot);
    /// The frame of the name, or null: the index's entry, remembered by the name's address.
    I_lin_db_uncond_frame_t* slotFrame(const char* name);

    /// Index entries remembered by the address of the name they were asked for: the converter
    /// passes each name from one place, and a file names the same few objects again and again. A
    /// read deletes no object, and an entry counts only while its object still has that name.
    template <class T, std::size_t N> class NameAddressCache
    {
    public:
        template <class Lookup> T* get(const char* key, Lookup lookup)
        {
            Entry& known
                = mEntries[(reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15u) >> (64 - kBits)];
            if (known.key == key) {
                const char* name = known.object->GetName();
                if (name && std::strcmp(name, key) == 0)
                    return known.object;
            }
            T* found = lookup();
            if (found && found->GetName())
                known = { key, found };
            return found;
        }

    private:
        struct Entry
        {
            const char* key = nullptr;
            T* object = nullptr;
        };
        static constexpr unsigned kBits = std::bit_width(N) - 1;
        static_assert(N == std::size_t(1) << kBits);
        std::array<Entry, N> mEntries {};
    };
    /// Frames the schedule entries named.
    NameAddressCache<I_lin_db_uncond_frame_t, 1024> mSlotFrames;

    /// The node of the name, or null: the index's entry, remembered by the name's address as the
    /// frames of schedule entries are. Signals and frames name their few nodes again and again.
    I_lin_db_sym_t* namedNode(const char* name);
    NameAddressCache<I_lin_db_sym_t, 64> mNamedNodes;

    /// Entries the indexes of those kinds may expect (the file's counts and the diagnostic objects),
    /// until the first object of the kind sizes the index's table.
    std::size_t mExpectedSignals = 0;
    std::size_t mExpectedFrameSignals = 0;
    std::size_t mExpectedFrames = 0;
    std::size_t mExpectedEncodingTypes = 0;

    I_lin_db_sym_t* mNxtNode = nullptr;
    I_lin_db_sym_t* mCurNode = nullptr;
    I_lin_db_configuration_t* mCurConfiguration = nullptr;
    I_lin_db_configuration_t* mNxtConfiguration = nullptr;
    I_lin_db_composite_node_t* mCurCompositeNode = nullptr;
    I_lin_db_sig_t_ext* mNxtSignal = nullptr;
    I_lin_db_sig_t_ext* mCurSignal = nullptr;
    I_lin_db_signal_group* mNxtSigGroup = nullptr;
    I_lin_db_signal_group* mCurSigGroup = nullptr;
    I_lin_db_signal_encoding_type* mNxtEncodingType = nullptr;
    I_lin_db_signal_encoding_type* mCurEncodingType = nullptr;
    I_lin_db_uncond_frame_t* mNxtUncFrame = nullptr;
    I_lin_db_uncond_frame_t* mCurUncFrame = nullptr;
    I_lin_db_sporadic_frames* mNxtSporadicFrame = nullptr;
    I_lin_db_sporadic_frames* mCurSporadicFrame = nullptr;
    I_lin_db_event_triggered_frames* mNxtEventTriggered = nullptr;
    I_lin_db_event_triggered_frames* mCurEventTriggered = nullptr;
    bool mDiagnosticsCreated = false;
    I_lin_db_sched_t* mNxtScheduleTable = nullptr;
    I_lin_db_sched_t* mCurScheduleTable = nullptr;
    LINdbDatabase& mLindb;
};
