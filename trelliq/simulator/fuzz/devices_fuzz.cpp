// Fuzz target: arbitrary bytes from a simulated display fed to the GPS receiver (as serial data, in
// chunks whose sizes the input picks, with polls between them) and to the OBD-II responder (as 16-byte
// CAN frames) of a setup with two PID channels. Output stays bounded and nothing crashes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "trelliq/display/gps_receiver.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/simulator/obdii_responder.h"
#include "vork/undo/command_history.h"

namespace {

struct PidSetup
{
    PidSetup()
        : setup(SetupModel::createNew(8))
    {
        setup->setUndoHandler(&history);
        add("RPM", 0x0C, 0x7E0, 24);
        add("Speed", 0x0D, 0x7E1, 24);
    }
    void add(const char* name, std::uint8_t pid, std::uint16_t id, std::uint8_t startBit)
    {
        SetupItemPtr item = setup->addChannelUndoable(2, vork::String(name));
        if (!item)
            return;
        SetupUndoScope scope(*setup, vork::String("pid"));
        item->deleteValue(VID_EXT_CAN_OUTPUT);
        item->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>(id << 5));
        item->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, startBit);
        item->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 16);
        item->insertValueT<std::uint8_t>(VID_OBDII_PID, pid);
        // the document's channel model binds a channel to a new item; bind one only without it
        SetupChannel* channel = item->associatedChannel();
        if (!channel) {
            owned.push_back(std::make_unique<SetupChannel>(item, 1));
            channel = owned.back().get();
        }
        channel->setValue(vork::Variant(std::int64_t(1234)));
        channels.push_back(channel);
    }
    vork::CommandHistory history;
    std::shared_ptr<SetupModel> setup;
    std::vector<std::unique_ptr<SetupChannel>> owned;
    std::vector<SetupChannel*> channels;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PidSetup pids;

    std::uint32_t now = 0;
    SimulatedGpsReceiver gps([&now] { return now; });
    std::size_t at = 0;
    while (at < size) {
        const std::size_t chunk = std::min<std::size_t>(1 + data[at] % 64, size - at);
        gps.feed(data + at, chunk);
        at += chunk;
        now += 37;
        gps.tick();
        if (gps.takeTransmitted().size() > 4096)
            __builtin_trap(); // one chunk never makes that much output
    }

    ObdiiResponder responder;
    for (SetupChannel* channel : pids.channels)
        responder.addChannel(*channel);
    for (std::size_t offset = 0; offset + sizeof(CanFrameRecord) <= size; offset += sizeof(CanFrameRecord)) {
        CanFrameRecord frame;
        std::memcpy(&frame, data + offset, sizeof frame);
        responder.handleRequest(frame);
        if (responder.answerCount() > ObdiiResponder::queueCapacity)
            __builtin_trap();
    }
    while (responder.takeAnswer()) {
    }
    return 0;
}
