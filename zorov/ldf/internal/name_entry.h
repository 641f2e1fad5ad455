// One name of a run, as the run's name table keeps it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zorov_ldf {

struct Symbol;

/// One name of the run: the symbol bound to it in each identifier set (null where it is in none).
struct NameEntry
{
    std::string text;
    std::size_t hash = 0;
    std::array<Symbol*, 10> bound {};
    /// The parser's declarations of the name: a bit per kind, with the line of each.
    unsigned declaredKinds = 0;
    std::array<int, 10> declaredLine {};
    /// The number of the name's encoding record in the run (encodingRecordOf), 0 while it has none.
    /// Four bytes, in what was the padding at the end of the entry.
    std::uint32_t encodingRecord = 0;
};

} // namespace zorov_ldf
