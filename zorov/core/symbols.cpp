/*
 * Keeps one symbol length limit and one truncation flag for the whole process, which the bounded
 * copies and compares use.
 */
#include "zorov/core/symbols.h"

#include <cstring>

namespace {
int gLimit = 128;
bool gLimitSet = false;
bool gTruncated = false;
} // namespace

extern "C" int sig_db_set_symbol_length(unsigned /*length*/)
{
    const bool wasSet = gLimitSet;
    if (!gLimitSet) {
        gLimit = 32;
        gLimitSet = true;
    }
    return wasSet ? 1 : 0;
}

int sig_db_symbol_length()
{
    return gLimit;
}

char* copy_symbol_limited(char* target, const char* source, int maxLength)
{
    if (!target)
        return target;
    const int n = maxLength < gLimit ? maxLength : gLimit;
    if (!source || n <= 0) {
        target[0] = '\0';
        if (source && n <= 0 && source[0] != '\0')
            gTruncated = true;
        return target;
    }
    int i = 0;
    for (; i < n; ++i) {
        target[i] = source[i];
        if (source[i] == '\0')
            return target;
    }
    target[i] = '\0';
    // The loop ended with i at n, so source[n] tells an exact fit from a cut: with n 32, a source
    // of 32 characters leaves the flag alone and one of 33 sets it.
    if (source[i] != '\0')
        gTruncated = true;
    return target;
}

int compare_symbols_limited(const char* a, const char* b)
{
    return std::strncmp(a, b, static_cast<std::size_t>(gLimit));
}

bool symbols_truncated()
{
    return gTruncated;
}

void reset_symbols_truncated()
{
    gTruncated = false;
}
