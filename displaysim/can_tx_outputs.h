// Outputs that send CAN frames: the values of their inputs packed into a periodic frame
// (CanTxOutput) and a fixed frame sent periodically, once, or in answer to a received frame
// (CanTxWakeupOutput). Neither publishes anything.
#pragma once

#include "displaysim/output.h"

#include <cstdint>
#include <vector>

namespace displaysim {

class CanTxOutput final : public Output
{
public:
    CanTxOutput(const char* name, std::uint16_t referenceIndex);
    /// Removes the periodic frame.
    ~CanTxOutput() override;

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    /// Packs value v by encoding at byte position into data; false when the position is not allowed.
    static bool encode(std::int16_t encoding, std::int16_t position, double v, const TimeValue& time,
        std::uint8_t* data);

    const std::uint8_t* data() const { return data_; }
    std::uint32_t period() const { return period_; }

private:
    void take(double value, std::uint32_t stamp, std::uint16_t role);

    bool standard_ = true;
    std::uint16_t standardId_ = 0;
    std::uint32_t extendedId_ = 0;
    std::int16_t fieldCount_ = 0;
    std::uint8_t port_ = 0;
    std::vector<std::int16_t> encodings_;
    std::vector<std::int16_t> positions_;
    std::uint8_t data_[8] = {};
    std::uint32_t lastSent_ = 0;
    std::uint32_t lastNow_ = 0;
    std::uint32_t period_ = 2000;
    std::int16_t encodingCount_ = 0;
    std::int16_t positionCount_ = 0;
    bool ready_ = false;
    bool started_ = false;
    bool waitForAll_ = false;
    std::uint8_t length_ = 8;
    TimeValue time_ {};
    bool sending_ = false;
};

class CanTxWakeupOutput final : public Output
{
public:
    CanTxWakeupOutput(const char* name, std::uint16_t referenceIndex);
    /// Stops listening for the answered identifier.
    ~CanTxWakeupOutput() override;

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override;

    std::uint16_t period() const { return period_; }

private:
    bool send();
    void stopListening();

    std::uint16_t standardId_ = 0xFFFF;
    std::uint32_t extendedId_ = 0xFFFFFFFF;
    std::uint16_t respondStdId_ = 0;
    std::uint32_t respondExtId_ = 0;
    bool standard_ = true;
    bool respondStd_ = false;
    bool respondExt_ = false;
    std::uint8_t length_ = 8;
    std::uint16_t period_ = 0;
    std::uint8_t port_ = 0;
    std::uint8_t data_[8] = {};
    std::uint32_t lastSent_ = 0;
    bool requested_ = false;
    bool listening_ = false;
    bool listeningExt_ = false;
};

} // namespace displaysim
