// The four axis kinds: fixed cells, cumulative ends and shared weights.
#include "vork/grid/grid_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vork::gui {

GridAxis::~GridAxis() = default;

// The spacing is the last spacing() pixels of a cell. For a cell that ends at 100 with a spacing
// of 2, positions 98 and 99 are in it, while 100 already belongs to the next cell.
bool GridAxis::isInSpacing(int pos) const
{
    const int i = indexAt(pos);
    if (i < 0 || i >= count())
        return false;
    const int end = position(i + 1);
    return end - spacing() <= pos && pos < end;
}

int GridAxis::nearestBoundary(int position) const
{
    const int d = endOffset(position);
    const int i = indexAt(position);
    if (i < 0)
        return 0;
    const int h = static_cast<int>(size(i) * 0.5f);
    return d < h ? position - d : position + d;
}

// By default an axis ignores an available size, limits and stretching; kinds that support them
// override these.
void GridAxis::setAvailableSize(int) { }
void GridAxis::setMinimumTotal(int) { }
void GridAxis::setMaximumTotal(int) { }
void GridAxis::setStretch(bool) { }
int GridAxis::minimumTotal() const
{
    // Reports that there is no minimum. Being negative, it also never wins the std::max in
    // GridAxisVariableResize::setRelativeSizes over a reference size of 0 or more.
    return -1;
}
int GridAxis::maximumTotal() const
{
    return -1;
}

int GridAxis::distanceToBoundary(int position) const
{
    const int b = nearestBoundary(position);
    return b >= position ? b - position : position - b;
}

// --- fixed

float GridAxisFixed::size(int index) const
{
    // Taken from the truncated positions and not from cellSize_, so neighbouring cells meet
    // without gap or overlap. A cell size of 10.5 gives positions 0, 10, 21 and so sizes 10 and
    // 11.
    return static_cast<float>(position(index + 1) - position(index));
}

int GridAxisFixed::position(int index) const
{
    return static_cast<int>(static_cast<float>(index) * cellSize_);
}

// Gives -1 before the axis and count_ past its end. A cell size of zero also gives count_, which
// avoids the division below.
int GridAxisFixed::indexAt(int pos) const
{
    if (pos < 0)
        return -1;
    if (pos >= totalSize() || cellSize_ <= 0.0f)
        return count_;
    // the quotient alone can land one index early where positions were truncated
    int i = static_cast<int>(static_cast<float>(pos) / cellSize_);
    // With a cell size of 10.5, position 10 divides to index 0, but cell 1 starts at 10, so the
    // index moves on to 1.
    if (i + 1 <= count_ && position(i + 1) <= pos)
        ++i;
    return std::min(i, count_);
}

int GridAxisFixed::endOffset(int pos) const
{
    const int total = totalSize();
    if (pos > total)
        return pos - total;
    return position(indexAt(pos) + 1) - pos;
}

int GridAxisFixed::nearestBoundary(int pos) const
{
    const int i = indexAt(pos);
    if (i < 0)
        return 0;
    if (i >= count_)
        return totalSize();
    const int start = position(i);
    const int end = position(i + 1);
    // A tie goes to the end: with cells of 20, position 30 gives 40.
    return end - pos <= pos - start ? end : start;
}

// All cells share one size, so the index is ignored and the whole axis changes.
bool GridAxisFixed::resize(int, float size)
{
    cellSize_ = std::max(size, minimumSize());
    return true;
}

bool GridAxisFixed::setRelativeSizes(const float*, std::size_t)
{
    // A single shared size cannot hold different proportions, so they are refused.
    return false;
}

bool GridAxisFixed::setSizes(const int* values, std::size_t n)
{
    // Only the first value counts; an empty list keeps the size.
    if (n > 0)
        cellSize_ = std::max(static_cast<float>(values[0]), minimumSize());
    return true;
}

float GridAxisFixed::relativeSize(int index) const
{
    const int total = totalSize();
    if (total == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(size(index)) / total);
}

void GridAxisFixed::setAvailableSize(int extent)
{
    if (!stretch_ || count_ <= 0)
        return;
    // The minimum is applied before the maximum, so the maximum wins if they conflict. An extent
    // of 300 within the limits gives 4 cells a size of 75 each.
    extent = std::max(extent, minimumTotal_);
    extent = std::min(extent, maximumTotal_);
    cellSize_ = static_cast<float>(extent) / static_cast<float>(count_);
}

// --- variable

void GridAxisVariableResize::setUniformSize(float sz)
{
    // Kept for cells that setCount adds later.
    defaultSize_ = sz;
    float sum = 0.0f;
    for (int i = 0; i < count_; ++i) {
        // The sum stays a float and only the stored end is truncated, so fractions carry over: a
        // size of 10.5 gives ends 10, 21, 31.
        sum += sz;
        ends_[i] = static_cast<int>(sum);
    }
}

// The entries of ends_ are running ends, so a width is the difference of two neighbours.
float GridAxisVariableResize::size(int index) const
{
    if (index < 0 || index >= static_cast<int>(ends_.size()))
        return 0.0f;
    if (index == 0)
        return static_cast<float>(ends_[0]);
    return static_cast<float>(ends_[index] - ends_[index - 1]);
}

// A cell starts where the one before it ends. An index past the stored entries gives the last end.
int GridAxisVariableResize::position(int index) const
{
    if (index < 1 || ends_.empty())
        return 0;
    const std::size_t i = static_cast<std::size_t>(index - 1);
    return i < ends_.size() ? ends_[i] : ends_.back();
}

// An end belongs to the next cell: with ends 50 and 120, position 50 is in cell 1. A cell of zero
// width is therefore never found.
int GridAxisVariableResize::indexAt(int pos) const
{
    if (pos < 0)
        return -1;
    for (int i = 0; i < count_; ++i)
        if (pos < ends_[i])
            return i;
    return count_;
}

// Past the last cell this gives the last end, and 0 when there are no cells.
int GridAxisVariableResize::endOfIndexAt(int pos) const
{
    int end = 0;
    for (int i = 0; i < count_; ++i) {
        end = ends_[i];
        if (end > pos)
            break;
    }
    return end;
}

int GridAxisVariableResize::endOffset(int pos) const
{
    return pos - endOfIndexAt(pos);
}

// Shrinking leaves the old ends in ends_, so growing again brings those cells back with their
// ends. Only entries that never existed get the default size.
void GridAxisVariableResize::setCount(int count)
{
    if (count == count_)
        return;
    count = std::max(count, 0);
    const int n = static_cast<int>(ends_.size());
    if (n < count)
        ends_.resize(static_cast<std::size_t>(count), 0);
    count_ = count;
    // New cells continue from the last stored end: ends 50 and 120 with a default of 40 grow to
    // 50, 120, 160.
    float sum = (n > 0 && n < count) ? static_cast<float>(ends_[n - 1]) : 0.0f;
    for (int i = n; i < count; ++i) {
        sum += defaultSize_;
        ends_[i] = static_cast<int>(sum);
    }
}

bool GridAxisVariableResize::resize(int index, float sz)
{
    if (index < 0 || index >= count_)
        return false;
    const int start = index == 0 ? 0 : ends_[index - 1];
    // The loop below needs each old end to work out the next cell's width, but the entry has been
    // overwritten by then, so the old value is carried along.
    int previousOld = ends_[index];
    ends_[index] = static_cast<int>(static_cast<float>(start) + sz);
    // Later cells keep their widths and only shift. Ends 50, 120, 200 with cell 0 resized to 70
    // become 70, 140, 220.
    for (int j = index + 1; j < count_; ++j) {
        const int old = ends_[j];
        ends_[j] = ends_[j - 1] + (old - previousOld);
        previousOld = old;
    }
    return true;
}

template <class T> void GridAxisVariableResize::setRunning(const T* values, std::size_t n, float scale)
{
    float sum = 0.0f;
    // Values beyond the current count are ignored.
    for (std::size_t i = 0; i < n && i < static_cast<std::size_t>(count_); ++i) {
        sum += scale * static_cast<float>(values[i]);
        ends_[i] = static_cast<int>(sum);
    }
}

bool GridAxisVariableResize::setRelativeSizes(const float* values, std::size_t n)
{
    // Fractions become pixels of the larger of the two: with 400, the values 0.25 and 0.75 give
    // ends 100 and 400.
    const int r = std::max(referenceSize_, minimumTotal());
    setRunning(values, n, static_cast<float>(r));
    return true;
}

bool GridAxisVariableResize::setSizes(const int* values, std::size_t n)
{
    setRunning(values, n, 1.0f);
    return true;
}

float GridAxisVariableResize::relativeSize(int index) const
{
    const int total = totalSize();
    if (total == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(size(index)) / total);
}

// Gives the raw entry, which is the cell's end and not its width: with ends 50 and 120, index 1
// gives 120 where size gives 70.
float GridAxisVariableResize::storedSize(int index) const
{
    if (index < 0 || index >= static_cast<int>(ends_.size()))
        return 0.0f;
    return static_cast<float>(ends_[index]);
}

bool GridAxisVariableResize::isInSpacing(int pos) const
{
    // endOfIndexAt answers with the last end for positions past the axis, so these are ruled out
    // first.
    if (pos < 0 || pos >= totalSize())
        return false;
    const int end = endOfIndexAt(pos);
    return end - spacing() <= pos && pos < end;
}

void GridAxisVariable::setCount(int count)
{
    if (count == this->count())
        return;
    // The flags only ever grow, so a column hidden by a smaller count gets its flag back; new
    // columns start as not resizable.
    if (static_cast<int>(resizableFlags_.size()) < count)
        resizableFlags_.resize(static_cast<std::size_t>(count), false);
    GridAxisVariableResize::setCount(count);
}

bool GridAxisVariable::isResizable(int index) const
{
    return index >= 0 && index < static_cast<int>(resizableFlags_.size()) && resizableFlags_[index];
}

void GridAxisVariable::setResizable(int index, bool on)
{
    if (index < 0)
        return;
    // A flag may be set before its column exists; the list grows to hold it.
    if (index >= static_cast<int>(resizableFlags_.size()))
        resizableFlags_.resize(static_cast<std::size_t>(index) + 1, false);
    resizableFlags_[index] = on;
}

// --- auto

float GridAxisAutoVariable::size(int index) const
{
    return static_cast<float>(relativeSize(index) * total_);
}

// Sums the weights before the cell and scales them to pixels. Weights 1 and 3 over a total of 200
// put cell 1 at 50.
int GridAxisAutoVariable::position(int index) const
{
    if (weightSum_ == 0.0)
        return 0;
    const int n = std::min(index, static_cast<int>(weights_.size()));
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += weights_[i];
    return static_cast<int>(sum * total_ / weightSum_);
}

int GridAxisAutoVariable::indexAt(int pos) const
{
    if (pos < 0)
        return -1;
    if (total_ == 0.0)
        return count_;
    // The position is converted to weight units once, instead of each edge to pixels. With weights
    // 1 and 3 over 200, position 50 becomes 1.0, which the first sum does not exceed, so it is in
    // cell 1.
    const double scaled = pos * weightSum_ / total_;
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) {
        sum += weights_[i];
        if (sum > scaled)
            return i;
    }
    return count_;
}

// Walks the weights as indexAt does but returns the end in pixels: with weights 1 and 3 over 200,
// position 20 gives 50 and position 60 gives 200.
int GridAxisAutoVariable::endPixelAt(int pos) const
{
    if (total_ == 0.0)
        return 0;
    if (weightSum_ == 0.0)
        return static_cast<int>(total_);
    const double scaled = pos * weightSum_ / total_;
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) {
        sum += weights_[i];
        if (sum > scaled)
            return static_cast<int>(total_ * sum / weightSum_);
    }
    return static_cast<int>(total_);
}

int GridAxisAutoVariable::endOffset(int pos) const
{
    return pos - endPixelAt(pos);
}

// Weights outlive a smaller count, and new cells start with a weight of 1. The sum is rebuilt over
// the visible cells only, since hidden weights must not take a share of the total.
void GridAxisAutoVariable::setCount(int count)
{
    if (count == count_)
        return;
    count = std::max(count, 0);
    if (static_cast<int>(resizableFlags_.size()) < count)
        resizableFlags_.resize(static_cast<std::size_t>(count), false);
    count_ = count;
    weightSum_ = 0.0;
    if (count == 0)
        return;
    if (static_cast<int>(weights_.size()) < count)
        weights_.resize(static_cast<std::size_t>(count), 1.0);
    for (int i = 0; i < count; ++i)
        weightSum_ += weights_[i];
}

// Moves weight between a cell and its right neighbour, so the sum and the total extent stay the
// same. The last cell has no such neighbour and cannot be resized.
bool GridAxisAutoVariable::resize(int index, float sz)
{
    if (index < 0 || index + 1 >= count_)
        return false;
    if (total_ == 0.0)
        return false;
    const double w = weightSum_;
    const double t = total_;
    // The most the neighbour can lose before it reaches the minimum size, in weight units.
    const double give = std::max(0.0, weights_[index + 1] - minimumSize() * w / t);
    const double want = sz * w / t - weights_[index];
    // Take weights 1 and 1 over 200 with a minimum of 20. Resizing cell 0 to 150 wants 0.5 and
    // gives 150 and 50; asking for 190 wants 0.9 but gets 0.8, so 180 and 20. When shrinking, the
    // wanted change is negative and the neighbour grows.
    const double delta = std::min(give, want);
    weights_[index] += delta;
    weights_[index + 1] -= delta;
    return true;
}

template <class T> void GridAxisAutoVariable::setWeights(const T* values, std::size_t n)
{
    weightSum_ = 0.0;
    for (std::size_t i = 0; i < n && i < static_cast<std::size_t>(count_); ++i) {
        weights_[i] = static_cast<double>(values[i]);
        weightSum_ += weights_[i];
    }
}

bool GridAxisAutoVariable::setRelativeSizes(const float* values, std::size_t n)
{
    setWeights(values, n);
    return true;
}

bool GridAxisAutoVariable::setSizes(const int* values, std::size_t n)
{
    // Pixel sizes serve as plain weights, so only their ratio counts and the total is kept: 50 and
    // 150 on an axis of 400 show as 100 and 300.
    setWeights(values, n);
    return true;
}

bool GridAxisAutoVariable::isResizable(int index) const
{
    return index >= 0 && index < count_ && resizableFlags_[index];
}

void GridAxisAutoVariable::setResizable(int index, bool on)
{
    if (index < 0)
        return;
    if (index >= static_cast<int>(resizableFlags_.size()))
        resizableFlags_.resize(static_cast<std::size_t>(index) + 1, false);
    resizableFlags_[index] = on;
}

float GridAxisAutoVariable::relativeSize(int index) const
{
    if (index < 0 || index >= static_cast<int>(weights_.size()) || weightSum_ == 0.0)
        return 0.0f;
    return static_cast<float>(weights_[index] / weightSum_);
}

// Gives the raw weight, neither pixels nor a fraction.
float GridAxisAutoVariable::storedSize(int index) const
{
    if (index < 0 || index >= static_cast<int>(weights_.size()))
        return 0.0f;
    return static_cast<float>(weights_[index]);
}

bool GridAxisAutoVariable::isInSpacing(int pos) const
{
    if (pos < 0 || pos >= totalSize())
        return false;
    const int end = endPixelAt(pos);
    return end - spacing() <= pos && pos < end;
}

} // namespace vork::gui
