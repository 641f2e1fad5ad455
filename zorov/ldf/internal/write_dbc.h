// The writer that turns a conversion run into DBC text: LIN roles, versions, timing, addresses,
// initial values and schedule tables become attributes; LIN 2.x elements without a DBC form are left out.
#pragma once

#include "zorov/ldf/internal/write_interface.h"

namespace zorov_ldf {

class VWriteDBC final : public VWriteInterface
{
public:
    VWriteDBC() = default;
    ~VWriteDBC() override;
    void DBWriteDBHeader(const std::string& manufacturer) override;
    void DBWriteBeginFrameDefinition(
        Symbol* frame, int id, Symbol* publisher, int size, const std::string& text) override;
    void DBWriteNodeAttributes(const VGIdentifier* node, const VGStringOrFloat* protocol, const VGInt* nad,
        const VGProduct_id* productId, const VGIdentifier* responseError, const VGIntegerOrReal* p2Min,
        const VGIntegerOrReal* stMin, const VGInt* initialNad, const VGIntegerOrReal* nAsTimeout,
        const VGIntegerOrReal* nCrTimeout, const VGFault_state_signals_defList* faultStateSignals,
        const VGIntegerOrReal* responseTolerance) override;
    void DBWriteEventTriggeredFrame(
        const std::string& name, int id, int length, const OptionalText& table) override;
    /// Kept as a record and written out at DBWriteFile where its name stays as it is.
    void DBWriteScheduleEntry(int table, int entry, int frameId, float delay) override;

private:
    /// The definition line of LinNodeProtocolVersion with its range.
    std::string protocolDefinition() const;
    /// Widens that range, in the text already written, so that it holds version.
    void coverProtocol(float version);

    float mLowestProtocol = 1.2f;
    float mHighestProtocol = 2.0f;
    std::size_t mProtocolRangeAt = 0; ///< where the definition line starts in the definitions
};

} // namespace zorov_ldf
