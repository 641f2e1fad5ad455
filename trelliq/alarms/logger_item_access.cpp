// The logger item of a setup.
#include "trelliq/alarms/logger_item_access.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

// Finds or makes one named gauge item on page 0 and keeps the logging conditions on it. The
// accessors go through loggerItem, which caches the item, so even a read can create it; without an
// item, reads give null or false and writes do nothing. Trigger channels and the log-always flag
// exclude each other: setting a trigger deletes the flag, and setLogAlways removes the references.
const char* const kLoggerName = "LOGGER";

// Reads the flag at the width it is stored in, 2 or 4 bytes and otherwise one, so writeFlag has to
// choose by the same sizes.
bool readFlag(SetupItem& item, std::uint16_t vid)
{
    switch (item.vidSize(vid, 0)) {
    case 2: return item.getValueT<std::uint16_t>(vid, 0) != 0;
    case 4: return item.getValueT<std::uint32_t>(vid, 0) != 0;
    default: return item.getValueT<std::uint8_t>(vid, 0) != 0;
    }
}

void writeFlag(SetupItem& item, std::uint16_t vid, bool on)
{
    switch (item.vidSize(vid, 0)) {
    case 2: item.insertValueT<std::uint16_t>(vid, on ? 1 : 0); break;
    case 4: item.insertValueT<std::uint32_t>(vid, on ? 1u : 0u); break;
    default: item.insertValueT<std::uint8_t>(vid, on ? 1 : 0); break;
    }
}

} // namespace

void LoggerItemAccess::setSetup(std::shared_ptr<Setup> setup)
{
    setup_ = std::move(setup);
    // An item of the former setup could still be valid, and loggerItem would go on returning it.
    item_ = nullptr;
}

SetupItemPtr LoggerItemAccess::loggerItem()
{
    if (!setup_ || !setup_->displayModel().hasLogger())
        return nullptr;
    // Once the cached item is no longer valid, the search below runs again and may make a new one.
    if (item_ && item_->isValid())
        return item_;
    item_ = nullptr;
    // its own undo step (a grouping scope would fold it into the automatic fixes of the open)
    SetupUndoScope scope(*setup_, vork::FormatArgs(vork::translate("Create %0")).arg(vork::String(kLoggerName)).str());
    SetupItemPtr page = setup_->pageItem(0);
    if (!page)
        return nullptr;
    item_ = page->findShallowUtf8(TID_GAUGE, VID_NAME, kLoggerName);
    if (!item_) {
        item_ = page->insertChild(TID_GAUGE, -1);
        if (!item_)
            return nullptr;
        item_->insertString(VID_NAME, kLoggerName);
    }
    item_->insertValueIfChangedT<std::uint16_t>(VID_GAUGE, gaugeCode);
    return item_;
}

SetupItemPtr LoggerItemAccess::triggerChannel(std::uint16_t n)
{
    SetupItemPtr item = loggerItem();
    return item ? item->getReference(n) : nullptr;
}

void LoggerItemAccess::setTriggerChannel(std::uint16_t n, SetupItem* target)
{
    SetupItemPtr item = loggerItem();
    if (!item)
        return;
    item->deleteValue(VID_BOOL);
    if (target)
        item->setReference(n, target);
    else
        item->removeReference(n);
    // Setting 2 drops 1 but keeps 3, so start and stop can be set one after the other. This also
    // runs for a null target, so clearing 1 leaves no trigger at all.
    if (n == 1) {
        item->removeReference(2);
        item->removeReference(3);
    } else {
        item->removeReference(1);
    }
}

bool LoggerItemAccess::logAlways()
{
    SetupItemPtr item = loggerItem();
    return item && readFlag(*item, VID_BOOL);
}

void LoggerItemAccess::setLogAlways(bool on)
{
    SetupItemPtr item = loggerItem();
    if (!item)
        return;
    if (on)
        item->insertValueT<std::uint8_t>(VID_BOOL, 1);
    else
        item->deleteValue(VID_BOOL);
    for (std::uint16_t n : { 2, 3, 1 })
        item->removeReference(n);
}

bool LoggerItemAccess::loopLogging()
{
    SetupItemPtr item = loggerItem();
    return item && readFlag(*item, VID_LOOP_LOG_ENABLED);
}

void LoggerItemAccess::setLoopLogging(bool on)
{
    if (SetupItemPtr item = loggerItem())
        writeFlag(*item, VID_LOOP_LOG_ENABLED, on);
}
