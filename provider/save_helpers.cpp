/*
 * Turns row values into attribute values and list entries, parses multiplexor range texts, makes
 * the signal attribute definitions of nodes and finds a message's multiplexor switch. A row value
 * becomes a VSigbaseRowValue, whose get() lends its text to the setters; the setter for a record's
 * list then makes its own heap copy. ComposeAmbiguityWarning and CreateNodeTimeoutDef share the
 * limit of 31 characters: the first predicts which names become equal once the second has cut
 * them. The maps and caches belong to the callers and are keyed by record address, so the records
 * must stay in place while these are in use.
 */
#include "provider/save_helpers.h"

#include "provider/diagnostics.h"
#include "provider/row_save.h"

#include "platform/ui/ui.h"
#include "zorov/core/heap.h"
#include "zorov/db/write_manager.h"

#include <cstring>

namespace provider {

namespace {

constexpr char kSource[] = "SigbasePpEmulation";

// Reads one decimal number after leading spaces and stops at the first character that is not a
// digit, so " 12 " gives 12 and "" gives 0. It fails only for a number above 0xFFFFFFFF, and value
// is then left untouched.
bool readNumber(std::string_view text, std::uint32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::uint64_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Testing after each digit keeps the 64-bit sum far from overflow, however long the digit
        // string is.
        if (number > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<std::uint32_t>(number);
    return true;
}

} // namespace

bool ParseMultiplexorValues(std::string_view text, VMultiplexorRanges& ranges)
{
    if (text.find_first_not_of("0123456789-; ") != std::string_view::npos)
        return false;
    // Ranges are collected here first, so that a failure in a later piece leaves the caller's list
    // as it was.
    VMultiplexorRanges parsed;
    std::size_t start = 0;
    // The last piece has end == text.size(), which sets start one past the size and ends the loop.
    // An empty text makes one pass with an empty piece and succeeds without adding a range.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::uint32_t from = 0;
            std::uint32_t to = 0;
            const std::size_t dash = piece.find('-');
            if (dash == std::string_view::npos) {
                if (!readNumber(piece, from))
                    return false;
                // A piece without a dash is a range of one value: "5" becomes (5, 5).
                to = from;
            } else if (!readNumber(piece.substr(0, dash), from) || !readNumber(piece.substr(dash + 1), to)) {
                return false;
            }
            parsed.emplace_back(from, to);
        }
        start = end + 1;
    }
    ranges.insert(ranges.end(), parsed.begin(), parsed.end());
    return true;
}

std::string ComposeAmbiguityWarning(const std::set<std::string>& names, std::int32_t prefixLen)
{
    SigbaseCheck(prefixLen < 32 - 1, "prefixLen < 32 - 1", kSource, __LINE__);
    // The prefix and the name share 31 characters. With a prefix of 18, 13 characters of the name
    // count; the largest allowed prefix, 30, still leaves one.
    const auto significant = static_cast<std::size_t>(31 - prefixLen);
    std::map<std::string, std::string> firstOfCut;
    std::set<std::string> ambiguous;
    for (const std::string& name : names) {
        const std::string cut = name.substr(0, significant);
        // The map keeps the first name seen for each cut. When another name has the same cut,
        // emplace adds nothing and returns the first entry, so both names can be listed; the set
        // absorbs the first name when a third one collides.
        auto [it, added] = firstOfCut.emplace(cut, name);
        if (!added) {
            ambiguous.insert(it->second);
            ambiguous.insert(name);
        }
    }
    if (ambiguous.empty())
        return {};
    std::string text = "The following names will lead to ambiguous names \nfor attribute-definitions (e.g. "
                       "'GenSigTimeoutTime_...'): \n";
    for (const std::string& name : ambiguous)
        text += "- " + name + "\n";
    text += "This may lead to an invalid dbc-File!\n";
    return text;
}

void CheckAmbiguousAttrNames(
    const std::set<std::string>& names, std::int32_t prefixLen, const std::string& networkName)
{
    const std::string text = ComposeAmbiguityWarning(names, prefixLen);
    if (!text.empty())
        platform::ui::messageBox(text, "Warning for network: " + networkName, platform::ui::MB_OK);
}

VSigbaseRowValue::VSigbaseRowValue(const attr_def& definition, double number, const char* text)
    : mString(definition.dtyp == kDtypString)
    , mNumber(number)
{
    // Row texts end their lines with CR LF, library texts with LF.
    if (mString) {
        // Drops each CR, so "a\r\nb" becomes "a\nb". A null text counts as empty, so get() returns
        // a valid pointer for a STRING definition in that case too.
        for (const char* c = text ? text : ""; *c; ++c) {
            if (*c != '\r')
                mText += *c;
        }
    }
}

// For a string, the result points into mText: it must be used or copied while this object lives
// and must not be freed or written through. Only the member that matches the definition's type is
// set.
sig_db_attr_value_t VSigbaseRowValue::get() const
{
    sig_db_attr_value_t value;
    if (mString)
        value.text = const_cast<char*>(mText.c_str());
    else
        value.number = mNumber;
    return value;
}

void SetAttrValueFromRow(const char* dbName, const attr_def& definition, const VSigbaseRowValue& value,
    SigbaseWriteManager& manager)
{
    manager.SetAttrValue(dbName, definition.name, value.get());
}

void SetRecordAttrValue(SigbaseWriteManager& manager, const char* dbName, attr*& values, const char* attrName,
    sig_db_attr_value_t value)
{
    attr* target = nullptr;
    for (attr* item = values; item; item = item->next) {
        // Entries without a definition are skipped, as they have no name to compare.
        if (item->def && std::strncmp(item->def->name, attrName, kSigDbNameMax) == 0) {
            target = item;
            break;
        }
    }
    if (!target) {
        // The lookup goes through the base class and its result is held as const; the entry's def
        // field needs the const_cast below.
        const attr_def* definition
            = static_cast<SigbaseManager&>(manager).GetAttrDefinition(attrName, dbName);
        if (!definition)
            return;
        target = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
        SigbaseCheck(target != nullptr, "newAttr != 0", kSource, __LINE__);
        target->def = const_cast<attr_def*>(definition);
        // The entry is raw memory. The null makes sure that the string branch below does not hand
        // an indeterminate pointer to sig_db_mfree.
        target->value.text = nullptr;
        target->next = values;
        values = target;
    }
    if (target->def->dtyp == kDtypString) {
        // The copy is made before the old text is freed, so value.text may even point to the text
        // being replaced. A null text is stored as null.
        char* copy = value.text ? sig_db_strdup(value.text) : nullptr;
        SigbaseCheck(copy != nullptr || !value.text, "attrVal.sval", kSource, __LINE__);
        sig_db_mfree(target->value.text);
        target->value.text = copy;
    } else {
        target->value = value;
    }
}

// Unlike SetRecordAttrValue, this does not look for an existing value of the same name: each call
// adds an entry. A null string is stored as an empty one, and the list head changes only once the
// entry is complete.
void PrependRelationAttr(SigbaseWriteManager& manager, const char* dbName, const char* attrName,
    sig_db_attr_value_t value, attr*& list)
{
    SigbaseCheck(dbName != nullptr, "dbName", kSource, __LINE__);
    attr_def* definition = manager.GetAttrDefinition(attrName, dbName);
    SigbaseCheck(definition != nullptr, "attrDef != 0", kSource, __LINE__);
    auto* entry = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
    SigbaseCheck(entry != nullptr, "newAttr != 0", kSource, __LINE__);
    entry->def = definition;
    if (definition->dtyp == kDtypString) {
        const char* text = value.text ? value.text : "";
        const std::size_t length = std::strlen(text);
        auto* copy = static_cast<char*>(sig_db_malloc(length + 1));
        SigbaseCheck(copy != nullptr, "newAttr->value.sval != 0", kSource, __LINE__);
        std::memcpy(copy, text, length + 1);
        entry->value.text = copy;
    } else {
        entry->value = value;
    }
    entry->next = list;
    list = entry;
}

bool CreateNodeTimeoutDef(const symblk& node, std::map<const symblk*, attr_def*>& definitions,
    const std::string& prefix, VSigbaseTableRowAttrDef& attrDefRow, SigbaseWriteManager& manager,
    const char* dbName, bool compatible)
{
    // The node's address is the key, so a second call for the same node creates nothing and leaves
    // the first definition as it is.
    if (definitions.count(&node))
        return false;
    std::string name = prefix + (node.name ? node.name : "");
    // With a prefix of 18 characters and a node name of 20, the 38 characters are cut to 31, which
    // keeps 13 of the node name.
    if (name.size() > 31)
        name.resize(31);
    attr_def* definition = manager.CreateAttrDefinition(dbName, ~0u);
    SigbaseCheck(definition != nullptr, "pSigbaseLibAttrDef != 0", kSource, __LINE__);
    // The row is copied first because it describes the general definition; the object type and the
    // name set afterwards must override what came from it.
    GetValue(attrDefRow, *definition, compatible);
    definition->obj = kObjSignal;
    // Clearing the whole field removes the rest of a longer earlier name and leaves zeros after
    // the copied characters, since memcpy brings no terminator.
    std::memset(definition->name, 0, sizeof definition->name);
    std::memcpy(definition->name, name.c_str(), name.size());
    definitions.emplace(&node, definition);
    return true;
}

sigblk* GetMessageMultiplexor(std::unordered_map<const msgblk*, sigblk*>& cache, const msgblk& message)
{
    if (auto it = cache.find(&message); it != cache.end())
        return it->second;
    sigblk* found = nullptr;
    for (sigblk* signal = message.signals; signal; signal = signal->next) {
        if ((signal->flags & kSigFlagMultiplexor) && !signal->multiplexor && !signal->mux_ranges) {
            found = signal;
            break;
        }
    }
    // A null result is cached as well, so a message without a switch is not searched again. A
    // cached answer is not refreshed if the message's signals change later.
    cache.emplace(&message, found);
    return found;
}

} // namespace provider
