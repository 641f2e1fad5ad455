// Number texts of the plug-in's number fields and of the J1939 message dialog: rewriting between
// decimal and hexadecimal, matching a typed number to a list entry, reading addresses, and the
// rules that tie the dialog's PGN to its destination. No windows here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace j1939 {

/// The edit's text rewritten from its current base (1, 10 or 16) into the target base (1: free
/// hexadecimal text, 10, 16); any other current base leaves it.
std::string RewriteEditText(const std::string& text, int currentBase, int targetBase, bool upperCase);

/// A combo box entry rewritten from base 10 or 16 into the other; zeroFill 1 pads hexadecimal to two
/// digits, 2 to four. Letters and spaces behind the number are kept; an entry without a number stays.
std::string RewriteEntryText(const std::string& text, int currentBase, int targetBase, int zeroFill, bool upperCase);

/// The entry a typed text selects when a number box loses the focus: an entry equal to the text
/// (letter case ignored), else the first whose number equals the typed one; an entry that is no
/// number ends the search. -1 for none.
int MatchNumberEntry(const std::vector<std::string>& entries, const std::string& text, int base);

/// A number as the C conversion "%li" reads it (0x hexadecimal, leading 0 octal, sign allowed).
std::optional<long> ReadCNumber(const std::string& text);

/// An address text: "* (Null Address)" and "*" are 254, "All" 255 (letter case ignored), else a
/// number read as ReadCNumber.
std::optional<long> ReadAddressText(const std::string& text);

/// "0x%X" with hexadecimal display, else "%u".
std::string DisplayNumber(std::uint32_t value, bool hex);

/// The fields of a message identifier as the message dialog shows them.
struct MessageFields
{
    std::uint32_t pgn = 0;
    std::uint32_t priority = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    std::uint32_t dataPage = 0; ///< bits 16-17 of the PGN
};

/// The dialog's fields of an identifier; a source of 255 becomes 0 and sets sourceReset.
MessageFields OpenMessageFields(std::uint32_t id, bool* sourceReset);

/// What the PGN rules decide for a PGN value typed into the dialog.
struct PgnRuling
{
    std::uint32_t pgn = 0; ///< the PGN to show (a PDU1 low byte moved out)
    std::optional<std::uint32_t> destination; ///< a destination to select
    std::optional<std::uint32_t> source; ///< a source to select
    bool destinationEnabled = true;
    bool sourceEnabled = true;
};
PgnRuling ApplyPgnRules(std::uint32_t pgn, bool legacy);

/// A failed check of the dialog's fields: which field and its range.
struct FieldError
{
    enum Field { source, destination, priority, pgn } field = source;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

/// Reads the four texts; the fields on success, else the first failing field in the order source,
/// destination, priority, PGN.
std::optional<FieldError> ReadMessageFields(const std::string& source, const std::string& destination,
    const std::string& priority, const std::string& pgn, MessageFields& fields);

} // namespace j1939
