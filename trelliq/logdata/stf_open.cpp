// Opening and closing a native log file: the store session, the version gate of the access list,
// the log's identity and flags, the loaders in their order, and the metadata refresh.
#include "trelliq/logdata/stf_file.h"

#include <mutex>

#include "setupvocab/vocabulary.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/crypto/sha1.h"
#include "vork/files/paths.h"

namespace zdm::stf {

namespace {

// One lock covers both texts, so a hash taken while setPassPhraseTexts runs never mixes a new
// first text with an old second one.
std::mutex gPassPhraseLock;
std::string gPassPhraseFirst;
std::string gPassPhraseSecond;

// Null means the model has no beacon channel; setModelCode then leaves beaconChannel empty.
const char* beaconName(int model)
{
    switch (model) {
    case 25:
        return "Qz1 BEACON";
    case 28:
        return "Qz2 BEACON";
    case 30:
        return "Qz3 BEACON";
    case 31:
        return "Kolva3 BEACON";
    default:
        return nullptr;
    }
}

} // namespace

// The texts are shared by the whole process, not held per File. open and saveTo derive the phrase
// afresh on each call, so a change here affects the next open or save of every log.
void File::setPassPhraseTexts(const std::string& first, const std::string& second)
{
    std::lock_guard<std::mutex> guard(gPassPhraseLock);
    gPassPhraseFirst = first;
    gPassPhraseSecond = second;
}

// The phrase handed to the store is the SHA-1 of the first text followed by the second, spelled as
// 40 hex digits.
std::string File::storePassPhrase()
{
    std::lock_guard<std::mutex> guard(gPassPhraseLock);
    // An empty result is how callers recognise that no phrase is set. Hashing two empty texts
    // would still give 40 digits and look like a real phrase.
    if (gPassPhraseFirst.empty() && gPassPhraseSecond.empty())
        return {};
    vork::Sha1 sha;
    sha.init();
    sha.update(gPassPhraseFirst.data(), gPassPhraseFirst.size());
    sha.update(gPassPhraseSecond.data(), gPassPhraseSecond.size());
    std::uint8_t digest[20];
    sha.final(digest);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : digest) {
        // High half first, in capitals: byte 0xA7 adds "A7". The store receives this exact text,
        // so a change of case or order makes a different phrase.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Works in a fixed order: drop the old log, open the store file, note the cipher, pass the version
// gate, then load. The path is set only once the gate is passed, so a refused file leaves it
// empty.
bool File::open(const vork::String& filePath, bool streamed)
{
    close();
    session_.reset(CBX_newSession());
    logItem = nullptr;
    if (!session_) {
        lastError = vork::translate("Out of memory");
        return false;
    }
    const std::string native = vork::nativePath(filePath).string();
    const std::string phrase = storePassPhrase();
    // The option and the parameters below point into phrase and native, so both strings must live
    // until CBX_open returns.
    StoreOption option { CBX_OPTION_PASS_PHRASE, static_cast<std::uint32_t>(phrase.size()), phrase.data() };
    StoreOptionList options { 1, &option };
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH | (streamed ? CBX_KEEP_ATTACHED : 0);
    params.target = const_cast<char*>(native.c_str());
    // Without a phrase the option list is left out altogether rather than passed with an empty
    // text.
    params.options = phrase.empty() ? nullptr : &options;
    if (CBX_open(session(), &params) != 0) {
        lastError = vork::String(CBX_lastErrorString(session()));
        return false;
    }
    // saveTo reads this flag to decide whether the phrase must go along with the save.
    enciphered = CBX_fileType(session()) == 21 ? 1 : 0;
    if (!passesVersionGate())
        return false;
    path = filePath;
    return loadAndBind();
}

// Runs before any loader, so nothing of a refused file reaches the channel lists. A file without
// an access list passes and accessList stays null.
bool File::passesVersionGate()
{
    accessList.reset();
    // Files written for a newer program say so in their access list.
    if (session_ && CBX_getItemCount(CBX_getRoot(session()), TID_ACL) > 0) {
        accessList = std::make_unique<SetupAcl>(session());
        // Any nonzero minimum refuses the file; the value is not compared with a version of the
        // program.
        if (accessList->minApiVersion() != 0) {
            // The access list was built on the session, so it goes before close() destroys that
            // session.
            accessList.reset();
            close();
            lastError = vork::FormatArgs(vork::translate("This file can only be opened with a more recent version of %0"))
                            .arg(vork::appProduct.empty() ? vork::String("Trelliq") : vork::appProduct)
                            .str();
            return false;
        }
    }
    return true;
}

// The metadata is refreshed after binding because its sample total comes from the data sizes of
// the sources. It is refreshed even when binding fails, and the result of the binding is what the
// caller gets.
bool File::loadAndBind()
{
    if (!loadLog())
        return false;
    const bool bound = bindLogData();
    refreshMetadata();
    return bound;
}

// Looks into the file through a session of its own, so no open File is disturbed. A log item alone
// is not enough: it must hold at least one data item.
bool File::isStoreLog(const vork::String& filePath)
{
    SessionRef probe(CBX_newSession());
    if (!probe)
        return false;
    const std::string native = vork::nativePath(filePath).string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH | CBX_KEEP_ATTACHED;
    params.target = const_cast<char*>(native.c_str());
    if (CBX_open(probe.get(), &params) != 0)
        return false;
    StoreItem* item = findLogItem(CBX_getRoot(probe.get()));
    return item != nullptr && CBX_getItemCount(item, TID_DATA) > 0;
}

// Fills the File from the open session. Fields are reset or given defaults along the way because
// the same object can load one log after another.
bool File::loadLog()
{
    identityText.clear();
    if (!session_) {
        lastError = vork::translate("Invalid log file format.");
        return false;
    }
    StoreItem* root = CBX_getRoot(session());
    int model = 0;
    StoreItem* item = findLogItem(root, &model);
    if (item == nullptr) {
        lastError = vork::translate("Invalid log file format.");
        return false;
    }
    logItem = item;
    // The log item already carries this code, so the call retags nothing: it records the model,
    // rebuilds the beacon channel and refreshes the metadata, which loadNotes does again once the
    // remaining fields are loaded.
    setModelCode(model);
    if (CBX_getItemCount(root, TID_APP_ACCESS) > 0)
        identityText = readNarrowText(CBX_getItem(root, TID_APP_ACCESS, 0), VID_UUID_STR);
    isEcuLog = readFixedOr<std::uint8_t>(logItem, VID_IS_ECU_LOG, 0) != 0 ? 1 : 0;
    isCsvImport = readFixedOr<std::uint8_t>(logItem, VID_IS_CSV_IMPORT, 0) != 0 ? 1 : 0;
    fileName = readText(logItem, VID_FILE_NAME);
    displayLogger = 0;
    ecuIdentity = vorkcom::EcuIdentity();
    if (CBX_getItemCount(logItem, TID_ECU_NAME) > 0) {
        ecuIdentity = readEcuIdentity(CBX_getItem(logItem, TID_ECU_NAME, 0));
        if (modelCode == 23)
            displayLogger = 1;
    }
    runTime = 0;
    // A missing rate reads as 0, and writeBack leaves the stored rate alone while the denominator
    // is 0.
    rateUnit.numerator = readFixedOr<std::int64_t>(logItem, VID_RATE_64, 0);
    rateUnit.denominator = readFixedOr<std::int64_t>(logItem, VID_RATE_DIVISOR_64, 0);
    // loadNotes comes last: it clears the metadata and rebuilds it from the flags, the ECU
    // identity and the sources, which must be in place by then.
    loadMarkers();
    loadMathDefinitions();
    loadChannels();
    readLoggingConfiguration();
    canTransmit.load(logItem);
    loadNotes();
    return true;
}

// The item type of the log is its model code. With a log item stored under 25, a call with 28
// retags that item, and modelCode follows only when the store accepts the change.
void File::setModelCode(int code)
{
    if (session_ && code != modelCode) {
        int found = 0;
        StoreItem* item = findLogItem(CBX_getRoot(session()), &found);
        if (item != nullptr && found != code) {
            if (CBX_changeTid(item, static_cast<std::uint32_t>(code)) == 0)
                modelCode = static_cast<std::uint16_t>(code);
            return;
        }
    }
    modelCode = static_cast<std::uint16_t>(code);
    beaconChannel.reset();
    if (const char* name = beaconName(code)) {
        beaconChannel = LogChannelInfo::create();
        beaconChannel->name = name;
    }
    refreshMetadata();
}

// The first matching kind wins: ECU log, display logger, imported data. Any other log gets its
// model code and returns before the ECU name and version are looked at.
void File::refreshMetadata()
{
    // Widened before the multiplication: a run time of 3,000,000 becomes 3,000,000,000, which a
    // signed 32-bit value cannot hold.
    metadata->setRunTime(static_cast<std::int64_t>(runTime) * 1000);
    metadata->setTotalSamples(totalSamples());
    if (isEcuLog)
        metadata->setLoggerModel(6);
    else if (displayLogger)
        metadata->setLoggerType(vork::translate("Display Logger"));
    else if (isCsvImport)
        metadata->setLoggerType(vork::translate("Imported Data"));
    else {
        metadata->setLoggerModel(modelCode);
        return;
    }
    // Only empty fields are filled, so a name or version that came with the stored metadata is
    // kept.
    if (metadata->loggerName().empty())
        metadata->setLoggerName(vork::String::FromUTF8(vorkcom::nameOf(ecuIdentity)));
    if (metadata->loggerVersion().empty())
        metadata->setLoggerVersion(vork::String::FromUTF8(vorkcom::versionOf(ecuIdentity)));
}

void File::reapplyMetadata()
{
    metadata->applyTemplate();
    refreshMetadata();
}

// The root's notes item holds the notes text, and a second notes item nested in it holds the
// metadata XML; writeNotes builds the same layout. Without a session this only resets the texts
// and metadata.
void File::loadNotes()
{
    notesText.clear();
    metadataText.clear();
    metadata->clear();
    StoreItem* root = session_ ? CBX_getRoot(session()) : nullptr;
    if (root != nullptr && CBX_getItemCount(root, TID_NOTES) > 0) {
        StoreItem* notes = CBX_getItem(root, TID_NOTES, 0);
        notesText = readText(notes, VID_LONG_VARSTR);
        if (CBX_getItemCount(notes, TID_NOTES) > 0) {
            metadataText = readText(CBX_getItem(notes, TID_NOTES, 0), VID_LONG_VARSTR);
            metadata->fromXml(metadataText);
        }
    }
    reapplyMetadata();
}

// Everything that refers to the session is let go before the session itself. lastError is not
// touched.
void File::close()
{
    accessList.reset();
    canTransmit.clear();
    if (session_) {
        for (const SourcePtr& source : sources)
            source->unbind();
        session_.reset();
        logItem = nullptr;
    }
    metadata->setValue("notes/main/dates/created", vork::String());
    runTime = 0;
    path.clear();
}

// close() clears the transmit list, so its entries are dropped here, while ensureEmptySession
// alone only unlinks them and keeps them for writing into the new session.
void File::replaceSession()
{
    close();
    ensureEmptySession();
}

StoreSession* File::sessionOrEmpty()
{
    if (!session_)
        ensureEmptySession();
    return session();
}

void File::ensureEmptySession()
{
    accessList.reset();
    // What the old session held is written into new items of the new one.
    canTransmit.unlinkAll();
    session_.reset(CBX_newSession());
    logItem = nullptr;
}

// The new item is filed under modelCode, which must therefore be set beforehand. If no session can
// be made, logItem stays null and writeBack does nothing.
void File::createEmptyLog()
{
    ensureEmptySession();
    if (!session_)
        return;
    StoreItem* root = CBX_getRoot(session());
    CBX_appendItems(root, modelCode, 1);
    logItem = CBX_getItem(root, modelCode, CBX_getItemCount(root, modelCode) - 1);
}

// After the move each source is pointed at its data again through its bookmark; a negative
// bookmark means there is no data item. If the move fails, the sources keep their present binding.
void File::moveToMemory()
{
    if (!session_)
        return;
    if (CBX_moveToRam(session()) != 0)
        return;
    for (const SourcePtr& source : sources) {
        if (source->dataBookmark() < 0)
            continue;
        if (StoreItem* data = CBX_getBookmark(session(), source->dataBookmark()))
            source->rebindInMemory(data);
    }
    // Time sources read from data sources of their own, so they need the same rebinding.
    for (const TimeSourcePtr& time : timeSources) {
        Source* data = time->dataSource();
        if (data != nullptr && data->dataBookmark() >= 0)
            if (StoreItem* item = CBX_getBookmark(session(), data->dataBookmark()))
                data->rebindInMemory(item);
    }
}

// Counts whole samples per source: 10 bytes of 4-byte samples add 2. A sample size of 0 is
// skipped, as it would divide by zero.
std::uint64_t File::totalSamples() const
{
    std::uint64_t total = 0;
    for (const SourcePtr& source : sources) {
        const std::uint32_t size = source->sampleSize();
        if (size != 0)
            total += static_cast<std::uint32_t>(source->dataSize() / size);
    }
    return total;
}

LogChannelInfoPtr File::findOutputInfo(const vork::String& name) const
{
    for (const OutputPtr& output : outputs)
        if (output->info()->name == name)
            return output->info();
    return nullptr;
}

vork::String File::metadataXml() const
{
    vork::String text;
    metadata->toXml(text);
    return text;
}

// Parses into a separate object first, so unreadable XML leaves both metadata and metadataText as
// they were.
void File::setMetadataXml(const vork::String& text)
{
    vork::RCPtr<LogMetadata> parsed(new LogMetadata);
    if (!parsed->fromXml(text))
        return;
    metadata->swap(*parsed);
    metadataText = text;
}

} // namespace zdm::stf
