// The views of a message: in the message folder or a network, under a node's sent messages and
// under its received ones. Their row and caption texts, the identifier, format, DLC, Tx method,
// cycle-time and transmitter edits, and the links of nodes as transmitters.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"

#include <cstdint>
#include <functional>

namespace editor {

class VSgbViewNode;

class VSgbViewMessage : public VSgbViewDataEntity<VMessageAd, 8>
{
public:
    VSgbViewMessage(VMessageAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// By the caption format: 1 the name, 2 the identifier and its suffix, 3 the name with both in
    /// brackets, 4 both and the name in square brackets; any other format an empty text. The suffix
    /// "x" marks an extended identifier format other than 5.
    std::string GetCaption() const override;
    std::string GetTreeText() const override { return GetCaption(); }
    /// The key messages are matched by: with CompareMessages 2 the identifier right-aligned in 11
    /// characters, else the name.
    std::string GetQualifiedName() const override;
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The 15 columns of the list of a message's signals, the plug-in columns of message signals and
    /// the attribute columns of message signals and signals.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Name and ID, from list kind 10 format and DLC, from 20 Tx method, cycle time and transmitter,
    /// from 30 the comment; then the plug-in and attribute columns of messages.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    /// 8 and 9; 70 for a CAN FD message.
    int GetIconIndex(bool selected) const override;
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    /// A node of the same document dropped on the message becomes its transmitter.
    int GetDropEffect(unsigned keyState, VSgbViewNode& dragged) override;
    VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNode& linked) override;
    VValidationResultSet InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands) override;
    /// A signal of the same document links (maps it); a message signal moves its signal here.
    int GetDropEffect(unsigned keyState, VSgbViewSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewSignal& linked) override;
    /// Maps the signal into the message: refused (a message, 3) when it maps it already or it is a
    /// subsignal, asked first when a signal of the same name is mapped. The nodes that receive the
    /// signal in its other messages receive it here too.
    VValidationResultSet InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    /// Moves (or copies) the message signal's signal from its message into this one, with the
    /// message signal's receivers; refused (a message, 3) when this message maps it already or
    /// another node sends it, before anything is deleted.
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewMessage& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 130; }
    int GetListMenuId() const override { return 130; }
    /// Tx method (4) and cycle time (5) only where the database keeps a source for them and the
    /// provider does not save; else 205.
    VValidationResultSet CheckModifiable(int column) override;
    /// By identifier with CompareMessages 2, else by name; true when none is there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// As every entity, then a created or overwritten copy loses its transmitter: the nodes of
    /// another database are not this one's.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// The message, then each of its mappings with its signal and each of its signal-group rows with
    /// their members; then its extended multiplexing (TakeExtendedMultiplexingOver).
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// The import's copy as a new message; it keeps its transmitter where the target has a node of
    /// that name (else it has none).
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// The import's copy onto an existing message; the transmitter as for a new one.
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual std::string GetNameText() const { return GetAdName(); }
    virtual VValidationResultSet CheckTxMethodModifiable() const;
    virtual VValidationResultSet CheckCycleTimeModifiable() const;
    /// The message's sheet, view-only (through the installed opener).
    virtual void ShowPropertySheet();
    /// The identifier (of a J1939 PG format its parameter group number) in the number format.
    virtual std::string GetIdText() const;
    /// For a J1939 PG the value replaces the parameter group number only.
    virtual VValidationResultSet SetIdText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetIdFormatText() const;
    virtual VValidationResultSet SetIdFormatText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetDlcText() const;
    virtual VValidationResultSet SetDlcText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetTxMethodText() const;
    virtual VValidationResultSet SetTxMethodText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetCycleTimeText() const;
    virtual VValidationResultSet SetCycleTimeText(const std::string& text, VSgbDoneCommands* doneCommands);
    /// The one node sending it, "-- Multiple Transmitters --" or "-- No Transmitter --".
    virtual std::string GetTransmitterText() const;
    /// The node of that caption becomes a transmitter; any other text removes the transmitter.
    virtual VValidationResultSet SetTransmitterText(const std::string& text, VSgbDoneCommands* doneCommands);

    /// Makes the node a transmitter: the transmitter column (asking before another node's is
    /// replaced where no relation table exists; No gives 3), the node's sent-signal relations and
    /// its sent-message relation, all in one list of commands.
    VValidationResultSet AddTransmitterNode(VSgbViewNode& node, VSgbDoneCommands* doneCommands);
    /// Clears the transmitter column.
    VValidationResultSet RemoveTransmitter(VSgbDoneCommands* doneCommands);
    /// A new signal mapped into the message, as one undo step; the message signal's sheet of a new
    /// object follows (a hook until the sheets exist).
    VValidationResultSet CreateNewMessageSignal();
    /// A new signal group of the type (0 plain, 2 multiplexor) under the message: the view of its
    /// message row, or null with the document's result (204 while read-only). Without a list the
    /// steps go into one registered list.
    VSgbViewPtr CreateMessageSignalGroup(VValidationResultSet& result, int groupType, VSgbDoneCommands* doneCommands);
    /// The message of the other document that stands for this one (by identifier or by name).
    VMessageAd* FindCounterpartMessage(VSgbDatabaseDocument& other) const;

    static void GetMessageColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
    /// The columns of a message's signal list (also of its signal groups' lists).
    static void GetSignalListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles);

    /// The message's sheet through the installed opener; nothing without one.
    void EditProperties() override;
    /// The sheet of a just-created message: its cancel undoes the creation.
    bool EditNewObject(VSgbDoneCommands& doneCommands) override;
    /// The parameter group number of a J1939 identifier, and the identifier with another one.
    static std::uint32_t J1939Pgn(std::uint32_t canId);
    static std::uint32_t WithJ1939Pgn(std::uint32_t canId, std::uint32_t pgn);

protected:
    /// InsertLink of a signal, the mapping received by the nodes given.
    VValidationResultSet MapSignal(VSignalAd& signal, const std::vector<VNodeAd*>& receivers, VSgbDoneCommands* doneCommands);
    /// Sets the target copy's transmitter to the target's node of this message's transmitter's name
    /// (none when missing) as one more assignment.
    VValidationResultSet TakeTransmitterOver(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VMessageAd& copy) const;
    /// Where both databases keep extended multiplexing: the counterpart's rows give way to this
    /// message's, between the counterparts of their signals, each multiplexed signal taking the first
    /// value of its ranges.
    VValidationResultSet TakeExtendedMultiplexingOver(
        VSgbDatabaseDocument& target, VSgbComposedCommand& command, const VSgbTakeOverState& state) const;
    /// The setter's refusal (traced above 243), nothing for an unchanged copy, else the assignment's
    /// refusal; warnings are dropped.
    VValidationResultSet Finish(const VMessageAd& newMessage, const VValidationResultSet& set, const char* expression,
        VSgbDoneCommands* doneCommands);
};

/// A message under a node's sent messages: deleting it stops the node sending it.
class VSgbViewNodeTxMessage : public VSgbViewMessage
{
public:
    using VSgbViewMessage::VSgbViewMessage;

    std::string GetDescription() const override;
    int GetIconIndex(bool /*selected*/) const override;
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool IsCreatable() override { return false; }
    int GetTreeMenuId() const override { return 133; }
    int GetListMenuId() const override { return 133; }
};

/// A message under a node's received messages: neither deleted nor edited there.
class VSgbViewNodeRxMessage : public VSgbViewMessage
{
public:
    VSgbViewNodeRxMessage(VMessageAd& adapter, VNodeAd& node, VSgbDatabaseDocument& document, int listKind);

    VNodeAd& GetNode() const { return mNode; }
    bool CanDelete(bool /*providerCanSave*/) override { return false; }
    bool CanDelete() override { return false; }
    bool CanEdit(bool /*providerCanSave*/) override { return false; }
    bool CanEdit() override { return false; }
    bool IsCreatable() override { return false; }
    int GetIconIndex(bool /*selected*/) const override;
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
    int GetTreeMenuId() const override { return 155; }
    int GetListMenuId() const override { return 155; }

private:
    VNodeAd& mNode;
};

/// Opens a message's sheet (the windows install it; the views know no windows): the handed-in
/// list of a new message, or none; viewOnly shows it without applying.
using VSgbMessageSheetOpener = std::function<void(VSgbViewMessage& view, VSgbDoneCommands* handedIn, bool viewOnly)>;
void SetMessageSheetOpener(VSgbMessageSheetOpener opener);

} // namespace editor
