/*
 * Builds the parse error text and holds the process-wide stack limit that parserMaxDepth reads and
 * the test hook sets.
 */
#include "zorov/ldf/syntax_error.h"

namespace zorov_ldf {

namespace {
int gMaxDepth = 0;
} // namespace

int parserMaxDepth()
{
    return gMaxDepth > 0 ? gMaxDepth : kParserMaxDepth;
}

void fault::setParserMaxDepth(int entries)
{
    gMaxDepth = entries;
}

std::string syntaxErrorText(std::span<const std::string_view> expected)
{
    std::string text = "parse error";
    // No names, or five and more, give the bare text.
    if (expected.empty() || expected.size() > 4)
        return text;
    text += ", expecting ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i > 0)
            text += " or ";
        text += '`';
        text += expected[i];
        text += '\'';
    }
    return text;
}

} // namespace zorov_ldf
