// The view of one member of a packet signal: its four row texts, the start-bit edit (the only
// editable column) and the copy of the link into another document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

class VSgbViewSignalSubsignal : public VSgbViewDataRelation<VSignalSubsignalAd, 56>
{
public:
    /// kind: 56 wherever the editor makes one; nothing reads it.
    VSgbViewSignalSubsignal(VSignalSubsignalAd& adapter, VSgbDatabaseDocument& document, int kind, int listKind);

    /// The member signal's display name.
    std::string GetName() const override;
    /// Subsignals have no list of their own: the list is cleared, then the assertion.
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewSignalSubsignal& /*other*/) override { return true; }
    /// Only the start bit (column 2) may change.
    VValidationResultSet CheckModifiable(int column) override;
    /// The packet and member found by name in the target; true when the member or the relation is
    /// missing (the relation found goes to existing).
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual void EditSignal();
    virtual std::string GetPacketSignalName() const;
    virtual std::string GetSignalName() const;
    virtual std::string GetStartBitText() const;
    virtual std::string GetLengthText() const;
    /// The leading whole number of the text as the member's start bit.
    virtual VValidationResultSet SetStartBitText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VSignalAd& GetPacketSignalAd() const;
    virtual VSignalAd& GetSignalAd() const;

private:
    int mKind;
};

} // namespace editor
