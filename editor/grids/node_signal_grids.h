// The grids of a node's direct signal links and of its mapped receptions: each row forwards its own
// columns to a member grid of the linked signal or message signal. The unmapped rows line the link
// up under the message-signal columns and write the signal through their own view.
#pragma once

#include "editor/grids/message_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"

namespace editor {

/// View is VSgbViewNodeRxSig or VSgbViewNodeTxSig: the eleven signal columns of the linked signal.
template <typename View> class VSgbGridNodeSigOf : public VSgbGridDataRelation<View>
{
public:
    template <typename Ad>
    VSgbGridNodeSigOf(Ad& adapter, VSgbDatabaseDocument& document)
        : VSgbGridDataRelation<View>(adapter, document, 30)
        , mGridSignal(RelationMember(adapter), document)
    {
    }

    std::string GetPropertyText(unsigned column) override { return mGridSignal.GetPropertyText(column); }
    bool CanEditProperty(unsigned column) override { return mGridSignal.CanEditProperty(column); }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        return mGridSignal.GetPropertyValueList(column, list, flag);
    }
    /// The member's write; a refusal above 243 is traced.
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;

protected:
    VSgbGridSignal mGridSignal;
};

class VSgbGridNodeRxSig : public VSgbGridNodeSigOf<VSgbViewNodeRxSig>
{
public:
    VSgbGridNodeRxSig(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document);
};

class VSgbGridNodeTxSig : public VSgbGridNodeSigOf<VSgbViewNodeTxSig>
{
public:
    VSgbGridNodeTxSig(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document);
};

/// View is VSgbViewNodeRxSigUnmapped or VSgbViewNodeTxSigUnmapped: Signal, Message,
/// Multiplexing/Group and Startbit from the view and never written, then the signal's columns from
/// Length [Bit] to Comment, typed and chosen as the signal grid's and written through the view.
template <typename View> class VSgbGridNodeSigUnmappedOf : public VSgbGridDataRelation<View>
{
public:
    template <typename Ad>
    VSgbGridNodeSigUnmappedOf(Ad& adapter, VSgbDatabaseDocument& document)
        : VSgbGridDataRelation<View>(adapter, document, 30)
        , mGridSignal(RelationMember(adapter), document)
    {
    }

    bool CanEditProperty(unsigned column) override { return column >= 4 && mGridSignal.CanEditProperty(column - 3); }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        return column >= 4 && mGridSignal.GetPropertyValueList(column - 3, list, flag);
    }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;

protected:
    VSgbGridSignal mGridSignal;
};

class VSgbGridNodeRxSigUnmapped : public VSgbGridNodeSigUnmappedOf<VSgbViewNodeRxSigUnmapped>
{
public:
    VSgbGridNodeRxSigUnmapped(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document);
};

class VSgbGridNodeTxSigUnmapped : public VSgbGridNodeSigUnmappedOf<VSgbViewNodeTxSigUnmapped>
{
public:
    VSgbGridNodeTxSigUnmapped(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document);
};

/// A node's mapped reception: the message signal grid's columns over the reception's message signal.
class VSgbGridNodeRxSignal : public VSgbGridDataRelation<VSgbViewNodeRxSignal>
{
public:
    VSgbGridNodeRxSignal(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document);

    std::string GetPropertyText(unsigned column) override { return mGridMessageSignal.GetPropertyText(column); }
    bool CanEditProperty(unsigned column) override { return mGridMessageSignal.CanEditProperty(column); }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        return mGridMessageSignal.GetPropertyValueList(column, list, flag);
    }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;

private:
    VSgbGridMessageSignal mGridMessageSignal;
};

extern template class VSgbGridNodeSigOf<VSgbViewNodeRxSig>;
extern template class VSgbGridNodeSigOf<VSgbViewNodeTxSig>;
extern template class VSgbGridNodeSigUnmappedOf<VSgbViewNodeRxSigUnmapped>;
extern template class VSgbGridNodeSigUnmappedOf<VSgbViewNodeTxSigUnmapped>;

} // namespace editor
