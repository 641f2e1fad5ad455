/*
 * Keeps one raw identifier and a map from field kind to bit position, width and label, from which
 * reads, writes, range checks and display rows are answered. The channel bits decide the map, so
 * it is rebuilt when the whole identifier is set and when the channel field is written; other
 * field writes leave it alone. Version and redundancy bit count are fixed at construction and
 * shape both the map and the value names. Two constant tables supply the texts for channels and
 * function codes. A separate helper formats an ARINC 429 label.
 */
#include "editor/utilities/arinc825_id.h"

#include <cstdio>
#include <iterator>

namespace editor {

namespace {

// The index is the value of a 7-bit field, so the 128 entries cover 0 to 127 and no FID is left
// without a text. Order carries the meaning: inserting or removing an entry in the middle would
// rename the codes after it.
constexpr const char* kFunctionCodes[128] = {
    "Multicast Function Code ID", // 0
    "Reserved for Future Growth", // 1
    "Reserved for Future Growth", // 2
    "Reserved for Future Growth", // 3
    "Flight State", // 4
    "Reserved for System Integrator", // 5
    "Reserved for System Integrator", // 6
    "Reserved for System Integrator", // 7
    "Indicating/Recording Systems: Central Warning Systems", // 8
    "Indicating/Recording Systems: Central Display Systems", // 9
    "Flight Controls", // 10
    "Engine Controls", // 11
    "Engine Indicating", // 12
    "Electrical Power", // 13
    "Auto Flight", // 14
    "Integrated Modular Avionics", // 15
    "Engine Fuel And Control", // 16
    "Fire Protection", // 17
    "Fuel", // 18
    "Indicating/Recording Systems: Central Computers", // 19
    "Stabilizers", // 20
    "Wings", // 21
    "Propellers/Propulsion", // 22
    "Rotors Flight Control", // 23
    "Rotor(S)", // 24
    "Rotor Drive(S)", // 25
    "Tail Rotor", // 26
    "Tail Rotor Drive", // 27
    "Exhaust: Thrust Reverser", // 28
    "Air", // 29
    "Power Plant", // 30
    "Oil", // 31
    "Ignition", // 32
    "Ice And Rain Protection", // 33
    "Landing Gear", // 34
    "Landing Gear: Wheels And Brakes", // 35
    "Doors: Landing Gear", // 36
    "Doors: Monitoring And Operation", // 37
    "Doors: Passenger/Crew", // 38
    "Indicating/Recording Systems", // 39
    "Reserved For System Integrator", // 40
    "Reserved for Future Growth", // 41
    "Reserved For System Integrator", // 42
    "Defensive Aid System", // 43
    "Engine Turbine/Turbo Prop Ducted Fan/Unducted Fan", // 44
    "Turbines", // 45
    "Propulsion Augmentation", // 46
    "Accessory Gear-Boxes", // 47
    "Hydraulic Power", // 48
    "Water Ballast", // 49
    "Communications", // 50
    "Communications: Speech Communications", // 51
    "Navigation", // 52
    "Air Conditioning: Pressurization Control", // 53
    "Indicating/Recording Systems: Instrument & Control Panels", // 54
    "Indicating/Recording Systems: Independent Instruments", // 55
    "Fuselage", // 56
    "Air Conditioning: Temperature Control", // 57
    "Communications: Data Transmission And Automatic Calling", // 58
    "Communications: Static Discharging", // 59
    "Payload Handling (Military)", // 60
    "Communications: Integrated Automatic Tuning", // 61
    "Lights: Flight Compartment", // 62
    "Lights", // 63
    "Lights: Emergency Lighting", // 64
    "Oxygen", // 65
    "Information Systems", // 66
    "Air Conditioning", // 67
    "Doors: Emergency Exit", // 68
    "Doors: Cargo", // 69
    "Nacelles/Pylons", // 70
    "Doors: Service And Miscellaneous", // 71
    "Communications: Audio Integrating", // 72
    "Starting", // 73
    "Reserved For System Integrator", // 74
    "Reserved for Future Growth", // 75
    "Reserved For System Integrator", // 76
    "Airborne Auxiliary Power", // 77
    "Pneumatic", // 78
    "Vacuum", // 79
    "Doors", // 80
    "Windows", // 81
    "Exhaust", // 82
    "Folding Blades/Pylon", // 83
    "Exhaust: Collector/Nozzle", // 84
    "Air Conditioning: Heating", // 85
    "Air Conditioning: Distribution", // 86
    "Air Conditioning: Compression", // 87
    "Air Conditioning: Cooling", // 88
    "Communications: Satcom", // 89
    "Communications: Interphone", // 90
    "Communications: Passenger Address, Entertainment And Comfort Available", // 91
    "Cabin Systems: Cabin Core System", // 92
    "Communications: Audio & Video Monitoring", // 93
    "Indicating/Recording Systems: Automatic Data Reporting Systems", // 94
    "Lights: Passenger Compartment", // 95
    "Exhaust: Noise Suppressor", // 96
    "Exhaust: Supplementary Air", // 97
    "Water Injection", // 98
    "Reserved For System Integrator", // 99
    "Reserved for Future Growth", // 100
    "Reserved For System Integrator", // 101
    "Central Maintenance System (CMS)", // 102
    "Cargo And Accessory Compartments", // 103
    "Indicating/Recording Systems: Recorders", // 104
    "Lights: Cargo And Service Compartments", // 105
    "Water/Waste", // 106
    "Cabin Systems", // 107
    "Cabin Systems: Cabin Mass Memory System", // 108
    "Cabin Systems: External Communication System", // 109
    "Cabin Systems: Inflight Entertainment System", // 110
    "Doors: Fixed Interior", // 111
    "Doors: Entrance Stairs", // 112
    "Vibration And Noise Analysis (Helicopter Only)", // 113
    "Air Conditioning: Moisture/Air Contaminant Control", // 114
    "Equipment/Furnishings", // 115
    "Lights: Exterior", // 116
    "Cabin Systems: Cabin Monitoring System", // 117
    "Cabin Systems: Miscellaneous Cabin System", // 118
    "Standard Practices And Structures - General", // 119
    "Reserved For System Integrator", // 120
    "Reserved For System Integrator", // 121
    "Reserved For System Integrator", // 122
    "Galley Inserts", // 123
    "Reserved for Future Growth", // 124
    "Periodic Health Status Message (PHSM)", // 125
    "Reserved for ARINC 826 SDL Target", // 126
    "Temporary Test & Maintenance", // 127
};

// Indexed by the three channel bits. Entry 3 holds the text for versions other than 3;
// GetValueNames replaces it in the caller's table for version 3.
constexpr const char* kChannels[8] = {
    "ECC - Exception Event Channel",
    "Reserved",
    "NOC - Normal Operation Channel",
    "Reserved", // "DMC - Directed Message Channel" in version 3
    "NSC - Node Service Channel",
    "UDC - User-defined Channel",
    "TMC - Test and Maintenance Channel",
    "FMC - CAN Base Frame Migration Channel",
};

// Gives a mask of the lowest bits, so a width of 7 gives 0x7F. Widths from 32 up are answered
// apart because shifting a 32-bit value by its full width is undefined in C++.
std::uint32_t widthMask(unsigned width)
{
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

} // namespace

Arinc825Id::Arinc825Id(std::uint32_t id, int version, int redundancyBits)
    : mVersion(version)
    , mRedundancyBits(redundancyBits)
{
    // Version and redundancy count must already be set here, since laying out the fields reads
    // both.
    SetId(id);
}

void Arinc825Id::SetId(std::uint32_t id)
{
    // Stored unmasked: bits 29 to 31 stay visible through GetId although no field covers them.
    mId = id;
    RebuildLayout();
}

// The map is emptied first, so kinds of the former channel do not linger and lookups for them
// return false. LCC is entered whatever the channel, and in each case below the other fields add
// up to the remaining 26 bits; a changed width has to keep that sum.
void Arinc825Id::RebuildLayout()
{
    mLayout.clear();
    const std::uint32_t lcc = (mId >> 26) & 7u;
    mLayout[kLcc] = { "LCC", 26, 3, true };
    // With two redundancy bits, or in version 2, the channel takes two bits; else one or none.
    const int rciBits = !IsVersion3() || mRedundancyBits >= 2 ? 2 : (mRedundancyBits == 1 ? 1 : 0);
    switch (lcc) {
    case 0:
    case 2:
        mLayout[kFid] = { "Source FID", 19, 7, true };
        mLayout[kRsdFsb] = { IsVersion3() ? "FSB" : "RSD", 18, 1, true };
        mLayout[kLcl] = { "LCL", 17, 1, true };
        mLayout[kPvt] = { "PVT", 16, 1, true };
        // DOC gives up its lowest bits to the redundancy channel: with two RCI bits it is bits 2
        // to 15, 14 wide; with none it is the full 16 bits from bit 0.
        mLayout[kDoc]
            = { "DOC", static_cast<unsigned>(rciBits), 16u - static_cast<unsigned>(rciBits), false };
        // A field of width zero is left out of the map, so asking for kRci then returns false
        // instead of a meaningless 0.
        if (rciBits > 0)
            mLayout[kRci] = { "RCI", 0, static_cast<unsigned>(rciBits), true };
        break;
    case 4:
    case 6:
        mLayout[kFid] = { "Client FID", 19, 7, true };
        mLayout[kSmt] = { "SMT", 18, 1, true };
        mLayout[kLcl] = { "LCL", 17, 1, true };
        mLayout[kPvt] = { "PVT", 16, 1, true };
        // The 16 bits that hold DOC and RCI on channels 0 and 2 are divided differently here: the
        // server FID takes bits 9 to 15, and SID shares the lower nine with RCI. With two RCI bits
        // SID is bits 2 to 8, with none bits 0 to 8.
        mLayout[kServerFid] = { "NID: Server FID", 9, 7, true };
        mLayout[kSid]
            = { "NID: SID", static_cast<unsigned>(rciBits), 9u - static_cast<unsigned>(rciBits), false };
        if (rciBits > 0)
            mLayout[kRci] = { "NID: RCI", 0, static_cast<unsigned>(rciBits), true };
        break;
    case 3:
        // Only version 3 divides this channel into addresses and ports (7 + 7 + 6 + 6 = 26 bits);
        // otherwise the same bits form one reserved block.
        if (IsVersion3()) {
            mLayout[kSourceAddress] = { "Src Adr", 19, 7, false };
            mLayout[kDestinationAddress] = { "Dst Adr", 12, 7, false };
            mLayout[kSourcePort] = { "Src Port", 6, 6, false };
            mLayout[kDestinationPort] = { "Dst Port", 0, 6, false };
        } else {
            mLayout[kReserved] = { "Reserved", 0, 26, false };
        }
        break;
    case 5:
        mLayout[kUdcData] = { "UDC Data", 0, 26, false };
        break;
    case 7:
        mLayout[kFmcData] = { "FMC Data", 0, 26, false };
        break;
    // Reached by channel 1 only, because lcc is masked to 0 through 7 and the other values have
    // their own cases.
    default:
        mLayout[kReserved] = { "Reserved", 0, 26, false };
        break;
    }
}

bool Arinc825Id::GetFieldValue(int kind, std::uint32_t& value) const
{
    const auto it = mLayout.find(kind);
    if (it == mLayout.end())
        return false;
    // For 0x08500000 the channel is 2 and FID starts at bit 19: the shift gives 0x10A, and the
    // 7-bit mask removes the channel's part and leaves 10.
    value = (mId >> it->second.lowBit) & widthMask(it->second.width);
    return true;
}

bool Arinc825Id::SetFieldValue(int kind, std::uint32_t value)
{
    const auto it = mLayout.find(kind);
    if (it == mLayout.end())
        return false;
    const std::uint32_t mask = widthMask(it->second.width) << it->second.lowBit;
    // The value is masked after the shift, so excess bits are dropped instead of spilling into the
    // neighbouring field: 130 written to a 7-bit field becomes 2. FieldValueFits tells beforehand
    // whether that would happen.
    mId = (mId & ~mask) | ((value << it->second.lowBit) & mask);
    // A new channel keeps the lower 26 bits but gives them new meaning; going from 0 to 4 turns
    // RSD at bit 18 into SMT. When several fields are set, LCC has to come first, or kinds that
    // exist only in the new layout are refused.
    if (kind == kLcc)
        RebuildLayout();
    return true;
}

bool Arinc825Id::GetFieldName(int kind, std::string& name) const
{
    const auto it = mLayout.find(kind);
    if (it == mLayout.end())
        return false;
    name = it->second.name;
    return true;
}

std::vector<int> Arinc825Id::GetFieldKinds() const
{
    std::vector<int> kinds;
    for (const auto& entry : mLayout)
        kinds.push_back(entry.first);
    return kinds;
}

// False has two causes: a missing field leaves largest untouched, while a value that is too big
// still sets it. With two RCI bits SID is 7 wide, so 127 fits, and 128 gives false with largest at
// 127.
bool Arinc825Id::FieldValueFits(int kind, std::uint32_t value, std::uint32_t& largest) const
{
    const auto it = mLayout.find(kind);
    if (it == mLayout.end())
        return false;
    largest = widthMask(it->second.width);
    return value <= largest;
}

bool Arinc825Id::IsNamedField(int kind) const
{
    const auto it = mLayout.find(kind);
    return it != mLayout.end() && it->second.named;
}

// Works from the kind alone and not from the current layout, so kFunctionCode and fields of other
// channels get their tables too. Clearing first means a reused table keeps no names of an earlier
// kind.
void Arinc825Id::GetValueNames(int kind, NameTable& table) const
{
    table.clear();
    switch (kind) {
    case kLcc:
        for (std::uint32_t v = 0; v < std::size(kChannels); ++v)
            table[v] = kChannels[v];
        if (IsVersion3())
            table[3] = "DMC - Directed Message Channel";
        break;
    case kFid:
    case kFunctionCode:
    case kServerFid:
        for (std::uint32_t v = 0; v < std::size(kFunctionCodes); ++v)
            table[v] = kFunctionCodes[v];
        break;
    case kRsdFsb:
    case kLcl:
    case kPvt:
        table = { { 0, "Off" }, { 1, "On" } };
        break;
    case kSmt:
        table = { { 0, "Node Service Response" }, { 1, "Node Service Request" } };
        break;
    case kRci:
        // These conditions mirror the RCI width in RebuildLayout and must change with it: one bit
        // in version 3 gives two names, two bits or another version gives four, and version 3
        // without redundancy bits gives none.
        if (mRedundancyBits >= 1 || !IsVersion3()) {
            table[0] = "Redundancy Channel A";
            table[1] = "Redundancy Channel B";
        }
        if (mRedundancyBits >= 2 || !IsVersion3()) {
            table[2] = "Redundancy Channel C";
            table[3] = "Redundancy Channel D";
        }
        break;
    default:
        break;
    }
}

// Builds the kind's whole table for a single lookup, 128 entries for a function code. To name many
// values of one kind, fetch the table once with GetValueNames.
void Arinc825Id::GetValueName(int kind, std::uint32_t value, std::string& name) const
{
    NameTable table;
    GetValueNames(kind, table);
    const auto it = table.find(value);
    name = it == table.end() ? std::string() : it->second;
}

void Arinc825Id::AddArinc825Rows(IdentifierRows& rows) const
{
    if (mLayout.empty()) {
        rows.emplace_back("ARINC825 CAN-ID", FormatIdentifierNumber(mId));
        return;
    }
    // Row order comes from the enum numbers, which run from the high bits to the low ones in each
    // layout. Renumbering the kinds would reorder the rows.
    for (const auto& [kind, field] : mLayout) {
        std::uint32_t value = 0;
        // The result needs no check, as the kind comes from the same map the lookup searches.
        GetFieldValue(kind, value);
        std::string text = FormatIdentifierNumber(value);
        // Fields such as DOC and SID show the number alone; an FID of 10 is followed by " - Flight
        // Controls".
        if (field.named) {
            std::string name;
            GetValueName(kind, value, name);
            if (!name.empty())
                text += " - " + name;
        }
        rows.emplace_back(field.name, text);
    }
}

void AddArinc429LabelRow(std::uint32_t id, IdentifierRows& rows)
{
    // A 32-bit value has at most 11 octal digits, so with the "o" and the terminator 13 characters
    // are enough. 0xFF becomes "377o".
    char text[24];
    std::snprintf(text, sizeof text, "%oo", id);
    rows.emplace_back("Label:", text);
}

} // namespace editor
