// Name tables of the enumerations of the math and log-data code: text to number and back, and the
// archiving of an enumeration by its name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "vork/base/string.h"

namespace vork {
class Archive;
}

/// Texts to 32-bit values, compared exactly (case-sensitive) or without regard to case, plus the
/// pairs in the order added.
class EnumNameTable
{
public:
    enum class Compare { Exact, IgnoreCase };
    explicit EnumNameTable(Compare compare = Compare::Exact)
        : map_(Less { compare == Compare::IgnoreCase })
    {
    }

    /// Sets the map entry (an existing text takes the new value) and appends the pair.
    EnumNameTable& add(const vork::String& text, std::int32_t value);

    /// The value of a text, or fallback when the table has no such text.
    std::int32_t valueOf(const vork::String& text, std::int32_t fallback = 0) const;
    /// Whole-text lookup (valueOf with a found flag): stores the value and answers true, or stores 0 and answers false.
    bool findValue(const vork::String& text, std::int32_t& out) const;
    /// The first text in map order naming the value: stored with true, or the empty text with false.
    bool nameOf(std::int32_t value, vork::String& out) const;
    /// Whether the table has the text.
    bool contains(const vork::String& text) const;
    /// The first text in map order whose value is the value; empty when none has it.
    vork::String textOf(std::int32_t value) const;
    const std::vector<std::pair<vork::String, std::int32_t>>& pairs() const { return pairs_; }
    /// The (text, value) pairs in map order: the order of choice lists.
    std::vector<std::pair<vork::String, std::int32_t>> byText() const;

private:
    /// Wide characters compared one by one over the whole length (embedded zeros included).
    struct Less
    {
        bool ignoreCase = false;
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    std::map<std::wstring, std::int32_t, Less> map_;
    std::vector<std::pair<vork::String, std::int32_t>> pairs_;
};

// The process-wide tables, built on first use and only read afterwards (any thread).
const EnumNameTable& turnDirectionNames();
const EnumNameTable& sortOrderNames();
const EnumNameTable& filterKindNames();
const EnumNameTable& declickKindNames();
const EnumNameTable& interpolationNames();
const EnumNameTable& byteOrderNames();
const EnumNameTable& numberFormatNames();
const EnumNameTable& lapKindNames();
const EnumNameTable& layerNames();
/// The text names of the number type codes ("-" 0, "bool" 17, "i8" 129 ... "cc32" 36).
const EnumNameTable& rawSampleTypeNames();
/// Checksum kinds of an ECU description: "Additive" 0, "CRC" 1, "InNextRegion" 2, "None" 3.
const EnumNameTable& checkKindNames();
/// Write kinds of an ECU memory region: "ROM" 0, "SlowWrite" 1, "FastWrite" 2, "InstantWrite" 3,
/// "Flash" 4.
const EnumNameTable& writeKindNames();
/// "Equal" 0, "NotEqual" 1, "LessOrEqual" 2, "GreaterOrEqual" 3, "Less" 4, "Greater" 5.
const EnumNameTable& comparisonNames();
/// "Or" 0, "XOR" 1, "And" 2, "AndNot" 3.
const EnumNameTable& logicOperatorNames();

/// Reserved texts; membership compares exactly (case-sensitive).
class NameSet
{
public:
    NameSet(std::initializer_list<const wchar_t*> names);
    bool contains(const vork::String& name) const { return names_.count(name.ToStdWstring()) != 0; }

private:
    std::set<std::wstring> names_;
};

/// Channel names with flags of their own: "EVENT MGR", "MENU CONTROL".
const NameSet& specialChannelNames();
/// First keys of name-list entries the channel editors pass over: "layout".
const NameSet& skippedLayoutKeys();
/// Second keys of name-list entries the channel editors pass over: "gauge/name".
const NameSet& skippedGaugeNameKeys();

// Tables of the gauge properties, the screen library and the channel lists; names compare without
// regard to case.
/// "Right" 0, "Left" 1, "Up" 2, "Down" 3 (gauge types store the value in one byte).
const EnumNameTable& gaugeDirectionNames();
/// "Normal" 0, "Alarm" 1, "Direct" 2.
const EnumNameTable& alarmModeNames();
/// "Normal" 0, "Limit" 1, "Alarm" 2, "Direct" 3.
const EnumNameTable& alarmModeWithLimitNames();
/// "Left" 0, "Centre" 1, "Right" 2.
const EnumNameTable& horizontalAlignmentNames();
/// "Any" 0, "All" 1.
const EnumNameTable& matchModeNames();
/// "None" 0, "NameAsc" 1, "NameDesc" 2, "DateAsc" 3, "DateDesc" 4, "FileNameAsc" 5, "FileNameDesc" 6.
const EnumNameTable& screenLibrarySortNames();
/// "None" 0, "Ascending" 1, "Descending" 2.
const EnumNameTable& channelListSortNames();

// Tables of the CAN ports and the gauge editors; names compare without regard to case.
/// PC-side port kinds: "" -1, "COM" 0, "GSB" 1 ... "XcpUDP" 14.
const EnumNameTable& canPortKindNames();
/// "Standard" 0, "RTR" 1, "Extended" 2, "Status" 128.
const EnumNameTable& canFrameKindNames();
/// Bit rates of the PCAN interface, each valued by its bit-timing register pair (BTR0 high byte).
const EnumNameTable& pcanBitRateNames();
/// Bit rates of the Kvaser interface, valued by that interface's predefined constants.
const EnumNameTable& kvaserBitRateNames();
/// "1 MBit/s" 3, "500 kBit/s" 7, "250 kBit/s" 15, "125 kBit/s" 31.
const EnumNameTable& canPortBitRateNames();
/// "Pos 0 Left" 0, "Pos 0 Right" 1, "Pos 0 Top" 2, "Pos 0 Bottom" 3 (byte values).
const EnumNameTable& bitGaugeDirectionNames();
/// The ten cross-hair markers, "Square Block" 0 ... "Corners" 9.
const EnumNameTable& crossHairTypeNames();
/// "Rectangle" 1, "Ellipse" 2.
const EnumNameTable& shapeGaugeShapeNames();
/// "Thin" 0, "Thick" 1.
const EnumNameTable& shapeGaugeThicknessNames();

/// Exchanges an enumeration with the archive: a binary archive holds the 32-bit value; a text
/// archive holds the text as the named element (saving a value no text has writes an empty text;
/// loading a text the table does not have gives 0). Loading a missing element leaves the value.
void archiveEnumByName(
    vork::Archive& archive, const wchar_t* name, std::int32_t& value, const EnumNameTable& table);
