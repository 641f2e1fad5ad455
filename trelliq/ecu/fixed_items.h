// The members that every ECU description has (registers, the log buffer, strings, security
// characteristics and their group), regions of ECU memory, categories and profiles.
#pragma once

#include "trelliq/ecu/ecu_object.h"

namespace vorkcom {

/// One of the six registers: a plain located item without dependencies.
class EcuRegister : public EcuObject
{
public:
    using EcuObject::EcuObject;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    int kind() override { return KindRegister; }
    std::uint32_t dependencyCount(ICalibration*) override { return 0; }
    MetaObject* getDependency(int, ICalibration*) override { return nullptr; }
};

/// A located item with one 16-bit value, stored after the item's fields.
class EcuValueItem : public EcuObject
{
public:
    using EcuObject::EcuObject;
    std::uint32_t dependencyCount(ICalibration*) override { return 1; }
    /// Dependency 0 is the name option.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    void serialize(vork::Archive& archive) override;

    std::uint16_t value() const { return value_; }
    void setValue(std::uint16_t value) { value_ = value; }

private:
    std::uint16_t value_ = 0;
};

/// The log buffer; its 16-bit value is only stored.
class EcuLogBuffer : public EcuValueItem
{
public:
    using EcuValueItem::EcuValueItem;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    EcuLogBuffer* asEcuLogBuffer() override { return this; }
    int kind() override { return KindLogBuffer; }
};

/// A text in ECU memory: maxLength characters, UTF-8 for one-byte elements, UTF-16 for two-byte
/// elements (big-endian when the item's byte order is 2).
class EcuString : public EcuValueItem
{
public:
    using EcuValueItem::EcuValueItem;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    EcuString* asEcuString() override { return this; }
    int kind() override { return KindString; }
    /// The text up to its first zero unit; empty without a calibration, an address or a length.
    /// The status is the flag of the first byte.
    void readText(
        String& out, const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    /// Pads with spaces or cuts to maxLength units and writes every byte with the flag left as it
    /// is; false without a calibration, an address or a length.
    bool writeText(const String& text, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;

    std::uint16_t maxLength() const { return value(); }
    void setMaxLength(std::uint16_t length) { setValue(length); }
};

/// A security characteristic of the ECU.
class SecurityChar : public EcuObject
{
public:
    using EcuObject::EcuObject;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    int kind() override { return KindNoGroup; }
    std::uint32_t dependencyCount(ICalibration*) override { return 1; }
    MetaObject* getDependency(int number, ICalibration* calibration) override;
};

/// The group object of the security characteristics.
class Security
{
public:
    int kind() const { return KindSecurity; }
    std::uint64_t value = 0;
};

/// A block of ECU memory whose contents a calibration holds, with its checksum.
class Region : public QinItem
{
public:
    using QinItem::QinItem;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Region* asRegion() override { return this; }
    int kind() override { return KindNoGroup; }
    std::uint32_t rawType(ICalibration*) override { return 0; }
    /// Element i lies at startAddress + i x elementSize in the region's page.
    EcuDataRef elementAddress(const ElementIndexes& indexes, ICalibration* calibration) override;
    /// Builds the checksum's codec when the region has a checksum.
    void prepareCodec(ICalibration* calibration) override;

    /// startAddress <= address < checksumAddress + checksumWidth (32-bit), and the region is not
    /// empty.
    bool contains(std::uint32_t address) const;
    std::uint32_t byteOrderInEffect() const;
    /// The checksum read through the calibration given, else the Qin's.
    Number readChecksum(ICalibration* calibration);
    /// Writes the checksum with the flags of its bytes left as they are.
    bool writeChecksum(const Number& value, ICalibration* calibration);

    std::uint32_t size = 0;
    std::uint32_t startAddress = 0;
    std::uint32_t elementSize = 1;
    std::uint32_t page = 0;
    std::uint32_t checksumAddress = 0xFFFFFFFFu;
    std::uint32_t checksumWidth = 0;
    std::uint32_t checksumPage = 0;
    std::uint32_t writeMode = 0; ///< 5: the calibration does not keep the data
    std::uint32_t checksumType = 0; ///< 0 additive, 1 CRC, 2 in the next region, 3 none
    std::uint32_t byteOrder = 0; ///< 0: the Qin's default

    const RawCodec& checksumCodec() const { return checksumCodec_; }

private:
    RawCodec checksumCodec_;
};

/// A category of the description's item tree.
class Category : public QinItem
{
public:
    using QinItem::QinItem;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Category* asCategory() override { return this; }
    int kind() override { return KindCategory; }
    std::uint32_t rawType(ICalibration*) override { return vork::Number::U32; }
    std::uint32_t dependencyCount(ICalibration*) override { return 2; }
    /// 0 the name option, 1 the parent category; above 1 std::out_of_range.
    MetaObject* getDependency(int number, ICalibration* calibration) override;

    String text;
    std::int32_t parentCategory = -1;
};

class Profile : public QinItem
{
public:
    using QinItem::QinItem;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Profile* asProfile() override { return this; }
    int kind() override { return KindProfile; }
    std::uint32_t rawType(ICalibration*) override { return 0; }
};

} // namespace vorkcom
