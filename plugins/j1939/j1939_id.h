// J1939 fields of a 29-bit CAN identifier, and the PGN form that legacy databases store.
// Pure arithmetic: nothing here touches a database.
#pragma once

#include <cstdint>

namespace j1939 {

inline constexpr std::uint32_t kNullAddress = 0xFE;
inline constexpr std::uint32_t kGlobalAddress = 0xFF;

/// The fields of an identifier; PGN16 holds PF:PS for PDU2 and PF:00 for PDU1.
struct SplitId
{
    std::uint32_t pgn = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    std::uint32_t priority = 0;
    std::uint32_t dataPage = 0; ///< EDP:DP as 0-3
};

/// True for a PDU format byte of a PDU1 (addressed) group.
constexpr bool IsPdu1Format(std::uint32_t pf) { return (pf & 0xFF) < 0xF0; }

SplitId SplitJ1939Id(std::uint32_t id);
/// Any output may be null.
void SplitJ1939Id(std::uint32_t id, std::uint32_t* pgn, std::uint32_t* source, std::uint32_t* destination,
    std::uint32_t* priority, std::uint32_t* dataPage);
std::uint32_t ComposeJ1939Id(std::uint32_t pgn, std::uint32_t source, std::uint32_t destination,
    std::uint32_t priority, std::uint32_t dataPage);
inline std::uint32_t ComposeJ1939Id(const SplitId& parts)
{
    return ComposeJ1939Id(parts.pgn, parts.source, parts.destination, parts.priority, parts.dataPage);
}
/// The 18-bit PGN with the PS byte cleared for PDU1.
std::uint32_t PgnOfJ1939Id(std::uint32_t id);
/// PF 0xEF (proprietary A) or 0xFF (proprietary B) in bits 8-15 of a PGN-form value.
bool IsProprietaryPgn(std::uint32_t value);

// The legacy stored form: the PGN in bits 0-17, the source in bits 21-28 for proprietary groups.
std::uint32_t PgnOfLegacyId(std::uint32_t value);
std::uint32_t LegacySourceAddress(std::uint32_t value);
std::uint32_t LegacyDestinationAddress(std::uint32_t value);
std::uint32_t ToLegacyId(std::uint32_t id);
/// The 29-bit identifier of a legacy value with the message's priority.
std::uint32_t FromLegacyId(std::uint32_t value, std::uint32_t priority);

} // namespace j1939
