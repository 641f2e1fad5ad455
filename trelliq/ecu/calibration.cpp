#include "trelliq/ecu/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "trelliq/ecu/crc16.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tables.h"
#include "vork/base/format.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

const std::vector<std::uint8_t> kNoBytes;

EcuRaw rawOf(const std::uint8_t* bytes, std::uint32_t count)
{
    std::uint64_t word = 0;
    for (std::uint32_t i = 0; i < count && i < 8; ++i)
        word |= std::uint64_t(bytes[i]) << (8 * i);
    return EcuRaw(word, count);
}

void checkCount(std::uint32_t count)
{
    if (count > 8)
        EcuRaw(0, count); // throws the size error
}

// The stored checksum reduced to 32 bits: floating values truncated, others their low bits.
std::uint32_t reduced(const Number& value)
{
    if (value.isFloating()) {
        const double x = value.toDouble();
        if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0))
            return 0;
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(x));
    }
    return static_cast<std::uint32_t>(value.payload());
}

enum ChecksumType : std::uint32_t { Additive = 0, Crc = 1, InNextRegion = 2 };

} // namespace

IncorrectCalibration::IncorrectCalibration()
    : CalibrationException(vork::translate("Incorrect calibration type."))
{
}

// ---------------------------------------------------------------------------------------------
// Construction

Calibration::Calibration(Qin& qin)
    : qin_(&qin)
{
    buildRegions();
    for (std::size_t i = 0; i < qin.logMapCount(); ++i)
        if (LogMap* map = qin.logMapAt(static_cast<std::int32_t>(i)))
            logMapData_[map].shape(*map, this);
    resetUserScalarStates();
}

Calibration::Calibration(const Calibration& other)
    : ICalibration(other)
    , qin_(new Qin(*other.qin_))
{
    buildRegions();
    for (std::size_t r = 0; r < regionData_.size() && r < other.regionData_.size(); ++r) {
        const auto copy = [](std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) {
            std::copy_n(from.begin(), std::min(to.size(), from.size()), to.begin());
        };
        copy(regionData_[r], other.regionData_[r]);
        copy(referenceData_[r], other.referenceData_[r]);
        copy(regionFlags_[r], other.regionFlags_[r]);
    }
    Qin& qin = *qin_;
    for (std::size_t i = 0; i < qin.logMapCount(); ++i)
        if (LogMap* map = qin.logMapAt(static_cast<std::int32_t>(i)))
            logMapData_[map].shape(*map, this);
    for (const auto& [map, record] : other.logMapData_) {
        const String& name = const_cast<LogMap*>(map)->name(nullptr);
        if (LogMap* mine = qin.findLogMap(name, true, false)) {
            LogMapData& target = logMapData_[mine];
            target = record;
        }
    }
    for (const auto& [key, page] : other.pages_)
        pages_[key] = std::make_unique<Page>(*page);
    notes_ = other.notes_;
    qin.setCalibration(this);
    resetUserScalarStates();
}

Calibration::~Calibration()
{
    if (qin_ && qin_->calibration() == this)
        qin_->setCalibration(nullptr);
}

vork::RefCountedGuardedPtr<ICalibration> Calibration::clone()
{
    return vork::RefCountedGuardedPtr<ICalibration>(new Calibration(*this));
}

void Calibration::buildRegions()
{
    const Qin& qin = *qin_;
    regionTable_.clear();
    regionData_.clear();
    referenceData_.clear();
    regionFlags_.clear();
    for (std::size_t i = 0; i < qin.regionCount(); ++i) {
        const Region* region = qin.regionAt(static_cast<std::int32_t>(i));
        const std::uint32_t size = region ? region->size : 0;
        regionTable_.push_back({ region ? region->startAddress : 0xFFFFFFFFu, size, region ? region->page : 0 });
        regionData_.emplace_back(size, 0);
        referenceData_.emplace_back(size, 0);
        regionFlags_.emplace_back(size, 0);
    }
}

void Calibration::resetUserScalarStates()
{
    userScalarStates_.clear();
    for (std::size_t i = 0; i < qin_->userScalarCount(); ++i) {
        UserScalar* scalar = qin_->userScalarAt(static_cast<std::int32_t>(i));
        UserScalarState state;
        state.hasSource = scalar && (scalar->hasScaleOption() || scalar->hasShiftOption());
        state.gain = Number::fromSigned(1, Number::S32);
        state.offset = Number::fromSigned(0, Number::S32);
        userScalarStates_.push_back(state);
    }
}

const std::vector<std::uint8_t>& Calibration::regionBytes(std::size_t region) const
{
    return region < regionData_.size() ? regionData_[region] : kNoBytes;
}

const std::vector<std::uint8_t>& Calibration::regionFlagBytes(std::size_t region) const
{
    return region < regionFlags_.size() ? regionFlags_[region] : kNoBytes;
}

const std::vector<std::uint8_t>& Calibration::referenceBytes(std::size_t region) const
{
    return region < referenceData_.size() ? referenceData_[region] : kNoBytes;
}

// ---------------------------------------------------------------------------------------------
// Bytes

std::int32_t Calibration::regionOf(std::uint32_t address, std::uint32_t& offset) const
{
    for (std::size_t i = 0; i < regionTable_.size(); ++i) {
        const RegionEntry& entry = regionTable_[i];
        if (entry.start <= address && address - entry.start < entry.size) {
            offset = address - entry.start;
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

Calibration::Page& Calibration::pageAt(std::uint64_t key)
{
    auto& page = pages_[key];
    if (!page)
        page = std::make_unique<Page>(Page {});
    return *page;
}

template <class Visit> void Calibration::forEachPageSpan(const EcuDataRef& location, Visit visit)
{
    std::uint64_t key = ((std::uint64_t(location.addressExtension) << 48) + location.address) >> 12;
    std::uint32_t offset = location.address & (kPageSize - 1);
    std::uint32_t done = 0;
    while (done < location.byteCount) {
        const std::uint32_t count = std::min(kPageSize - offset, location.byteCount - done);
        visit(pageAt(key), offset, done, count);
        done += count;
        offset = 0;
        ++key;
    }
}

bool Calibration::readBytes(const EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags)
{
    std::uint32_t offset = 0;
    const std::int32_t r = regionOf(location.address, offset);
    if (r < 0) {
        if (!qin_->isOutsideKeptData(location))
            return false;
        forEachPageSpan(location, [&](Page& page, std::uint32_t at, std::uint32_t position, std::uint32_t count) {
            std::memcpy(data + position, page.data() + at, count);
            if (flags)
                std::memcpy(flags + position, page.data() + kPageSize + at, count);
        });
        return true;
    }
    const auto& bytes = regionData_[static_cast<std::size_t>(r)];
    const std::uint32_t count = std::min<std::uint32_t>(location.byteCount, static_cast<std::uint32_t>(bytes.size()) - offset);
    std::memcpy(data, bytes.data() + offset, count);
    if (flags)
        std::memcpy(flags, regionFlags_[static_cast<std::size_t>(r)].data() + offset, count);
    return true;
}

bool Calibration::writeBytes(const EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag)
{
    return writeBytesWith(location, data, nullptr, flag);
}

bool Calibration::writeBytesFlags(const EcuDataRef& location, const std::uint8_t* data, const std::uint8_t* flags)
{
    return writeBytesWith(location, data, flags, 127);
}

bool Calibration::writeBytesWith(
    const EcuDataRef& location, const std::uint8_t* data, const std::uint8_t* flags, std::uint8_t flag)
{
    std::uint32_t offset = 0;
    const std::int32_t r = regionOf(location.address, offset);
    if (r < 0) {
        if (!qin_ || !qin_->isOutsideKeptData(location))
            return false;
        bool differs = false;
        forEachPageSpan(location, [&](Page& page, std::uint32_t at, std::uint32_t position, std::uint32_t count) {
            if (std::memcmp(page.data() + at, data + position, count) != 0)
                differs = true;
            std::memcpy(page.data() + at, data + position, count);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t f = flags ? flags[position + i] : flag;
                if (flags || flag != 127)
                    page[kPageSize + at + i] = f;
            }
        });
        if (differs)
            recordChange(location);
        return true;
    }
    auto& bytes = regionData_[static_cast<std::size_t>(r)];
    auto& flagBytes = regionFlags_[static_cast<std::size_t>(r)];
    bool changed = false;
    for (std::uint32_t i = 0; i < location.byteCount && offset + i < bytes.size(); ++i) {
        std::uint8_t& f = flagBytes[offset + i];
        if (f & 0x80)
            continue;
        if (bytes[offset + i] != data[i]) {
            bytes[offset + i] = data[i];
            changed = true;
        }
        const std::uint8_t requested = flags ? flags[i] : flag;
        if (requested != 127 && requested != f) {
            f = requested;
            changed = true;
        }
    }
    if (changed)
        recordChange(location);
    return true;
}

EcuRaw Calibration::rawAt(const EcuDataRef& location, std::uint8_t* flag)
{
    checkCount(location.byteCount);
    std::uint32_t offset = 0;
    const std::int32_t r = regionOf(location.address, offset);
    for (ReadObserver* observer : readObservers_)
        observer->valueRead(location, r >= 0);
    std::uint8_t bytes[8] = {};
    if (r < 0) {
        forEachPageSpan(location, [&](Page& page, std::uint32_t at, std::uint32_t position, std::uint32_t count) {
            std::memcpy(bytes + position, page.data() + at, count);
        });
        if (flag)
            *flag = 0;
        return rawOf(bytes, location.byteCount);
    }
    const auto& data = regionData_[static_cast<std::size_t>(r)];
    const std::uint32_t count = std::min<std::uint32_t>(location.byteCount, static_cast<std::uint32_t>(data.size()) - offset);
    std::memcpy(bytes, data.data() + offset, count);
    if (flag)
        *flag = regionFlags_[static_cast<std::size_t>(r)][offset];
    return rawOf(bytes, location.byteCount);
}

EcuRaw Calibration::referenceRawAt2(const EcuDataRef& location, bool* inRegion)
{
    checkCount(location.byteCount);
    std::uint32_t offset = 0;
    const std::int32_t r = regionOf(location.address, offset);
    if (inRegion)
        *inRegion = r >= 0;
    std::uint8_t bytes[8] = {};
    if (r >= 0) {
        const auto& data = referenceData_[static_cast<std::size_t>(r)];
        const std::uint32_t count = std::min<std::uint32_t>(location.byteCount, static_cast<std::uint32_t>(data.size()) - offset);
        std::memcpy(bytes, data.data() + offset, count);
    }
    return rawOf(bytes, location.byteCount);
}

bool Calibration::writeRawAt(const EcuDataRef& location, const EcuRaw& value, const EcuRaw& mask, std::uint8_t flag)
{
    checkCount(value.count);
    std::uint8_t bytes[8];
    if (mask.count == 0) {
        for (std::uint32_t i = 0; i < 8; ++i)
            bytes[i] = value.byte(i);
        EcuDataRef at = location;
        at.byteCount = std::min<std::uint32_t>(location.byteCount, value.count);
        return writeBytes(at, bytes, flag);
    }
    checkCount(mask.count);
    EcuDataRef at = location;
    at.byteCount = value.count;
    const EcuRaw current = rawAt(at, nullptr);
    const std::uint64_t word = (current.word & ~mask.word) | (value.word & mask.word);
    for (std::uint32_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    return writeBytes(at, bytes, flag);
}

void Calibration::addReadObserver(ReadObserver* observer)
{
    if (std::find(readObservers_.begin(), readObservers_.end(), observer) == readObservers_.end())
        readObservers_.push_back(observer);
}

void Calibration::removeReadObserver(ReadObserver* observer)
{
    readObservers_.erase(std::remove(readObservers_.begin(), readObservers_.end(), observer), readObservers_.end());
}

// ---------------------------------------------------------------------------------------------
// Changes

void Calibration::recordChange(const EcuDataRef& location)
{
    const ChangeDetail change { location.address, location.byteCount, location.addressExtension };
    if (qin_->regionIndexFor(location) < 0)
        pendingOtherChanges_.push_back(change);
    else
        pendingRegionChanges_.push_back(change);
    if (batchDepth_ == 0)
        flush();
}

void Calibration::endChanges()
{
    --batchDepth_;
    if (batchDepth_ == 0)
        flush();
}

void Calibration::flush()
{
    if (!pendingRegionChanges_.empty()) {
        incrementChangeCount();
        ChangeList list;
        list.swap(pendingRegionChanges_);
        regionsChanged.emit(list);
    }
    if (!pendingOtherChanges_.empty()) {
        ChangeList list;
        list.swap(pendingOtherChanges_);
        otherChanged.emit(list);
    }
}

void Calibration::markAllRegionsChanged()
{
    for (std::size_t i = 0; i < qin_->regionCount(); ++i) {
        const Region* region = qin_->regionAt(static_cast<std::int32_t>(i));
        const std::uint32_t end = region->checksumAddress + region->checksumWidth;
        if (end != region->startAddress)
            pendingRegionChanges_.push_back({ region->startAddress, end - region->startAddress, region->page });
    }
    flush();
}

void Calibration::announceTextChange()
{
    incrementChangeCount();
    regionsChanged.emit(ChangeList());
}

void Calibration::setUserScalarText(const String& text)
{
    if (text == userScalarText_)
        return;
    userScalarText_ = text;
    announceTextChange();
}

// ---------------------------------------------------------------------------------------------
// Output names, notes, user scalars

String Calibration::outputText(const String& name) const
{
    for (const auto& [n, text] : outputNames_)
        if (n == name)
            return text;
    return String();
}

String Calibration::outputNameAt(std::int32_t i) const
{
    return i >= 0 && i < outputNameCount() ? outputNames_[static_cast<std::size_t>(i)].first : String();
}

String Calibration::outputTextAt(std::int32_t i) const
{
    return i >= 0 && i < outputNameCount() ? outputNames_[static_cast<std::size_t>(i)].second : String();
}

void Calibration::setOutputName(const String& name, const String& text)
{
    if (outputText(name) == text)
        return;
    auto found = std::find_if(outputNames_.begin(), outputNames_.end(), [&](const auto& p) { return p.first == name; });
    if (found != outputNames_.end())
        found->second = text;
    else
        outputNames_.emplace_back(name, text);
    announceTextChange();
}

void Calibration::removeOutputName(const String& name)
{
    const std::size_t before = outputNames_.size();
    outputNames_.erase(std::remove_if(outputNames_.begin(), outputNames_.end(),
                           [&](const auto& p) { return p.first == name; }),
        outputNames_.end());
    if (outputNames_.size() != before)
        announceTextChange();
}

void Calibration::clearOutputNames()
{
    if (outputNames_.empty())
        return;
    outputNames_.clear();
    announceTextChange();
}

bool Calibration::setNotes(const String& text)
{
    notes_ = text;
    return true;
}

void Calibration::applyUserScalars()
{
    for (std::size_t i = 0; i < userScalarStates_.size(); ++i) {
        UserScalar* scalar = qin_->userScalarAt(static_cast<std::int32_t>(i));
        if (!scalar)
            continue;
        const UserScalarState& state = userScalarStates_[i];
        scalar->setUnits(state.text);
        qin_->markChanged();
        scalar->setFractional(state.fractional);
        qin_->markChanged();
        scalar->setScale(state.gain);
        qin_->markChanged();
        scalar->setShift(state.offset);
        qin_->markChanged();
        scalar->setActive();
    }
}

// ---------------------------------------------------------------------------------------------
// Checksums

bool Calibration::hasChecksum(const Region& region) const
{
    return (region.checksumType == Additive || region.checksumType == Crc) && region.checksumWidth != 0
        && region.checksumAddress != 0xFFFFFFFFu;
}

bool Calibration::accumulateChecksum(std::size_t i, std::uint32_t type, std::uint32_t width, std::uint32_t& out) const
{
    const Region& region = *qin_->regionAt(static_cast<std::int32_t>(i));
    const auto& bytes = regionData_[i];
    std::uint32_t n = region.checksumWidth < region.size ? region.size - region.checksumWidth : 0;
    n = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(bytes.size()));
    if (type == Crc) {
        if (width != 2)
            return false;
        out = crc16From(bytes.data(), n, static_cast<std::uint16_t>(out));
        return true;
    }
    const bool bigEndian = region.byteOrderInEffect() == 2;
    const auto word = [&](std::uint32_t k) -> std::uint32_t {
        const std::uint32_t a = bytes[2 * k];
        const std::uint32_t b = bytes[2 * k + 1];
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    switch (width) {
    case 0:
    case 1:
        for (std::uint32_t k = 0; k < n; ++k)
            out += bytes[k];
        out &= 0xFF;
        return true;
    case 2: {
        std::uint16_t sum = 0;
        for (std::uint32_t k = 0; k < n / 2; ++k)
            sum = static_cast<std::uint16_t>(sum + word(k));
        out = (out + sum) & 0xFFFF;
        return true;
    }
    case 4: {
        std::uint32_t sum = 0;
        for (std::uint32_t k = 0; k < n / 2; ++k)
            sum += word(k);
        out += sum;
        return true;
    }
    case 3:
        out &= 0xFFFFFF;
        return true;
    case 8:
        return true;
    default:
        // Widths 5 to 7: nothing added, masked to 32 bits.
        return true;
    }
}

bool Calibration::computeChecksum(std::int32_t r, std::uint32_t& out)
{
    out = 0xFFFFFFFFu;
    if (r < 0 || static_cast<std::size_t>(r) >= qin_->regionCount())
        return false;
    const Region& region = *qin_->regionAt(r);
    if (!hasChecksum(region))
        return false;
    std::int32_t first = r;
    while (first > 0 && qin_->regionAt(first - 1)->checksumType == InNextRegion)
        --first;
    std::uint32_t sum = region.checksumType == Additive ? 0 : 0xFFFF;
    for (std::int32_t i = first; i <= r; ++i)
        if (!accumulateChecksum(static_cast<std::size_t>(i), region.checksumType, region.checksumWidth, sum))
            return false;
    out = sum;
    return true;
}

bool Calibration::checksumsValid()
{
    for (std::size_t i = 0; i < qin_->regionCount(); ++i) {
        Region& region = *qin_->regionAt(static_cast<std::int32_t>(i));
        if (!hasChecksum(region))
            continue;
        // The stored checksum is read in the region's byte order also when this calibration was
        // never attached to the description (which is what prepares the codec otherwise).
        region.prepareCodec(this);
        std::uint32_t computed = 0;
        const bool ok = computeChecksum(static_cast<std::int32_t>(i), computed);
        // A failed computation still compares its seed.
        if (!ok)
            computed = region.checksumType == Additive ? 0 : 0xFFFF;
        if (reduced(region.readChecksum(this)) != computed)
            return false;
    }
    return true;
}

void Calibration::updateChecksums()
{
    for (std::size_t i = 0; i < qin_->regionCount(); ++i) {
        Region& region = *qin_->regionAt(static_cast<std::int32_t>(i));
        if (!hasChecksum(region) || region.checksumWidth > 8)
            continue;
        region.prepareCodec(this);
        std::uint32_t computed = 0;
        if (!computeChecksum(static_cast<std::int32_t>(i), computed))
            continue;
        if (reduced(region.readChecksum(this)) != computed)
            region.writeChecksum(Number::fromUnsigned(computed, Number::U32), this);
    }
}

// ---------------------------------------------------------------------------------------------
// Log-map data

LogMapData* Calibration::findLogMapRecord(const LogMap* map)
{
    const auto found = logMapData_.find(map);
    return found == logMapData_.end() ? nullptr : &found->second;
}

LogMapData& Calibration::logMapDataFor(LogMap& map)
{
    auto found = logMapData_.find(&map);
    if (found != logMapData_.end())
        return found->second;
    LogMapData& record = logMapData_[&map];
    record.shape(map, this);
    return record;
}

LogMapData* Calibration::findLogMapData(const LogMap* constMap, std::int32_t x, std::int32_t y, std::size_t& cell)
{
    if (!constMap)
        return nullptr;
    auto* map = const_cast<LogMap*>(constMap);
    LogMapData* record = findLogMapRecord(map);
    if (!record) {
        LogMap* candidate = nullptr;
        bool exact = false;
        for (const auto& owned : ownedLogMaps_)
            if (owned.get() != map && owned->uuid == map->uuid) {
                candidate = owned.get();
                exact = candidate->settingsEqual(*map);
                break;
            }
        if (!candidate) {
            const String& name = map->name(nullptr);
            for (const auto& owned : ownedLogMaps_) {
                if (owned.get() == map)
                    continue;
                const String& ownedName = owned->name(nullptr);
                const auto& old = map->oldNames();
                if (ownedName != name && std::find(old.begin(), old.end(), ownedName) == old.end())
                    continue;
                if (owned->settingsEqual(*map)) {
                    candidate = owned.get();
                    exact = true;
                    break;
                }
                candidate = owned.get();
            }
        }
        record = &logMapData_[map];
        record->shape(*map, this);
        if (candidate) {
            if (LogMapData* theirs = findLogMapRecord(candidate)) {
                bool same = map->dimensionCount(this) == candidate->dimensionCount(this);
                for (std::uint32_t d = 0; same && d < map->dimensionCount(this); ++d) {
                    MetaObject* a = map->axis(static_cast<int>(d), this);
                    MetaObject* b = candidate->axis(static_cast<int>(d), this);
                    same = a && b && a->pointCount(this) == b->pointCount(this);
                }
                if (same && theirs->cellCount() == record->cellCount()) {
                    *record = *theirs;
                    if (exact)
                        logMapData_.erase(candidate);
                }
            }
        }
    }
    Map* base = map->mapBase();
    if (!base || x < 0 || y < 0)
        return nullptr;
    const std::uint32_t c1 = base->xAxis().count;
    const std::uint32_t c2 = base->yAxis().count;
    if (static_cast<std::uint32_t>(x) >= c1 || static_cast<std::uint32_t>(y) >= c2)
        return nullptr;
    const std::uint64_t index = std::uint64_t(static_cast<std::uint32_t>(x)) * c2 + static_cast<std::uint32_t>(y);
    // A stored count beyond the point count must not reach past the record.
    if (index >= record->cellCount())
        return nullptr;
    cell = static_cast<std::size_t>(index);
    return record;
}

bool Calibration::logMapCell(
    const LogMap* map, std::int32_t x, std::int32_t y, float* value, float* weight, std::uint8_t* state)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->cells.empty())
        return false;
    if (value)
        *value = record->cells[cell].value;
    if (weight)
        *weight = record->cells[cell].weight;
    if (state)
        *state = cell < record->state.size() ? record->state[cell] : 0;
    return true;
}

bool Calibration::logMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, Number& out)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->target.empty())
        return false;
    const std::uint64_t width = record->targetWidth;
    std::uint64_t word = 0;
    if (width == 1 || width == 2 || width == 3 || width == 4 || width == 8) {
        if ((cell + 1) * width > record->target.size())
            return false;
        for (std::uint64_t i = 0; i < width; ++i)
            word |= std::uint64_t(record->target[cell * width + i]) << (8 * i);
    }
    out = Number::fromBits(record->valueType, word);
    return true;
}

bool Calibration::logMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t& out)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->modMap.empty())
        return false;
    out = record->modMap[cell];
    return true;
}

bool Calibration::setLogMapCell(
    const LogMap* map, std::int32_t x, std::int32_t y, float value, float weight, std::uint8_t state)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->cells.empty() || record->state.empty())
        return false;
    std::uint8_t& held = record->state[cell];
    if (held & 0x80)
        return false;
    LogMapData::Cell& c = record->cells[cell];
    const bool valueChanged = std::isnan(value) || std::isnan(c.value) || c.value != value;
    const bool stateChanged = state != 127 && state != held;
    c.value = value;
    c.weight = weight;
    if (state != 127)
        held = state;
    if (valueChanged || stateChanged)
        logMapCellChanged.emit(map, x, y);
    return true;
}

bool Calibration::setLogMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, const Number& raw)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->target.empty())
        return false;
    const std::uint64_t width = std::min<std::uint64_t>(record->targetWidth, 8);
    if ((cell + 1) * record->targetWidth > record->target.size())
        return false;
    for (std::uint64_t i = 0; i < width; ++i)
        record->target[cell * record->targetWidth + i] = static_cast<std::uint8_t>(raw.payload() >> (8 * i));
    logMapCellChanged.emit(map, x, y);
    return true;
}

bool Calibration::setLogMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t value)
{
    std::size_t cell = 0;
    LogMapData* record = findLogMapData(map, x, y, cell);
    if (!record || record->modMap.empty())
        return false;
    record->modMap[cell] = value;
    logMapCellChanged.emit(map, x, y);
    return true;
}

} // namespace vorkcom
