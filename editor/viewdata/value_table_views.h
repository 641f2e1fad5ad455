// The views of value tables: the folder of all tables (the Value Tables window), one table, one value
// description and one value-table entry; their columns, renames, pastes and the copies into another
// document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"

#include <vector>

namespace editor {

class VSgbColumnManager;

inline VSgbDataAdList<VValueTableAd>& AdaptersOf(VSgbDatabase& database, const VValueTableAd*)
{
    return database.GetValueTableList();
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueTablesAd& adapter, int listKind);
/// Always at list kind 30.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueTableAd& adapter, int listKind);
/// Always at list kind 30.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueDescriptionAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVTEntryAd& adapter, int listKind);

/// The value-table columns: "Name" 250; from list kind 30 "Comment" 150 and "Usage" (-1); above kind
/// 10 one column per value-table definition. Without stored widths the defaults 250 and 150 stand for
/// the stored widths of the whole set (so below kind 30 the first attribute column gets 150).
void BuildValueTableColumns(VSgbDatabase& database, VSgbColumnTitles& titles, std::vector<int> storedWidths, int listKind);
/// The value-table list's column settings, and the definitions behind its attribute columns.
VSgbColumnManager& ValueTablesColumnManager(VSgbDatabaseDocument& document);
std::vector<VAttrDefAd*> CollectValueTableListAttrDefs(VSgbDatabase& database);
/// The set at kind 30 with the widths of the value-table list's column manager.
void BuildValueTableListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles);
void SaveValueTableListColumnWidths(VSgbDatabaseDocument& document, const std::vector<int>& widths);
/// False when another table of the list has exactly that name.
bool IsValueTableNameUnique(const VSgbDataAdList<VValueTableAd>& tables, const VValueTableAd& table, const std::string& name);

class VSgbViewValueTables : public VSgbViewDataSet<VValueTablesAd, VValueTableAd, 50>
{
public:
    VSgbViewValueTables(VValueTablesAd& adapter, VSgbDatabaseDocument& document);

    /// "Value Tables: <count>".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy (1) with Ctrl alone, for a table the folder may paste; else none.
    int GetDropEffect(unsigned keyState, VSgbViewValueTable& dragged) override;
    VValidationResultSet Drop(VSgbViewValueTable& dropped, VSgbDoneCommands* doneCommands) override;
    /// Tables of the same document only.
    bool CanPaste(VSgbViewValueTable& pasted) override;
    /// A copy of the table through the document.
    VValidationResultSet Paste(VSgbViewValueTable& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewValueTables& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 196; }
    int GetListMenuId() const override { return 196; }
};

class VSgbViewValueTable : public VSgbViewDataEntity<VValueTableAd, 50>
{
public:
    VSgbViewValueTable(VValueTableAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Value Table: <name>".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// A table owns no list columns: the assertion "0".
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewValueTable& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 198; }
    int GetListMenuId() const override { return 198; }
    /// Name and comment: 205 unless the table's column is writable; usage always 205.
    VValidationResultSet CheckModifiable(int column) override;
    /// The table with the same key in the target; true when there is none.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// A missing table is created with its descriptions; an existing one, when overwritten, loses all
    /// its descriptions for the source's and keeps its name, comment and attribute values.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// Import as a new table: with every description of the source.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Import over an existing table: the source's descriptions are added or overwritten, the target's
    /// others stay.
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override;
    /// Name; from kind 30 the comment (empty where the provider can save) and the usage text.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

class VSgbViewValueDescription : public VSgbViewData<VValueDescriptionAd, 52>
{
public:
    VSgbViewValueDescription(VValueDescriptionAd& adapter, VSgbDatabaseDocument& document, int listKind);

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The assertion "0".
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Asserts "CanDelete() == true" (never offered: CanEdit stays false).
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewValueDescription& /*other*/) override { return true; }
    /// The description of the same value in the target's table of the same key, else of the same
    /// name; true when there is none.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    /// Created in the target's table when missing (nothing without a table there, with warning 2),
    /// else overwritten when the mode says so.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;

    /// The target's table for this description: by key, else by the source table's name; or null.
    VValueTableAd* FindTargetTable(VSgbDatabaseDocument& target) const;
};

class VSgbViewVTEntry : public VSgbViewData<VVTEntryAd, 52>
{
public:
    VSgbViewVTEntry(VVTEntryAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetName() const override;
    /// "<description> [0x<hex value>] Rx: <receiver> Tx: <transmitter> Msg: <message> Sig: <signal>",
    /// the value in upper-case hexadecimal whatever the number format.
    std::string GetCaption() const override;
    /// An entry never owns the list: the assertion "0".
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Asserts "CanDelete() == true" (never offered: CanEdit stays false).
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewVTEntry& /*other*/) override { return true; }
};

} // namespace editor
