// What a read gives, held byte for byte: for every corpus LDF file, every fixture and a table of
// faulty texts, the open's result, the error with its code and line, the CAN view and the whole
// written text are the ones recorded in tests/data/read_results. A change to the reader that alters
// any of them (a lost object, another message, another line) fails here.
// QOR_RECORD_READ_RESULTS=<folder> writes the results of this build into that folder instead.
#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/write_manager.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ldf_writer.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A valid file that each faulty case edits at one place.
constexpr const char* kBase = "LIN_description_file;\n"
                              "LIN_protocol_version = \"2.1\";\n"
                              "LIN_language_version = \"2.1\";\n"
                              "LIN_speed = 19.2 kbps;\n"
                              "Nodes {\n"
                              "  Master: M, 5 ms, 0.1 ms;\n"
                              "  Slaves: S1, S2;\n"
                              "}\n"
                              "Signals {\n"
                              "  Sig1: 8, 0, S1, M;\n"
                              "  Sig2: 4, 1, M, S1, S2;\n"
                              "  Wide: 12, 0x7FF, S2, M;\n"
                              "}\n"
                              "Frames {\n"
                              "  F1: 16, S1, 2 {\n"
                              "    Sig1, 0;\n"
                              "  }\n"
                              "  F2: 0x11, M {\n"
                              "    Sig2, 0;\n"
                              "    Wide, 4;\n"
                              "  }\n"
                              "}\n"
                              "Schedule_tables {\n"
                              "  T1 {\n"
                              "    F1 delay 10 ms;\n"
                              "    F2 delay 10.5 ms;\n"
                              "  }\n"
                              "}\n"
                              "Signal_encoding_types {\n"
                              "  E1 {\n"
                              "    logical_value, 0, \"off\";\n"
                              "    physical_value, 1, 254, 0.5, -10, \"V\";\n"
                              "  }\n"
                              "}\n"
                              "Signal_representation {\n"
                              "  E1: Sig1, Wide;\n"
                              "}\n";

struct Case
{
    const char* name;
    const char* from; ///< the text of kBase that the case replaces (empty: the base itself)
    const char* to;
};

const Case kCases[] = {
    { "base", "", "" },
    { "missing_semicolon", "  Sig1: 8, 0, S1, M;\n", "  Sig1: 8, 0, S1, M\n" },
    { "unknown_keyword", "Signals {", "Signalz {" },
    { "undefined_publisher", "  Sig2: 4, 1, M, S1, S2;", "  Sig2: 4, 1, Nobody, S1, S2;" },
    { "undefined_signal_in_frame", "    Wide, 4;", "    Narrow, 4;" },
    { "duplicate_signal", "  Wide: 12,", "  Sig1: 12," },
    { "undefined_frame_in_table", "    F2 delay 10.5 ms;", "    F9 delay 10.5 ms;" },
    { "signal_beyond_frame", "    Wide, 4;", "    Wide, 60;" },
    { "unexpected_character", "  Slaves: S1, S2;", "  Slaves: S1, $S2;" },
    { "sign_alone", "    F1 delay 10 ms;", "    F1 delay - 10 ms;" },
    { "unclosed_string", "logical_value, 0, \"off\";", "logical_value, 0, \"off;" },
    { "unclosed_comment", "Frames {", "/* Frames {" },
    { "comments_and_hex", "  Sig1: 8, 0, S1, M;", "  // first\n  Sig1: 0x8, 0x00, S1, M; /* two\n lines */" },
    { "undefined_representation", "  E1: Sig1, Wide;", "  E2: Sig1, Wide;" },
    { "too_large_number", "  Sig1: 8, 0, S1, M;", "  Sig1: 8, 99999999999999999999, S1, M;" },
    { "truncated", "Signal_representation {\n  E1: Sig1, Wide;\n}\n", "Signal_representation {\n  E1: Sig1," },
    { "empty", "", "" },
};

// A file large enough that the reader's tables grow and its storage takes many blocks: thousands of
// names, long lists, every kind of number.
std::string largeText()
{
    std::string text = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
                       "LIN_speed = 19.2 kbps;\nNodes {\n  Master: Main_Controller, 5 ms, 0.1 ms;\n  Slaves:";
    constexpr int kSlaves = 15, kSignals = 3000, kFrames = 59, kEncodings = 40, kTables = 30, kEntries = 120;
    auto slave = [](int i) { return "Slave_Node_" + std::to_string(100 + i); };
    auto signal = [](int i) { return "Signal_Long_Name_" + std::to_string(10000 + i); };
    auto frame = [](int i) { return "Frame_Of_Data_" + std::to_string(i); };
    for (int i = 0; i < kSlaves; ++i)
        text += (i ? ", " : " ") + slave(i);
    text += ";\n}\nSignals {\n";
    for (int i = 0; i < kSignals; ++i) {
        const int bits = 1 + i % 16;
        const std::string publisher = i % 3 ? slave(i % kSlaves) : "Main_Controller";
        text += "  " + signal(i) + ": " + std::to_string(bits) + ", " + (i % 2 ? "0x" : "")
            + std::to_string(i % (bits < 8 ? 2 : 200)) + ", " + publisher + ", " + slave((i + 1) % kSlaves)
            + (i % 4 ? ", Main_Controller" : "") + ";\n";
    }
    text += "}\nFrames {\n";
    for (int f = 0; f < kFrames; ++f) {
        text += "  " + frame(f) + ": " + std::to_string(f) + ", " + (f % 3 ? slave(f % kSlaves) : "Main_Controller")
            + ", 8 {\n";
        for (int k = 0, offset = 0; k < 6; ++k) {
            const int i = f * 6 + k;
            text += "    " + signal(i) + ", " + std::to_string(offset) + ";\n";
            offset += 1 + i % 16;
            if (offset > 48)
                break;
        }
        text += "  }\n";
    }
    text += "}\nSchedule_tables {\n";
    for (int t = 0; t < kTables; ++t) {
        text += "  Table_Number_" + std::to_string(t) + " {\n";
        for (int e = 0; e < kEntries; ++e)
            text += "    " + frame((t + e) % kFrames) + " delay " + std::to_string(5 + e % 7) + (e % 5 ? " ms;\n" : ".5 ms;\n");
        text += "  }\n";
    }
    text += "}\nSignal_encoding_types {\n";
    for (int c = 0; c < kEncodings; ++c) {
        text += "  Encoding_Type_" + std::to_string(c) + " {\n";
        for (int v = 0; v < 6; ++v)
            text += "    logical_value, " + std::to_string(v) + ", \"value number " + std::to_string(v) + "\";\n";
        text += "    physical_value, 6, 250, 0." + std::to_string(1 + c % 9) + ", -" + std::to_string(c) + ", \"unit\";\n  }\n";
    }
    text += "}\nSignal_representation {\n";
    for (int c = 0; c < kEncodings; ++c) {
        text += "  Encoding_Type_" + std::to_string(c) + ":";
        for (int i = c; i < kSignals; i += kEncodings * 3)
            text += (i == c ? " " : ", ") + signal(i);
        text += ";\n";
    }
    return text + "}\n";
}

// The size and a 64-bit FNV-1a digest of a text too long to keep whole.
std::string digest(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char line[64];
    std::snprintf(line, sizeof line, "%zu bytes, digest %016llx\n", text.size(), static_cast<unsigned long long>(hash));
    return line;
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = 0; !what.empty() && (at = text.find(what, at)) != std::string::npos;
         at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

class LdfReadResults : public ::testing::Test
{
protected:
    void SetUp() override { folder = qor::testing::scratchFolder(); }

    // Everything the read of path gives, with the file's own path written as <file>.
    std::string result(const fs::path& path)
    {
        SigbaseDatabase::GetLastDbError()->Reset();
        // A manager of its own: no message of an earlier read is left in it.
        SigbaseWriteManager manager { static_cast<void*>(nullptr) };
        const char* name = nullptr;
        const std::string alias = "Read" + std::to_string(++count);
        const SigbaseError status = manager.OpenDatabase(path.string().c_str(), &name, alias.c_str(), 0);
        const V_last_db_error& error = *SigbaseDatabase::GetLastDbError();
        const char* info = manager.GetInfoStringLastDBError();
        std::string text = "open " + std::to_string(status) + "\nerror code " + std::to_string(error.GetErrorCode())
            + " line " + std::to_string(error.GetErrorLine()) + "\ninfo " + (info ? info : "(none)") + "\n";
        if (status == kSigbaseOk) {
            SigbaseDatabase* db = manager.ListFindDatabase(name);
            if (db && db->GetDBType() == 1) {
                const auto& lin = static_cast<const LINdbDatabase&>(*db);
                zorov_lin::TextOut whole;
                VLDFWriter(lin).WriteAll(whole);
                text += "status " + std::to_string(lin.GetDbStatus()) + "\n-- view\n" + dbtest::dumpDatabase(lin)
                    + "-- text\n" + whole.text();
            }
            manager.CloseDatabase(name, false);
        }
        return replaced(replaced(text, path.string(), "<file>"), path.filename().string(), "<file>");
    }

    // Compares with the recorded result of the name, or records it when asked to.
    void expectRecorded(const std::string& name, const std::string& actual)
    {
        if (const char* out = std::getenv("QOR_RECORD_READ_RESULTS")) {
            fs::create_directories(out);
            std::ofstream(fs::path(out) / (name + ".txt"), std::ios::binary) << actual;
            return;
        }
        const fs::path recorded = fs::path(QOR_TEST_DATA) / "read_results" / (name + ".txt");
        ASSERT_TRUE(fs::exists(recorded)) << recorded;
        EXPECT_EQ(actual, qor::testing::readFile(recorded)) << name;
    }

    platform::ui::ScriptedUi ui;
    fs::path folder;
    int count = 0;
};

TEST_F(LdfReadResults, EveryCorpusFileAndFixtureReadsAsRecorded)
{
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& [prefix, root] : { std::pair<std::string, fs::path>("corpus_", fs::path(QOR_SHARED_TESTDATA) / "ldf"),
             std::pair<std::string, fs::path>("fixture_", fs::path(QOR_TEST_DATA) / "ldf") }) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ldf")
                files.emplace_back(prefix + entry.path().stem().string(), entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 14u);
    for (const auto& [name, path] : files) {
        SCOPED_TRACE(name);
        // A copy under a fixed name, so that the name in a message does not depend on the folder.
        const fs::path copy = folder / path.filename();
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        expectRecorded(name, result(copy));
    }
}

TEST_F(LdfReadResults, EveryFaultyTextReadsAsRecorded)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text = kBase;
        if (std::string(c.name) == "empty") {
            text.clear();
        } else if (*c.from) {
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, std::string(c.from).size(), c.to);
        }
        const fs::path path = folder / (std::string(c.name) + ".ldf");
        dbtest::writeText(path, text);
        expectRecorded(std::string("text_") + c.name, result(path));
    }
}

TEST_F(LdfReadResults, ALargeFileReadsAsRecorded)
{
    const std::string text = largeText();
    ASSERT_GT(text.size(), 200000u);
    const fs::path path = folder / "large.ldf";
    dbtest::writeText(path, text);
    const std::string whole = result(path);
    // The head shows at once whether the file opened; the digest holds the rest.
    ASSERT_EQ(whole.rfind("open 0\nerror code 0 line 0\ninfo (none)\nstatus 0\n", 0), 0u) << whole.substr(0, 300);
    expectRecorded("large_digest", digest(whole));
    // The same file once more in the same process: storage kept from the first read changes nothing.
    expectRecorded("large_digest", digest(result(path)));
}

} // namespace
