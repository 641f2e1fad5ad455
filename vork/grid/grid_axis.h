// The size models of a grid's two directions: how many indexes a direction has, where each starts,
// which index lies under a pixel offset and how the sizes follow the visible extent. Four kinds:
// fixed, variable (with and without per-index resize flags) and weighted (auto).
#pragma once

#include <cstddef>
#include <vector>

namespace vork::gui {

/// Offsets and sizes are device pixels counted from the start of index 0. No window, no signals:
/// whoever changes an axis lays its grid out again.
class GridAxis
{
public:
    virtual ~GridAxis();

    virtual bool isUniform() const = 0;
    virtual float uniformSize() const = 0;
    virtual void setUniformSize(float size) = 0;
    virtual int totalSize() const = 0;
    virtual float defaultSize() const = 0;
    virtual float size(int index) const = 0;
    /// Start offset of the index.
    virtual int position(int index) const = 0;
    /// -1 before the start, count() at or past the end.
    virtual int indexAt(int position) const = 0;
    /// Distance of the position to the end of its index (sign differs by kind).
    virtual int endOffset(int position) const = 0;
    virtual int count() const = 0;
    virtual void setCount(int count) = 0;
    virtual void setDefaultSize(float size) = 0;
    /// False when the kind refuses.
    virtual bool resize(int index, float size) = 0;
    virtual bool setRelativeSizes(const float* values, std::size_t n) = 0;
    virtual bool setSizes(const int* values, std::size_t n) = 0;
    virtual bool isResizable(int index) const = 0;
    virtual void setResizable(int index, bool on) = 0;
    virtual void setMinimumSize(float size) { minimumSize_ = size; }
    virtual float relativeSize(int index) const = 0;
    virtual float storedSize(int index) const = 0;
    /// True in the last spacing() pixels of an index.
    virtual bool isInSpacing(int position) const;
    /// The index boundary nearest to the position.
    virtual int nearestBoundary(int position) const;
    virtual void setSpacing(int spacing) { spacing_ = spacing; }
    virtual void setAvailableSize(int extent);
    virtual void setMinimumTotal(int total);
    virtual void setMaximumTotal(int total);
    virtual void setStretch(bool on);
    /// -1 for kinds without limits.
    virtual int minimumTotal() const;
    virtual int maximumTotal() const;

    int spacing() const { return spacing_; }
    float minimumSize() const { return minimumSize_; }
    int distanceToBoundary(int position) const;

private:
    int spacing_ = 0;
    float minimumSize_ = 10.0f;
};

/// Every index has cellSize pixels (positions truncated, so fractional sizes alternate).
class GridAxisFixed : public GridAxis
{
public:
    bool isUniform() const override { return true; }
    float uniformSize() const override { return cellSize_; }
    void setUniformSize(float size) override { cellSize_ = size; }
    int totalSize() const override { return position(count_); }
    float defaultSize() const override { return cellSize_; }
    float size(int index) const override;
    int position(int index) const override;
    int indexAt(int position) const override;
    int endOffset(int position) const override;
    /// The nearer of the start and the end of the index under the position (this kind's end
    /// offset counts forward, so the base rule would step the wrong way).
    int nearestBoundary(int position) const override;
    int count() const override { return count_; }
    void setCount(int count) override { count_ = count; }
    void setDefaultSize(float size) override { cellSize_ = size; }
    /// All indexes take max(size, minimumSize()).
    bool resize(int index, float size) override;
    bool setRelativeSizes(const float* values, std::size_t n) override;
    bool setSizes(const int* values, std::size_t n) override;
    bool isResizable(int) const override { return resizable_; }
    void setResizable(int, bool on) override { resizable_ = on; }
    float relativeSize(int index) const override;
    float storedSize(int index) const override { return relativeSize(index); }
    /// With stretch and indexes: cellSize = the extent within the limits / count.
    void setAvailableSize(int extent) override;
    void setMinimumTotal(int total) override { minimumTotal_ = total; }
    void setMaximumTotal(int total) override { maximumTotal_ = total; }
    void setStretch(bool on) override { stretch_ = on; }
    int minimumTotal() const override { return minimumTotal_; }
    int maximumTotal() const override { return maximumTotal_; }

private:
    int count_ = 0;
    float cellSize_ = 16.0f;
    bool resizable_ = false;
    int maximumTotal_ = 2147483647;
    int minimumTotal_ = 0;
    bool stretch_ = false;
};

/// Each index its own size, kept as cumulative ends. The ends never shrink, so indexes removed and
/// added again get back their sizes.
class GridAxisVariableResize : public GridAxis
{
public:
    bool isUniform() const override { return false; }
    float uniformSize() const override { return defaultSize_; }
    /// Every index takes the size.
    void setUniformSize(float size) override;
    int totalSize() const override { return position(count_); }
    float defaultSize() const override { return defaultSize_; }
    float size(int index) const override;
    int position(int index) const override;
    int indexAt(int position) const override;
    int endOffset(int position) const override;
    int count() const override { return count_; }
    void setCount(int count) override;
    void setDefaultSize(float size) override { defaultSize_ = size; }
    /// Later indexes keep their sizes; false for an index not below count().
    bool resize(int index, float size) override;
    bool setRelativeSizes(const float* values, std::size_t n) override;
    bool setSizes(const int* values, std::size_t n) override;
    bool isResizable(int) const override { return true; }
    void setResizable(int, bool) override { }
    float relativeSize(int index) const override;
    float storedSize(int index) const override;
    bool isInSpacing(int position) const override;
    void setAvailableSize(int extent) override { referenceSize_ = extent; }

    /// The first end past the position (the last examined when none; 0 without indexes).
    int endOfIndexAt(int position) const;
    const std::vector<int>& ends() const { return ends_; }

protected:
    std::vector<int> ends_;
    float defaultSize_ = 120.0f;
    int count_ = 0;
    int referenceSize_ = 200;

private:
    template <class T> void setRunning(const T* values, std::size_t n, float scale);
};

/// A variable axis whose indexes can be resized only once their flag is set.
class GridAxisVariable : public GridAxisVariableResize
{
public:
    void setCount(int count) override;
    bool isResizable(int index) const override;
    void setResizable(int index, bool on) override;

private:
    std::vector<bool> resizableFlags_;
};

/// The visible extent shared by weight: index i starts at (sum of the weights before it) x total /
/// weightSum. The indexes always fill the extent exactly.
class GridAxisAutoVariable : public GridAxis
{
public:
    bool isUniform() const override { return false; }
    float uniformSize() const override { return defaultSize_; }
    void setUniformSize(float) override { }
    int totalSize() const override { return static_cast<int>(total_); }
    float defaultSize() const override { return defaultSize_; }
    float size(int index) const override;
    int position(int index) const override;
    int indexAt(int position) const override;
    int endOffset(int position) const override;
    int count() const override { return count_; }
    void setCount(int count) override;
    void setDefaultSize(float size) override { defaultSize_ = size; }
    /// Takes room from (or gives it to) the right-hand neighbour, never below its minimum; false
    /// for the last index or with no extent.
    bool resize(int index, float size) override;
    bool setRelativeSizes(const float* values, std::size_t n) override;
    bool setSizes(const int* values, std::size_t n) override;
    bool isResizable(int index) const override;
    void setResizable(int index, bool on) override;
    float relativeSize(int index) const override;
    float storedSize(int index) const override;
    bool isInSpacing(int position) const override;
    void setAvailableSize(int extent) override { total_ = extent; }

    const std::vector<double>& weights() const { return weights_; }
    double total() const { return total_; }

private:
    /// End in pixels of the index that holds the position (total_ when none).
    int endPixelAt(int position) const;
    template <class T> void setWeights(const T* values, std::size_t n);

    std::vector<double> weights_;
    std::vector<bool> resizableFlags_;
    double total_ = 20.0;
    float defaultSize_ = 20.0f;
    int count_ = 0;
    double weightSum_ = 0.0;
};

} // namespace vork::gui
