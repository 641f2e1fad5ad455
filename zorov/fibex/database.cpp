// The FlexRay FIBEX database: creation for a ".xml" path, attach and load, reopen and the queries the
// manager forwards.
#include "zorov/fibex/database.h"

#include "platform/dynlib/dynlib.h"
#include "platform/ini/ini.h"
#include "platform/ui/ui.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/database_reader.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/elements.h"
#include "zorov/fibex/internal/helpers.h"
#include "zorov/fibex/internal/messages.h"
#include "zorov/fibex/internal/network_management.h"
#include "zorov/fibex/internal/scanner.h"
#include "zorov/fibex/internal/transport_protocol.h"

#include <algorithm>
#include <cstring>
#include <system_error>

// ---- settings ----

namespace {
// Shared by the whole process and read when a VFibexImportSettings is constructed; an object that
// already exists keeps its path.
std::filesystem::path gTestIniPath;
} // namespace

VFibexImportSettings::VFibexImportSettings()
    : iniPath(gTestIniPath.empty() ? platform::dynlib::programFolder() / "can.ini" : gTestIniPath)
{
}

void VFibexImportSettings::SetTestIniPath(const std::filesystem::path& path)
{
    gTestIniPath = path;
}

// A key that is absent takes the default given here, so without entries timings are normalised and
// the buffer dump is off. Nothing is read at construction; AttachDocument calls this before each
// load it starts.
void VFibexImportSettings::Read()
{
    platform::ini::IniFile profile = platform::ini::IniFile::fromFile(iniPath);
    auto number = [&profile](const char* key, int defaultValue) {
        std::optional<std::string> text = profile.value("FLEXRAY", key);
        return text ? platform::ini::parseProfileInt(*text) : defaultValue;
    };
    normalizeTimings = number("FIBEXplusNormalizeTimings", 1);
    bufferDump = number("FIBEXplusEnableBufferDump", 0);
    updateBitsFibex = number("UpdateBitCalculationFIBEX", 0);
    updateBitsFibexPlus = number("UpdateBitCalculationFIBEXPlus", 1);
}

namespace Fibex {

namespace {

constexpr const char* kNoFlexRayClusters = "No FlexRay clusters found.";
constexpr const char* kLoadFailed = "Failed loading XML file.";

} // namespace

// Packs slot into bits 0 to 10, cycle into 11 to 17 and channel into 18 to 19: slot 5, cycle 2,
// channel 1 gives 5 + 4096 + 262144 = 266245. Larger values are cut to their field, so slot 2048
// yields the same key as slot 0.
std::uint32_t CyclicMessageKey(std::uint32_t slot, std::uint32_t cycle, std::uint32_t channel)
{
    return (slot & 0x7FFu) | (cycle & 0x7Fu) << 11 | (channel & 0x3u) << 18;
}

// Slot takes bits 0 to 10, base cycle 11 to 16, repetition 17 to 23 and channel 24 to 25.
// Repetition needs seven bits because 64 would become 0 in six. Slot 10, base 1, repetition 4,
// channel 2 gives 34080778. The layout differs from CyclicMessageKey, so the keys are not
// interchangeable.
std::uint32_t FrameKey(
    std::uint32_t slot, std::uint32_t baseCycle, std::uint32_t repetition, std::uint32_t channel)
{
    return (slot & 0x7FFu) | (baseCycle & 0x3Fu) << 11 | (repetition & 0x7Fu) << 17 | (channel & 0x3u) << 24;
}

// ---- creation ----

VFlexRayFibexDatabase::VFlexRayFibexDatabase()
    : mMessages(std::make_unique<VFibexImportMessages>())
    , mAttributeDefinitions(std::make_unique<VFibexAttributeDefinitions>())
    , mRegistries(std::make_unique<VFibexRegistries>())
{
    // AssignFibexDatabase tests for this type before it casts a listed database to this class.
    mDbType = 3;
    platform::ui::messageBox("This Zorov-version isn't intended for FIBEX!", "Error", platform::ui::MB_OK);
}

// Also frees the element and attribute chains of the last queries, so results must not be used
// after the database is gone.
VFlexRayFibexDatabase::~VFlexRayFibexDatabase()
{
    mDocument.reset();
    clearContent();
}

// Hands back a database in every outcome and reports failure through its status and error text.
// Open databases are found by path and cluster together, in the form "path@cluster", so two
// clusters of one file are two databases. With an identifier that cluster is loaded, without one
// the first in the file.
SigbaseDatabase& VFlexRayFibexDatabase::AssignFibexDatabase(
    const char* path, const VFibexDBIdentifier* identifier)
{
    // A failed database is returned without being put in the list here, so a later call for the
    // same path tries the import again.
    auto failed = [](VFlexRayFibexDatabase* database, const char* text) -> VFlexRayFibexDatabase* {
        database->SetDbStatus(kSigbaseFailed);
        database->SetInfoStringLastDBError(text);
        return database;
    };
    // An open database of the key, shared with one more reference; the manager turns its own cache
    // hold back itself.
    auto shareOpen = [](const std::string& key) -> VFlexRayFibexDatabase* {
        SigbaseDatabase* found = ListFindDb(key.c_str());
        // The type test has to precede the static_cast, which checks nothing itself.
        if (!found || found->GetDBType() != 3)
            return nullptr;
        auto* database = static_cast<VFlexRayFibexDatabase*>(found);
        ++database->mRefCount;
        return database;
    };

    if (!path)
        return *failed(new VFlexRayFibexDatabase, "Invalid database path.");

    VFlexRayFibexDatabase* database = nullptr;
    try {
        if (identifier) {
            std::string name = identifier->clusterName ? identifier->clusterName : "";
            // Looked up before the document is loaded, so sharing an open database costs no
            // parsing.
            if (VFlexRayFibexDatabase* open = shareOpen(std::string(path) + "@" + name))
                return *open;
            // Created before the load so that the handler below can report an XML failure on this
            // object and need not make another.
            database = new VFlexRayFibexDatabase;
            auto document = std::make_unique<VFibexDocument>();
            if (!document->Load(path))
                return *failed(database, kLoadFailed);
            if (!document->HasFlexRayCluster(name.c_str()))
                return *failed(database, kNoFlexRayClusters);
            document->SelectCluster(name.c_str());
            // The document changes owner here, after its cluster has been selected. The outcome of
            // the load is kept in the status, and the database is listed either way.
            database->AttachDocument(std::move(document));
            ListInsertDb(*database);
            return *database;
        }
        auto document = std::make_unique<VFibexDocument>();
        std::vector<std::string> names;
        // The file must be read first because the keys need the cluster names. A load that returns
        // false leaves the names empty and is reported below as a file without FlexRay clusters.
        if (document->Load(path))
            document->ListFlexRayClusters(names);
        // An open cluster anywhere in the file is preferred to opening the first: with clusters A
        // and B and only B open, B is shared.
        for (const std::string& name : names) {
            if (VFlexRayFibexDatabase* open = shareOpen(std::string(path) + "@" + name))
                return *open;
        }
        database = new VFlexRayFibexDatabase;
        if (names.empty())
            return *failed(database, kNoFlexRayClusters);
        document->SelectCluster(names.front().c_str());
        database->AttachDocument(std::move(document));
        ListInsertDb(*database);
        return *database;
    } catch (const XmlError& error) {
        // The XML layer's failures end the import here with their text.
        return *failed(database ? database : new VFlexRayFibexDatabase, error.what());
    }
}

// Takes ownership of the document, and a null one gives the failed status. The settings are read
// first because readFrames chooses by them how buffers are made.
bool VFlexRayFibexDatabase::AttachDocument(std::unique_ptr<VFibexDocument> document)
{
    mSettings.Read();
    mDocument = std::move(document);
    bool loaded = mDocument && load();
    SetDbStatus(loaded ? kSigbaseOk : kSigbaseFailed);
    return loaded;
}

// ---- load ----

bool VFlexRayFibexDatabase::load()
{
    // Starts with an empty collection, so messages of an earlier load do not show up in this one's
    // error text.
    mMessages = std::make_unique<VFibexImportMessages>();
    mDbType = 3;
    sig_db_mfree(mDbPath);
    // The database keeps its own copy, allocated to match the sig_db_mfree that releases it. The
    // modification time below is taken from this path.
    mDbPath = mDocument->Path() ? sig_db_strdup(mDocument->Path()) : nullptr;
    mModifyTime = SigbaseFileModifyTime(mDbPath);
    mWrittenSinceRead = false; // the file as read again
    mSymbolsShortened = false;
    mAttributeDefinitions->DefineDefaults();
    VFibexDatabaseReader reader(*this);
    reader.CreateBusTypeAttribute();
    mCluster = reader.CreateCluster();
    if (!mCluster) {
        // Set on this exit as well, so the definitions made so far reach the database's list even
        // without a cluster.
        mAttrDefList = mAttributeDefinitions->Chain();
        return false;
    }
    VFibexReferenceResolver& resolver = mDocument->ReferenceResolver();
    mBothChannels = resolver.FindChannel(1) && resolver.FindChannel(2);
    mNodeList = reader.CreateExportedEcus();
    mSignalTypeList = reader.CreateSignalTypes();
    readFrames();
    mAttrDefList = mAttributeDefinitions->Chain();
    // Messages do not fail the load: the result is still true, and the text can accompany a good
    // status.
    if (!mMessages->IsEmpty())
        SetInfoStringLastDBError(mMessages->GetText().c_str());
    return true;
}

// Fills the message list in one of three ways: before version 3 with FIBEX Plus, before version 3
// without it, and from version 3 on. The first and last also keep a separate chain of frames,
// while the middle one only builds messages.
void VFlexRayFibexDatabase::readFrames()
{
    VFibexDatabaseReader reader(*this);
    VFibexVersion& version = mDocument->Version();
    VFibexReferenceResolver& resolver = mDocument->ReferenceResolver();
    VFibexMessageChain frames;
    // Normalised buffers per present channel, A first.
    auto normalize = [&] {
        for (std::int32_t channel : { 1, 2 }) {
            if (resolver.FindChannel(channel))
                reader.NormalizeTimings(channel, frames);
        }
    };
    auto keepFrames = [&] {
        // Ends the chain at its last frame, because later walks such as takeObjects run until next
        // is null.
        if (frames.Last())
            frames.Last()->next = nullptr;
        mFrameChainHead = VFibexFlexRayFrame::FromRecord(frames.Head());
        mFrameChainCount = frames.Count();
    };
    if (version.IsPreVersion3() && version.HasFibexPlusVersion()) {
        reader.CreateFrameTypes();
        mFibexType = kFibexFramesWithPdus;
        mMessageList = reader.CreatePlusFrames();
        reader.NumberMessages();
        // One of the two must fill the chain here: either the normalised buffers or those made
        // from the slot cycles.
        if (mSettings.NormalizeTimingsOn())
            normalize();
        else
            reader.CreateBuffersFromSlotCycles(frames);
        keepFrames();
        reader.WriteBufferDump(nullptr);
        XmlNode* root = mDocument->Root();
        // MANUFACTURER-EXTENSION stands without a prefix because in XPath 1.0 an unprefixed name
        // matches only elements in no namespace, unlike the fx: names around it.
        ReadExtensionList(root,
            "/fx:FIBEX/fx:PROJECT/MANUFACTURER-EXTENSION/fx:FRTP-CHANNELS/fx:FRTP-CHANNEL", mFrtpChannels);
        ReadExtensionList(
            root, "/fx:FIBEX/fx:PROJECT/MANUFACTURER-EXTENSION/fx:GNM-CLUSTERS/fx:GNM-CLUSTER", mGnmClusters);
        ReadExtensionList(root,
            "/fx:FIBEX/fx:PROJECT/MANUFACTURER-EXTENSION/fx:FRNM-CHANNELS/fx:FRNM-CHANNEL", mFrnmChannels);
        // The getters hand out only the front entry of each list, so the entries are chained after
        // the lists are complete.
        ChainList(mFrtpChannels);
        ChainList(mGnmClusters);
        ChainList(mFrnmChannels);
    } else if (version.IsPreVersion3()) {
        mFibexType = kFibexFramesOnly;
        reader.CreateFrameTypes();
        mMessageList = reader.CreateFramesFromTriggerings();
    } else {
        mFibexType = kFibexFramesWithPdus;
        VFibexMessageChain messages;
        reader.CreateFramesWithPdus(frames, messages);
        // Same rule as for the frames: the message list has to end in null before anything walks
        // it.
        if (messages.Last())
            messages.Last()->next = nullptr;
        mMessageList = messages.Head();
        reader.NumberMessages();
        // With normalisation off nothing takes its place here, because CreateFramesWithPdus has
        // already been given the frame chain to fill.
        if (mSettings.NormalizeTimingsOn())
            normalize();
        keepFrames();
        mMessageChainCount = messages.Count();
        reader.WriteBufferDump(nullptr);
    }
}

// ---- reopen and clear ----

SigbaseError VFlexRayFibexDatabase::ReopenDatabaseFile()
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    clearContent();
    try {
        // The order matters: load works on the document, so it runs only after Reopen has
        // succeeded.
        if (!mDocument || !mDocument->Reopen() || !load()) {
            SetDbStatus(kSigbaseFailed);
            SetInfoStringLastDBError(kLoadFailed);
        }
    } catch (const XmlError& error) {
        SetDbStatus(kSigbaseFailed);
        SetInfoStringLastDBError(error.what());
    }
    return static_cast<SigbaseError>(GetDbStatus());
}

namespace {

// Removes the FIBEX objects of a record list and hands each to free; plain records stay linked.
template <class Record, class Free>
void takeObjects(Record*& head, const std::unordered_set<const void*>& own, Free free)
{
    // Points at the link that leads to the current record, so removing the first one updates the
    // head without a special case.
    Record** link = &head;
    while (Record* record = *link) {
        // Membership decides who frees a record, because FromRecord may be applied only to records
        // that are part of a FIBEX object. The link is moved on before the call, since that may
        // delete the record.
        if (own.count(record)) {
            *link = record->next;
            free(record);
        } else {
            link = &record->next;
        }
    }
}

} // namespace

namespace {

void DeleteExportedEcus(symblk*& nodes, const std::unordered_set<const void*>& own)
{
    takeObjects(nodes, own, [](symblk* node) { delete VFibexExportedECU::FromRecord(node); });
}

void DeleteSignalTypes(sigtype*& types, const std::unordered_set<const void*>& own)
{
    takeObjects(types, own, [](sigtype* type) { delete VFibexSignalType::FromRecord(type); });
}

// DeleteMessages and DeleteFrames: a frame in both lists is deleted once.
void DeleteMessagesAndFrames(
    msgblk*& messages, msgblk* frameChain, const std::unordered_set<const void*>& own)
{
    // Frames are collected first and deleted at the end. If the first pass deleted them, the
    // second could walk through freed frames that are in both lists.
    std::vector<VFibexFlexRayFrame*> frames;
    auto collect = [&frames](msgblk* message) {
        VFibexFlexRayFrame* frame = VFibexFlexRayFrame::FromRecord(message);
        if (std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    };
    takeObjects(messages, own, collect);
    takeObjects(frameChain, own, collect);
    for (VFibexFlexRayFrame* frame : frames)
        delete frame;
}

} // namespace

// Frees the FIBEX objects of the record lists through their classes and what refers to them; other
// records stay for the base to free.
void VFlexRayFibexDatabase::freeObjects()
{
    DeleteExportedEcus(mNodeList, mOwnRecords);
    DeleteSignalTypes(mSignalTypeList, mOwnRecords);
    DeleteMessagesAndFrames(mMessageList, mFrameChainHead, mOwnRecords);
    // The function above received the chain head by value, so it must be reset here.
    mFrameChainHead = nullptr;
    // Cleared only after the three lists, which need it to tell FIBEX objects from plain records.
    mOwnRecords.clear();
    mFrameTypes.clear();
    mRegistries->Clear();
    // These tables refer to frames that are now deleted, and queries such as GetCyclicMessage
    // return their entries directly, so they must be emptied together with the lists.
    mCyclicMessages.clear();
    mFrames.clear();
    mPduList.clear();
    mPduTable.clear();
    mMessageChainCount = 0;
    mFrameChainCount = 0;
}

// The FIBEX objects have to leave the lists before the base clears them, otherwise it would treat
// them as plain records.
void VFlexRayFibexDatabase::Clear()
{
    freeObjects();
    SigbaseDatabase::Clear();
}

// Leaves mDocument alone, because ReopenDatabaseFile needs it right afterwards.
void VFlexRayFibexDatabase::clearContent()
{
    sig_db_mfree(mDbPath);
    mDbPath = nullptr;
    mCluster.reset();
    freeObjects();
    mFrtpChannels.clear();
    mGnmClusters.clear();
    mFrnmChannels.clear();
    DeleteElements();
    DeleteAttributes();
    // Runs after freeObjects, so the node, message and signal type lists hold only plain records
    // by now.
    sig_db_free(mNodeList, mMessageList, mEnvvarList, mBitTimingList, mAttrDefList, mAttrList, mCategoryList,
        mFilter, nullptr, nullptr, mSignalTypeList, mValueTableList);
    // The members are reset so that a new load starts from empty lists and a second clearing, as
    // in the destructor after a reopen, does not meet freed records.
    mNodeList = nullptr;
    mMessageList = nullptr;
    mEnvvarList = nullptr;
    mBitTimingList = nullptr;
    mAttrDefList = nullptr;
    mAttrList = nullptr;
    mCategoryList = nullptr;
    mFilter = filter_t {};
    mSignalTypeList = nullptr;
    mValueTableList = nullptr;
}

namespace {

// Whether the two paths name the same file; the same text counts even when no such file exists.
bool sameFile(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    if (std::strcmp(a, b) == 0)
        return true;
    std::error_code error;
    // Recognises one file under different names, such as links, but needs the file to exist. The
    // error_code overload reports a failure without throwing.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    std::error_code errorA;
    std::error_code errorB;
    // Covers paths to files that do not exist yet: "/x/./a.xml" and "/x/a.xml" become equal. If
    // either path cannot be resolved they count as different.
    std::filesystem::path first = std::filesystem::weakly_canonical(a, errorA);
    std::filesystem::path second = std::filesystem::weakly_canonical(b, errorB);
    return !errorA && !errorB && first == second;
}

} // namespace

SigbaseError VFlexRayFibexDatabase::Write(const char* path)
{
    // DBC text must never replace the FIBEX file this database was read from.
    const char* source = mDocument && mDocument->Path() ? mDocument->Path() : nullptr;
    // Without a path the target is mDbPath. While that is still the copy load made of the
    // document's path, such a call is refused; the test runs before the base class touches the
    // file.
    const char* target = path ? path : mDbPath;
    if (sameFile(target, source))
        return kSigbaseWriteProtected;
    return SigbaseDatabase::Write(path);
}

// Advances the head before deleting, since next is gone with the element. Chains handed out by
// earlier element queries become invalid here.
void VFlexRayFibexDatabase::DeleteElements()
{
    while (VFibexElement* element = mElementResult) {
        mElementResult = element->next;
        delete element;
    }
}

void VFlexRayFibexDatabase::DeleteAttributes()
{
    while (VFibexAttribute* attribute = mAttributeResult) {
        mAttributeResult = attribute->next;
        delete attribute;
    }
}

const char* VFlexRayFibexDatabase::ClusterName() const
{
    return mCluster ? mCluster->GetShortName() : nullptr;
}

// ---- queries ----

IFibexFlexRayFrame* VFlexRayFibexDatabase::GetFlexRayPDU(unsigned identifier) const
{
    // PDU identifiers begin at 2048, just above the slot numbers an 11-bit key can hold, so 2050
    // is entry 2. Testing the lower bound first keeps the unsigned subtraction from wrapping.
    if (identifier < 2048 || identifier - 2048 >= mPduTable.size())
        return nullptr;
    return mPduTable[identifier - 2048];
}

IFibexExportedECU* VFlexRayFibexDatabase::GetExportedECU() const
{
    return VFibexExportedECU::FromRecord(mNodeList);
}

IFibexCluster* VFlexRayFibexDatabase::GetCluster() const
{
    return mCluster.get();
}

msgblk* VFlexRayFibexDatabase::GetCyclicMessage(unsigned slot, unsigned cycle, unsigned channel) const
{
    // Looks for one exact cycle, unlike GetFlexRayFrame, which goes by base cycle and repetition.
    auto found = mCyclicMessages.find(CyclicMessageKey(slot, cycle, channel));
    return found == mCyclicMessages.end() ? nullptr : found->second;
}

IFibexFlexRayFrame* VFlexRayFibexDatabase::GetFlexRayFrame(
    unsigned slot, unsigned baseCycle, unsigned repetition, unsigned channel) const
{
    // Both timing values must match those stored: a frame with base 1 and repetition 4 is not
    // found with base 5, although it is sent in cycle 5.
    auto found = mFrames.find(FrameKey(slot, baseCycle, repetition, channel));
    return found == mFrames.end() ? nullptr : found->second;
}

IFibexFlexRayFrame* VFlexRayFibexDatabase::GetFlexRayFrame(const char* name) const
{
    if (!name)
        return nullptr;
    // Searches the message list only, so a frame that is kept just in the separate frame chain is
    // not found by name.
    return VFibexFlexRayFrame::FromRecord(sig_db_get_message_name(mMessageList, name));
}

const char* VFlexRayFibexDatabase::GetFibexVersion() const
{
    return mDocument ? mDocument->Version().GetVersionText() : nullptr;
}

IFibexFrameType* VFlexRayFibexDatabase::GetFirstFrameType() const
{
    return mFrameTypes.empty() ? nullptr : mFrameTypes.front().get();
}

IFRTPChannel* VFlexRayFibexDatabase::GetFRTPChannel() const
{
    return mFrtpChannels.empty() ? nullptr : mFrtpChannels.front().get();
}

IGNMCluster* VFlexRayFibexDatabase::GetGNMCluster() const
{
    return mGnmClusters.empty() ? nullptr : mGnmClusters.front().get();
}

IFRNMChannel* VFlexRayFibexDatabase::GetFRNMChannel() const
{
    return mFrnmChannels.empty() ? nullptr : mFrnmChannels.front().get();
}

namespace {

template <class Record> VFibexElement* elementChain(const std::vector<Record>& records)
{
    VFibexElement* head = nullptr;
    // Always points at the place for the next element, first the head and then each next field,
    // which keeps the order of the records. No records give a null chain. The texts are copied
    // because the caller's records are local.
    VFibexElement** link = &head;
    for (const Record& record : records) {
        auto* element = new VFibexElement;
        element->path = NewTextCopy(record.path);
        element->elementName = NewTextCopy(record.elementName);
        element->elementText = NewTextCopy(record.elementText);
        *link = element;
        link = &element->next;
    }
    return head;
}

VFibexAttribute* attributeChain(const std::vector<VFibexAttributeRecord>& records)
{
    // Built in the same way as elementChain, with the attribute name and value copied as well.
    VFibexAttribute* head = nullptr;
    VFibexAttribute** link = &head;
    for (const VFibexAttributeRecord& record : records) {
        auto* attribute = new VFibexAttribute;
        attribute->path = NewTextCopy(record.path);
        attribute->attributeName = NewTextCopy(record.attributeName);
        attribute->attributeValue = NewTextCopy(record.attributeValue);
        attribute->elementName = NewTextCopy(record.elementName);
        *link = attribute;
        link = &attribute->next;
    }
    return head;
}

} // namespace

XMLNodeReadStatus VFlexRayFibexDatabase::GetElementText(const char* path, VFibexElement*& out)
{
    // Each element query releases the result of the one before, so a caller must be done with the
    // old chain. Attribute queries keep a separate chain and do not disturb it.
    DeleteElements();
    std::vector<VFibexElementRecord> records;
    XMLNodeReadStatus status = mDocument ? mDocument->FindElements(path, records) : XMLNodeReadNotFound;
    // The database keeps the chain and frees it later; the caller only reads it. Without a
    // document it is null and the status is not found.
    out = mElementResult = elementChain(records);
    return status;
}

XMLNodeReadStatus VFlexRayFibexDatabase::GetElementText(
    const char* path, const char* attributeName, const char* attributeValue, VFibexElement*& out)
{
    DeleteElements();
    std::vector<VFibexElementRecord> records;
    XMLNodeReadStatus status = mDocument
        ? mDocument->FindElementsWithAttribute(path, attributeName, attributeValue, records)
        : XMLNodeReadNotFound;
    out = mElementResult = elementChain(records);
    return status;
}

XMLNodeReadStatus VFlexRayFibexDatabase::GetAttributeText(
    const char* path, const char* attributeName, VFibexAttribute*& out)
{
    DeleteAttributes();
    std::vector<VFibexAttributeRecord> records;
    XMLNodeReadStatus status
        = mDocument ? mDocument->FindAttributes(path, attributeName, records) : XMLNodeReadNotFound;
    out = mAttributeResult = attributeChain(records);
    return status;
}

// Works in two steps: an attribute value picks the anchor element, then its children are
// collected. The status tells the failures apart: no context means there is no such anchor, not
// found means the anchor has no matching child.
XMLNodeReadStatus VFlexRayFibexDatabase::GetChildElements(
    const char* anchorAttribute, const char* anchorValue, const char* elementName, VFibexElement*& out)
{
    DeleteElements();
    // Cleared at once because the two early returns below do not set it, and the previous chain
    // has just been deleted.
    out = nullptr;
    XmlNode* anchor = mDocument ? mDocument->FindAnchorElement(anchorAttribute, anchorValue) : nullptr;
    if (!anchor)
        return XMLNodeReadNoContext;
    std::vector<VFibexElementRecord> records;
    if (mDocument->CollectChildElements(anchor, elementName, records) == 0)
        return XMLNodeReadNotFound;
    out = mElementResult = elementChain(records);
    return XMLNodeReadOk;
}

XMLNodeReadStatus VFlexRayFibexDatabase::GetElementAttributes(const char* anchorAttribute,
    const char* anchorValue, const char* elementName, const char* attributeName, VFibexAttribute*& out)
{
    // Releases the chain of the last attribute query, which GetAttributeText shares with this
    // method.
    DeleteAttributes();
    out = nullptr;
    XmlNode* anchor = mDocument ? mDocument->FindAnchorElement(anchorAttribute, anchorValue) : nullptr;
    if (!anchor)
        return XMLNodeReadNoContext;
    std::vector<VFibexAttributeRecord> records;
    if (mDocument->CollectChildAttributes(anchor, elementName, attributeName, records) == 0)
        return XMLNodeReadNotFound;
    out = mAttributeResult = attributeChain(records);
    return XMLNodeReadOk;
}

// ---- identifier scan ----

VFibexDBIdentifier* CollectFibexIdentifiers(const char* path, std::string& errorText)
{
    VFibexIdentifierScanner scanner(path);
    VFibexDBIdentifier* identifiers = nullptr;
    try {
        identifiers = scanner.Scan();
    } catch (const XmlError& error) {
        errorText = error.what();
        return nullptr;
    }
    // The text is copied into errorText before the local scanner goes out of scope.
    const char* text = scanner.GetErrorText();
    errorText = text ? text : "";
    return identifiers;
}

} // namespace Fibex
