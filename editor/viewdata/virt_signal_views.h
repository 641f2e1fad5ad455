// The views of the virtual signals a packet signal's subsignals make: one mapped into a message and
// one received by a node. What belongs to the signal goes through an embedded signal view; the
// mapping itself (start bit, message, packet signal) is read-only.
#pragma once

#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/vt_entry_ad.h"

#include <string>
#include <vector>

namespace editor {

/// A received virtual signal is edited as the virtual message signal it receives.
inline VVirtMessageSignalAd& RelationMember(VVirtNodeRxSignalAd& relation) { return relation.GetVirtMessageSignalAd(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVirtMessageSignalAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVirtNodeRxSignalAd& adapter, int listKind);

/// "Subsignal", "Packet signal", "Multiplexing/Group", "Startbit", "Length [Bit]"; above kind 9 byte
/// order and value type; above 19 initial value to unit; from 30 "Comment". Empty stored widths stand
/// for the defaults, a column beyond the stored ones gets -1.
void BuildVirtSignalColumns(VSgbColumnTitles& titles, std::vector<int> storedWidths, int listKind);

/// What both views share: the embedded signal view, the column set with the plug-in columns of the
/// row's own type and the attribute columns of that type and of signals, and the attribute split.
template <typename Ad, int N> class VSgbViewVirtSignalBase : public VSgbViewDataRelation<Ad, N>
{
public:
    VSgbViewVirtSignalBase(Ad& adapter, VSgbDatabaseDocument& document, int listKind);

    /// The virtual signal is listed as nothing: the list stays empty, its caption the description.
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The assertion "0".
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// The fixed columns, then the plug-in columns and the own attribute columns of the row's type,
    /// then the signal's attribute columns: the same runs the row texts give.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// The own attribute texts above kind 9, then the signal's.
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override;
    std::string GetAttributeValueText(unsigned attrIndex) override;
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands) override;
    /// The signal's attributes are set but not offered for editing here.
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;
    bool CanCopy() override { return false; }

    VSgbViewSignal& GetSignalView() { return mSignalView; }

protected:
    unsigned OwnAttributeCount();

    VSgbViewSignal mSignalView;
};

class VSgbViewVirtMessageSignal : public VSgbViewVirtSignalBase<VVirtMessageSignalAd, 56>
{
public:
    VSgbViewVirtMessageSignal(VVirtMessageSignalAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetName() const override;
    /// "Message Signal: <name> [<message>],     Startbit: <n>,     Value Type: <type>,     Length [Bit]: <n>".
    std::string GetDescription() const override;
    std::string GetComment() const override;
    bool CanDelete(bool /*providerCanSave*/) override { return false; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    /// 64 and 65.
    int GetIconIndex(bool selected) const override { return selected ? 65 : 64; }
    int GetColumnOwner(unsigned column) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    int GetTreeMenuId() const override { return 128; }
    int GetListMenuId() const override { return 128; }
    /// 0 for the multiplexing column (2), 205 for the others.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// Signal name, message, packet signal, start bit, length; above 9 byte order and value type;
    /// above 19 initial value to unit; from 30 the comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    std::string GetPacketSignalNameText() const;
    std::string GetSignalNameText() const;
    std::string GetMessageNameText() const;
    /// The packet signal's start bit in the message plus the offset, in decimal.
    std::string GetStartBitText() const;
    std::string GetLengthText() const;
    std::string GetValueTypeText() const;
    /// The mapping cannot move: the assertion "0".
    VValidationResultSet SetStartBitText(const std::string& text, VSgbDoneCommands* doneCommands);
};

class VSgbViewVirtNodeRxSignal : public VSgbViewVirtSignalBase<VVirtNodeRxSignalAd, 22>
{
public:
    VSgbViewVirtNodeRxSignal(VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Node Rx Signal: <signal> [<node>],     Startbit: ...,     Value Type: ...,     Length [Bit]: ...".
    std::string GetDescription() const override;
    std::string GetMemberName() const override;
    /// A received virtual signal is not deleted: the assertion "0".
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    int GetIconIndex(bool selected) const override { return selected ? 69 : 68; }
    void EditMappedSignal() override { }
    int GetTreeMenuId() const override { return 146; }
    int GetListMenuId() const override { return 146; }
    /// The row texts of the virtual message signal it receives.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

} // namespace editor
