// The column layout of one kind of object list: which columns are hidden (and whether an attribute
// category hid them), their display order, their widths and the attribute-definition columns behind
// the fixed ones, kept per user in the registry profile or in an INI file beside the database.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {

/// Stored layout values: section "Views\<section>" of the registry profile, or with `separately` the
/// section of the INI file `file`. A missing key reads as the empty text; a value of 5000 characters
/// or more comes back cut to 4999.
std::string ReadLayoutValue(
    const std::string& section, const std::string& key, const std::string& file, bool separately);
/// False when the value could not be written.
bool WriteLayoutValue(const std::string& section, const std::string& key, const std::string& text,
    const std::string& file, bool separately);

/// Integers, each followed by one separator character (blanks skipped), up to the first non-number.
std::vector<int> ParseLayoutList(const std::string& text);
/// Each value in decimal followed by a comma.
std::string FormatLayoutList(const std::vector<int>& values);

class VSgbColumnManager
{
public:
    VSgbColumnManager(std::vector<std::string> fixedColumnNames, std::string name);
    virtual ~VSgbColumnManager() = default;

    const std::string& GetName() const { return mName; }
    const std::vector<std::string>& GetFixedColumnNames() const { return mFixedNames; }

    /// Reads HIDDEN, ORDER, DEFINITIONS and COLUMNWIDTHS unchecked (Setup repairs what does not fit);
    /// the application setting LayoutSettingSeparately picks the INI file over the registry.
    void Load(const std::string& layoutFile, const std::string& section);
    void Save(const std::string& layoutFile, const std::string& section) const;
    /// The same with the storage given.
    void Load(const std::string& layoutFile, const std::string& section, bool separately);
    void Save(const std::string& layoutFile, const std::string& section, bool separately) const;

    /// Fits the stored layout to the view's columns: total count, the attribute-definition ids of the
    /// user-defined columns in column order, and the widths (in: the view's defaults; out: the widths
    /// to use). A layout that does not fit is replaced by all columns in their natural order.
    void Setup(int totalCount, const std::vector<long>& definitionIds, std::vector<int>& widths);

    bool IsColumnVisible(int column) const { return mHidden.count(column) == 0; }
    bool IsHiddenByCategory(int column) const;
    /// Shows a hidden column at its natural place (the rightmost display entry). A column an attribute
    /// category hid stays hidden. False, with a debug text, for a column that was not hidden.
    bool ShowColumn(int column);
    /// Hides a column (or sets the flag of a hidden one); a visible column leaves the display order.
    void HideColumn(int column, bool byCategory);
    /// Hides the column shown at a visible position; the caller sets the new display order.
    void HideColumnAt(int position);
    std::vector<int> GetHiddenColumns() const;
    /// Hides a fixed column now when the set has it, else when Setup first brings it in (a layout
    /// that Setup replaces would lose it otherwise).
    void HideFixedColumnOnSetup(int column);
    std::vector<int> GetCategoryHiddenColumns() const;

    const std::vector<int>& GetDisplayOrder() const { return mDisplayOrder; }
    void SetDisplayOrder(const std::vector<int>& order) { mDisplayOrder = order; }
    /// The display order as column indexes.
    std::vector<int> GetDisplayColumns() const;
    void ResetLayout();

    /// The widths of all columns, in column-index order.
    const std::vector<int>& GetColumns() const { return mColWidths; }
    /// The widths of the visible columns in visible-position order.
    void SetColumnWidths(const std::vector<int>& widths);

    int ColumnFromPosition(int position) const;
    int PositionFromColumn(int column) const;

    void ShowColumnsNamed(const std::string& name);
    void HideColumnsNamed(const std::string& name, bool byCategory);
    /// -1 when no fixed column has that name, else 1 visible or 0 hidden (the first of that name).
    int IsColumnNamedVisible(const std::string& name) const;

    /// The column of an attribute definition; -1 when it has none.
    int AttributeColumnIndex(long definitionId) const;
    bool ShowAttributeColumn(long definitionId);
    bool HideAttributeColumn(long definitionId, bool byCategory);
    bool IsAttributeColumnHiddenByCategory(long definitionId) const;
    /// -1 no column, 1 visible, 0 hidden.
    int GetAttributeColumnVisibility(long definitionId) const;
    /// The definitions whose columns the document keeps out of sight: hidden now where the set has
    /// their column and whenever Setup brings one in; those that leave the list are shown again (a
    /// column an attribute category hid stays hidden).
    void SetRuleHiddenDefinitions(const std::set<long>& definitionIds);
    const std::set<long>& GetRuleHiddenDefinitions() const { return mRuleHidden; }

    /// Appends a plug-in column and returns its index among them; with enterNameSet the name also
    /// goes into the name set that HasPlugInColumn looks in.
    int AddPlugInColumn(const std::string& name, bool enterNameSet);
    const std::vector<std::string>& GetPlugInColumnNames() const { return mPlugInColumns; }
    bool HasPlugInColumn(const std::string& name) const { return mPlugInNameSet.count(name) != 0; }

    int GetTotalCount() const { return mTotalCount; }
    int GetFixedCount() const { return mFixedCount; }
    int GetUserDefinedCount() const { return mUserDefCount; }
    const std::vector<long>& GetDefinitions() const { return mDefinitions; }

private:
    int hiddenBelow(int column) const;
    void dropDisplayEntry(int position);

    std::map<int, bool> mHidden; ///< column index -> hidden by category
    std::vector<int> mDisplayOrder;
    std::vector<long> mDefinitions;
    std::vector<std::string> mFixedNames;
    std::vector<std::string> mPlugInColumns;
    std::set<std::string> mPlugInNameSet;
    std::set<long> mRuleHidden;
    std::set<int> mPendingHidden;
    std::vector<int> mColWidths;
    int mTotalCount = 0;
    int mFixedCount = 0;
    int mUserDefCount = 0;
    std::string mName;
};

} // namespace editor
