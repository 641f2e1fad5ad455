// One FIBEX file in memory: its version, its FlexRay clusters, the selected cluster with its index,
// the generic element queries and the listing of cluster and channel identifiers.
#pragma once

#include "zorov/fibex/api.h"
#include "zorov/fibex/interfaces.h"
#include "zorov/fibex/internal/cluster_index.h"
#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Fibex {

class VFibexVersion final : public IFibexVersion
{
public:
    bool IsUnknownVersion() override { return mCode == 0; }
    bool IsVersion1_1() override { return mCode == 1; }
    bool IsVersion1_2() override { return mCode == 2; }
    bool IsVersion2_0() override { return mCode == 3; }
    bool IsVersion3_0() override { return mCode == 4; }
    bool HasFibexPlusVersion() override { return mHasFibexPlus; }
    const char* GetVersionText() override;

    bool IsPreVersion3() { return IsVersion1_1() || IsVersion1_2() || IsVersion2_0(); }
    /// Version from the VERSION attribute node; null: unknown.
    void SetVersion(XmlNode* node);
    /// FIBEX-plus version from its element; null leaves the flag and text as they are.
    void SetFibexPlusVersion(XmlNode* node);

private:
    std::int32_t mCode = 0;
    std::string mText;
    bool mHasFibexPlus = false;
    std::string mPlusText;
    std::string mJoined;
};

} // namespace Fibex

/// A found element: path from the walk's start, name without prefix, text.
struct VFibexElementRecord
{
    std::string path;
    std::string elementName;
    std::string elementText;
};

/// A found attribute of an element.
struct VFibexAttributeRecord
{
    std::string path;
    std::string elementName;
    std::string attributeName;
    std::string attributeValue;
};

class VFibexDocument
{
public:
    VFibexDocument();
    ~VFibexDocument();
    VFibexDocument(const VFibexDocument&) = delete;
    VFibexDocument& operator=(const VFibexDocument&) = delete;

    /// Opens path; true when it is a FIBEX file. Runs the transformation library when it is installed.
    bool Load(const char* path);
    bool HasFlexRayCluster(const char* name);
    /// Appends the short names of the FlexRay clusters in document order.
    void ListFlexRayClusters(std::vector<std::string>& names);
    /// Selects the cluster of that short name (none when no cluster has it) and makes its index.
    void SelectCluster(const char* name);
    /// Reloads the file and selects the same cluster again; false when that fails.
    bool Reopen();
    void Close();

    XMLNodeReadStatus FindElements(const char* path, std::vector<VFibexElementRecord>& records);
    XMLNodeReadStatus FindElementsWithAttribute(const char* path, const char* attributeName,
        const char* attributeValue, std::vector<VFibexElementRecord>& records);
    XMLNodeReadStatus FindAttributes(
        const char* path, const char* attributeName, std::vector<VFibexAttributeRecord>& records);
    Fibex::XmlNode* FindAnchorElement(const char* attributeName, const char* attributeValue);
    unsigned CollectChildElements(
        Fibex::XmlNode* anchor, const char* elementName, std::vector<VFibexElementRecord>& records);
    unsigned CollectChildAttributes(Fibex::XmlNode* anchor, const char* elementName,
        const char* attributeName, std::vector<VFibexAttributeRecord>& records);

    Fibex::XmlDoc* Dom() const { return mDom.get(); }
    Fibex::XmlNode* Root() const { return mDom.root(); }
    /// The path, or null when it is empty.
    const char* Path() const { return mPath.empty() ? nullptr : mPath.c_str(); }
    VFibexReferenceResolver& ReferenceResolver() { return mResolver; }
    Fibex::XmlNode* ClusterNode() const { return mClusterNode; }
    VFibexClusterIndex* ClusterIndex() const { return mClusterIndex.get(); }
    Fibex::VFibexVersion& Version() const { return *mVersion; }
    Fibex::FibexResult TransformResult() const { return mTransformResult; }

private:
    std::unique_ptr<VFibexClusterIndex> mClusterIndex;
    std::unique_ptr<Fibex::VFibexVersion> mVersion;
    std::string mPath;
    VFibexReferenceResolver mResolver;
    Fibex::FibexResult mOpenResult = Fibex::kFibexFail;
    Fibex::FibexResult mTransformResult = Fibex::kFibexFail;
    Fibex::XmlDocument mDom;
    Fibex::XmlNode* mClusterNode = nullptr;
};

/// The identifier records of every cluster and channel reference below the document element;
/// null when there is none. The caller owns the chain.
VFibexDBIdentifier* ListFibexDBIdentifiers(Fibex::XmlNode* documentElement);
