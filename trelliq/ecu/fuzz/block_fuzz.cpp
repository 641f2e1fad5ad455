// Fuzz target: arbitrary bytes loaded as a calibration block (store form or old style) for a small
// description with regions, checksums and log maps. Loading either throws a calibration error or
// gives a calibration that saves and loads again; a calibration already held never changes; a store
// form whose identity does not match is also read straight into a fresh calibration.
#include <cstdint>
#include <cstring>
#include <vector>

#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/calibration_block.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tables.h"

using namespace vorkcom;
using vork::String;

namespace {

vork::RefCountedGuardedPtr<Qin> buildQin()
{
    vork::RefCountedGuardedPtr<Qin> qin(new Qin);
    qin->name = "FUZZECU";
    qin->identity = defaultIdentity("FUZZECU", "v1.00");
    struct Spec
    {
        const char* name;
        std::uint32_t start, size, width, type;
    } specs[] = { { "A", 0x100, 16, 0, 2 }, { "B", 0x200, 24, 2, 0 }, { "C", 0x300, 12, 2, 1 },
        { "D", 0x400, 8, 0, 3 } };
    for (const Spec& s : specs) {
        auto region = std::make_unique<Region>(nullptr, String(s.name));
        region->startAddress = s.start;
        region->size = s.size;
        region->checksumWidth = s.width;
        region->checksumAddress = s.start + s.size - s.width;
        region->checksumType = s.type;
        qin->addRegion(std::move(region));
    }
    qin->regionAt(3)->writeMode = 5;
    auto channel = std::make_unique<Parameter>(nullptr, String("Lambda"));
    channel->dataRef() = { 0x120, 4, 0 };
    qin->addChannel(std::move(channel));
    for (int i = 0; i < 2; ++i) {
        auto map = std::make_unique<Map>(nullptr, String(i ? "M1" : "M0"));
        map->xAxis().count = 2 + i;
        map->yAxis().count = 3;
        qin->addMap(std::move(map));
        LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String(i ? "L1" : "L0")));
        logMap.mapBaseIndex = i;
        logMap.logParamIndex = i ? 0 : -1;
        logMap.useModMap = i == 1;
    }
    return qin;
}

struct Held
{
    vork::RefCountedGuardedPtr<Qin> qin = buildQin();
    vork::RefCountedGuardedPtr<Calibration> calibration;
    std::vector<std::uint8_t> saved;

    Held()
    {
        calibration = vork::RefCountedGuardedPtr<Calibration>(new Calibration(*qin));
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint8_t b = static_cast<std::uint8_t>(i * 7);
            calibration->writeBytes({ 0x100 + i, 1, 0 }, &b, 1);
        }
        calibration->setLogMapCell(qin->logMapAt(0), 1, 2, 4.5f, 1.0f, 3);
        calibration->setNotes("held");
        ICalibration::Messages messages;
        calibration->saveToBuffer(saved, messages);
    }
};

void checkLoaded(Calibration& loaded, Qin& qin)
{
    std::vector<std::uint8_t> again;
    ICalibration::Messages messages;
    if (loaded.saveToBuffer(again, messages) != SaveOk)
        __builtin_trap();
    auto back = Calibration::load(again.data(), again.size(), qin, messages);
    if (!back)
        __builtin_trap();
    for (std::size_t r = 0; r < qin.regionCount(); ++r)
        if (back->regionBytes(r) != loaded.regionBytes(r))
            __builtin_trap();
    loaded.checksumsValid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Held held;
    // The bytes on the heap, exactly as long as the input, so a read past them is caught.
    std::vector<std::uint8_t> block(data, data + size);
    ICalibration::Messages messages;
    try {
        auto loaded = Calibration::load(block.data(), block.size(), *held.qin, messages);
        checkLoaded(*loaded, *held.qin);
    } catch (const CalibrationException&) {
    }
    try {
        CalibrationBlock reader(block.data(), block.size());
        if (reader.isStoreForm()) {
            vork::RefCountedGuardedPtr<Calibration> fresh(new Calibration(*held.qin));
            fresh->loadBlock(reader, messages);
            checkLoaded(*fresh, *held.qin);
        }
    } catch (const CalibrationException&) {
    }
    std::vector<std::uint8_t> now;
    held.calibration->saveToBuffer(now, messages);
    if (now != held.saved)
        __builtin_trap();
    return 0;
}
