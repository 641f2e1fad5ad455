#include "trelliq/ecu/fixed_items.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

std::uint64_t EcuRegister::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<EcuRegister, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> EcuRegister::clone() const
{
    return std::make_unique<EcuRegister>(*this);
}

MetaObject* EcuValueItem::getDependency(int number, ICalibration* calibration)
{
    return number == 0 ? nameOptionItem(calibration) : nullptr;
}

void EcuValueItem::serialize(vork::Archive& archive)
{
    EcuObject::serialize(archive);
    archive.exchange(value_);
}

std::uint64_t EcuLogBuffer::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<EcuLogBuffer, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> EcuLogBuffer::clone() const
{
    return std::make_unique<EcuLogBuffer>(*this);
}

std::uint64_t EcuString::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<EcuString, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> EcuString::clone() const
{
    return std::make_unique<EcuString>(*this);
}

void EcuString::readText(String& out, const ElementIndexes&, std::uint8_t* status, ICalibration* calibration)
{
    out = String();
    ICalibration* used = calibrationOrCurrent(calibration);
    const EcuDataRef& where = dataRef();
    const std::uint32_t unit = where.byteCount;
    if (!used || where.address == kNoAddress || maxLength() == 0 || (unit != 1 && unit != 2))
        return;
    const std::uint32_t count = std::uint32_t(maxLength()) * unit;
    std::vector<std::uint8_t> bytes(count, 0);
    used->readBytes({ where.address, count, where.addressExtension }, bytes.data(), nullptr);
    if (unit == 1) {
        std::size_t end = 0;
        while (end < bytes.size() && bytes[end] != 0)
            ++end;
        out = String::fromUtf8(reinterpret_cast<const char*>(bytes.data()), end);
    } else {
        const bool bigEndian = byteOrderInEffect() == 2;
        std::u16string units;
        for (std::uint32_t i = 0; i + 1 < count; i += 2) {
            const char16_t c = bigEndian ? char16_t((bytes[i] << 8) | bytes[i + 1])
                                         : char16_t(bytes[i] | (bytes[i + 1] << 8));
            if (c == 0)
                break;
            units.push_back(c);
        }
        out = String(platform::codepage::fromUtf16(units));
    }
    if (status) {
        std::uint8_t first = 0;
        *status = 0;
        used->readBytes({ where.address, 1, where.addressExtension }, &first, status);
    }
}

bool EcuString::writeText(const String& text, const ElementIndexes&, std::uint8_t, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    const EcuDataRef& where = dataRef();
    const std::uint32_t unit = where.byteCount;
    if (!used || where.address == kNoAddress || maxLength() == 0 || (unit != 1 && unit != 2))
        return false;
    const std::uint32_t length = maxLength();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(length) * unit);
    if (unit == 1) {
        const std::string utf8 = vork::toUtf8(text);
        bytes.assign(utf8.begin(), utf8.begin() + std::min<std::size_t>(utf8.size(), length));
        bytes.resize(length, 0x20);
    } else {
        std::u16string units = platform::codepage::toUtf16(text.ToStdWstring());
        units.resize(std::min<std::size_t>(units.size(), length));
        units.resize(length, u' ');
        const bool bigEndian = byteOrderInEffect() == 2;
        for (char16_t c : units) {
            const auto high = static_cast<std::uint8_t>(c >> 8);
            const auto low = static_cast<std::uint8_t>(c);
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
    }
    return used->writeBytes({ where.address, length * unit, where.addressExtension }, bytes.data(), 127);
}

std::uint64_t SecurityChar::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<SecurityChar, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> SecurityChar::clone() const
{
    return std::make_unique<SecurityChar>(*this);
}

MetaObject* SecurityChar::getDependency(int number, ICalibration* calibration)
{
    return number == 0 ? nameOptionItem(calibration) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Region

std::uint64_t Region::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Region, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Region::clone() const
{
    return std::make_unique<Region>(*this);
}

EcuDataRef Region::elementAddress(const ElementIndexes& indexes, ICalibration*)
{
    const std::uint32_t i = indexes.count > 0 ? static_cast<std::uint32_t>(indexes.at[0]) : 0;
    return { startAddress + i * elementSize, elementSize, static_cast<std::uint16_t>(page) };
}

void Region::prepareCodec(ICalibration*)
{
    if (checksumWidth == 0)
        return;
    checksumCodec_
        = RawCodec::make(static_cast<int>(checksumWidth), static_cast<int>(byteOrderInEffect()), 0, 0, 1);
}

bool Region::contains(std::uint32_t address) const
{
    return size != 0 && startAddress <= address && address < checksumAddress + checksumWidth;
}

std::uint32_t Region::byteOrderInEffect() const
{
    if (byteOrder != 0)
        return byteOrder;
    return qin() ? qin()->defaultByteOrder : 0;
}

Number Region::readChecksum(ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return Number();
    const EcuRaw raw
        = used->rawAt({ checksumAddress, checksumWidth, static_cast<std::uint16_t>(checksumPage) }, nullptr);
    return checksumCodec_.decode(raw, checksumWidth);
}

bool Region::writeChecksum(const Number& value, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return false;
    const EcuRaw raw = checksumCodec_.encode(value, checksumWidth);
    return used->writeRawAt(
        { checksumAddress, checksumWidth, static_cast<std::uint16_t>(checksumPage) }, raw, EcuRaw(), 127);
}

// ---------------------------------------------------------------------------------------------
// Category and profile

std::uint64_t Category::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Category, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Category::clone() const
{
    return std::make_unique<Category>(*this);
}

MetaObject* Category::getDependency(int number, ICalibration* calibration)
{
    if (number < 0)
        return nullptr;
    if (number == 0)
        return nameOptionItem(calibration);
    if (number == 1)
        return parentCategory >= 0 && qin() ? qin()->categoryAt(parentCategory) : nullptr;
    throw std::out_of_range("Category::getDependency");
}

std::uint64_t Profile::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Profile, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Profile::clone() const
{
    return std::make_unique<Profile>(*this);
}

} // namespace vorkcom
