// The pieces the setup checks share, the registration of the ten algorithms, and the checks of screen
// button events, gauges and monitor entries.
#include "trelliq/checks/setup_check_algorithms.h"

#include <algorithm>
#include <functional>

#include "trelliq/checks/internal/check_support.h"
#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace checks {

// Copies the group's items into a vector, so callers can add or remove entries while they loop
// over the result. A null group gives an empty vector. Positions without an item are skipped, so
// an index into the result need not match the position in the group.
std::vector<SetupItemPtr> itemsOf(const SetupGroupPtr& group)
{
    std::vector<SetupItemPtr> items;
    for (int i = 0; group && i < group->size(); ++i)
        if (SetupItemPtr item = group->item(i))
            items.push_back(item);
    return items;
}

std::vector<SetupItemPtr> topChildren(Setup& setup, std::uint16_t tid)
{
    SetupItemPtr top = setup.setupItem();
    return top ? itemsOf(top->childGroup(tid, true)) : std::vector<SetupItemPtr>();
}

// Null stands both for a setup without a top item and for a name that no output carries, so one
// test covers both.
SetupItemPtr findOutput(Setup& setup, const vork::String& name)
{
    SetupItemPtr top = setup.setupItem();
    return top ? top->findShallowUtf16(TID_OUTPUT, VID_NAME, name) : nullptr;
}

vork::String displayName(Setup& setup, SetupItem& item)
{
    if (item.tid() == TID_OUTPUT || item.tid() == TID_SOURCE)
        if (vork::GuardedPtr<Channel> channel = setup.channelForItem(&item))
            return channel->getDisplayName();
    return item.name();
}

std::uint16_t entryKey(SetupItem& entry, bool* found)
{
    return entry.getValueT<std::uint16_t>(VID_RID, 0, found);
}

std::vector<SetupItemPtr> referenceEntries(SetupItem& item)
{
    return itemsOf(item.childGroup(TID_REFERENCE, false));
}

bool isMonitorEntry(SetupItem& entry)
{
    return entry.getValueT<std::uint16_t>(VID_GAUGE, 0) == kMonitorGauge;
}

// Monitor entries have no list of their own: they sit among the other gauges of page 0, such as
// the LOGGER gauge that logStatusStep adds. Anything that walks this group has to filter with
// isMonitorEntry.
SetupGroupPtr monitorList(Setup& setup)
{
    SetupItemPtr page = setup.pageItem(0);
    return page ? page->childGroup(TID_GAUGE, true) : nullptr;
}

// Matches by the item that reference 66 leads to, not by the entry's name, so a channel that was
// renamed after its entry was made still counts as monitored.
bool isMonitored(Setup& setup, SetupItem& channel)
{
    for (const SetupItemPtr& entry : itemsOf(monitorList(setup)))
        if (isMonitorEntry(*entry) && entry->getReference(66).get() == &channel)
            return true;
    return false;
}

// Returns false and changes nothing when there is no list or the channel already has an entry, so
// repeated calls leave one entry. It opens no undo scope itself; both callers open one first.
bool addMonitorEntry(Setup& setup, SetupItem& channel)
{
    SetupGroupPtr list = monitorList(setup);
    if (!list || isMonitored(setup, channel))
        return false;
    SetupItemPtr entry = list->insert(-1);
    if (!entry)
        return false;
    entry->insertValueT<std::uint16_t>(VID_GAUGE, kMonitorGauge);
    entry->insertUtf16(VID_NAME, channel.name());
    entry->insertValueT<std::uint8_t>(VID_REL_RATE, 1);
    // isMonitored looks for this reference. Without it the next call would add a second entry for
    // the same channel.
    entry->setReference(66, &channel);
    entry->insertValueT<std::uint8_t>(VID_AUTO, 1);
    return true;
}

} // namespace checks

// --- pieces

void sortIdsDescending(std::vector<std::uint16_t>& ids)
{
    // Positions in this order can be removed one after the other, because each removal shifts only
    // entries behind it: 1, 3, 2 becomes 3, 2, 1. Duplicates are kept.
    std::sort(ids.begin(), ids.end(), std::greater<std::uint16_t>());
}

// A nested group gets its own checkSetup before its children do, while the group passed in is not
// checked itself. The result is true whatever the checks find.
bool checkGaugeTree(GaugeGroup& group, SetupCheckModel& model)
{
    for (int i = 0; i < group.childCount(); ++i) {
        Gauge* gauge = group.child(i);
        if (!gauge)
            continue;
        gauge->checkSetup(model);
        if (GaugeGroup* inner = gauge->asGroup())
            checkGaugeTree(*inner, model);
    }
    return true;
}

void registerSetupCheckAlgorithms()
{
    provideSetupCheck(SetupCheckKind::Predefined, &setupCheckInstance<SetupCheckPredefined>);
    provideSetupCheck(SetupCheckKind::Logging, &setupCheckInstance<SetupCheckLogging>);
    provideSetupCheck(SetupCheckKind::Orphaned, &setupCheckInstance<SetupCheckOrphaned>);
    provideSetupCheck(SetupCheckKind::References, &setupCheckInstance<SetupCheckReferences>);
    provideSetupCheck(SetupCheckKind::Events, &setupCheckInstance<SetupCheckEvents>);
    provideSetupCheck(SetupCheckKind::Can, &setupCheckInstance<SetupCheckCan>);
    provideSetupCheck(SetupCheckKind::Gauges, &setupCheckInstance<SetupCheckGauges>);
    provideSetupCheck(SetupCheckKind::Monitor, &setupCheckInstance<SetupCheckMonitor>);
    provideSetupCheck(SetupCheckKind::Units, &setupCheckInstance<SetupCheckUnits>);
    provideSetupCheck(SetupCheckKind::Alarms, &setupCheckInstance<SetupCheckAlarms>);
}

// --- screen button events

void SetupCheckEvents::run()
{
    Setup* setup = model().setup();
    if (!setup || setup->displayModel().code != 8)
        return;
    Screen& screen = setup->screen();
    // Loops over a copy of the numbers, so the walk does not depend on the screen's own list while
    // pages are being fixed.
    for (std::uint16_t number : std::vector<std::uint16_t>(screen.numbers())) {
        ScreenPage* page = screen.page(number);
        if (!page || !page->item() || !page->item()->isValid())
            continue;
        SetupItemPtr item = page->item();
        if (fixScreenButtonEvents(*item))
            model().addInfo(
                checks::text(L"Fixed button events on %0").arg(Screen::displayName(*setup, item.get(), number)),
                item);
    }
}

// --- gauges

void SetupCheckGauges::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    Screen& screen = setup->screen();
    // Page 0 is put in front of the screen's numbers: with 1 and 2 listed, the walk is 0, 1, 2.
    std::vector<std::uint16_t> numbers { 0 };
    numbers.insert(numbers.end(), screen.numbers().begin(), screen.numbers().end());
    for (std::uint16_t number : numbers) {
        ScreenPage* page = screen.page(number);
        if (page && page->hasGaugeModel())
            checkGaugeTree(page->gaugeModel().root(), model());
    }
}

// --- monitor entries

namespace {

bool isMonitoredSensorType(std::uint16_t type)
{
    // The range test relies on the numeric order of the type ids, so a new id placed between
    // TID_MAX and TID_RATE_FILTER becomes monitored without a change here.
    return (type >= TID_MAX && type <= TID_RATE_FILTER) || type == TID_TIME_FILTER_SSR || type == 227
        || type == TID_PERFORMANCE_TIMER;
}

} // namespace

void SetupCheckMonitor::run()
{
    Setup* setup = model().setup();
    SetupGroupPtr list = setup ? checks::monitorList(*setup) : nullptr;
    if (!list)
        return;
    {
        SetupUndoScope scope(*setup, SetupUndoScope::Immediate);
        // Runs backwards because a removal moves later entries down: with entries to drop at 2 and
        // 3, removing 3 first leaves 2 where it was.
        for (int i = list->size() - 1; i >= 0; --i) {
            SetupItemPtr entry = list->item(i);
            // Only an entry whose reference is present but leads to no item is dropped. A monitor
            // entry without any reference 66 stays.
            if (entry && checks::isMonitorEntry(*entry) && entry->hasReference(66) && !entry->getReference(66))
                list->remove(i);
        }
    }
    for (const SetupItemPtr& channel : checks::topChildren(*setup, TID_OUTPUT)) {
        if (!channel->isValid() || !isMonitoredSensorType(channel->getReferenceId())
            || checks::isMonitored(*setup, *channel))
            continue;
        // Opened after the tests, so each added entry has its own scope and channels that need
        // nothing open none.
        SetupUndoScope scope(*setup, SetupUndoScope::Immediate);
        checks::addMonitorEntry(*setup, *channel);
    }
}
