// Change brackets, setup listeners, the node event queue and its delivery, the fatal stop of runaway
// notification, the undo proxy's replay reports and the routing of every item write.
#include "trelliq/document/setup_model.h"

#include <cstdlib>
#include <exception>

#include "platform/ui/ui.h"
#include "trelliq/document/internal/setup_tree.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

// The deepest nesting of deliveries still accepted: at depth 128 events are queued as usual, at
// 129 the program is stopped.
constexpr std::uint32_t kNotificationLimit = 128;

// One handler shared by all models. As a local static it is constructed on first use, so it can be
// set during static initialisation too.
SetupModel::FatalStop& fatalStop()
{
    static SetupModel::FatalStop stop;
    return stop;
}

/// Restores a counter when it goes out of scope, also on an exception.
template <class T> class CountScope
{
public:
    explicit CountScope(T& counter)
        : counter_(counter)
        , saved_(counter)
    {
        ++counter_;
    }
    ~CountScope() { counter_ = saved_; }
    CountScope(const CountScope&) = delete;
    CountScope& operator=(const CountScope&) = delete;

private:
    T& counter_;
    T saved_;
};

} // namespace

// Hands back the previous handler so that a caller can reinstate it later. An empty handler means
// checkNotificationDepth aborts the process.
SetupModel::FatalStop SetupModel::setFatalStop(FatalStop stop)
{
    FatalStop previous = std::move(fatalStop());
    fatalStop() = std::move(stop);
    return previous;
}

// --- setup listeners

template <class F> void SetupModel::walkSetupListeners(F&& call)
{
    const bool outer = !walkingListeners_;
    walkingListeners_ = true;
    try {
        for (std::size_t i = 0; i < setupListeners_.size(); ++i)
            if (SetupUpdateListener* l = setupListeners_[i])
                call(l);
    } catch (...) {
        walkingListeners_ = !outer;
        if (outer)
            setupListeners_.erase(
                std::remove(setupListeners_.begin(), setupListeners_.end(), nullptr), setupListeners_.end());
        throw;
    }
    walkingListeners_ = !outer;
    if (outer)
        setupListeners_.erase(
            std::remove(setupListeners_.begin(), setupListeners_.end(), nullptr), setupListeners_.end());
}

void SetupModel::addSetupListener(SetupUpdateListener* listener)
{
    if (listener
        && std::find(setupListeners_.begin(), setupListeners_.end(), listener) == setupListeners_.end())
        setupListeners_.push_back(listener);
}

// During a walk the slot is only nulled, which also keeps the removed listener from being called
// later in that walk. Outside a walk the entry is erased at once.
void SetupModel::removeSetupListener(SetupUpdateListener* listener)
{
    if (!listener)
        return;
    if (walkingListeners_)
        std::replace(setupListeners_.begin(), setupListeners_.end(), listener,
            static_cast<SetupUpdateListener*>(nullptr));
    else
        setupListeners_.erase(
            std::remove(setupListeners_.begin(), setupListeners_.end(), listener), setupListeners_.end());
}

// --- brackets

void SetupModel::beginInsert()
{
    if (++bracketDepth_ == 1)
        walkSetupListeners([](SetupUpdateListener* l) { l->beginUpdate(); });
}

// Checks need a fully initialised model and must not react to their own repairs, to an undo or to
// a replay, since those changes are not new edits.
bool SetupModel::batchChecksEnabled() const
{
    return initialized_ && reportFixes_ && !runningBatchChecks_ && setupCheckModel_ && !isUndoExecuting()
        && !replaying_ && anySetupCheckProvided();
}

// Closes a bracket and, at the outermost level, delivers the queued events. The order is fixed:
// reference checks while the bracket is still open, delivery, endUpdate to the listeners, any
// stored check failure, then the standard checks as a new batch. An unmatched call throws.
void SetupModel::endInsert()
{
    if (bracketDepth_ == 0)
        throw vork::InternalException("SetupModel beginInsert/endInsert mismatch");
    // Removed items: the references are checked inside the batch, so their repairs are delivered with
    // it. A failure ends the batch first and is then reported.
    std::exception_ptr checkFailure;
    // The depth is still 1 here, so events raised by the repairs join the queue delivered below.
    // The flag is cleared before the checks run, so this batch does not trigger them twice.
    if (bracketDepth_ == 1 && flushDepth_ == 0 && userRemovalQueued_ && batchChecksEnabled()) {
        userRemovalQueued_ = false;
        runningBatchChecks_ = true;
        try {
            runReferenceChecks(*setupCheckModel_);
        } catch (...) {
            checkFailure = std::current_exception();
        }
        runningBatchChecks_ = false;
    }
    if (--bracketDepth_ != 0)
        return;
    const std::int32_t outerFlush = flushDepth_;
    // a replay ends once its outermost bracket has been delivered, even when delivery throws
    struct ReplayEnd
    {
        // The flag is cleared only by the outermost delivery. Brackets closed within a flush leave
        // it set, as more replayed events may still follow.
        bool& flag;
        bool outermost;
        ~ReplayEnd()
        {
            if (outermost)
                flag = false;
        }
    } replayEnd { replaying_, outerFlush == 0 };
    {
        CountScope<std::int32_t> flushing(flushDepth_);
        // Delivery may raise new events. flushNodeEvents opens its own bracket, whose end comes
        // back here with a raised flushDepth_ and flushes again until the queue stays empty.
        flushNodeEvents();
    }
    // This bracket was closed during a delivery. Its listeners get their endUpdate to match
    // beginUpdate, but with false: the change flags belong to the outermost flush, which reports
    // them once.
    if (outerFlush != 0) {
        walkSetupListeners([](SetupUpdateListener* l) { l->endUpdate(false); });
        return;
    }
    // The flags are copied and reset before the listeners run, because a listener may open a batch
    // of its own and set them afresh.
    const bool changed = itemsChanged_;
    itemsChanged_ = false;
    const bool edited = userEditsQueued_;
    userEditsQueued_ = false;
    userRemovalQueued_ = false;
    walkSetupListeners([changed](SetupUpdateListener* l) { l->endUpdate(changed); });
    // Rethrown only now, so that events were delivered and every listener got its endUpdate.
    if (checkFailure)
        std::rethrow_exception(checkFailure);
    // A batch that holds edits other than repairs is checked afterwards; the repairs form one undo
    // step (repairs never lead to further checks).
    if (!edited || !batchChecksEnabled())
        return;
    runningBatchChecks_ = true;
    try {
        SetupUndoScope scope(*this, SetupUndoScope::Immediate);
        runStandardAndGaugeChecks(*setupCheckModel_);
    } catch (...) {
        runningBatchChecks_ = false;
        throw;
    }
    runningBatchChecks_ = false;
}

// --- the record of additions

namespace {

/// More additions than this between two takes are not worth following one by one.
constexpr std::size_t kMaxRecordedAdditions = 1 << 16;

} // namespace

bool SetupModel::isPlainRemoval(const SetupNodeEvent& event)
{
    return (event.flags & NodeRemoved) && !(event.flags & (NodeMoved | NodeInserted));
}

// Climbs from the item through its parents, so anything inside an added subtree counts as added
// even if it was not recorded itself.
bool SetupModel::isAddedItem(SetupItemImpl* item) const
{
    for (; item; item = item->groupImpl() ? item->groupImpl()->parentImpl() : nullptr)
        if (addedSet_.count(item))
            return true;
    return false;
}

// Gives up following additions one by one until the next takeChanges. The index is told to forget
// before the early return, because its answers go stale with every reshaping and not just the
// first, while reshapes_ rises at most once between two takes.
void SetupModel::noteReshaped(bool keepAnswers)
{
    if (referenceIndex_ && !keepAnswers)
        referenceIndex_->forgetResolutions();
    changesRecorded_ = true;
    if (!onlyAdditions_)
        return;
    onlyAdditions_ = false;
    ++reshapes_;
    // The three containers are emptied together: addedSet_ holds bare addresses, which mean
    // nothing once the list beside it has let the items go.
    addedItems_.clear();
    addedReferences_.clear();
    addedSet_.clear();
}

void SetupModel::noteAddedItem(SetupItemImpl& item)
{
    changesRecorded_ = true;
    if (!onlyAdditions_)
        return;
    if (addedItems_.size() >= kMaxRecordedAdditions) {
        noteReshaped();
        return;
    }
    addedItems_.emplace_back(&item);
    addedSet_.insert(&item);
}

void SetupModel::recordChange(const SetupNodeEvent& event)
{
    changesRecorded_ = true;
    if (!onlyAdditions_)
        return;
    // A removal or move cannot be expressed as a list of additions, so it ends the recording.
    if (event.flags & (NodeRemoved | NodeMoved)) {
        // the reference answers learn of a plain removal in raiseEvent
        noteReshaped(isPlainRemoval(event));
        return;
    }
    if ((event.flags & NodeItem) && (event.flags & NodeValueChanged)) {
        auto* item = static_cast<SetupItemImpl*>(static_cast<SetupItem*>(event.node.get()));
        // A value written to an older item is a change to existing content and counts as
        // reshaping. Writes within an added subtree do not, since whoever takes the addition reads
        // the item as it is then.
        if (!isAddedItem(item)) {
            noteReshaped();
            return;
        }
        if (item->isValid() && item->tid() == TID_REFERENCE) {
            if (addedReferences_.size() >= kMaxRecordedAdditions)
                noteReshaped();
            else if (addedReferences_.empty() || addedReferences_.back().get() != item)
                addedReferences_.emplace_back(item);
        }
    }
    // an insertion into a group was noted item by item (noteAddedItem) or as reshaping
}

// Hands over the additions since the last take and starts a new record. True means the lists
// describe everything; false means the caller has to look at the whole setup. With revision 40 at
// the last take and nothing recorded, 40 now gives true with empty lists, while 41 gives false.
bool SetupModel::takeChanges(SetupChanges& out)
{
    // nothing written since the last take: a stamp that moved only caught up with writes seen then
    const bool caughtUp = !changesRecorded_ && proxy_.revision() == revisionAtTake_;
    const bool additions = (changesRecorded_ && onlyAdditions_) || caughtUp;
    revisionAtTake_ = proxy_.revision();
    if (additions) {
        // The swap puts the caller's old contents into the members, which is why they are cleared
        // afterwards in both cases.
        out.inserted.swap(addedItems_);
        out.references.swap(addedReferences_);
    } else {
        out.inserted.clear();
        out.references.clear();
    }
    addedItems_.clear();
    addedReferences_.clear();
    addedSet_.clear();
    changesRecorded_ = false;
    onlyAdditions_ = true;
    return additions;
}

// --- the queue

void SetupModel::raiseEvent(const SetupNodeEvent& event)
{
    recordChange(event);
    if ((event.flags & NodeItem) && (event.flags & NodeValueChanged)) {
        auto* item = static_cast<SetupItemImpl*>(static_cast<SetupItem*>(event.node.get()));
        if (item->isValid() && item->tid() == TID_REFERENCE && referenceIndex_)
            referenceIndex_->update(*item);
        if (referenceIndex_)
            referenceIndex_->valueWritten(*item);
    }
    if ((event.flags & (NodeRemoved | NodeMoved)) && referenceIndex_) {
        // A plain removal lets the index drop just what concerns the group. Moves and mixed events
        // shift positions in ways it does not follow, so all resolved answers go. For an item
        // event the group is the one containing the item.
        if (!isPlainRemoval(event))
            referenceIndex_->forgetResolutions();
        else if (!(event.flags & NodeItem))
            referenceIndex_->childrenRemoved(
                *static_cast<SetupGroupImpl*>(static_cast<SetupGroup*>(event.node.get())));
        else if (SetupGroupImpl* group
            = static_cast<SetupItemImpl*>(static_cast<SetupItem*>(event.node.get()))->groupImpl())
            referenceIndex_->childrenRemoved(*group);
    }
    if (bracketDepth_ > 0)
        queueNodeEvent(event);
    else
        event.node->notify(event);
}

// Keeps at most one event per node: a second change to a queued node is merged into the first and
// keeps its place in the queue.
void SetupModel::queueNodeEvent(const SetupNodeEvent& event)
{
    checkNotificationDepth();
    // Changes made by the checks themselves do not count as edits. Counting them would let repairs
    // trigger further checks.
    if (!runningBatchChecks_ && !(setupCheckModel_ && setupCheckModel_->isUpdating())) {
        userEditsQueued_ = true;
        if ((event.flags & NodeItem) && (event.flags & NodeRemoved))
            userRemovalQueued_ = true;
    }
    const auto [at, fresh] = eventIndex_.try_emplace(event.node.get(), eventQueue_.size());
    if (!fresh) {
        eventQueue_[at->second].combineWith(event);
        return;
    }
    // Grows by doubling, from 0 to 1 and from 8 to 16, so a large batch does not reallocate on
    // every event.
    if (eventQueue_.size() == eventQueue_.capacity())
        eventQueue_.reserve(std::max<std::size_t>(eventQueue_.capacity() * 2, eventQueue_.size() + 1));
    eventQueue_.push_back(event);
}

// Delivers the queue inside a bracket, so that events raised by handlers are queued instead of
// being sent in the middle of the delivery. Each round triggered by such events nests one level
// deeper, and notificationDepth_ counts these levels.
void SetupModel::flushNodeEvents()
{
    CountScope<std::uint32_t> depth(notificationDepth_);
    if (eventQueue_.empty())
        return;
    itemsChanged_ = true;
    beginInsert();
    try {
        deliverQueue();
    } catch (...) {
        // The bracket must be closed on failure too, otherwise the depth would stay raised and
        // later events would never be delivered.
        endInsert();
        throw;
    }
    endInsert();
    seenRevision_ = proxy_.revision();
    if (channelModel_)
        channelModel_->finishUpdate();
}

void SetupModel::deliverQueue()
{
    // Takes the queue away before notifying. A handler may append events, which would otherwise
    // move the vector under the loop. If a handler throws, the remaining events of this round are
    // dropped.
    std::vector<SetupNodeEvent> taken;
    taken.swap(eventQueue_);
    eventIndex_.clear();
    for (const SetupNodeEvent& event : taken)
        event.node->notify(event);
    // The storage goes back only if no handler queued anything; otherwise the swap would discard
    // the new events.
    if (eventQueue_.empty()) {
        taken.clear();
        eventQueue_.swap(taken); // the storage serves the next batch
    }
}

// Stops handlers that keep changing the setup in response to their own changes. It logs and
// flushes first, then tries a backup and tells the user, as the process may end right after.
void SetupModel::checkNotificationDepth()
{
    if (notificationDepth_ <= kNotificationLimit)
        return;
    if (vork::logging::LogStream* log = vork::logging::logStream()) {
        log->write(vork::logging::Level::Error,
            "FATAL ERROR: SetupModel::checkNotificationDepth(): Notification depth exceeded limit");
        log->flushFile();
    }
    bool written = false;
    const vork::String backup = writeBackup(&written);
    // a backup that could not be written is not reported as saved
    const vork::String text = written
        ? vork::FormatArgs(
            vork::translate("An internal error occurred.\n\nA backup of your setup was saved to:\n%0"))
              .arg(backup)
              .str()
        : vork::FormatArgs(
            vork::translate("An internal error occurred.\n\nNo backup of your setup could be saved to:\n%0"))
              .arg(backup)
              .str();
    platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
    if (fatalStop())
        fatalStop()();
    else
        std::abort();
    // Reached only when an installed handler returns. The exception then unwinds the nested
    // deliveries, so the event that exceeded the limit is not queued.
    throw vork::InternalException("SetupModel::checkNotificationDepth(): Notification depth exceeded limit");
}

// --- replay reports of the undo proxy

SetupItemImpl* SetupModel::resolve(const CalbrinLocation& location)
{
    SetupItemImpl* item = rootItem_.get();
    for (const CalbrinLocation::Step& step : location.path()) {
        if (!item)
            return nullptr;
        SetupGroupImpl* group = item->findGroup(step.tid);
        if (!group)
            return nullptr;
        SetupItemPtr next = group->item(step.index);
        item = static_cast<SetupItemImpl*>(next.get());
    }
    return item;
}

SetupGroupImpl* SetupModel::resolveGroup(const CalbrinLocation& location, std::uint16_t tid)
{
    SetupItemImpl* parent = resolve(location);
    return parent && parent->isValid() ? static_cast<SetupGroupImpl*>(parent->childGroup(tid, true).get())
                                       : nullptr;
}

// A report whose path no longer resolves is dropped: there is no item to act on.
void SetupModel::valueChanged(const CalbrinLocation& location, std::uint16_t)
{
    if (SetupItemImpl* item = resolve(location); item && item->isValid())
        item->raise(NodeValueChanged);
}

void SetupModel::itemsRemoved(const CalbrinLocation& location, const CalbrinRange& range)
{
    if (SetupGroupImpl* group = resolveGroup(location, range.tid))
        group->expireRange(range.first, range.last);
}

void SetupModel::itemsInserted(const CalbrinLocation& location, const CalbrinRange& range)
{
    if (SetupGroupImpl* group = resolveGroup(location, range.tid))
        group->loadRange(range.first, range.last);
}

void SetupModel::itemMoved(const CalbrinLocation& location, const CalbrinMove& move)
{
    if (SetupGroupImpl* group = resolveGroup(location, move.tid))
        group->reorder(move.from, move.to);
}

// --- write routing

void SetupModel::expectUndoMacro() const
{
    if (undoHandler_ && executionSuspend_ == 0 && recordingSuspend_ == 0 && !undoHandler_->isMacroOpen())
        vork::logging::logWarning("Active undo macro expected");
}

bool SetupModel::insertItemValue(
    SetupItemImpl& item, std::uint16_t vid, const void* bytes, std::uint32_t size)
{
    expectUndoMacro();
    return proxy_.insertValue(item.storeItem(), vid, bytes, size);
}

bool SetupModel::insertItemData(SetupItemImpl& item, std::uint32_t size, const void* data)
{
    expectUndoMacro();
    return proxy_.insertData(item.storeItem(), size, data);
}

bool SetupModel::insertItemStringUtf16(SetupItemImpl& item, std::uint16_t vid, const char16_t* text)
{
    expectUndoMacro();
    const bool ok = proxy_.insertStringUtf16(item.storeItem(), vid, text);
    // Records the revision after the write, whether or not it succeeded, so the model counts this
    // change as one it has seen.
    seenRevision_ = proxy_.revision();
    return ok;
}

bool SetupModel::insertItemStringUtf8(SetupItemImpl& item, std::uint16_t vid, const char* text)
{
    expectUndoMacro();
    const bool ok = proxy_.insertStringUtf8(item.storeItem(), vid, text);
    seenRevision_ = proxy_.revision();
    return ok;
}

bool SetupModel::insertItemStringRaw(SetupItemImpl& item, std::uint16_t vid, const char* text)
{
    expectUndoMacro();
    const bool ok = proxy_.insertString(item.storeItem(), vid, text);
    seenRevision_ = proxy_.revision();
    return ok;
}

bool SetupModel::deleteItemValue(SetupItemImpl& item, std::uint16_t vid)
{
    expectUndoMacro();
    const bool ok = proxy_.deleteValue(item.storeItem(), vid);
    seenRevision_ = proxy_.revision();
    return ok;
}

// The revision is noted before the result is tested, so it is up to date even when the failure is
// thrown.
void SetupModel::deleteItem(StoreItem* parent, std::uint16_t tid, int index)
{
    expectUndoMacro();
    const bool ok = proxy_.deleteItem(parent, tid, index);
    seenRevision_ = proxy_.revision();
    if (!ok)
        throw vork::InternalException("Failed to delete calbrin item");
}

void SetupModel::deleteItems(StoreItem* parent, std::uint16_t tid)
{
    expectUndoMacro();
    try {
        proxy_.deleteItemBlocks(parent, tid);
    } catch (...) {
        // Noted on the failing path as well, so that the model's revision matches the proxy's when
        // the exception reaches the caller.
        seenRevision_ = proxy_.revision();
        throw;
    }
    seenRevision_ = proxy_.revision();
}

// Turns a refusal by the store into null, which callers have to test for. Exceptions of other
// types are passed on.
StoreItem* SetupModel::appendItem(StoreItem* parent, std::uint16_t tid)
{
    expectUndoMacro();
    StoreItem* item = nullptr;
    try {
        item = proxy_.appendItem(parent, tid);
    } catch (const CalbrinError&) {
        item = nullptr; // the store refused the append
    }
    seenRevision_ = proxy_.revision();
    return item;
}

bool SetupModel::moveItem(StoreItem* storeItem, int index)
{
    expectUndoMacro();
    const bool ok = proxy_.moveCurrentItem(storeItem, index);
    seenRevision_ = proxy_.revision();
    return ok;
}

// Like appendItem, reports a refusal by the store through the result, here false, and lets other
// exceptions through.
bool SetupModel::copyStoreItem(StoreItem* parent, StoreItem* source)
{
    expectUndoMacro();
    try {
        return proxy_.appendCopyOf(parent, source);
    } catch (const CalbrinError&) {
        return false;
    }
}
