// What the timing-analysis tests share: a network model of plain nodes and a run prepared from it.
#pragma once

#include "editor/busload/busload_computation.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace editor::testing {

// A model of nodes without control units and the given messages (node index = sender).
struct ModelBuilder
{
    VBusloadNetworkModel model;
    explicit ModelBuilder(int nodes)
    {
        for (int i = 0; i < nodes; ++i)
            model.AddNodeInfo(reinterpret_cast<VNodeAd*>(static_cast<std::intptr_t>(0x1000 + i)), nullptr,
                static_cast<std::int16_t>(i), "N" + std::to_string(i), "");
    }
    ModelBuilder& Message(const std::string& name, std::uint32_t id, std::uint32_t cycle, std::uint16_t sender,
        std::set<std::uint16_t> receivers, int type = kBusloadPeriodic, unsigned dlc = 8, bool standard = true)
    {
        VBusloadMessageInfo info;
        info.name = name;
        info.key = standard ? id << 19 : id * 2 + 1;
        info.cycleTime = cycle;
        info.type = type;
        info.sender = sender;
        info.receivers = std::move(receivers);
        info.dlc = dlc;
        info.standard = standard;
        model.messages.push_back(info);
        return *this;
    }
};

struct BusloadRun
{
    VBusloadComputation computation{ nullptr, nullptr };
    std::vector<VBusloadMessageResult> results;
    VBusloadSimInput input;
    std::string status;
    int code = -1;
};

inline void prepare(BusloadRun& run, ModelBuilder& builder, const VBusloadOptions& options, bool stuffing = true)
{
    run.code = run.computation.PrepareModel(builder.model, options, stuffing, run.status, run.results, run.input);
}

} // namespace editor::testing
