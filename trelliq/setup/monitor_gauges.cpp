// Monitor gauges in the gauge group of screen page 0.
#include "trelliq/setup/monitor_gauges.h"

#include <vector>

#include "trelliq/setup/setup.h"
#include "setupvocab/vocabulary.h"

SetupGroupPtr monitorGaugeGroup(Setup& setup)
{
    SetupItemPtr page = setup.pageItem(0);
    return page ? page->childGroup(TID_GAUGE, true) : nullptr;
}

// Matches on the reference alone, not on the gauge code, so an element of another code that points
// at the item also counts and stops createMonitorGauge from adding one.
SetupItemPtr findMonitorGauge(const SetupGroupPtr& group, SetupItem* item)
{
    // Without the null item check, an element whose reference resolves to nothing would compare
    // equal to a null item and be returned as its gauge.
    if (!group || !item)
        return nullptr;
    const int n = group->size();
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr gauge = group->item(i))
            if (gauge->getReference(monitors::targetKey).get() == item)
                return gauge;
    return nullptr;
}

bool hasMonitorGauge(const SetupGroupPtr& group, SetupItem* item)
{
    return static_cast<bool>(findMonitorGauge(group, item));
}

SetupItemPtr createMonitorGauge(const SetupGroupPtr& group, SetupItem* item)
{
    // A null item never counts as present, so each such call adds another gauge, with an empty
    // name and no reference.
    if (!group || hasMonitorGauge(group, item))
        return nullptr;
    SetupItemPtr gauge = group->insert(-1);
    if (!gauge)
        return nullptr;
    gauge->insertValueT<std::uint16_t>(VID_GAUGE, monitors::gaugeCode);
    gauge->insertUtf16(VID_NAME, item ? item->name() : vork::String());
    gauge->insertValueT<std::uint8_t>(VID_REL_RATE, 1);
    if (item)
        gauge->createReference(monitors::targetKey, VID_NAME, item);
    else
        gauge->removeReference(monitors::targetKey);
    return gauge;
}

SetupItemPtr ensureMonitorGauge(const SetupGroupPtr& group, SetupItem* item)
{
    // Null here also means the item already had a gauge; callers needing that one must use
    // findMonitorGauge.
    SetupItemPtr gauge = createMonitorGauge(group, item);
    if (gauge)
        gauge->insertValueT<std::uint8_t>(VID_AUTO, 1);
    return gauge;
}

void removeDanglingMonitorGauges(const SetupGroupPtr& group)
{
    if (!group)
        return;
    // Collected first and removed afterwards, so that removals cannot shift the indexes or outdate
    // n during the scan.
    std::vector<SetupItemPtr> dangling;
    const int n = group->size();
    for (int i = 0; i < n; ++i) {
        SetupItemPtr gauge = group->item(i);
        // hasReference spares gauges created for a null item, which never had a target to lose.
        if (gauge && gauge->getValueT<std::uint16_t>(VID_GAUGE, 0) == monitors::gaugeCode
            && gauge->hasReference(monitors::targetKey) && !gauge->getReference(monitors::targetKey))
            dangling.push_back(gauge);
    }
    for (const SetupItemPtr& gauge : dangling)
        gauge->remove();
}
