// Fuzz target: arbitrary bytes opened as a store, then the completion pass that runs on every setup a
// user opens, once for each display type and for records with every input and feature.
#include <cstdint>
#include <memory>
#include <vector>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup_builder.h"

namespace {

std::vector<std::unique_ptr<DisplayModelInfo>> makeRecords()
{
    std::vector<std::unique_ptr<DisplayModelInfo>> records;
    for (std::int16_t code = -1; code <= 18; ++code) {
        records.push_back(std::make_unique<DisplayModelInfo>());
        records.back()->init(code);
    }
    for (std::int16_t code : { 1, 3, 8 }) {
        auto all = std::make_unique<DisplayModelInfo>();
        all->init(code);
        all->analogueInputs = 12;
        all->speedInputs = 3;
        all->thermocoupleInput = 5;
        all->batteryInput = 3;
        all->internalTemperatureInput = 4;
        all->hasNoCanPage = all->hasButtons = all->hasTripComputer = all->hasEthernet = true;
        all->hasTextMessages = all->hasScreenSelector = all->hasGps = true;
        all->flags.fill(true);
        records.push_back(std::move(all));
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::unique_ptr<DisplayModelInfo>> records = makeRecords();
    std::vector<std::uint8_t> bytes(data, data + size);
    for (const auto& record : records) {
        Calbrin5::LegacySession session;
        if (!session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok())
            return 0;
        try {
            SetupBuilder(session, EQUIP_VX24, *record).addPredefined();
            SetupBuilder(session, EQUIP_VX24, *record).addPredefined();
        } catch (const vork::Exception&) {
            // a store that refuses a new gauge or output item: reported, not a fault
        }
    }
    return 0;
}
