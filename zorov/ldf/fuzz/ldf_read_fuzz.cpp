// Fuzz target: any bytes are read as an LDF text, first as the database import reads it (errors go
// to a writer), then as the converter reads it, converting what parses to DBC text; no error logs.
#include "zorov/core/dbc_reader.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/write_interface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class StringSink final : public zorov_ldf::OutputSink
{
public:
    void write(const std::string& part) override { text += part; }
    std::string text;
};

// Takes every call as the database writer would (no DBC text), and keeps nothing.
class DiscardingWriter final : public zorov_ldf::VWriteInterface
{
public:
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name
        = sig_db_register_memory_text(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = "DMP::LDF::" + name.substr(5);

    zorov_ldf::SetDatabaseWriterFactory(
        [](const zorov_ldf::WriterSetup&) { return std::make_unique<DiscardingWriter>(); });
    if (zorov_ldf::ParseFile(path.c_str()) == 0)
        zorov_ldf::PrintDB("Zurividid", "Korvid");
    zorov_ldf::SetDatabaseWriterFactory(nullptr);

    // Most inputs fail: no error log for each.
    zorov_ldf::SetErrorLogs(false);
    if (zorov_ldf::ParseFile(path.c_str()) == 0) {
        StringSink sink;
        zorov_ldf::PrintDBToSink(&sink, "Korvid");
    }
    sig_db_unregister_memory_text(name);
    return 0;
}
