// The context grids of the signal lists of a message and of a network: each row shows a signal (as
// mapped into a message, as a virtual subsignal mapping or, in a network, as a plain signal) with
// its message's columns, and the attribute columns of message signals (9) and signals (10).
#pragma once

#include "editor/grids/context_grid.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <vector>

namespace editor {

class VNetworkAd;

using VSgbMessageSignalContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewMessageSignal>>;

/// A signal of a message's list: Name, Message, Multiplexing/Group, Startbit, then the signal's
/// columns from Length [Bit] to Comment with Value Table before Comment (15).
class VSgbGridMessageSignalForMessage : public VSgbMessageSignalContext
{
public:
    VSgbGridMessageSignalForMessage(VMessageSignalAd& adapter, VSgbDatabaseDocument& document);

    /// The message's signal list columns: own, plug-in (9), attribute (9, 10).
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    /// Byte Order, Value Type and Value Table; without fill only says so.
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

    VSgbViewSignal& GetMemberSignal() { return mViewSignal; }

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 4 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForMessage"; }

private:
    VSgbViewSignal mViewSignal;
    VSgbViewMessageSignal mViewMessageSignal;
};

using VSgbVirtMessageSignalContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewVirtMessageSignal>>;

/// A packet signal's subsignal as mapped into the message: the same columns, read-only; only its
/// attribute values are written.
class VSgbGridVirtMessageSignalForMessage : public VSgbVirtMessageSignalContext
{
public:
    VSgbGridVirtMessageSignalForMessage(VVirtMessageSignalAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned /*column*/) override { return false; }
    /// Byte Order, Value Type and Value Table, always filled.
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    /// 205 for the own columns and the signal's attribute columns, else the row check.
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 4 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForMessage"; }

private:
    VSgbViewSignal mViewSignal;
    VSgbViewVirtMessageSignal mViewVirtMessageSignal;
};

/// A row of a network's signal list: the list's context (the network for transmitted rows) and the
/// object the row stands for, set by the factory and not owned.
struct VSgbNetworkSignalRowContext
{
    VDataAdRoot* mContext = nullptr;
    VDataAdRoot* mRowObject = nullptr;
};

/// A mapped signal of a network's list: Name, Message, Multiplexing/Group, Startbit, Transmitter,
/// the signal's columns from Length [Bit] to Comment, Message ID (17).
class VSgbGridMessageSignalForNetworkSignals : public VSgbMessageSignalContext, public VSgbNetworkSignalRowContext
{
public:
    VSgbGridMessageSignalForNetworkSignals(VMessageSignalAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

    virtual std::string GetTransmitterText() = 0;

protected:
    /// The first columns of the network's list, without Message ID when columns is 16.
    VSgbGridMessageSignalForNetworkSignals(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, unsigned columns);
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 5 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetworkSignals"; }
    /// The list's columns with their stored widths, plug-in and attribute columns.
    virtual void ListTitles(VSgbColumnTitles& titles);
    unsigned OwnCount() const { return static_cast<unsigned>(mPropertyColumnCount); }

private:
    VSgbViewSignal mViewSignal;
    VSgbViewMessageSignal mViewMessageSignal;
};

using VSgbSignalContext = VSgbGridContext<VSgbGridData<VSgbViewSignal>>;

/// A signal of a network's list that no message maps: "-" in the message columns and in the
/// message-signal attribute range.
class VSgbGridSignalForNetworkSignals : public VSgbSignalContext, public VSgbNetworkSignalRowContext
{
public:
    VSgbGridSignalForNetworkSignals(VSignalAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// The list's plug-in columns are those of message signals: the row has none to fill, "-".
    void GetPlugInColumnTexts(VSgbTextList& texts, int listKind) override;
    std::string GetColumnText(unsigned column) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

    virtual std::string GetTransmitterText() = 0;

protected:
    VSgbGridSignalForNetworkSignals(VSignalAd& adapter, VSgbDatabaseDocument& document, unsigned columns);
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 5 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetworkSignals"; }
    virtual void ListTitles(VSgbColumnTitles& titles);
    unsigned OwnCount() const { return static_cast<unsigned>(mPropertyColumnCount); }

private:
    VSgbViewSignal mViewSignal;
};

/// The nodes that send the message and are on the network (directly or through one of its node
/// groups), in the database's order.
std::vector<const VNodeAd*> CollectNetworkTransmitters(const VMessageAd& message, const VNetworkAd& network, VSgbDatabase& database);
/// "-", "<<multiple>>" or the one node that sends the message on the network.
std::string GetNetworkTransmittersText(const VMessageAd& message, const VNetworkAd& network, VSgbDatabase& database);

class VSgbGridMSRxForNetworkSignals : public VSgbGridMessageSignalForNetworkSignals
{
public:
    using VSgbGridMessageSignalForNetworkSignals::VSgbGridMessageSignalForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 23 : 22; }
    std::string GetTransmitterText() override { return "-"; }
};

class VSgbGridMSTxForNetworkSignals : public VSgbGridMessageSignalForNetworkSignals
{
public:
    using VSgbGridMessageSignalForNetworkSignals::VSgbGridMessageSignalForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 21 : 20; }
    /// The message's transmitters in the network of the context.
    std::string GetTransmitterText() override;
};

class VSgbGridMSTxRxForNetworkSignals : public VSgbGridMSTxForNetworkSignals
{
public:
    using VSgbGridMSTxForNetworkSignals::VSgbGridMSTxForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 61 : 60; }
};

class VSgbGridSignalRxForNetworkSignals : public VSgbGridSignalForNetworkSignals
{
public:
    using VSgbGridSignalForNetworkSignals::VSgbGridSignalForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 27 : 26; }
    std::string GetTransmitterText() override { return "-"; }
};

class VSgbGridSignalTxForNetworkSignals : public VSgbGridSignalForNetworkSignals
{
public:
    using VSgbGridSignalForNetworkSignals::VSgbGridSignalForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 25 : 24; }
    /// The node of the node/transmitted-signal relation the row stands for.
    std::string GetTransmitterText() override;
};

class VSgbGridSignalTxRxForNetworkSignals : public VSgbGridSignalTxForNetworkSignals
{
public:
    using VSgbGridSignalTxForNetworkSignals::VSgbGridSignalTxForNetworkSignals;
    int GetIconIndex(bool selected) const override { return selected ? 59 : 58; }
};

/// A mapped signal of a vehicle network's list: the network list's columns without Message ID (16);
/// the list's context is the vehicle/network relation.
class VSgbGridMessageSignalForVNSignals : public VSgbGridMessageSignalForNetworkSignals
{
public:
    VSgbGridMessageSignalForVNSignals(VMessageSignalAd& adapter, VSgbDatabaseDocument& document);

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForVNSignals"; }
    void ListTitles(VSgbColumnTitles& titles) override;
};

/// A signal of a vehicle network's list that no message maps.
class VSgbGridSignalForVNSignals : public VSgbGridSignalForNetworkSignals
{
public:
    VSgbGridSignalForVNSignals(VSignalAd& adapter, VSgbDatabaseDocument& document);

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForVNSignals"; }
    void ListTitles(VSgbColumnTitles& titles) override;
};

/// "-" without a node, "<<multiple>>" for more, else the node's control units in the vehicle of the
/// vehicle/network relation ("-", one name or "<<multiple>>"), " - " and the node.
std::string VehicleTransmitterText(const std::vector<const VNodeAd*>& nodes, const VDataAdRoot* vehicleNetwork, VSgbDatabase& database);

class VSgbGridMSRxForVNSignals : public VSgbGridMessageSignalForVNSignals
{
public:
    using VSgbGridMessageSignalForVNSignals::VSgbGridMessageSignalForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 23 : 22; }
    std::string GetTransmitterText() override { return "-"; }
};

class VSgbGridMSTxForVNSignals : public VSgbGridMessageSignalForVNSignals
{
public:
    using VSgbGridMessageSignalForVNSignals::VSgbGridMessageSignalForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 21 : 20; }
    /// The message's transmitters on the vehicle network with their control units.
    std::string GetTransmitterText() override;
};

class VSgbGridMSTxRxForVNSignals : public VSgbGridMSTxForVNSignals
{
public:
    using VSgbGridMSTxForVNSignals::VSgbGridMSTxForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 61 : 60; }
};

class VSgbGridSignalRxForVNSignals : public VSgbGridSignalForVNSignals
{
public:
    using VSgbGridSignalForVNSignals::VSgbGridSignalForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 27 : 26; }
    std::string GetTransmitterText() override { return "-"; }
};

class VSgbGridSignalTxForVNSignals : public VSgbGridSignalForVNSignals
{
public:
    using VSgbGridSignalForVNSignals::VSgbGridSignalForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 25 : 24; }
    /// The node of the row's node/transmitted-signal relation with its control units.
    std::string GetTransmitterText() override;
};

class VSgbGridSignalTxRxForVNSignals : public VSgbGridSignalTxForVNSignals
{
public:
    using VSgbGridSignalTxForVNSignals::VSgbGridSignalTxForVNSignals;
    int GetIconIndex(bool selected) const override { return selected ? 59 : 58; }
};

} // namespace editor
