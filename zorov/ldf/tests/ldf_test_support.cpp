/*
 * Feeds LDF text to the library without a file on disk and gathers what the run gives. MemoryText
 * registers the text and builds the path that ParseFile reads it by; parseRecorded and convert
 * each hold one for the length of their run. parseRecorded registers a factory whose writer
 * appends the errors to the result and resets that factory afterwards, while convert prints a
 * parsed database into a string.
 */
#include "ldf_test_support.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/write_interface.h"

#include <gtest/gtest.h>

#include <memory>

namespace ldf_test {

using namespace zorov_ldf;

namespace {

class RecordingWriter final : public VWriteInterface
{
public:
    explicit RecordingWriter(std::vector<Report>& reports)
        : mReports(reports)
    {
    }
    void DBWriteBeginFrameDefinition(Symbol*, int, Symbol*, int, const std::string&) override { }
    void DBWriteError(const std::string& message, int line, const std::string& token, int kind) override
    {
        mReports.push_back({ message, line, token, kind });
    }

private:
    // Refers to the caller's vector, so the reports outlive the writer; the vector must exist as
    // long as the writer does.
    std::vector<Report>& mReports;
};

class StringSink final : public OutputSink
{
public:
    void write(const std::string& text) override { this->text += text; }
    std::string text;
};

} // namespace

MemoryText::MemoryText(std::string_view text)
    : mName(sig_db_register_memory_text(text))
{
    // Drops the first five characters of the registered name and puts the path prefix in their
    // place; substr throws for a name shorter than five.
    mPath = "DMP::LDF::" + mName.substr(5);
}

MemoryText::~MemoryText()
{
    sig_db_unregister_memory_text(mName);
}

Parsed parseRecorded(std::string_view text)
{
    MemoryText memory(text);
    Parsed parsed;
    // The lambda captures the local parsed by reference, so the factory must be reset before this
    // function returns.
    SetDatabaseWriterFactory(
        [&](const WriterSetup&) { return std::make_unique<RecordingWriter>(parsed.reports); });
    parsed.errors = ParseFile(memory.path().c_str());
    cleanupRun();
    SetDatabaseWriterFactory(nullptr);
    return parsed;
}

Conversion convert(std::string_view text)
{
    MemoryText memory(text);
    Conversion conversion;
    conversion.parseErrors = ParseFile(memory.path().c_str());
    // After a parse error printResult keeps its -1 and dbc stays empty.
    if (conversion.parseErrors == 0) {
        StringSink sink;
        conversion.printResult = PrintDBToSink(&sink, "Korvid");
        conversion.dbc = sink.text;
    }
    conversion.messages = RunMessages();
    return conversion;
}

std::string baseLdf()
{
    return "LIN_description_file;\n" // 1
           "LIN_protocol_version = \"2.1\";\n" // 2
           "LIN_language_version = \"2.1\";\n" // 3
           "LIN_speed = 19.2 kbps;\n" // 4
           "Nodes {\n" // 5
           "  Master: M, 5 ms, 0.1 ms;\n" // 6
           "  Slaves: S1, S2;\n" // 7
           "}\n" // 8
           "Signals {\n" // 9
           "  Sig1: 8, 0, S1, M;\n" // 10
           "  Sig2: 4, 1, M, S1, S2;\n" // 11
           "}\n" // 12
           "Frames {\n" // 13
           "  F1: 16, S1, 2 {\n" // 14
           "    Sig1, 0;\n" // 15
           "  }\n" // 16
           "  F2: 17, M {\n" // 17
           "    Sig2, 0;\n" // 18
           "  }\n" // 19
           "}\n" // 20
           "Schedule_tables {\n" // 21
           "  T1 {\n" // 22
           "    F1 delay 10 ms;\n" // 23
           "    F2 delay 10 ms;\n" // 24
           "  }\n" // 25
           "}\n"; // 26
}

std::string edited(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "not unique: " << from;
    // Without a match the expectation has failed and the text comes back unchanged; replace at
    // npos would throw.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace ldf_test
