// The column layouts of one document: a column manager for each of the 36 kinds of object list, found
// by the object type or branch number of the list, loaded when the database opens and saved when the
// document closes.
#pragma once

#include "editor/userinfo/column_manager.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbDocument;

/// One kind of list: the column set's name, its layout section (empty: not stored) and the type number.
struct VSgbColumnSetInfo
{
    const char* name;
    const char* section;
    int typeNumber;
};
inline constexpr std::size_t kColumnSetCount = 36;
/// The column sets in table order.
const std::array<VSgbColumnSetInfo, kColumnSetCount>& ColumnSets();

/// The header names of a list kind's fixed columns, by type number (the views' column definitions).
using FixedColumnNames = std::function<std::vector<std::string>(int typeNumber)>;

class VSgbUserInfos
{
public:
    /// Builds the 36 column managers in table order; without column definitions their fixed names are
    /// empty.
    explicit VSgbUserInfos(VSgbDocument* document, const FixedColumnNames& fixedNames = {});
    virtual ~VSgbUserInfos() = default;

    VSgbDocument* GetDocument() const { return mDocument; }

    /// The column manager of the type number; null for a number without one.
    VSgbColumnManager* GetColumnManager(int typeNumber) const;
    /// All 36: the first 26 of the table, then node transmitted signals, node received signals,
    /// messages, message, signals, value tables, attribute definitions, message signal, node received
    /// signal and signal.
    std::vector<VSgbColumnManager*> GetAllColumnManagers() const;

    void ShowAttributeColumnEverywhere(long definitionId);
    void HideAttributeColumnEverywhere(long definitionId, bool byCategory);
    bool IsAttributeColumnHiddenByCategoryAnywhere(long definitionId) const;
    /// 1 visible in every set that has the column, 0 hidden in all of them, 2 mixed, -1 no set has it.
    int GetAttributeColumnVisibilityEverywhere(long definitionId) const;

    /// The INI file of the layouts of a database stored separately: its path with the extension
    /// replaced by the profile's Extension.
    static std::string LayoutFileOf(const std::string& databasePath);
    /// Loads, or saves, every stored column set.
    void LoadLayouts(const std::string& databasePath);
    void SaveLayouts(const std::string& databasePath) const;

private:
    VSgbDocument* mDocument;
    std::array<std::unique_ptr<VSgbColumnManager>, kColumnSetCount> mManagers;
};

} // namespace editor
