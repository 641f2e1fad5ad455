// The converter entry: files and memory texts, error counts, the error log with its source context,
// the owner-only log file, and runs that start fresh.
#include "ldf_test_support.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/declarations.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/message_log.h"
#include "zorov/ldf/text_source.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ldf_test::baseLdf;
using ldf_test::edited;
using namespace zorov_ldf;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const std::string kErrorOnLine3
    = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_speed = 19.2 kbps;\n";

// The error block for kErrorOnLine3, written by hand from the log format.
const std::string kErrorBlock = "\nError Line 3 :: parse error, expecting `TOKEN_LIN_language_version'\n"
                                "Characters read : >>LIN_speed<<\n"
                                "Error context: \n"
                                "Line -1 >>\t\n"
                                "Line 0 >>\t\n"
                                "Line 1 >>\tLIN_description_file;\n"
                                "Line 2 >>\tLIN_protocol_version = \"2.1\";\n"
                                "Line 3 >>\tLIN_speed\n"
                                "Line 3 >>\t      ^^^\n";

fs::path writeLdf(const std::string& text)
{
    const fs::path path = qor::testing::scratchFolder() / "in.ldf";
    qor::testing::writeFile(path, text);
    return path;
}

// The error logs in the temporary folder.
std::vector<fs::path> errorLogs()
{
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(std::getenv("TMPDIR"))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("linconvErrorLog"))
            logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

void removeErrorLogs()
{
    for (const fs::path& log : errorLogs())
        fs::remove(log);
}

TEST(LdfConverter, ErrorGoesToTheLogWithItsContext)
{
    removeErrorLogs();
    const fs::path file = writeLdf(kErrorOnLine3);
    EXPECT_EQ(ParseFile(file.string().c_str()), 2);
    EXPECT_TRUE(contains(RunMessages(), kErrorBlock)) << RunMessages();
    ASSERT_EQ(errorLogs(), std::vector<fs::path> { fs::path(ErrorLogPath()) });
    EXPECT_EQ(qor::testing::readFile(ErrorLogPath()), kErrorBlock);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(ErrorLogPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Every run with errors has an error log of its own in the user's temporary folder; a run without
// errors leaves none, and a new run forgets the log of the last one.
TEST(LdfConverter, EachFailedRunHasAnErrorLogOfItsOwn)
{
    removeErrorLogs();
    const fs::path folder = std::getenv("TMPDIR");
    ASSERT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    const fs::path first = ErrorLogPath();
    ASSERT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    const fs::path second = ErrorLogPath();
    EXPECT_NE(first, second);
    for (const fs::path& log : { first, second }) {
        SCOPED_TRACE(log.string());
        EXPECT_EQ(log.parent_path(), folder);
        const std::string name = log.filename().string();
        EXPECT_TRUE(name.starts_with("linconvErrorLog-") && name.ends_with(".txt")) << name;
        EXPECT_EQ(name.size(), std::string("linconvErrorLog-XXXXXX.txt").size());
        EXPECT_EQ(qor::testing::readFile(log), kErrorBlock);
    }
    const fs::path out = qor::testing::scratchFolder() / "out.dbc";
    ASSERT_EQ(ParseFile((fs::path(QOR_TEST_DATA) / "worked_outline.ldf").string().c_str()), 0);
    EXPECT_EQ(ErrorLogPath(), "");
    ASSERT_EQ(PrintDB(out.string().c_str(), "Korvid"), 0);
    EXPECT_EQ(ErrorLogPath(), "");
    EXPECT_EQ(errorLogs().size(), 2u);
    removeErrorLogs();
}

TEST(LdfConverter, ErrorLogsCanBeTurnedOff)
{
    removeErrorLogs();
    SetErrorLogs(false);
    EXPECT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    SetErrorLogs(true);
    EXPECT_TRUE(contains(RunMessages(), kErrorBlock));
    EXPECT_EQ(ErrorLogPath(), "");
    EXPECT_TRUE(errorLogs().empty());
    EXPECT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    EXPECT_EQ(errorLogs().size(), 1u);
    removeErrorLogs();
}

TEST(LdfConverter, ErrorWithADatabaseWriterGoesOnlyToIt)
{
    removeErrorLogs();
    const ldf_test::Parsed parsed = ldf_test::parseRecorded(kErrorOnLine3);
    EXPECT_EQ(parsed.errors, 1);
    ASSERT_EQ(parsed.reports.size(), 1u);
    EXPECT_EQ(parsed.reports[0].text, "parse error, expecting `TOKEN_LIN_language_version'");
    EXPECT_EQ(parsed.reports[0].line, 3);
    EXPECT_EQ(parsed.reports[0].kind, 5);
    EXPECT_EQ(ErrorLogPath(), "");
    EXPECT_TRUE(errorLogs().empty());
    EXPECT_FALSE(contains(RunMessages(), "Error Line"));
}

// The log is a new file: a link or another file at the name an older version used, and the logs of
// earlier runs, are left as they are.
TEST(LdfConverter, ErrorLogIsANewFileNeverAnExistingOne)
{
    removeErrorLogs();
    const fs::path folder = std::getenv("TMPDIR");
    const fs::path victim = qor::testing::scratchFolder() / "victim.txt";
    qor::testing::writeFile(victim, "keep");
    fs::create_symlink(victim, folder / "linconvErrorLog.txt");
    ASSERT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    const fs::path earlier = ErrorLogPath();
    qor::testing::writeFile(earlier, "earlier run");
    EXPECT_EQ(ParseFile(writeLdf(kErrorOnLine3).string().c_str()), 2);
    EXPECT_EQ(qor::testing::readFile(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(folder / "linconvErrorLog.txt"));
    EXPECT_EQ(qor::testing::readFile(earlier), "earlier run");
    EXPECT_EQ(qor::testing::readFile(ErrorLogPath()), kErrorBlock);
    EXPECT_EQ(fs::status(ErrorLogPath()).permissions() & fs::perms::all, fs::perms(0600));
    fs::remove(folder / "linconvErrorLog.txt");
    removeErrorLogs();
}

TEST(LdfConverter, UnreadableSourcesCountOneError)
{
    const std::string missing = (qor::testing::scratchFolder() / "missing.ldf").string();
    const std::string folder = qor::testing::scratchFolder().string();
    for (const std::string& path : { missing, folder, std::string("DMP::LDF::FFFFFF") }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ParseFile(path.c_str()), 1);
        EXPECT_TRUE(contains(RunMessages(), "Cannot open |" + path + "| for read\n"));
    }
}

// "DMP::LDF::" names a text the library registered; it is never taken as an address.
TEST(LdfConverter, MemoryTextsAreRegisteredTexts)
{
    const ldf_test::MemoryText memory(baseLdf());
    EXPECT_EQ(ParseFile(memory.path().c_str()), 0);
    EXPECT_EQ(ParseFile(memory.path().c_str()), 0);
    const std::string text = baseLdf();
    char address[64];
    std::snprintf(address, sizeof address, "DMP::LDF::%llX",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(text.c_str())));
    EXPECT_EQ(ParseFile(address), 1);
    EXPECT_TRUE(contains(RunMessages(), std::string("Cannot open |") + address + "| for read\n"));
}

// A memory text has a length: a NUL or a 0xFF byte does not end it.
TEST(LdfConverter, MemoryTextEndsAtItsLength)
{
    const auto withNul = ldf_test::parseRecorded(edited(baseLdf(), "Nodes {", std::string("Nodes {\0", 8)));
    EXPECT_EQ(withNul.errors, 0);
    const auto withFF = ldf_test::parseRecorded(edited(baseLdf(), "Nodes {", "Nodes {\xff"));
    ASSERT_EQ(withFF.reports.size(), 1u);
    EXPECT_EQ(withFF.reports[0].line, 5);
}

TEST(LdfConverter, RunsStartFreshAfterFailures)
{
    // The first run fails on line 11 after declaring its names.
    const auto failed = ldf_test::parseRecorded(edited(baseLdf(), "Sig2: 4, 1, M, S1, S2;", "Sig2: 4 1"));
    ASSERT_EQ(failed.reports.size(), 1u);
    EXPECT_EQ(failed.reports[0].line, 11);
    const auto again = ldf_test::parseRecorded("LIN_description_file;\nLIN_speed");
    ASSERT_EQ(again.reports.size(), 1u);
    EXPECT_EQ(again.reports[0].line, 2);
    EXPECT_EQ(ldf_test::parseRecorded(baseLdf()).errors, 0);

    // A file that ends inside a block comment leaves no comment behind.
    EXPECT_EQ(ldf_test::parseRecorded(baseLdf() + "/* open\n\n").errors, 0);
    EXPECT_EQ(ldf_test::parseRecorded(baseLdf()).errors, 0);
    const auto afterComment = ldf_test::parseRecorded("LIN_speed");
    ASSERT_EQ(afterComment.reports.size(), 1u);
    EXPECT_EQ(afterComment.reports[0].line, 1);
}

TEST(LdfConverter, ScannerFailureIsAnError)
{
    const fs::path file = writeLdf(baseLdf());
    fault::failScannerAfter(5);
    EXPECT_EQ(ParseFile(file.string().c_str()), 2);
    fault::failScannerAfter(0);
    EXPECT_TRUE(contains(RunMessages(), "fatal error - scanner input buffer overflow"));
    EXPECT_EQ(ParseFile(file.string().c_str()), 0);
    const auto recorded = [&] {
        fault::failScannerAfter(5);
        auto parsed = ldf_test::parseRecorded(baseLdf());
        fault::failScannerAfter(0);
        return parsed;
    }();
    ASSERT_EQ(recorded.reports.size(), 1u);
    EXPECT_EQ(recorded.reports[0].text, "fatal error - scanner input buffer overflow");
    EXPECT_EQ(recorded.reports[0].kind, 0);
}

TEST(LdfConverter, NothingIsPrinted)
{
    const fs::path folder = qor::testing::scratchFolder();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ParseFile(writeLdf(kErrorOnLine3).string().c_str());
    ParseFile((folder / "missing.ldf").string().c_str());
    ParseFile(writeLdf(baseLdf()).string().c_str());
    PrintDB((folder / "out.dbc").string().c_str(), "Korvid");
    ParseFile(writeLdf(baseLdf()).string().c_str());
    PrintDB((folder / "no" / "out.dbc").string().c_str(), "Korvid");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::exists(folder / "out.dbc"));
}

TEST(LdfConverter, ParseTreeDump)
{
    const ldf_test::MemoryText memory(
        edited(baseLdf(), "Frames {", "dynamic_frames {\n  20, 21\n}\nFrames {"));
    ASSERT_EQ(ParseFile(memory.path().c_str()), 0);
    EXPECT_EQ(PrintParseTree(),
        "VNT_LIN_description_file:::\n"
        "mDynamic_frame_ids_def               :\n"
        "|  >VNT_INNER_dynamic_frame_ids:::\n"
        "|  >mDynamic_frame_ids :\n"
        "|  >|  >Dynamic ids definitions [a NodeList]\n"
        "|  >|  >|  >20 [a VGInt]\n"
        "|  >|  >|  >21 [a VGInt]\n");
    PrintDB("Zurividid", "Korvid");
    EXPECT_EQ(PrintParseTree(), "");
}

// The node chunks: reused while a tree grows, returned once it only shrinks (not under the address
// sanitizer, where every node is its own allocation).
TEST(LdfNodePool, FreedNodesAreReusedWhileBuildingAndReturnedWhileShrinking)
{
    cleanupRun(); // a tree that an earlier test left goes
    ASSERT_EQ(nodeChunkCount(), 0u);
    startNodeReuse();
    auto first = std::make_unique<VGInt>(1);
    if (nodeChunkCount() == 0)
        GTEST_SKIP() << "nodes are plain allocations in this build";
    const void* block = first.get();
    first.reset();
    auto again = std::make_unique<VGInt>(2);
    EXPECT_EQ(static_cast<const void*>(again.get()), block);

    // Enough nodes for several chunks; each chunk goes with its last node, the others stay.
    std::vector<std::unique_ptr<VGNode>> nodes;
    for (int i = 0; i < 20000; ++i)
        nodes.push_back(std::make_unique<VGReal>(i));
    const std::size_t chunks = nodeChunkCount();
    ASSERT_GT(chunks, 3u);
    startNodeRelease();
    EXPECT_EQ(nodeChunkCount(), chunks);
    nodes.erase(nodes.begin(), nodes.begin() + 10000);
    EXPECT_LT(nodeChunkCount(), chunks);
    EXPECT_GT(nodeChunkCount(), 0u);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(static_cast<VGReal*>(nodes[i].get())->value, static_cast<double>(i + 10000));
    nodes.clear();
    again.reset();
    EXPECT_EQ(nodeChunkCount(), 0u);
    startNodeReuse();
}

// Runs fill in a fresh process, where the C library's mapping threshold is still its first one, and
// expects it to add no mapping of its own: what it allocates comes from the heap, which the write
// pass and the next open reuse once it is freed (a mapping goes back to the system and is faulted in
// anew). fill says whether it allocated enough to count.
void expectNoMappingOfItsOwn(bool (*fill)())
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::size_t mapped = mallinfo2().hblks;
            const bool enough = fill();
            const std::size_t after = mallinfo2().hblks;
            std::fprintf(stderr, "mappings %zu before, %zu after\n", mapped, after);
            std::_Exit(enough && after == mapped ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "mappings");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(LdfNodePool, ChunksComeFromTheHeap)
{
    cleanupRun();
    startNodeReuse();
    releaseNode(allocateNode(16), 16);
    if (nodeChunkCount() == 0)
        GTEST_SKIP() << "nodes are plain allocations in this build";
    cleanupRun();
    expectNoMappingOfItsOwn([] {
        startNodeReuse();
        static void* blocks[40000];
        for (void*& block : blocks)
            block = allocateNode(16);
        return nodeChunkCount() >= 8;
    });
}

// The records of the names and symbols of a run: blocks from the heap too.
TEST(LdfRunStorage, NameAndSymbolRecordsComeFromTheHeap)
{
    expectNoMappingOfItsOwn([] {
        static std::vector<std::string> texts;
        texts.reserve(3000);
        for (int i = 0; i < 3000; ++i)
            texts.push_back("Zeta" + std::to_string(i));
        NameTable table;
        for (const std::string& text : texts)
            table.enter(text);
        return true;
    });
    expectNoMappingOfItsOwn([] {
        static NameEntry entry;
        for (int i = 0; i < 5000; ++i)
            newSymbol(entry);
        return runState().symbols.size() >= 5000;
    });
}

// A symbol is named by its entry, and a record an earlier run used starts afresh, whatever that run
// left in it.
TEST(LdfRunStorage, SymbolsAreNamedByTheirEntriesAndStartAfresh)
{
    cleanupRun();
    std::vector<Symbol*> used;
    for (int i = 0; i < 600; ++i) {
        Symbol* symbol = newSymbol("Quellor" + std::to_string(i) + "_with_a_name_on_the_heap");
        symbol->associated.push_back(symbol);
        symbol->byteValues.push_back(i);
        symbol->size = 9;
        symbol->initValue = 3;
        symbol->messageId = 7;
        symbol->frameLength = 8;
        symbol->publisher = symbol;
        symbol->containingFrame = symbol;
        used.push_back(symbol);
    }
    EXPECT_EQ(used[5]->name(), "Quellor5_with_a_name_on_the_heap");
    cleanupRun();
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        NameEntry& entry = runState().names.enter("Brisk" + std::to_string(i));
        Symbol* symbol = newSymbol(entry);
        EXPECT_EQ(symbol, used[static_cast<std::size_t>(i)]) << "the record of the earlier run";
        EXPECT_EQ(symbol->entry, &entry);
        EXPECT_EQ(symbol->name(), "Brisk" + std::to_string(i));
        EXPECT_TRUE(symbol->associated.empty());
        EXPECT_TRUE(symbol->byteValues.empty());
        EXPECT_EQ(symbol->size, 1);
        EXPECT_EQ(symbol->initValue, 0);
        EXPECT_EQ(symbol->messageId, 0);
        EXPECT_EQ(symbol->frameLength, -1);
        EXPECT_EQ(symbol->publisher, nullptr);
        EXPECT_EQ(symbol->containingFrame, nullptr);
        EXPECT_EQ(symbol->signalGroup, nullptr);
    }
    cleanupRun();
}

// Blocks of every size a pool serves are aligned for the nodes' pointers and numbers, do not overlap,
// and come back for their size.
TEST(LdfNodePool, BlocksOfEverySizeAreAlignedAndSeparate)
{
    cleanupRun();
    ASSERT_EQ(nodeChunkCount(), 0u);
    startNodeReuse();
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t size = 1; size <= 256; ++size) {
        auto* block = static_cast<unsigned char*>(allocateNode(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(double), 0u) << "size " << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(void*), 0u) << "size " << size;
        std::memset(block, static_cast<int>(size), size);
        blocks.emplace_back(block, size);
    }
    if (nodeChunkCount() == 0) {
        for (const auto& [block, size] : blocks)
            releaseNode(block, size);
        GTEST_SKIP() << "nodes are plain allocations in this build";
    }
    for (const auto& [block, size] : blocks)
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], static_cast<unsigned char>(size)) << "size " << size << " byte " << i;
    // Each freed block is taken again for a request of its size.
    for (const auto& [block, size] : blocks) {
        releaseNode(block, size);
        EXPECT_EQ(allocateNode(size), block) << "size " << size;
    }
    startNodeRelease();
    for (const auto& [block, size] : blocks)
        releaseNode(block, size);
    EXPECT_EQ(nodeChunkCount(), 0u);
    startNodeReuse();
}

TEST(LdfNodePool, ARunLeavesNoChunkBehind)
{
    const fs::path in = writeLdf(baseLdf());
    const fs::path out = qor::testing::scratchFolder() / "out.dbc";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(ParseFile(in.string().c_str()), 0);
        EXPECT_NE(PrintParseTree(), "");
        EXPECT_EQ(PrintDB(out.string().c_str(), "Korvid"), 0);
        EXPECT_EQ(nodeChunkCount(), 0u);
        EXPECT_TRUE(fs::file_size(out) > 0);
    }
    // A run that fails while parsing gives its chunks back too.
    EXPECT_GT(ParseFile(writeLdf(edited(baseLdf(), "Sig2: 4, 1, M, S1, S2;", "Sig2: 4 1")).string().c_str()), 0);
    EXPECT_EQ(nodeChunkCount(), 0u);
}

namespace {

// A record that counts the ones alive, to see each chunk's records destroyed once.
struct CountedRecord
{
    static inline int alive = 0;
    explicit CountedRecord(int v)
        : value(v)
        , text(std::to_string(v))
    {
        ++alive;
    }
    CountedRecord(CountedRecord&& other) noexcept
        : value(other.value)
        , text(std::move(other.text))
    {
        ++alive;
    }
    CountedRecord(const CountedRecord&) = delete;
    CountedRecord& operator=(const CountedRecord&) = delete;
    ~CountedRecord() { --alive; }
    int value;
    std::string text;
};

} // namespace

TEST(LdfRecordChunks, WalksRangesAcrossChunksAndReleasesWhileWalking)
{
    using Chunks = zorov_ldf::RecordChunks<CountedRecord>;
    constexpr int per = static_cast<int>(Chunks::kPerChunk);
    for (const int size : { 0, 1, per - 1, per, per + 1, 2 * per, 3 * per + 7 }) {
        SCOPED_TRACE(size);
        {
            Chunks records;
            for (int i = 0; i < size; ++i)
                records.push_back(CountedRecord(i));
            EXPECT_EQ(records.size(), static_cast<std::size_t>(size));
            EXPECT_EQ(CountedRecord::alive, size);
            for (int i = 0; i < size; ++i)
                ASSERT_EQ(records[static_cast<std::size_t>(i)].value, i);
            // Ranges that start, end or lie at every kind of place relative to the chunk ends.
            for (const int first : { 0, 1, per - 1, per, per + 1, 2 * per - 1, size - 1, size }) {
                for (const int count : { 0, 1, 2, per - 1, per, per + 1, 2 * per + 1, size }) {
                    if (first < 0 || first + count > size)
                        continue;
                    std::vector<int> seen;
                    records.forEach(static_cast<std::size_t>(first), static_cast<std::size_t>(first + count),
                        [&](CountedRecord& record) {
                            seen.push_back(record.value);
                            EXPECT_EQ(record.text, std::to_string(record.value));
                        });
                    std::vector<int> expected(static_cast<std::size_t>(count));
                    std::iota(expected.begin(), expected.end(), first);
                    ASSERT_EQ(seen, expected) << "first " << first << " count " << count;
                }
            }
            // The write passes free each chunk once its last record is done, from inside the walk.
            int done = 0;
            records.forEach(0, records.size(), [&](CountedRecord& record) {
                ASSERT_EQ(record.value, done);
                records.releaseBefore(static_cast<std::size_t>(++done));
                EXPECT_EQ(CountedRecord::alive, size - done / per * per);
            });
            EXPECT_EQ(done, size);
        }
        EXPECT_EQ(CountedRecord::alive, 0);
    }
}

TEST(LdfTextSource, ReadsOnlyRegularFiles)
{
    const auto folder = qor::testing::scratchFolder();
    const auto file = folder / "net.ldf";
    qor::testing::writeFile(file, "LIN_description_file;\n");
    const auto empty = folder / "empty.ldf";
    qor::testing::writeFile(empty, "");
    zorov_ldf::TextSource source;
    ASSERT_TRUE(source.loadFile(file.string()));
    EXPECT_EQ(source.text(), "LIN_description_file;\n");
    EXPECT_TRUE(source.loadFile(empty.string()));
    EXPECT_EQ(source.text(), "");
    EXPECT_FALSE(source.loadFile((folder / "missing.ldf").string()));

    // Anything else is refused at once, and the text of the last read is gone.
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(source.loadFile(file.string()));
        const qor::testing::Deadline deadline(10000, "reading " + name);
        EXPECT_FALSE(source.loadFile(path.string()));
        EXPECT_EQ(source.text(), "");
    }
}

// In a process started without standard input the file's descriptor is 0: the file is read all the
// same, and its descriptor closed again.
TEST(LdfTextSource, ReadsAFileThatGetsDescriptorZero)
{
    const auto file = qor::testing::scratchFolder() / "net.ldf";
    qor::testing::writeFile(file, "LIN_description_file;\n");
    qor::testing::StandardInputClosed input;
    zorov_ldf::TextSource source;
    EXPECT_TRUE(source.loadFile(file.string()));
    EXPECT_EQ(source.text(), "LIN_description_file;\n");
    EXPECT_FALSE(input.takeBackZero()) << "the file's descriptor was left open";
}

// A file is read whole, in and past the sizes of the read block, also when errno still holds an
// interruption or a busy answer from before the read.
TEST(LdfTextSource, ReadsWholeFilesWhateverErrnoHeld)
{
    const auto folder = qor::testing::scratchFolder();
    const std::size_t sizes[] = { 0, 1, 4095, 65535, 65536, 65537, 200001 };
    const int leftovers[] = { 0, EINTR, EAGAIN };
    for (const std::size_t size : sizes) {
        std::string text(size, 'x');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>(i % 64 == 63 ? '\n' : 'A' + i % 26);
        const auto path = folder / ("text" + std::to_string(size) + ".ldf");
        qor::testing::writeFile(path, text);
        for (const int leftover : leftovers) {
            SCOPED_TRACE(std::to_string(size) + " bytes, errno " + std::to_string(leftover));
            zorov_ldf::TextSource source;
            const qor::testing::Deadline deadline(10000, "reading " + path.string());
            errno = leftover;
            ASSERT_TRUE(source.loadFile(path.string()));
            EXPECT_EQ(source.text().size(), size);
            EXPECT_TRUE(source.text() == text);
            EXPECT_FALSE(source.inMemory());
            EXPECT_EQ(source.takeText(), text);
            EXPECT_EQ(source.text(), "");
        }
    }
}

// A regular file whose size the system gives as zero (as proc files do) is still read to its end.
TEST(LdfTextSource, ReadsPastTheSizeTheSystemGives)
{
    const std::string path = "/proc/self/cmdline";
    ASSERT_EQ(fs::file_size(path), 0u);
    std::ifstream in(path, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    zorov_ldf::TextSource source;
    ASSERT_TRUE(source.loadFile(path));
    EXPECT_EQ(source.text(), expected);
}

// A text handed back lends its memory to the next read of about its size; the read holds exactly the
// file's bytes, whatever the earlier text held. One that does not fit is dropped, not held beside
// the new one.
TEST(LdfTextSource, AReadTakesTheMemoryOfATextHandedBack)
{
    const auto folder = qor::testing::scratchFolder();
    constexpr std::size_t kHanded = 200000;
    const struct
    {
        std::size_t size;
        bool reused;
    } cases[] = {
        { kHanded, true },
        { kHanded - 40000, true }, // a fifth to spare
        { kHanded - 100000, false }, // half of it would lie idle
        { kHanded + 1, false },
        { 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        std::string text(c.size, 'x');
        for (std::size_t i = 0; i < c.size; ++i)
            text[i] = static_cast<char>(i % 50 == 49 ? '\n' : 'a' + i % 23);
        const auto path = folder / ("recycled" + std::to_string(c.size) + ".ldf");
        qor::testing::writeFile(path, text);

        std::string handed;
        handed.reserve(kHanded);
        handed.assign(kHanded, 'Q');
        const char* const memory = handed.data();
        const std::size_t room = handed.capacity();
        recycleFileText(std::move(handed));
        ASSERT_EQ(recycledTextCapacity(), room);

        TextSource source;
        ASSERT_TRUE(source.loadFile(path.string()));
        EXPECT_TRUE(source.text() == text);
        EXPECT_EQ(recycledTextCapacity(), 0u);
        // A dropped text's memory may come back from the heap at the same place: the room tells.
        const std::string taken = source.takeText();
        EXPECT_EQ(taken.capacity() == room, c.reused);
        if (c.reused) {
            EXPECT_EQ(taken.data(), memory);
        }
    }
}

// Only texts from 64 KiB to 64 MiB are kept, and the last one handed back replaces the one before.
TEST(LdfTextSource, KeepsOneTextOfAMiddleSize)
{
    const struct
    {
        std::size_t room;
        bool kept;
    } cases[] = {
        { (std::size_t(64) << 10) - 1, false },
        { std::size_t(64) << 10, true },
        { std::size_t(64) << 20, true },
        { (std::size_t(64) << 20) + 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        std::string earlier;
        earlier.reserve(std::size_t(100) << 10);
        const std::size_t earlierRoom = earlier.capacity();
        recycleFileText(std::move(earlier));
        ASSERT_EQ(recycledTextCapacity(), earlierRoom);

        std::string text;
        text.reserve(c.room);
        const std::size_t room = text.capacity();
        recycleFileText(std::move(text));
        EXPECT_EQ(recycledTextCapacity(), c.kept ? room : earlierRoom);
    }
    // A read takes or drops what is kept.
    const auto path = qor::testing::scratchFolder() / "small.ldf";
    qor::testing::writeFile(path, "LIN_description_file;\n");
    TextSource source;
    ASSERT_TRUE(source.loadFile(path.string()));
    EXPECT_EQ(source.text(), "LIN_description_file;\n");
    EXPECT_EQ(recycledTextCapacity(), 0u);
}

// Kinds 0 to 9 are declared once per name and found by name or by entry; other kinds are neither
// declared nor found.
TEST(LdfDeclarations, EveryKindFromZeroToNine)
{
    zorov_ldf::DeclarationList list;
    for (int kind = -1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        const std::string name = "DeclaredKind" + std::to_string(kind + 1);
        const bool valid = kind >= 0 && kind <= 9;
        EXPECT_EQ(list.Declare({ name, kind, 0, 100 + kind }), 0);
        EXPECT_EQ(list.IsDeclared(name, kind), valid);
        EXPECT_EQ(list.IsDeclared(zorov_ldf::runState().names.enter(name), kind), valid);
        if (valid)
            EXPECT_EQ(list.rememberedLine(), 100 + kind);
        EXPECT_EQ(list.Declare({ name, kind, 0, 200 }), valid ? 1 : 0);
        // The kinds next to it stay free.
        EXPECT_FALSE(list.IsDeclared(name, kind - 1));
        EXPECT_FALSE(list.IsDeclared(name, kind + 1));
    }
    EXPECT_FALSE(list.IsDeclared("NeverDeclared", 9));
    zorov_ldf::runState().names.clear();
}

// The log's folder is TMPDIR with a slash at its end, or /tmp/ when TMPDIR is unset or empty.
TEST(LdfMessageLog, TemporaryFolderFromTmpdir)
{
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    const struct
    {
        const char* name;
        const char* tmpdir; ///< null: unset
        const char* folder;
    } cases[] = {
        { "unset", nullptr, "/tmp/" },
        { "empty", "", "/tmp/" },
        { "without the slash", "/var/spool", "/var/spool/" },
        { "with the slash", "/var/spool/", "/var/spool/" },
        { "the root", "/", "/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tmpdir)
            ::setenv("TMPDIR", c.tmpdir, 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(zorov_ldf::userTemporaryFolder(), c.folder);
    }
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// The error log is written also when the process runs without standard input, so that the log's
// file takes the lowest descriptor.
TEST(LdfMessageLog, WrittenWhenTheLogGetsDescriptorZero)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::StandardInputClosed input;
    std::string path;
    {
        zorov_ldf::MessageLog log;
        log.keepInFolder(folder.string() + "/");
        log.message("first");
        log.message("second");
        log.flush();
        path = log.filePath();
    }
    EXPECT_FALSE(input.takeBackZero()) << "the log's descriptor was left open";
    ASSERT_NE(path, "");
    EXPECT_EQ(fs::path(path).parent_path(), folder);
    EXPECT_EQ(qor::testing::readFile(path), "first\nsecond\n");
}

} // namespace

namespace {

// A symbol with its name's entry, outside any run.
struct NamedSymbol
{
    NameEntry entry;
    Symbol symbol;
};
using Symbols = std::vector<std::unique_ptr<NamedSymbol>>;

Symbol* symbolNamed(Symbols& symbols, const char* text)
{
    symbols.push_back(std::make_unique<NamedSymbol>());
    NamedSymbol& named = *symbols.back();
    named.entry.text = text;
    named.symbol.entry = &named.entry;
    return &named.symbol;
}

std::unique_ptr<VNT_Node_def> nodeDefinition(Symbols& symbols)
{
    auto def = std::make_unique<VNT_Node_def>();
    def->master = std::make_unique<VGIdentifier>(symbolNamed(symbols, "M"));
    def->timeBase = std::make_unique<VGIntegerOrReal>(5);
    def->jitter = std::make_unique<VGIntegerOrReal>(0.125);
    def->slaves = std::make_unique<VGNodeNameList>(std::make_unique<VGIdentifier>(symbolNamed(symbols, "S2")));
    def->slaves->InsertFront(std::make_unique<VGIdentifier>(symbolNamed(symbols, "S1")));
    return def;
}

} // namespace

TEST(LdfParseTree, PrintIndentsEachLevel)
{
    Symbols symbols;
    auto def = nodeDefinition(symbols);
    def->slaves->InsertFront(nullptr); // an absent entry prints nothing
    TreeDump dump;
    def->Print(dump, 1);
    EXPECT_EQ(dump.text(),
        "|  >VNT_Node_def:::\n"
        "|  >mMaster :\n"
        "|  >|  >M [a VGIdentifier]\n"
        "|  >mTime_base :\n"
        "|  >|  >5.000000e+00 [a VGIntegerOrReal]\n"
        "|  >mJitter :\n"
        "|  >|  >1.250000e-01 [a VGIntegerOrReal]\n"
        "|  >mSlaves :\n"
        "|  >|  >Node names [a VGIdentifierList]\n"
        "|  >|  >|  >S1 [a VGIdentifier]\n"
        "|  >|  >|  >S2 [a VGIdentifier]\n"
        "|  >mJ2602_frame_factors :\n");

    VGProduct_id product;
    product.supplier = std::make_unique<VGInt>(0x1E);
    product.variant = std::make_unique<VGInt>(3);
    TreeDump parts;
    product.Print(parts, 0);
    VGReal(-1234.5678901).Print(parts, 2);
    VGReal(1e-300).Print(parts, 0);
    EXPECT_EQ(parts.text(),
        "VGProduct_id:::\n"
        "mSupplierID :\n"
        "|  >30 [a VGInt]\n"
        "mFunctionID :\n"
        "mVariant :\n"
        "|  >3 [a VGInt]\n"
        "|  >|  >-1.234568e+03 [a VGReal]\n"
        "1.000000e-300 [a VGReal]\n");
}

namespace {

std::vector<std::pair<const VGNode*, const VGNode*>> gVisited;

void recordVisit(VGNode* node, VGNode* parent)
{
    gVisited.emplace_back(node, parent);
}

} // namespace

// Every present member once, after its element; the names of a list have the list's parent.
TEST(LdfParseTree, VisitReachesEveryPresentNodeInOrder)
{
    Symbols symbols;
    auto def = nodeDefinition(symbols);
    const VGNode* s1 = def->slaves->elements.begin()->get();
    const VGNode* s2 = std::next(def->slaves->elements.begin())->get();
    gVisited.clear();
    def->Visit(recordVisit, nullptr);
    const std::vector<std::pair<const VGNode*, const VGNode*>> expected = { { def.get(), nullptr },
        { def->master.get(), def.get() }, { def->timeBase.get(), def.get() }, { def->jitter.get(), def.get() },
        { def->slaves.get(), def.get() }, { s1, def.get() }, { s2, def.get() } };
    EXPECT_EQ(gVisited, expected);

    VGProduct_id product;
    product.function = std::make_unique<VGInt>(2);
    gVisited.clear();
    product.Visit(recordVisit, def.get());
    const std::vector<std::pair<const VGNode*, const VGNode*>> parts
        = { { &product, def.get() }, { product.function.get(), &product } };
    EXPECT_EQ(gVisited, parts);
}

namespace {

std::unique_ptr<VNT_INNER_schedtab_diag_com> diagnosticCommand(const char* text, double delay)
{
    auto command = std::make_unique<VNT_INNER_schedtab_diag_com>();
    command->command = std::make_unique<VGString>(text);
    command->delay = std::make_unique<VGIntegerOrReal>(delay);
    return command;
}

std::unique_ptr<VNT_INNER_frame_name_and_frame_time> frameEntry(Symbol* frame, double delay)
{
    return std::make_unique<VNT_INNER_frame_name_and_frame_time>(VGIdentifier(frame), delay);
}

} // namespace

// The frame entries of a table are held in its list, the other commands are nodes: made from the
// last command forwards (as the parser's actions do) or from commands in file order (as the reader
// does), the list prints and visits every command in file order, each with the table as parent.
TEST(LdfParseTree, ScheduleCommandsKeepTheirFileOrder)
{
    Symbols symbols;
    Symbol* f1 = symbolNamed(symbols, "F1");
    Symbol* f2 = symbolNamed(symbols, "F2");
    // F1 10, MasterReq 11, F2 12.5, F1 13, SlaveResp 14, F2 15
    TreeDump expected;
    expected.line(2, "Schedtab commands", " [a NodeList]");
    frameEntry(f1, 10)->Print(expected, 3);
    diagnosticCommand("MasterReq", 11)->Print(expected, 3);
    frameEntry(f2, 12.5)->Print(expected, 3);
    frameEntry(f1, 13)->Print(expected, 3);
    diagnosticCommand("SlaveResp", 14)->Print(expected, 3);
    frameEntry(f2, 15)->Print(expected, 3);

    VGSchedtab_command_List fromLast(frameEntry(f2, 15));
    fromLast.InsertFront(diagnosticCommand("SlaveResp", 14));
    fromLast.InsertFront(nullptr); // an absent command is left out
    fromLast.InsertFront(frameEntry(f1, 13));
    fromLast.InsertFront(frameEntry(f2, 12.5));
    fromLast.InsertFront(diagnosticCommand("MasterReq", 11));
    fromLast.InsertFront(frameEntry(f1, 10));

    std::vector<std::unique_ptr<VGNode>> commands;
    std::vector<VNT_INNER_frame_name_and_frame_time> entries;
    for (int i = 0; i < 6; ++i) {
        const bool frame = i != 1 && i != 4;
        if (frame)
            entries.emplace_back(VGIdentifier(i % 3 == 0 ? f1 : f2), i == 2 ? 12.5 : 10.0 + i);
        commands.push_back(frame ? nullptr : diagnosticCommand(i == 1 ? "MasterReq" : "SlaveResp", 10.0 + i));
    }
    VGSchedtab_command_List inFileOrder(std::move(commands), std::move(entries));

    for (VGSchedtab_command_List* list : { &fromLast, &inFileOrder }) {
        SCOPED_TRACE(list == &fromLast ? "made from the last command" : "made in file order");
        EXPECT_EQ(list->size(), 6u);
        TreeDump dump;
        list->Print(dump, 2);
        EXPECT_EQ(dump.text(), expected.text());

        // Each command's own print, in the order visited: the same text again.
        VNT_INNER_Schedule_table_def table;
        for (bool pass : { false, true }) {
            gVisited.clear();
            if (pass)
                list->PassVisit(recordVisit, &table);
            else
                list->Visit(recordVisit, &table);
            TreeDump visited;
            visited.line(2, "Schedtab commands", " [a NodeList]");
            int commandsSeen = 0;
            for (const auto& [node, parent] : gVisited) {
                if (node == list) {
                    EXPECT_EQ(parent, &table);
                    continue;
                }
                // Visit also reaches the members of each command, with the command as parent.
                if (parent != &table)
                    continue;
                node->Print(visited, 3);
                ++commandsSeen;
            }
            EXPECT_EQ(commandsSeen, 6);
            EXPECT_EQ(visited.text(), expected.text());
        }
    }
}

// A token of more than 1000 bytes is echoed cut to 1000 bytes, back to the start of a character,
// and marked.
TEST(LdfConverter, LongTokensAreEchoedCut)
{
    std::string umlauts;
    for (int i = 0; i < 600; ++i)
        umlauts += "\xc3\xa4";
    const struct
    {
        const char* name;
        std::string from;
        std::string to;
        std::string echo;
    } cases[] = {
        { "1000 bytes stay whole", "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, " + std::string(1000, 'x') + ", M;",
            std::string(1000, 'x') },
        { "1001 bytes are cut", "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, " + std::string(1001, 'x') + ", M;",
            std::string(1000, 'x') + " ..." },
        { "cut before a two-byte character", "LIN_speed = 19.2 kbps;", "LIN_speed = \"ab" + umlauts + "\";",
            "\"ab" + umlauts.substr(0, 2 * 498) + " ..." },
        { "cut after a two-byte character", "LIN_speed = 19.2 kbps;", "LIN_speed = \"a" + umlauts + "\";",
            "\"a" + umlauts.substr(0, 2 * 499) + " ..." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto conversion = ldf_test::convert(edited(baseLdf(), c.from, c.to));
        EXPECT_GT(conversion.parseErrors, 0);
        EXPECT_NE(conversion.messages.find("\nCharacters read : >>" + c.echo + "<<\n"), std::string::npos)
            << conversion.messages.substr(0, 200);
    }
}

// A file that ends after a line feed: the error's own line is empty, so the caret goes under the
// line before it, as far in as that line is long.
TEST(LdfConverter, CaretAtTheEndOfTheFileStandsUnderTheLastLine)
{
    const fs::path file = writeLdf("LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\"; // Zeta\n");
    EXPECT_GT(ParseFile(file.string().c_str()), 0);
    const std::string messages = RunMessages();
    // The last line is 37 bytes: the caret starts after 34 blanks.
    EXPECT_TRUE(messages.ends_with("\nLine 3 >>\t" + std::string(34, ' ') + "^^^\n")) << messages;
}

// Under a long line the caret stands at most 999 blanks in.
TEST(LdfConverter, CaretOfALongLineStopsAtColumn1000)
{
    const struct
    {
        std::size_t length;
        std::size_t blanks;
    } cases[] = { { 1001, 998 }, { 1002, 999 }, { 1003, 999 }, { 1500, 999 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string word(c.length, 'x');
        const fs::path file
            = writeLdf("LIN_description_file;\nLIN_protocol_version = \"2.1\";\n" + word + " = 19.2 kbps;\n");
        EXPECT_EQ(ParseFile(file.string().c_str()), 2);
        const std::string messages = RunMessages();
        const std::string caret = "\nLine 3 >>\t" + std::string(c.blanks, ' ') + "^^^\n";
        EXPECT_TRUE(messages.ends_with(caret)) << messages.substr(messages.size() > 1100 ? messages.size() - 1100 : 0);
    }
}
