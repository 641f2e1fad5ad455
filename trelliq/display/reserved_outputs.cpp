// The reserved output channel names, by group, and their lookup.
#include "trelliq/display/reserved_outputs.h"

#include <cstdio>

#include "vork/base/format.h"

namespace {

// Builds the ordered groups of reserved channel names for one display type and answers whether a
// given name is reserved. buildReservedOutputTable adds the groups, extends one of them by display
// type, switches two to ignoring case and seals the table last. A table search first screens the
// name against one upper-case set and only then asks the groups in order, each by its own case
// rule. Groups live behind unique_ptr, so references and hits into them stay valid while the table
// grows.
std::string upper(std::string text)
{
    // Only a to z change, whatever the locale. Other bytes, such as those of accented UTF-8
    // letters, pass through and must match exactly.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

/// prefix + number + suffix for first..last, with at least `digits` digits.
void numbered(std::vector<std::string>& out, const char* prefix, int first, int last, const char* suffix,
    int digits = 1)
{
    // Both ends are included, and a first above last adds nothing. With "Analogue ", 1, 16 and two
    // digits it yields "Analogue 01" to "Analogue 16".
    for (int i = first; i <= last; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", digits, i);
        out.push_back(std::string(prefix) + number + suffix);
    }
}

} // namespace

ReservedOutputGroup::ReservedOutputGroup(const vork::String& name, const vork::String& message)
    : name_(name)
    , message_(message)
{
}

// May be called before or after ignoreCase(). The upper-case set is kept up here only once case is
// ignored; until then it stays empty, and ignoreCase() fills it from the names already held.
void ReservedOutputGroup::addNames(const std::vector<std::string>& names)
{
    for (const std::string& n : names) {
        names_.insert(n);
        if (!caseSensitive_)
            upperNames_.insert(upper(n));
    }
}

void ReservedOutputGroup::ignoreCase()
{
    // names_ keeps the original spelling, since names() still returns it and seal() reads it. A
    // repeated call changes nothing because the set drops duplicates.
    caseSensitive_ = false;
    for (const std::string& n : names_)
        upperNames_.insert(upper(n));
}

// The result points into the set, whose nodes do not move on insertion, so it lasts as long as the
// group. In a group that ignores case, "on-board TEMP" returns "ON-BOARD TEMP".
const std::string* ReservedOutputGroup::find(const std::string& channelName) const
{
    const std::set<std::string>& set = caseSensitive_ ? names_ : upperNames_;
    const auto it = set.find(caseSensitive_ ? channelName : upper(channelName));
    return it == set.end() ? nullptr : &*it;
}

ReservedOutputGroup& ReservedOutputTable::addGroup(
    const vork::String& name, const vork::String& message, const std::vector<std::string>& names)
{
    // Held by pointer so that the returned reference survives later growth of the vector; the
    // builder extends its "Other" group after adding two more.
    groups_.push_back(std::make_unique<ReservedOutputGroup>(name, message));
    groups_.back()->addNames(names);
    return *groups_.back();
}

void ReservedOutputTable::seal()
{
    // Starting from empty lets a second call rebuild the set from the current groups.
    upperNames_.clear();
    for (const auto& g : groups_)
        for (const std::string& n : g->names())
            upperNames_.insert(upper(n));
    sealed_ = true;
}

std::optional<ReservedOutputTable::Hit> ReservedOutputTable::find(const std::string& channelName) const
{
    // A name that a group holds, exactly or ignoring case, also matches in upper case, so this
    // screen cannot refuse a reserved name. It may let others through: "speed 1" passes because of
    // "Speed 1", and the case-sensitive group then rejects it. Before sealing, the set is not
    // filled and must not be consulted.
    if (sealed_ && !upperNames_.count(upper(channelName)))
        return std::nullopt;
    // Order decides: if two groups hold the name, the earlier one supplies the message.
    for (const auto& g : groups_)
        if (const std::string* hit = g->find(channelName))
            return Hit { g.get(), hit };
    return std::nullopt;
}

std::unique_ptr<ReservedOutputTable> buildReservedOutputTable(std::int16_t displayType)
{
    using vork::translate;
    auto table = std::make_unique<ReservedOutputTable>();

    table->addGroup(translate("Co-driver"), translate("Co-driver outputs cannot be changed."),
        { "CalibFactor", "Time", "TimeLap", "TotalTripRaw", "IntTripRaw", "CDTripRaw", "TotalTrip",
            "IntervalTrip", "CountdownTrip", "RawFzTotalTrip", "RawFzIntTrip", "RawFzCDTrip", "TotalTripLap",
            "IntvlTripLap", "CountdownLap", "Stopwatch", "StopwatchLap", "FuelTotal", "FuelTotalLap",
            "FuelInterval", "FuelIntvlLap", "CDTimer" });

    std::vector<std::string> analogue;
    numbered(analogue, "Analogue ", 1, 16, "", 2);
    numbered(analogue, "Speed ", 1, 4, "");
    numbered(analogue, "Speed raw ", 1, 4, "");
    numbered(analogue, "Speed ", 1, 4, " Raw");
    // Both spellings are reserved: "A0 Raw" to "A7 Raw" here, and "A00 Raw" to "A15 Raw" from the
    // two-digit call below.
    numbered(analogue, "A", 0, 7, " Raw");
    analogue.push_back("Thermocouple Raw");
    numbered(analogue, "A", 0, 15, " Raw", 2);
    // Adds 5 x 3 = 15 names, which with the rest brings this group to 69.
    for (int i = 0; i <= 4; ++i) {
        const std::string a = "A" + std::to_string(i);
        analogue.push_back(a + " Calibrated Raw");
        analogue.push_back(a + " Max Raw");
        analogue.push_back(a + " Min Raw");
    }
    analogue.push_back("Analogue Tx Cal Mode Raw");
    table->addGroup(
        translate("Analogue/speed"), translate("Analogue / speed outputs cannot be changed."), analogue);

    // The reference is kept because the type branches below add names to this group, the last of
    // them after further groups have been appended.
    ReservedOutputGroup& other = table->addGroup(translate("Other"),
        translate("This output cannot be changed."),
        { "EVENT MGR", "Fuel1 Analogue", "Fuel2 Analogue", "Screen selector", "CAN 1 status", "CAN 2 status",
            "Radio MGR", "Radio Channel", "Radio Volume", "Radio Status", "Radio Zone", "Radio Transmit",
            "NEW SMS ALERT", "Reset Button Status", "Select Button Status", "Down Button Status",
            "Up Button Status", "TEXT MESSAGE SOURCE", "Current Page", "Reset Count", "Usage Time (hours)" });
    if (displayType == 4 || displayType == 15)
        other.addNames({ "Battery Volts (Vx34)", "Internal Temp. (Vx34)", "Thermocouple (Vx34)",
            "Thermocouple Raw (Vx34)" });
    else if (displayType == 5)
        other.addNames({ "Battery Volts (Vx35)", "Internal Temp. (Vx35)", "Thermocouple (Vx35)",
            "Thermocouple Raw (Vx35)" });
    else if (displayType == 9 || displayType == 14)
        other.addNames({ "Light Lo Input", "Light Hi Input", "Indicator L Input", "Indicator R Input",
            "ABS Input", "MIL Input", "DIG1 Input" });

    table->addGroup(translate("Logging"), translate("Logging outputs cannot be changed."),
        { "Log Status Raw", "Log Mem Total (kB)", "Log Mem Free (kB)", "Log Mem Percent Free", "Log Status",
            "Ethernet Status", "Log Mem Free", "Log Mem Total" });

    table->addGroup(translate("Lap Timing"), translate("Lap Timing outputs cannot be changed."),
        { "Last Lap Time", "Last Lap Num", "Fastest Lap Time", "Fastest Lap Num", "Current Lap Time",
            "Current Lap Num", "Last Lap Time Delta", "Fastest Lap Time Delta", "_LTM_DATA_COLLATOR_",
            "Predicted Lap Time", "Predicted Fastest Delta", "Predicted Last Delta", "Last Lap Average Speed",
            "Fastest Lap Average Speed" });

    // These two groups go in before "Internal status", so for type 8 the groups from there on sit
    // two places later than for other types.
    if (displayType == 8) {
        other.addNames({ "Alarm LED Left", "Alarm LED Right" });
        table->addGroup(translate("Built-in"), translate("Built in outputs cannot be changed."),
            { "Reset Button Hold", "Page Up Status", "Spare 1 Status", "Spare 2 Status",
                "Night Mode Input Status", "Alarm Page Trigger", "On Change Trigger",
                "On Change Revert Trigger", "Distance Trip km", "ODOMETER km", "Count Up Timer",
                "Count Down Timer", "Battery Volts (Internal)", "Speed Input", "Distance Trip", "Odometer" });
        // The 20 names must stay spelled like the receiver's channel names, or those channels
        // would no longer be found as reserved.
        table->addGroup(translate("UBLOX"), translate("Built in outputs cannot be changed."),
            { "GPSi_Status", "GPSi_Latitude", "GPSi_Longitude", "GPSi_Speed", "GPSi_Altitude", "GPSi_Course",
                "GPSi_SatelliteCount", "GPSi_Valid", "GPSi_YearUTC", "GPSi_MonthUTC", "GPSi_DayUTC",
                "GPSi_HoursUTC", "GPSi_MinutesUTC", "GPSi_SecondsUTC", "GPSi_hAcc", "GPSi_vAcc",
                "GPSi_CNoAverage", "GPSi_CNoMax", "GPSi_NumHighCNo", "GPSi_SatellitesInUse" });
    }

    table->addGroup(translate("Internal status"), translate("The internal status cannot be changed."),
        { "Internal status" });

    std::vector<std::string> pulses;
    numbered(pulses, "PulseCount", 1, 4, "");
    table->addGroup(translate("Pulse Counters"), translate("The pulse counters cannot be changed."), pulses);

    table
        ->addGroup(translate("On-board temp"), translate("The on-board temperature cannot be changed."),
            { "On-board temp" })
        .ignoreCase();

    std::vector<std::string> shift;
    numbered(shift, "Auto_Shift_Light_", 1, 7, "");
    shift.push_back("Auto_Shift_Light_Flash");
    table->addGroup(translate("Shift Lights"), vork::String(), shift).ignoreCase();

    // Must follow the last change to a group: a name added later would be missing from the
    // screening set and be refused by find().
    table->seal();
    return table;
}
