// The status of one comparison line: compared, different, missing, unique and on which sides the
// object exists; how statuses roll up, and the text, state image and colour a line shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace editor {

struct VDiffCompareStatus
{
    bool mCompared = true;
    bool mDifferent = false;
    bool mMissing = false;
    bool mUnique = true;
    std::array<bool, 2> mExists { false, false };

    /// Rolls other into this one: missing makes this missing and different; not compared, different
    /// and not unique carry over. mExists is kept.
    void Merge(const VDiffCompareStatus& other);
    /// "Difference Missing", "Difference", "Missing", "No Comparison" or the empty text.
    std::string StatusText() const;
    /// The state image number shifted into the list item's state bits (12 is 0xC000).
    int ImageIdx() const;
    /// The image number itself (12 to 17).
    int ImageNumber() const;
    /// 0x00BBGGRR as the list colours are kept.
    std::uint32_t TextColor() const;
    bool IsEqualLine() const { return mCompared && !mDifferent && !mMissing; }
};

} // namespace editor
