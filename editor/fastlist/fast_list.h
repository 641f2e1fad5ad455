// The data side of the fast virtual list: lines asked for their cell texts only when shown, sorting by
// a clicked column, per-line marks, and the column layout written and read as one line of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

struct VListColour
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const VListColour&) const = default;
};

/// The list text and background colours every fast list reads when it paints (black on white unless
/// changed).
VListColour GetListTextColour();
VListColour GetListBackgroundColour();
void SetListColours(VListColour text, VListColour background);

/// One line of a fast list; the list never owns its lines.
class VFastListControlInterface
{
public:
    virtual ~VFastListControlInterface();
    /// This line's order before the other for the column and direction.
    virtual bool Less(const VFastListControlInterface& other, int column, bool ascending) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual VListColour TextColour() const { return GetListTextColour(); }
    virtual void Activate() {}
    /// 0 no mark shown, 1 not marked, 2 marked.
    virtual int CheckState() const { return 0; }
};

/// A column of a fast list: its title and initial width in pixels.
struct VFastListColumn
{
    std::string title;
    int width = 50;
};

/// The lines in display order and the sort state.
class VFastListModel
{
public:
    static constexpr int kNoSortColumn = 0xFFFF;

    /// markPrefix: column 0 shows "O " or "X " for lines with a check state.
    explicit VFastListModel(int initialSortColumn = 0, bool markPrefix = true);

    void AddLine(VFastListControlInterface& line) { mLines.push_back(&line); }
    /// Empties the list; the lines stay with their owner.
    void ClearLines() { mLines.clear(); }
    std::size_t Count() const { return mLines.size(); }
    VFastListControlInterface& Line(std::size_t item) const;
    /// The shown text of a cell; an item outside the list fails the assertion
    /// "iItemIndex >= 0 && (unsigned int) iItemIndex < mMessages.size()".
    std::string CellText(long item, int column) const;
    /// The same column again flips the direction; another column sorts ascending. Then sorts.
    void ClickColumn(int column);
    /// Stable sort by the current column and direction; nothing without a sort column.
    void Sort();
    /// Activates the lines of the items, first to last.
    void Activate(const std::vector<long>& items);

    int SortColumn() const { return mSortColumn; }
    bool Ascending() const { return mAscending; }

private:
    std::vector<VFastListControlInterface*> mLines;
    int mSortColumn;
    bool mAscending = false;
    bool mMarkPrefix;
};

/// "title;order;width|" for every column, in table order.
std::string SaveFastListLayout(
    const std::vector<std::string>& titles, const std::vector<int>& order, const std::vector<int>& widths);
/// Reads a saved layout back: per column the first occurrence of its title; an order entry is taken
/// below the column count, a width from 1 to 499. Columns whose title is missing keep their values.
void RestoreFastListLayout(const std::string& text, const std::vector<std::string>& titles, std::vector<int>& order,
    std::vector<int>& widths);

} // namespace editor
