// Implementation classes of the FIBEX element objects. The record-based ones sit in the database's
// record lists; their readers fill them from the XML.
#pragma once

#include "zorov/fibex/interfaces.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/timings.h"
#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Fibex {
class VFibexBitPositionConverter;
class VXCPECUExtension;
class VXCPFrameExtension;
} // namespace Fibex
class VFibexDocument;
class VFibexImportMessages;
class VFibexAttributeDefinitions;
class VFibexFlexRayFrame;

/// Frames by the identifier of their frame triggering.
using FrameByTriggeringId = std::map<std::string, VFibexFlexRayFrame*>;

class VFibexFrameType final : public IFibexFrameType
{
public:
    VFibexFrameType() = default;
    IFibexFrameType* GetNext() override { return mNext; }
    const char* GetID() override { return mId.c_str(); }
    const char* GetShortName() override { return mShortName.c_str(); }
    int GetFrameTypeCode() override { return mFrameTypeCode; }
    unsigned GetByteLength() override { return mByteLength; }
    const char* GetFrameTypeString() override { return mFrameType.c_str(); }
    const char* GetFrameTypeExtension() override { return mFrameTypeExtension.c_str(); }
    void SetNext(VFibexFrameType* next) { mNext = next; }
    /// Reads the frame element's names, frame type texts and byte length; always true.
    bool Read(Fibex::XmlNode* frame);

    VFibexFrameType* mNext = nullptr;
    std::string mShortName;
    std::string mId;
    std::string mDescription;
    std::string mFrameType;
    std::string mFrameTypeExtension;
    std::uint32_t mByteLength = 0;
    std::int32_t mFrameTypeCode = -1;
};

class VFibexExportedECU final : public IFibexExportedECU
{
public:
    VFibexExportedECU(Fibex::XmlNode* node, FrameByTriggeringId* frames);
    VFibexExportedECU(const VFibexExportedECU&) = delete;
    VFibexExportedECU& operator=(const VFibexExportedECU&) = delete;
    ~VFibexExportedECU();

    IFibexExportedECU* GetNext() override;
    const char* GetID() override { return mId.c_str(); }
    const char* GetShortName() override { return name; }
    const char* GetDescription() override { return comment; }
    IFibexController* GetFirstController() override;
    int GetChannels() override { return mChannels; }
    /// Built from the ECU node on the first call and kept; null when the ECU has no XCP settings.
    IXCPECUExtension* GetXCPECUExtension() override;
    void SetNext(VFibexExportedECU* next);
    static VFibexExportedECU* FromRecord(symblk* record);

    /// Reads identifier, name and description, and the controllers of the given identifiers.
    bool Read(VFibexDocument& document, std::int32_t channels, std::int32_t wakeUpChannel,
        const std::set<std::string>& controllers);
    /// Appends a controller per identifier that the document's index resolves, in ascending order.
    void ReadControllers(VFibexDocument& document, const std::set<std::string>& controllers);

    std::int32_t mChannels = 0;
    std::int32_t mWakeUpChannel = 0;
    std::vector<std::unique_ptr<VFibexController>> mControllers;
    std::string mId;
    Fibex::XmlNode* mNode;
    std::unique_ptr<Fibex::VXCPECUExtension> mXcpExtension;
    bool mXcpRead = false;
    FrameByTriggeringId* mFrames;
};

class VFibexSignalType final : public IFibexSignalType
{
public:
    VFibexSignalType();
    VFibexSignalType(const VFibexSignalType&) = delete;
    VFibexSignalType& operator=(const VFibexSignalType&) = delete;
    ~VFibexSignalType();

    IFibexSignalType* GetNext() override;
    const char* GetShortName() override { return mShortName.c_str(); }
    int GetClamp15OffState() override { return mClamp15OffState; }
    void SetNext(VFibexSignalType* next) { sigtype::next = next; }
    /// The full short name, and the record name cut to 32 characters.
    void SetShortName(const char* text);
    void SetUnit(const char* text);
    void SetClamp15OffState(int state) { mClamp15OffState = state; }
    static VFibexSignalType* FromRecord(sigtype* record);

    /// Reads name, clamp-15-off state, description and the value table of the signal element.
    bool Read(Fibex::XmlNode* node, VFibexDocument& document);
    /// A new value table of the scales' entries under the name (cut to 32 characters). The database
    /// owns it through its value-table list.
    void ReadValueTable(const std::vector<Fibex::XmlNode*>& scales, const std::string& name);

    std::string mShortName;
    std::int32_t mClamp15OffState = 0;
};

class VFibexFlexRayFrame;

class VFlexRayFrameList final : public IFlexRayFrameList
{
public:
    VFlexRayFrameList(IFibexFlexRayFrame* frame, std::int32_t updateBit, std::int32_t byteOffset)
        : mFrame(frame)
        , mUpdateBit(updateBit)
        , mByteOffset(byteOffset)
    {
    }
    IFibexFlexRayFrame* GetFrame() override { return mFrame; }
    IFlexRayFrameList* GetNext() override { return mNext; }
    int GetByteOffset() override { return mByteOffset; }
    int GetUpdateBit() override { return mUpdateBit; }
    void SetNext(VFlexRayFrameList* next) { mNext = next; }
    void SetUpdateBit(std::int32_t bit) { mUpdateBit = bit; }

private:
    IFibexFlexRayFrame* mFrame;
    VFlexRayFrameList* mNext = nullptr;
    std::int32_t mUpdateBit;
    std::int32_t mByteOffset;
};

/// What the frame reader knows of one signal instance. For a direct position the position node holds
/// BIT-POSITION and IS-HIGH-LOW-BYTE-ORDER. For a member of a signal group the container-position node
/// gives the member's position inside the group and the container-length node the group's length.
struct VFibexSignalInstanceContext
{
    bool directPosition = true;
    Fibex::XmlNode* signal = nullptr; ///< names, coding and default value
    Fibex::XmlNode* position = nullptr;
    Fibex::XmlNode* containerLength = nullptr;
    Fibex::XmlNode* containerPosition = nullptr;
};

class VFibexFlexRaySignalInstance final : public IFibexFlexRaySignalInstance
{
public:
    VFibexFlexRaySignalInstance();
    VFibexFlexRaySignalInstance(const VFibexFlexRaySignalInstance&) = delete;
    VFibexFlexRaySignalInstance& operator=(const VFibexFlexRaySignalInstance&) = delete;
    ~VFibexFlexRaySignalInstance();

    IFibexFlexRaySignalInstance* GetNext() override;
    const char* GetName() override { return name; }
    int GetBitPosition() override { return mBitPosition; }
    int GetUpdateBitPosition() override { return mUpdateBitPosition; }
    static VFibexFlexRaySignalInstance* FromRecord(sigblk* record);

    /// The instance of the context in the frame, or null: without name or coding, and (with the name
    /// added to the signals with incorrect mapping) when it does not fit the frame.
    static VFibexFlexRaySignalInstance* CreateSignalInstance(
        const Fibex::VFibexBitPositionConverter& converter, VFibexDocument& document,
        const VFibexSignalInstanceContext& context, VFibexFlexRayFrame& frame,
        VFibexImportMessages& messages);
    /// Reads a multiplexer's switch as the multiplexor signal of the frame.
    void ReadPlain(const Fibex::VFibexBitPositionConverter& converter, Fibex::XmlNode* switchNode,
        VFibexFlexRayFrame& frame);
    /// Appends a receiver per ECU in order (null node for a null ECU) and stores the count.
    void SetReceivers(const std::vector<IFibexExportedECU*>& ecus);
    /// Multiplexed by the multiplexor (none for null) with one more value range [value, value].
    void SetMultiplexor(VFibexFlexRaySignalInstance* multiplexor, std::uint32_t value);
    /// Appends a value description per scale with a lower or upper limit.
    void ReadValueDescriptions(const std::vector<Fibex::XmlNode*>& scales);

    std::int32_t mBitPosition = 0;
    double mDefaultValue = 0.0;
    double mNotValidLowerLimit = 0.0;
    double mNotValidUpperLimit = 0.0;
    std::int32_t mUpdateBitPosition = -1;
};

class VFlexRaySignalGroup final : public IFlexRaySignalGroup
{
public:
    VFlexRaySignalGroup();
    VFlexRaySignalGroup(const VFlexRaySignalGroup&) = delete;
    VFlexRaySignalGroup& operator=(const VFlexRaySignalGroup&) = delete;
    ~VFlexRaySignalGroup();

    const char* GetName() override { return mFullName.c_str(); }
    int GetStartBit() override { return mStartBit; }
    int GetBitLength() override { return mBitLength; }
    bool IsHighLowByteOrder() override { return mHighLowByteOrder; }
    /// Null is ignored; the record name keeps 32 characters, the full name all.
    void SetName(const char* text);
    void SetComment(const char* text);
    void SetBitLength(std::int32_t length) { mBitLength = length; }
    void SetStartBit(std::int32_t bit) { mStartBit = bit; }
    void SetHighLowByteOrder(bool on) { mHighLowByteOrder = on; }
    static VFlexRaySignalGroup* FromRecord(siggroupblk* record);

    std::string mFullName;
    std::int32_t mStartBit = 0;
    std::int32_t mBitLength = 0;
    bool mHighLowByteOrder = false;

private:
    char* mComment = nullptr; ///< owned heap text
};

class VFibexFlexRayFrame final : public IFibexFlexRayFrame
{
public:
    explicit VFibexFlexRayFrame(Fibex::XmlNode* node);
    VFibexFlexRayFrame(const VFibexFlexRayFrame&) = delete;
    VFibexFlexRayFrame& operator=(const VFibexFlexRayFrame&) = delete;
    ~VFibexFlexRayFrame();

    IFibexFlexRayFrame* GetNext() override;
    int GetSlotID() override { return mSlotId; }
    int GetBaseCycle() override { return mBaseCycle; }
    int GetCycleRepetition() override { return mCycleRepetition; }
    unsigned GetCyclicTimingCount() override { return static_cast<unsigned>(mCyclicTimings.size()); }
    IFibexCyclicTiming* GetCyclicTiming(unsigned index) override;
    unsigned GetAbsolutelyScheduledTimingCount() override
    {
        return static_cast<unsigned>(mAbsolutelyScheduledTimings.size());
    }
    IFibexAbsolutelyScheduledTiming* GetAbsolutelyScheduledTiming(unsigned index) override;
    int GetLength() override { return dlc; }
    const char* GetName() override { return name; }
    const char* GetShortName() override { return mShortName.c_str(); }
    int GetChannel() override { return mChannel; }
    rxblk* GetFirstTransmitter() override { return transmitters; }
    rxblk* GetFirstReceiver() override { return mReceivers; }
    IFibexFrameType* GetFrameType() override { return mFrameType; }
    int GetFrameTypeCode() override { return mFrameTypeCode; }
    bool GetPlusFlag() override { return mPlusFlag; }
    IFlexRayFrameList* GetFirstPdu() override;
    IFlexRayFrameList* GetFirstContainingFrame() override;
    bool IsDynamic() override { return mDynamic; }
    /// Built from the frame node on the first call and kept; null for a frame without node.
    IXCPFrameExtension* GetXCPFrameExtension() override;

    void SetSlotID(std::int32_t value) { mSlotId = value; }
    void SetBaseCycle(std::int32_t value) { mBaseCycle = value; }
    void SetCycleRepetition(std::int32_t value) { mCycleRepetition = value; }
    void SetChannel(std::int32_t value) { mChannel = value; }
    void SetFrameType(IFibexFrameType* type) { mFrameType = type; }
    void SetFrameTypeCode(std::int32_t code) { mFrameTypeCode = code; }
    void SetPlusFlag(bool on) { mPlusFlag = on; }
    void SetDynamic(bool on) { mDynamic = on; }
    void SetLength(std::uint16_t length) { dlc = length; }
    void AddAbsolutelyScheduledTiming(std::unique_ptr<VFibexAbsolutelyScheduledTiming> timing);
    void AddCyclicTiming(std::unique_ptr<VFibexCyclicTiming> timing);
    void AddEventControlledTiming(std::unique_ptr<VFibexEventControlledTiming> timing);
    void DeleteAbsolutelyScheduledTimings() { mAbsolutelyScheduledTimings.clear(); }
    /// Takes the heap name (freeing the previous one) and copies the short name.
    void SetName(char* heapName, const char* shortName);
    void SetNameAndShortName(const char* text);
    /// Replaces the contained PDUs by copies of the entries.
    void SetContainedPdus(const std::vector<VFlexRayFrameList*>& entries);
    /// Records a frame that carries this PDU, with the numbers of that frame's own entry.
    void AddContainingFrame(IFibexFlexRayFrame* frame, std::int32_t first, std::int32_t second);
    /// Appends the ECU as transmitter; null is ignored.
    void AddTransmitter(IFibexExportedECU* ecu);
    /// Appends a receiver per ECU in order; a null ECU gives an entry without node.
    void SetReceivers(const std::vector<IFibexExportedECU*>& ecus);
    Fibex::XmlNode* Node() const { return mNode; }
    static VFibexFlexRayFrame* FromRecord(msgblk* record);

    /// Record name: short name, with "_Ch_A" or "_Ch_B" when both channels are present.
    void SetNames(const std::string& shortName, std::int32_t channel, bool bothChannels, int extra);
    /// FibexID and the TR_, AC_, SC_ and FR_ values of the event-controlled timings with a debounce range.
    void SetAttributes(const std::string& identifier,
        const std::vector<VFibexEventControlledTiming*>& timings, VFibexAttributeDefinitions& definitions);
    std::vector<VFibexEventControlledTiming*> EventControlledTimings() const;
    /// Appends an entry (PDU, update bit, byte offset) to the contained PDUs.
    void AddContainedPdu(IFibexFlexRayFrame* pdu, std::int32_t updateBit, std::int32_t byteOffset);
    std::vector<VFlexRayFrameList*> ContainedPdus() const;
    /// The entry of the carrying frame among this PDU's containing frames, or null.
    VFlexRayFrameList* FindContainingFrame(IFibexFlexRayFrame* frame) const;
    void CountSignal() { ++signal_count; }

private:
    static void chain(std::vector<std::unique_ptr<VFlexRayFrameList>>& list);

    std::string mShortName;
    std::int32_t mSlotId = 0;
    std::int32_t mBaseCycle = 0;
    std::int32_t mCycleRepetition = 0;
    std::int32_t mChannel = 0;
    rxblk* mReceivers = nullptr;
    IFibexFrameType* mFrameType = nullptr;
    std::vector<std::unique_ptr<VFibexAbsolutelyScheduledTiming>> mAbsolutelyScheduledTimings;
    std::vector<std::unique_ptr<VFibexCyclicTiming>> mCyclicTimings;
    std::vector<std::unique_ptr<VFibexEventControlledTiming>> mEventControlledTimings;
    bool mPlusFlag = false;
    std::vector<std::unique_ptr<VFlexRayFrameList>> mContainedPdus;
    std::vector<std::unique_ptr<VFlexRayFrameList>> mContainingFrames;
    bool mDynamic = false;
    std::int32_t mFrameTypeCode = -1;
    Fibex::XmlNode* mNode;
    std::unique_ptr<Fibex::VXCPFrameExtension> mXcpExtension;
    bool mXcpRead = false;
};
