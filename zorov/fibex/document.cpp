// The FIBEX document: loading, version, FlexRay clusters, element queries and identifier listing.
#include "zorov/fibex/internal/document.h"

#include "platform/dynlib/dynlib.h"
#include "zorov/fibex/internal/helpers.h"

#include <libxml/tree.h>

#include <functional>

using namespace Fibex;

// ---- version ----

const char* VFibexVersion::GetVersionText()
{
    if (!mHasFibexPlus)
        return mText.c_str();
    mJoined = mText + "/" + mPlusText;
    return mJoined.c_str();
}

void VFibexVersion::SetVersion(XmlNode* node)
{
    if (!node) {
        mCode = 0;
        mText.clear();
        return;
    }
    mText = NodeText(node);
    std::string head = mText.substr(0, 3);
    mCode = head == "3.0" ? 4 : head == "2.0" ? 3 : head == "1.2" ? 2 : head == "1.1" ? 1 : 0;
}

void VFibexVersion::SetFibexPlusVersion(XmlNode* node)
{
    if (!node)
        return;
    mHasFibexPlus = true;
    mPlusText = NodeText(node);
}

// ---- document ----

namespace {

const char* const kFibexRootPath = "/fx:FIBEX";
const char* const kFlexRayClusterNamesPath = "/fx:FIBEX/fx:ELEMENTS/fx:CLUSTERS/fx:CLUSTER"
                                             "/fx:PROTOCOL[contains(.,'FlexRay')]/../ho:SHORT-NAME/text()";

using IsIntermediateFibexEntry = unsigned char (*)(const char*);
using TransformEntry = unsigned char (*)(XmlDoc*);

// The name without its prefix: everything after the last ":" unless that ":" ends the name.
std::string withoutPrefix(const char* name)
{
    std::string text(name ? name : "");
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return text;
    return text.substr(colon + 1);
}

std::string qualifiedName(const xmlAttr* attribute)
{
    std::string name(reinterpret_cast<const char*>(attribute->name));
    if (attribute->ns && attribute->ns->prefix)
        return reinterpret_cast<const char*>(attribute->ns->prefix) + (":" + name);
    return name;
}

// The text of the element's attribute of that exact name, or false.
bool attributeText(XmlNode* element, const char* name, std::string& text)
{
    if (!name)
        return false;
    for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (qualifiedName(attribute) == name) {
            text = NodeText(reinterpret_cast<XmlNode*>(attribute));
            return true;
        }
    }
    return false;
}

using Visitor = std::function<bool(XmlNode* element, const std::string& path, const std::string& name)>;

// Depth first, each element before its children; stops when the visitor answers false.
bool walk(XmlNode* node, const std::string& parentPath, const Visitor& visit)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return true;
    std::string name = withoutPrefix(reinterpret_cast<const char*>(node->name));
    std::string path = parentPath + "/" + name;
    if (!visit(node, path, name))
        return false;
    for (XmlNode* child = node->children; child; child = child->next) {
        if (!walk(child, path, visit))
            return false;
    }
    return true;
}

// The element name that a query path asks for; "/" + path (which matches nothing) without one.
std::string queryName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return "/" + path;
    return path.substr(slash + 1);
}

template <class Record> XMLNodeReadStatus keepMatching(const std::string& path, std::vector<Record>& records)
{
    std::erase_if(
        records, [&path](const Record& record) { return record.path.find(path) == std::string::npos; });
    return records.empty() ? XMLNodeReadNotFound : XMLNodeReadOk;
}

} // namespace

VFibexDocument::VFibexDocument()
    : mVersion(std::make_unique<VFibexVersion>())
{
}

VFibexDocument::~VFibexDocument()
{
    mVersion.reset();
    Close();
}

bool VFibexDocument::Load(const char* path)
{
    mClusterIndex.reset();
    mClusterNode = nullptr;
    mPath = path ? path : "";
    mOpenResult = OpenFibexXmlDocument(path, mDom);
    if (mOpenResult != kFibexOk)
        return false;
    XmlNode* root = mDom.root();
    if (!SelectNode(root, kFibexRootPath))
        return false;
    platform::dynlib::Library morph;
    if (morph.load("FibexMorph.dll")) {
        auto transform = reinterpret_cast<TransformEntry>(morph.symbol("Transform"));
        auto isIntermediate = reinterpret_cast<IsIntermediateFibexEntry>(morph.symbol("IsIntermediateFibex"));
        if (transform && isIntermediate && path && isIntermediate(path))
            mTransformResult = transform(mDom.get()) ? kFibexOk : kFibexFail;
    }
    root = mDom.root();
    mVersion->SetVersion(SelectNode(root, "/fx:FIBEX/@VERSION"));
    mVersion->SetFibexPlusVersion(
        SelectNode(root, "/fx:FIBEX/fx:PROJECT/fx:MANUFACTURER-EXTENSION/fx:FIBEX-PLUS-VERSION"));
    return true;
}

bool VFibexDocument::HasFlexRayCluster(const char* name)
{
    std::vector<std::string> names;
    SelectTexts(mDom.root(), kFlexRayClusterNamesPath, names);
    for (const std::string& candidate : names) {
        if (name && candidate == name)
            return true;
    }
    return false;
}

void VFibexDocument::ListFlexRayClusters(std::vector<std::string>& names)
{
    std::vector<std::string> found;
    SelectTexts(mDom.root(), kFlexRayClusterNamesPath, found);
    names.insert(names.end(), found.begin(), found.end());
}

void VFibexDocument::SelectCluster(const char* name)
{
    // The FlexRay cluster of that name: a cluster of another protocol is not imported.
    std::string xpath = "/fx:FIBEX/fx:ELEMENTS/fx:CLUSTERS/fx:CLUSTER[fx:PROTOCOL[contains(., 'FlexRay')]]"
                        "/ho:SHORT-NAME[text() = "
        + XPathLiteral(name ? name : "") + "]/..";
    mClusterNode = SelectNode(mDom.root(), xpath);
    mClusterIndex = std::make_unique<VFibexClusterIndex>(mDom.root(), *mVersion);
    mClusterIndex->Fill(mClusterNode);
    mResolver.Bind(this);
}

bool VFibexDocument::Reopen()
{
    if (!mClusterNode)
        return false;
    std::string shortName;
    if (!ReadOwnNameItem(mClusterNode, shortName, kFibexShortName))
        return false;
    Close();
    std::string path = mPath;
    if (!Load(path.c_str()))
        return false;
    SelectCluster(shortName.c_str());
    return true;
}

void VFibexDocument::Close()
{
    mClusterIndex.reset();
    mClusterNode = nullptr;
    if (mOpenResult == kFibexOk && mDom)
        mDom.reset();
}

XMLNodeReadStatus VFibexDocument::FindElements(const char* path, std::vector<VFibexElementRecord>& records)
{
    std::string wanted = path ? path : "";
    std::string name = queryName(wanted);
    walk(mDom.root(), "",
        [&](XmlNode* element, const std::string& elementPath, const std::string& elementName) {
            if (elementName == name)
                records.push_back({ elementPath, elementName, NodeText(element) });
            return true;
        });
    return keepMatching(wanted, records);
}

XMLNodeReadStatus VFibexDocument::FindElementsWithAttribute(const char* path, const char* attributeName,
    const char* attributeValue, std::vector<VFibexElementRecord>& records)
{
    std::string wanted = path ? path : "";
    std::string name = queryName(wanted);
    walk(mDom.root(), "",
        [&](XmlNode* element, const std::string& elementPath, const std::string& elementName) {
            std::string value;
            if (elementName == name && attributeText(element, attributeName, value) && attributeValue
                && value == attributeValue)
                records.push_back({ elementPath, elementName, NodeText(element) });
            return true;
        });
    return keepMatching(wanted, records);
}

XMLNodeReadStatus VFibexDocument::FindAttributes(
    const char* path, const char* attributeName, std::vector<VFibexAttributeRecord>& records)
{
    std::string wanted = path ? path : "";
    std::string name = queryName(wanted);
    walk(mDom.root(), "",
        [&](XmlNode* element, const std::string& elementPath, const std::string& elementName) {
            std::string value;
            if (elementName == name && attributeText(element, attributeName, value))
                records.push_back({ elementPath, elementName, attributeName, value });
            return true;
        });
    return keepMatching(wanted, records);
}

XmlNode* VFibexDocument::FindAnchorElement(const char* attributeName, const char* attributeValue)
{
    XmlNode* anchor = nullptr;
    walk(mDom.root(), "", [&](XmlNode* element, const std::string&, const std::string&) {
        std::string value;
        if (attributeText(element, attributeName, value) && attributeValue && value == attributeValue) {
            anchor = element;
            return false;
        }
        return true;
    });
    return anchor;
}

unsigned VFibexDocument::CollectChildElements(
    XmlNode* anchor, const char* elementName, std::vector<VFibexElementRecord>& records)
{
    std::size_t before = records.size();
    walk(anchor, "", [&](XmlNode* element, const std::string& elementPath, const std::string& name) {
        if (elementName && name == elementName)
            records.push_back({ elementPath, name, NodeText(element) });
        return true;
    });
    return static_cast<unsigned>(records.size() - before);
}

unsigned VFibexDocument::CollectChildAttributes(XmlNode* anchor, const char* elementName,
    const char* attributeName, std::vector<VFibexAttributeRecord>& records)
{
    std::size_t before = records.size();
    walk(anchor, "", [&](XmlNode* element, const std::string& elementPath, const std::string& name) {
        std::string value;
        if (elementName && name == elementName && attributeText(element, attributeName, value))
            records.push_back({ elementPath, name, attributeName, value });
        return true;
    });
    return static_cast<unsigned>(records.size() - before);
}

// ---- identifier listing ----

VFibexDBIdentifier* ListFibexDBIdentifiers(XmlNode* documentElement)
{
    std::map<std::string, XmlNode*> channels;
    for (XmlNode* channel : SelectNodes(documentElement, "/fx:FIBEX/fx:ELEMENTS/fx:CHANNELS/fx:CHANNEL")) {
        std::string shortName;
        std::string id;
        if (ReadOwnNameItem(channel, shortName, kFibexShortName) && !shortName.empty()
            && SelectText(channel, "./@ID", id))
            channels[id] = channel;
    }
    VFibexDBIdentifier* head = nullptr;
    VFibexDBIdentifier** link = &head;
    for (XmlNode* cluster : SelectNodes(documentElement, "/fx:FIBEX/fx:ELEMENTS/fx:CLUSTERS/fx:CLUSTER")) {
        std::string protocol;
        std::string shortName;
        std::string id;
        if (!SelectText(cluster, "./fx:PROTOCOL/text()", protocol) || protocol.empty())
            continue;
        if (!ReadOwnNameItem(cluster, shortName, kFibexShortName) || shortName.empty())
            continue;
        if (!ReadOwnNameItem(cluster, id, kFibexIdentifier))
            continue;
        for (XmlNode* reference : SelectNodes(cluster, "./fx:CHANNEL-REFS/fx:CHANNEL-REF/@ID-REF")) {
            std::string channelRef = NodeText(reference);
            auto channel = channels.find(channelRef);
            if (channel == channels.end())
                continue;
            std::string channelName;
            ReadOwnNameItem(channel->second, channelName, kFibexShortName);
            auto* record = new VFibexDBIdentifier;
            record->clusterId = NewTextCopy(id);
            record->clusterName = NewTextCopy(shortName);
            record->protocol = NewTextCopy(protocol);
            record->channelRef = NewTextCopy(channelRef);
            record->channelName = NewTextCopy(channelName);
            *link = record;
            link = &record->next;
        }
    }
    return head;
}
