// zdm::stf::File, the in-memory form of one native log file: its store session, the channel
// objects of its logger setup, its metadata document and math definitions, the lookups between
// store items and channels, and the removal of channels when a copy of a log is cut down.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/log_export.h"
#include "trelliq/logdata/log_metadata.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/stf_access.h"
#include "trelliq/logdata/stf_can_transmit.h"
#include "trelliq/logdata/stf_channels.h"
#include "trelliq/logdata/stf_ecu.h"
#include "trelliq/logdata/stf_logging_config.h"
#include "trelliq/logdata/stf_markers.h"
#include "trelliq/mathbase/math_info.h"
#include "trelliq/mathbase/math_library.h"
#include "trelliq/mathbase/sample_rate.h"

namespace zdm::stf {

/// One counted reference to a store session.
class SessionRef
{
public:
    SessionRef() = default;
    /// Takes a reference of its own on session (null allowed).
    explicit SessionRef(StoreSession* session);
    SessionRef(const SessionRef&) = delete;
    SessionRef& operator=(const SessionRef&) = delete;
    SessionRef(SessionRef&& other) noexcept
        : session_(other.session_)
    {
        other.session_ = nullptr;
    }
    ~SessionRef();

    void reset(StoreSession* session = nullptr);
    StoreSession* get() const { return session_; }
    explicit operator bool() const { return session_ != nullptr; }

private:
    StoreSession* session_ = nullptr;
};

class File : public MathInfoProvider, public SetupAclInterface
{
public:
    /// An empty log of model code 25 whose metadata says it was created now.
    File();
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// The context of the log's programs: copies of the outputs' infos and the library's
    /// definitions, rebuilt only after something marked it out of date.
    MathInfoPtr mathInfo() override;
    void markMathInfoOutOfDate() { mathInfoOutOfDate = true; }

    // --- lookups (null when nothing matches)

    TimeSource* findTimeSourceByPath(const ItemPath& path) const;
    Source* findSourceByPath(const ItemPath& path) const;
    /// The first output whose info has that output index.
    Output* findOutputByIndex(int index) const;
    /// A TID_OUTPUT item by its index, any other item by its path.
    Channel* channelForItem(StoreItem* item) const;
    /// The channel of the target of item's reference 1.
    Channel* inputOfItem(StoreItem* item) const;
    Channel* findChannelByInfo(const LogChannelInfo* info) const;
    /// Reference 1 from item to the channel's item with a copy of its VID_NAME; nothing when the
    /// channel has no item.
    void createInputReference(StoreItem* item, Channel* channel) const;

    // --- removal

    void removeMathChannel(const LogChannelInfoPtr& info);
    void removeOutput(const LogChannelInfo* info);
    void removeSource(const LogChannelInfo* info);

    // --- opening and closing

    /// The two texts the pass phrase of enciphered logs is made from (program settings; none are
    /// built in). Until they are set, enciphered logs cannot be opened and saves are plain.
    static void setPassPhraseTexts(const std::string& first, const std::string& second);
    /// 40 upper-case hexadecimal digits of the SHA-1 digest of the two texts; empty while unset.
    static std::string storePassPhrase();

    /// Opens the file at path, its values left on disk (streamed) or read into memory, and loads
    /// and binds the log. False with the reason in lastError.
    bool openStreamed(const vork::String& filePath) { return open(filePath, true); }
    bool openInMemory(const vork::String& filePath) { return open(filePath, false); }
    /// Whether path is a store file with a log item that has sample data.
    static bool isStoreLog(const vork::String& filePath);
    /// Reads the log item, identity, flags, rate unit, channels and notes of the session.
    bool loadLog();
    void setModelCode(int code);
    /// Run time, total samples and logger type into the metadata.
    void refreshMetadata();
    void reapplyMetadata();
    void loadNotes();
    /// loadLog, then bindLogData and refreshMetadata; the binding's result.
    bool loadAndBind();
    /// False (session closed, reason in lastError) when the access list says the file needs a newer
    /// program; otherwise the list, when there is one, is kept.
    bool passesVersionGate();
    /// Drops the session; the created date, run time and path are cleared.
    void close();
    /// close, then a new empty session.
    void replaceSession();
    /// The session, after giving a closed file an empty one.
    StoreSession* sessionOrEmpty();
    /// A new empty session without a log item.
    void ensureEmptySession();
    /// A new empty session with a log item of the model code.
    void createEmptyLog();
    /// Reads every streamed value into memory and points the sources at the values in memory.
    void moveToMemory();
    bool isStreamed() const { return session_ && CBX_isStreamed(session()); }
    /// Sum over the sources of their whole samples.
    std::uint64_t totalSamples() const;
    LogChannelInfoPtr findOutputInfo(const vork::String& name) const;
    vork::String metadataXml() const;
    /// Replaces the metadata when text holds a metadata document.
    void setMetadataXml(const vork::String& text);

    // --- writing back and saving

    /// Deletes both CAN code values, then writes VID_EXT_CAN_CODE (identifier * 8) for a 29-bit
    /// identifier (bit 29 set), else VID_CANCODE (identifier * 32).
    static void writeCanId(StoreItem* item, std::uint32_t identifier);
    /// The identifier of VID_EXT_CAN_CODE (marked with bit 29) or VID_CANCODE.
    static bool readCanId(StoreItem* item, std::uint32_t& identifier);
    /// Writes what changed in memory into the session's items.
    void writeBack();
    /// Notes text and metadata into the root's notes items; the modified date becomes now.
    void writeNotes();
    /// Saves the session to path, enciphered when the file was enciphered when opened.
    bool saveTo(const vork::String& filePath);
    bool saveAs(const vork::String& filePath);
    bool saveAsAndKeepPath(const vork::String& filePath);
    /// Writes only the notes and saves; "Log file is not open." without a session, "Failed to save
    /// to file." when the save fails.
    bool saveNotes(const vork::String& filePath, vork::String* error = nullptr);
    /// The session, after giving a closed file an empty session with a log item.
    StoreSession* sessionOrNewLog();

    /// Takes a counted reference on session and finds its log item and model code; false with
    /// "Invalid log file format." when the root has none.
    bool attachSession(StoreSession* session);

    // --- loading (the order the opener calls them)

    /// Drops the outputs, reads the run time, then loads sources, sensors and outputs.
    void loadChannels();
    void loadSources();
    void loadSensors();
    void loadOutputs();
    /// Binds the sample data to the sources by name and attaches their time sources. False with
    /// "Zero run time" when the run time is 0.
    bool bindLogData();

    /// The sample kind and byte swap of a stored data type code; kind 0 for unknown codes.
    static std::uint32_t kindFromDataType(int code, bool* swapped = nullptr);
    /// The sample kind of a CAN data type code for n raw bytes; 0 when none fits.
    static std::uint32_t kindFromDbcType(int code, std::uint32_t n);
    /// A display script with $n arguments as a math expression naming the arguments in apostrophes.
    static vork::String scriptExpression(const vork::String& script, const std::vector<vork::String>& arguments);

    // --- maths definitions kept in the log (TID_MATHS items of the log item)

    /// Replaces the library with the stored definitions that have a script.
    void loadMathDefinitions();
    /// Adds info to the library and gives it a new TID_MATHS item; nothing when the library holds it.
    void addMathDefinition(const LogChannelInfoPtr& info);
    /// Writes every definition whose bookmark still finds its item.
    void storeMathDefinitions();

    // --- logging configuration (values and TID_LIGHTS / TID_ZERO_TRIGGER children of the log item)

    /// Resets the configuration, then reads what the log's model stores; needs the loaded channels.
    void readLoggingConfiguration();
    void readTriggerGroup(StoreItem* item, TriggerGroup& group);
    void readTriggerCondition(StoreItem* item, TriggerCondition& condition);
    void writeLoggingConfiguration();
    void writeTriggerGroup(StoreItem* item, const TriggerGroup& group);
    /// Writes condition index (0 or 1) of a group; returns what it adds to the group code.
    int writeTriggerCondition(StoreItem* item, const TriggerCondition& condition, int index);
    /// The 8-bit code by which CAN-port models name a condition's channel.
    std::uint8_t channelIndexCode(const LogChannelInfo* info) const;

    // --- second logs made from this one

    /// Gives target the logger setup of this log (channels, markers, notes, metadata) without any
    /// sample data. Needs the right "extract_setup"; false leaves target untouched.
    bool extractSetup(File& target);
    /// Writes the request's channels over its time window into a new log at its output path, with
    /// the markers moved to the new start. running (null: always) cleared ends it with false and
    /// nothing written. True only when the new file was saved.
    bool exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running);

    // --- store helpers

    /// A TID_DATA item whose grandparent is of type TID_ROOT.
    static bool isLogDataItem(StoreItem* item);
    /// Copies values and children of from into to; a log data item's values are not copied, sample
    /// data is copied as a raw block.
    static void copyItemTree(StoreItem* from, StoreItem* to);

    StoreSession* session() const { return session_.get(); }

    // --- lap markers

    /// The log item's TID_LAPMARK items in run time order and its lap start beacon (when unset, the
    /// first lap beacon code of the markers, else 32).
    void loadMarkers();
    /// Replaces the stored markers by the list: items of markers that are still there (by identity)
    /// are rewritten, new markers get new items and the items of markers no longer listed are
    /// deleted. The beacon becomes the lap start beacon.
    void storeMarkers(const std::vector<LogDataMarker>& list, std::uint8_t beacon);

    // --- ECU identity and calibration

    /// Links the log to the installed description of its ECU identity and loads the calibration
    /// the log keeps for it (the reason of a failure goes to ecuCalibrationError).
    void linkEcu();
    /// Outputs for the objects of the linked description at the address of a "Param_0x" output;
    /// whether any was made.
    bool generateEcuOutputs(Output& param, const vork::String& digits);
    /// The calibration request of the data source: always false, with the reason in error.
    bool loadCalibration(vork::String* error = nullptr);

    // --- access list (without one every question is answered in favour of access)

    bool hasAccessList() const override { return accessList != nullptr; }
    bool everyoneHasRight(const std::string& right) const override;
    SetupAclTicket createTicket(const std::string& password) const override;
    bool ticketHasRight(const std::string& right, const SetupAclTicket& ticket) const override;
    bool ticketIsAdministrator(const SetupAclTicket& ticket) const override;
    bool rememberedTicketIsAdministrator() const override;
    bool canAccess(const std::string& right) const override;
    void removeAccessList() override;
    void takeAccessListFrom(StoreSession* other) override;
    void giveAccessListTo(StoreSession* other) override;
    bool sameAccessList(StoreSession* other) override;

    // --- members
    std::int32_t runTime = 0; ///< milliseconds
    std::uint16_t modelCode = 25;
    std::uint8_t isEcuLog = 0;
    std::uint8_t isCsvImport = 0;
    std::uint8_t displayLogger = 0;
    std::uint8_t hasData = 0;
    vork::String fileName;
    RateUnit rateUnit { 1, 1000 };
    std::vector<SourcePtr> sources;
    std::vector<TimeSourcePtr> timeSources;
    std::vector<vork::RCPtr<LogSensorInfo>> sensors;
    std::vector<OutputPtr> outputs;
    MathLibrary mathLibrary;
    LogChannelInfoPtr beaconChannel;
    std::uint8_t lapStartBeacon = 255;
    std::vector<StoredMarker> markers; ///< in run time order after loading
    vork::String notesText;
    vork::String path;
    vork::RCPtr<LogMetadata> metadata;
    vork::String metadataText;
    SessionRef session_;
    StoreItem* logItem = nullptr;
    vork::String lastError;
    std::string identityText;
    bool mathInfoOutOfDate = true;
    MathInfoPtr cachedMathInfo;
    std::uint8_t enciphered = 0;
    std::unique_ptr<SetupAcl> accessList;
    vorkcom::EcuIdentity ecuIdentity;
    EcuDescriptionLinkPtr ecuDescription;
    bool hasEcuCalibration = false;
    vork::String ecuCalibrationError;
    LoggingConfiguration loggingConfig;
    CanTxDefinitions canTransmit;

private:
    bool open(const vork::String& filePath, bool streamed);
    void loadSource(StoreItem* item, ItemPath itemPath, std::uint16_t sourceType, std::int32_t index);
    void linkSensor(StoreItem* outputItem, Output& output);
    void makeScriptOutput(StoreItem* outputItem, Output& output, const vork::String& script);
    void bindInputs();
    void attachTimeSource(Source& source);
    void writeSources();
    void writeOutputs();

    std::map<const Channel*, std::int32_t> tableBookmarks_; ///< record tables during a write-back

    /// Deletes the store item of an info's bookmark and forgets the bookmark.
    void deleteItemOf(LogChannelInfo& info);
};

} // namespace zdm::stf
