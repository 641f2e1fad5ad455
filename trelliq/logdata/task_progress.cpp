// The task progress registry and its task holders.
#include "trelliq/logdata/task_progress.h"

#include <algorithm>

namespace zdm {

namespace {

/// Counts on, stepping from the largest value to 1, never to 0.
void stepVersion(std::uint32_t& version)
{
    // 0xFFFFFFFF is followed by 1, so the wrap, like an ordinary step from 7 to 8, gives a value
    // other than the one before. Both callers hold lock_ here.
    version = version == 0xFFFFFFFFu ? 1 : version + 1;
}

} // namespace

TaskProgressInfo::TaskProgressInfo(const vork::String& taskTitle, std::int32_t taskId)
    : title(taskTitle)
    , id(taskId)
{
}

TaskProgressHandler::TaskProgressHandler() = default;
TaskProgressHandler::~TaskProgressHandler() = default;

TaskProgressHandler& TaskProgressHandler::instance()
{
    static TaskProgressHandler registry;
    return registry;
}

vork::RCPtr<TaskProgressInfo> TaskProgressHandler::addTask(const vork::String& title)
{
    vork::MutexLocker hold(lock_);
    // The id is drawn under the lock, so two threads adding at once get different ids; the first
    // is 0.
    vork::RCPtr<TaskProgressInfo> entry(new TaskProgressInfo(title, nextId_++));
    tasks_.push_back(entry);
    ++listVersion_;
    return entry;
}

void TaskProgressHandler::removeTask(TaskProgressInfo* entry)
{
    if (!entry)
        return;
    vork::MutexLocker hold(lock_);
    // Entries match by address, so two tasks with equal titles stay distinct, and the rest keep
    // their order.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                     [entry](const vork::RCPtr<TaskProgressInfo>& t) { return t.get() == entry; }),
        tasks_.end());
    stepVersion(listVersion_);
}

void TaskProgressHandler::setProgress(TaskProgressInfo* entry, double fraction)
{
    vork::MutexLocker hold(lock_);
    // 0.4567 is stored as 456. Negative fractions bypass the scaling: -0.0005 would truncate to 0
    // and read as a task that has just begun.
    if (entry)
        entry->progress.store(fraction < 0.0 ? -1 : std::int32_t(fraction * 1000.0));
    stepVersion(progressVersion_);
}

std::vector<vork::RCPtr<TaskProgressInfo>> TaskProgressHandler::tasks()
{
    vork::MutexLocker hold(lock_);
    // Callers can walk the copy without the lock; its entries are shared, so their progress goes
    // on changing.
    return tasks_;
}

std::uint32_t TaskProgressHandler::listVersion()
{
    vork::MutexLocker hold(lock_);
    return listVersion_;
}

std::uint32_t TaskProgressHandler::progressVersion()
{
    vork::MutexLocker hold(lock_);
    return progressVersion_;
}

TaskHolder::TaskHolder(vork::RCPtr<TaskProgressInfo> entry, TaskProgressHandler* registry)
    : entry_(std::move(entry))
    , registry_(registry ? registry : &TaskProgressHandler::instance())
{
    if (entry_)
        entry_->users.fetch_add(1);
}

TaskHolder::TaskHolder(const TaskHolder& other)
    : entry_(other.entry_)
    , registry_(other.registry_)
{
    if (entry_)
        entry_->users.fetch_add(1);
}

TaskHolder& TaskHolder::operator=(const TaskHolder& other)
{
    if (this != &other) {
        // With two holders of one entry, the users go 2, 3 (copy), 2 (release), 3 (this holder),
        // then 2 as copy is destroyed, so the task stays listed throughout.
        TaskHolder copy(other);
        release();
        entry_ = copy.entry_;
        registry_ = copy.registry_;
        if (entry_)
            entry_->users.fetch_add(1);
    }
    return *this;
}

TaskHolder::~TaskHolder()
{
    release();
}

void TaskHolder::release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last user. entry_ is
    // reset afterwards because removeTask needs its address; once null, a second release or the
    // destructor does nothing.
    if (entry_ && entry_->users.fetch_sub(1) == 1 && registry_)
        registry_->removeTask(entry_.get());
    entry_.reset();
}

} // namespace zdm
