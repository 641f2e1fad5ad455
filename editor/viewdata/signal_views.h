// The view of one signal: its ten property texts and how a typed text becomes one undoable change,
// the value-type change with its length, range and packet consequences, and the linking of signals
// into packet signals.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/signal_ad.h"
#include "editor/viewdata/column_sets.h"

#include <vector>

#include <functional>

namespace editor {

class VSgbViewSignal : public VSgbViewDataEntity<VSignalAd, 12>
{
public:
    VSgbViewSignal(VSignalAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// The stored name (GetName gives the display name).
    std::string GetCaption() const override { return GetAdName(); }
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    /// Packet signals 54, members of packet signals 56, others 12 (plus one when selected).
    int GetIconIndex(bool selected) const override;
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    /// A signal dropped on a signal links it (when it may be linked).
    int GetDropEffect(unsigned keyState, VSgbViewSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    /// Signals of the same document.
    bool CanInsertLink(VSgbViewSignal& linked) override;
    /// Makes the signal a member of this packet signal after the members placed so far; the
    /// signal's message and node links go first when the user agrees. Refusals show their message
    /// and answer 3.
    VValidationResultSet InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewSignal& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 123; }
    int GetListMenuId() const override { return 123; }
    /// Property columns 0 to 10: 205 where the value type (or a read-only document) forbids it.
    VValidationResultSet CheckModifiable(int column) override;
    /// By key in the target's database; true when none is there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// The signal as the entity template copies it; where it was created or overwritten, then its value
    /// table (created or overwritten as the table's own take-over asks) and the link to it.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// The signal, then each of its members (the subsignal relations' own take-over).
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// The signal's sheet through the installed opener; nothing without one.
    void EditProperties() override;
    /// The sheet of a just-created signal: its cancel undoes the creation.
    bool EditNewObject(VSgbDoneCommands& doneCommands) override;

    // 277
    /// The signal's sheet, view-only (through the installed opener).
    virtual void ShowPropertySheet();
    virtual std::string GetLengthText() const;
    virtual VValidationResultSet SetLengthText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetByteOrderText() const;
    /// Exactly "Motorola" is Motorola; anything else Intel.
    virtual VValidationResultSet SetByteOrderText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetValueTypeName() const;
    virtual VValidationResultSet SetValueTypeName(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetInitialValueText() const;
    virtual VValidationResultSet SetInitialValueText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetFactorText() const;
    virtual VValidationResultSet SetFactorText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetOffsetText() const;
    virtual VValidationResultSet SetOffsetText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetMinimumText() const;
    virtual std::string GetMaximumText() const;
    virtual VValidationResultSet SetMinimumText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet SetMaximumText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetUnitText() const;
    virtual VValidationResultSet SetUnitText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetValueTableText() const;
    /// The value table of that name, or none ("<none>" and unknown names remove the link).
    virtual VValidationResultSet SetValueTableText(const std::string& text, VSgbDoneCommands* doneCommands);

    /// The property columns: title, default width, lowest list kind.
    static std::vector<VSgbFixedColumn> FixedColumns();
    /// The signal columns for the list kind, then the plug-in and attribute columns of signals.
    static void GetSignalColumnTitles(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
    /// The length a value-type change keeps the signal's units in (unchanged outside types 0 to 7).
    static int AdaptedLength(int length, int oldType, int newType);

private:
    /// Assigns the edited copy unless it equals the signal: 0, or the document's refusal.
    VValidationResultSet AssignSignal(const VSignalAd& newSignal, VSgbDoneCommands* doneCommands);
    /// The setter's result when it refuses (traced above 243), else the assignment's.
    VValidationResultSet Finish(VSignalAd& newSignal, const VValidationResultSet& set, const char* expression,
        bool adaptRange, VSgbDoneCommands* doneCommands);
};

/// The target's signal for a source signal: the one it was taken over onto in this run (state may be
/// null), else the one of the same key; null when there is none.
VSignalAd* FindTakenOverSignal(VSgbDatabaseDocument& target, const VSignalAd& source, const VSgbTakeOverState* state);

/// Minimum and maximum (and a Boolean's initial value) after a change of length, factor, offset or
/// value type, when automatic min-max calculation is on.
void AdaptRangeToValueType(VSignalAd& signal);

/// Opens a signal's sheet (the windows install it; the views know no windows): the handed-in list of
/// a new signal, or none; viewOnly shows it without applying.
using VSgbSignalSheetOpener = std::function<void(VSgbViewSignal& view, VSgbDoneCommands* handedIn, bool viewOnly)>;
void SetSignalSheetOpener(VSgbSignalSheetOpener opener);

} // namespace editor
