#include "plugins/j1939/j1939_id.h"

namespace j1939 {

SplitId SplitJ1939Id(std::uint32_t id)
{
    SplitId parts;
    const std::uint32_t pf = (id >> 16) & 0xFF;
    const bool pdu1 = IsPdu1Format(pf);
    parts.pgn = (id >> 8) & (pdu1 ? 0xFF00u : 0xFFFFu);
    parts.source = id & 0xFF;
    parts.destination = pdu1 ? (id >> 8) & 0xFF : kGlobalAddress;
    parts.priority = (id >> 26) & 7;
    parts.dataPage = (id >> 24) & 3;
    return parts;
}

void SplitJ1939Id(std::uint32_t id, std::uint32_t* pgn, std::uint32_t* source, std::uint32_t* destination,
    std::uint32_t* priority, std::uint32_t* dataPage)
{
    const SplitId parts = SplitJ1939Id(id);
    if (pgn)
        *pgn = parts.pgn;
    if (source)
        *source = parts.source;
    if (destination)
        *destination = parts.destination;
    if (priority)
        *priority = parts.priority;
    if (dataPage)
        *dataPage = parts.dataPage;
}

std::uint32_t ComposeJ1939Id(std::uint32_t pgn, std::uint32_t source, std::uint32_t destination,
    std::uint32_t priority, std::uint32_t dataPage)
{
    const bool pdu1 = IsPdu1Format(pgn >> 8);
    const std::uint32_t pgnPart = pdu1 ? ((pgn & 0x3FF00) | (destination & 0xFF)) : (pgn & 0x3FFFF);
    std::uint32_t id = ((priority & 7) << 26) | (source & 0xFF) | (pgnPart << 8);
    if (dataPage != 0)
        id |= (dataPage & 3) << 24;
    return id;
}

std::uint32_t PgnOfJ1939Id(std::uint32_t id)
{
    return (id >> 8) & (IsPdu1Format(id >> 16) ? 0x3FF00u : 0x3FFFFu);
}

bool IsProprietaryPgn(std::uint32_t value)
{
    const std::uint32_t pf = (value >> 8) & 0xFF;
    return pf == 0xEF || pf == 0xFF;
}

std::uint32_t PgnOfLegacyId(std::uint32_t value)
{
    return IsPdu1Format(value >> 8) ? (value & 0x3FF00) : (value & 0x31FFFF);
}

std::uint32_t LegacySourceAddress(std::uint32_t value)
{
    return IsProprietaryPgn(value) ? (value >> 21) & 0xFF : kNullAddress;
}

std::uint32_t LegacyDestinationAddress(std::uint32_t value)
{
    const std::uint32_t pf = (value >> 8) & 0xFF;
    if (pf == 0xFF)
        return kGlobalAddress;
    if (pf == 0xEF)
        return value & 0xFF;
    return kNullAddress;
}

std::uint32_t ToLegacyId(std::uint32_t id)
{
    const SplitId parts = SplitJ1939Id(id);
    const std::uint32_t pf = (id >> 16) & 0xFF;
    if (pf != 0xFF && pf != 0xEF)
        return (parts.dataPage << 16) + parts.pgn;
    const std::uint32_t group = IsPdu1Format(pf) ? (parts.pgn | parts.destination) : parts.pgn;
    return (parts.source << 21) + (parts.dataPage << 16) + group;
}

std::uint32_t FromLegacyId(std::uint32_t value, std::uint32_t priority)
{
    std::uint32_t source = kNullAddress;
    std::uint32_t destination = kNullAddress;
    if (IsProprietaryPgn(value)) {
        source = LegacySourceAddress(value);
        destination = LegacyDestinationAddress(value);
    }
    return ComposeJ1939Id(PgnOfLegacyId(value), source, destination, priority, 0);
}

} // namespace j1939
