// The LDF scanner: the longest token at the read position, the earlier token form on a tie. It keeps
// the run's line counter and the text of the token just read.
#pragma once

#include <cstddef>
#include <string_view>

namespace zorov_ldf {

class VGNode;

class LdfScanner
{
public:
    /// Reads text from its start in normal mode.
    void restart(std::string_view text);
    /// The next token code with its value (a new node, or none); 0 at the end of the input.
    int LDFScan(VGNode** value);
    /// Whether tokens get their values (on at start); without, names are not entered either.
    void makeValues(bool on) { mValues = on; }

private:
    int scanToken(VGNode** value);
    void skipBlockComment();

    std::string_view mText;
    std::size_t mPos = 0;
    bool mInComment = false;
    bool mValues = true;
};

/// Test hook: the scanner fails for want of memory when it has made count more token values
/// (0: never).
namespace fault {
void failScannerAfter(int count);
}

/// Whether a text names a keyword token (or "$"): such syntax errors are of kind 5.
bool LDFIsTokenNameText(std::string_view text);

} // namespace zorov_ldf
