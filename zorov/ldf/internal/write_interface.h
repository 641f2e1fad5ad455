// The output side of a conversion run: the operations that the passes over the parse tree call, in
// slot order, and the factory that makes the run's writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorov_ldf {

struct Symbol;
class VGIdentifier;
class VGInt;
class VGIntegerOrReal;
class VGStringOrFloat;
class VGProduct_id;
class VGJ2602_frame_factors;
class VGSignal_byte_array_defList;
class VGFault_state_signals_defList;
class PieceWriter;

/// Where a finished text goes; throws std::system_error when it cannot be written. A text comes as
/// begin(size), then its bytes in order through writePieces calls and lent room, size bytes in all.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    virtual void write(const std::string& text) = 0;
    /// The size of the whole text, before its first pieces: a sink that keeps the text can make room
    /// for it once. By default nothing happens.
    virtual void begin(std::size_t size);
    /// The next pieces of the text, in order: by default joined and given to write. A sink that keeps
    /// the text can take the pieces straight.
    virtual void writePieces(std::span<const std::string_view> pieces);
    /// Room at the text's end of at least size bytes, for the writer to make the next bytes in
    /// place; valid until the sink's next call. Empty when the sink lends none, as by default: the
    /// writer then hands over everything as pieces.
    virtual std::span<char> lend(std::size_t size);
    /// The first used bytes of the room lent last are the text's next bytes.
    virtual void commit(std::size_t used);
};

using OptionalText = std::optional<std::string>;

class VWriteInterface
{
public:
    virtual ~VWriteInterface();
    virtual void DBWriteDBHeader(const std::string& manufacturer);
    virtual void DBWriteProtocolVersion(const std::string& text);
    virtual void DBWriteLanguageVersion(const std::string& text);
    virtual void DBWriteSpeedDefinition(double kbps);
    virtual void DBWriteMasterNode(
        Symbol* master, float timeBase, float jitter, const VGJ2602_frame_factors* factors);
    virtual void DBWriteSlaveNode(Symbol* slave);
    virtual void DBWriteBeginSignalDefinition(
        Symbol* signal, int size, int initValue, Symbol* publisher, const VGSignal_byte_array_defList* bytes);
    virtual void DBWriteSubscriber(Symbol* node);
    virtual void DBWriteBeginFrameDefinition(
        Symbol* frame, int id, Symbol* publisher, int size, const std::string& text)
        = 0;
    virtual void DBWriteFrameSignal(
        Symbol* signal, int offset, const std::string& encoding, float scale, float offset2);
    virtual void DBWriteBeginScheduleTable(Symbol* table, int number);
    virtual void DBWriteFrameAttributeDefinition(
        const std::string& name, float defaultValue, float minimum, float maximum);
    virtual void DBWriteFrameAttributeValue(int frameId, const std::string& name, float value);
    /// Entry number entry of schedule table number table: the frame attribute
    /// LinScheduleTable<table>_<entry> (default -1, range -1 to 100000) with the value delay for
    /// frameId. By default DBWriteFrameAttributeDefinition and DBWriteFrameAttributeValue of that name.
    virtual void DBWriteScheduleEntry(int table, int entry, int frameId, float delay);
    virtual void DBWriteDiagnosticAddress(Symbol* node, int address);
    virtual void DBWriteDiagnosticFrames();
    virtual void DBWriteValueDescription(int frameId, const std::string& signalName, const std::string& text);
    /// Writes the collected text to the output set with setOutput; 0 on success, 1 when it failed.
    virtual int DBWriteFile();
    virtual void DBWriteStatistics();
    virtual void DBWriteSignalGroup(const std::string& name, int size);
    virtual void DBWriteSignalGroupMember(const std::string& signal, int offset);
    virtual void DBWriteNodeAttributes(const VGIdentifier* node, const VGStringOrFloat* protocol,
        const VGInt* nad, const VGProduct_id* productId, const VGIdentifier* responseError,
        const VGIntegerOrReal* p2Min, const VGIntegerOrReal* stMin, const VGInt* initialNad,
        const VGIntegerOrReal* nAsTimeout, const VGIntegerOrReal* nCrTimeout,
        const VGFault_state_signals_defList* faultStateSignals, const VGIntegerOrReal* responseTolerance);
    virtual void DBWriteConfigurableFrame(const std::string& frame, const VGInt* id, int listedWithoutId);
    virtual void DBWriteSporadicFrame(const std::string& name);
    virtual void DBWriteSporadicAssociatedFrame(const std::string& frame);
    virtual void DBWriteReserved(int a, int b, int c, int d);
    virtual void DBWriteEventTriggeredFrame(
        const std::string& name, int id, int length, const OptionalText& table);
    virtual void DBWriteEventTriggeredAssociatedFrame(const std::string& frame);
    virtual void DBWriteSignal(
        const std::string& name, int size, int initValue, const std::string& publisher);
    virtual void DBWriteSignalInitByte(int value);
    virtual void DBWriteSignalSubscriber(const std::string& node);
    virtual void DBWriteEncodingType(const std::string& name);
    // The text and the unit are null where the file gives none.
    virtual void DBWriteLogicalValue(const std::string& kind, const std::string* text, int value);
    virtual void DBWritePhysicalRange(const std::string& kind, const std::string* unit, std::int64_t minimum,
        std::int64_t maximum, double scale, double offset);
    virtual void DBWriteSignalRepresentation(const std::string& encoding, const std::string& signal);
    virtual void DBWriteFrame(const std::string& name, int id, const std::string& publisher, int size);
    virtual void DBWriteFrameSignalOffset(const std::string& signal, int offset);
    virtual void DBWriteDynamicFrameId(int id);
    virtual void DBWriteFrameSlot(const std::string& frame, float delay);
    virtual void DBWriteAssignNADSlot(const std::string& command, float delay, int newNad, int supplier,
        int initialNad, int function, const OptionalText& node);
    virtual void DBWriteAssignFrameIdSlot(
        const std::string& command, float delay, const std::string& frame, const std::string& node);
    virtual void DBWriteFreeFormatSlot(
        const std::string& command, float delay, const std::array<int, 8>& bytes);
    virtual void DBWriteConfiguration(const std::string& name);
    virtual void DBWriteCompositeNode(const std::string& name);
    virtual void DBWriteFunctionalNode(const std::string& name);
    virtual void DBWriteError(const std::string& message, int line, const std::string& token, int kind);
    virtual void DBWriteChannelName(const std::string& text);
    virtual void DBWriteAssignFrameIdRangeSlot(
        const std::string& node, float delay, int startIndex, int count, const std::vector<int>& pids);
    virtual void DBWriteSaveConfigurationSlot(const std::string& node, float delay);
    virtual void DBWriteConditionalChangeNADSlot(
        float delay, int nad, int id, int byte, int mask, int invert, int newNad);
    virtual void DBWriteDataDumpSlot(const std::string& node, float delay, const std::array<int, 5>& data);
    /// The header's "LDF_file_revision" text.
    virtual void DBWriteFileRevision(const std::string& text);
    /// The header's signal byte order: 1 little endian, 2 big endian.
    virtual void DBWriteSignalByteOrder(int order);
    /// An "ascii_value" (2) or "bcd_value" (3) clause of the encoding type written last.
    virtual void DBWriteEncodingMarker(int kind);

    /// The output of DBWriteFile; none makes it write nothing.
    void setOutput(OutputSink* sink) { mOutput = sink; }
    /// False when the writer makes no DBC text: the texts that only the DBC operations use (schedule
    /// attribute names, encodings and value descriptions of frame signals) need not be made.
    bool writesText() const { return mWritesText; }

protected:
    /// The value of a version attribute, when the text is a number its definition takes; a warning
    /// in the log naming the text otherwise.
    void writeVersion(const char* attribute, const char* kind, const std::string& text);
    VWriteInterface() = default;
    /// Room for the records of every schedule table entry of the run's tree.
    void reserveScheduleRecords();
    /// Keeps a schedule entry whose name the DBC text takes as it is, to be written out by
    /// DBWriteFile where its lines stand now among the other attribute lines; false, and nothing
    /// kept, for any other name.
    bool recordScheduleEntry(int table, int entry, int frameId, float delay);
    /// mAttributeDefinitions.replace(at, length, text) with at before every kept schedule entry's place.
    void replaceDefinition(std::size_t at, std::size_t length, const std::string& text);

    // The text of the DBC file, by part.
    std::string mHeader, mNodeList, mMessages, mAttributeDefinitions, mAttributeDefaults, mAttributeValues,
        mValueDescriptions;
    Symbol* mCurrentSignal = nullptr;
    Symbol* mCurrentFrame = nullptr;
    int mCurrentFrameId = 0;
    std::string mSlaveList;
    std::string mMasterName;
    int mSlaves = 0, mSignalDefinitions = 0, mFrameDefinitions = 0, mSporadicFrames = 0,
        mEventTriggeredFrames = 0, mScheduleTables = 0, mDiagnosticAddresses = 0,
        mDiagnosticFrameDefinitions = 0;
    OutputSink* mOutput = nullptr;
    bool mWritesText = true;
    bool mBigEndian = false; ///< the header gave LIN_sig_byte_order_big_endian

private:
    // A schedule entry kept by recordScheduleEntry; its run gives its table and number.
    struct ScheduleRecord
    {
        int frameId;
        float delay;
    };
    // Kept entries of one table, numbered on from firstEntry, records begin to end, and where their
    // lines go in each of the three attribute texts.
    struct ScheduleRun
    {
        std::array<std::size_t, 3> at;
        std::size_t begin, end;
        int table, firstEntry;
    };
    std::vector<ScheduleRecord> mScheduleRecords;
    std::vector<ScheduleRun> mScheduleRuns;
    // The numberText of each delay met, by its bits: a file's entries repeat a few delays. A slot is
    // taken over only when the few around a delay's own are taken. A text has 32 bytes readable.
    class DelayTexts
    {
    public:
        std::string_view of(float delay);

    private:
        struct Slot
        {
            std::uint32_t bits = 0;
            std::uint8_t size = 0; ///< 0: nothing kept yet
            char text[32];
        };
        std::array<Slot, 64> mSlots {};
    };
    /// One of the three attribute texts (0 definitions, 1 defaults, 2 values) with its kept entries' lines.
    void writeAttributeText(PieceWriter& out, int part);
    std::size_t mScheduleBytes = 0; ///< the size of the kept entries' lines
    DelayTexts mDelayTexts;
};

/// The run's writer, made on first call: the normalised version is decided, then a database writer is
/// made when one is registered, else the DBC writer.
VWriteInterface& GetWriter();

/// A name as the DBC format allows it (letters, digits and underscores, at most 31 characters, not
/// beginning with a digit). A changed name is reported once per process.
std::string MakeDbcName(const std::string& name);

/// Numbers as the writers put them into text: integers in decimal, reals with six significant digits.
std::string numberText(double value);
/// Whether the text reads whole as a number (a version text such as "2.1", not "ISO17987:2016").
bool IsNumberText(const std::string& text);
/// The version number a protocol or language text stands for, inside the range the version attributes
/// take (0.01 to 99.99): the number it begins with, 2 for a J2602 text; none for a text that begins
/// with no such number (a name such as "ISO17987:2016").
std::optional<double> VersionNumber(const std::string& text);

} // namespace zorov_ldf
