// The change-index writer, the walks over the compared objects and the content of each export.
#include "editor/compare/diff_export.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/compare/diff_filters.h"
#include "editor/compare/diff_kinds.h"
#include "editor/compare/diff_record.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_texts.h"

#include "platform/files/atomic_save.h"

#include <algorithm>
#include <strings.h>
#include <map>
#include <system_error>
#include <vector>

namespace editor {

// The writer.

VSgbDiffExportBuilder::VSgbDiffExportBuilder(std::string separator)
    : mSeparator(std::move(separator))
{
}

VSgbDiffExportBuilder::~VSgbDiffExportBuilder() = default;

// Starts collecting a new export. It refuses an empty path and a builder whose previous export is
// still open, since a non-null mSave is what marks an export as running. The rows gather in
// mContent and reach the save object in Close.
bool VSgbDiffExportBuilder::Open(const std::string& path)
{
    mPath = path;
    if (mSave || path.empty())
        return false;
    try {
        mSave = std::make_unique<platform::files::AtomicSave>(path);
    } catch (const std::system_error&) {
        return false;
    }
    // A builder can be opened again after Close, so text left from the previous export has to go
    // before the first row.
    mContent.clear();
    return true;
}

// Hands the collected text to the save object and commits it. Returns false when nothing is open,
// leaving error untouched, and when write or commit throws a std::system_error, whose text then
// goes to error if the caller passed one.
bool VSgbDiffExportBuilder::Close(std::string* error)
{
    if (!mSave)
        return false;
    // Moving the pointer out first closes the builder on both the success and the failure path, so
    // Open works again after a failed save.
    std::unique_ptr<platform::files::AtomicSave> save = std::move(mSave);
    try {
        save->write(mContent);
        save->commit();
    } catch (const std::system_error& failure) {
        if (error)
            *error = failure.what();
        return false;
    }
    return true;
}

// Rows begin with a line end instead of finishing with one. The first NewLine therefore ends the
// row in progress and the second leaves the blank line.
void VSgbDiffExportBuilder::WriteEmptyLine()
{
    NewLine();
    NewLine();
}

void VSgbDiffExportBuilder::NewLine()
{
    mContent += "\r\n";
}

namespace {

// Keeps the text in front of the first carriage return and marks the cut with dots: "abc\r\ndef"
// becomes "abc...". Text without a carriage return passes unchanged, and its bare line feeds are
// kept.
std::string CutAtCarriageReturn(const std::string& text)
{
    const auto cr = text.find('\r');
    return cr == std::string::npos ? text : text.substr(0, cr) + "...";
}

/// The file is a text file with CR LF line ends: every line feed of a text reaches it as CR LF.
void AppendWithCrLf(std::string& content, const std::string& text)
{
    for (char c : text) {
        if (c == '\n')
            content += '\r';
        content += c;
    }
}

} // namespace

void VSgbDiffExportBuilder::WriteText(const std::string& text)
{
    AppendWithCrLf(mContent, CutAtCarriageReturn(text));
}

// Writes one cell followed by the separator, so a row also ends with a separator. With ";" as
// separator, the text a;b is written as "a;b"; and the text 5" as "5""";.
void VSgbDiffExportBuilder::WriteCell(const std::string& text)
{
    const std::string cut = CutAtCarriageReturn(text);
    // The check for an empty separator matters: find with an empty string matches at position 0,
    // so without it all cells would be quoted.
    const bool quote = cut.find('"') != std::string::npos || cut.find('\n') != std::string::npos
        || (!mSeparator.empty() && cut.find(mSeparator) != std::string::npos);
    if (quote) {
        std::string quoted = "\"";
        for (char c : cut) {
            if (c == '"')
                quoted += '"';
            quoted += c;
        }
        // Quoting comes before the line-end conversion, so a line feed inside a quoted cell also
        // becomes CR LF.
        AppendWithCrLf(mContent, quoted + '"');
    } else {
        AppendWithCrLf(mContent, cut);
    }
    mContent += mSeparator;
}

// Writes the row of an object that exists on one side. Seen from the database, "added" means
// present there and absent from the reference: the fourth cell gets "+" and the fifth "-". The
// attribute cell stays empty because no single attribute is compared.
void VSgbDiffExportBuilder::WriteOneSideObject(const std::string& name, int objectType, bool added)
{
    NewLine();
    WriteCell(name);
    WriteCell(GetObjectTypeText(objectType) + " " + (added ? "added" : "removed"));
    WriteCell(std::string());
    WriteCell(added ? "+" : "-");
    WriteCell(added ? "-" : "+");
}

void VSgbDiffExportBuilder::WriteSectionHeader(const std::string& title)
{
    BeginSection();
    NewLine();
    // The empty first entry stands for the title, so the section name takes the column that holds
    // object paths in the rows below.
    for (const char* cell : { "", "Difference", "Attribute", "Database value", "Reference value" })
        WriteCell(*cell ? std::string(cell) : title);
}

void VSgbDiffExportBuilder::WriteDatabases(const std::string& databasePath, const std::string& referencePath)
{
    NewLine();
    WriteCell("Database: " + databasePath);
    NewLine();
    WriteCell("Reference: " + referencePath);
    NewLine();
}

// The order of the cells must match the column titles from WriteSectionHeader: object, difference,
// attribute, database value, reference value.
void VSgbDiffExportBuilder::WriteLine(const VDiffCompareResult& result)
{
    NewLine();
    WriteCell(result.objectPath);
    WriteCell(result.changeText);
    WriteCell(result.name);
    WriteCell(result.value0);
    WriteCell(result.value1);
}

namespace {

using AdapterMap = std::map<std::string, VDataAdRoot*>;

std::string JoinNames(const std::string& a, const std::string& b)
{
    return a + "::" + b;
}

// Takes the list by value, so the caller's order is not disturbed. The stable sort keeps objects
// of equal name in the order they were collected, which makes repeated exports of the same input
// agree.
template <typename T>
std::vector<T*> SortedByName(std::vector<T*> list)
{
    std::stable_sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->GetName() < b->GetName(); });
    return list;
}

/// The walks over one record and the objects related to it.
class VSgbDiffExpAlgRoot
{
public:
    // Names the kind of object the walk starts from. It decides how GetObjectText builds paths and
    // which extra rows WriteResult adds; the caller must pair it with the matching Export method.
    enum class Variant { Vehicle, Network, ControlUnit, Node, Message, PacketSignal };

    VSgbDiffExpAlgRoot(Variant variant, VSgbDiffDataRoot& record, VSgbDiffExportBuilder& builder,
        VSgbDiffContext& context)
        : mVariant(variant)
        , mBuilder(builder)
        , mCurrent(&record)
        , mTop(&record)
        , mDatabase(record.GetViewData(0).GetDatabase())
        , mContext(context)
    {
    }

    // Writes the accepted lines of mCurrent, which need not be the record the walk started from.
    // The prefix goes in front of the finished object path: prefix "M" and path "S" give "M::S".
    void ExportRecord(const std::string& prefix)
    {
        VSgbDiffDataRoot& record = *mCurrent;
        const int type = record.GetObjectType();
        bool packet = false;
        // The filter for type 10 depends on whether the signal on side 0 is a packet signal. For
        // other types the flag stays false.
        if (type == 10)
            if (auto* signal = dynamic_cast<VSignalAd*>(record.GetViewData(0).GetData()))
                packet = signal->IsPacketSignal();
        std::unique_ptr<VSgbDiffFilterExport> filter = CreateExportFilter(type, packet);
        for (std::size_t line = 0; line < record.GetLineCount(); ++line) {
            VDiffCompareResult result;
            record.GetLineInfo(line, result);
            if (!filter->Accept(result))
                continue;
            result.objectPath = GetObjectText(record, result);
            // The filter's prefix and the status word form one text, so this has to run before the
            // row is written.
            SetDifferenceText(result, filter->GetDifferencePrefix(result));
            if (!prefix.empty())
                result.objectPath = prefix + "::" + result.objectPath;
            WriteResult(result);
        }
    }

    // Writes the vehicle's own record, then those of its networks in name order. Networks that
    // have a record are returned in the map, so the caller can give each its own section. The own
    // record must come first, because Visit moves mCurrent away from it; an instance is therefore
    // good for one walk.
    void ExportVehicle(AdapterMap& networks)
    {
        ExportRecord(std::string());
        std::vector<VNetworkAd*> list;
        for (VNetworkAd* network : SortedByName(mDatabase.CollectNetworksOfVehicle(*TopObject(), list)))
            if (Visit(network, std::string()))
                networks.emplace(network->GetName(), network);
    }
    // The rows written here describe the relations between network and nodes. The nodes themselves
    // are just collected by name for a later section, so a node reached through two relations
    // appears once in the map.
    void ExportNetwork(AdapterMap& nodes)
    {
        ExportRecord(std::string());
        std::vector<VNetworkNodeAd*> work;
        for (VNetworkNodeAd* relation : SortedByName(mDatabase.CollectNetworkRelations(*TopObject(), work)))
            if (Visit(relation, std::string()))
                nodes.emplace(relation->GetNodeAd().GetName(), &relation->GetNodeAd());
    }
    // Works like ExportNetwork for the relations of a control unit, but writes them in the order
    // the database delivers them. The collected nodes still end up sorted, by the map.
    void ExportControlUnit(AdapterMap& nodes)
    {
        ExportRecord(std::string());
        for (VControlUnitNodeAd* relation : mDatabase.CollectRelationsOf(*TopObject()))
            if (Visit(relation, std::string()))
                nodes.emplace(relation->GetNodeAd().GetName(), &relation->GetNodeAd());
    }
    // Collects the messages the node sends and those it receives signals of. The lists cover the
    // whole database, hence the comparison with the node's key. A message that is both sent and
    // received, or received through several signals, is entered once because emplace keeps the
    // first entry of a name.
    void ExportNode(AdapterMap& messages)
    {
        ExportRecord(std::string());
        const VSgbKey& node = *TopObject()->GetDbID();
        for (VNodeTxMsgAd* relation : mDatabase.GetNodeTxMsgList())
            if (relation->GetNodeKey() == node && Visit(relation, std::string()))
                messages.emplace(relation->GetMessageAd().GetName(), &relation->GetMessageAd());
        for (VNodeRxSignalAd* relation : mDatabase.GetNodeRxSignalList())
            if (relation->GetNodeKey() == node && Visit(relation, std::string())) {
                VMessageAd& message = relation->GetMessageSignalAd().GetMessageAd();
                messages.emplace(message.GetName(), &message);
            }
    }
    // Writes the message, then for each signal the record of its mapping followed by that of the
    // signal itself. The record given to the constructor must belong to a VMessageAd, since the
    // cast below is unchecked.
    void ExportMessage(AdapterMap& packetSignals, const std::string& prefix)
    {
        ExportRecord(prefix);
        auto& message = *static_cast<VMessageAd*>(TopObject());
        std::vector<VMessageSignalAd*> list;
        for (VMessageSignalAd* mapping : SortedByName(mDatabase.CollectSignalsOfMessage(message, list))) {
            // A mapping without a record also leaves out its signal, even if the signal has a
            // record of its own.
            if (!Visit(mapping, prefix))
                continue;
            VSignalAd& signal = mapping->GetSignalAd();
            VSgbDiffDataRoot* record = mContext.Find(&signal);
            if (!record)
                continue;
            // A signal goes on to the packet section when it is a packet signal on both sides. The
            // view count is checked first because view 1 is read next.
            if (record->GetViewCount() > 1) {
                auto* other = dynamic_cast<VSignalAd*>(record->GetViewData(1).GetData());
                if (other && other->IsPacketSignal() && signal.IsPacketSignal())
                    packetSignals.emplace(signal.GetName(), &signal);
            }
            // Visit is not used here because the record was already looked up for the packet
            // check; ExportRecord reads mCurrent, so it has to be set by hand.
            mCurrent = record;
            // The signal's rows carry the message name in front: signal "Speed" in message
            // "Engine" is listed as "Engine::Speed".
            ExportRecord(prefix.empty() ? message.GetName() : prefix + "::" + message.GetName());
        }
    }
    // Writes the signal, then for each member relation with a record the relation's rows followed
    // by those of the member signal.
    void ExportPacketSignal()
    {
        ExportRecord(std::string());
        std::vector<VSignalSubsignalAd*> list;
        for (VSignalSubsignalAd* relation : SortedByName(mDatabase.CollectMembersOf(*TopObject(), list))) {
            if (!Visit(relation, std::string()))
                continue;
            if (VSgbDiffDataRoot* member = mContext.Find(&relation->GetSignalAd())) {
                mCurrent = member;
                ExportRecord(std::string());
            }
        }
    }

private:
    // Goes through mTop, not mCurrent, so the walks can keep asking for their starting object
    // after Visit has moved on.
    VDataAdRoot* TopObject() const { return mTop->GetViewData(0).GetData(); }
    static std::string NameOf(const VSgbDiffDataRoot& record) { return record.GetViewData(0).GetName(); }

    /// Makes the object's record current and writes it; false when the object has none.
    bool Visit(VDataAdRoot* object, const std::string& prefix)
    {
        VSgbDiffDataRoot* record = mContext.Find(object);
        if (!record)
            return false;
        mCurrent = record;
        ExportRecord(prefix);
        return true;
    }

    // The fallback path: the record's name on side 0. Lines of kind 2 add the line's own name, as
    // in "Object::Line", except for line object type 22.
    std::string BaseObjectText(const VSgbDiffDataRoot& record, const VDiffCompareResult& result) const
    {
        const std::string n = NameOf(record);
        if (result.lineKind == 2 && result.lineObjectType != 22)
            return JoinNames(n, result.name);
        return n;
    }

    // Builds the object path of a row. Relation records get the starting object's name in front,
    // so a relation "R" met while walking "Net1" reads "Net1::R". Combinations not handled by the
    // variant fall through to BaseObjectText.
    std::string GetObjectText(const VSgbDiffDataRoot& record, const VDiffCompareResult& result) const
    {
        const int type = record.GetObjectType();
        switch (mVariant) {
        case Variant::Network:
            if (type == 3)
                return JoinNames(NameOf(*mTop), NameOf(record));
            break;
        case Variant::Message:
            if (type == 9)
                return JoinNames(NameOf(*mTop), NameOf(record));
            break;
        case Variant::PacketSignal:
            if (type == 39)
                return JoinNames(NameOf(*mTop), NameOf(record));
            break;
        case Variant::Node: {
            const VDataAdRoot* object = record.GetViewData(0).GetData();
            // In lines of the node record itself, the record's name would just repeat the node.
            // The path therefore names the line's sub-object; if it is absent, the base text is
            // used.
            if (type == 6 && result.lineObjectType == 41 && result.subObject && result.subObject->GetData())
                return JoinNames(NameOf(*mTop), result.subObject->GetData()->GetDisplayText());
            // A reception is identified by message and signal together, giving
            // "Node::Message::Signal".
            if (type == 6 && result.lineObjectType == 7) {
                std::string s;
                if (result.subObject)
                    if (auto* reception = dynamic_cast<VNodeRxSignalAd*>(result.subObject->GetData())) {
                        VMessageSignalAd& mapping = reception->GetMessageSignalAd();
                        s = mapping.GetMessageAd().GetName() + "::" + mapping.GetSignalAd().GetName();
                    }
                return JoinNames(NameOf(*mTop), s);
            }
            if (type == 7 && object)
                return JoinNames(NameOf(*mTop), object->GetDisplayName());
            if (type == 35)
                return JoinNames(NameOf(*mTop), NameOf(record));
            break;
        }
        default: break;
        }
        return BaseObjectText(record, result);
    }

    // Derives the status word from the two existence flags, index 0 being the database and index 1
    // the reference. A line with flags true and false is "added", one with false and true is
    // "removed". The prefix is put in front without a space, so it has to bring its own.
    static void SetDifferenceText(VDiffCompareResult& result, const std::string& prefix)
    {
        const VDiffCompareStatus& s = result.status;
        const bool both = s.mExists[0] && s.mExists[1];
        std::string text = prefix;
        switch (result.lineKind) {
        // Lines of kind 0 do not distinguish the sides: a missing value counts as a change, never
        // as added or removed.
        case 0:
            if (s.mDifferent || s.mMissing)
                text += "changed";
            break;
        case 1:
            if (both && s.mDifferent)
                text += "changed";
            if (!s.mExists[0])
                text += "removed";
            if (!s.mExists[1])
                text += "added";
            break;
        default:
            if (!s.mExists[0])
                text += "removed";
            if (!s.mExists[1])
                text += "added";
            if (both && s.mDifferent)
                text += "changed";
            break;
        }
        result.changeText = text;
    }

    // Writes the row and, for a mapping or member relation found just in the reference, further
    // rows with its details. Those rows fill the attribute column alone.
    void WriteResult(const VDiffCompareResult& result)
    {
        mBuilder.WriteLine(result);
        const bool referenceOnly = !result.status.mExists[0] && result.status.mExists[1];
        if (!referenceOnly || !result.subObject || !result.subObject->GetData())
            return;
        // The same result object serves all extra rows; just its name is replaced, so the other
        // cells stay empty.
        VDiffCompareResult extra;
        if (mVariant == Variant::Message && result.lineObjectType == 9) {
            auto* mapping = dynamic_cast<VMessageSignalAd*>(result.subObject->GetData());
            if (!mapping)
                return;
            extra.name = "Signal Offset = " + std::to_string(mapping->GetStartBit());
            mBuilder.WriteLine(extra);
            // One row per reception, so a signal with three receptions yields three receiver rows
            // after the offset row.
            for (VNodeRxSignalAd* reception : mapping->GetRxSignals()) {
                extra.name = "Signal Receivers: " + reception->GetNodeAd().GetName();
                mBuilder.WriteLine(extra);
            }
        } else if (mVariant == Variant::PacketSignal && result.lineObjectType == 39) {
            if (auto* relation = dynamic_cast<VSignalSubsignalAd*>(result.subObject->GetData())) {
                extra.name = "Signal Offset = " + std::to_string(relation->GetBitOffset());
                mBuilder.WriteLine(extra);
            }
        }
    }

    Variant mVariant;
    VSgbDiffExportBuilder& mBuilder;
    // The record being written; Visit and the walks move it along.
    VSgbDiffDataRoot* mCurrent;
    // The record the walk started from. It stays fixed and supplies the first part of joined
    // paths.
    VSgbDiffDataRoot* mTop;
    VSgbDatabase& mDatabase;
    VSgbDiffContext& mContext;
};

using Alg = VSgbDiffExpAlgRoot;

// Compares the last four characters without regard to case, so "a.ZOD" matches. The size check
// must come first, because a shorter path would put the pointer before the start of the string.
bool IsZodDocument(const VSgbDatabaseDocument& document)
{
    const std::string& path = document.GetPathName();
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".zod") == 0;
}

/// The sections of the content, over the two documents of the displayed record.
class VSgbDiffExportContent
{
public:
    VSgbDiffExportContent(VSgbDiffExportBuilder& builder, const VSgbDiffDataRoot& displayed, VSgbDiffContext& context,
        const VSgbDiffExportOptions& options)
        : mBuilder(builder)
        , mDatabase(displayed.GetDocument())
        , mReference(displayed.GetRefDocument())
        , mContext(context)
        , mOptions(options)
    {
        // Worked out once, so the sections can test a single flag: the option must be set and both
        // documents must qualify.
        mPackets = options.includePacketSignals && CanExportPacketSignals(mDatabase, mReference);
    }

    /// The record of an object on data 0 with its counterpart, compared on demand when the context
    /// has none yet.
    VSgbDiffDataRoot* RecordOf(int kind, VDataAdRoot* own, VDataAdRoot* other)
    {
        if (VSgbDiffDataRoot* record = mContext.Find(own))
            return record;
        // Without a counterpart there is nothing to compare, so the caller gets null and writes no
        // rows.
        if (!other)
            return nullptr;
        std::unique_ptr<VSgbDiffDataRoot> record = CreateComparison(std::make_unique<VSgbDiffSide>(kind, mDatabase, own),
            std::make_unique<VSgbDiffSide>(kind, mReference, other), mContext);
        // Ownership passes to the context. A later Find for the same object then returns this
        // record instead of comparing again.
        return record ? &mContext.Store(own, std::move(record)) : nullptr;
    }

    // The header is written before the lookup, so a network without a record still shows an empty
    // section.
    void NetworkSection(VNetworkAd& network)
    {
        mBuilder.WriteSectionHeader("Network");
        VSgbDiffDataRoot* record = mContext.Find(&network);
        if (!record)
            return;
        AdapterMap nodes;
        Alg(Alg::Variant::Network, *record, mBuilder, mContext).ExportNetwork(nodes);
        if (mOptions.includeNodes && !nodes.empty())
            NodesSection(nodes);
    }

    // Uses just the names in the map and looks the nodes up again on both sides. The pointers may
    // thus come from either database or be null, as OneNode relies on. A name found on neither
    // side gives no row.
    void NodesSection(const AdapterMap& nodes)
    {
        if (nodes.empty())
            return;
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Nodes");
        // One map serves all nodes, so a message shared by several nodes is listed once in the
        // section that follows.
        AdapterMap messages;
        for (const auto& entry : nodes) {
            VNodeAd* own = mDatabase.GetDatabase().FindNode(entry.first);
            VNodeAd* other = mReference.GetDatabase().FindNode(entry.first);
            if (own && other) {
                if (VSgbDiffDataRoot* record = RecordOf(6, own, other))
                    Alg(Alg::Variant::Node, *record, mBuilder, mContext).ExportNode(messages);
            } else if (own) {
                mBuilder.WriteOneSideObject(own->GetName(), 6, true);
            } else if (other) {
                mBuilder.WriteOneSideObject(other->GetName(), 6, false);
            }
        }
        if (mOptions.includeMessages && !messages.empty())
            MessagesSection(messages);
    }

    // Unlike NodesSection, this relies on the stored pointers and on records already in the
    // context; a message without a record is skipped, not compared here.
    void MessagesSection(const AdapterMap& messages)
    {
        if (messages.empty())
            return;
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Messages and their Signals");
        AdapterMap packetSignals;
        for (const auto& entry : messages)
            if (VSgbDiffDataRoot* record = mContext.Find(entry.second))
                Alg(Alg::Variant::Message, *record, mBuilder, mContext).ExportMessage(packetSignals, std::string());
        if (mPackets && !packetSignals.empty())
            PacketSignalsSection(packetSignals);
    }

    void PacketSignalsSection(const AdapterMap& signals)
    {
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Packet signals");
        for (const auto& entry : signals)
            if (VSgbDiffDataRoot* record = mContext.Find(entry.second))
                Alg(Alg::Variant::PacketSignal, *record, mBuilder, mContext).ExportPacketSignal();
    }

    // Writes the vehicle and its networks, then a separate block for each network. The count
    // covers distinct names of networks that have a record, not all networks of the vehicle.
    void Vehicle(VDataAdRoot& vehicle)
    {
        mBuilder.WriteSectionHeader("Vehicle");
        VSgbDiffDataRoot* record = mContext.Find(&vehicle);
        if (!record)
            return;
        AdapterMap networks;
        Alg(Alg::Variant::Vehicle, *record, mBuilder, mContext).ExportVehicle(networks);
        // The line feeds in this text reach the file as CR LF through WriteText.
        mBuilder.WriteText("\nNumber of exported networks: " + std::to_string(networks.size()) + "\n");
        for (const auto& entry : networks) {
            mBuilder.WriteText("\nNetwork: " + entry.first);
            // The cast holds because ExportVehicle puts nothing but VNetworkAd objects into this
            // map.
            NetworkSection(*static_cast<VNetworkAd*>(entry.second));
            mBuilder.NewLine();
        }
    }

    void ControlUnit(VDataAdRoot& unit)
    {
        mBuilder.WriteSectionHeader("ECUs");
        VSgbDiffDataRoot* record = mContext.Find(&unit);
        if (!record)
            return;
        AdapterMap nodes;
        Alg(Alg::Variant::ControlUnit, *record, mBuilder, mContext).ExportControlUnit(nodes);
        if (mOptions.includeNodes)
            NodesSection(nodes);
    }

    // Pairs the control units of both databases by name. Pairs are compared, on demand if needed,
    // and a unit with a missing partner gets a single row. The nodes of all pairs share one map,
    // so they form one common section at the end.
    void ControlUnits()
    {
        mBuilder.WriteSectionHeader("ECUs");
        std::map<std::string, std::pair<VDataAdRoot*, VDataAdRoot*>> units;
        for (VControlUnitAd* unit : mDatabase.GetDatabase().GetControlUnitList())
            units[unit->GetName()].first = unit;
        for (VControlUnitAd* unit : mReference.GetDatabase().GetControlUnitList())
            units[unit->GetName()].second = unit;
        AdapterMap nodes;
        for (const auto& entry : units) {
            if (entry.second.first && entry.second.second) {
                if (VSgbDiffDataRoot* record = RecordOf(4, entry.second.first, entry.second.second))
                    Alg(Alg::Variant::ControlUnit, *record, mBuilder, mContext).ExportControlUnit(nodes);
            } else {
                mBuilder.WriteOneSideObject(entry.first, 4, entry.second.first != nullptr);
            }
        }
        if (mOptions.includeNodes)
            NodesSection(nodes);
    }

    // Builds the union of names from both sides. Which side's pointer is kept does not matter,
    // since NodesSection looks the names up again.
    void Nodes()
    {
        AdapterMap nodes;
        for (VNodeAd* node : mDatabase.GetDatabase().GetNodeList())
            nodes.emplace(node->GetName(), node);
        for (VNodeAd* node : mReference.GetDatabase().GetNodeList())
            nodes.emplace(node->GetName(), node);
        NodesSection(nodes);
    }

    // Pairs messages by their compare key, not by name. Those on both sides need a record in the
    // context to be written; the rest get an added or removed row.
    void Messages()
    {
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Messages and their Signals");
        std::map<std::string, std::pair<VMessageAd*, VMessageAd*>> messages;
        for (VMessageAd* message : mDatabase.GetDatabase().GetMessageList())
            messages.emplace(message->GetCompareKey(), std::make_pair(message, nullptr));
        for (VMessageAd* message : mReference.GetDatabase().GetMessageList())
            messages[message->GetCompareKey()].second = message;
        AdapterMap packetSignals;
        for (const auto& entry : messages) {
            VMessageAd* own = entry.second.first;
            VMessageAd* other = entry.second.second;
            if (own && other) {
                if (VSgbDiffDataRoot* record = mContext.Find(own))
                    Alg(Alg::Variant::Message, *record, mBuilder, mContext).ExportMessage(packetSignals, std::string());
            } else if (own) {
                // An entry is created by one of the two loops above, so at least one pointer is
                // set and the last branch can use other without a check.
                mBuilder.WriteOneSideObject(own->GetDisplayText(), 8, true);
            } else {
                mBuilder.WriteOneSideObject(other->GetDisplayText(), 8, false);
            }
        }
        if (mPackets && !packetSignals.empty())
            PacketSignalsSection(packetSignals);
    }

    // Pairs signals by name and containing message, so presence is judged per mapping. A signal
    // "S" used in messages with keys "A" and "B" gives the entries "S#A" and "S#B"; one without a
    // message is entered under its bare name.
    void Signals()
    {
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Messages and their Signals");
        std::map<std::string, std::pair<VSignalAd*, VSignalAd*>> signals;
        // The store callback chooses the half of the pair to fill, so both databases go through
        // identical key building; a difference there would break the pairing.
        const auto collect = [](VSgbDatabase& db, auto&& store) {
            for (VSignalAd* signal : db.GetSignalList()) {
                if (signal->GetMessageSignals().empty())
                    store(signal->GetName(), signal);
                for (VMessageSignalAd* mapping : signal->GetMessageSignals())
                    store(signal->GetName() + "#" + mapping->GetMessageAd().GetCompareKey(), signal);
            }
        };
        collect(mDatabase.GetDatabase(), [&](const std::string& key, VSignalAd* s) { signals[key].first = s; });
        collect(mReference.GetDatabase(), [&](const std::string& key, VSignalAd* s) { signals[key].second = s; });
        for (const auto& entry : signals) {
            VSignalAd* own = entry.second.first;
            VSignalAd* other = entry.second.second;
            if (own && other) {
                if (VSgbDiffDataRoot* record = mContext.Find(own))
                    Alg(Alg::Variant::PacketSignal, *record, mBuilder, mContext).ExportPacketSignal();
            } else {
                mBuilder.WriteOneSideObject((own ? own : other)->GetName(), 10, own != nullptr);
            }
        }
    }

    void OneSignal(VDataAdRoot& signal)
    {
        mBuilder.NewLine();
        mBuilder.WriteSectionHeader("Packet signals");
        if (VSgbDiffDataRoot* record = mContext.Find(&signal))
            Alg(Alg::Variant::PacketSignal, *record, mBuilder, mContext).ExportPacketSignal();
    }

    void OneMessage(VDataAdRoot& message)
    {
        MessagesSection({ { message.GetName(), &message } });
    }

    // The null pointer is enough because NodesSection works from the name. This also lets a node
    // that exists just in the reference be exported.
    void OneNode(const std::string& name)
    {
        NodesSection({ { name, nullptr } });
    }

private:
    VSgbDiffExportBuilder& mBuilder;
    VSgbDatabaseDocument& mDatabase;
    VSgbDatabaseDocument& mReference;
    VSgbDiffContext& mContext;
    // A copy, so later changes to the caller's options do not reach the content.
    VSgbDiffExportOptions mOptions;
    bool mPackets = false;
};

} // namespace

bool CanExportPacketSignals(const VSgbDatabaseDocument& database, const VSgbDatabaseDocument& reference)
{
    return IsZodDocument(database) && IsZodDocument(reference);
}

// Writes the content for the selected line of the displayed record. Returns false, with nothing
// written, when the record does not have two views, the line is out of range or its type cannot be
// exported.
bool WriteChangeIndex(VSgbDiffExportBuilder& builder, const VSgbDiffDataRoot& displayed, std::size_t line,
    VSgbDiffContext& context, const VSgbDiffExportOptions& options)
{
    if (displayed.GetViewCount() != 2 || line >= displayed.GetLineCount())
        return false;
    const int type = displayed.GetLineObjectType(line);
    const VSgbDiffSide* sub = displayed.GetLineSubObject(line);
    VDataAdRoot* object = sub ? sub->GetData() : nullptr;
    const bool single = type == 0 || type == 2 || type == 4 || type == 6 || type == 8 || type == 10;
    // These types stand for a whole list of objects and need no sub-object; the ones above stand
    // for one object.
    const bool branch = type == 1002 || type == 1005 || type == 1006 || type == 1007;
    if (!single && !branch)
        return false;
    // A single object is exported from the database's side.
    if (single && (!object || &sub->GetDocument() != &displayed.GetDocument()))
        object = nullptr;
    builder.WriteDatabases(displayed.GetDocument().GetPathName(), displayed.GetRefDocument().GetPathName());
    VSgbDiffExportContent content(builder, displayed, context, options);
    switch (type) {
    case 0:
        if (object)
            content.Vehicle(*object);
        else
            builder.WriteSectionHeader("Vehicle");
        break;
    case 2:
        if (auto* network = dynamic_cast<VNetworkAd*>(object))
            content.NetworkSection(*network);
        else
            builder.WriteSectionHeader("Network");
        break;
    case 4:
        if (object)
            content.ControlUnit(*object);
        else
            builder.WriteSectionHeader("ECUs");
        break;
    case 6:
        // Uses sub instead of object, which is null for a reference-side line. Such a node is
        // still looked up by name and, if the database lacks it, gets a "removed" row.
        if (sub)
            content.OneNode(sub->GetName());
        break;
    case 8:
        if (object)
            content.OneMessage(*object);
        break;
    case 10:
        // With no database-side signal, the section still appears with its header alone, as for
        // vehicle, network and control unit.
        if (object)
            content.OneSignal(*object);
        else {
            builder.NewLine();
            builder.WriteSectionHeader("Packet signals");
        }
        break;
    case 1002: content.ControlUnits(); break;
    case 1005: content.Nodes(); break;
    case 1006: content.Messages(); break;
    case 1007: content.Signals(); break;
    default: break;
    }
    return true;
}

// Runs the whole export to a file. An empty result set means the file was saved; a failure to open
// or to save yields result 281 with the path as parameter.
VValidationResultSet ExportChangeIndex(const std::string& path, const std::string& separator,
    const VSgbDiffDataRoot& displayed, std::size_t line, VSgbDiffContext& context,
    const VSgbDiffExportOptions& options)
{
    const auto cannotOpen = [&path] {
        VValidationResult result(281);
        result.AddParam(path);
        return VValidationResultSet(result);
    };
    VSgbDiffExportBuilder builder(separator);
    if (!builder.Open(path))
        return cannotOpen();
    WriteChangeIndex(builder, displayed, line, context, options);
    // The content exists just in memory until this call, so write errors show up here and are
    // reported the same way as a failed Open.
    if (!builder.Close())
        return cannotOpen();
    return VValidationResultSet();
}

} // namespace editor
