/*
 * Writes a setup's channels and what feeds and uses them as a Graphviz DOT graph, then opens the
 * file in the code editor. One pass over the channels writes their nodes and all the edges, and
 * collects the sources and gauges it meets; these get their nodes after the pass, once each. Edges
 * and nodes meet only through the id made from an item's store identity, so the same item yields
 * the same id wherever it is reached.
 */
#include "trelliq/app/audit_graph.h"

#include "platform/files/atomic_save.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_node.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/process/code_editor.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

constexpr std::uint16_t kChannelTid = 107;
constexpr std::uint16_t kGaugeTid = 109;
constexpr std::uint16_t kGroupTid = 110;
constexpr std::uint16_t kNameVid = 1002;
constexpr std::uint16_t kUnitsVid = 1004;
// Lies just past the keys 1 to 64 that auditReferences reads, so the owner is not drawn as an
// input too.
constexpr std::uint16_t kOwnerReference = 65;

// Items by their store identity, each once, in the order first added.
class AuditItemSet
{
public:
    void add(const SetupItemPtr& item)
    {
        // Compares storeItem() and not the pointers held, so two handles to one stored item count
        // as one. The search is linear, and a repeated item leaves the order unchanged.
        for (const SetupItemPtr& held : items_)
            if (held->storeItem() == item->storeItem())
                return;
        items_.push_back(item);
    }
    const std::vector<SetupItemPtr>& items() const { return items_; }

private:
    std::vector<SetupItemPtr> items_;
};

// Writes the identity in hexadecimal, lowest digit first and each new one put in front: 0x1A2F
// gives "_1A2F". The underscore is needed because a DOT name may not begin with a digit. The ids
// hold for one graph only and can differ in the next run.
std::string auditNodeId(SetupItem& item)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    auto value = reinterpret_cast<std::uintptr_t>(item.storeItem());
    std::string hex;
    // The body runs at least once, so a zero value still gives "_0" and not a bare underscore.
    do {
        hex.insert(hex.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "_" + hex;
}

// Name and units, as in "Oil [bar]", or the name alone when units are missing or empty. The result
// is already escaped; escaping it again would double the backslashes.
std::string auditLabel(SetupItem& item)
{
    std::string label = vork::toUtf8(item.getString(kNameVid));
    std::string units;
    if (item.getUtf8(kUnitsVid, units) && !units.empty())
        label += " [" + units + "]";
    return dotEscaped(label);
}

void auditNode(std::ostream& out, const std::string& id, const std::string& label)
{
    out << id << " [label=\"" << label << "\"];\n";
}

void auditUnderlinedNode(std::ostream& out, const std::string& id, const std::string& label)
{
    out << id << " [label=\"" << label << "\", shape=underline];\n";
}

void auditEdge(std::ostream& out, const std::string& from, const std::string& to)
{
    out << from << " -> " << to << ";\n";
}

// Reference keys 1 to 64: an edge from each target to the item; targets that are no channels are
// sources.
void auditReferences(std::ostream& out, SetupItem& item, const std::string& id, AuditItemSet& sources)
{
    for (std::uint16_t key = 1; key <= 64; ++key) {
        SetupItemPtr target = item.getReference(key);
        if (!target)
            continue;
        // Channels get their nodes from the main loop, so only other targets are collected here.
        // The edge is written in both cases.
        if (target->tid() != kChannelTid)
            sources.add(target);
        auditEdge(out, auditNodeId(*target), id);
    }
}

} // namespace

// Makes text fit for a quoted DOT string: quotes and backslashes get a backslash in front, a line
// feed becomes the two characters \n, and carriage returns are dropped, so a Windows line end
// gives one break.
std::string dotEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

void writeAuditGraph(Setup& setup, std::ostream& out)
{
    // The second node line replaces the style of the first, so nodes are outlined by default while
    // the fill colour stays set. The gauges at the end ask for "filled" and so make use of it.
    out << "digraph Audit {\n"
        << "bgcolor=\"#1E1E1E\"\n"
        << "node[shape=box style=\"rounded,filled\" fontcolor=white fillcolor=\"#2D2D30\" fontname=\"Segoe UI:bold\" "
           "color=\"#f1f1f1\"];\n"
        << "edge[color=\"#f1f1f1\"];\n"
        << "node[shape=box style=rounded];\n"
        << "rankdir = LR;\n"
        << "size = \"8,5\";\n"
        << "concentrate = true;\n";
    AuditItemSet sources;
    AuditItemSet gauges;
    SetupGroupPtr channels = setup.rootChildren(kChannelTid);
    // A setup without a channel group gives a count of 0 and still a complete, empty graph.
    const int count = channels ? channels->size() : 0;
    for (int c = 0; c < count; ++c) {
        SetupItemPtr channel = channels->item(c);
        if (!channel)
            continue;
        const std::string id = auditNodeId(*channel);
        const std::string label = auditLabel(*channel);
        auditNode(out, id, label);
        auditReferences(out, *channel, id, sources);
        // Each group hangs from its channel under a label such as "Oil:Group.0", and its own
        // references point to the group and not to the channel.
        if (SetupGroupPtr groups = channel->childGroup(kGroupTid)) {
            for (int g = 0; g < groups->size(); ++g) {
                SetupItemPtr group = groups->item(g);
                if (!group)
                    continue;
                const std::string groupId = auditNodeId(*group);
                auditNode(out, groupId, label + ":Group." + std::to_string(g));
                auditEdge(out, id, groupId);
                auditReferences(out, *group, groupId, sources);
            }
        }
        if (SetupItemPtr owner = channel->getReference(kOwnerReference)) {
            const char* type = vocabulary::typeName(owner->tid());
            const std::string ownerId = auditNodeId(*owner);
            auditUnderlinedNode(out, ownerId,
                dotEscaped(std::string(type ? type : "") + ": " + vork::toUtf8(owner->getString(kNameVid))));
            auditEdge(out, id, ownerId);
        }
        std::vector<SetupItemPtr> entries;
        channel->referrers(entries);
        // A referrer is an entry inside some item, so its parent is what counts, and only gauges
        // are kept. A gauge with two entries for this channel gets two edge lines but one node.
        for (const SetupItemPtr& entry : entries) {
            SetupItemPtr referrer = entry ? entry->parentItem() : SetupItemPtr();
            if (!referrer || referrer->tid() != kGaugeTid)
                continue;
            gauges.add(referrer);
            auditEdge(out, id, auditNodeId(*referrer));
        }
    }
    // Edges have named these nodes already, which DOT allows; their labels follow here.
    for (const SetupItemPtr& source : sources.items())
        auditUnderlinedNode(out, auditNodeId(*source), auditLabel(*source));
    for (const SetupItemPtr& gauge : gauges.items())
        out << auditNodeId(*gauge) << " [label=\"Gauge: " << auditLabel(*gauge) << "\", style=\"filled\"];\n";
    out << "}\n";
}

// With create false the path is only worked out and the folder is not made here.
vork::String auditGraphPath(bool create)
{
    const vork::String folder = vork::getSpecialFolderFile("Audit", create);
    if (create)
        vork::createDirectories(folder);
    return vork::joinPath(folder, "audit.gv");
}

void AppMainFrame::writeAuditGraph()
{
    if (!setup_)
        return;
    const vork::String path = auditGraphPath(true);
    // The graph is built whole in memory before the file is touched. The call below needs its
    // leading colons, as this method's own name would hide the free function.
    std::ostringstream text;
    ::writeAuditGraph(*setup_, text);
    // a failed write loses the graph without a message; the editor is asked all the same
    if (platform::files::trySaveFileAtomically(vork::nativePath(path), text.str()))
        vork::logging::logWarning("Audit graph not written: ", path);
    // An editor that cannot be opened only leaves a warning in the log; the exception does not
    // reach the menu command.
    try {
        vork::openInCodeEditor(path);
    } catch (const vork::Exception& e) {
        vork::logging::logWarning("Audit graph: ", e.message());
    }
}
