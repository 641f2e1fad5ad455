#include "trelliq/common/record_table.h"

#include "trelliq/setup/can_layout.h"
#include "trelliq/setup/setup_node.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <algorithm>

namespace {

std::uint16_t tidOf(const SetupItemAdaptor& item)
{
    if (SetupItem* live = item.setupItem())
        return live->tid();
    return item.storeItem() ? static_cast<std::uint16_t>(CBX_getTid(item.storeItem(), nullptr)) : 0;
}

void deleteItem(const SetupItemAdaptor& item)
{
    if (SetupItem* live = item.setupItem())
        live->remove();
    else if (item.storeItem())
        CBX_deleteItem(item.storeItem());
}

SetupItemAdaptor appendChild(const SetupItemAdaptor& parent, std::uint16_t tid)
{
    if (SetupItem* live = parent.setupItem()) {
        SetupItemPtr child = live->appendChild(tid);
        return child ? SetupItemAdaptor(child.get()) : SetupItemAdaptor();
    }
    StoreItem* store = parent.storeItem();
    if (!store || CBX_appendItems(store, tid, 1) != 0)
        return SetupItemAdaptor();
    return SetupItemAdaptor(CBX_getItem(store, tid, CBX_getItemCount(store, tid) - 1));
}

// Whether the item's reference rid resolves to the target.
bool refersTo(const SetupItemAdaptor& item, std::uint16_t rid, const SetupItemAdaptor& target)
{
    if (SetupItem* live = item.setupItem()) {
        SetupItemPtr to = live->getReference(rid);
        return to && to->storeItem() == target.storeItem();
    }
    StoreItem* to = item.storeItem() ? CBX_getReference(item.storeItem(), rid) : nullptr;
    return to && to == target.storeItem();
}

void createReference(const SetupItemAdaptor& item, std::uint16_t rid, const SetupItemAdaptor& target)
{
    if (SetupItem* live = item.setupItem()) {
        if (SetupItem* to = target.setupItem()) {
            live->createReference(rid, VID_NAME, to);
            return;
        }
    }
    if (item.storeItem() && target.storeItem())
        CBX_createReference(item.storeItem(), rid, VID_NAME, target.storeItem());
}

std::string nameOf(SetupItemAdaptor& item)
{
    std::string name;
    item.getUtf8(VID_NAME, name);
    return name;
}

std::uint8_t bucketOf(std::uint8_t rate)
{
    return std::min<std::uint8_t>(rate, 9);
}

bool isCanOutput(SetupItemAdaptor& source)
{
    std::uint32_t extended = 0;
    std::uint16_t standard = 0;
    return source.getValueTP<std::uint32_t>(VID_EXT_CAN_OUTPUT, &extended)
        || source.getValueTP<std::uint16_t>(VID_CAN_OUTPUT, &standard);
}

} // namespace

RecordTable::RecordTable(const SetupItemAdaptor& root)
    : root_(root)
{
    for (const SetupItemAdaptor& node : root_.children(EQUIP_VX24)) {
        display_ = node;
        break;
    }
    if (display_.isEmpty())
        throw vork::Exception(vork::translate("Could not find display node in setup"));
    for (const SetupItemAdaptor& screen : display_.children(TID_SCREEN_PAGES)) {
        SetupItemAdaptor s(screen);
        if (s.getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF) == 0) {
            screen0_ = s;
            break;
        }
    }
    if (screen0_.isEmpty())
        throw vork::Exception(vork::translate("Could not find screen 0 in setup"));
}

int RecordTable::bytesPerSample(std::uint16_t code)
{
    return (code & 0x3000) ? (code / 256) % 8 + 1 : 2;
}

void RecordTable::build()
{
    clearLogMarks();
    addCanEntries();
    addBusSourceEntries();
    addSourceEntries(TID_A2D, 0x0100, display_);
    addSourceEntries(TID_SPEED_SSR, 0x0200, display_);
    addZururEntries();
    addGpsEntries();
}

void RecordTable::file(std::uint16_t code, std::uint8_t bucket, const std::string& name)
{
    buckets[bucket].push_back(code);
    names[code] = name;
    rates[code] = bucket;
}

void RecordTable::addEntry(std::uint16_t base, SetupItemAdaptor& source)
{
    std::uint8_t rate = 0;
    if (!source.getValueTP<std::uint8_t>(VID_ABS_RATE, &rate))
        return;
    std::uint16_t id = 0;
    if (!source.getValueTP<std::uint16_t>(VID_IDNUM, &id))
        return;
    file(static_cast<std::uint16_t>(base + id), bucketOf(rate), nameOf(source));
}

void RecordTable::addSourceEntries(std::uint16_t tid, std::uint16_t base, const SetupItemAdaptor& parent)
{
    for (const SetupItemAdaptor& child : parent.children(tid)) {
        SetupItemAdaptor source(child);
        addEntry(base, source);
    }
}

void RecordTable::addBusSourceEntries()
{
    for (const SetupItemAdaptor& bus : root_.children(EQUIP_EXTERNAL))
        addSourceEntries(TID_SOURCE, 0x0500, bus);
}

void RecordTable::addZururEntries()
{
    for (const SetupItemAdaptor& child : display_.children(TID_ZURUR_CAN_SOURCE)) {
        SetupItemAdaptor source(child);
        std::uint8_t port = 0;
        if (source.getValueTP<std::uint8_t>(VID_CAN_PORT, &port))
            addEntry(port != 0 ? 0x0900 : 0x0800, source);
    }
}

void RecordTable::addGpsEntries()
{
    for (const SetupItemAdaptor& child : display_.children(TID_UBLOX_GPS_SOURCE)) {
        SetupItemAdaptor source(child);
        std::uint8_t length = 0;
        if (source.getValueTP<std::uint8_t>(VID_BYTE_LENGTH, &length))
            addEntry(static_cast<std::uint16_t>((length + 47) * 256), source);
    }
}

void RecordTable::clearLogMarks()
{
    if (!deviceMode)
        return;
    for (;;) {
        SetupItemAdaptor gauge = screen0_.findGaugeByName("LOG");
        if (gauge.isEmpty())
            break;
        deleteItem(gauge);
    }
    canOutputsWithIndex_.clear();
    for (const SetupItemAdaptor& bus : root_.children(EQUIP_EXTERNAL))
        for (const SetupItemAdaptor& child : bus.children(TID_SOURCE)) {
            SetupItemAdaptor source(child);
            if ((source.hasValue(VID_CAN_OUTPUT) || source.hasValue(VID_EXT_CAN_OUTPUT))
                && source.hasValue(VID_LOG_INDEX))
                canOutputsWithIndex_.push_back(source);
        }
    for (SetupItemAdaptor& source : canOutputsWithIndex_)
        source.deleteValue(VID_LOG_INDEX);
}

void RecordTable::addCanEntries()
{
    std::array<std::vector<CanMessageLayout>, 2> messages;
    std::uint8_t outputNumber = 0;
    int busNumber = 0;
    for (const SetupItemAdaptor& bus : root_.children(EQUIP_EXTERNAL)) {
        const int busIndex = busNumber++;
        for (const SetupItemAdaptor& child : bus.children(TID_SOURCE)) {
            SetupItemAdaptor source(child);
            if (source.hasValue(VID_BYTE_MASK))
                source.deleteValue(VID_BYTE_MASK);
            std::uint8_t stored = 0;
            if (!source.getValueTP<std::uint8_t>(VID_ABS_RATE, &stored))
                continue;
            const std::uint8_t rate = bucketOf(stored);
            CanMessageLayout message;
            if (readCanInputDefinition(source, message) && message.rate != 255) {
                if (busIndex != 0 && busIndex != 1)
                    continue;
                message.name = nameOf(source);
                std::vector<CanMessageLayout>& list = messages[std::size_t(busIndex)];
                auto same = std::find_if(
                    list.begin(), list.end(), [&](const CanMessageLayout& m) { return isSameCanMessage(m, message); });
                if (same != list.end())
                    same->addSignal(message.signals.front(), message.rate);
                else
                    list.push_back(message);
            } else if (isCanOutput(source)) {
                writeByteIfChanged(source, VID_LOG_INDEX, outputNumber);
                const auto code = static_cast<std::uint16_t>(0x0300 + outputNumber);
                addLogGauge(code, source);
                file(code, rate, nameOf(source));
                ++outputNumber;
            }
        }
    }

    std::uint8_t number = 0;
    for (int bus = 0; bus < 2; ++bus)
        for (const CanMessageLayout& message : messages[std::size_t(bus)]) {
            const CanMessageLayout::ByteMask mask = message.byteMask();
            const auto code = static_cast<std::uint16_t>((mask.count + 15 + 8 * bus) * 256 + number);
            file(code, bucketOf(message.rate), message.name);
            if (!deviceMode)
                continue;
            SetupItemAdaptor first = message.signals.front().item;
            writeByteIfChanged(first, VID_LOG_INDEX, number);
            std::uint32_t stored = 0;
            if (!first.getValueTP<std::uint32_t>(VID_BYTE_MASK, &stored) || stored != mask.mask)
                first.insertValueT<std::uint32_t>(VID_BYTE_MASK, mask.mask);
            writeByteIfChanged(first, VID_ABS_RATE, message.rate);
            addLogGauge(code, first);
            ++number;
        }
}

bool RecordTable::addCanOutputSources()
{
    int number = 0;
    bool fits = true;
    for (const SetupItemAdaptor& bus : root_.children(EQUIP_EXTERNAL))
        for (const SetupItemAdaptor& child : bus.children(TID_SOURCE)) {
            SetupItemAdaptor source(child);
            std::uint8_t stored = 0;
            if (!source.getValueTP<std::uint8_t>(VID_ABS_RATE, &stored) || !isCanOutput(source))
                continue;
            if (number > 0xFF) {
                fits = false;
                continue;
            }
            const auto index = static_cast<std::uint8_t>(number);
            writeByteIfChanged(source, VID_LOG_INDEX, index);
            const auto code = static_cast<std::uint16_t>(0x0300 + index);
            addLogGauge(code, source);
            file(code, bucketOf(stored), nameOf(source));
            ++number;
        }
    return fits;
}

void RecordTable::buildSchedule()
{
    int fastest = -1, slowest = -1;
    for (int k = 0; k < 10; ++k)
        if (!buckets[std::size_t(k)].empty()) {
            if (fastest < 0)
                fastest = k;
            slowest = k;
        }
    const auto dividesAll = [&](int period) {
        for (int k = 0; k < 10; ++k)
            if (!buckets[std::size_t(k)].empty() && kPeriodMs[std::size_t(k)] % period != 0)
                return false;
        return true;
    };
    const auto multipleOfAll = [&](int period) {
        for (int k = 0; k < 10; ++k)
            if (!buckets[std::size_t(k)].empty() && period % kPeriodMs[std::size_t(k)] != 0)
                return false;
        return true;
    };
    if (fastest < 0)
        fastest = slowest = 0;
    int tick = 1;
    for (int k = fastest; k >= 0; --k)
        if (dividesAll(kPeriodMs[std::size_t(k)])) {
            tick = kPeriodMs[std::size_t(k)];
            break;
        }
    int frame = 9;
    for (int j = slowest; j < 10; ++j)
        if (multipleOfAll(kPeriodMs[std::size_t(j)])) {
            frame = j;
            break;
        }
    schedule.clear();
    const int ticks = kPeriodMs[std::size_t(frame)] / tick;
    for (int t = 0; t < ticks; ++t) {
        for (int k = fastest; k <= frame; ++k) {
            const auto& bucket = buckets[std::size_t(k)];
            if (!bucket.empty() && (t * tick) % kPeriodMs[std::size_t(k)] == 0)
                schedule.insert(schedule.end(), bucket.begin(), bucket.end());
        }
        schedule.push_back(0x00FF);
    }
    schedule.push_back(0xFFFF);
    scheduleInterval = static_cast<std::uint16_t>(tick);
}

void RecordTable::addLogGauge(std::uint16_t code, const SetupItemAdaptor& source)
{
    if (!deviceMode || tidOf(source) != TID_SOURCE)
        return;
    SetupItemAdaptor output;
    for (const SetupItemAdaptor& child : display_.children(TID_OUTPUT)) {
        SetupItemAdaptor candidate(child);
        if (candidate.getValueT<std::uint16_t>(VID_OUTPUT, 0) == 1 && refersTo(candidate, 1, source)) {
            output = candidate;
            break;
        }
    }
    if (output.isEmpty() || output.getValueT<std::uint8_t>(VID_ENABLED, 1) == 0)
        return;
    SetupItemAdaptor gauge = appendChild(screen0_, TID_GAUGE);
    if (gauge.isEmpty())
        return;
    gauge.insertUtf8(VID_NAME, "LOG");
    std::uint16_t gaugeCode = 0;
    if (!gauge.getValueTP<std::uint16_t>(VID_GAUGE, &gaugeCode) || gaugeCode != kLogGaugeCode)
        gauge.insertValueT<std::uint16_t>(VID_GAUGE, kLogGaugeCode);
    writeByteIfChanged(gauge, VID_LOG_INDEX, static_cast<std::uint8_t>(code & 0xFF));
    createReference(gauge, code, output);
}
