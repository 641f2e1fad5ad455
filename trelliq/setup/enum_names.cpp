// The enumeration name tables and archiving by name.
#include "trelliq/setup/enum_names.h"

#include "vork/stream/archive.h"

#include <algorithm>
#include <cwctype>

bool EnumNameTable::Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    if (!ignoreCase)
        return a < b;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::wint_t x = std::towlower(static_cast<std::wint_t>(a[i]));
        const std::wint_t y = std::towlower(static_cast<std::wint_t>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

EnumNameTable& EnumNameTable::add(const vork::String& text, std::int32_t value)
{
    map_[text.ToStdWstring()] = value;
    pairs_.emplace_back(text, value);
    return *this;
}

std::int32_t EnumNameTable::valueOf(const vork::String& text, std::int32_t fallback) const
{
    const auto it = map_.find(text.ToStdWstring());
    return it == map_.end() ? fallback : it->second;
}

bool EnumNameTable::findValue(const vork::String& text, std::int32_t& out) const
{
    const auto it = map_.find(text.ToStdWstring());
    out = it == map_.end() ? 0 : it->second;
    return it != map_.end();
}

bool EnumNameTable::nameOf(std::int32_t value, vork::String& out) const
{
    for (const auto& [text, v] : map_) {
        if (v == value) {
            out = vork::String(text);
            return true;
        }
    }
    out = vork::String();
    return false;
}

std::vector<std::pair<vork::String, std::int32_t>> EnumNameTable::byText() const
{
    std::vector<std::pair<vork::String, std::int32_t>> out;
    out.reserve(map_.size());
    for (const auto& [text, v] : map_)
        out.emplace_back(vork::String(text), v);
    return out;
}

bool EnumNameTable::contains(const vork::String& text) const
{
    return map_.count(text.ToStdWstring()) != 0;
}

vork::String EnumNameTable::textOf(std::int32_t value) const
{
    for (const auto& [text, v] : map_)
        if (v == value)
            return vork::String(text);
    return vork::String();
}

const EnumNameTable& turnDirectionNames()
{
    static const EnumNameTable table
        = EnumNameTable().add(L"Straight", 0).add(L"Left Turn", 1).add(L"Right Turn", 2);
    return table;
}

namespace {

EnumNameTable caseless()
{
    return EnumNameTable(EnumNameTable::Compare::IgnoreCase);
}

} // namespace

const EnumNameTable& gaugeDirectionNames()
{
    static const EnumNameTable table = caseless().add(L"Right", 0).add(L"Left", 1).add(L"Up", 2).add(L"Down", 3);
    return table;
}

const EnumNameTable& alarmModeNames()
{
    static const EnumNameTable table = caseless().add(L"Normal", 0).add(L"Alarm", 1).add(L"Direct", 2);
    return table;
}

const EnumNameTable& alarmModeWithLimitNames()
{
    static const EnumNameTable table
        = caseless().add(L"Normal", 0).add(L"Limit", 1).add(L"Alarm", 2).add(L"Direct", 3);
    return table;
}

const EnumNameTable& horizontalAlignmentNames()
{
    static const EnumNameTable table = caseless().add(L"Left", 0).add(L"Centre", 1).add(L"Right", 2);
    return table;
}

const EnumNameTable& matchModeNames()
{
    static const EnumNameTable table = caseless().add(L"Any", 0).add(L"All", 1);
    return table;
}

const EnumNameTable& screenLibrarySortNames()
{
    static const EnumNameTable table = caseless()
                                           .add(L"None", 0)
                                           .add(L"NameAsc", 1)
                                           .add(L"NameDesc", 2)
                                           .add(L"DateAsc", 3)
                                           .add(L"DateDesc", 4)
                                           .add(L"FileNameAsc", 5)
                                           .add(L"FileNameDesc", 6);
    return table;
}

const EnumNameTable& channelListSortNames()
{
    static const EnumNameTable table = caseless().add(L"None", 0).add(L"Ascending", 1).add(L"Descending", 2);
    return table;
}

const EnumNameTable& sortOrderNames()
{
    static const EnumNameTable table
        = EnumNameTable().add(L"None", 0).add(L"Ascending", 1).add(L"Descending", 2);
    return table;
}

const EnumNameTable& filterKindNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"None", 0)
                                           .add(L"Average", 1)
                                           .add(L"Lowpass", 2)
                                           .add(L"Highpass", 3)
                                           .add(L"Bandpass", 4)
                                           .add(L"Bandstop", 5)
                                           .add(L"Guassian", 6);
    return table;
}

const EnumNameTable& declickKindNames()
{
    static const EnumNameTable table = EnumNameTable().add(L"None", 0).add(L"Declick", 1);
    return table;
}

const EnumNameTable& interpolationNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"Undefined", -1)
                                           .add(L"Default", -2)
                                           .add(L"MultiSelect", -3)
                                           .add(L"Hold", 0)
                                           .add(L"Linear", 1)
                                           .add(L"Cosine", 2)
                                           .add(L"Cubic", 3);
    return table;
}

const EnumNameTable& byteOrderNames()
{
    static const EnumNameTable table = EnumNameTable().add(L"Not Set", 0).add(L"Retain", 1).add(L"Swap", 2);
    return table;
}

const EnumNameTable& numberFormatNames()
{
    static const EnumNameTable table
        = EnumNameTable().add(L"Not Set", 0).add(L"Unsigned", 1).add(L"Signed", 2).add(L"Float", 3);
    return table;
}

const EnumNameTable& lapKindNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"Undefined", -1)
                                           .add(L"Power", 0)
                                           .add(L"Hand", 1)
                                           .add(L"Record", 2)
                                           .add(L"Custom", 3)
                                           .add(L"Looped", 4)
                                           .add(L"Overrun", 5)
                                           .add(L"OverrunReset", 6)
                                           .add(L"Beacon", 255);
    return table;
}

const EnumNameTable& layerNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"All", -1)
                                           .add(L"Time", -2)
                                           .add(L"Selection", -3)
                                           .add(L"MainLayer", -4)
                                           .add(L"View", -5)
                                           .add(L"Undefined", -6);
    return table;
}

const EnumNameTable& rawSampleTypeNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"-", 0)
                                           .add(L"bool", 17)
                                           .add(L"i8", 129)
                                           .add(L"i16", 130)
                                           .add(L"i24", 131)
                                           .add(L"i32", 132)
                                           .add(L"i64", 136)
                                           .add(L"u8", 1)
                                           .add(L"u16", 2)
                                           .add(L"u24", 3)
                                           .add(L"u32", 4)
                                           .add(L"u64", 8)
                                           .add(L"f32", 68)
                                           .add(L"f64", 72)
                                           .add(L"cc16", 34)
                                           .add(L"cc24", 35)
                                           .add(L"cc32", 36);
    return table;
}

const EnumNameTable& checkKindNames()
{
    static const EnumNameTable table
        = EnumNameTable().add(L"Additive", 0).add(L"CRC", 1).add(L"InNextRegion", 2).add(L"None", 3);
    return table;
}

const EnumNameTable& writeKindNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"ROM", 0)
                                           .add(L"SlowWrite", 1)
                                           .add(L"FastWrite", 2)
                                           .add(L"InstantWrite", 3)
                                           .add(L"Flash", 4);
    return table;
}

const EnumNameTable& comparisonNames()
{
    static const EnumNameTable table = EnumNameTable()
                                           .add(L"Equal", 0)
                                           .add(L"NotEqual", 1)
                                           .add(L"LessOrEqual", 2)
                                           .add(L"GreaterOrEqual", 3)
                                           .add(L"Less", 4)
                                           .add(L"Greater", 5);
    return table;
}

const EnumNameTable& logicOperatorNames()
{
    static const EnumNameTable table = EnumNameTable().add(L"Or", 0).add(L"XOR", 1).add(L"And", 2).add(L"AndNot", 3);
    return table;
}

const EnumNameTable& canPortKindNames()
{
    static const EnumNameTable table = caseless()
                                           .add(L"", -1)
                                           .add(L"COM", 0)
                                           .add(L"GSB", 1)
                                           .add(L"USB", 2)
                                           .add(L"Simulator", 3)
                                           .add(L"FTDI", 4)
                                           .add(L"HID", 5)
                                           .add(L"PCAN", 6)
                                           .add(L"Ethernet", 7)
                                           .add(L"KantrelCAN", 8)
                                           .add(L"DebugCAN", 9)
                                           .add(L"XcpCAN", 10)
                                           .add(L"KvaserCAN", 11)
                                           .add(L"vCAN_UDP", 12)
                                           .add(L"XcpTCP", 13)
                                           .add(L"XcpUDP", 14);
    return table;
}

const EnumNameTable& canFrameKindNames()
{
    static const EnumNameTable table
        = caseless().add(L"Standard", 0).add(L"RTR", 1).add(L"Extended", 2).add(L"Status", 128);
    return table;
}

const EnumNameTable& pcanBitRateNames()
{
    static const EnumNameTable table = caseless()
                                           .add(L"1 MBit/s", 0x0014)
                                           .add(L"800 kBit/s", 0x0016)
                                           .add(L"500 kBit/s", 0x001C)
                                           .add(L"250 kBit/s", 0x011C)
                                           .add(L"125 kBit/s", 0x031C)
                                           .add(L"100 kBit/s", 0x432F)
                                           .add(L"95.238 kBit/s", 0xC34E)
                                           .add(L"83.333 kBit/s", 0x4B14)
                                           .add(L"50 kBit/s", 0x472F)
                                           .add(L"47.619 kBit/s", 0x1414)
                                           .add(L"33.333 kBit/s", 0x1D14)
                                           .add(L"20 kBit/s", 0x532F)
                                           .add(L"10 kBit/s", 0x672F)
                                           .add(L"5 kBit/s", 0x7F7F);
    return table;
}

const EnumNameTable& kvaserBitRateNames()
{
    static const EnumNameTable table = caseless()
                                           .add(L"1 MBit/s", -1)
                                           .add(L"500 kBit/s", -2)
                                           .add(L"250 kBit/s", -3)
                                           .add(L"125 kBit/s", -4)
                                           .add(L"100 kBit/s", -5)
                                           .add(L"83 kBit/s", -8)
                                           .add(L"62 kBit/s", -6)
                                           .add(L"50 kBit/s", -7)
                                           .add(L"10 kBit/s", -9);
    return table;
}

const EnumNameTable& canPortBitRateNames()
{
    static const EnumNameTable table
        = caseless().add(L"1 MBit/s", 3).add(L"500 kBit/s", 7).add(L"250 kBit/s", 15).add(L"125 kBit/s", 31);
    return table;
}

const EnumNameTable& bitGaugeDirectionNames()
{
    static const EnumNameTable table
        = caseless().add(L"Pos 0 Left", 0).add(L"Pos 0 Right", 1).add(L"Pos 0 Top", 2).add(L"Pos 0 Bottom", 3);
    return table;
}

const EnumNameTable& crossHairTypeNames()
{
    static const EnumNameTable table = caseless()
                                           .add(L"Square Block", 0)
                                           .add(L"Round Block", 1)
                                           .add(L"Target", 2)
                                           .add(L"Circle", 3)
                                           .add(L"Square", 4)
                                           .add(L"Diamond", 5)
                                           .add(L"Plus", 6)
                                           .add(L"Open Plus", 7)
                                           .add(L"Times", 8)
                                           .add(L"Corners", 9);
    return table;
}

const EnumNameTable& shapeGaugeShapeNames()
{
    static const EnumNameTable table = caseless().add(L"Rectangle", 1).add(L"Ellipse", 2);
    return table;
}

const EnumNameTable& shapeGaugeThicknessNames()
{
    static const EnumNameTable table = caseless().add(L"Thin", 0).add(L"Thick", 1);
    return table;
}

NameSet::NameSet(std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        names_.insert(name);
}

const NameSet& specialChannelNames()
{
    static const NameSet set { L"EVENT MGR", L"MENU CONTROL" };
    return set;
}

const NameSet& skippedLayoutKeys()
{
    static const NameSet set { L"layout" };
    return set;
}

const NameSet& skippedGaugeNameKeys()
{
    static const NameSet set { L"gauge/name" };
    return set;
}

void archiveEnumByName(
    vork::Archive& archive, const wchar_t* name, std::int32_t& value, const EnumNameTable& table)
{
    if (archive.isBinary()) {
        archive.exchange(value);
        return;
    }
    if (archive.isLoading()) {
        vork::String text;
        if (archive.exchangeElement(name, text))
            value = table.valueOf(text, 0);
        return;
    }
    vork::String text = table.textOf(value);
    archive.exchangeElement(name, text);
}
