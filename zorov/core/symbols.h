// Symbol length limit, the name-truncated flag and bounded symbol copies and compares.
#pragma once

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Lowers the symbol length limit from 128 to 32 on its first call, whatever length says.
/// Returns 0 on the first call and non-zero on every later call (which changes nothing).
extern "C" int sig_db_set_symbol_length(unsigned length);

/// The current symbol length limit (128, or 32 after sig_db_set_symbol_length).
int sig_db_symbol_length();

/// Copies at most min(maxLength, limit) characters of source into target and terminates it;
/// target needs room for that many characters plus one. A null source gives an empty text.
/// Sets the name-truncated flag when source was longer than what was copied. Returns target.
char* copy_symbol_limited(char* target, const char* source, int maxLength);

/// strncmp over at most the limit's number of characters.
int compare_symbols_limited(const char* a, const char* b);

/// Whether some copy since the last reset had to cut its source.
bool symbols_truncated();
void reset_symbols_truncated();

#pragma GCC visibility pop
