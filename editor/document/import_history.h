// The memory of one copy of objects from one open database into another: the objects already taken
// over, and whether the target still has to be checked for missing attribute definitions.
#pragma once

#include "editor/validate/validation_result.h"

#include <set>

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;
class VSgbDoneCommands;

class VSgbDiffListViewImportHistory
{
public:
    VSgbDiffListViewImportHistory() = default;
    virtual ~VSgbDiffListViewImportHistory();
    VSgbDiffListViewImportHistory(const VSgbDiffListViewImportHistory&) = delete;
    VSgbDiffListViewImportHistory& operator=(const VSgbDiffListViewImportHistory&) = delete;

    /// Remembers the object (by identity; the history holds no reference).
    void AddObject(const VDataAdRoot& object);
    bool ContainsObject(const VDataAdRoot& object) const;
    /// True until the attribute definitions were examined once.
    bool ExaminesAttrDefs() const { return mExamineAttrDefs; }

    /// Once per history: at the first definition of the source that the target lacks by name, asks
    /// (34028) whether to bring the definitions over; Yes creates every definition of the source that
    /// the target lacks, as commands of doneCommands; No leaves the target as it is. A definition still
    /// missing after that asks again. The creations' results come back.
    VValidationResultSet ImportMissingAttrDefs(
        VSgbDatabaseDocument& sourceDocument, VSgbDatabaseDocument& targetDocument, VSgbDoneCommands& doneCommands);

private:
    std::set<const VDataAdRoot*> mImported;
    bool mExamineAttrDefs = true;
};

} // namespace editor
