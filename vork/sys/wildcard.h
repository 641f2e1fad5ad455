// File-name patterns: "*" stands for any run of characters (also none, also "/", "\" and "."), "?"
// for exactly one character; ASCII letters match without regard to case, everything else exactly.
#pragma once

#include <list>

#include "vork/base/string.h"

namespace vork {

class Wildcard
{
public:
    /// Splits the text at ";" into patterns; empty parts are dropped, blanks kept.
    explicit Wildcard(const String& patterns);
    /// True when the whole name matches at least one pattern; false for an empty list.
    bool match(const String& name) const;
    const std::list<String>& patterns() const { return patterns_; }

private:
    std::list<String> patterns_;
};

/// True when the whole name matches the whole pattern (null-terminated texts). Time is bounded by
/// the product of the two lengths, whatever the number of "*".
bool wildcardMatch(const wchar_t* name, const wchar_t* pattern);

/// The failure machinery of the matcher's self-test.
struct TestCase
{
    String suite;
    String name;

    /// Nothing when equal; otherwise fail with the location and "expected: <%1> but was: <%2>".
    void assertEqual(const String& location, bool expected, bool actual) const;
    /// Throws vork::TestFailed "%1::%2 failed:\n%3" with the suite, the test and the message.
    [[noreturn]] void fail(const String& message) const;
};

/// Runs the matcher's self-test; throws vork::TestFailed at the first case that does not hold.
void wildcardSelfTest();

} // namespace vork
