/*
 * Converts between a packed J1939 identifier and its separate fields, and runs the rules of the
 * form that edits them. SetIds splits an identifier into mFields, Open turns those into control
 * texts, and PgnLeft and AddressTyped react to edits. ApplyPgn may rewrite fields and controls
 * together, because the PGN decides whether its low byte is an address. Accept reads the texts
 * back into mFields, from which GetId composes the result. SetIds and SetPgMode belong before
 * Open, which works from what they stored.
 */
#include "editor/matrix/j1939_id_form.h"

#include "editor/matrix/internal/c_scan.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/j1939_id.h"

#include <cstdio>

namespace editor {

namespace {

using matrix_detail::ScanHex;
using matrix_detail::ScanInteger;

// Folds ASCII letters only, so other bytes, such as those of UTF-8 text, have to match exactly.
bool equalsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    // Both strings must end together, so "al" does not match "all".
    return i == a.size() && b[i] == '\0';
}

std::string nullText()
{
    return VResString(34139).str();
}

std::string globalText()
{
    return VResString(34140).str();
}

bool isNullText(const std::string& text)
{
    return equalsNoCase(text, nullText().c_str()) || text == "*";
}

} // namespace

J1939IdFields SplitJ1939Identifier(std::uint32_t id)
{
    J1939IdFields fields;
    // For 0x18EF1234 this is 0xEF (239), below 240, so the byte 0x12 is the destination and is
    // masked out of the PGN: source 0x34, PGN 0xEF00, priority 6, data page 0.
    const std::uint32_t pf = (id >> 16) & 0xFF;
    fields.source = id & 0xFF;
    fields.pgn = (id >> 8) & (pf < 240 ? 0x3FF00u : 0x3FFFFu);
    fields.priority = (id >> 26) & 7;
    fields.dataPage = (id >> 24) & 3;
    fields.destination = pf >= 240 ? kJ1939GlobalAddress : (id >> 8) & 0xFF;
    return fields;
}

std::uint32_t ComposeJ1939Identifier(const J1939IdFields& fields)
{
    // PGN 0xEF00 with destination 0x12 gives the body 0xEF12; for PDU2 the destination field is
    // ignored and the PGN keeps its low byte.
    const std::uint32_t body
        = IsPdu1Pgn(fields.pgn) ? (fields.pgn & 0x3FF00) | (fields.destination & 0xFF) : fields.pgn & 0x3FFFF;
    std::uint32_t id = (body << 8) | (fields.source & 0xFF) | ((fields.priority & 7) << 26);
    if (fields.dataPage != 0)
        id |= (fields.dataPage & 3) << 24;
    return id;
}

std::string DialogNumberText(std::uint32_t value, bool hex)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, hex ? "0x%X" : "%u", value);
    return buffer;
}

std::string RangeMessage(std::uint32_t lower, std::uint32_t upper, bool hex)
{
    return matrix_detail::FillStrings(
        VResString(34138).str(), { DialogNumberText(lower, hex), DialogNumberText(upper, hex) });
}

J1939IdForm::J1939IdForm(bool hexDisplay)
    : mHex(hexDisplay)
{
}

bool J1939IdForm::SetIds(std::uint32_t id, std::uint32_t storedId)
{
    mShownId = id;
    mStoredId = storedId;
    mFields = SplitJ1939Identifier(id);
    // Only the field is replaced: mShownId keeps the 255, so the identifier composed from source 0
    // no longer equals it in Accept.
    if (mFields.source == kJ1939GlobalAddress) {
        mFields.source = 0;
        return false;
    }
    return true;
}

std::string J1939IdForm::Title() const
{
    return VResString(34146).str() + " '" + mMessageName + " (" + DialogNumberText(mShownId, mHex) + ")'";
}

std::vector<std::string> J1939IdForm::SourceEntries() const
{
    std::vector<std::string> entries { nullText() };
    // The numbers end at 253, since 254 is already listed as the null entry and Accept refuses 255
    // as a source.
    for (std::uint32_t address = 0; address < kJ1939NullAddress; ++address)
        entries.push_back(DialogNumberText(address, mHex));
    return entries;
}

std::vector<std::string> J1939IdForm::DestinationEntries() const
{
    std::vector<std::string> entries { nullText(), globalText() };
    for (std::uint32_t address = 0; address < kJ1939NullAddress; ++address)
        entries.push_back(DialogNumberText(address, mHex));
    return entries;
}

std::vector<std::string> J1939IdForm::PriorityEntries() const
{
    std::vector<std::string> entries;
    for (std::uint32_t priority = 0; priority < 8; ++priority)
        entries.push_back(DialogNumberText(priority, mHex));
    return entries;
}

std::string J1939IdForm::AddressEntry(std::uint32_t address) const
{
    if (address == kJ1939NullAddress)
        return nullText();
    if (address == kJ1939GlobalAddress)
        return globalText();
    return DialogNumberText(address, mHex);
}

void J1939IdForm::ApplyDestinationRule()
{
    // Works from the text in the control, not from mFields; text that cannot be read counts as PGN
    // 0, which is PDU1.
    const std::optional<long long> pgn = ScanInteger(controls.pgnText);
    const std::uint32_t value = pgn ? static_cast<std::uint32_t>(*pgn) : 0;
    const std::uint32_t pf = (value >> 8) & 0xFF;
    // Outside PG mode any PDU1 group may have its destination edited; in PG mode only PDU format
    // 239 may.
    controls.destinationEnabled = IsPdu1Pgn(value) && (pf == 239 || !mPgMode);
}

void J1939IdForm::ApplyPgn(std::uint32_t pgn)
{
    if (IsPdu1Pgn(pgn)) {
        controls.destinationEnabled = true;
        // A low byte typed into a PDU1 PGN is taken as the destination: 0xEF12 becomes PGN 0xEF00
        // with destination 0x12. A zero low byte leaves the present destination alone.
        if ((pgn & 0xFF) != 0) {
            mFields.destination = pgn & 0xFF;
            controls.destinationText = AddressEntry(mFields.destination);
            pgn &= ~0xFFu;
            mFields.pgn = pgn;
            controls.pgnText = DialogNumberText(pgn, mHex);
        }
    } else {
        mFields.destination = kJ1939GlobalAddress;
        controls.destinationText = globalText();
        controls.destinationEnabled = false;
    }
    if (!mPgMode)
        return;
    const std::uint32_t pf = (pgn >> 8) & 0xFF;
    if (pf == 239) {
        controls.sourceEnabled = true;
        controls.destinationEnabled = true;
    } else if (pf == 255) {
        controls.sourceEnabled = true;
        controls.destinationEnabled = false;
    } else {
        // For the remaining groups PG mode fixes both addresses: the source becomes 254, the
        // destination 254 for PDU1 or 255 for PDU2, and both boxes are locked.
        mFields.destination = IsPdu1Pgn(pgn) ? kJ1939NullAddress : kJ1939GlobalAddress;
        mFields.source = kJ1939NullAddress;
        controls.destinationText = AddressEntry(mFields.destination);
        controls.sourceText = nullText();
        controls.sourceEnabled = false;
        controls.destinationEnabled = false;
    }
}

void J1939IdForm::Open()
{
    controls = Controls();
    if (mPgMode) {
        const std::uint32_t pf = (mShownId >> 16) & 0xFF;
        controls.sourceEnabled = pf == 239 || pf == 255;
        controls.destinationEnabled = pf == 239;
    }
    ApplyDestinationRule();
    controls.sourceText = AddressEntry(mFields.source);
    controls.destinationText = AddressEntry(mFields.destination);
    controls.priorityText = DialogNumberText(mFields.priority, mHex);
    controls.pgnText = DialogNumberText(mFields.pgn, mHex);
    ApplyPgn(mFields.pgn);
    // Runs again because the PGN text the rule reads was written only after the first call.
    ApplyDestinationRule();
}

J1939IdForm::Problem J1939IdForm::PgnLeft()
{
    // An emptied box sets PGN 0 but skips ApplyPgn, so the address boxes keep their texts and
    // states.
    if (controls.pgnText.empty()) {
        mFields.pgn = 0;
        return {};
    }
    const std::optional<long long> pgn = ScanInteger(controls.pgnText);
    if (!pgn)
        return { Field::Pgn, RangeMessage(0, kJ1939MaxPgn, mHex) };
    mFields.pgn = static_cast<std::uint32_t>(*pgn);
    ApplyPgn(mFields.pgn);
    return {};
}

std::optional<std::string> J1939IdForm::AddressTyped(const std::string& text, bool destination) const
{
    if (isNullText(text))
        return nullText();
    if (destination && equalsNoCase(text, globalText().c_str()))
        return globalText();
    // In hexadecimal display the typed text is read as hex and written back with "0x", the form in
    // which ReadAddress later gets it.
    const std::optional<long long> number = mHex ? ScanHex(text) : ScanInteger(text);
    if (!number)
        return std::nullopt;
    if (*number >= 0 && *number < kJ1939NullAddress)
        return DialogNumberText(static_cast<std::uint32_t>(*number), mHex);
    if (*number == kJ1939NullAddress)
        return nullText();
    if (*number == kJ1939GlobalAddress && destination)
        return globalText();
    // A number that is no entry, such as 300 or the source 255, is written back as a number;
    // Accept refuses it later.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, mHex ? "0x%x" : "%u", static_cast<unsigned>(*number));
    return std::string(buffer);
}

std::optional<long long> J1939IdForm::ReadAddress(const std::string& text)
{
    if (isNullText(text))
        return kJ1939NullAddress;
    // The global text is read for either box; it is the upper limit in Accept that refuses 255 as
    // a source.
    if (equalsNoCase(text, globalText().c_str()))
        return kJ1939GlobalAddress;
    return ScanInteger(text);
}

J1939IdForm::Problem J1939IdForm::Accept(const MessageLookup& lookup)
{
    // All four texts are checked before the first field is written, so a range refusal leaves
    // mFields unchanged. Only the first problem found is reported.
    const std::optional<long long> source = ReadAddress(controls.sourceText);
    if (!source || *source < 0 || *source > kJ1939NullAddress)
        return { Field::Source, RangeMessage(0, kJ1939NullAddress, mHex) };
    const std::optional<long long> destination = ReadAddress(controls.destinationText);
    if (!destination || *destination < 0 || *destination > kJ1939GlobalAddress)
        return { Field::Destination, RangeMessage(0, kJ1939GlobalAddress, mHex) };
    const std::optional<long long> priority = ScanInteger(controls.priorityText);
    if (!priority || *priority < 0 || *priority > 7)
        return { Field::Priority, RangeMessage(0, 7, mHex) };
    const std::optional<long long> pgn = ScanInteger(controls.pgnText);
    if (!pgn || *pgn < 0 || *pgn > kJ1939MaxPgn)
        return { Field::Pgn, RangeMessage(0, kJ1939MaxPgn, mHex) };
    mFields.source = static_cast<std::uint32_t>(*source);
    mFields.destination = static_cast<std::uint32_t>(*destination);
    mFields.priority = static_cast<std::uint32_t>(*priority);
    mFields.pgn = static_cast<std::uint32_t>(*pgn);
    // ComposeJ1939Identifier ORs dataPage into the identifier, so it has to follow the new PGN; a
    // page left from the old identifier would keep its bits set.
    mFields.dataPage = (mFields.pgn >> 16) & 3;

    const std::uint32_t id = GetId();
    // The identifier shown or stored for this message is accepted without asking the lookup.
    if (id == mShownId || id == mStoredId)
        return {};
    // In PG mode a change that keeps the same PGN key, whatever else differs, is no new identifier
    // either.
    if (mPgMode && PgnKeyFromCanId(id) == PgnKeyFromCanId(mShownId))
        return {};
    if (lookup) {
        // At this point mFields already holds the new values, also when the lookup finds another
        // user and the identifier is refused.
        if (const std::optional<std::string> user = lookup(id))
            return { Field::Pgn,
                matrix_detail::FillStrings(VResString(34145).str(), { DialogNumberText(id, mHex), *user }) };
    }
    return {};
}

std::uint32_t J1939IdForm::GetId() const
{
    return ComposeJ1939Identifier(mFields);
}

} // namespace editor
