// Fuzz target: any bytes are read as an LDF text by the reader and by the table-driven parser it
// replaced; the error count, the parse tree, the DBC text, the message log and each error report
// (text, line, token, kind) must be the same, or the target aborts with both outcomes. The tree-less
// reader is read beside the reader the same way, without the parse tree.
#include "reference_parser.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_reader.h"
#include "zorov/ldf/internal/write_interface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class StringSink final : public zorov_ldf::OutputSink
{
public:
    void write(const std::string& part) override { text += part; }
    std::string text;
};

// Keeps each error report as one line, and nothing else.
class ReportWriter final : public zorov_ldf::VWriteInterface
{
public:
    explicit ReportWriter(std::string& reports)
        : mReports(reports)
    {
    }
    void DBWriteBeginFrameDefinition(
        zorov_ldf::Symbol*, int, zorov_ldf::Symbol*, int, const std::string&) override
    {
    }
    void DBWriteError(const std::string& message, int line, const std::string& token, int kind) override
    {
        mReports
            += message + " | " + std::to_string(line) + " | " + token + " | " + std::to_string(kind) + "\n";
    }

private:
    std::string& mReports;
};

std::string outcome(int (*parser)(zorov_ldf::ParseContext&), const std::string& path, bool tree = true)
{
    zorov_ldf::fault::useParser(parser);
    std::string all;
    const int errors = zorov_ldf::ParseFile(path.c_str());
    all += "errors " + std::to_string(errors) + "\n" + (tree ? zorov_ldf::PrintParseTree() : std::string());
    if (errors == 0) {
        StringSink sink;
        all += "printed " + std::to_string(zorov_ldf::PrintDBToSink(&sink, "Korvid")) + "\n" + sink.text;
    }
    all += zorov_ldf::RunMessages();
    zorov_ldf::cleanupRun();

    std::string reports;
    zorov_ldf::SetDatabaseWriterFactory(
        [&](const zorov_ldf::WriterSetup&) { return std::make_unique<ReportWriter>(reports); });
    all += "recorded " + std::to_string(zorov_ldf::ParseFile(path.c_str())) + "\n";
    zorov_ldf::cleanupRun();
    zorov_ldf::SetDatabaseWriterFactory(nullptr);
    zorov_ldf::fault::useParser(nullptr);
    return all + reports;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name
        = sig_db_register_memory_text(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = "DMP::LDF::" + name.substr(5);
    zorov_ldf::SetErrorLogs(false);
    const std::string reference = outcome(zorov_ldf::runReferenceLdfParser, path);
    const std::string reader = outcome(zorov_ldf::runLdfReader, path);
    const std::string treeReader = outcome(zorov_ldf::runLdfReader, path, false);
    const std::string treeLess = outcome(zorov_ldf::runTreeLessLdfReader, path, false);
    sig_db_unregister_memory_text(name);
    if (reader != reference) {
        std::fprintf(stderr,
            "the reader differs from the reference parser\n--- reference\n%s\n--- reader\n%s\n",
            reference.c_str(), reader.c_str());
        std::abort();
    }
    if (treeLess != treeReader) {
        std::fprintf(stderr,
            "the tree-less reader differs from the reader\n--- reader\n%s\n--- tree-less\n%s\n",
            treeReader.c_str(), treeLess.c_str());
        std::abort();
    }
    return 0;
}
