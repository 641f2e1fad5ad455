// One name of a run, as the run's name table keeps it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace zorov_ldf {

struct Symbol;
struct EncodingText;

/// One name of the run: the symbol bound to it in each identifier set (null where it is in none).
struct NameEntry
{
    std::string text;
    std::size_t hash = 0;
    std::array<Symbol*, 10> bound {};
    /// The parser's declarations of the name: a bit per kind, with the line of each.
    unsigned declaredKinds = 0;
    std::array<int, 10> declaredLine {};
    /// A representation names this name as its encoding type (set by the check pass).
    bool representsType = false;
    /// The texts of the encoding type of this name, once written; null for a type no representation
    /// names.
    const EncodingText* encodingText = nullptr;
    /// The encoding type of this signal's first representation; null while none.
    NameEntry* representedBy = nullptr;
};

} // namespace zorov_ldf
