#include "editor/utilities/j1939_id.h"

#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"

#include <cstdio>

namespace editor {

namespace {

struct Field
{
    unsigned lowBit;
    unsigned width;
};
constexpr Field kPduSpecific { 0, 8 };
constexpr Field kPduFormat { 8, 8 };
constexpr Field kDataPage { 16, 1 };
constexpr Field kPriority { 18, 3 };
constexpr Field kSourceAddress { 21, 8 };

constexpr std::uint32_t mask(Field f)
{
    return ((1u << f.width) - 1u) << f.lowBit;
}

std::uint32_t get(std::uint32_t value, Field f)
{
    return (value & mask(f)) >> f.lowBit;
}

void set(std::uint32_t& value, Field f, std::uint32_t field)
{
    value = (value & ~mask(f)) | ((field << f.lowBit) & mask(f));
}

VValidationResult check(bool valid, std::int32_t code)
{
    return VValidationResult(valid ? VValidationResult::Info_Ok : code);
}

std::string formatNumber(int numberFormat, unsigned long value)
{
    char text[24];
    std::snprintf(text, sizeof text, numberFormat == 2 ? "0x%lX" : "%lu", value);
    return text;
}

} // namespace

std::uint32_t J1939ExtendedId::GetPriority() const
{
    return get(mValue, kPriority);
}

void J1939ExtendedId::SetPriority(std::uint32_t priority)
{
    set(mValue, kPriority, priority);
}

std::uint32_t J1939ExtendedId::GetSourceAddress() const
{
    return get(mValue, kSourceAddress);
}

void J1939ExtendedId::SetSourceAddress(std::uint32_t address)
{
    set(mValue, kSourceAddress, address);
}

std::uint32_t J1939ExtendedId::GetPduFormat() const
{
    return get(mValue, kPduFormat);
}

void J1939ExtendedId::SetPduFormat(std::uint32_t format)
{
    set(mValue, kPduFormat, format);
}

std::uint32_t J1939ExtendedId::GetPduSpecific() const
{
    return get(mValue, kPduSpecific);
}

void J1939ExtendedId::SetPduSpecific(std::uint32_t specific)
{
    set(mValue, kPduSpecific, specific);
}

std::uint32_t J1939ExtendedId::GetDataPage() const
{
    return get(mValue, kDataPage);
}

void J1939ExtendedId::SetDataPage(std::uint32_t page)
{
    set(mValue, kDataPage, page);
}

bool J1939ExtendedId::IsPdu2() const
{
    return IsPdu2Format(GetPduFormat());
}

bool J1939ExtendedId::IsProprietary() const
{
    return IsProprietaryFormat(GetPduFormat());
}

std::uint32_t J1939ExtendedId::GetPgn() const
{
    std::uint32_t pgn = (GetDataPage() << 16) | (GetPduFormat() << 8);
    if (IsPdu2())
        pgn |= GetPduSpecific();
    return pgn;
}

std::uint32_t J1939ExtendedId::GetDestinationAddress() const
{
    return IsPdu2() ? 0 : GetPduSpecific();
}

void J1939ExtendedId::SetDestinationAddress(std::uint32_t address)
{
    if (!IsPdu2())
        SetPduSpecific(address);
}

void J1939ExtendedId::SetPgn(std::uint32_t pgn, bool reset)
{
    SetDataPage((pgn >> 16) & 1u);
    SetPduFormat((pgn >> 8) & 0xFFu);
    if (IsPdu2()) {
        SetPduSpecific(pgn & 0xFFu);
    } else {
        if (!reset)
            return;
        if (GetPduFormat() != 239)
            SetPduSpecific(0);
    }
    if (reset && !IsProprietary())
        SetSourceAddress(0);
}

std::uint32_t J1939ExtendedId::GetValueWithoutPriority() const
{
    return mValue & ~mask(kPriority);
}

bool IsPdu2Format(std::uint32_t pduFormat)
{
    return pduFormat >= 240;
}

bool IsProprietaryFormat(std::uint32_t pduFormat)
{
    return pduFormat == 239 || pduFormat == 255;
}

bool IsValidPgn(std::uint32_t value)
{
    if (!IsPdu2Format((value >> 8) & 0xFFu))
        return true;
    return value <= 0xFFFFu || (value >= 0x1F000u && value <= 0x1FFFFu);
}

VValidationResult ValidateJ1939Priority(unsigned long value)
{
    return check(value < 8, 146);
}

VValidationResult ValidatePgn(unsigned long value)
{
    return check(value <= 0xFFFFFFFFul && IsValidPgn(static_cast<std::uint32_t>(value)), 147);
}

VValidationResult ValidateJ1939Destination(unsigned long value)
{
    return check(value < 256, 148);
}

VValidationResult ValidateJ1939Source(unsigned long value)
{
    return check(value < 256, 148);
}

std::string J1939AddressText(int numberFormat, std::uint32_t address)
{
    if (address == 254)
        return VResString(34139).str();
    if (address == 255)
        return VResString(34140).str();
    return formatNumber(numberFormat, address & 0xFFu);
}

std::uint32_t PgnKeyFromCanId(std::uint32_t canId)
{
    const std::uint32_t pf = (canId >> 16) & 0xFFu;
    const std::uint32_t ps = (canId >> 8) & 0xFFu;
    const std::uint32_t sa = canId & 0xFFu;
    const std::uint32_t pages = (canId >> 24) & 3u;
    if (pf == 239 || pf == 255)
        return (sa << 21) + (pages << 16) + (pf << 8) + ps;
    return (pages << 16) + (pf << 8) + (pf >= 240 ? ps : 0);
}

void AddJ1939IdRows(std::uint32_t canId, IdentifierRows& rows)
{
    const int format = GetNumberFormat();
    const std::uint32_t pf = (canId >> 16) & 0xFFu;
    const std::uint32_t pgn = (canId >> 8) & (pf < 240 ? 0x3FF00u : 0x3FFFFu);
    rows.emplace_back(VResString(1496).str(), formatNumber(format, pgn));
    rows.emplace_back(VResString(1497).str(), formatNumber(format, (canId >> 26) & 7u));
    rows.emplace_back(VResString(1498).str(), J1939AddressText(format, canId & 0xFFu));
    rows.emplace_back(
        VResString(1499).str(), J1939AddressText(format, pf < 240 ? (canId >> 8) & 0xFFu : 255));
    rows.emplace_back(VResString(1500).str(), ((pgn >> 8) & 0xFFu) >= 240 ? "PDU 2" : "PDU 1");
    static const char* const pages[4] = { "00 (SAE 1939 page 0 PGNs)", "01 (SAE 1939 page 1 PGNs)",
        "10 (SAE 1939 reserved)", "11 (ISO 15765-3 defined)" };
    rows.emplace_back(VResString(1501).str(), pages[(canId >> 24) & 3u]);
}

void AddAppPiRows(std::uint32_t canId, IdentifierRows& rows)
{
    const int format = GetNumberFormat();
    rows.emplace_back(VResString(1507).str(), formatNumber(format, (canId >> 8) & 0xFFu));
    rows.emplace_back(VResString(1498).str(), J1939AddressText(format, canId & 0xFFu));
}

} // namespace editor
