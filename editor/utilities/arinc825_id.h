// ARINC 825 identifiers: the fields of a 29-bit CAN identifier, laid out by its logical communication
// channel (LCC, bits 26-28), with the names of their values.
#pragma once

#include "editor/utilities/identifier_rows.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace editor {

class Arinc825Id
{
public:
    /// Field kinds.
    enum : int {
        kLcc = 1,
        kFid = 2, ///< "Source FID" or "Client FID"
        kFunctionCode = 3, ///< names only, in no layout
        kRsdFsb = 4,
        kSmt = 5,
        kLcl = 6,
        kPvt = 7,
        kDoc = 8,
        kServerFid = 9,
        kSid = 10,
        kRci = 11,
        kFmcData = 12,
        kUdcData = 13,
        kReserved = 14,
        kSourceAddress = 15,
        kDestinationAddress = 16,
        kSourcePort = 17,
        kDestinationPort = 18,
    };

    struct Field
    {
        std::string name;
        unsigned lowBit = 0;
        unsigned width = 0;
        bool named = false;
    };
    using NameTable = std::map<std::uint32_t, std::string>;

    /// version: 3 for ARINC 825 version 3, anything else for ARINC 825; redundancyBits: 0, 1 or 2.
    Arinc825Id(std::uint32_t id, int version, int redundancyBits);

    /// Sets the identifier and lays out its fields by its channel.
    void SetId(std::uint32_t id);
    std::uint32_t GetId() const { return mId; }

    /// False when the layout has no such field.
    bool GetFieldValue(int kind, std::uint32_t& value) const;
    /// Writes the value's low bits into the field, keeping the other bits; a new channel lays the
    /// fields out anew. False when the layout has no such field.
    bool SetFieldValue(int kind, std::uint32_t value);
    bool GetFieldName(int kind, std::string& name) const;
    /// The kinds of the layout in ascending order.
    std::vector<int> GetFieldKinds() const;
    /// Gives the field's largest value and whether the value is not above it; false when there is no
    /// such field.
    bool FieldValueFits(int kind, std::uint32_t value, std::uint32_t& largest) const;
    /// Whether the field's values have names (false when there is no such field).
    bool IsNamedField(int kind) const;
    /// The name of a value from the kind's table, or the empty text.
    void GetValueName(int kind, std::uint32_t value, std::string& name) const;
    /// The kind's table (empty for kinds without names).
    void GetValueNames(int kind, NameTable& table) const;

    /// Appends a row per field: its name and its value in the number format, followed by " - " and
    /// the value's name where it has one.
    void AddArinc825Rows(IdentifierRows& rows) const;

private:
    void RebuildLayout();
    bool IsVersion3() const { return mVersion == 3; }

    std::uint32_t mId = 0;
    std::map<int, Field> mLayout;
    int mVersion = 2;
    int mRedundancyBits = 0;
};

/// Appends the row "Label:" with the identifier in octal followed by "o".
void AddArinc429LabelRow(std::uint32_t id, IdentifierRows& rows);

} // namespace editor
