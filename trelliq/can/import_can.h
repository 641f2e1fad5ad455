// Importing CAN database signals into a display CAN port: the shared importer ImportCan (sources,
// channels, sensors, name clashes settled with the user, one undo step per run) and ImportDbc, which
// imports the ticked messages and signals of an ImportDbcModel.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "trelliq/can/can_items.h"
#include "trelliq/can/sdb/signal_database.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class ImportDbcModel;

/// What the duplicate-name question is told.
struct ResolveDuplicateOptions
{
    vork::String title;
    vork::String heading;
    vork::String message;
    vork::String name;
    vork::String suggestedName;
    void* parent = nullptr;
};

enum DuplicateChoice : std::int32_t { kDuplicateCancel = 1, kDuplicateReplace = 2, kDuplicateSkip = 3, kDuplicateKeep = 4 };

struct ResolveDuplicateResult
{
    std::int32_t choice = kDuplicateCancel;
    bool applyToAll = false;
};

using ResolveDuplicateFunction = std::function<ResolveDuplicateResult(const ResolveDuplicateOptions&)>;

/// The caller's side of an import: the window for questions, a title and the setup written into.
struct ImportTask
{
    void* parent = nullptr;
    vork::String title;
    Setup* setup = nullptr;
};

class ImportCan
{
public:
    /// Without a function the default question (a task dialog through platform::ui) is asked.
    ImportCan(const ImportTask& task, int port, ResolveDuplicateFunction resolve = {});
    virtual ~ImportCan();
    ImportCan(const ImportCan&) = delete;
    ImportCan& operator=(const ImportCan&) = delete;

    virtual bool isProtected() const = 0;
    virtual void importSelected() = 0;

    /// The whole import as one undo step "Import CAN data". A cancel at a name clash takes the setup
    /// back to where it was and returns normally; other exceptions pass on.
    void run();
    /// True after a run the user cancelled.
    bool wasCancelled() const { return cancelled_; }

    /// Fraction of the work done.
    vork::Signal<double> progress;

    static ResolveDuplicateResult defaultResolveDuplicate(const ResolveDuplicateOptions& options);
    /// 2 with value descriptions; else 1 when factor is not 1 or offset not 0 (NaN counts); else 0.
    static int channelKind(const sdbapi::SignalRecord& record);
    /// The stored start bit of a signal: big-endian most significant bits become the least significant
    /// bit's position, limited to linear position 63.
    static std::uint8_t storedStartBit(const sdbapi::SignalRecord& record);
    /// VID_CANMASK and VID_CAN_DATA_TYPE for older readers.
    static std::pair<std::uint8_t, std::uint32_t> compatibleMask(
        std::uint8_t startBit, std::uint8_t length, std::uint8_t dataType, bool littleEndian);
    /// Why a display's CAN port cannot carry the signal of a message of frameBytes bytes whose
    /// multiplexor (when the signal is multiplexed) is multiplexor; empty when it can. A port decodes
    /// the 8 data bytes of a frame: a signal past them, past the end of its own message, longer than
    /// 64 bits, a float that is not 32 bits, a double that is not the whole 8 bytes, or one multiplexed
    /// by an Intel multiplexor across a byte border (a port reads multiplexors in Motorola order) is
    /// refused.
    static std::string refusalOf(
        const sdbapi::SignalRecord& record, int frameBytes, const sdbapi::SignalRecord* multiplexor = nullptr);

    /// A signal the last run left out, with its message and why.
    struct Refusal
    {
        std::string signal;
        std::string message;
        std::string reason;
    };
    const std::vector<Refusal>& refusals() const { return refusals_; }
    /// The box text that names the refused signals, grouped by reason; empty without any.
    static std::string refusalText(const std::vector<Refusal>& refusals);

protected:
    Setup& setup() const { return *task_.setup; }
    const ImportTask& task() const { return task_; }
    SetupModel& model() const;
    int port() const { return port_; }

    void importSignal(vork::CanId id, const sdbapi::SDBSignal& signal);
    /// The source, or null when the name was skipped; name takes the name chosen at a clash.
    SetupItemPtr createCanSource(vork::String& name, const sdbapi::SignalRecord& record, vork::CanId id);
    SetupItemPtr createChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& record);
    SetupItemPtr createPlainChannel(SetupItem& source, const vork::String& name, const vork::String& units);
    /// False to skip the name; throws vork::OperationAbortedException when the user cancels.
    bool resolveDuplicate(vork::String& name);
    void resetRun();
    void reportDone(int done, int total);

private:
    SetupItemPtr createScaledChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& record);
    SetupItemPtr createTextChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& record);
    SetupItemPtr newChannelItem(SetupItem& source, const vork::String& name, SetupItem* sensor);
    void removeChannel(const vork::String& name);
    void indexChannels();
    void indexCanSources();
    SetupItemPtr findCanSource(const vork::String& name);
    SetupItemPtr findChannel(const vork::String& name);
    vork::String suggestName(const vork::String& name);
    void writeCanId(SetupItem& source, vork::CanId id);
    SetupItemPtr unitSensor();

    ImportTask task_;
    int port_ = 0;
    ResolveDuplicateFunction resolve_;
    int lastPercent_ = 0;
    std::int32_t rememberedChoice_ = 0;
    std::uint16_t vidByteOrder_ = 0, vidStartBit_ = 0, vidLength_ = 0, vidDataType_ = 0, vidMultiplexor_ = 0,
                  vidMultiplexIndex_ = 0;
    std::map<vork::String, SetupItemPtr> channels_;
    std::map<vork::String, SetupItemPtr> sources_;
    SetupItemPtr unitSensor_;
    bool cancelled_ = false;

protected:
    std::vector<Refusal> refusals_;
};

/// Imports the selected messages and signals of an ImportDbcModel's database.
class ImportDbc final : public ImportCan
{
public:
    ImportDbc(ImportDbcModel& model, int port, const ImportTask& task, ResolveDuplicateFunction resolve = {});

    bool isProtected() const override;
    void importSelected() override;
    int selectedFrameCount() const;

private:
    ImportDbcModel& model_;
    vork::RCPtr<sdbapi::SignalDatabase> database_;
};
