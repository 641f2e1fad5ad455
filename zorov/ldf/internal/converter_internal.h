// Parts of the converter entry that the parser, the tests and the database import use.
#pragma once

#include "zorov/ldf/internal/run_state.h"

#include <string>

namespace zorov_ldf {

class OutputSink;
struct ParseContext;

/// Reports one error of the run: without a database writer it goes to the message log with the
/// source lines around it (and the log to its file); then the writer's DBWriteError gets it and the
/// run is cleaned up. A line of 1 stands for the current line. nearText, when given, replaces the
/// token text of the report.
int LDFReportError(const std::string& text, const std::string* nearText, int kind, int line);

/// Registers the maker of a writer that fills a database; the next ParseFile then writes no error
/// log, and GetWriter makes this writer. The registration ends with the run.
void SetDatabaseWriterFactory(DatabaseWriterFactory factory);

/// PrintDB with the DBC text handed to sink instead of a file (null: nothing is written).
int PrintDBToSink(OutputSink* sink, const char* manufacturerText);

namespace fault {
/// Test hook: the parser ParseFile runs instead of the reader (null: the reader again).
void useParser(int (*parser)(ParseContext&));
}

} // namespace zorov_ldf
