// The fixed data streams of the M800 engine unit on a display CAN port: raw sources per word, scaled
// word channels, flag channels per named bit and the halves of paired duty cycles, written into the
// setup inside the caller's undo step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "trelliq/can/can_items.h"

class M800DataSets
{
public:
    explicit M800DataSets(Setup& setup);

    void setPort(std::uint8_t port) { port_ = port; }
    std::uint8_t port() const { return port_; }
    /// "_M800_P" and the port number.
    std::string portSuffix() const;

    /// Removes the port's data set, then writes data set 1 or 3 (0: removal only). Other numbers
    /// throw vork::InternalException "ZururM800: Unexpected dataset type" after the removal.
    void apply(std::uint8_t dataSet, vork::CanId baseId);
    /// Deletes the port's raw sources and the channels whose source chain ends at one of them.
    void remove();
    /// VID_DATA_TYPE of the port's first raw source; 0 without one.
    std::uint8_t dataSet() const;
    /// The port's base id as a standard id; 0x100 without a raw source.
    vork::CanId baseId() const;
    /// Rewrites VID_CANCODE of every raw source of the port.
    void setBaseId(vork::CanId id);

    /// The stored code form of a base id.
    static std::uint16_t canCode(vork::CanId id);
    static std::vector<std::string> diagErrorNames(int group);
    static std::vector<std::string> statusFlagNames(int group);

    struct Scale
    {
        double multiplier;
        std::uint8_t gain;
        std::string name;
        SetupItemPtr item;
    };
    enum ScaleIndex { X1, X01, X001, X0001, X0390625, X05, X2, UpperByte, LowerByte, ScaleCount };

private:
    std::vector<SetupItemPtr> portSources() const;
    SetupItemPtr scaleItem(ScaleIndex scale);
    void prepareBitmasks();
    void addFlagChannels(const std::string& word, const std::string& prefix, const std::vector<std::string>& bits);
    void addDiagOutputs(std::uint8_t dataSet);
    void addDutyCycleHalves();
    SetupItemPtr appendChannel(const std::string& name, SetupItem* source, SetupItem* sensor);

    Setup& setup_;
    std::uint8_t port_ = 0;
    SetupItemPtr root_;
    std::array<Scale, ScaleCount> scales_;
    std::vector<std::pair<std::string, ScaleIndex>> words_;
    std::array<SetupItemPtr, 16> bitmasks_;
};
