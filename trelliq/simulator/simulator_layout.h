// SimulatorLayout: the display layout document the host sends at its start, the button names it
// holds, and the pin tables built from its "ids" map (or the built-in map when it has none).
#pragma once

#include "vork/value/json.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One entry of a pin list; a missing member reads as -1.
struct SimPin
{
    int pin = -1;
    int idnum = -1;
    friend bool operator==(const SimPin&, const SimPin&) = default;
};

/// The integer of a JSON value: booleans 0 or 1, numbers truncated toward zero, texts in base 2
/// ("b", "0b"), 16 ("$", "0x") or 10. False for an unreadable text (out 0) and for null, arrays and
/// objects (out unchanged). Throws vork::JsnUnhandledType for an unknown kind.
bool jsonToInt(const vork::JsonValue& value, int& out);

class SimulatorLayout
{
public:
    /// Takes a layout text: a JSON object replaces the document (anything else keeps the previous
    /// one); the built-in map fills a missing or non-object "ids"; the pin tables are rebuilt and the
    /// maps updated.
    void onLayout(std::string_view text);

    /// "layout" -> "buttons" -> i -> "name"; empty when any step is missing or of another kind.
    std::string buttonName(std::size_t index) const;

    const vork::JsonObject& document() const { return document_; }
    bool received() const { return received_; }

    const std::vector<SimPin>& beaconPins() const { return beaconPins_; }
    const std::vector<SimPin>& buttonPins() const { return buttonPins_; }
    const std::vector<SimPin>& analogPins() const { return analogPins_; }
    /// -1 when absent.
    int pinForInput(std::uint16_t input) const;
    int inputForPin(int pin) const;

    /// The pairs of the array member name of ids; elements that are not objects are skipped.
    static std::vector<SimPin> readPinList(const vork::JsonObject& ids, std::string_view name);

private:
    void setDefaultPins();
    void buildPinTables();

    vork::JsonObject document_;
    bool received_ = false;
    std::vector<SimPin> beaconPins_;
    std::vector<SimPin> buttonPins_;
    std::vector<SimPin> analogPins_;
    std::map<std::uint16_t, int> pinByInput_;
    std::map<int, std::uint16_t> inputByPin_;
};
