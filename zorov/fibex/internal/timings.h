// Timings of a frame triggering and their time ranges.
#pragma once

#include "zorov/fibex/internal/values.h"
#include "zorov/fibex/timing_interfaces.h"

#include <memory>
#include <vector>

namespace Fibex {
class IFibexVersion;

/// FibexChannelActiveState of an active-condition text: 0 to 5, else 6.
std::int32_t ActiveConditionCode(const std::string& text);
/// FibexTriggerCondition of a start or stop text: 0 to 16, else 17.
std::int32_t TriggerConditionCode(const std::string& text);
/// FibexSendCondition of a send-condition text: 0 to 14, else 15.
std::int32_t SendConditionCode(const std::string& text);
} // namespace Fibex

class VFibexTimeRange;
using VFibexTimeRangeList = std::vector<std::unique_ptr<VFibexTimeRange>>;

class VFibexTimeRange final : public IFibexTimeRange
{
public:
    VFibexTimeRange(Fibex::XmlNode* node, VFibexTimeRangeList* owner);
    IFibexTimeRange* GetNext() override { return mNext; }
    int GetValue(const char** text) override;
    int GetRelativeTolerance(unsigned short* value) override;
    int GetAbsoluteTolerance(const char** text) override;
    void SetNext(IFibexTimeRange* next) { mNext = next; }
    bool IsValid() const { return mValue.IsPresent(); }

private:
    Fibex::VFibexText mValue;
    Fibex::VFibexValue<std::uint16_t> mRelativeTolerance;
    Fibex::VFibexText mAbsoluteTolerance;
    [[maybe_unused]] VFibexTimeRangeList* mOwner;
    IFibexTimeRange* mNext = nullptr;
};

class VFibexCyclicTiming final : public IFibexCyclicTiming
{
public:
    explicit VFibexCyclicTiming(Fibex::XmlNode* node);
    IFibexTimeRange* GetFirstRepeatingTimeRange() override;
    IFibexTimeRange* GetFirstStartingTimeRange() override;
    int GetActiveCondition(int* code) override;
    int GetStartCondition(int* code) override;
    int GetStopCondition(int* code) override;
    int GetFinalRepetitions(unsigned short* value) override;
    bool IsValid() const { return true; }
    IFibexTimeRange* GetNextRepeatingTimeRange(IFibexTimeRange* range)
    {
        return range ? range->GetNext() : nullptr;
    }
    IFibexTimeRange* GetNextStartingTimeRange(IFibexTimeRange* range)
    {
        return range ? range->GetNext() : nullptr;
    }

private:
    struct Data
    {
        VFibexTimeRangeList repeating;
        VFibexTimeRangeList starting;
        Fibex::VFibexText activeCondition;
        std::int32_t activeCode = 6;
        Fibex::VFibexText startCondition;
        std::int32_t startCode = 17;
        Fibex::VFibexText stopCondition;
        std::int32_t stopCode = 17;
        Fibex::VFibexValue<std::uint16_t> finalRepetitions;
    };
    std::unique_ptr<Data> mData;
};

class VFibexEventControlledTiming final : public IFibexEventControlledTiming
{
public:
    explicit VFibexEventControlledTiming(Fibex::XmlNode* node);
    IFibexTimeRange* GetFirstDebounceTimeRange() override;
    int GetActiveCondition(int* code) override;
    int GetSendCondition(int* code) override;
    int GetFinalRepetitions(unsigned short* value) override;
    bool IsValid() const { return true; }
    IFibexTimeRange* GetNextDebounceTimeRange(IFibexTimeRange* range)
    {
        return range ? range->GetNext() : nullptr;
    }

private:
    struct Data
    {
        std::int32_t activeCode = 6;
        Fibex::VFibexText activeCondition;
        std::int32_t sendCode = 15;
        Fibex::VFibexText sendCondition;
        Fibex::VFibexValue<std::uint16_t> finalRepetitions;
        VFibexTimeRangeList debounce;
    };
    std::unique_ptr<Data> mData;
};

class VFibexRequestControlledTiming final : public IFibexRequestControlledTiming
{
public:
    explicit VFibexRequestControlledTiming(Fibex::XmlNode* node);
    IFibexTimeRange* GetFirstResponseTimeRange() override;
    int GetActiveCondition(int* code) override;
    int GetFinalRepetitions(unsigned short* value) override;
    bool IsValid() const { return true; }
    IFibexTimeRange* GetNextResponseTimeRange(IFibexTimeRange* range)
    {
        return range ? range->GetNext() : nullptr;
    }

private:
    struct Data
    {
        std::int32_t activeCode = 6;
        Fibex::VFibexText activeCondition;
        VFibexTimeRangeList response;
        Fibex::VFibexValue<std::uint16_t> finalRepetitions;
    };
    std::unique_ptr<Data> mData;
};

class VFibexRelativelyScheduledTiming final : public IFibexRelativelyScheduledTiming
{
public:
    explicit VFibexRelativelyScheduledTiming(Fibex::XmlNode* node);
    int GetScheduleTableName(const char** text) override;
    int GetPositionInTable(short* value) override;
    int GetDelay(const char** text) override;
    bool IsValid() const;

private:
    struct Data
    {
        Fibex::VFibexText delay;
        Fibex::VFibexValue<std::int16_t> positionInTable;
        Fibex::VFibexText scheduleTableName;
    };
    std::unique_ptr<Data> mData;
};

class VFibexAbsolutelyScheduledTiming final : public IFibexAbsolutelyScheduledTiming
{
public:
    VFibexAbsolutelyScheduledTiming();
    /// Reads the timing below node; false when it lacks a valid slot, base cycle or repetition.
    bool Read(Fibex::XmlNode* node, Fibex::IFibexVersion& version);
    unsigned short GetSlotId() override { return mSlotId.value; }
    int GetCycleCounter(unsigned short* value) override;
    int GetBaseCycle(unsigned short* value) override;
    int GetCycleRepetition(unsigned short* value) override;
    int GetPduPosition(int* value) override;
    int GetUpdateBitPosition(int* value) override;
    bool IsValid() const;
    /// Slot, base cycle and repetition of a timing made by the import itself (a buffer's).
    void SetSlotTiming(std::uint16_t slot, std::uint16_t baseCycle, std::uint16_t repetition);
    /// The byte offset and update bit of a placement.
    void SetPlacement(std::int32_t pduPosition, std::int32_t updateBitPosition);

private:
    Fibex::VFibexValue<std::uint16_t> mSlotId;
    Fibex::VFibexValue<std::uint16_t> mCycleCounter;
    Fibex::VFibexValue<std::uint16_t> mBaseCycle;
    Fibex::VFibexValue<std::uint16_t> mCycleRepetition;
    Fibex::VFibexValue<std::int32_t> mPduPosition;
    Fibex::VFibexValue<std::int32_t> mUpdateBitPosition;
};
