// What the gateway queries of the database give: routes between the networks of a vehicle through a
// gateway control unit, the candidate gateway signals and their display rows.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace editor {

class VSgbDatabase;
class VVehicleAd;
class VNetworkAd;
class VNodeAd;
class VControlUnitAd;
class VSignalAd;

/// Vehicle; second network; the gateway's node on it; the gateway; first network; its node there.
struct VSgbGatewayRoute
{
    VVehicleAd* vehicle = nullptr;
    VNetworkAd* secondNetwork = nullptr;
    VNodeAd* secondNode = nullptr;
    VControlUnitAd* controlUnit = nullptr;
    VNetworkAd* firstNetwork = nullptr;
    VNodeAd* firstNode = nullptr;
};

/// A signal the gateway's node receives on one network and its other node transmits on another.
struct VSgbGatewaySignalCandidate
{
    VSignalAd* signal = nullptr;
    VNetworkAd* receivingNetwork = nullptr;
    VNodeAd* receivingNode = nullptr;
    VControlUnitAd* controlUnit = nullptr;
    VNetworkAd* sendingNetwork = nullptr;
    VNodeAd* sendingNode = nullptr;
};

/// One row of the vehicle's gateway signal list: receiving networks, receiving nodes, receiving
/// messages, control units, sending nodes, sending messages.
struct VSgbGatewaySignalRow
{
    VSignalAd* signal = nullptr;
    VNetworkAd* sendingNetwork = nullptr;
    std::array<std::string, 6> texts;
};

/// The candidates of one vehicle, computed at construction; plain pointers, no references.
class VSgbGatewaySignalCandidates
{
public:
    VSgbGatewaySignalCandidates(const VVehicleAd& vehicle, const VSgbDatabase& database);

    const std::vector<VSgbGatewaySignalCandidate>& GetCandidates() const { return mCandidates; }
    /// One row per signal and sending network (the first candidate of each pair), in pointer order.
    std::vector<VSgbGatewaySignalRow>& BuildRows(std::vector<VSgbGatewaySignalRow>& rows) const;
    /// The six texts of the candidates of the signal and sending network; names joined by "; ".
    std::array<std::string, 6> GetEntryTexts(const VSignalAd& signal, const VNetworkAd& sendingNetwork) const;

private:
    const VSgbDatabase& mDatabase;
    std::vector<VSgbGatewaySignalCandidate> mCandidates;
};

} // namespace editor
