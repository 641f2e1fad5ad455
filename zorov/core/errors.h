// Numbered error texts of the library, the reader's last error detail and its warning prompt.
#pragma once

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Error codes of the message table.
enum : int {
    kSigDbErrSyntax = 1, ///< empty text; the reader's syntax errors
    kSigDbErrError = 2,
    kSigDbErrIllegalMode = 11,
    kSigDbErrSegmentation = 12,
    kSigDbErrCouldNotWrite = 13,
    kSigDbErrDbSyntax = 14,
    kSigDbErrNotFound = 16,
    kSigDbErrMultipleDefinition = 19,
    kSigDbErrUnknownSymbol = 20,
    kSigDbErrUndefinedAttribute = 21,
    kSigDbErrNoMemory = 24,
    kSigDbErrEnvVarType = 25,
    kSigDbErrNewSymbol = 26,
    kSigDbErrInvalidChar = 27,
    kSigDbErrUnknownCategory = 28,
    kSigDbErrUnknownDataEnvVar = 29,
    kSigDbErrNamesShortened = 30,
    kSigDbErrMuxCycle = 31,
};

/// The message of a code ("Unknown error" for codes outside the table; empty for 0 and 1).
const char* sig_db_error_message(int code);

/// Composes message, line and detail into one library-wide buffer of 1000 characters and returns it:
/// the message; ", line N" (or "Line N" when the message is empty) when line > 0; then the detail
/// after ": " when a line was written, else after ", ". The buffer is overwritten by the next call.
const char* sig_db_error_text(int code, int line, const char* detail);

/// The reader's last error detail: a heap text (null until one is recorded) and its line.
struct sig_db_error_detail_t
{
    char* text;
    int line;
};
const sig_db_error_detail_t& sig_db_last_error_detail();
/// Stores a copy of detail and the line; a null detail changes nothing.
void sig_db_set_error_detail(int code, int line, const char* detail, int flag);
/// Forgets the last error detail.
void sig_db_clear_error_detail();

/// Switches the reader's warning prompt on (every read starts with it on).
void SigbaseEnableReadWarnings();
/// Whether warnings are shown.
bool sig_db_warnings_enabled();
/// While warnings are on, shows the composed text and "\n\nShow further warnings?" in a topmost
/// Yes/No warning box (No the default); No switches warnings off.
void sig_db_show_warning(int code, int line, const char* detail);

/// Library path and version for the provider. Fills pathBuffer with the library's file path and
/// versionBuffer with the version text, each cut to size - 1 characters (null buffers are skipped).
/// Returns true for caller versions up to 853.
extern "C" bool ZOROVGetModuleParameters(char* pathBuffer, unsigned long pathSize, char* versionBuffer,
    unsigned long versionSize, unsigned long callerVersion);

#pragma GCC visibility pop

/// Reads that check a save show no warnings while quiet is on (not exported).
void sig_db_set_quiet_reads(bool quiet);
