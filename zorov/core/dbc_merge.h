// A save after an edit: the text a database was read from, with only the statements of the objects that
// changed written anew.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// What a merge kept and wrote anew.
struct DbcMergeCounts
{
    std::size_t kept = 0; ///< statements of the source written as they were read
    std::size_t rewritten = 0; ///< statements of the source replaced by the writer's text
    std::size_t dropped = 0; ///< statements of the source left out (their object or value is gone)
    std::size_t added = 0; ///< statements of the writer with no counterpart in the source
};

/// The source text with the edit applied. before is what the writer makes of the records read from
/// source, after what it makes of the records now. A statement is identified by its keyword and the
/// objects it names (a signal by its message and name, a message by its identifier, a node by its
/// name; an object renamed between before and after keeps its place in the lists): each statement
/// whose writer text is the same before and after is copied from source with the text around it
/// (comments, blank lines, number spellings, line ends); the others are written as in after, in the
/// place of the statements they replace, or where their kind of statement stands. Returns nothing
/// when one of the texts cannot be split into statements (the caller then writes after whole).
/// The result still has to be read back by the caller: it is only as right as the texts it is made of.
/// Throws std::bad_alloc.
std::optional<std::string> dbc_merge_edit(
    std::string_view source, std::string_view before, std::string_view after, DbcMergeCounts* counts = nullptr);
