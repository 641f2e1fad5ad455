// Fuzz target: arbitrary bytes read as the stored form of an ECU item (options, channels, strings,
// the log buffer, registers, security characteristics) at any description version, inside a Qin
// with an enumeration, a user scalar and a calibration; then every conversion, text, step and limit
// of the item, a write, and the item saved and read again.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tests/memory_calibration.h"
#include "vork/base/exception.h"
#include "vork/stream/archive.h"

using namespace vorkcom;
using vork::Number;
using vork::String;

namespace {

// Fills the qin with one object of each sort that a stored item may refer to, so that references
// read from the fuzz bytes have something to resolve to. It runs before the item under test is
// placed.
void buildQin(Qin& qin)
{
    auto e = std::make_unique<Enumeration>(nullptr, "Modes");
    // The three entries differ in form: one unsigned value, a pair of signed numbers, and a
    // double. An empty second Number leaves an entry with its first number alone.
    e->entries = { { "Off", Number::fromUnsigned(0, Number::U8), Number() },
        { "Range", Number::fromSigned(10, Number::S32), Number::fromSigned(20, Number::S32) },
        { "Real", Number::fromDouble(2.5), Number() } };
    qin.addEnumeration(std::move(e));
    auto u = std::make_unique<UserScalar>(nullptr, "Scaled");
    u->setScale(Number::fromDouble(1.8));
    u->setShift(Number::fromDouble(32));
    u->setActive();
    qin.addUserScalar(std::move(u));
    auto o = std::make_unique<Option>(nullptr, "Selector");
    // Address 0x10 is the byte the entry point sets to 1 in the calibration.
    o->dataRef() = { 0x10, 1, 0 };
    o->setEnumerationIndex(0);
    qin.addOption(std::move(o));
    auto r = std::make_unique<Region>(nullptr, "Data");
    r->size = 0x1000;
    r->startAddress = 0x1000;
    // The checksum takes the last two bytes of the region: 0x1000 + 0x1000 - 2 = 0x1FFE.
    r->checksumAddress = 0x1FFE;
    r->checksumWidth = 2;
    r->byteOrder = 2;
    qin.addRegion(std::move(r));
    // 0x1010 lies inside the region and inside the 64 bytes the entry point fills from 0x1000.
    qin.addChannel(std::make_unique<Parameter>(nullptr, "Target")).dataRef() = { 0x1010, 2, 0 };
}

// Gives a default-built item of the chosen kind. Kinds 0 to 2 append a new object to the qin at
// each call, while 3 and 4 return the same member of the qin each time. For the last kind the
// caller's loose pointer owns the item and must outlive its use.
EcuObject* placeItem(Qin& qin, int kind, std::unique_ptr<EcuObject>& loose)
{
    switch (kind) {
    case 0:
        return &qin.addOption(std::make_unique<Option>());
    case 1:
        return &qin.addChannel(std::make_unique<Parameter>());
    case 2:
        return &qin.addString(std::make_unique<EcuString>());
    case 3:
        return &qin.logBuffer;
    case 4:
        return &qin.registers[2];
    default:
        loose = std::make_unique<SecurityChar>(&qin);
        return loose.get();
    }
}

// Results are thrown away; what counts is that the calls return. A std::domain_error may leave
// this function part way through, and the caller accepts that.
void exercise(EcuObject& item, ecutest::MemoryCalibration& calibration)
{
    item.prepareCodec(&calibration);
    Number low, high;
    // All three calls are given the same two variables, so the probes below use what is in them
    // after the last call.
    item.rawLimits(&low, &high, {}, nullptr);
    item.engineeringLimits(&low, &high, {}, nullptr);
    item.viewLimits(&low, &high, nullptr);
    item.dataSize(nullptr);
    item.locationAndSize();
    item.isInRegion(nullptr);
    item.isSingleBit(nullptr);
    for (std::uint32_t i = 0; i < item.dependencyCount(nullptr); ++i)
        item.getDependency(static_cast<int>(i), nullptr);
    std::uint8_t status = 0;
    const Number raw = item.readRaw({}, &status, nullptr);
    // Besides the item's own value and limits, the probes hold a negative integer and a fraction,
    // which need not fit the type the item stores.
    const Number probes[] = { raw, low, high, Number::fromSigned(-1, Number::S32), Number::fromDouble(0.5) };
    String text;
    for (const Number& r : probes) {
        const Number value = item.toEngineering(r, {}, nullptr);
        item.rawToText(text, r, {}, -1, nullptr);
        item.rawToText(text, r, {}, 3, nullptr);
        bool ok = false;
        // Feeds the text just made back through the parser. Neither ok nor the returned value is
        // checked, so a text that does not parse is no failure.
        item.textToRaw(text, {}, &ok, nullptr);
        item.engineeringToText(text, value, {}, 2, nullptr);
        item.toRaw(value, {}, nullptr);
        item.stepRaw(r, 1, {}, nullptr);
        item.stepRaw(r, -3, {}, nullptr);
        Number out;
        item.resolution(out, r, {}, nullptr);
    }
    // Steps may walk up to 65535 raw units each: two are enough.
    Number out;
    item.stepEngineering(out, item.toEngineering(raw, {}, nullptr), 1, {}, nullptr);
    item.stepEngineering(out, item.toEngineering(high, {}, nullptr), -2, {}, nullptr);
    item.decimalPlaces(nullptr);
    item.widestText(text, -1, nullptr);
    // The writes use what the item itself gave: first the raw value read above, then the text read
    // back after that write.
    item.writeRaw(raw, {}, 0, nullptr);
    item.readText(text, {}, &status, nullptr);
    item.writeText(text, {}, 0, nullptr);
    item.referencedItem(nullptr);
    ElementIndexes indexes;
    // Three bytes past the start may fall within an element, on a later one or beyond the item,
    // depending on its size.
    item.indicesOfAddress(item.dataRef().address + 3, indexes, nullptr);
    item.elementAddress(ElementIndexes::of(2), nullptr);
}

} // namespace

// The first byte picks a format from 0 to 39, the second the kind and two flags, and the rest is
// the record. For example 0xC4 is 196, and 196 % 6 gives kind 4 with both flags set. The low six
// bits reach every kind whatever the flags are.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int format = data[0] % 40;
    const int kind = data[1] % 6;
    Qin qin;
    buildQin(qin);
    qin.rawEnumerations = (data[1] & 0x80) != 0;
    qin.defaultByteOrder = (data[1] & 0x40) ? 2 : 1;
    ecutest::MemoryCalibration calibration(&qin);
    calibration.set(0x10, { 1 });
    calibration.set(0x1000, std::vector<std::uint8_t>(64, 0x5A));
    qin.setCalibration(&calibration);
    // Declared after the qin, so a loose item that was given the qin's address is destroyed before
    // it.
    std::unique_ptr<EcuObject> loose;
    EcuObject* item = placeItem(qin, kind, loose);

    std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    vork::Archive in(&stream, vork::ArchiveLoad);
    // The format is set by hand on each archive here, and the two later ones must use the same
    // number for the saved bytes to be read as they were written.
    in.setFormatNumber(format);
    try {
        item->serialize(in);
    } catch (const std::exception&) {
        return 0; // a short or malformed record
    }
    // Only std::domain_error is absorbed, and the item is still saved afterwards. Any other
    // exception leaves the target and is reported as a failure.
    try {
        exercise(*item, calibration);
    } catch (const std::domain_error&) {
        // an element wider than eight bytes
    }
    std::ostringstream saved;
    try {
        vork::Archive out(&saved, 0);
        out.setFormatNumber(format);
        item->serialize(out);
    } catch (const vork::ArchiveException&) {
        return 0; // an old com code form that cannot hold the size
    }
    std::istringstream again(saved.str());
    vork::Archive reread(&again, vork::ArchiveLoad);
    reread.setFormatNumber(format);
    std::unique_ptr<EcuObject> spare;
    // Not guarded by a try: a record the item wrote itself has to read back without throwing. The
    // values are not compared with the first item.
    placeItem(qin, kind, spare)->serialize(reread);
    return 0;
}
