// The NCF reader: reads a node capability file and hands its items to an import interface.
// One read at a time per process; the reader keeps its state between the calls.
#pragma once

#include <string_view>

class INCFParserInterface;

namespace zorov_ldf {

/// The interface the following reads report to (not owned; null for none).
void NCFSetParserInterface(INCFParserInterface* parserInterface);
/// Reads the file: 1 when an error was reported to the interface, 0 when none was, -1 when the file
/// cannot be opened or read (nothing is reported then).
int NCFReadFile(const char* path);
/// Reads a text held in memory, as NCFReadFile reads a file's bytes: 1 or 0.
int NCFReadText(std::string_view text);
/// Deletes the parse tree when one exists and restarts the line count.
void NCFDiscardTree();

} // namespace zorov_ldf
