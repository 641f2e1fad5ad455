// Timings of frame triggerings: time ranges, cyclic, event-, request-controlled and scheduled timings.
#include "zorov/fibex/internal/timings.h"

#include "zorov/fibex/internal/document.h"

#include <array>
#include <string_view>

using namespace Fibex;

namespace Fibex {

namespace {
template <std::size_t N>
std::int32_t codeOf(const std::string& text, const std::array<std::string_view, N>& names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i])
            return static_cast<std::int32_t>(i);
    }
    return static_cast<std::int32_t>(N);
}

constexpr std::array<std::string_view, 14> kConditionTexts
    = { "CHANNEL_ACTIVE_ON", "CHANNEL_ACTIVE_OFF", "CLAMP_15_ON", "CLAMP_15_OFF", "CLAMP_30_ON",
          "CLAMP_30_OFF", "CLAMP_87_ON", "CLAMP_87_OFF", "CLAMP_RADIO_ON", "CLAMP_RADIO_OFF",
          "SIGNAL_TRIGGER_ON", "SIGNAL_TRIGGER_OFF", "KEY_PRESSED", "KEY_RELEASED" };
} // namespace

std::int32_t ActiveConditionCode(const std::string& text)
{
    static constexpr std::array<std::string_view, 6> names
        = { "CHANNEL_ACTIVE", "CLAMP_15", "CLAMP_30", "CLAMP_87", "CLAMP_RADIO", "NONE" };
    return codeOf(text, names);
}

std::int32_t TriggerConditionCode(const std::string& text)
{
    std::int32_t code = codeOf(text, kConditionTexts);
    if (code < 14)
        return code;
    static constexpr std::array<std::string_view, 3> more
        = { "NO_OTHER_TRIGGERING_RUNNING", "OTHER_TRIGGERING_RUNNING", "NONE" };
    return 14 + codeOf(text, more);
}

std::int32_t SendConditionCode(const std::string& text)
{
    std::int32_t code = codeOf(text, kConditionTexts);
    if (code < 14)
        return code;
    return text == "NONE" ? 14 : 15;
}

} // namespace Fibex

namespace {

int textOut(const VFibexText& value, const char** text)
{
    if (text)
        *text = value.value.c_str();
    return value.status;
}

template <class T, class Out> int valueOut(const VFibexValue<T>& value, Out* out)
{
    if (out)
        *out = static_cast<Out>(value.value);
    return value.status;
}

int codeOut(const VFibexText& text, std::int32_t code, int* out)
{
    if (out)
        *out = code;
    return text.status;
}

void readRanges(XmlNode* node, const char* path, VFibexTimeRangeList& list)
{
    ReadElementList(
        node, path, list, [&list](XmlNode* found) { return std::make_unique<VFibexTimeRange>(found, &list); },
        [](const VFibexTimeRange& range) { return range.IsValid(); });
}

IFibexTimeRange* first(const VFibexTimeRangeList& list)
{
    return list.empty() ? nullptr : list.front().get();
}

} // namespace

// ---- time ranges ----

VFibexTimeRange::VFibexTimeRange(XmlNode* node, VFibexTimeRangeList* owner)
    : mOwner(owner)
{
    VTextXMLNodeReader reader(node);
    mValue.Read(reader, "fx:VALUE");
    mRelativeTolerance.Read(reader, "fx:TOLERANCE/fx:RELATIVE");
    mAbsoluteTolerance.Read(reader, "fx:TOLERANCE/fx:ABSOLUTE");
}

int VFibexTimeRange::GetValue(const char** text)
{
    return textOut(mValue, text);
}

int VFibexTimeRange::GetRelativeTolerance(unsigned short* value)
{
    return valueOut(mRelativeTolerance, value);
}

int VFibexTimeRange::GetAbsoluteTolerance(const char** text)
{
    return textOut(mAbsoluteTolerance, text);
}

// ---- cyclic timings ----

VFibexCyclicTiming::VFibexCyclicTiming(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    VTextXMLNodeReader reader(node);
    mData->activeCondition.Read(reader, "fx:ACTIVE-CONDITION");
    mData->startCondition.Read(reader, "fx:START-CONDITION");
    mData->stopCondition.Read(reader, "fx:STOP-CONDITION");
    mData->finalRepetitions.Read(reader, "fx:FINAL-REPETITIONS");
    mData->activeCode = ActiveConditionCode(mData->activeCondition.value);
    mData->startCode = TriggerConditionCode(mData->startCondition.value);
    mData->stopCode = TriggerConditionCode(mData->stopCondition.value);
    readRanges(node, "fx:REPEATING-TIME-RANGE", mData->repeating);
    readRanges(node, "fx:STARTING-TIME-RANGE", mData->starting);
}

IFibexTimeRange* VFibexCyclicTiming::GetFirstRepeatingTimeRange()
{
    return first(mData->repeating);
}

IFibexTimeRange* VFibexCyclicTiming::GetFirstStartingTimeRange()
{
    return first(mData->starting);
}

int VFibexCyclicTiming::GetActiveCondition(int* code)
{
    return codeOut(mData->activeCondition, mData->activeCode, code);
}

int VFibexCyclicTiming::GetStartCondition(int* code)
{
    return codeOut(mData->startCondition, mData->startCode, code);
}

int VFibexCyclicTiming::GetStopCondition(int* code)
{
    return codeOut(mData->stopCondition, mData->stopCode, code);
}

int VFibexCyclicTiming::GetFinalRepetitions(unsigned short* value)
{
    return valueOut(mData->finalRepetitions, value);
}

// ---- event-controlled timings ----

VFibexEventControlledTiming::VFibexEventControlledTiming(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    VTextXMLNodeReader reader(node);
    mData->activeCondition.Read(reader, "fx:ACTIVE-CONDITION");
    mData->sendCondition.Read(reader, "fx:SEND-CONDITION");
    mData->finalRepetitions.Read(reader, "fx:FINAL-REPETITIONS");
    mData->activeCode = ActiveConditionCode(mData->activeCondition.value);
    mData->sendCode = SendConditionCode(mData->sendCondition.value);
    readRanges(node, "fx:DEBOUNCE-TIME-RANGE", mData->debounce);
}

IFibexTimeRange* VFibexEventControlledTiming::GetFirstDebounceTimeRange()
{
    return first(mData->debounce);
}

int VFibexEventControlledTiming::GetActiveCondition(int* code)
{
    return codeOut(mData->activeCondition, mData->activeCode, code);
}

int VFibexEventControlledTiming::GetSendCondition(int* code)
{
    return codeOut(mData->sendCondition, mData->sendCode, code);
}

int VFibexEventControlledTiming::GetFinalRepetitions(unsigned short* value)
{
    return valueOut(mData->finalRepetitions, value);
}

// ---- request-controlled timings ----

VFibexRequestControlledTiming::VFibexRequestControlledTiming(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    VTextXMLNodeReader reader(node);
    mData->activeCondition.Read(reader, "fx:ACTIVE-CONDITION");
    mData->finalRepetitions.Read(reader, "fx:FINAL-REPETITIONS");
    mData->activeCode = ActiveConditionCode(mData->activeCondition.value);
    readRanges(node, "fx:RESPONSE-TIME-RANGE", mData->response);
}

IFibexTimeRange* VFibexRequestControlledTiming::GetFirstResponseTimeRange()
{
    return first(mData->response);
}

int VFibexRequestControlledTiming::GetActiveCondition(int* code)
{
    return codeOut(mData->activeCondition, mData->activeCode, code);
}

int VFibexRequestControlledTiming::GetFinalRepetitions(unsigned short* value)
{
    return valueOut(mData->finalRepetitions, value);
}

// ---- relatively scheduled timings ----

VFibexRelativelyScheduledTiming::VFibexRelativelyScheduledTiming(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    VTextXMLNodeReader reader(node);
    mData->delay.Read(reader, "fx:DELAY");
    mData->positionInTable.Read(reader, "fx:POSITION-IN-TABLE");
    mData->scheduleTableName.Read(reader, "fx:SCHEDULE-TABLE-NAME");
}

int VFibexRelativelyScheduledTiming::GetScheduleTableName(const char** text)
{
    return textOut(mData->scheduleTableName, text);
}

int VFibexRelativelyScheduledTiming::GetPositionInTable(short* value)
{
    return valueOut(mData->positionInTable, value);
}

int VFibexRelativelyScheduledTiming::GetDelay(const char** text)
{
    return textOut(mData->delay, text);
}

bool VFibexRelativelyScheduledTiming::IsValid() const
{
    return mData->delay.IsPresent() && mData->positionInTable.IsPresent()
        && mData->scheduleTableName.IsPresent();
}

// ---- absolutely scheduled timings ----

VFibexAbsolutelyScheduledTiming::VFibexAbsolutelyScheduledTiming()
{
    mCycleRepetition.value = 0;
}

bool VFibexAbsolutelyScheduledTiming::Read(XmlNode* node, Fibex::IFibexVersion& version)
{
    std::int32_t number = 0;
    if (!SelectInt(node, "./fx:SLOT-ID/text()", number) || !IsValidSlotId(static_cast<std::uint32_t>(number)))
        return false;
    mSlotId.value = static_cast<std::uint16_t>(number);
    mSlotId.status = XMLNodeReadOk;
    if (SelectInt(node, "./fx:BASE-CYCLE/text()", number)) {
        mBaseCycle.value = static_cast<std::uint16_t>(number >= 0 && number <= 63 ? number : 0);
        mBaseCycle.status = XMLNodeReadOk;
    }
    if (SelectInt(node, "./fx:CYCLE-REPETITION/text()", number)) {
        bool valid = number > 0 && IsValidCycleRepetition(static_cast<std::uint32_t>(number));
        mCycleRepetition.value = static_cast<std::uint16_t>(valid ? number : 64);
        mCycleRepetition.status = XMLNodeReadOk;
    }
    if (SelectInt(node, "./fx:CYCLE-COUNTER/text()", number) && number >= 0 && number <= 63
        && (!mBaseCycle.IsPresent() || !mCycleRepetition.IsPresent())) {
        mBaseCycle.value = static_cast<std::uint16_t>(number);
        mBaseCycle.status = XMLNodeReadOk;
        mCycleRepetition.value = 64;
        mCycleRepetition.status = XMLNodeReadOk;
    }
    if (version.HasFibexPlusVersion()) {
        std::uint32_t position = 0;
        if (SelectUnsigned(node, "./fx:MANUFACTURER-EXTENSION/fx:PDU-POSITION/text()", position)) {
            mPduPosition.value = static_cast<std::int32_t>(position);
            mPduPosition.status = XMLNodeReadOk;
        }
        mUpdateBitPosition.value = ReadUpdateBitPosition(node);
        mUpdateBitPosition.status = XMLNodeReadOk;
    }
    return mBaseCycle.IsPresent() && mCycleRepetition.IsPresent();
}

int VFibexAbsolutelyScheduledTiming::GetCycleCounter(unsigned short* value)
{
    return valueOut(mCycleCounter, value);
}

int VFibexAbsolutelyScheduledTiming::GetBaseCycle(unsigned short* value)
{
    return valueOut(mBaseCycle, value);
}

int VFibexAbsolutelyScheduledTiming::GetCycleRepetition(unsigned short* value)
{
    return valueOut(mCycleRepetition, value);
}

int VFibexAbsolutelyScheduledTiming::GetPduPosition(int* value)
{
    return valueOut(mPduPosition, value);
}

int VFibexAbsolutelyScheduledTiming::GetUpdateBitPosition(int* value)
{
    return valueOut(mUpdateBitPosition, value);
}

bool VFibexAbsolutelyScheduledTiming::IsValid() const
{
    return mSlotId.IsPresent()
        && (mCycleCounter.IsPresent() || (mBaseCycle.IsPresent() && mCycleRepetition.IsPresent()));
}

void VFibexAbsolutelyScheduledTiming::SetSlotTiming(
    std::uint16_t slot, std::uint16_t baseCycle, std::uint16_t repetition)
{
    for (auto [value, number] : { std::pair { &mSlotId, slot }, std::pair { &mBaseCycle, baseCycle },
             std::pair { &mCycleRepetition, repetition } }) {
        value->value = number;
        value->status = XMLNodeReadOk;
    }
}

void VFibexAbsolutelyScheduledTiming::SetPlacement(std::int32_t pduPosition, std::int32_t updateBitPosition)
{
    mPduPosition.value = pduPosition;
    mPduPosition.status = XMLNodeReadOk;
    mUpdateBitPosition.value = updateBitPosition;
    mUpdateBitPosition.status = XMLNodeReadOk;
}
