// A frozen copy of the LDF scanner, kept for the tests: whatever is changed in the scanner, it must give
// the same tokens, values, token texts and lines as this copy.
#pragma once

#include <cstddef>
#include <string_view>

namespace zorov_ldf {

class VGNode;

class ReferenceLdfScanner
{
public:
    void restart(std::string_view text);
    int LDFScan(VGNode** value);
    void makeValues(bool on) { mValues = on; }

private:
    int scanToken(VGNode** value);
    void skipBlockComment();

    std::string_view mText;
    std::size_t mPos = 0;
    bool mInComment = false;
    bool mValues = true;
};

} // namespace zorov_ldf
