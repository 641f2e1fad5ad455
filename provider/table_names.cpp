/*
 * Recognises current and retired table names, and command texts that select a whole table. Bare
 * names must match exactly, case included; only the SELECT form is folded to upper case before
 * comparing.
 */
#include "provider/table_names.h"

#include <string>

namespace provider {

namespace {

std::u16string upper(std::u16string_view text)
{
    std::u16string result(text);
    // 0xE9 becomes 0xC9, for example; 0xFF stays, as its capital lies outside Latin-1.
    for (char16_t& c : result) {
        // Letters of the Latin-1 range: ASCII and the accented ones (not the division sign).
        if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<char16_t>(c - 0x20);
    }
    return result;
}

} // namespace

bool IsTableName(std::u16string_view text, VSigbaseTableId table)
{
    return text == SigbaseTable(table).name;
}

std::optional<VSigbaseTableId> FindTableByName(std::u16string_view text)
{
    for (const VSigbaseTableInfo& table : SigbaseTables()) {
        if (IsTableName(text, table.id))
            return table.id;
    }
    return std::nullopt;
}

bool MatchesCommandText(std::u16string_view commandText, std::u16string_view name)
{
    if (commandText == name)
        return true;
    // Spacing must match exactly: "select * from sgb_node" matches Sgb_Node, but a doubled space
    // or a trailing semicolon makes it fail.
    std::u16string query = u"SELECT * FROM ";
    query += name;
    return upper(query) == upper(commandText);
}

bool IsRetiredTableName(std::u16string_view text)
{
    static constexpr std::u16string_view retired[] = { u"Sgb_Db_Info", u"Sgb_Vehicle", u"Sgb_Vehicle_Network",
        u"Sgb_Vehicle_ECU", u"Sgb_Node_TxSig", u"Sgb_Node_RxSig", u"Sgb_VT_Entries", u"Sgb_Versioninfo" };
    for (std::u16string_view name : retired) {
        if (text == name)
            return true;
    }
    return false;
}

} // namespace provider
