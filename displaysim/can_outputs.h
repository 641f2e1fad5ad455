// Outputs fed by received CAN frames: one signal of a message by byte mask or by start bit and length
// (CanOutput, also multiplexed and as OBD-II answers), a text spread over consecutive identifiers
// (ECUStrOutput) and one channel of a ZuRuR data stream (ZururCANOutput).
#pragma once

#include "displaysim/output.h"

#include <cstdint>
#include <vector>

namespace displaysim {

/// Where each data byte's bits of a bit field lie and what they weigh.
struct BitFieldTable
{
    int first = 0;
    int last = 0;
    int msb = 0;
    std::uint8_t mask[8] = {};
    int shift[8] = {};
    std::uint64_t weight[8] = {};
    std::uint8_t signMask = 0;
    bool valid = false;

    /// Intel (least significant byte first) or Motorola order; signed takes the sign bit out.
    void build(int startBit, int bitLength, bool littleEndian, bool isSigned);
    /// The unsigned sum of the field's bits.
    double sum(const std::uint8_t* data, bool inverted) const;
};

class CanOutput final : public Output
{
public:
    CanOutput(const char* name, std::uint16_t referenceIndex);
    ~CanOutput() override;

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    void releaseInputs() override;
    bool compute() override;

    double value() const { return value_; }
    std::uint16_t logCode() const { return logCode_; }
    bool registered() const { return registered_; }

private:
    bool decodeBitField();
    bool registerWithBus();
    void unregister();

    bool standard_ = true;
    std::uint16_t standardId_ = 0;
    std::uint32_t extendedId_ = 0;
    std::uint16_t layout_ = 0;
    double value_ = 0.0;
    std::uint8_t data_[8] = {};
    bool haveData_ = false;
    std::uint8_t port_ = 0;
    std::uint8_t logIndex_ = 255;
    bool littleEndian_ = false;
    std::int32_t startBit_ = 0;
    std::int32_t bitLength_ = 1;
    std::int32_t dataType_ = 0;
    std::int32_t muxStartBit_ = 0;
    std::int32_t muxLength_ = 1;
    std::uint32_t muxIndex_ = 0;
    bool multiplexed_ = false;
    bool bitField_ = false;
    BitFieldTable signalTable_;
    BitFieldTable muxTable_;
    std::uint16_t logCode_ = 0;
    std::uint8_t byteMask_ = 0;
    bool byteMaskLog_ = false;
    std::int32_t rawByteCount_ = 0;
    std::int32_t rawBytes_[8] = {};
    bool obd_ = false;
    bool obdExtendedPid_ = false;
    std::uint8_t obdPid_ = 0;
    std::uint8_t requestRate_ = 2;
    bool twoFrame_ = false;
    std::uint8_t assembly_[8] = {};
    std::int32_t firstOffset_ = 0;
    std::int32_t totalLength_ = 0;
    bool firstPartSeen_ = false;
    std::uint16_t extendedPid_ = 0;
    std::uint8_t obdSize_ = 0;
    bool hasInitial_ = false;
    double initialValue_ = 0.0;
    bool registered_ = false;
};

class ECUStrOutput final : public Output
{
public:
    ECUStrOutput(const char* name, std::uint16_t referenceIndex);
    ~ECUStrOutput() override;

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    const char* text() const { return text_.data(); }
    bool collecting() const { return collecting_; }
    std::int16_t frameIndex() const { return frameIndex_; }
    std::uint32_t currentIdentifier() const { return standard_ ? currentStdId_ : currentExtId_; }

private:
    void takeCharacter(std::uint8_t c, std::uint32_t stamp);
    bool listen();
    void stopListening();

    bool standard_ = true;
    std::uint16_t standardId_ = 0;
    std::uint32_t extendedId_ = 0;
    std::int16_t length_ = 0;
    std::vector<char> text_ = std::vector<char>(2, '\0');
    std::uint8_t port_ = 0;
    std::int32_t firstByte_ = 0;
    bool collecting_ = false;
    bool freshText_ = false;
    bool restart_ = false;
    std::int16_t position_ = 0;
    std::int32_t divider_ = 0;
    bool waitingFrame_ = false;
    std::int16_t frameIndex_ = 0;
    std::uint16_t currentStdId_ = 0;
    std::uint32_t currentExtId_ = 0;
    bool listening_ = false;
};

class ZururCANOutput final : public Output
{
public:
    ZururCANOutput(const char* name, std::uint16_t referenceIndex);

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;

private:
    std::uint16_t channel_ = 0;
    std::uint16_t identifier_ = 0xBE00;
    std::uint8_t port_ = 255;
    std::uint8_t dataType_ = 0;
};

} // namespace displaysim
