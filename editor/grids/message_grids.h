// The grids of the message list, of a message's signals, of the signals a node sends and of a node's
// transmitted messages. The two last forward their own columns to a member grid of the linked object.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"

namespace editor {

/// Name, ID, ID-Format, DLC [Byte], Tx Method, Cycle Time, Transmitter, Comment.
class VSgbGridMessage : public VSgbGridTable<VSgbGridData<VSgbViewMessage>, VSgbViewMessage>
{
public:
    VSgbGridMessage(VMessageAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewMessage>> Columns() const override;
    const char* TableUnit() const override;
};

/// Signal, Message, Multiplexing/Group, Startbit, Length [Bit], Byte Order, Value Type, Initial
/// Value, Factor, Offset, Minimum, Maximum, Unit, Comment; the first three are never written.
class VSgbGridMessageSignal : public VSgbGridTable<VSgbGridDataRelation<VSgbViewMessageSignal>, VSgbViewMessageSignal>
{
public:
    VSgbGridMessageSignal(VMessageSignalAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewMessageSignal>> Columns() const override;
    const char* TableUnit() const override;
};

/// A signal a node sends: the columns of the message signal grid over the same relation.
class VSgbGridMessageSignalTx : public VSgbGridDataRelation<VSgbViewMessageSignalTx>
{
public:
    VSgbGridMessageSignalTx(VMessageSignalAd& adapter, VSgbDatabaseDocument& document);

    std::string GetPropertyText(unsigned column) override { return mGridMessageSignal.GetPropertyText(column); }
    bool CanEditProperty(unsigned column) override { return mGridMessageSignal.CanEditProperty(column); }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        return mGridMessageSignal.GetPropertyValueList(column, list, flag);
    }
    /// The member's write; a refusal above 243 is traced.
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;

private:
    VSgbGridMessageSignal mGridMessageSignal;
};

/// A node's transmitted message: the message grid's columns over the relation's message.
class VSgbGridNodeTxMsg : public VSgbGridDataRelation<VSgbViewNodeTxMsg>
{
public:
    VSgbGridNodeTxMsg(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document);

    std::string GetPropertyText(unsigned column) override { return mGridMessage.GetPropertyText(column); }
    bool CanEditProperty(unsigned column) override { return mGridMessage.CanEditProperty(column); }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        return mGridMessage.GetPropertyValueList(column, list, flag);
    }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;

private:
    VSgbGridMessage mGridMessage;
};

} // namespace editor
