// J1939 identifier values: the editor's packed PGN value (PDU specific, PDU format, data page,
// priority and source address), the PGN key of a CAN identifier, address texts and identifier rows.
#pragma once

#include "editor/utilities/identifier_rows.h"
#include "editor/validate/validation_result.h"

#include <cstdint>
#include <string>

namespace editor {

/// Bits 0-7 PDU specific, 8-15 PDU format, 16 data page, 17 extended data page (not handled), 18-20
/// priority, 21-28 source address. Setters mask the value to the field's width.
class J1939ExtendedId
{
public:
    J1939ExtendedId() = default;
    explicit J1939ExtendedId(std::uint32_t value)
        : mValue(value)
    {
    }

    std::uint32_t GetValue() const { return mValue; }
    void SetValue(std::uint32_t value) { mValue = value; }

    std::uint32_t GetPriority() const;
    void SetPriority(std::uint32_t priority);
    std::uint32_t GetSourceAddress() const;
    void SetSourceAddress(std::uint32_t address);
    std::uint32_t GetPduFormat() const;
    void SetPduFormat(std::uint32_t format);
    std::uint32_t GetPduSpecific() const;
    void SetPduSpecific(std::uint32_t specific);
    std::uint32_t GetDataPage() const;
    void SetDataPage(std::uint32_t page);

    /// PDU format 240 or more.
    bool IsPdu2() const;
    /// PDU format 239 or 255.
    bool IsProprietary() const;
    /// Data page, PDU format and, for PDU 2, the PDU specific.
    std::uint32_t GetPgn() const;
    /// The PDU specific for PDU 1, 0 for PDU 2.
    std::uint32_t GetDestinationAddress() const;
    /// Sets the PDU specific, for PDU 1 only.
    void SetDestinationAddress(std::uint32_t address);
    /// Takes data page and PDU format (and for PDU 2 the group extension) from the PGN; with reset the
    /// destination of a PDU 1 PGN that is not proprietary A (239) becomes 0, and the source address of
    /// a PGN that is not proprietary (239, 255) becomes 0.
    void SetPgn(std::uint32_t pgn, bool reset);
    /// The value without the priority bits.
    std::uint32_t GetValueWithoutPriority() const;

private:
    std::uint32_t mValue = 0;
};

bool IsPdu2Format(std::uint32_t pduFormat);
bool IsProprietaryFormat(std::uint32_t pduFormat);
/// For PDU 2 (PDU format in bits 8-15 of 240 or more) the value lies in 0 to 0xFFFF or 0x1F000 to
/// 0x1FFFF; every PDU 1 value is valid.
bool IsValidPgn(std::uint32_t value);

VValidationResult ValidateJ1939Priority(unsigned long value); ///< below 8, else 146
VValidationResult ValidatePgn(unsigned long value); ///< IsValidPgn, else 147
VValidationResult ValidateJ1939Destination(unsigned long value); ///< below 256, else 148
VValidationResult ValidateJ1939Source(unsigned long value); ///< below 256, else 148

/// "* (Null Address)" for 254, "All" for 255, else the low byte in the number format ("0x%X" for
/// format 2, else "%u").
std::string J1939AddressText(int numberFormat, std::uint32_t address);

/// The editor's PGN key of a 29-bit CAN identifier; proprietary PGNs keep the sender's address.
std::uint32_t PgnKeyFromCanId(std::uint32_t canId);

/// Appends the rows PGN, Priority, Source, Destination, Format, and EDP and DP.
void AddJ1939IdRows(std::uint32_t canId, IdentifierRows& rows);
/// Appends the rows AppPI and Source.
void AddAppPiRows(std::uint32_t canId, IdentifierRows& rows);

} // namespace editor
