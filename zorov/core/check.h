// Reports violated preconditions of the record functions.
#pragma once

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Shows "Assertion failed: <expression>", the source and the line in an error box through
/// platform::ui. The caller then stops without its effect.
void sig_db_assert_failed(const char* expression, const char* source, int line);

/// True when cond holds; otherwise reports text and gives false.
#define SIG_DB_CHECK(cond, text, source)                                                                     \
    ((cond) ? true : (sig_db_assert_failed(text, source, __LINE__), false))

#pragma GCC visibility pop
