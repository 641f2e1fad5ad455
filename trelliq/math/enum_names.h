// Name tables of the enumerations of the math and log-data code: text to number and back, and the
// archiving of an enumeration by its name.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "vork/base/string.h"

namespace vork {
class Archive;
}

/// Texts to 32-bit values, compared exactly (case-sensitive), plus the pairs in the order added.
class EnumNameTable
{
public:
    /// Sets the map entry (an existing text takes the new value) and appends the pair.
    EnumNameTable& add(const vork::String& text, std::int32_t value);

    /// The value of a text, or fallback when the table has no such text.
    std::int32_t valueOf(const vork::String& text, std::int32_t fallback = 0) const;
    /// Whether the table has the text.
    bool contains(const vork::String& text) const;
    /// The first text in map order whose value is the value; empty when none has it.
    vork::String textOf(std::int32_t value) const;
    const std::vector<std::pair<vork::String, std::int32_t>>& pairs() const { return pairs_; }

private:
    std::map<std::wstring, std::int32_t> map_;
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
const EnumNameTable& rawSampleTypeNames();

/// Exchanges an enumeration with the archive: a binary archive holds the 32-bit value; a text
/// archive holds the text as the named element (saving a value no text has writes an empty text;
/// loading a text the table does not have gives 0). Loading a missing element leaves the value.
void archiveEnumByName(
    vork::Archive& archive, const wchar_t* name, std::int32_t& value, const EnumNameTable& table);
