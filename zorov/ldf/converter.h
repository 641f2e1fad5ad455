// The LDF converter: reads an LDF file into a parse tree, checks it and writes it as DBC text (or,
// for the LIN database import, hands it to a database writer). One run at a time per process: a run
// is ParseFile, then PrintDB when ParseFile found no error. Used by the library's components; not
// part of the shared library's exported interface.
#pragma once

#include <optional>
#include <string>

namespace zorov_ldf {

/// Parses an LDF file, or a text the library registered in memory: "DMP::LDF::" followed by the
/// part after "DMP::" of the name that sig_db_register_memory_text gave. Returns the number of
/// errors; 0 leaves the parse tree for PrintDB. A file that cannot be read counts as one error (the
/// message log says "Cannot open |path| for read"); a syntax or declaration error as two without a
/// database writer (the message log is then also written to an error log of the run's own in the
/// user's temporary folder, see ErrorLogPath), as one with one. Never throws.
int ParseFile(const char* path);
/// ParseFile that also hands over the bytes of the file it read to fileText; fileText stays empty
/// for a memory text or a file that could not be read.
int ParseFile(const char* path, std::optional<std::string>* fileText);

/// Checks the parse tree of the last ParseFile and writes it: to the DBC file outputPath (through
/// an atomic save), or, with outputPath "Zurividid", to the registered database writer.
/// manufacturerText is the DBC's "Manufacturer" default. Returns the number of errors (a corrupt
/// conversion writes no file and counts an error), or the database writer's result. Ends the run.
/// Never throws.
int PrintDB(const char* outputPath, const char* manufacturerText);

/// The dump of the current parse tree (empty without one).
std::string PrintParseTree();

/// Everything the current or last run wrote to its message log: the warnings and errors of the
/// checks, the statistics, and the texts of files that could not be opened or written.
std::string RunMessages();

/// Whether runs without a database writer write an error log when they have errors (on at start).
/// Callers that run many texts that fail on purpose (fuzzing) turn it off.
void SetErrorLogs(bool on);

/// The error log of the last run, when it had errors and no database writer: a new file in the user's
/// temporary folder ($TMPDIR, else /tmp) named "linconvErrorLog-", six random characters and ".txt",
/// readable only by its owner. Empty when the last run wrote none.
std::string ErrorLogPath();

} // namespace zorov_ldf
