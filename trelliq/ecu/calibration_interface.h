// vorkcom::ICalibration, the calibration as the description items see it: the bytes of ECU memory
// read and written by location, the write filter, the generation counter and the signal of its end.
#pragma once

#include <cstdint>
#include <functional>

#include "trelliq/ecu/com_code.h"
#include "trelliq/ecu/item_types.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/value/number.h"

namespace vorkcom {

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

    ICalibration() = default;
    ICalibration(const ICalibration& other);
    ICalibration& operator=(const ICalibration&) = delete;
    /// Emits destroyed with this calibration unless it is blocked.
    ~ICalibration() override;

    virtual Qin* qin() = 0;
    /// The calibration as the concrete class, when it is one.
    virtual Calibration* asCalibration() { return nullptr; }
    /// The bytes at the location (its byte count at most 8) and the flag of the first.
    virtual EcuRaw rawAt(const EcuDataRef& location, std::uint8_t* flag) = 0;
    /// The bytes at the location as first loaded.
    virtual EcuRaw referenceRawAt(const EcuDataRef& location) = 0;
    /// Writes the value's bytes; with a non-empty mask only the mask's bits change.
    virtual bool writeRawAt(
        const EcuDataRef& location, const EcuRaw& value, const EcuRaw& mask, std::uint8_t flag)
        = 0;
    /// Copies the location's bytes (and their flags when flags is not null).
    virtual bool readBytes(const EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags) = 0;
    /// Writes the bytes with one flag for all; 127 leaves the flags as they are.
    virtual bool writeBytes(const EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag) = 0;

    /// The generation counter: 1 at creation, one more at every announced change.
    std::int32_t changeCount() const { return changeCount_; }
    void setWriteFilter(WriteFilter filter) { writeFilter_ = std::move(filter); }
    const WriteFilter& writeFilter() const { return writeFilter_; }

    vork::Signal<ICalibration*> destroyed;

protected:
    void incrementChangeCount() { ++changeCount_; }

private:
    std::int32_t changeCount_ = 1;
    WriteFilter writeFilter_;
};

} // namespace vorkcom
