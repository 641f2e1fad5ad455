// The two CAN ports: CanSim drives one through the host, CanBusMgr keeps each bus's status, routes
// received frames to the outputs registered for them, queues and sends frames, and polls ECUs with
// OBD-II requests (service 0x01 parameters, service 0x22 data identifiers), reassembling their
// multi-frame answers.
//
// Identifiers come in two forms: the controller's register word (setup image and registrations) and
// the plain identifier (frames on the host interface), extended ones marked with kExtendedMark.
#pragma once

#include "displaysim/can_hal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace displaysim {

class Output;

/// A CAN controller of the simulator: every operation goes to the host.
class CanSim final : public CanHAL
{
public:
    explicit CanSim(std::uint16_t bus);

    void configure(std::uint16_t value) override;
    void reserved(std::uint32_t) override { }
    void transmit(std::uint32_t id, const std::uint8_t* data, std::uint8_t length) override;
    std::uint8_t status() override;
    bool readyToSend() override;
    void recover() override { }
    std::uint8_t receive(std::uint8_t* buffer) override;
    std::uint32_t extIdFromReg(std::uint32_t word) const override { return canExtIdFromReg(word); }
    std::uint32_t stdIdFromReg(std::uint16_t word) const override { return canStdIdFromReg(word); }
    bool matchExt(std::uint32_t id, std::uint32_t filter, std::uint32_t mask) const override;
    bool matchStd(std::uint32_t id, std::uint16_t filter, std::uint16_t mask) const override;
    std::uint32_t maskExt(std::uint32_t id, std::uint32_t mask) const override;
    std::uint32_t maskStd(std::uint32_t id, std::uint16_t mask) const override;

private:
    std::uint16_t bus_ = 0;
    std::uint8_t lastLength_ = 0;
};

/// A receive or transmit registration.
struct CanEntry
{
    static constexpr std::uint16_t kNoItem = 0xFFFF;

    std::vector<Output*> outputs;
    std::vector<std::uint16_t> roles;
    bool hasTxData = false;
    bool queued = false;
    bool oneShot = false;
    std::uint32_t id = 0; ///< plain identifier
    bool isStandard = true;
    std::uint8_t txData[8] = {};
    std::uint8_t rxData[8] = {};
    bool hasRxData = false;
    std::uint32_t rxTime = 0;
    std::uint8_t length = 8;
    std::uint16_t itemId = kNoItem;
    std::uint32_t lastSent = 0;
    std::uint32_t period = 0;
    std::uint8_t mode = 0;
};

/// One OBD-II request in a request list.
struct CanRequest
{
    std::uint16_t stdReg = 0;
    std::uint32_t extReg = 0;
    std::uint8_t kind = 0; ///< 0 standard, 1 extended
    std::uint8_t pid = 0;
    std::uint16_t item = 0;
    std::uint8_t mode = 0;
    bool answered = false;
    std::uint32_t answeredTime = 0;
    std::int32_t references = 0;
};

/// busStatus bits.
enum CanBusStatus : std::uint16_t {
    BusNoDriver = 0x0001,
    BusOff = 0x0002,
    BusTxTimeout = 0x0004,
    BusWarning = 0x0008,
    BusNotAcknowledged = 0x0010,
    BusTooManyMessages = 0x0020,
    BusRxTimeout = 0x0040,
};

class CanBusMgr
{
public:
    static constexpr int kBuses = 2;
    static constexpr int kLists = 4;
    static constexpr int kQueueLimit = 25;
    static constexpr std::uint32_t kRequestInterval = 200;
    static constexpr std::uint32_t kAnsweredHold = 2000;
    static constexpr std::uint32_t kActivityTimeout = 3000;

    /// Creates the drivers from the connection types and installs the receive handler.
    CanBusMgr(const std::array<std::uint8_t, kBuses>& connectionTypes, const std::array<CanPortConfig, kBuses>& ports);
    ~CanBusMgr();
    CanBusMgr(const CanBusMgr&) = delete;
    CanBusMgr& operator=(const CanBusMgr&) = delete;

    /// Every 5 ms: reads each controller's status.
    void pollStatus();
    /// Every main-loop pass: the activity time-outs and the bus-off state.
    void checkActivity();

    // Registrations; identifiers in register form, extended when `extended`. False for a port above 1
    // or without a controller.
    bool addReceiver(Output* output, std::uint32_t idReg, bool extended, int port, std::uint16_t role,
        std::int32_t item, std::uint8_t mode);
    bool removeReceiver(Output* output, std::uint32_t idReg, bool extended, int port, std::int32_t item, std::uint8_t mode);
    bool addRequest(Output* output, std::uint32_t idReg, bool extended, std::uint8_t pid, int list, int port,
        std::uint16_t role, std::uint16_t dataId, std::uint8_t mode, std::uint8_t dataLength);
    bool removeRequest(Output* output, std::uint32_t idReg, bool extended, std::uint8_t pid, int list, int port,
        std::uint16_t dataId, std::uint8_t mode);
    /// Queues a one-shot frame while at most 25 are queued.
    bool sendFrame(Output* output, std::uint32_t idReg, bool extended, int port, const std::uint8_t* data,
        std::uint8_t length);
    bool setPeriodic(std::uint32_t idReg, bool extended, int port, const std::uint8_t* data, std::uint8_t length,
        std::uint32_t periodMs);
    bool removePeriodic(std::uint32_t idReg, bool extended, int port);

    // Timed work.
    /// Every millisecond: the head of each queue goes out once its spacing passed.
    void sendQueued(std::uint32_t now);
    /// Every 5 ms: periodic frames that are due join their queue.
    void queuePeriodic(std::uint32_t now);
    /// Every 5 ms (and at once after a complete answer): the next request of each port.
    void pollRequests(std::uint32_t now, bool force);

    /// The receive handler.
    void onFrame(std::uint16_t port, std::uint32_t id);

    void setReceiveMask(int port, std::uint32_t mask);
    void removeEntry(int port, std::size_t slot);

    std::uint16_t busStatus(int bus) const { return buses_[bus].busStatus; }
    CanHAL* driver(int bus) const { return buses_[bus].driver.get(); }
    std::size_t queueLength(int bus) const { return buses_[bus].queue.size(); }
    const std::vector<CanRequest>& requests(int bus, int list) const { return buses_[bus].lists[list].requests; }
    std::size_t receiveSlots(int bus) const { return buses_[bus].rx.size(); }
    const CanEntry* receiveEntry(int bus, std::size_t slot) const { return buses_[bus].rx[slot].get(); }
    bool frameReceived(int bus) const { return buses_[bus].frameReceived; }

private:
    struct RequestList
    {
        std::vector<CanRequest> requests;
        std::size_t cursor = 0;
    };

    struct Reassembly
    {
        std::int32_t remaining = 0;
        std::int32_t framesExpected = 0;
        std::int32_t item = -1;
        std::int32_t itemLength = 0;
        std::int32_t itemRemaining = 0;
        std::int32_t chunk = 0;
        std::int32_t chunkFill = 0;
        std::uint8_t buffer[8] = {};
        bool service22 = false;
    };

    struct Bus
    {
        std::uint16_t busStatus = 0;
        bool txMark = false;
        bool rxMark = false;
        std::uint32_t lastTxMs = 0;
        std::uint32_t lastRxMs = 0;
        std::uint8_t controllerStatus = 0;
        std::unique_ptr<CanHAL> driver;
        std::array<std::uint32_t, 8> obdResponseIds {};
        std::vector<std::unique_ptr<CanEntry>> rx;
        std::vector<std::unique_ptr<CanEntry>> tx;
        std::deque<CanEntry*> queue;
        std::vector<std::unique_ptr<CanEntry>> oneShots;
        std::uint32_t lastQueuedSend = 0;
        std::uint32_t spacing = 0;
        std::uint32_t receiveMask = 0;
        std::array<RequestList, kLists> lists;
        bool requestsActive = false;
        std::uint8_t singleObdEcu = 0;
        std::uint8_t loadEnabled = 0;
        std::array<std::int32_t, 8> ecuAddresses {};
        std::uint32_t requestTime = 0;
        std::uint32_t expectedResponse = 0;
        std::uint32_t flowControlId = 0;
        std::array<Reassembly, 8> reassembly {};
        std::array<std::map<std::uint16_t, std::uint8_t>, 8> dataLengths {};
        bool frameReceived = false;
    };

    Bus* usable(int port);
    std::uint32_t plainId(std::uint32_t idReg, bool extended) const;
    CanEntry* findReceiver(Bus& bus, std::uint32_t id, std::int32_t item, std::uint8_t mode, std::size_t from = 1);
    CanEntry* addReceiverEntry(Bus& bus, std::uint32_t id, bool standard, std::int32_t item, std::uint8_t mode);
    bool queueOneShot(Bus& bus, std::uint32_t id, bool standard, const std::uint8_t* data, std::uint8_t length);
    void unqueue(Bus& bus, CanEntry* entry);
    /// The response identifier of a request identifier.
    std::uint32_t responseOf(const CanRequest& request) const;
    std::uint32_t requestIdOf(const CanRequest& request) const;
    /// The ECU index of a response identifier (-1 when none can be had); `assign` takes a free place
    /// for a new extended address.
    int ecuIndex(Bus& bus, std::uint32_t id, bool assign);
    /// Takes (or, with peek, only looks at) the next request of the cursor chain.
    CanRequest* nextRequest(Bus& bus, std::uint32_t now, bool peek);
    void pollPort(int port, std::uint32_t now, bool force);
    void transport(int port, std::uint32_t id, const std::uint8_t* data);
    void deliverItem(Bus& bus, std::uint32_t id, const Reassembly& r, bool fromExpected);

    std::array<Bus, kBuses> buses_;
};

/// The request-engine receive handler: hands a frame to the firmware's bus manager.
void canFrameArrived(std::uint16_t port, std::uint16_t frame, std::uint32_t id);

/// Data length of a service 0x01 parameter.
std::uint8_t obdParameterLength(std::uint8_t pid);

} // namespace displaysim
