// The rows of a node's signal lists: the list of every signal the node sends or receives, the lists of
// the signals it receives and sends through messages, and the lists of its direct signal links. Each
// row shows the signal through a signal view, its message through a message-signal view where it has
// one, and its attribute columns in blocks of object types, each block answered by the object it
// belongs to ("-" where the row lacks it).
#pragma once

#include "editor/grids/block_grid.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <memory>
#include <vector>

namespace editor {

class VNodeAd;

/// What a node signal row is built over; neither pointer is owned.
struct VSgbNodeSignalRowSetup
{
    VSgbDatabaseDocument* document = nullptr;
    VSignalAd* signal = nullptr;
    /// Null for the rows of direct links, which show no message.
    VMessageSignalAd* messageSignal = nullptr;
    /// The row counts and shows the plug-in columns of its object type (false: none).
    bool plugIns = true;
    /// The choice lists are appended only when asked to fill them.
    bool fillOnly = false;
};

/// Name, Message, Multiplexing/Group, Startbit, the signal's columns from Length [Bit] to Comment with
/// Value Table before Comment, Message ID (16). Message-signal rows show and write the start bit;
/// direct-link rows leave Message to Startbit and Message ID empty.
template <typename View> class VSgbGridNodeSignalRow : public VSgbGridBlocks<VSgbGridDataRelation<View>>
{
public:
    template <typename... ViewArgs>
    explicit VSgbGridNodeSignalRow(const VSgbNodeSignalRowSetup& setup, ViewArgs&&... viewArgs);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    void GetPlugInColumnTexts(VSgbTextList& texts, int listKind) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

    VSgbViewSignal& GetMemberSignal() { return mViewSignal; }

protected:
    /// The list's headers with their stored widths, plug-in and attribute columns.
    virtual void ListTitles(VSgbColumnTitles& titles) = 0;
    /// Message, Multiplexing/Group, Startbit and Message ID.
    virtual std::string MessageColumnText(unsigned column);
    int OwnColumnOwner(unsigned column) override;
    bool IsMessageRow() const { return mViewMessageSignal != nullptr; }

    VSgbViewSignal mViewSignal;
    std::unique_ptr<VSgbViewMessageSignal> mViewMessageSignal;
    bool mFillOnly;
};

// --- the node's list of every signal it sends or receives (no plug-in columns; blocks 33, 34, 7, 9, 10) ---

/// A signal mapped into a message the node sends.
class VSgbGridMessageSignalTxForNode : public VSgbGridNodeSignalRow<VSgbViewMessageSignalTx>
{
public:
    VSgbGridMessageSignalTxForNode(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd& node);
    ~VSgbGridMessageSignalTxForNode() override;

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNode"; }

private:
    /// The node's link to the signal as sender, found once; may be none.
    std::unique_ptr<VSgbViewNodeTxSig> mViewNodeTxSig;
};

/// A mapped signal the node receives.
class VSgbGridNodeRxMessageSignalForNode : public VSgbGridNodeSignalRow<VSgbViewNodeRxSignal>
{
public:
    VSgbGridNodeRxMessageSignalForNode(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document);
    ~VSgbGridNodeRxMessageSignalForNode() override;

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNode"; }

private:
    std::unique_ptr<VSgbViewNodeRxSig> mViewNodeRxSig;
};

class VSgbGridNodeRxSigForNode : public VSgbGridNodeSignalRow<VSgbViewNodeRxSig>
{
public:
    VSgbGridNodeRxSigForNode(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document);

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNode"; }
};

class VSgbGridNodeTxSigForNode : public VSgbGridNodeSignalRow<VSgbViewNodeTxSig>
{
public:
    VSgbGridNodeTxSigForNode(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document);

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNode"; }
};

// --- the node's received signals (plug-in columns of 7; blocks 33, 7, 9, 10) and sent signals (plug-in
// columns of 9; blocks 34, 9, 10) ---

class VSgbGridNodeRxMessageSignalForNodeRxMessageSignals : public VSgbGridNodeSignalRow<VSgbViewNodeRxSignal>
{
public:
    VSgbGridNodeRxMessageSignalForNodeRxMessageSignals(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document);
    ~VSgbGridNodeRxMessageSignalForNodeRxMessageSignals() override;

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNodeRxSignals"; }

private:
    std::unique_ptr<VSgbViewNodeRxSig> mViewNodeRxSig;
};

/// A subsignal of a packet signal the node receives: read-only; its block 7 and 9 attributes are written.
class VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals : public VSgbGridNodeSignalRow<VSgbViewVirtNodeRxSignal>
{
public:
    VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals(VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument& document);

    /// The list takes its headers from the other rows: the assertion "0".
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanEditProperty(unsigned /*column*/) override { return false; }
    bool GetPropertyValueList(unsigned /*column*/, VSgbTextList& /*list*/, bool /*fill*/) override { return false; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    /// 205 for the own columns up to Comment and for the signal's attributes, else the document's check.
    VValidationResultSet CheckModifiable(int column) override;
    /// The signal's attributes are shown only.
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::string MessageColumnText(unsigned column) override;
    int OwnColumnOwner(unsigned column) override { return column < 4 ? ColumnOwnerSelf : ColumnOwnerMember; }
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNodeRxSignals"; }

private:
    VSgbViewVirtMessageSignal mViewVirtMessageSignal;
};

/// A row seen from the sending node, as the node's other sent-signal rows are (GetTxNode).
class VSgbGridMessageSignalTxForNodeTxSignals : public VSgbGridNodeSignalRow<VSgbViewMessageSignalTx>
{
public:
    VSgbGridMessageSignalTxForNodeTxSignals(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd& node);
    ~VSgbGridMessageSignalTxForNodeTxSignals() override;

protected:
    void ListTitles(VSgbColumnTitles& titles) override;
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    const char* BlockUnit() const override { return "ViewData\\SgbGridsForNodeTxSignals"; }

private:
    std::unique_ptr<VSgbViewNodeTxSig> mViewNodeTxSig;
};

// --- the node's direct links: Name, Node, the signal's columns from Length [Bit] to Comment (13); the
// plug-in columns of the link's type, then its attributes and the signal's ---

/// View is VSgbViewNodeRxSig or VSgbViewNodeTxSig.
template <typename View> class VSgbGridNodeSigForNodeSigs : public VSgbGridBlocks<VSgbGridDataRelation<View>>
{
public:
    template <typename Ad> VSgbGridNodeSigForNodeSigs(Ad& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::vector<VSgbAttributeBlock> AttributeBlocks() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    const char* BlockUnit() const override;

private:
    VSgbViewSignal mViewSignal;
    /// A plain view of the same link: its node and its own attributes.
    View mViewNodeSig;
};

class VSgbGridNodeRxSigForNodeRxSigs : public VSgbGridNodeSigForNodeSigs<VSgbViewNodeRxSig>
{
public:
    VSgbGridNodeRxSigForNodeRxSigs(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document);
};

class VSgbGridNodeTxSigForNodeTxSigs : public VSgbGridNodeSigForNodeSigs<VSgbViewNodeTxSig>
{
public:
    VSgbGridNodeTxSigForNodeTxSigs(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document);
};

extern template class VSgbGridNodeSigForNodeSigs<VSgbViewNodeRxSig>;
extern template class VSgbGridNodeSigForNodeSigs<VSgbViewNodeTxSig>;

} // namespace editor
