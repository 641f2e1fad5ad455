// The process-wide registry of running background tasks on log data: each task has a title, an id
// and a progress in thousandths, and two change counters let a view poll the registry cheaply.
// A task holder keeps a task listed until its last copy is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/thread/mutex.h"

namespace zdm {

class TaskProgressInfo : public vork::RCObject
{
public:
    TaskProgressInfo(const vork::String& title, std::int32_t id);

    const vork::String title;
    const std::int32_t id;
    std::atomic<std::int32_t> progress { -1 }; ///< thousandths; -1 unknown
    std::atomic<std::int32_t> users { 0 }; ///< task holders that keep the task listed
};

class TaskProgressHandler : public vork::GuardedObject
{
public:
    TaskProgressHandler();
    ~TaskProgressHandler() override;

    /// The process's registry, from program start to exit.
    static TaskProgressHandler& instance();

    /// A new listed task (progress -1, no users) with the next id.
    vork::RCPtr<TaskProgressInfo> addTask(const vork::String& title);
    /// Unlists every reference to the entry; the list version counts even when it was not listed.
    void removeTask(TaskProgressInfo* entry);
    /// Thousandths of the fraction truncated (-1 for a negative fraction; above 1 not clipped).
    void setProgress(TaskProgressInfo* entry, double fraction);

    /// A copy of the listed tasks in the order of creation.
    std::vector<vork::RCPtr<TaskProgressInfo>> tasks();
    std::uint32_t listVersion();
    std::uint32_t progressVersion();

private:
    vork::Mutex lock_;
    std::vector<vork::RCPtr<TaskProgressInfo>> tasks_;
    std::uint32_t listVersion_ = 1;
    std::uint32_t progressVersion_ = 1;
    std::int32_t nextId_ = 0;
};

/// One user of a task: counted while held, the task unlisted when the last holder lets go.
class TaskHolder
{
public:
    TaskHolder() = default;
    /// Takes one user of the entry.
    explicit TaskHolder(vork::RCPtr<TaskProgressInfo> entry, TaskProgressHandler* registry = nullptr);
    TaskHolder(const TaskHolder& other);
    TaskHolder& operator=(const TaskHolder& other);
    ~TaskHolder();

    void release();
    TaskProgressInfo* entry() const { return entry_.get(); }

private:
    vork::RCPtr<TaskProgressInfo> entry_;
    TaskProgressHandler* registry_ = nullptr;
};

} // namespace zdm
