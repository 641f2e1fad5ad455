// Small operations of the save that belong to no single table: attribute values from value rows,
// relation values, the per-node signal attribute definitions of the compatible format and the warning
// about node names they make ambiguous, multiplexor range texts, and a message's multiplexor switch.
#pragma once

#include "provider/table_rows.h"

#include "zorov/core/records.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class SigbaseWriteManager;

namespace provider {

using VMultiplexorRanges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

/// Appends the ranges of a Multiplexor_Values text ("1-3;5" gives (1, 3) and (5, 5)); empty pieces are
/// skipped, a side without digits reads 0. False, with nothing appended, for a character other than
/// digits, "-", ";" and space, or a number beyond 32 bits.
bool ParseMultiplexorValues(std::string_view text, VMultiplexorRanges& ranges);

/// The text of the warning about names that agree in their first 31 - prefixLen characters (each
/// listed once, sorted), or the empty text when there are none. prefixLen is at most 30.
std::string ComposeAmbiguityWarning(const std::set<std::string>& names, std::int32_t prefixLen);
/// Shows that warning (OK only, titled "Warning for network: " and the network name) when there is
/// one; the save goes on either way.
void CheckAmbiguousAttrNames(
    const std::set<std::string>& names, std::int32_t prefixLen, const std::string& networkName);

/// The value of an attribute value row for a definition: String_Value (without carriage returns) for a
/// STRING definition, Num_Value for any other.
class VSigbaseRowValue
{
public:
    template <class Row>
    VSigbaseRowValue(const attr_def& definition, const Row& row)
        : VSigbaseRowValue(definition, row.mNumValue, row.mStringValue)
    {
    }
    VSigbaseRowValue(const attr_def& definition, double number, const char* text);
    sig_db_attr_value_t get() const;

private:
    bool mString;
    double mNumber;
    std::string mText;
};

/// Sets the value of the definition named attrName (first 32 characters) on a record of database
/// dbName, as the write manager's SetAttrValue does: an existing value of that name is replaced, else
/// a new one goes to the head of the list; a STRING value gets its own heap copy. Nothing happens when
/// the database has no such definition. (The write manager would first search every list for the
/// record's database.)
void SetRecordAttrValue(SigbaseWriteManager& manager, const char* dbName, attr*& values, const char* attrName,
    sig_db_attr_value_t value);
template <class Record>
void SetRecordAttrValue(SigbaseWriteManager& manager, const char* dbName, Record& record,
    const char* attrName, sig_db_attr_value_t value)
{
    SetRecordAttrValue(manager, dbName, record.attrs, attrName, value);
}

/// Sets the definition's value, taken from a Sgb_Attribute_Value or Sgb_AttributeRel_Value row, on the
/// network dbName, or on a node, message, signal or environment variable of it.
void SetAttrValueFromRow(const char* dbName, const attr_def& definition, const VSigbaseRowValue& value,
    SigbaseWriteManager& manager);
template <class Record>
void SetAttrValueFromRow(Record& target, const attr_def& definition, const VSigbaseRowValue& value,
    SigbaseWriteManager& manager, const char* dbName)
{
    SetRecordAttrValue(manager, dbName, target.attrs, definition.name, value.get());
}

/// Puts a value of the definition named attrName (which must exist in dbName) at the head of a
/// relation's value list; a STRING value gets its own heap copy.
void PrependRelationAttr(SigbaseWriteManager& manager, const char* dbName, const char* attrName,
    sig_db_attr_value_t value, attr*& list);

/// Makes the signal attribute definition prefix + the node's name (cut to 31 characters), copied from
/// the definition row, unless the map holds one for the node already. True when it made one.
bool CreateNodeTimeoutDef(const symblk& node, std::map<const symblk*, attr_def*>& definitions,
    const std::string& prefix, VSigbaseTableRowAttrDef& attrDefRow, SigbaseWriteManager& manager,
    const char* dbName, bool compatible);

/// The message's multiplexor switch: its first signal with the multiplexor bit that is neither
/// switched nor ranged itself, or null; answers are kept in the cache.
sigblk* GetMessageMultiplexor(std::unordered_map<const msgblk*, sigblk*>& cache, const msgblk& message);

} // namespace provider
