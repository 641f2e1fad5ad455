// A database writer for the LDF benchmarks that takes the calls of the passes as the database
// import's writer would (no DBC text) and keeps nothing: the parse and the passes without the LIN
// objects.
#pragma once

#include "zorov/ldf/internal/write_interface.h"

namespace bench {

class DiscardingWriter final : public zorov_ldf::VWriteInterface
{
public:
    // Like the import's writer: the texts only the DBC operations use are not made.
    DiscardingWriter() { mWritesText = false; }
    void DBWriteDBHeader(const std::string&) override { }
    void DBWriteProtocolVersion(const std::string&) override { }
    void DBWriteLanguageVersion(const std::string&) override { }
    void DBWriteSpeedDefinition(double) override { }
    void DBWriteMasterNode(zorov_ldf::Symbol*, float, float, const zorov_ldf::VGJ2602_frame_factors*) override
    {
    }
    void DBWriteSlaveNode(zorov_ldf::Symbol*) override { }
    void DBWriteBeginSignalDefinition(zorov_ldf::Symbol*, int, int, zorov_ldf::Symbol*,
        const zorov_ldf::VGSignal_byte_array_defList*) override
    {
    }
    void DBWriteSubscriber(zorov_ldf::Symbol*) override { }
    void DBWriteBeginFrameDefinition(
        zorov_ldf::Symbol*, int, zorov_ldf::Symbol*, int, const std::string&) override
    {
    }
    void DBWriteFrameSignal(zorov_ldf::Symbol*, int, const std::string&, float, float) override { }
    void DBWriteBeginScheduleTable(zorov_ldf::Symbol*, int) override { }
    void DBWriteFrameAttributeDefinition(const std::string&, float, float, float) override { }
    void DBWriteFrameAttributeValue(int, const std::string&, float) override { }
    void DBWriteDiagnosticAddress(zorov_ldf::Symbol*, int) override { }
    void DBWriteDiagnosticFrames() override { }
    void DBWriteValueDescription(int, const std::string&, const std::string&) override { }
    int DBWriteFile() override { return 0; }
    void DBWriteStatistics() override { }
};

} // namespace bench
