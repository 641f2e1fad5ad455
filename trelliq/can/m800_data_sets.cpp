/*
 * Writes an engine data set into the setup for one CAN port, and reads back or removes what is
 * there. apply clears the port, picks the word list and makes a CAN source and a scaled channel
 * for each word; then it adds a channel for each named flag bit and, for data set 1, one for each
 * half of the paired duty cycles. A word's place in the list is stored as its index, so the order
 * of the lists matters. Later steps find the items of earlier ones by name, so the spelling of
 * words and suffixes must agree throughout. The port's sources are the only record of which data
 * set and base id are in use.
 */
#include "trelliq/can/m800_data_sets.h"

#include <cstdio>

#include "trelliq/setup/setup.h"
#include "vork/base/format.h"

namespace {

vork::String wide(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

// The name is also the key scaleItem searches by: 0.1 gives "Zurur x0.100000". With another number
// format, scalers already in a setup would no longer be found and new ones would appear beside
// them.
std::string scaleName(double multiplier)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Zurur x%f", multiplier);
    return buffer;
}

using Words = std::vector<std::pair<std::string, M800DataSets::ScaleIndex>>;

void add(Words& words, std::initializer_list<const char*> names, M800DataSets::ScaleIndex scale)
{
    for (const char* n : names)
        words.emplace_back(n, scale);
}

// Both ends are included, and the pattern must hold exactly one %d: "Digital Input %d Speed" from
// 1 to 4 adds four words and so takes up four indices.
void addNumbered(Words& words, const char* pattern, int first, int last, M800DataSets::ScaleIndex scale)
{
    for (int i = first; i <= last; ++i) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, pattern, i);
        words.emplace_back(buffer, scale);
    }
}

/// Indices 0-23 of both data sets; data set 3 puts its digital input speeds in place of 24-27.
void commonHead(Words& w)
{
    using S = M800DataSets;
    // Inserting, dropping or moving a word here shifts the index of every word after it, in both
    // data sets.
    add(w, { "RPM" }, S::X1);
    add(w, { "Throttle Position", "Manifold Pressure", "Air Temperature", "Engine Temperature" }, S::X01);
    add(w, { "Lambda 1", "Lambda 2" }, S::X0001);
    add(w, { "Exhaust Manifold Pressure", "Mass Air Flow", "Fuel Temperature", "Fuel Pressure", "Oil Temperature",
               "Oil Pressure" },
        S::X01);
    add(w, { "Gear Voltage", "Knock Voltage" }, S::X001);
    add(w, { "Gear Shift Force" }, S::X01);
    add(w, { "Exhaust Temperature 1", "Exhaust Temperature 2" }, S::X1);
    add(w, { "User Channel 1", "User Channel 2", "User Channel 3", "User Channel 4" }, S::X01);
    add(w, { "Battery Voltage" }, S::X001);
    add(w, { "ECU Temperature" }, S::X01);
}

/// Indices 28-43 of both data sets.
void commonMiddle(Words& w)
{
    using S = M800DataSets;
    add(w, { "Drive Speed", "Ground Speed", "Slip", "Aim Slip" }, S::X01);
    add(w, { "Launch RPM" }, S::X1);
    add(w, { "Lambda 1 Short Term Trim", "Lambda 2 Short Term Trim", "Lambda 1 Long Term Trim",
               "Lambda 2 Long Term Trim" },
        S::X01);
    add(w, { "Aim Lambda 1", "Aim Lambda 2" }, S::X0001);
    add(w, { "Fuel Cut Level", "Ignition Cut Level" }, S::X0390625);
    add(w, { "Ignition Advance", "Load Point", "Efficiency Point" }, S::X01);
}

Words dataSet1()
{
    using S = M800DataSets;
    Words w;
    commonHead(w);
    add(w, { "Ground Speed Left", "Ground Speed Right", "Drive Speed Left", "Drive Speed Right" }, S::X01);
    commonMiddle(w);
    // Index 44 onwards. The duty cycle pairs take 45-48, the diagnostic words 56-65 and the status
    // words 66-69, 70 words in all.
    add(w, { "Fuel Used" }, S::X001);
    add(w, { "Auxiliary O/P 1-2 Duty Cycle", "Auxiliary O/P 3-4 Duty Cycle", "Auxiliary O/P 5-6 Duty Cycle",
               "Auxiliary O/P 7-8 Duty Cycle" },
        S::X1);
    add(w, { "Fuel Actual Pulse Width", "Fuel Effective Pulse Width" }, S::X2);
    add(w, { "Fuel Injector Duty Cycle" }, S::X01);
    add(w, { "Gear" }, S::X1);
    add(w, { "Sync Position", "Fuel Comp 1", "Fuel Comp 2" }, S::X01);
    add(w, { "Diagnostic Error Group 1-2", "Diagnostic Error Group 3-4", "Diagnostic Error Group 5-6",
               "Diagnostic Error Group 7-8", "Diagnostic Error Group 9-10", "Diagnostic Error Group 11-12",
               "Diagnostic Error Group 13-14", "Diagnostic Error Group 15-16", "Diagnostic Error Group 17-18",
               "Diagnostic Error Group 19-Status Flags 1" },
        S::X1);
    add(w, { "Status Flags Group 2-3", "Status Flags Group 4-5", "Status Flags Group 6-7", "Status Flags Group 8" },
        S::X1);
    return w;
}

Words dataSet3()
{
    using S = M800DataSets;
    Words w;
    commonHead(w);
    addNumbered(w, "Digital Input %d Speed", 1, 4, S::X01);
    commonMiddle(w);
    add(w, { "Fuel Used" }, S::X1);
    // One word for each output here, at 45-52, so the later words sit at other indices than in
    // data set 1: diagnostics at 60-75 and status at 76-83, 84 words in all.
    addNumbered(w, "Auxiliary O/P %d Duty Cycle", 1, 8, S::X1);
    add(w, { "Fuel Actual Pulse Width", "Fuel Effective Pulse Width" }, S::X2);
    add(w, { "Fuel Injector Duty Cycle", "Gear", "Sync Position", "Fuel Comp 1", "Fuel Comp 2" }, S::X01);
    addNumbered(w, "Diagnostic Error Group %d", 1, 16, S::X1);
    addNumbered(w, "Status Flags Group %d", 1, 8, S::X1);
    return w;
}

// Keeps the order of the lists, because addFlagChannels takes the place of a name in the result as
// its bit number.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> all;
    for (const auto& l : lists)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}

} // namespace

M800DataSets::M800DataSets(Setup& setup)
    : setup_(setup)
    , root_(setup.setupItem())
{
    // The place in this array is the index scaleItem looks up with, so it must keep step with
    // ScaleIndex. The setup items stay null until first needed.
    const double multipliers[] = { 1.0, 0.1, 0.01, 0.001, 0.390625, 0.5, 2.0 };
    for (int i = 0; i < 7; ++i)
        scales_[static_cast<std::size_t>(i)] = Scale { multipliers[i], 0, scaleName(multipliers[i]), nullptr };
    // The byte scales have the same multiplier as the plain x1 scale and differ in gain. They need
    // names of their own, since scaleName(1.0) would make scaleItem find the plain one.
    scales_[UpperByte] = Scale { 1.0, 9, "Zurur x1.0 Upper Byte", nullptr };
    scales_[LowerByte] = Scale { 1.0, 1, "Zurur x1.0 Lower Byte", nullptr };
}

// port_ counts from 0, the name from 1: port 0 gives "_M800_P1". The suffix keeps the same word on
// two ports apart.
std::string M800DataSets::portSuffix() const
{
    return "_M800_P" + std::to_string(port_ + 1);
}

// Moves a standard id up by five bits, cuts to 16 bits and swaps the bytes: 0x100 becomes 0x2000
// and is stored as 0x0020; 0x7FF becomes 0xFFE0 and is stored as 0xE0FF. Extended ids move up by
// three bits instead.
std::uint16_t M800DataSets::canCode(vork::CanId id)
{
    const auto low = static_cast<std::uint16_t>(id & 0xFFFFu);
    const auto scaled = static_cast<std::uint16_t>(low * (canid::isExtended(id) ? 8u : 32u));
    return static_cast<std::uint16_t>((scaled >> 8) | (scaled << 8));
}

std::vector<SetupItemPtr> M800DataSets::portSources() const
{
    std::vector<SetupItemPtr> found;
    const int n = root_->childCount(TID_ZURUR_CAN_SOURCE);
    for (int i = 0; i < n; ++i) {
        SetupItemPtr source = root_->childItem(TID_ZURUR_CAN_SOURCE, i);
        // A source without a stored port reads as 255, which keeps it out of the lists of ports 0,
        // 1 and so on.
        if (source && source->getValueT<std::uint8_t>(VID_CAN_PORT, 255) == port_)
            found.push_back(source);
    }
    return found;
}

// The first source speaks for the port, as apply writes the same number to each. 0 means no data
// set, the same value that makes apply only clear the port.
std::uint8_t M800DataSets::dataSet() const
{
    const std::vector<SetupItemPtr> sources = portSources();
    return sources.empty() ? 0 : sources.front()->getValueT<std::uint8_t>(VID_DATA_TYPE, 0);
}

vork::CanId M800DataSets::baseId() const
{
    const std::vector<SetupItemPtr> sources = portSources();
    if (sources.empty())
        return 0x100;
    const auto code = sources.front()->getValueT<std::uint16_t>(VID_CANCODE, 1);
    // Undoes canCode for a standard id. The cast must come before the shift: 0xE0FF swaps to
    // 0xE0FFE0 in int arithmetic, is cut to 0xFFE0 and gives 0x7FF.
    return static_cast<std::uint16_t>((code >> 8) | (code << 8)) >> 5;
}

// Rewrites the code on the existing sources only; names, channels and links stay as they are, and
// a port without sources is left alone.
void M800DataSets::setBaseId(vork::CanId id)
{
    const std::uint16_t code = canCode(id);
    for (const SetupItemPtr& source : portSources())
        source->insertValueT<std::uint16_t>(VID_CANCODE, code);
}

// Removes the port's sources and each channel whose chain of references leads to one of them,
// including channels that apply did not make. Scalers and bitmasks stay in the setup and are found
// again by name.
void M800DataSets::remove()
{
    root_->childGroup(TID_ZURUR_CAN_SOURCE, true);
    root_->childGroup(TID_OUTPUT, true);
    const std::vector<SetupItemPtr> sources = portSources();
    std::vector<SetupItemPtr> channels;
    const int n = root_->childCount(TID_OUTPUT);
    for (int i = 0; i < n; ++i) {
        SetupItemPtr channel = root_->childItem(TID_OUTPUT, i);
        if (!channel)
            continue;
        // Follows reference 1 upwards. A word channel reaches its source in one step, a flag
        // channel in two, through its word channel. The guard allows at most 63 steps, so
        // references that form a circle cannot hang the loop.
        SetupItemPtr at = channel;
        int guard = 0;
        while (at && at->tid() != TID_ZURUR_CAN_SOURCE && ++guard < 64)
            at = at->getReference(1);
        if (at && at->tid() == TID_ZURUR_CAN_SOURCE
            && std::find(sources.begin(), sources.end(), at) != sources.end())
            channels.push_back(channel);
    }
    // Removal waits until the collecting is done, since it would shift the child indices of the
    // loop above. Channels go before sources, and each item is tested again as an earlier removal
    // may have affected it.
    for (const SetupItemPtr& channel : channels)
        if (channel->isValid())
            channel->remove();
    for (const SetupItemPtr& source : sources)
        if (source->isValid())
            source->remove();
}

// Uses the remembered item while it is still valid, then one of the same name in the setup, and
// creates one only as a last resort. An item found by name is used as it stands; its multiplier
// and gain are not compared. Null when none could be made.
SetupItemPtr M800DataSets::scaleItem(ScaleIndex index)
{
    Scale& scale = scales_[index];
    if (scale.item && scale.item->isValid())
        return scale.item;
    scale.item = root_->findShallowUtf16(TID_SCALAR, VID_NAME, wide(scale.name));
    if (!scale.item) {
        scale.item = root_->appendChild(TID_SCALAR);
        if (scale.item) {
            scale.item->insertUtf16(VID_NAME, wide(scale.name));
            scale.item->insertValueT<double>(VID_MULTIPLIER, scale.multiplier);
            scale.item->insertValueT<std::uint8_t>(VID_GAIN, scale.gain);
            scale.item->insertValueT<std::uint8_t>(VID_SIGNED, 1);
        }
    }
    return scale.item;
}

// Must run before addFlagChannels: entry k holds the item for bit k, so entry 8 is "Zurur Bitmask
// 256" with mask 256. Items already in the setup are shared by all ports.
void M800DataSets::prepareBitmasks()
{
    for (int k = 0; k < 16; ++k) {
        const std::uint32_t mask = std::uint32_t(1) << k;
        const vork::String name = wide("Zurur Bitmask " + std::to_string(mask));
        SetupItemPtr item = root_->findShallowUtf16(TID_BITMASK, VID_NAME, name);
        if (!item) {
            item = root_->appendChild(TID_BITMASK);
            if (item) {
                item->insertUtf16(VID_NAME, name);
                item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, mask);
            }
        }
        bitmasks_[static_cast<std::size_t>(k)] = item;
    }
}

// The source may be a CAN source or another channel, as with flag channels. A null source or
// sensor leaves out that link but still gives a channel.
SetupItemPtr M800DataSets::appendChannel(const std::string& name, SetupItem* source, SetupItem* sensor)
{
    SetupItemPtr channel = root_->appendChild(TID_OUTPUT);
    if (!channel)
        return nullptr;
    channel->insertUtf16(VID_NAME, wide(name));
    channel->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
    // This is the link that remove follows back to the CAN source.
    if (source)
        channel->createReference(1, VID_NAME, source);
    if (sensor)
        channel->createReference(65, VID_NAME, sensor);
    return channel;
}

void M800DataSets::apply(std::uint8_t dataSet, vork::CanId base)
{
    remove();
    // The port is already clear at this point, so data set 0 has nothing more to do.
    switch (dataSet) {
    case 0: return;
    case 1: words_ = dataSet1(); break;
    case 3: words_ = dataSet3(); break;
    default: throw vork::InternalException(vork::String("ZururM800: Unexpected dataset type"));
    }
    prepareBitmasks();
    const std::uint16_t code = canCode(base);
    const std::string suffix = portSuffix();
    // The loop counter becomes the stored index. A word whose source could not be made is skipped
    // without moving the indices of the words after it.
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const auto& [word, scale] = words_[i];
        SetupItemPtr source = root_->appendChild(TID_ZURUR_CAN_SOURCE);
        if (!source)
            continue;
        // "_Raw" tells the source from its channel: on port 0 the first word gives source
        // "RPM_M800_P1_Raw" and channel "RPM_M800_P1". addDutyCycleHalves relies on this ending.
        source->insertUtf16(VID_NAME, wide(word + suffix + "_Raw"));
        source->insertValueT<std::uint8_t>(VID_DATA_TYPE, dataSet);
        source->insertValueT<std::uint8_t>(VID_CAN_PORT, port_);
        source->insertValueT<std::uint16_t>(VID_CANCODE, code);
        source->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(i));
        appendChannel(word + suffix, source.get(), scaleItem(scale).get());
    }
    // Has to follow the loop, because both steps look up by name what the loop created.
    addDiagOutputs(dataSet);
    if (dataSet == 1)
        addDutyCycleHalves();
}

// The place of a name is its bit: the first name gets mask 1, the fourth mask 8, and "-" holds a
// place without making a channel. Each flag channel refers to the word's channel, not to the CAN
// source. Without that channel no flags are added.
void M800DataSets::addFlagChannels(const std::string& word, const std::string& prefix, const std::vector<std::string>& bits)
{
    SetupItemPtr wordChannel = root_->findShallowUtf16(TID_OUTPUT, VID_NAME, wide(word + portSuffix()));
    if (!wordChannel)
        return;
    for (std::size_t k = 0; k < bits.size() && k < bitmasks_.size(); ++k) {
        if (bits[k] == "-")
            continue;
        appendChannel(prefix + bits[k] + portSuffix(), wordChannel.get(), bitmasks_[k].get());
    }
}

void M800DataSets::addDiagOutputs(std::uint8_t dataSet)
{
    const auto diag = [](int a, int b) { return concat({ diagErrorNames(a), diagErrorNames(b) }); };
    const auto stat = [](int a, int b) { return concat({ statusFlagNames(a), statusFlagNames(b) }); };
    if (dataSet == 1) {
        // Two groups share a word, the first in bits 0-7 and the second in bits 8-15: in
        // "Diagnostic Error Group 1-2", TP_ERR gets mask 1 and BARO_ERR mask 256. The text built
        // here must match the word in dataSet1 exactly.
        for (int g = 1; g <= 13; g += 2)
            addFlagChannels("Diagnostic Error Group " + std::to_string(g) + "-" + std::to_string(g + 1), "Diag_",
                diag(g, g + 1));
        addFlagChannels("Diagnostic Error Group 19-Status Flags 1", "Diag_", diagErrorNames(19));
        // A second pass over the same word. Group 0 is eight placeholders, so the names of status
        // group 1 start at bit 8 and do not meet the diagnostic names in bits 6 and 7.
        addFlagChannels("Diagnostic Error Group 19-Status Flags 1", "Stat_", stat(0, 1));
        addFlagChannels("Status Flags Group 2-3", "Stat_", stat(2, 3));
        addFlagChannels("Status Flags Group 4-5", "Stat_", stat(4, 5));
        addFlagChannels("Status Flags Group 6-7", "Stat_", stat(6, 7));
        return;
    }
    // Each group has its own word in data set 3, so its names start at bit 0: BARO_ERR has mask 1
    // here, against 256 in data set 1. Groups not listed keep their word channel but get no flag
    // channels.
    for (int g : { 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14 })
        addFlagChannels("Diagnostic Error Group " + std::to_string(g), "Diag_", diagErrorNames(g));
    for (int g : { 1, 2, 3, 4, 5, 7 })
        addFlagChannels("Status Flags Group " + std::to_string(g), "Stat_", statusFlagNames(g));
}

// Odd outputs take the upper byte and even ones the lower: outputs 5 and 6 both read the pair
// "5-6", 5 through UpperByte and 6 through LowerByte. The resulting channel names are the same as
// in data set 3, and the pair's own channel stays.
void M800DataSets::addDutyCycleHalves()
{
    for (int n = 1; n <= 8; ++n) {
        const int first = (n % 2) ? n : n - 1;
        const std::string pair = "Auxiliary O/P " + std::to_string(first) + "-" + std::to_string(first + 1) + " Duty Cycle";
        // Looks up the raw source, not the pair's channel, so the byte scale is the only one
        // between the source and the new channel.
        SetupItemPtr raw
            = root_->findShallowUtf16(TID_ZURUR_CAN_SOURCE, VID_NAME, wide(pair + portSuffix() + "_Raw"));
        if (!raw)
            continue;
        appendChannel("Auxiliary O/P " + std::to_string(n) + " Duty Cycle" + portSuffix(), raw.get(),
            scaleItem(n % 2 ? UpperByte : LowerByte).get());
    }
}

// One name for each bit, from bit 0 up. The names become part of channel names, so changing one
// changes what the next apply creates. A group without names gives an empty list and so no
// channels.
std::vector<std::string> M800DataSets::diagErrorNames(int group)
{
    switch (group) {
    case 1: return { "TP_ERR", "MAP_ERR", "AT_ERR", "ER_ERR", "LA1_ERR", "LA2_ERR", "EMAP_ERR", "MAF_ERR" };
    case 2: return { "BARO_ERR", "FT_ERR", "FP_ERR", "OT_ERR", "OP_ERR", "LAT_G_ERR", "LONG_G_ERR", "SLIP_V_ERR" };
    case 3:
        return { "GEAR_V_ERR", "KNOCK_ERR", "EGT1_ERR", "EGT2_ERR", "USER1_ERR", "USER2_ERR", "USER3_ERR", "USER4_ERR" };
    case 4: return { "BATV_ERR", "ECUT_ERR", "VERT_G_ERR", "GEAR_FORCE_ERR", "DBW_CONT", "DBW_ERR", "DBW_AIM", "DBW_FB" };
    case 5:
        return { "TP2_ERR", "TPD_ERR", "TPD2_ERR", "DCSERVO_POS_ER", "DCSERVO_CONT", "STEP_SERV_POS_ERR",
            "STEP_SERV_CONT", "STEMP_OMP_CONT" };
    case 6:
        return { "LOW_BAT_ERR", "OVER_BOOST_ERR", "NO_SYNC_ERR", "SYNC_ERR", "NO_REF_ERR", "REF_ERR", "RPM_OVER_ERR",
            "INJ_MAX_DTY_ERR" };
    case 7:
        return { "MEM_ERR", "DELTA_BAT", "LA1_HEATER_ERR", "LA2_HEATER_ERR", "LA1_OVER_TEMP", "LA2_OVER_TEMP",
            "LA1_SENS_ERR", "LA2_SENS_ERR" };
    case 8:
        return { "USER5_ERR", "USER6_ERR", "USER7_ERR", "USER8_ERR", "EGT5_ERR", "EGT6_ERR", "EGT7_ERR", "EGT8_ERR" };
    // The placeholders keep the later names on their bits: RESET_EXT stays at bit 7, mask 128.
    case 9: return { "RESET_TESTMOD", "RESET_SYS", "RESET_NOXTAL", "-", "RESET_HALTMON", "-", "-", "RESET_EXT" };
    case 10: return { "INJ1_ERR", "INJ2_ERR", "INJ3_ERR", "INJ4_ERR", "INJ5_ERR", "INJ6_ERR", "INJ7_ERR", "INJ8_ERR" };
    case 11:
        return { "INJ1_SHORT", "INJ2_SHORT", "INJ3_SHORT", "INJ4_SHORT", "INJ5_SHORT", "INJ6_SHORT", "INJ7_SHORT",
            "INJ8_SHORT" };
    case 12:
        return { "INJ1_OPEN", "INJ2_OPEN", "INJ3_OPEN", "INJ4_OPEN", "INJ5_OPEN", "INJ6_OPEN", "INJ7_OPEN", "INJ8_OPEN" };
    case 13:
        return { "INJ1_PEAK", "INJ2_PEAK", "INJ3_PEAK", "INJ4_PEAK", "INJ5_PEAK", "INJ6_PEAK", "INJ7_PEAK", "INJ8_PEAK" };
    case 14: return { "SYNC_LOW", "SYNC_RNT", "SYNC_TRIG", "SYNC_ARM", "REF_LOW", "REF_RNT", "REF_TRIG", "REF_ARM" };
    // Only the last two bits have names: EGT3_ERR gets mask 64 and EGT4_ERR mask 128.
    case 19: return { "-", "-", "-", "-", "-", "-", "EGT3_ERR", "EGT4_ERR" };
    default: return {};
    }
}

std::vector<std::string> M800DataSets::statusFlagNames(int group)
{
    switch (group) {
    // Pure padding for a word whose lower eight bits are not status flags; it moves "RPM Limit
    // Exceeded" of group 1 to bit 8, mask 256.
    case 0: return std::vector<std::string>(8, "-");
    case 1:
        return { "RPM Limit Exceeded", "Launch Control", "Gear Change Ign Cut", "REF/SYNC Synched", "Closed Loop La 1",
            "Closed Loop La 2", "Lambda 1 Cold", "Lambda 2 Cold" };
    case 2:
        return { "Overrun Boost", "Alternator Off", "Overrun Fuel Cut", "-", "-", "ORB Active", "ORB Table 2 Active" };
    case 3:
        return { "Digital Input 1", "Digital Input 2", "Digital Input 3", "Digital Input 4", "-", "Nitrous",
            "Air Con Request", "Dual RPM Limit" };
    case 4:
        return { "Traction Control Disable", "Clutch", "Logging Enable", "Beacon Mark", "ORB Enable", "GCIC Request",
            "Ignition Switch", "Brake" };
    case 5:
        return { "Shift Down", "Shift Up", "Aux Port/ Spray Bar", "OMP Status", "Spray bar", "Telemetry Control",
            "Power Steer Ovld", "Ground Speed Limit" };
    case 6:
        return { "MDD Shift Light 1", "MDD Shift Light 2", "MDD Shift Light 3", "MDD Shift Light 4",
            "MDD Shift Light 5", "MDD Status", "MDD Warn" };
    // A list may be shorter than its word: addFlagChannels stops at the end of the names and makes
    // no channels for the bits beyond.
    case 7: return { "SW Input 1", "SW Input 2", "SW Input 3", "SW Input 4", "SW Input 5", "SW Input 6" };
    case 8:
        return { "Digital Input 1", "Digital Input 2", "Digital Input 3", "Digital Input 4", "Digital Input 5",
            "Digital Input 6" };
    default: return {};
    }
}
