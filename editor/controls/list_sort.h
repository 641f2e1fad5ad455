// The one sort of the editor's report lists: every row is copied out of the list, the copies are
// sorted stably by the texts of one column with a number-aware comparison, and written back, so rows
// keep their item data, images and states but change places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

/// One row of a report list as the sort moves it.
struct VListRowCopy
{
    int image = -1;
    std::intptr_t data = 0;
    unsigned state = 0;
    std::vector<std::string> texts; ///< column 0 first
    std::uint32_t textColour = 0xFF000000u; ///< the list's own colour unless set
};

/// What the sort needs of a list control.
class VSortableRows
{
public:
    /// The header's column count, 1 for a list without a header.
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual VListRowCopy ReadRow(int row) const = 0;
    virtual void WriteRow(int row, const VListRowCopy& copy) = 0;

protected:
    ~VSortableRows() = default;
};

/// Negative, 0 or positive as a sorts before, with or after b. Texts that both read as numbers
/// ("0x" and hexadecimal digits as a signed 32-bit value, or a decimal number, each optionally
/// followed by one "*"; an empty text is 0) compare as numbers, others without regard to case.
int CompareTextOrNumber(const std::string& a, const std::string& b);

/// Sorts the rows by the column: 1 when sorted, 0 when the column is not below the column count (the
/// list is unchanged). Equal rows keep their order; descending fills the list from the last row up.
/// Not re-entrant.
int SortListByColumn(VSortableRows& list, int column, bool ascending);

} // namespace editor
