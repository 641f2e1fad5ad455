// The cluster index, the reference resolver and the readers of codings and compu methods.
#include "zorov/fibex/internal/cluster_index.h"

#include "zorov/fibex/internal/document.h"

#include <libxml/tree.h>

#include <set>
#include <string_view>
#include <utility>

using namespace Fibex;

// The constructor only stores the root and the version; Fill does the indexing. Until Fill has run
// the maps are empty, so FindChannel and GetUnitName find nothing.
VFibexClusterIndex::VFibexClusterIndex(XmlNode* root, IFibexVersion& version)
    : mRoot(root)
    , mVersion(version)
{
}

namespace {

// Gives an empty string for a null node as well as for a missing ID, so Fill can pass in an
// unresolved element and test only the string.
std::string idOf(XmlNode* node)
{
    std::string id;
    if (node)
        SelectText(node, "./@ID", id);
    return id;
}

// The path leads to the reference element itself, or is "." when the node already is one:
// "./fx:PDU-REF" reads "./fx:PDU-REF/@ID-REF". A missing reference gives an empty string, which
// matches nothing in elementsById because byId leaves out empty identifiers.
std::string referenceOf(XmlNode* node, const char* path)
{
    std::string id;
    SelectText(node, std::string(path) + "/@ID-REF", id);
    return id;
}

// libxml2 keeps the local name apart from the namespace prefix, so "FRAME" matches an fx:FRAME
// element.
bool isElement(XmlNode* node, std::string_view name)
{
    return node && node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

XmlNode* parentElement(XmlNode* node)
{
    // The parent of the root element is the document node, which is not an element; the type test
    // turns it into null and ends a climb there.
    XmlNode* parent = node ? node->parent : nullptr;
    return parent && parent->type == XML_ELEMENT_NODE ? parent : nullptr;
}

// The frame that holds a sub-frame: SUB-FRAME, SUB-FRAMES, DATA, MULTIPLEXER, MULTIPLEXERS, FRAME.
XmlNode* frameOfSubFrame(XmlNode* subFrame)
{
    XmlNode* node = subFrame;
    // Five steps lead from SUB-FRAME up to FRAME. A sub-frame nested at another depth ends on null
    // or on an element of another name, and then has no frame.
    for (int level = 0; node && level < 5; ++level)
        node = parentElement(node);
    return isElement(node, "FRAME") ? node : nullptr;
}

void byId(XmlNode* root, const char* xpath, VFibexElementMap& map)
{
    // Adds to what the map already holds, so it can run once per frame or PDU. For a duplicate
    // identifier emplace keeps the element met first.
    for (XmlNode* node : SelectNodes(root, xpath)) {
        std::string id = idOf(node);
        if (!id.empty())
            map.emplace(std::move(id), node);
    }
}

// The element of the document with that identifier when it is of that name.
XmlNode* elementNamed(const VFibexElementMap& elements, const std::string& id, std::string_view name)
{
    // The map mixes all kinds of elements, so the name is checked too: a PDU-REF that holds the
    // identifier of a SIGNAL gives null and not a node of the wrong kind.
    XmlNode* node = FindElement(elements, id);
    return isElement(node, name) ? node : nullptr;
}

} // namespace

// Builds the index in dependent stages: elementsById first, because elementNamed resolves through
// it, then channels with their triggerings, then frames and PDUs, then signals, and last ECUs and
// ports. Returns false with the maps untouched when the cluster's PROTOCOL does not mention
// FlexRay. It expects empty maps, since nothing is cleared here and a second run would append to
// the triggering and port lists again.
bool VFibexClusterIndex::Fill(XmlNode* cluster)
{
    if (!mRoot || !cluster || !SelectNode(cluster, "./fx:PROTOCOL[contains(., 'FlexRay')]"))
        return false;
    // Searched by identifier only: the whole document.
    byId(mRoot, "//*[@ID]", elementsById);
    byId(mRoot, "//fx:CODING", codings);
    byId(mRoot, "//ho:UNIT", units);

    // The cluster's channels with what they trigger.
    std::map<std::string, std::int32_t> frameTriggeringChannel;
    // Maps a PDU triggering to its channel number and PDU, because ports name the triggering while
    // the port lists are kept by PDU. Like the frame map above, it is needed only until the ports
    // are joined below.
    std::map<std::string, std::pair<std::int32_t, std::string>> pduTriggeringChannel;
    for (XmlNode* reference : SelectNodes(cluster, "./fx:CHANNEL-REFS/fx:CHANNEL-REF")) {
        const std::string channelId = referenceOf(reference, ".");
        XmlNode* channel = elementNamed(elementsById, channelId, "CHANNEL");
        if (!channel)
            continue;
        // Entered before the letter is read: a channel without a readable letter still connects
        // ECUs to the cluster, but contributes no triggerings.
        channels.emplace(channelId, channel);
        std::int32_t number = 0;
        if (!ReadChannelLetter(channel, number))
            continue;
        channelsByNumber.emplace(number, channel);
        for (XmlNode* triggering : SelectNodes(channel, "./fx:FRAME-TRIGGERINGS/fx:FRAME-TRIGGERING")) {
            const std::string triggeringId = idOf(triggering);
            if (triggeringId.empty())
                continue;
            // Kept even when no frame can be resolved below; only frames and frameTriggeringIds
            // need the frame.
            frameTriggerings.emplace(triggeringId, triggering);
            frameTriggeringChannel[triggeringId] = number;
            XmlNode* frame = elementNamed(elementsById, referenceOf(triggering, "./fx:FRAME-REF"), "FRAME");
            // A triggering may name a sub-frame and no frame. It then counts for the frame that
            // encloses the sub-frame.
            if (!frame) {
                XmlNode* subFrame
                    = elementNamed(elementsById, referenceOf(triggering, "./fx:SUB-FRAME-REF"), "SUB-FRAME");
                frame = frameOfSubFrame(subFrame);
            }
            const std::string frameId = idOf(frame);
            if (frameId.empty())
                continue;
            frames.emplace(frameId, frame);
            // One frame can collect several triggerings, from either channel, in the order they
            // are met.
            frameTriggeringIds[frameId].push_back(triggeringId);
        }
        for (XmlNode* triggering : SelectNodes(channel, "./fx:PDU-TRIGGERINGS/fx:PDU-TRIGGERING")) {
            const std::string pduId = referenceOf(triggering, "./fx:PDU-REF");
            XmlNode* pdu = elementNamed(elementsById, pduId, "PDU");
            if (!pdu)
                continue;
            pdus.emplace(pduId, pdu);
            // Channel numbers start at 1 and the per-channel entries at 0, so channel 2 goes to
            // entry 1. A triggering without an ID is still listed here; the ID matters only for
            // matching ports.
            pduTriggerings[number - 1][pduId].push_back(triggering);
            const std::string triggeringId = idOf(triggering);
            if (!triggeringId.empty())
                pduTriggeringChannel[triggeringId] = { number, pduId };
        }
    }

    // What the triggered frames hold: sub-frames and PDUs placed in them.
    for (const auto& [frameId, frame] : frames) {
        byId(frame, ".//fx:SUB-FRAME", subFrames);
        // Adds PDUs that are reached only through a frame to those found by their own triggerings.
        // This has to be complete before the signals are collected from pdus.
        for (XmlNode* instance : SelectNodes(frame, "./fx:PDU-INSTANCES/fx:PDU-INSTANCE")) {
            const std::string pduId = referenceOf(instance, "./fx:PDU-REF");
            if (XmlNode* pdu = elementNamed(elementsById, pduId, "PDU"))
                pdus.emplace(pduId, pdu);
        }
    }

    // The signals and signal groups of the frames and PDUs: those they hold, and the groups their
    // signal instances refer to with the signals of those groups.
    auto collectSignals = [this](XmlNode* holder) {
        for (XmlNode* reference : SelectNodes(holder, ".//fx:SIGNAL-REF")) {
            const std::string signalId = referenceOf(reference, ".");
            if (XmlNode* signal = elementNamed(elementsById, signalId, "SIGNAL"))
                signals.emplace(signalId, signal);
        }
    };
    auto collectCarrier = [this, &collectSignals](XmlNode* carrier) {
        collectSignals(carrier);
        byId(carrier, ".//fx:SIGNAL-GROUP", signalGroups);
        for (XmlNode* reference : SelectNodes(carrier, ".//fx:SIGNAL-GROUP-REF")) {
            const std::string groupId = referenceOf(reference, ".");
            if (XmlNode* group = elementNamed(elementsById, groupId, "SIGNAL-GROUP")) {
                signalGroups.emplace(groupId, group);
                // A group found by reference may lie outside the carrier, where the first
                // collectSignals call does not reach, so its signals need a pass of their own.
                collectSignals(group);
            }
        }
        // Lists only the groups held directly in the carrier's own SIGNAL-GROUPS, in their order.
        // Groups it merely refers to go into signalGroups alone.
        for (XmlNode* group : SelectNodes(carrier, "./fx:SIGNAL-GROUPS/fx:SIGNAL-GROUP"))
            carrierSignalGroups[idOf(carrier)].push_back(idOf(group));
    };
    for (const auto& [frameId, frame] : frames)
        collectCarrier(frame);
    for (const auto& [pduId, pdu] : pdus)
        collectCarrier(pdu);
    // A signal that no frame, PDU or signal group of the document names belongs to no other cluster:
    // it is this cluster's too.
    std::set<std::string> named;
    // Searches the whole document and not just this cluster: a signal used only by a frame of
    // another cluster is thereby named and stays out of this one.
    for (XmlNode* reference : SelectNodes(
             mRoot, "//fx:FRAME//fx:SIGNAL-REF | //fx:PDU//fx:SIGNAL-REF | //fx:SIGNAL-GROUP//fx:SIGNAL-REF"))
        named.insert(referenceOf(reference, "."));
    for (XmlNode* signal : SelectNodes(mRoot, "//fx:SIGNALS/fx:SIGNAL")) {
        std::string signalId = idOf(signal);
        if (!signalId.empty() && !named.count(signalId))
            signals.emplace(std::move(signalId), signal);
    }

    // The ECUs connected to the cluster's channels.
    for (XmlNode* ecu : SelectNodes(mRoot, "//fx:ECUS/fx:ECU")) {
        const std::string ecuId = idOf(ecu);
        if (ecuId.empty())
            continue;
        for (XmlNode* connector : SelectNodes(ecu, "./fx:CONNECTORS/fx:CONNECTOR")) {
            // Relies on channels being filled above. One matching connector is enough, and an ECU
            // with connectors to both channels is entered once.
            if (channels.count(referenceOf(connector, "./fx:CHANNEL-REF"))) {
                ecus.emplace(ecuId, ecu);
                break;
            }
        }
    }
    // Every port that sends or receives one of the cluster's triggerings, by its connector: a port of
    // an ECU outside the cluster still counts as a receiver (without a node).
    for (XmlNode* port : SelectNodes(
             mRoot, "//fx:CONNECTOR/fx:INPUTS/fx:INPUT-PORT | //fx:CONNECTOR/fx:OUTPUTS/fx:OUTPUT-PORT")) {
        const std::string portId = idOf(port);
        if (portId.empty())
            continue;
        const bool output = isElement(port, "OUTPUT-PORT");
        bool listed = false;
        // A port can name a frame triggering, a PDU triggering or both, so the two are looked up
        // independently.
        auto frame = frameTriggeringChannel.find(referenceOf(port, "./fx:FRAME-TRIGGERING-REF"));
        if (frame != frameTriggeringChannel.end()) {
            auto& list = output ? triggeringSenders : triggeringReceivers;
            // Frame ports are listed by triggering: a port for a triggering on channel 2 goes to
            // entry 1 under that triggering's identifier.
            list[frame->second - 1][frame->first].push_back(portId);
            listed = true;
        }
        auto pdu = pduTriggeringChannel.find(referenceOf(port, "./fx:PDU-TRIGGERING-REF"));
        if (pdu != pduTriggeringChannel.end()) {
            auto& list = output ? pduSenders : pduReceivers;
            // PDU ports are listed by PDU and not by triggering, so several triggerings of one PDU
            // on a channel share a list.
            list[pdu->second.first - 1][pdu->second.second].push_back(portId);
            listed = true;
        }
        // Two steps up from the port, past INPUTS or OUTPUTS, stands its CONNECTOR, and that is
        // the element stored.
        if (listed)
            ports.emplace(portId, parentElement(parentElement(port)));
    }
    return true;
}

XmlNode* FindElement(const VFibexElementMap& map, const std::string& id)
{
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

// ---- references ----

XmlNode* VFibexReferenceResolver::FindChannel(std::int32_t channel) const
{
    if (!mDocument || !mDocument->ClusterIndex())
        return nullptr;
    const auto& channels = mDocument->ClusterIndex()->channelsByNumber;
    auto found = channels.find(channel);
    return found == channels.end() ? nullptr : found->second;
}

// The path leads to the reference element, without the attribute. The map decides what can be
// found: with codings, a reference to an element of another kind gives null, just as a missing one
// does.
XmlNode* VFibexReferenceResolver::ResolveIdRef(
    XmlNode* node, const std::string& path, const VFibexElementMap& map) const
{
    std::string id;
    if (!node || !SelectText(node, path + "/@ID-REF", id))
        return nullptr;
    return FindElement(map, id);
}

// ---- codings and compu methods ----

namespace {

// False covers missing text and text that is no number alike. Callers that ignore the result set
// their defaults beforehand.
bool readNumber(XmlNode* node, const std::string& xpath, double& value)
{
    std::string text;
    return SelectText(node, xpath, text) && ParseNumber(text, value);
}

// signed unless the text holds the marker; float kind by the two float texts.
void typeFromText(const std::string& text, const char* unsignedMarker, const char* const (&singles)[2],
    const char* const (&doubles)[2], std::uint32_t& floatKind, bool& isSigned)
{
    // The marker may stand anywhere in the text: with "A_U", "A_UINT32" is unsigned and "A_INT32"
    // signed. "A_FLOAT32" lacks it too, so a float counts as signed.
    isSigned = text.find(unsignedMarker) == std::string::npos;
    floatKind = 0;
    // Float names must match as a whole. Kind 1 is single, 2 is double and 0 no float; a null
    // entry fills an unused place in the array.
    for (const char* name : singles) {
        if (name && text == name)
            floatKind = 1;
    }
    for (const char* name : doubles) {
        if (name && text == name)
            floatKind = 2;
    }
}

XmlNode* compuMethodOf(XmlNode* coding, const char* category)
{
    // Selects the CATEGORY child with exactly this text and steps back up with "/..", so the
    // result is the COMPU-METHOD and not its category.
    std::string condition = std::string("ho:COMPU-METHOD/ho:CATEGORY[text() = '") + category + "']/..";
    if (XmlNode* found = SelectNode(coding, ".//" + condition))
        return found;
    return SelectNode(coding, "./" + condition);
}

// The last constraint of the group whose validity is missing or VALID.
XmlNode* lastValidConstraint(XmlNode* compuMethod, const char* group)
{
    XmlNode* valid = nullptr;
    for (XmlNode* constraint : SelectNodes(compuMethod, std::string("./ho:") + group + "/ho:SCALE-CONSTR")) {
        std::string validity;
        // A missing VALIDITY counts as valid, and a later match replaces an earlier one: of VALID
        // 0 to 100, NOT-VALID 255 and an unmarked 0 to 200, the last is returned.
        if (!SelectText(constraint, "./@VALIDITY", validity) || validity == "VALID")
            valid = constraint;
    }
    return valid;
}

// Differs from lastValidConstraint in two ways: the first match wins, and the attribute must be
// present.
XmlNode* firstNotValidConstraint(XmlNode* compuMethod, const char* group)
{
    for (XmlNode* constraint : SelectNodes(compuMethod, std::string("./ho:") + group + "/ho:SCALE-CONSTR")) {
        std::string validity;
        if (SelectText(constraint, "./@VALIDITY", validity) && validity == "NOT-VALID")
            return constraint;
    }
    return nullptr;
}

bool readLimits(XmlNode* constraint, double& lower, double& upper)
{
    double low = 0.0;
    double high = 0.0;
    if (!readNumber(constraint, "./ho:LOWER-LIMIT/text()", low)
        || !readNumber(constraint, "./ho:UPPER-LIMIT/text()", high))
        return false;
    // Written only once both limits are read, so a half-filled constraint leaves the caller's
    // values unchanged.
    lower = low;
    upper = high;
    return true;
}

} // namespace

// Prefers BIT-LENGTH and falls back to MIN-LENGTH; 0 means that neither could be read.
std::uint32_t VFibexClusterIndex::GetCodedBitLength(XmlNode* coding) const
{
    std::uint32_t length = 0;
    if (SelectUnsigned(coding, "./ho:CODED-TYPE/ho:BIT-LENGTH/text()", length))
        return length;
    if (SelectUnsigned(coding, "./ho:CODED-TYPE/ho:MIN-LENGTH/text()", length))
        return length;
    return 0;
}

bool VFibexClusterIndex::GetBaseDataType(XmlNode* coding, std::uint32_t& floatKind, bool& isSigned) const
{
    floatKind = 0;
    isSigned = false;
    std::string text;
    static const char* const baseSingles[2] = { "A_FLOAT32", nullptr };
    static const char* const baseDoubles[2] = { "A_FLOAT64", nullptr };
    // The physical type takes precedence over the coded type, and ENCODING is consulted only when
    // neither has a base data type.
    if (SelectText(coding, "./ho:PHYSICAL-TYPE/@ho:BASE-DATA-TYPE", text)
        || SelectText(coding, "./ho:CODED-TYPE/@ho:BASE-DATA-TYPE", text)) {
        typeFromText(text, "A_U", baseSingles, baseDoubles, floatKind, isSigned);
        return true;
    }
    static const char* const encodingSingles[2] = { "FLOAT", "IEEE-FLOATING-TYPE" };
    static const char* const encodingDoubles[2] = { "DOUBLE", "DSP-FRACTIONAL" };
    if (SelectText(coding, "./ho:CODED-TYPE/@ENCODING", text)) {
        // Here "UN" is the marker, so "UNSIGNED" is unsigned while "SIGNED", which does not
        // contain it, is signed.
        typeFromText(text, "UN", encodingSingles, encodingDoubles, floatKind, isSigned);
        return true;
    }
    return false;
}

// LINEAR wins when a coding has both kinds. The category is 1 for linear and 0 for identical, and
// stays unchanged when null is returned, so test the pointer first.
XmlNode* VFibexClusterIndex::FindCompuMethod(XmlNode* coding, std::int32_t& category) const
{
    if (!coding)
        return nullptr;
    if (XmlNode* linear = compuMethodOf(coding, "LINEAR")) {
        category = 1;
        return linear;
    }
    if (XmlNode* identical = compuMethodOf(coding, "IDENTICAL")) {
        category = 0;
        return identical;
    }
    return nullptr;
}

bool VFibexClusterIndex::GetUnitName(XmlNode* compuMethod, std::string& text) const
{
    text.clear();
    std::string id;
    if (!SelectText(compuMethod, "./ho:UNIT-REF/@ID-REF", id))
        return false;
    // The units come from the whole document, and an unknown reference leaves the text empty.
    XmlNode* unit = FindElement(units, id);
    if (!unit)
        return false;
    return SelectText(unit, "./ho:DISPLAY-NAME", text) || SelectText(unit, "./ho:SHORT-NAME", text);
}

void VFibexClusterIndex::GetLinearCoefficients(XmlNode* compuMethod, double& offset, double& factor) const
{
    offset = 0.0;
    factor = 1.0;
    // The parentheses make [1] choose the first element of the whole search; without them it would
    // apply per parent and could match several. If there is none, offset 0 and factor 1 leave
    // values as they are.
    XmlNode* coefficients = SelectNode(compuMethod, "(.//ho:COMPU-RATIONAL-COEFFS)[1]");
    if (!coefficients)
        return;
    readNumber(coefficients, "./ho:COMPU-NUMERATOR/ho:V[1]/text()", offset);
    readNumber(coefficients, "./ho:COMPU-NUMERATOR/ho:V[2]/text()", factor);
}

bool VFibexClusterIndex::GetPhysicalLimits(XmlNode* compuMethod, double& minimum, double& maximum) const
{
    double offset = 0.0;
    double factor = 1.0;
    GetLinearCoefficients(compuMethod, offset, factor);
    // A valid physical constraint decides alone: if one of its limits is missing the result is
    // false, and the internal constraints are not tried.
    if (XmlNode* physical = lastValidConstraint(compuMethod, "PHYS-CONSTRS"))
        return readLimits(physical, minimum, maximum);
    if (XmlNode* internal = lastValidConstraint(compuMethod, "INTERNAL-CONSTRS")) {
        double lower = 0.0;
        double upper = 0.0;
        if (!readLimits(internal, lower, upper))
            return false;
        // Internal limits are raw values and are converted: with factor 0.5 and offset -40, 0 to
        // 254 becomes -40 to 87.
        minimum = lower * factor + offset;
        maximum = upper * factor + offset;
        return true;
    }
    return false;
}

bool VFibexClusterIndex::FindNotValidConstraint(
    XmlNode* compuMethod, double& lower, double& upper, bool& physical) const
{
    XmlNode* constraint = firstNotValidConstraint(compuMethod, "PHYS-CONSTRS");
    physical = constraint != nullptr;
    if (!constraint)
        constraint = firstNotValidConstraint(compuMethod, "INTERNAL-CONSTRS");
    if (!constraint)
        return false;
    // A constraint with a single limit still counts. The caller's value stays for the missing one,
    // so lower and upper must be initialised before the call.
    readNumber(constraint, "./ho:LOWER-LIMIT/text()", lower);
    readNumber(constraint, "./ho:UPPER-LIMIT/text()", upper);
    return true;
}

bool VFibexClusterIndex::GetNotValidRange(XmlNode* compuMethod, std::int32_t category, double& offset,
    double& factor, double& lower, double& upper) const
{
    bool physical = false;
    // True for a linear method even without a constraint, because the coefficients are a result as
    // well; lower and upper then keep the caller's values.
    if (category == 1) {
        bool found = FindNotValidConstraint(compuMethod, lower, upper, physical);
        GetLinearCoefficients(compuMethod, offset, factor);
        // Physical limits are final, while internal ones need the coefficients just read: with
        // factor 0.5 and offset -40, raw 255 becomes 87.5.
        if (found && !physical) {
            lower = lower * factor + offset;
            upper = upper * factor + offset;
        }
        return true;
    }
    // Raw and physical values are the same here, so nothing is converted and offset and factor
    // stay untouched.
    if (category == 0)
        return FindNotValidConstraint(compuMethod, lower, upper, physical);
    return false;
}

// Succeeds as soon as a TEXTTABLE method exists, even if it has no scales. On false neither output
// is written, and compuMethod may be null.
bool VFibexClusterIndex::FindTextTable(
    XmlNode* coding, std::vector<XmlNode*>& scales, XmlNode** compuMethod) const
{
    if (!coding)
        return false;
    XmlNode* method = compuMethodOf(coding, "TEXTTABLE");
    if (!method)
        return false;
    scales = SelectNodes(method, "./ho:COMPU-INTERNAL-TO-PHYS/ho:COMPU-SCALES/ho:COMPU-SCALE");
    if (compuMethod)
        *compuMethod = method;
    return true;
}
