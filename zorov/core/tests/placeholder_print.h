// The words of a text's placeholders as test failures show them.
#pragma once

#include "zorov/core/placeholder_names.h"

#include <ostream>

inline void PrintTo(const PlaceholderWords& words, std::ostream* out)
{
    *out << "{ node \"" << words.node << "\", access \"" << words.access << "\", message \"" << words.message
         << "\" }";
}
