// The LDF reader: reads the run's text in one pass, token by token, into the parse tree through the
// parser actions, reporting the first error.
#pragma once

namespace zorov_ldf {

struct ParseContext;

/// Reads the text of the context's scanner: 0 accepted, 1 an error was reported, 2 the file was too
/// large for the parser's stacks (reported too).
int runLdfReader(ParseContext& context);

/// runLdfReader that makes no node for the byte-heavy parts of the file (the schedule tables' frame
/// entries are kept as records); every call a writer gets, every message and every error are the
/// same.
int runTreeLessLdfReader(ParseContext& context);

} // namespace zorov_ldf
