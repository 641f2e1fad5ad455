// The FlexRay database of one cluster of a FIBEX file, and the import entries the manager calls.
#pragma once

#include "zorov/db/database.h"
#include "zorov/fibex/api.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class VFibexDocument;
class VFibexCluster;
class VFibexFrameType;
class VFibexFlexRayFrame;
class VFibexImportMessages;
class VFibexAttributeDefinitions;
class IFibexCluster;
class IFibexExportedECU;
class IFibexFlexRayFrame;
class IFibexFrameType;
class IFRTPChannel;
class IGNMCluster;
class IFRNMChannel;
class VFRTPChannel;
class VGNMCluster;
class VFRNMChannel;
struct VFibexRegistries;

/// The switches of section FLEXRAY of can.ini; each is on only when its value is exactly 1.
struct VFibexImportSettings
{
    /// can.ini beside the running program.
    VFibexImportSettings();
    /// Reads the four keys; a missing file or key keeps the default.
    void Read();
    /// Test hook: settings made after this call read the given file (empty: can.ini beside the program).
    static void SetTestIniPath(const std::filesystem::path& path);

    std::filesystem::path iniPath;
    int normalizeTimings = 1;
    int bufferDump = 0;
    int updateBitsFibex = 0;
    int updateBitsFibexPlus = 1;

    bool NormalizeTimingsOn() const { return normalizeTimings == 1; }
    bool BufferDumpOn() const { return bufferDump == 1; }
    bool UpdateBitsFibexOn() const { return updateBitsFibex == 1; }
    bool UpdateBitsFibexPlusOn() const { return updateBitsFibexPlus == 1; }
};

namespace Fibex {

/// How the frames of the file were read.
enum FibexType : std::int32_t { kFibexNotRead = 0, kFibexFramesOnly = 1, kFibexFramesWithPdus = 2 };

/// Key of the cyclic-message map: slot bits 0-10, cycle 11-17, channel 18-19.
std::uint32_t CyclicMessageKey(std::uint32_t slot, std::uint32_t cycle, std::uint32_t channel);
/// Key of the frame map: slot bits 0-10, base cycle 11-16, repetition 17-23, channel 24-25.
std::uint32_t FrameKey(
    std::uint32_t slot, std::uint32_t baseCycle, std::uint32_t repetition, std::uint32_t channel);

class ZOROV_FIBEX_API VFlexRayFibexDatabase : public SigbaseDatabase
{
public:
    /// The database for the path and the identifier's cluster (the first FlexRay cluster without
    /// one): an open one shared with one more reference, else a new one. Never null; a failure is
    /// status 1 with an info text. The construction of a new one shows the FIBEX notice box.
    static SigbaseDatabase& AssignFibexDatabase(const char* path, const VFibexDBIdentifier* identifier);

    ~VFlexRayFibexDatabase() override;

    /// Takes the document (its cluster selected), reads the settings and loads; status 0 or 1.
    bool AttachDocument(std::unique_ptr<VFibexDocument> document);

    IFibexFlexRayFrame* GetFlexRayPDU(unsigned identifier) const;
    IFibexExportedECU* GetExportedECU() const;
    IFibexCluster* GetCluster() const;
    msgblk* GetCyclicMessage(unsigned slot, unsigned cycle, unsigned channel) const;
    IFibexFlexRayFrame* GetFlexRayFrame(
        unsigned slot, unsigned baseCycle, unsigned repetition, unsigned channel) const;
    IFibexFlexRayFrame* GetFlexRayFrame(const char* name) const;
    const char* GetFibexVersion() const;
    const char* GetFibexPlusVersion() const { return GetFibexVersion(); }
    std::int32_t GetFibexType() const { return mFibexType; }
    IFibexFrameType* GetFirstFrameType() const;
    /// The first object of the manufacturer extension's lists, or null; each object leads to the next.
    IFRTPChannel* GetFRTPChannel() const;
    IGNMCluster* GetGNMCluster() const;
    IFRNMChannel* GetFRNMChannel() const;
    void SetPrimaryCluster(unsigned value) { mPrimaryCluster = value; }
    unsigned IsPrimaryCluster() const { return mPrimaryCluster; }

    // Document queries: the previous result of the same kind is freed; the chain stays owned here.
    XMLNodeReadStatus GetElementText(const char* path, VFibexElement*& out);
    XMLNodeReadStatus GetElementText(
        const char* path, const char* attributeName, const char* attributeValue, VFibexElement*& out);
    XMLNodeReadStatus GetAttributeText(const char* path, const char* attributeName, VFibexAttribute*& out);
    XMLNodeReadStatus GetChildElements(
        const char* anchorAttribute, const char* anchorValue, const char* elementName, VFibexElement*& out);
    XMLNodeReadStatus GetElementAttributes(const char* anchorAttribute, const char* anchorValue,
        const char* elementName, const char* attributeName, VFibexAttribute*& out);

    const VFibexImportSettings& Settings() const { return mSettings; }
    bool BothChannelsPresent() const { return mBothChannels; }

protected:
    VFlexRayFibexDatabase();
    SigbaseError ReopenDatabaseFile() override;
    /// Writes DBC text; refused (write protected) onto the FIBEX file the database was read from.
    SigbaseError Write(const char* path) override;
    /// Empties the database as the base does, freeing the FIBEX objects through their classes.
    void Clear() override;
    const char* ClusterName() const override;

private:
    friend class VFibexDatabaseReader;

    bool load();
    void readFrames();
    void clearContent();
    void freeObjects();
    void DeleteElements();
    void DeleteAttributes();

    std::unique_ptr<VFibexDocument> mDocument;
    std::unique_ptr<VFibexCluster> mCluster;
    std::int32_t mFibexType = kFibexNotRead;
    std::vector<std::unique_ptr<VFibexFrameType>> mFrameTypes;
    VFibexFlexRayFrame* mFrameChainHead = nullptr;
    std::int32_t mFrameChainCount = 0;
    std::int32_t mMessageChainCount = 0;
    std::vector<VFibexFlexRayFrame*> mPduList;
    std::vector<VFibexFlexRayFrame*> mPduTable;
    unsigned mPrimaryCluster = 0;
    VFibexElement* mElementResult = nullptr;
    VFibexAttribute* mAttributeResult = nullptr;
    std::unique_ptr<VFibexImportMessages> mMessages;
    VFibexImportSettings mSettings;
    std::map<std::uint32_t, msgblk*> mCyclicMessages;
    std::map<std::uint32_t, VFibexFlexRayFrame*> mFrames;
    std::vector<std::unique_ptr<VFRTPChannel>> mFrtpChannels;
    std::vector<std::unique_ptr<VGNMCluster>> mGnmClusters;
    std::vector<std::unique_ptr<VFRNMChannel>> mFrnmChannels;
    std::unique_ptr<VFibexAttributeDefinitions> mAttributeDefinitions;
    bool mBothChannels = false;
    std::unique_ptr<VFibexRegistries> mRegistries;
    /// The records that are FIBEX objects (ECUs, frames, signal types); other records in the lists
    /// were added by a write manager and are freed as the core frees them.
    std::unordered_set<const void*> mOwnRecords;
};

/// Lists the cluster and channel identifiers of a FIBEX file for the manager. errorText receives the
/// scan's messages (empty when there are none). The caller owns the chain.
VFibexDBIdentifier* CollectFibexIdentifiers(const char* path, std::string& errorText);

} // namespace Fibex
