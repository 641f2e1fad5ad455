// vorkcom::EcuObject, the base of every item whose values live in ECU memory: the location of its
// first element, the layout of one element (width, sign, floating point, bit mask and shift, byte
// order, padding), view ranges and profiles; element addresses, raw reads, writes and steps
// through a calibration, overlaps, and the item's stored form.
#pragma once

#include <vector>

#include "trelliq/ecu/qin_item.h"
#include "vork/value/raw_field_layout.h"

namespace vorkcom {

/// A units text and the text stored after it.
struct UnitsPair
{
    vork::String units;
    vork::String second;

    /// From 3.24 both texts; 3.23 the first as a plain archive text; older files the first as a
    /// fixed field of 6 OEM characters. Loading an older file clears both first.
    void exchange(vork::Archive& archive);
};

class EcuObject : public QinItem
{
public:
    explicit EcuObject(Qin* qin = nullptr, const String& name = String());
    EcuObject(const EcuObject& other) = default;
    EcuObject& operator=(const EcuObject& other) = default;
    ~EcuObject() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    EcuObject* asEcuObject() override { return this; }
    std::uint32_t dimensionCount(ICalibration*) override { return 0; }
    /// The product of the point counts of the axes; 1 without axes.
    std::uint32_t pointCount(ICalibration* calibration) override;
    bool isWritable(ICalibration*) override { return !readOnly_; }
    MetaObject* axis(int number, ICalibration*) override { return axisObject(number); }
    /// Reads through the calibration given, else the Qin's; without one the status is 7 and the
    /// value empty.
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    Number readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration) override;
    /// Clamps, passes the write filter, encodes and writes with the item's bit mask; false without
    /// a calibration or when the filter refuses.
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toEngineering(
        const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) override;
    /// "0x" and two upper-case hexadecimal digits per byte of the value's type.
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    EcuDataRef elementAddress(const ElementIndexes& indexes, ICalibration* calibration) override;
    std::uint32_t rawType(ICalibration* calibration) override;
    bool isSingleBit(ICalibration* calibration) override;
    bool isReadOnly() override { return readOnly_; }
    bool isSigned() override { return signed_; }
    bool extraFlag() override { return extraFlag_; }
    bool isHidden() override { return hidden_; }
    std::uint16_t elementPadding() override { return elementPadding_; }
    bool usesAxisStride() override { return usesAxisStride_; }
    /// The Qin's enumeration at enumerationIndex, or null.
    Enumeration* enumeration(ICalibration* calibration) override;
    void prepareCodec(ICalibration* calibration) override;
    Number decodeRaw(const EcuRaw& raw) override;
    EcuRaw encodeRaw(const Number& value) override;
    void indicesOfAddress(std::uint32_t address, ElementIndexes& out, ICalibration* calibration) override;
    void indicesOfElement(std::int64_t element, ElementIndexes& out, ICalibration* calibration) override;
    std::uint32_t dataSize(ICalibration* calibration) override;
    bool matchesProfiles(const std::vector<std::int32_t>& selection) override;
    std::uint32_t dependencyCount(ICalibration* calibration) override = 0;
    MetaObject* getDependency(int number, ICalibration* calibration) override = 0;

    /// Both address ranges overlap and, when both items have a bit mask, the masks share a bit.
    virtual bool overlaps(EcuObject& other);
    virtual bool addressOverlaps(EcuObject& other);
    /// The item's stored form under the archive's format number.
    virtual void serialize(vork::Archive& archive);
    /// The data reference alone, in the com code forms of the format.
    virtual void serializeComCode(vork::Archive& archive);
    virtual std::int32_t enumerationIndex() { return -1; }
    virtual MetaObject* axisObject(int) { return nullptr; }
    /// The view range within the raw limits, converted; the engineering limits without one.
    virtual void viewLimits(Number* minimum, Number* maximum, ICalibration* calibration);

    /// The value limited to the range of the raw type and converted to it (not for doubles).
    Number clampRaw(const Number& value);
    /// The value masked and sign-extended by the raw codec, the type kept.
    Number signExtend(const Number& value) const { return codec_.signExtend(value); }
    /// The raw field of one element: the raw type's width, the item's bit mask and shift, and its
    /// kind (3 floating, 2 signed, 1 unsigned).
    vork::RawFieldLayout rawFieldLayout();
    void replaceProfile(std::int32_t oldIndex, std::int32_t newIndex);
    bool hasViewRange() const;
    void viewRange(Number* minimum, Number* maximum) const;
    /// Element 0's location with the size of all elements.
    EcuDataRef locationAndSize();
    /// The item's own byte order, else its region's, else the Qin's default.
    std::uint32_t byteOrderInEffect();
    /// The element number of the indexes, -1 when an index lies outside its axis.
    std::int64_t elementNumber(const ElementIndexes& indexes, ICalibration* calibration);

    EcuDataRef& dataRef() { return dataRef_; }
    const EcuDataRef& dataRef() const { return dataRef_; }
    void setElementPadding(std::uint16_t padding) { elementPadding_ = padding; }
    void setSigned(bool value) { signed_ = value; }
    void setReadOnly(bool value) { readOnly_ = value; }
    void setExtraFlag(bool value) { extraFlag_ = value; }
    void setHidden(bool value) { hidden_ = value; }
    bool isFloating() const { return floating_; }
    void setFloating(bool value) { floating_ = value; }
    bool isDiscrete() const { return discrete_; }
    void setDiscrete(bool value) { discrete_ = value; }
    void setUsesAxisStride(bool value) { usesAxisStride_ = value; }
    std::uint8_t endianMode() const { return endianMode_; }
    void setEndianMode(std::uint8_t mode) { endianMode_ = mode; }
    std::int16_t bitShift() const { return bitShift_; }
    void setBitShift(std::int16_t shift) { bitShift_ = shift; }
    std::vector<std::int32_t>& profileIndexes() { return profileIndexes_; }
    std::vector<std::uint8_t>& byteList() { return byteList_; }
    Number& validMinimum() { return validMinimum_; }
    Number& validMaximum() { return validMaximum_; }
    Number& viewMinimum() { return viewMinimum_; }
    Number& viewMaximum() { return viewMaximum_; }
    const RawCodec& codec() const { return codec_; }
    const EcuRaw& writeMask() const { return writeMask_; }
    /// Forgets the cached raw type (after a layout change).
    void clearRawType() { cachedRawType_ = 0; }

protected:
    /// The size of an axis in the element layout: its point count, or the stride it reserves when
    /// the item uses axis strides (carriers whose axes reserve one answer it).
    virtual std::uint32_t axisSize(int number, ICalibration* calibration);
    /// The minimum and maximum of the raw type, narrowed by the bit mask.
    void rawTypeLimits(Number& minimum, Number& maximum);

private:
    EcuDataRef dataRef_;
    std::uint16_t elementPadding_ = 0;
    bool signed_ = false;
    bool readOnly_ = false;
    bool extraFlag_ = false;
    bool hidden_ = false;
    bool floating_ = false;
    bool discrete_ = false;
    bool usesAxisStride_ = false;
    std::uint8_t endianMode_ = 0;
    std::int16_t bitShift_ = 0;
    std::vector<std::int32_t> profileIndexes_;
    std::vector<std::uint8_t> byteList_;
    Number validMinimum_;
    Number validMaximum_;
    Number viewMinimum_;
    Number viewMaximum_;
    std::uint32_t cachedRawType_ = 0;
    RawCodec codec_;
    EcuRaw writeMask_;
};

/// Exchanges a fixed text field of n characters in the OEM code page (zero-padded when written,
/// read up to the first zero byte).
void exchangeFixedText(vork::Archive& archive, vork::String& text, std::uint32_t n);

} // namespace vorkcom
