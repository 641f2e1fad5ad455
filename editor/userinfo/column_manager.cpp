/*
 * Keeps a column layout in two numberings: column indexes, which count fixed columns first and
 * user-defined ones behind them, and visible positions, which skip the hidden columns. mHidden is
 * keyed by column index while mDisplayOrder holds positions, so hiding or showing a column has to
 * renumber the display entries as well. Load fills the members from stored text without checks,
 * Setup then fits them to the columns the view really has, and the show and hide methods work on
 * that result until Save writes it back. The methods that take a name or a definition id turn it
 * into a column index first and then go the same way.
 */
#include "editor/userinfo/column_manager.h"

#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "platform/ini/ini.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace editor {

namespace {

// Upper bound on a value read back: longer text loses its tail, so a very long list would come
// back with fewer entries or a shortened last number.
constexpr std::size_t kLayoutBuffer = 5000;
constexpr const char* kLayoutFile = "userinfo/column_manager";

// The cast matters because std::isspace is undefined for negative values, which a plain char above
// 127 can have.
bool isLayoutBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The positions 0 to count - 1 from left to right; empty when count is zero or negative.
std::vector<int> naturalOrder(int count)
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    return order;
}

} // namespace

std::string ReadLayoutValue(
    const std::string& section, const std::string& key, const std::string& file, bool separately)
{
    std::string value = separately ? platform::ini::readString(file, section, key, "")
                                   : GetAppProfileString("Views\\" + section, key, "");
    if (value.size() >= kLayoutBuffer)
        value.resize(kLayoutBuffer - 1);
    return value;
}

bool WriteLayoutValue(const std::string& section, const std::string& key, const std::string& text,
    const std::string& file, bool separately)
{
    if (separately)
        return platform::ini::writeString(file, section, &key, &text);
    return WriteAppProfileString("Views\\" + section, key, text);
}

// For "3, 7,x" this gives 3 and 7: each number consumes the character behind it as separator, and
// the x ends the list. A number too large for int ends it too, so the values behind it are dropped
// without an error.
std::vector<int> ParseLayoutList(const std::string& text)
{
    std::vector<int> values;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        while (p < end && isLayoutBlank(*p))
            ++p;
        // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
        // here.
        if (p < end && *p == '+')
            ++p;
        int value = 0;
        // After a trailing comma nothing is left to read; from_chars then reports an error, which
        // is the normal end of text written by FormatLayoutList.
        const std::from_chars_result read = std::from_chars(p, end, value);
        if (read.ec != std::errc())
            break;
        values.push_back(value);
        p = read.ptr;
        while (p < end && isLayoutBlank(*p))
            ++p;
        if (p == end)
            break;
        ++p; // the separator
    }
    return values;
}

// The values 3 and 7 become "3,7,"; no values give the empty text, which ParseLayoutList reads
// back as an empty list.
std::string FormatLayoutList(const std::vector<int>& values)
{
    std::string text;
    for (int value : values)
        text += std::to_string(value) + ',';
    return text;
}

VSgbColumnManager::VSgbColumnManager(std::vector<std::string> fixedColumnNames, std::string name)
    : mFixedNames(std::move(fixedColumnNames))
    , mName(std::move(name))
{
}

void VSgbColumnManager::Load(const std::string& layoutFile, const std::string& section)
{
    Load(layoutFile, section, GetLayoutSettingSeparately());
}

void VSgbColumnManager::Save(const std::string& layoutFile, const std::string& section) const
{
    Save(layoutFile, section, GetLayoutSettingSeparately());
}

// Leaves the rule-hidden and pending columns alone, as they are not part of the stored layout.
void VSgbColumnManager::Load(const std::string& layoutFile, const std::string& section, bool separately)
{
    mHidden.clear();
    // The stored list has no category flag, so a column that a category had hidden comes back as
    // plainly hidden.
    for (int column : ParseLayoutList(ReadLayoutValue(section, "HIDDEN", layoutFile, separately)))
        mHidden[column] = false;
    mDisplayOrder = ParseLayoutList(ReadLayoutValue(section, "ORDER", layoutFile, separately));
    mDefinitions.clear();
    for (int id : ParseLayoutList(ReadLayoutValue(section, "DEFINITIONS", layoutFile, separately)))
        mDefinitions.push_back(id);
    mColWidths = ParseLayoutList(ReadLayoutValue(section, "COLUMNWIDTHS", layoutFile, separately));
    // The counts are derived from the lists: 8 widths and 2 definitions mean 6 fixed columns. They
    // hold until Setup sets them from the view.
    mTotalCount = static_cast<int>(mColWidths.size());
    mUserDefCount = static_cast<int>(mDefinitions.size());
    mFixedCount = mTotalCount - mUserDefCount;
}

void VSgbColumnManager::Save(const std::string& layoutFile, const std::string& section, bool separately) const
{
    std::vector<int> definitions;
    for (long id : mDefinitions)
        definitions.push_back(static_cast<int>(id));
    WriteLayoutValue(section, "HIDDEN", FormatLayoutList(GetHiddenColumns()), layoutFile, separately);
    WriteLayoutValue(section, "ORDER", FormatLayoutList(mDisplayOrder), layoutFile, separately);
    WriteLayoutValue(section, "DEFINITIONS", FormatLayoutList(definitions), layoutFile, separately);
    WriteLayoutValue(section, "COLUMNWIDTHS", FormatLayoutList(mColWidths), layoutFile, separately);
}

// Counts hidden columns strictly below the given one; the column's own state does not matter. The
// map's ascending keys make the distance to lower_bound that count.
int VSgbColumnManager::hiddenBelow(int column) const
{
    return static_cast<int>(std::distance(mHidden.begin(), mHidden.lower_bound(column)));
}

// Removes one position and closes the gap, so the entries stay numbered without holes: dropping 1
// from 2,0,1,3 leaves 2,0,3 and then 1,0,2.
void VSgbColumnManager::dropDisplayEntry(int position)
{
    mDisplayOrder.erase(std::remove(mDisplayOrder.begin(), mDisplayOrder.end(), position), mDisplayOrder.end());
    for (int& entry : mDisplayOrder) {
        if (entry > position)
            --entry;
    }
}

// The order of steps matters: removed definitions are taken out while mDefinitions still matches
// the stored indexes, new ones are appended, hidden set and order are checked, and only then are
// rule-hidden and pending columns hidden, because HideColumn needs a valid display order.
void VSgbColumnManager::Setup(int totalCount, const std::vector<long>& definitionIds, std::vector<int>& widths)
{
    mTotalCount = totalCount;
    mUserDefCount = static_cast<int>(definitionIds.size());
    mFixedCount = mTotalCount - mUserDefCount;
    SgbAssert(mTotalCount >= 0, "mTotalCount >= 0", kLayoutFile, 314);
    SgbAssert(mUserDefCount >= 0, "mUserDefCounnt >= 0", kLayoutFile, 315);
    // Goes negative when more definition ids are passed than there are columns in total.
    SgbAssert(mFixedCount >= 0, "mFixedCount >= 0", kLayoutFile, 316);

    bool reset = false;
    // Compares with the old definitions, so only a changed number of fixed columns discards the
    // layout. With 8 widths and 2 old definitions, 6 fixed columns keep it even if the definitions
    // differ, while 7 replace it.
    if (mColWidths.size() != mDefinitions.size() + static_cast<std::size_t>(mFixedCount)) {
        mColWidths.clear();
        mDefinitions.clear();
        mHidden.clear();
        mDisplayOrder = naturalOrder(mTotalCount);
        reset = true;
    }
    if (mColWidths.empty())
        mColWidths = widths;

    const auto wanted = [&definitionIds](long id) {
        return std::find(definitionIds.begin(), definitionIds.end(), id) != definitionIds.end();
    };
    // Definitions that went away take their columns with them; later columns move down by one.
    for (std::size_t i = 0; i < mDefinitions.size();) {
        if (wanted(mDefinitions[i])) {
            ++i;
            continue;
        }
        const int column = static_cast<int>(i) + mFixedCount;
        // Entries above the removed column move down by one and its own entry disappears: with 3
        // and 5 hidden, removing column 4 leaves 3 and 4. The category flags move along.
        std::map<int, bool> hidden;
        for (const auto& [index, byCategory] : mHidden) {
            if (index < column)
                hidden[index] = byCategory;
            else if (index > column)
                hidden[index - 1] = byCategory;
        }
        mHidden = std::move(hidden);
        dropDisplayEntry(column - hiddenBelow(column));
        if (static_cast<std::size_t>(column) < mColWidths.size())
            mColWidths.erase(mColWidths.begin() + column);
        // The index i is not advanced, since the next definition has just moved into this slot.
        mDefinitions.erase(mDefinitions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // New definitions are displayed rightmost.
    std::vector<long> added;
    for (long id : definitionIds) {
        if (std::find(mDefinitions.begin(), mDefinitions.end(), id) == mDefinitions.end())
            added.push_back(id);
    }
    // New columns take the last visible positions: with 6 columns, 1 hidden and 2 added, they get
    // positions 3 and 4.
    const int hiddenCount = static_cast<int>(mHidden.size());
    for (std::size_t j = 0; j < added.size(); ++j) {
        mDefinitions.push_back(added[j]);
        const int k = static_cast<int>(added.size() - j);
        mDisplayOrder.push_back(mTotalCount - hiddenCount - k);
    }
    mDefinitions = definitionIds;
    // Stored widths win; the view's defaults only fill in the columns at the end that have none
    // yet.
    if (widths.size() > mColWidths.size())
        mColWidths.insert(mColWidths.end(), widths.begin() + static_cast<std::ptrdiff_t>(mColWidths.size()), widths.end());
    widths = mColWidths;

    // One index out of range discards the whole hidden set. Column 0 counts as out of range, so a
    // layout in which it is hidden loses its other hidden columns too.
    if (!mHidden.empty()
        && (reset || mHidden.rbegin()->first > mTotalCount - 1 || mHidden.begin()->first < 1))
        mHidden.clear();

    const int visible = mTotalCount - static_cast<int>(mHidden.size());
    // The order must have one entry for each visible column, without duplicates; otherwise the
    // visible columns return to natural order while the hidden set stays.
    bool orderFits = !reset && !mDisplayOrder.empty() && static_cast<int>(mDisplayOrder.size()) == visible;
    if (orderFits) {
        std::vector<int> sorted = mDisplayOrder;
        std::sort(sorted.begin(), sorted.end());
        orderFits = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end() && sorted.front() >= 0
            && sorted.back() <= mTotalCount - 1;
    }
    if (!orderFits)
        mDisplayOrder = naturalOrder(visible);
    // Only newly added definitions are looked at. After a reset that means all of them, because
    // mDefinitions was emptied before the comparison.
    for (long id : added) {
        const int column = mRuleHidden.count(id) ? AttributeColumnIndex(id) : -1;
        if (column >= 0 && IsColumnVisible(column))
            HideColumn(column, false);
    }
    // Indexes that are still not fixed columns keep waiting for a later Setup; the others are
    // applied once and removed.
    for (auto it = mPendingHidden.begin(); it != mPendingHidden.end();) {
        if (*it >= mFixedCount) {
            ++it;
            continue;
        }
        if (IsColumnVisible(*it))
            HideColumn(*it, false);
        it = mPendingHidden.erase(it);
    }
}

// Before any Load or Setup the fixed count is 0, so every column from 0 up is put on the waiting
// list. Negative indexes are ignored.
void VSgbColumnManager::HideFixedColumnOnSetup(int column)
{
    if (column < 0)
        return;
    if (column >= mFixedCount) {
        mPendingHidden.insert(column);
        return;
    }
    if (IsColumnVisible(column))
        HideColumn(column, false);
}

// False both for a visible column and for one hidden without a category.
bool VSgbColumnManager::IsHiddenByCategory(int column) const
{
    const auto it = mHidden.find(column);
    return it != mHidden.end() && it->second;
}

bool VSgbColumnManager::ShowColumn(int column)
{
    const auto it = mHidden.find(column);
    if (it == mHidden.end()) {
        OutputDebugText("Problem, Column Added !");
        return false;
    }
    // A column an attribute category hid stays hidden and keeps the display order as it is.
    if (it->second)
        return true;
    // Entries at or above the new position move up to make room. With column 2 hidden and order
    // 0,2,1, showing it gives 0,3,1 and then 0,3,1,2.
    const int position = column - hiddenBelow(column);
    for (int& entry : mDisplayOrder) {
        if (entry >= position)
            ++entry;
    }
    mDisplayOrder.push_back(position);
    mHidden.erase(it);
    return true;
}

// Visibility has to be tested before mHidden is changed, or the display entry would never be
// dropped. For a column already hidden the flag is overwritten, so passing false clears a category
// mark.
void VSgbColumnManager::HideColumn(int column, bool byCategory)
{
    if (IsColumnVisible(column))
        dropDisplayEntry(PositionFromColumn(column));
    mHidden[column] = byCategory;
}

// The position is resolved against what is hidden at that moment, so several columns should be
// hidden from the highest position down. With nothing hidden, positions 3 and then 1 hide columns
// 3 and 1, but 1 and then 3 hide columns 1 and 4.
void VSgbColumnManager::HideColumnAt(int position)
{
    mHidden[ColumnFromPosition(position)] = false;
}

std::vector<int> VSgbColumnManager::GetHiddenColumns() const
{
    std::vector<int> columns;
    for (const auto& entry : mHidden)
        columns.push_back(entry.first);
    return columns;
}

std::vector<int> VSgbColumnManager::GetCategoryHiddenColumns() const
{
    std::vector<int> columns;
    for (const auto& entry : mHidden) {
        if (entry.second)
            columns.push_back(entry.first);
    }
    return columns;
}

std::vector<int> VSgbColumnManager::GetDisplayColumns() const
{
    std::vector<int> columns;
    for (int position : mDisplayOrder)
        columns.push_back(ColumnFromPosition(position));
    return columns;
}

// Widths and definitions stay. The empty order makes the next Setup build the natural one; until
// then GetDisplayColumns returns nothing.
void VSgbColumnManager::ResetLayout()
{
    mHidden.clear();
    mDisplayOrder.clear();
}

void VSgbColumnManager::SetColumnWidths(const std::vector<int>& widths)
{
    SgbAssert(widths.size() <= mColWidths.size(), "colWidths.size() <= mColWidths.size()", kLayoutFile, 678);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // With column 1 hidden, the second width goes to column 2. Hidden columns keep the width
        // they had.
        const int column = ColumnFromPosition(static_cast<int>(i));
        if (column >= 0 && static_cast<std::size_t>(column) < mColWidths.size())
            mColWidths[static_cast<std::size_t>(column)] = widths[i];
    }
}

// Relies on the map being walked in ascending order, as each hidden column passed can bring the
// next one into reach. With 1 and 3 hidden, position 2 becomes 3 and then 4.
int VSgbColumnManager::ColumnFromPosition(int position) const
{
    int column = position;
    for (const auto& entry : mHidden) {
        if (entry.first <= column)
            ++column;
    }
    return column;
}

// Inverse of ColumnFromPosition for visible columns: with 1 and 3 hidden, column 4 is at position
// 2. For a hidden column it gives the position it would take when shown.
int VSgbColumnManager::PositionFromColumn(int column) const
{
    return column - hiddenBelow(column);
}

// The index in mFixedNames is used as the column index, so the names must be in column order.
// Every column with the name is handled, not just the first.
void VSgbColumnManager::ShowColumnsNamed(const std::string& name)
{
    for (std::size_t i = 0; i < mFixedNames.size(); ++i) {
        if (mFixedNames[i] == name && !IsColumnVisible(static_cast<int>(i)))
            ShowColumn(static_cast<int>(i));
    }
}

// A column that is already hidden can gain the category mark here but never loses it, unlike with
// a direct HideColumn call.
void VSgbColumnManager::HideColumnsNamed(const std::string& name, bool byCategory)
{
    for (std::size_t i = 0; i < mFixedNames.size(); ++i) {
        if (mFixedNames[i] != name)
            continue;
        const int column = static_cast<int>(i);
        if (IsColumnVisible(column))
            HideColumn(column, byCategory);
        else if (byCategory)
            mHidden[column] = true;
    }
}

int VSgbColumnManager::IsColumnNamedVisible(const std::string& name) const
{
    const auto it = std::find(mFixedNames.begin(), mFixedNames.end(), name);
    if (it == mFixedNames.end())
        return -1;
    return IsColumnVisible(static_cast<int>(it - mFixedNames.begin())) ? 1 : 0;
}

// User-defined columns follow the fixed ones in the order of mDefinitions: with 4 fixed columns,
// the second definition is column 5.
int VSgbColumnManager::AttributeColumnIndex(long definitionId) const
{
    const auto it = std::find(mDefinitions.begin(), mDefinitions.end(), definitionId);
    if (it == mDefinitions.end())
        return -1;
    return static_cast<int>(it - mDefinitions.begin()) + mFixedCount;
}

// True means the definition has a column, not that it is visible: ShowColumn leaves one hidden by
// a category as it is.
bool VSgbColumnManager::ShowAttributeColumn(long definitionId)
{
    const int column = AttributeColumnIndex(definitionId);
    if (column < 0)
        return false;
    if (!IsColumnVisible(column))
        ShowColumn(column);
    return true;
}

// The old set is compared before it is replaced, so only definitions that left it are shown. Ids
// without a column yet are skipped here but kept in mRuleHidden, where Setup finds them when it
// adds the column.
void VSgbColumnManager::SetRuleHiddenDefinitions(const std::set<long>& definitionIds)
{
    for (long id : mRuleHidden)
        if (!definitionIds.count(id))
            ShowAttributeColumn(id);
    // Passing false leaves the flag of an already hidden column untouched, so a category mark
    // survives.
    for (long id : definitionIds)
        HideAttributeColumn(id, false);
    mRuleHidden = definitionIds;
}

bool VSgbColumnManager::HideAttributeColumn(long definitionId, bool byCategory)
{
    const int column = AttributeColumnIndex(definitionId);
    if (column < 0)
        return false;
    if (IsColumnVisible(column))
        HideColumn(column, byCategory);
    else if (byCategory)
        mHidden[column] = true;
    return true;
}

bool VSgbColumnManager::IsAttributeColumnHiddenByCategory(long definitionId) const
{
    const int column = AttributeColumnIndex(definitionId);
    return column >= 0 && IsHiddenByCategory(column);
}

int VSgbColumnManager::GetAttributeColumnVisibility(long definitionId) const
{
    const int column = AttributeColumnIndex(definitionId);
    if (column < 0)
        return -1;
    return IsColumnVisible(column) ? 1 : 0;
}

// A repeated name gets another entry and a new index, while the name set holds it once.
int VSgbColumnManager::AddPlugInColumn(const std::string& name, bool enterNameSet)
{
    mPlugInColumns.push_back(name);
    if (enterNameSet)
        mPlugInNameSet.insert(name);
    return static_cast<int>(mPlugInColumns.size()) - 1;
}

} // namespace editor
