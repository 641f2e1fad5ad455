// What a DBC text held that its records cannot: the reader notes it, and the writer writes it back
// where the records still agree with it, so that a save after a change keeps the rest as it was read.
#pragma once

#include "zorov/core/placeholder_names.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

struct DbcReadNotes
{
    /// Integers beyond 32 bits as written, by the bits of the double they read as (the first text
    /// read of each value): a double holds 18446744073709551615 only as 2^64.
    std::unordered_map<std::uint64_t, std::string> integers;
    /// Names of attribute definitions longer than the 32 characters a definition holds, by the
    /// name held.
    std::unordered_map<std::string, std::string> definitionNames;
    /// Names longer than 32 characters that the text gave whole in their own statements (nodes,
    /// messages, signals, environment variables), not through a long-name attribute.
    std::unordered_set<std::string> wholeNames;
    /// The short names the text used for names it gave through a long-name attribute: by the kind
    /// ('N' node, 'M' message, 'S' signal, 'E' environment variable), a signal's message identifier,
    /// a unit separator (0x1F) and the long name.
    std::unordered_map<std::string, std::string> shortNames;
    /// Units longer than the 32 characters a record holds, by the text held (the whole unit as read).
    std::unordered_map<std::string, std::string> units;
    /// Held names of the definitions the text gave no default.
    std::unordered_set<std::string> withoutDefault;
    /// Names of nodes the text only referred to (as transmitter, receiver or access node) and did
    /// not declare in BU_.
    std::unordered_set<std::string> undeclaredNodes;
    /// For each dummy node declared in BU_: the number of nodes declared before it.
    std::vector<std::size_t> dummyNodes;
    /// BU_ gave each node on a line of its own.
    bool nodesOnOwnLines = false;
    /// The words the text wrote its placeholder names with.
    PlaceholderWords placeholders;

    void clear()
    {
        integers.clear();
        definitionNames.clear();
        units.clear();
        wholeNames.clear();
        shortNames.clear();
        withoutDefault.clear();
        undeclaredNodes.clear();
        dummyNodes.clear();
        nodesOnOwnLines = false;
        placeholders = {};
    }
};

#pragma GCC visibility pop
