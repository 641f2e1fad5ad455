// The signal mapping command: the signals that a network's nodes transmit are converted into packing
// signals, packed into new messages and written into the database with their relations and timing
// attributes, all as one undo step.
#pragma once

#include "editor/sigmap/sig_pack.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VAttrDefAd;
class VDataAdRoot;
class VNetworkAd;
class VNodeAd;
class VNodeTxMsgAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSignalAd;

/// Converts node-transmits-signal relations into packing signals; hands out the node indexes.
class VISigPackConverter
{
public:
    explicit VISigPackConverter(VSgbDatabase& database);
    virtual ~VISigPackConverter();
    virtual std::string Name() const = 0;
    /// The relation a packing signal came from.
    VDataAdRoot* Source(const VSigPackSignal& signal) const { return signal.source; }
    /// A packing signal of the relation (node, signal).
    virtual VSigPackSignal Convert(VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal) = 0;
    /// The node's index; a node met for the first time gets the next one.
    std::uint16_t NodeIndex(VNodeAd& node);
    /// The node of an index, or null.
    VNodeAd* Node(std::uint16_t index) const;
    std::size_t NodeCount() const { return mNodes.size(); }
    /// Whether the definitions this converter needs exist; takes their defaults.
    virtual bool Initialise() = 0;

protected:
    /// The signal's number of the definition, truncated, else the fallback.
    std::int64_t SignalValue(const VSignalAd& signal, const VAttrDefAd* definition, std::int64_t fallback) const;
    static std::int64_t DefaultOf(const VAttrDefAd* definition);
    /// Receivers, name, length and the fields every converter fills alike.
    void FillCommon(VSigPackSignal& packed, VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal);

    VSgbDatabase& mDatabase;
    VAttrDefAd* mSendType = nullptr;
    VAttrDefAd* mMaxAge = nullptr;
    VAttrDefAd* mUpdateTime = nullptr;
    VAttrDefAd* mDelayTime = nullptr;

private:
    std::map<VNodeAd*, std::uint16_t> mIndexes;
    std::vector<VNodeAd*> mNodes;
};

/// "Direct V1": timing from the application type's table, overridden by the signal's own values.
class VSigPackConverterDirect : public VISigPackConverter
{
public:
    using VISigPackConverter::VISigPackConverter;
    std::string Name() const override { return "Direct V1"; }
    VSigPackSignal Convert(VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal) override;
    bool Initialise() override;

private:
    VAttrDefAd* mApplicationType = nullptr;
};

/// "Flat attributes V1": the signal's timing attributes with the definitions' defaults.
class VSigPackConverterFlatAttr : public VISigPackConverter
{
public:
    using VISigPackConverter::VISigPackConverter;
    std::string Name() const override { return "Flat attributes V1"; }
    VSigPackSignal Convert(VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal) override;
    bool Initialise() override;
};

/// The options of one run; the dialog shows them and sets receiver mode and name pattern.
struct VSigMapSettings
{
    VSigPackSignalList signals;
    std::vector<VNodeTxMsgAd*> nodeTxMessages;
    int receiverMode = 1;
    std::string namePattern = "sgm#s2#4r_#d";
    VISigPackConverter* converter = nullptr;
};

/// The mapping dialog: true when it ended with OK.
using VSigMapDialog = std::function<bool(VSigMapSettings&)>;

/// Runs the command on the network. Messages to the user go through platform::ui; the report is
/// written to reportPath (the current folder's "Units.txt" by default) and a report that cannot be
/// written is left out. Answers the number of messages written.
int RunSignalMapping(VSgbDatabaseDocument& document, VNetworkAd& network, const VSigMapDialog& dialog,
    const std::filesystem::path& reportPath = "Units.txt");

} // namespace editor
