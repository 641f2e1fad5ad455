// The log records of a setup: which entries the display logs at which of its ten rates, each with
// the 16-bit code that tells the display what the entry is and how many bytes it takes. In device
// mode the build also marks the setup for the display: numbers on the logged CAN messages and CAN
// outputs, byte masks and rates on their sources, and hidden "LOG" gauges on screen 0.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trelliq/setup/value_interface.h"

class RecordTable
{
public:
    /// Samples per second of each bucket.
    static constexpr std::array<int, 10> kSamplesPerSecond { 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1 };
    /// Gauge code of the hidden log-marker gauges.
    static constexpr std::uint16_t kLogGaugeCode = 10;

    /// Finds the display node and screen 0. Throws vork::Exception "Could not find display node in
    /// setup" or "Could not find screen 0 in setup".
    explicit RecordTable(const SetupItemAdaptor& root);

    /// All passes in order: clearing, CAN, bus sources, analogue, speed, ZuRuR, GPS.
    void build();
    /// Device mode: removes the "LOG" gauges of screen 0 and the log index of CAN output sources.
    void clearLogMarks();
    void addCanEntries();
    void addBusSourceEntries();
    void addSourceEntries(std::uint16_t tid, std::uint16_t base, const SetupItemAdaptor& parent);
    void addZururEntries();
    void addGpsEntries();
    /// One entry when the source has a 1-byte rate and a 2-byte id.
    void addEntry(std::uint16_t base, SetupItemAdaptor& source);
    /// Older loggers: each CAN output source with a rate gets the code 0x0300 + its number, its number
    /// in VID_LOG_INDEX and a "LOG" gauge. The number has 8 bits: false when more than 256 sources
    /// are logged, and those beyond 256 are left out rather than given a number already in use.
    bool addCanOutputSources();
    /// Fills schedule and scheduleInterval from the buckets: per tick of scheduleInterval ms the codes
    /// due then and 0x00FF, over the shortest frame after which every bucket is due again, and 0xFFFF.
    void buildSchedule();
    /// Device mode: a hidden gauge on screen 0 that refers to the source's enabled output entry.
    void addLogGauge(std::uint16_t code, const SetupItemAdaptor& source);

    /// Bytes per sample of an entry: 1 to 8 for codes with a bit of 0x3000, else 2.
    static int bytesPerSample(std::uint16_t code);

    std::array<std::vector<std::uint16_t>, 10> buckets;
    std::map<std::uint16_t, std::string> names;
    std::map<std::uint16_t, std::uint8_t> rates;
    bool deviceMode = true;
    /// Filled by buildSchedule.
    std::vector<std::uint16_t> schedule;
    /// Milliseconds per tick of the schedule.
    std::uint16_t scheduleInterval = 0;
    /// Milliseconds between samples of each bucket.
    static constexpr std::array<int, 10> kPeriodMs { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 };

    const SetupItemAdaptor& displayNode() const { return display_; }
    const SetupItemAdaptor& screen0() const { return screen0_; }

private:
    void file(std::uint16_t code, std::uint8_t bucket, const std::string& name);

    SetupItemAdaptor root_;
    SetupItemAdaptor display_;
    SetupItemAdaptor screen0_;
    std::vector<SetupItemAdaptor> canOutputsWithIndex_;
};
