// SetupCheckModel: the messages that setup checks report about an open setup, one row per message
// (keyed by severity and text), kept stable across repeated check passes; and the base of the checks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"
#include "vork/value/variant.h"

class Setup;
class SetupCheckModel;

/// A check of a setup. Each run is bracketed by the model's beginUpdate and endUpdate, which counts
/// the runs; the model owns one instance per class.
class SetupCheckAlgorithm
{
public:
    explicit SetupCheckAlgorithm(SetupCheckModel& model)
        : model_(&model)
    {
    }
    virtual ~SetupCheckAlgorithm();
    SetupCheckAlgorithm(const SetupCheckAlgorithm&) = delete;
    SetupCheckAlgorithm& operator=(const SetupCheckAlgorithm&) = delete;

    /// Examines the setup and repairs what its rules say; reports to the model.
    virtual void run() = 0;

    SetupCheckModel& model() const { return *model_; }
    /// Runs begun so far; messages are stamped with it.
    std::int32_t runCount = 0;

private:
    SetupCheckModel* model_;
};

/// Owner of messages reported outside any real check (the document's own fixes, among others).
class SetupCheckAlgorithmAdhoc final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override { }
};

/// Owner of the messages of the alarm page trigger model.
class SetupCheckAlarmTriggerModel final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override { }
};

/// One message. Owned by the model.
struct SetupCheckItem
{
    enum Severity : std::int32_t { Error = 1, Warning = 2, Info = 3, Debug = 4 };

    SetupCheckAlgorithm* algorithm = nullptr;
    std::int32_t severity = Error;
    vork::String message;
    SetupItemPtr subject;
    std::vector<vork::Variant> extra; ///< carried along, not read
    std::int32_t persistent = 0; ///< 1: survives the end of a pass without being reported again
    std::string key; ///< 40 lower-case hex digits of SHA-1(severity LE, UTF-16 message); see computeKey
    std::uint32_t pass = 0;

    /// Computes the key on first use and keeps it.
    const std::string& computeKey();
};

/// Columns: 0 "Severity" (name and icon name), 1 "Message".
class SetupCheckModelTraits : public vork::FieldTraits<std::unique_ptr<SetupCheckItem>>
{
public:
    SetupCheckModelTraits();
    /// "Error", "Warning", "Info", "Debug"; empty otherwise (translated).
    static vork::String severityName(std::int32_t severity);
    /// "error.png", "warning.png", "info.png", "debug.png", "tick.png" for 0; empty otherwise.
    static vork::String severityIcon(std::int32_t severity);
};

/// GUI thread only. Held by guarded pointers; the setup document owns one. Sorts its rows by the
/// display text of the sorted column.
class SetupCheckModel final
    : public vork::VectorModel<std::unique_ptr<SetupCheckItem>, SetupCheckModelTraits>,
      public vork::ModelSortPolicy
{
public:
    explicit SetupCheckModel(Setup* setup);
    ~SetupCheckModel() override;

    Setup* setup() const { return setup_; }

    /// The model's one instance of an algorithm class, made on first use.
    template <class A> A& algorithm()
    {
        auto& slot = algorithms_[std::type_index(typeid(A))];
        if (!slot)
            slot = std::make_unique<A>(*this);
        return static_cast<A&>(*slot);
    }

    /// Pushes the algorithm as the current scope and counts its run.
    void beginUpdate(SetupCheckAlgorithm& algorithm);
    /// Pops it (vork::InternalException "SetupCheckModel::endUpdate: not matched with beginUpdate"
    /// unless it is the innermost scope); the outermost end removes the stale messages.
    void endUpdate(SetupCheckAlgorithm& algorithm);
    /// Throws vork::InternalException "SetupCheckModel::currentAlgorithm(): Scope not active".
    SetupCheckAlgorithm& currentAlgorithm() const;
    bool isUpdating() const { return !scopes_.empty(); }

    /// Each returns the row that holds the message now. Info messages are always persistent.
    SetupCheckItem& addError(const vork::String& message, SetupItemPtr subject, bool persistent);
    SetupCheckItem& addWarning(const vork::String& message, SetupItemPtr subject, bool persistent);
    SetupCheckItem& addInfo(const vork::String& message, SetupItemPtr subject);

    /// Rows of severity 1, 2, 3, 4 and any other.
    std::array<int, 5> countBySeverity() const;
    /// Removes every row.
    void clear() override;
    /// The user's refresh: every message goes, then the edit checks run (runEditChecks).
    void recheck();

    /// By the column's display text, without regard to case (orders 1 and 2).
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;

private:
    SetupCheckItem& report(
        std::int32_t severity, const vork::String& message, SetupItemPtr subject, std::int32_t persistent);
    void sweep();

    Setup* setup_;
    std::unordered_map<std::string, SetupCheckItem*> index_;
    std::vector<SetupCheckAlgorithm*> scopes_;
    std::unordered_map<std::type_index, std::unique_ptr<SetupCheckAlgorithm>> algorithms_;
};
