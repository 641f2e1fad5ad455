// Small helpers of the rows: attribute object kinds, enumeration lists, name positions and the
// limiting of doubles to the finite range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace provider {

/// The object type code of a library attribute kind: 0 network 2, 1 node 6, 2 message 8, 3 signal 10,
/// 4 environment variable 20, 5 signal type 32, 6 node - mapped Rx signal 7, 7 node - Tx message 35,
/// 8 control unit - environment variable 21; any other kind 2.
std::int32_t ObjectTypeFromLibraryKind(std::uint32_t kind);
/// "Network", "Node", "Message", "Signal", "EnvVar", "SignalType", "Node - Mapped Rx Signal",
/// "Node - Tx Msg", "ControlUnit - EnvVar"; "Unknown type" for any other kind.
std::string LibraryKindName(std::uint32_t kind);

/// Splits an Enumvalues text (names ended by CR LF, the last without line end) into its names; the
/// list is emptied first. The empty text gives one empty name; a text ending in CR LF an empty last
/// name. Each name ends one character before its LF.
void SplitEnumValues(const std::string& text, std::vector<std::string>& list);

/// The 0-based position of the first name equal to text, or the list's length.
std::size_t PositionInList(const std::vector<std::string>& list, const std::string& text);

/// A double beyond the finite range set to the nearest end; other values (NaN included) unchanged.
double Limited(double value);

} // namespace provider
