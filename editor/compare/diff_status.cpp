// Statuses of comparison lines and their presentation.
#include "editor/compare/diff_status.h"

#include "editor/globals/code_tables.h"

namespace editor {

// Folds one comparison status into another and turns the flags into a text, an image number and a
// colour. The three presentation methods test different first, then missing, then compared, so
// what a line shows stays consistent.
void VDiffCompareStatus::Merge(const VDiffCompareStatus& other)
{
    // A missing sub-object also counts as a difference, so the line above it reads texts[0] and
    // shows image 16.
    if (other.mMissing) {
        mMissing = true;
        mDifferent = true;
    }
    if (!other.mCompared)
        mCompared = false;
    if (other.mDifferent)
        mDifferent = true;
    if (!other.mUnique)
        mUnique = false;
}

std::string VDiffCompareStatus::StatusText() const
{
    // "Difference Missing", "Difference", "Missing", "No Comparison"
    const auto& texts = GlobalTexts().comparisonResults;
    if (mDifferent)
        return mMissing ? texts[0] : texts[1];
    if (mMissing)
        return texts[2];
    if (mCompared)
        return std::string();
    return texts[3];
}

int VDiffCompareStatus::ImageNumber() const
{
    if (mDifferent) {
        if (mMissing)
            return 16;
        return mUnique ? 14 : 15;
    }
    if (mMissing)
        return 16;
    if (mCompared)
        return mUnique ? 12 : 13;
    return 17;
}

int VDiffCompareStatus::ImageIdx() const
{
    return ImageNumber() << 12;
}

std::uint32_t VDiffCompareStatus::TextColor() const
{
    // Red sits in the lowest byte: rgb(140, 60, 0) is 0x00003C8C.
    const auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); };
    if (mDifferent)
        return mMissing ? rgb(140, 60, 0) : rgb(180, 0, 0);
    if (mMissing)
        return rgb(0, 0, 180);
    if (mCompared)
        return rgb(0, 0, 0);
    return rgb(20, 20, 20);
}

} // namespace editor
