// The views of environment variables: one variable (its texts, typed edits, value-table link and the
// list of ECUs that use it) and the folder of all variables.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/env_var_ad.h"

#include <string>
#include <vector>

namespace editor {

inline VSgbDataAdList<VEnvVarAd>& AdaptersOf(VSgbDatabase& database, const VEnvVarAd*) { return database.GetEnvVarList(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarsAd& adapter, int listKind);

/// "Integer", "Float", "String", "Data"; a stored type outside 0 to 3 reads as 0.
std::string EnvVarValueTypeText(int valueType);
/// "unrestricted", "Read", "Write", "ReadWrite"; outside 0 to 3 as 0.
std::string EnvVarAccessText(int access);
/// The type of the text (exact, case-sensitive); any other text gives 0.
int EnvVarValueTypeOf(const std::string& text);
int EnvVarAccessOf(const std::string& text);

class VSgbViewEnvVar : public VSgbViewDataEntity<VEnvVarAd, 46>
{
public:
    VSgbViewEnvVar(VEnvVarAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Environment Variable: <name>,     Type: <type>".
    std::string GetDescription() const override;
    /// The ECUs that use the variable.
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The columns of the list of ECUs that use a variable.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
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
    bool CanCompare(VSgbViewEnvVar& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 191; }
    int GetListMenuId() const override { return 191; }
    /// Variables match by name.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// The variable, then each linked value table with the variable's link to it (replacing the
    /// target variable's other table links).
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// True when the ECU's link to the variable is missing in the target (also when the variable is);
    /// an existing link goes to existing.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VDataAdRoot*& existing) override;
    /// The ECU's link to the variable, once per take-over: created between the target's ECU and
    /// variable of the same names (a warning, nothing made, where either is missing); an existing one
    /// asks the overwrite question while the mode asks.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Name; from kind 10 type and unit; from 20 minimum, maximum, initial value ("-" for string and
    /// data variables), length ("-" but for data variables) and access; from 30 the comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual void ViewProperties() { }

    std::string GetValueTypeName() const;
    std::string GetUnitText() const;
    /// Integer variables truncated to 32 bits, "0x" and upper-case hexadecimal in number format 2;
    /// the others with six significant digits.
    std::string GetMinimumText() const;
    std::string GetMaximumText() const;
    std::string GetInitialValueText() const;
    std::string GetLengthText() const;
    std::string GetAccessText() const;
    /// The linked table's name, or "<none>".
    std::string GetValueTableText() const;

    VValidationResultSet SetVarType(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetUnit(const std::string& text, VSgbDoneCommands* doneCommands);
    /// Integer variables read a whole (decimal or "0x" hexadecimal) number, the others a floating-point
    /// number; a text that is none is refused (191 or 190) and changes nothing.
    VValidationResultSet SetMinimum(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetMaximum(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetInitialValue(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetRange(const std::string& minimum, const std::string& maximum, VSgbDoneCommands* doneCommands);
    /// A signed decimal; 191 for a text that is none.
    VValidationResultSet SetLength(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetAccess(const std::string& text, VSgbDoneCommands* doneCommands);
    /// Links the table of that name in place of the current one; a text naming none ("<none>")
    /// removes the link.
    VValidationResultSet SetValueTable(const std::string& text, VSgbDoneCommands* doneCommands);

    /// The own columns up to the kind: 250, 100, 100, 50, 50, 50, 50, 100, 150 where no width is stored
    /// (empty stored widths stand for these defaults), else the stored width or -1.
    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);
    static std::vector<int> GetDefaultColumnWidths();
    /// The own columns, the plug-in columns of type 20 (100 each) and the attribute columns.
    static void FillListColumnHeaders(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);

private:
    /// Assigns the changed copy unless the setter refused it or nothing changed.
    VValidationResultSet AssignChanged(const VEnvVarAd& changed, const VValidationResultSet& setResult,
        VSgbDoneCommands* doneCommands);
    /// The number of the text by the variable's type; false when it is none.
    bool ReadValue(const std::string& text, double& value) const;
};

class VSgbViewEnvVars : public VSgbViewDataSet<VEnvVarsAd, VEnvVarAd, 46>
{
public:
    VSgbViewEnvVars(VEnvVarsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Environment Variable(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The ten columns of the list of all variables with their stored widths, then the attribute columns.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy (1) with Ctrl alone for a variable the folder may paste; else none.
    int GetDropEffect(unsigned keyState, VSgbViewEnvVar& dragged) override;
    VValidationResultSet Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands) override;
    /// Variables of the same document.
    bool CanPaste(VSgbViewEnvVar& pasted) override;
    VValidationResultSet Paste(VSgbViewEnvVar& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewEnvVars& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 188; }
    int GetListMenuId() const override { return 188; }

    /// The ten headers of the list of all variables (stored widths by position, defaults when none).
    static void FillChildColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths);
    static std::vector<int> GetDefaultChildColumnWidths();
    static int GetChildColumnCount() { return 10; }
};

/// The attribute columns of type 20 from firstColumn on; their number. Another type fails the assertion "0".
int GetEnvVarAttributeRange(VSgbDatabase& database, int objectType, int firstColumn, int& begin, int& end);

} // namespace editor
