// Display models: the table of model codes, names and setup file extensions, and DisplayModelInfo,
// the description of what one model can do (screen, ports, pages, inputs, capability flags, gauge and
// source types, reserved channel names).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "vork/base/string.h"

class ReservedOutputTable;

struct DisplayModelRow
{
    std::int16_t code;
    vork::String name;
    vork::String extension; ///< lower case, no dot
};

/// The process-wide model table, built on first use.
class DisplayModelTable
{
public:
    /// Rows in table order: 1, 2, 3, 9, 4, 5, 6, 7, 10, 11, 18, 8.
    static const std::vector<DisplayModelRow>& rows();
    static const DisplayModelRow* byCode(std::int16_t code);
    /// The first row whose extension equals the lower-cased text; null when none.
    static const DisplayModelRow* byExtension(const vork::String& extension);
    /// The model code a file name's extension stands for; 0 when none.
    static std::int16_t codeOfFileName(const vork::String& fileName);
    /// "qorvx7" and "*.qorvx7".
    static vork::String defaultExtension();
    static vork::String fileWildcard();
    static vork::String fileWildcard(std::int16_t code);
    /// Models offered for new setups: {8}.
    static const std::vector<std::int16_t>& newSetupModels();
    /// The newer model group of the device tasks: 12, 15-18 and every code the table does not know.
    static bool inModelGroup(std::int16_t code);
};

struct RangePair
{
    std::uint16_t low;
    std::uint16_t high;
};

struct CurvePoint
{
    double x;
    double y;
};

struct PropertyKeyEntry;

/// The GUI property keys of one model; the configuration tabs build it. None is built yet.
class PropertyKeyList
{
public:
    virtual ~PropertyKeyList();
    virtual const PropertyKeyEntry* find(const char* key) const = 0;
};

/// What one display model can do. A plain record; init fills it from a model code.
class DisplayModelInfo
{
public:
    /// The "UNKNOWN" record of code 0.
    DisplayModelInfo();
    ~DisplayModelInfo();
    DisplayModelInfo(const DisplayModelInfo&) = delete;
    DisplayModelInfo& operator=(const DisplayModelInfo&) = delete;

    /// Defaults, then the model's values (an unknown code keeps the defaults), then the code, the
    /// gauge and source types and the reserved channel names.
    void init(std::int16_t code);

    std::int32_t width = 320;
    std::int32_t height = 240;
    std::uint32_t parameter1 = 0;
    std::uint32_t parameter2 = 0;
    std::uint32_t canPorts = 1;
    /// Screens the model offers; also the last user page number.
    std::uint32_t screens = 16;
    std::uint32_t parameter3 = 0;
    std::uint32_t parameter4 = 0;
    std::uint32_t parameter5 = 0;
    /// Capability flags numbered 1 to 24 (flags[0] is flag 1).
    std::array<bool, 24> flags {};
    std::string name = "UNKNOWN";
    std::span<const RangePair> rangeTable;
    std::span<const CurvePoint> curveTable;
    std::int16_t code = 0;
    std::int32_t bytesPerPixel = 2;
    std::int32_t frameBytes = 0;
    std::uint32_t memory1 = 2097152;
    std::uint32_t memory2 = 25165824;
    std::vector<std::uint16_t> gaugeTypes;
    std::set<std::uint16_t> sourceTypes;
    std::set<std::uint8_t> buttons;
    std::set<std::uint8_t> buttonEvents;
    std::set<std::uint8_t> triggerButtons;

    // What the default setup builder reads beyond the above: no model gives these yet, so every
    // model has them at 0 or false (one table in display_model.cpp).
    std::uint32_t analogueInputs = 0;
    std::uint32_t speedInputs = 0;
    std::uint32_t thermocoupleInput = 0; ///< A/D input numbers; 0 = none
    std::uint32_t batteryInput = 0;
    std::uint32_t internalTemperatureInput = 0;
    bool hasNoCanPage = false;
    bool hasButtons = false;
    bool hasTripComputer = false;
    bool hasEthernet = false;
    bool hasTextMessages = false;
    bool hasScreenSelector = false;
    bool hasGps = false;

    /// Flag n (1 to 24); false outside.
    bool flag(int n) const { return n >= 1 && n <= 24 && flags[static_cast<std::size_t>(n - 1)]; }
    std::uint32_t lastPage() const { return screens; }
    bool hasLogger() const { return flag(1); }
    bool hasLapTiming() const { return flag(5); }
    bool hasShiftLed() const { return flag(14); }
    /// The display has an odometer (its "Speed / Odometer" settings).
    bool hasOdometer() const { return flag(17); }
    /// The firmware computes distance itself: the predefined Speed Input, Odometer and Distance Trip
    /// channels (the models that reserve those names).
    bool hasPredefinedDistance() const { return code == 8; }

    /// The entry of a GUI property key; null without a property-key list or when no group knows it.
    const PropertyKeyEntry* findPropertyKey(const char* key) const;
    /// Whether the model reserves the channel name (its reserved output table).
    bool isReservedChannelName(const std::string& channelName) const;
    const ReservedOutputTable& reservedOutputs() const { return *reserved_; }

private:
    std::unique_ptr<PropertyKeyList> propertyKeys_;
    std::unique_ptr<ReservedOutputTable> reserved_;
};

/// The name the setup side uses for the same record.
using DisplayTypeInfo = DisplayModelInfo;
