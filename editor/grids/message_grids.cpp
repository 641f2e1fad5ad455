/*
 * Describes message and message signal cells in two constant tables, where each entry holds a text
 * getter, a typed test, a choice list maker and a writer, in that order, with null for a part the
 * column lacks. The two table grids hand their table to VSgbGridTable through Columns, and an
 * entry's position is its column index. The two relation grids have no table of their own: each
 * builds a member grid over the linked object, passes the column index on unchanged and traces the
 * result of the member's write before returning it.
 */
#include "editor/grids/message_grids.h"

#include "editor/grids/internal/grid_choices.h"
#include "editor/viewdata/signal_views.h"

#include <array>

namespace editor {

using namespace grid_internal;

namespace {

// Lets a column be typed into whatever the message is; columns that offer a list hold null in its
// place.
bool MessageTyped(VSgbViewMessage&) { return true; }

/// The frame formats the message may switch to under the protocol of the database's first network.
bool MessageIdFormatChoices(VSgbViewMessage& v, VSgbTextList& list)
{
    // Current format and protocol together select the choices, so both are filled in before the
    // list is asked for.
    VSgbMessageTypeChoice choice;
    choice.messageType = v.GetData().GetIdFormat();
    // Without a network protocolName stays as constructed, and the choices are still asked for.
    if (const VNetworkAd* network = v.GetDatabase().GetFirstNetwork())
        choice.protocolName = network->GetProtocolTypeAttribute();
    AppendChoiceTexts(GetSelectableMessageTypes(choice), list);
    return true;
}

/// "-- No Transmitter --" and the nodes; none where transmitters are kept as relations.
bool MessageTransmitterChoices(VSgbViewMessage& v, VSgbTextList& list)
{
    VSgbDatabase& database = v.GetDatabase();
    // Has to come before the first push_back, so that the list stays as it was passed in when the
    // answer is false.
    if (database.HasNodeTxMsgTable())
        return false;
    // The entry for no node goes first: nodes A and B add three texts, with A as the second of
    // them.
    list.push_back("-- No Transmitter --");
    for (const VNodeAd* node : database.GetNodeList())
        list.push_back(node->GetName());
    return true;
}

using MessageColumn = VSgbGridColumn<VSgbViewMessage>;
// The position is the index a write arrives with, so the order must stay that of the column
// titles: 3 is the DLC, 5 the cycle time. Columns 2, 4 and 6 are picked from a list and have no
// typed test. Column 4 offers its list only while CheckModifiable(4) gives type 0; that 4 is the
// entry's own index, so moving the entry means changing the literal too.
const std::array<MessageColumn, 8> kMessageColumns { {
    { [](VSgbViewMessage& v) { return v.GetAdName(); }, &MessageTyped, nullptr,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewMessage& v) { return v.GetIdText(); }, &MessageTyped, nullptr,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetIdText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetIdFormatText(); }, nullptr, &MessageIdFormatChoices,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetIdFormatText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetDlcText(); }, &MessageTyped, nullptr,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetDlcText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetTxMethodText(); }, nullptr,
        [](VSgbViewMessage& v, VSgbTextList& list) { return v.CheckModifiable(4).Type() == 0 && TxMethodChoices(list); },
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetTxMethodText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetCycleTimeText(); }, &MessageTyped, nullptr,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetCycleTimeText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetTransmitterText(); }, nullptr, &MessageTransmitterChoices,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetTransmitterText(t, d); } },
    { [](VSgbViewMessage& v) { return v.GetComment(); }, &MessageTyped, nullptr,
        [](VSgbViewMessage& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

// Stands in nine of the fourteen entries below; the three read-only columns and the two choice
// columns hold null.
bool MessageSignalTyped(VSgbViewMessageSignal&) { return true; }

using MessageSignalColumn = VSgbGridColumn<VSgbViewMessageSignal>;
// Entries 0 to 2 have only a getter, so there is nothing to write them through. Start bit, length,
// factor, unit and comment go through the relation view itself; byte order, value type, initial
// value, offset, minimum and maximum go through its signal view. An entry has to read and write
// through the same view, or the cell could show something other than what was typed.
const std::array<MessageSignalColumn, 14> kMessageSignalColumns { {
    { [](VSgbViewMessageSignal& v) { return v.GetSignalNameText(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewMessageSignal& v) { return v.GetMessageNameText(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewMessageSignal& v) { return v.GetMultiplexingText(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewMessageSignal& v) { return v.GetStartBitText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetStartBitText(t, d); } },
    { [](VSgbViewMessageSignal& v) { return v.GetLengthText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetLengthText(t, d); } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetByteOrderText(); }, nullptr,
        [](VSgbViewMessageSignal&, VSgbTextList& list) { return ByteOrderChoices(list); },
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetByteOrderText(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetValueTypeName(); }, nullptr,
        [](VSgbViewMessageSignal& v, VSgbTextList& list) { return SignalValueTypeChoices(v, list); },
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetValueTypeName(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetInitialValueText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetInitialValueText(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetFactorText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetFactorText(t, d); } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetOffsetText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetOffsetText(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetMinimumText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetMinimumText(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetSignalView().GetMaximumText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) {
            return v.GetSignalView().SetMaximumText(t, d);
        } },
    { [](VSgbViewMessageSignal& v) { return v.GetUnitText(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetUnitText(t, d); } },
    { [](VSgbViewMessageSignal& v) { return v.GetComment(); }, &MessageSignalTyped, nullptr,
        [](VSgbViewMessageSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetCommentText(t, d); } },
} };

} // namespace

VSgbGridMessage::VSgbGridMessage(VMessageAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
// The span refers to a table of static storage, so it stays valid after the call and serves every
// grid of the class.
std::span<const MessageColumn> VSgbGridMessage::Columns() const { return kMessageColumns; }
const char* VSgbGridMessage::TableUnit() const { return "ViewData\\SgbGridMessage"; }

VSgbGridMessageSignal::VSgbGridMessageSignal(VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 14, 30)
{
}
std::span<const MessageSignalColumn> VSgbGridMessageSignal::Columns() const { return kMessageSignalColumns; }
const char* VSgbGridMessageSignal::TableUnit() const { return "ViewData\\SgbGridMessageSignal"; }

// The member grid gets the same adapter and document as the base, so both stand on one relation.
// Cell texts, choices and writes come from the member; what the class does not override still runs
// on this object.
VSgbGridMessageSignalTx::VSgbGridMessageSignalTx(VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document)
    , mGridMessageSignal(adapter, document)
{
}

VValidationResultSet VSgbGridMessageSignalTx::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The index is not shifted: 3 is the start bit here as in the member's table.
    VValidationResultSet result = mGridMessageSignal.SetAttrValueFixed(attrIndex, text, doneCommands);
    // The expression is plain text for the trace line, so renaming a parameter does not change it.
    TraceMemberResult(result, "mGridMessageSignal.SetAttrValueFixed(attrIndex, attrString, doneCommands)",
        "ViewData\\SgbGridMessageSignal", 410);
    return result;
}

// The member grid stands on the relation's message, not on the relation, so a typed cell changes
// the message itself.
VSgbGridNodeTxMsg::VSgbGridNodeTxMsg(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document, 30)
    , mGridMessage(adapter.GetMessageAd(), document)
{
}

VValidationResultSet VSgbGridNodeTxMsg::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The index counts in the message table, where 3 is the DLC and 7 the comment.
    VValidationResultSet result = mGridMessage.SetAttrValueFixed(attrIndex, text, doneCommands);
    TraceMemberResult(result, "mGridMessage.SetAttrValueFixed(attrIndex, attrString, doneCommands)",
        "ViewData\\SgbGridMessageSignal", 520);
    return result;
}

} // namespace editor
