// The table-driven LDF parser the reader replaced (reference_parser.y), for the comparison tests.
#pragma once

namespace zorov_ldf {

struct ParseContext;

/// 0 accepted, 1 an error was reported, 2 the stacks overflowed.
int runReferenceLdfParser(ParseContext& context);

} // namespace zorov_ldf
