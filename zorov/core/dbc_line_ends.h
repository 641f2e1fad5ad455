// The line ends of a DBC text: the form the reader found in a file, the form the writer writes.
#pragma once

#include <cstdint>

enum class DbcLineEnds : std::uint8_t {
    Lf, ///< a line feed alone
    CrLf, ///< a carriage return and a line feed
};
