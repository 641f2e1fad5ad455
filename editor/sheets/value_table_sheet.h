// The sheet of one value table: its name and comment (for a DBC database the comment box shows the
// table's usage instead), and its value descriptions.
#pragma once

#include "editor/sheets/object_sheet.h"
#include "editor/sheets/value_description_page.h"

#include <string>

class wxTextCtrl;

namespace editor {

class VSgbViewValueTable;
class VValueTableAd;

class VSgbValueTableDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 217, kNameEdit = 1003, kCommentEdit = 1024 };
    explicit VSgbValueTableDialog(VSgbViewValueTable& view);

    /// Writes the name (and, where the database keeps one, the comment) into the copy; a refused
    /// value is an internal error (assertion).
    void WriteToAdapter(VValueTableAd& valueTable) const;
    bool KeepsComment() const { return mKeepsComment; }
    const std::string& GetName() const { return mName; }
    const std::string& GetComment() const { return mComment; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mName;
    std::string mComment;
    VSgbViewValueTable* mView;
    bool mKeepsComment;
};

class VSgbValueTableSheet : public VSgbEntitySheet
{
public:
    VSgbValueTableSheet(VSgbViewValueTable& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);
    VSgbValueTableSheet(VSgbViewValueTable& view, unsigned captionId, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);

    /// Unchanged (name, comment, descriptions) and no handed-in list waiting: success, and nothing
    /// is recorded. Otherwise the document assigns the table and, when that page changed, its value
    /// descriptions, into the sheet's list.
    VValidationResultSet ApplyChanges() override;

    VSgbValueTableDialog& DefinitionPage() { return mDefinition; }
    VSgbValueDescriptionDialog& DescriptionsPage() { return mDescriptions; }

private:
    VSgbViewValueTable* mView;
    VValueTableAd* mValueTable;
    VSgbValueTableDialog mDefinition;
    VSgbValueDescriptionDialog mDescriptions;
};

/// The sheet of the table with the caption "Value Table '<name>'", run modally and applied on OK;
/// handedIn (may be null) is the table's creation, undone when the sheet is cancelled before any apply.
int OpenValueTableSheet(VSgbViewValueTable& view, VSgbDoneCommands* handedIn = nullptr);
/// The same for the document's table, through a view of its own.
int OpenValueTableSheet(VSgbDatabaseDocument& document, VValueTableAd& valueTable, VSgbDoneCommands* handedIn = nullptr);

} // namespace editor
