// vorkcom::ICalibration, the calibration as the description items and its users see it: bytes of
// ECU memory read and written by location, change batches and the signals that announce changes,
// log-map data, checksums, output names, notes, the write filter and the signal of its end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "trelliq/ecu/com_code.h"
#include "trelliq/ecu/item_types.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/value/number.h"

namespace vorkcom {

/// One announced change.
struct ChangeDetail
{
    std::uint32_t address = 0;
    std::uint32_t byteCount = 0;
    std::uint32_t addressExtension = 0;

    friend bool operator==(const ChangeDetail&, const ChangeDetail&) = default;
};

using ChangeList = std::vector<ChangeDetail>;

/// Told of every value read through rawAt.
class ReadObserver
{
public:
    virtual ~ReadObserver() = default;
    virtual void valueRead(const EcuDataRef& location, bool inRegion) = 0;
};

/// Save results.
enum SaveResult : int {
    SaveOk = 0,
    SaveReadOnly = 3,
    SaveFailed = 4,
    SaveNotAbsolute = 5,
};

class ICalibration : public vork::RefCountedGuardedObject
{
public:
    /// What a write filter hands back: the value to write; both flags set refuse the write.
    struct FilterResult
    {
        vork::Number value;
        bool refused = false;
        bool refusalConfirmed = false;
    };
    using WriteFilter = std::function<FilterResult(const vork::Number&, MetaObject&, const ElementIndexes&)>;
    using TemplateReferences = std::map<std::int32_t, std::vector<vork::String>>;
    using Messages = std::vector<vork::String>;

    ICalibration() = default;
    /// Copies the generation counter and the write filter; the new signals call the same slots.
    ICalibration(const ICalibration& other);
    ICalibration& operator=(const ICalibration&) = delete;
    /// Emits destroyed with this calibration unless it is blocked.
    ~ICalibration() override;

    virtual Qin* qin() = 0;
    /// The calibration object behind the interface; none here.
    virtual ICalibration* calibrationObject() { return nullptr; }
    virtual std::int64_t auxiliaryValue() { return 0; }
    /// Announces every region from its start to its checksum's end as changed.
    virtual void markAllRegionsChanged() { }
    /// Writes the calibration to a file: 0 saved, 3 read-only file, 4 failed, 5 not an absolute path.
    virtual int saveToFile(const vork::String& path, Messages& messages);
    /// Writes the calibration into the buffer: 0 saved, 4 failed.
    virtual int saveToBuffer(std::vector<std::uint8_t>& buffer, Messages& messages);
    /// The bytes at the location (its byte count at most 8) and the flag of the first.
    virtual EcuRaw rawAt(const EcuDataRef& location, std::uint8_t* flag) = 0;
    /// The bytes at the location as first loaded.
    virtual EcuRaw referenceRawAt(const EcuDataRef& location) = 0;
    /// Writes the value's bytes; with a non-empty mask only the mask's bits change.
    virtual bool writeRawAt(
        const EcuDataRef& location, const EcuRaw& value, const EcuRaw& mask, std::uint8_t flag)
        = 0;
    /// Changes recorded until the matching endChanges are announced once.
    virtual void beginChanges() { }
    virtual void endChanges() { }
    virtual void updateChecksums() { }
    /// Copies the location's bytes (and their flags when flags is not null).
    virtual bool readBytes(const EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags) = 0;
    /// Writes the bytes with one flag for all; 127 leaves the flags as they are.
    virtual bool writeBytes(const EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag) = 0;
    /// Writes the bytes with one flag per byte.
    virtual bool writeBytesFlags(const EcuDataRef&, const std::uint8_t*, const std::uint8_t*) { return false; }
    virtual vork::String filePath() const { return vork::String(); }
    virtual void setFilePath(const vork::String&) { }
    /// Empties the list: a calibration lists nothing.
    virtual void listInto(std::vector<vork::String>& list) { list.clear(); }

    // Log-map data (false when the log map has no such data or the cell is outside it).
    virtual bool logMapCell(
        const LogMap* map, std::int32_t x, std::int32_t y, float* value, float* weight, std::uint8_t* state);
    virtual bool logMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, vork::Number& out);
    virtual bool logMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t& out);
    virtual bool setLogMapCell(
        const LogMap* map, std::int32_t x, std::int32_t y, float value, float weight, std::uint8_t state);
    virtual bool setLogMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, const vork::Number& raw);
    virtual bool setLogMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t value);

    virtual const TemplateReferences& templateReferences() const;
    virtual const vork::String& userScalarText() const;
    virtual void setUserScalarText(const vork::String&) { }
    virtual vork::String outputText(const vork::String& name) const;
    virtual vork::String outputNameAt(std::int32_t i) const;
    virtual vork::String outputTextAt(std::int32_t i) const;
    virtual std::int32_t outputNameCount() const { return 0; }
    virtual void setOutputName(const vork::String&, const vork::String&) { }
    virtual void removeOutputName(const vork::String&) { }
    virtual void clearOutputNames() { }
    virtual bool setNotes(const vork::String&) { return false; }
    virtual vork::String notes() const { return vork::String(); }
    virtual void applyUserScalars() { }
    virtual bool checksumsValid() { return false; }
    /// Queues a change of the location for the next announcement.
    virtual void recordChange(const EcuDataRef&) { }
    /// The checksum that region should hold (0xFFFFFFFF and false when it has none).
    virtual bool computeChecksum(std::int32_t region, std::uint32_t& out);
    /// The bytes of the reference copy; inRegion (when not null) tells whether a region holds them.
    virtual EcuRaw referenceRawAt2(const EcuDataRef& location, bool* inRegion);
    virtual void addReadObserver(ReadObserver*) { }
    virtual void removeReadObserver(ReadObserver*) { }
    /// The calibration as the concrete class, when it is one.
    virtual Calibration* asCalibration() { return nullptr; }
    /// A new calibration copied from this one; none here.
    virtual vork::RefCountedGuardedPtr<ICalibration> clone();

    /// The generation counter: 1 at creation, one more at every announced change.
    std::int32_t changeCount() const { return changeCount_; }
    void setWriteFilter(WriteFilter filter) { writeFilter_ = std::move(filter); }
    const WriteFilter& writeFilter() const { return writeFilter_; }

    vork::Signal<ICalibration*> destroyed;
    /// Changes inside the regions; an empty list: the user-scalar text or the output names.
    vork::Signal<const ChangeList&> regionsChanged;
    /// Changes outside the regions.
    vork::Signal<const ChangeList&> otherChanged;
    /// A cell of a log map's data changed (x, y).
    vork::Signal<const LogMap*, std::int32_t, std::int32_t> logMapCellChanged;

protected:
    void incrementChangeCount() { ++changeCount_; }

private:
    std::int32_t changeCount_ = 1;
    WriteFilter writeFilter_;
};

} // namespace vorkcom
