// Every corpus LDF file that reads is written whole and read again: the second database holds the
// same objects (its CAN view and its whole written text are the same), and a second write gives the
// same bytes.
#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/write_manager.h"
#include "zorov/ldf/text_source.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ldf_writer.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lintest::Access;

class LdfRoundTrip : public ::testing::Test
{
protected:
    LINdbDatabase* open(const fs::path& path)
    {
        const char* name = nullptr;
        const std::string alias = "Db" + std::to_string(++count);
        if (manager.OpenDatabase(path.string().c_str(), &name, alias.c_str(), 0) != kSigbaseOk)
            return nullptr;
        SigbaseDatabase* db = manager.ListFindDatabase(name);
        return db && db->GetDBType() == 1 ? static_cast<LINdbDatabase*>(db) : nullptr;
    }
    // The CAN view's lines in byte order: the written file orders the objects by name.
    static std::vector<std::string> viewLines(const LINdbDatabase& db)
    {
        std::vector<std::string> lines;
        const std::string text = dbtest::dumpDatabase(db);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    static std::string wholeText(const LINdbDatabase& db)
    {
        zorov_lin::TextOut out;
        VLDFWriter(db).WriteAll(out);
        return out.text();
    }

    platform::ui::ScriptedUi ui;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    int count = 0;
};

TEST_F(LdfRoundTrip, EveryCorpusFileThatReads)
{
    const fs::path folder = qor::testing::scratchFolder();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.is_regular_file() && entry.path().extension() == ".ldf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::size_t written = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        LINdbDatabase* first = open(file);
        if (!first || first->GetDbStatus() != 0)
            continue; // refused files are listed in the import's corpus test
        const std::vector<std::string> view = viewLines(*first);
        const fs::path once = folder / ("once_" + file.filename().string());
        Access::setWriteMode(*first, false);
        ASSERT_EQ(Access::write(*first, once.c_str()), kSigbaseOk);

        LINdbDatabase* second = open(once);
        ASSERT_NE(second, nullptr) << qor::testing::readFile(once);
        ASSERT_EQ(second->GetDbStatus(), 0) << second->GetInfoStringLastDBError();
        EXPECT_EQ(viewLines(*second), view);
        EXPECT_EQ(wholeText(*second), wholeText(*first));

        const fs::path twice = folder / ("twice_" + file.filename().string());
        Access::setWriteMode(*second, false);
        ASSERT_EQ(Access::write(*second, twice.c_str()), kSigbaseOk);
        EXPECT_EQ(qor::testing::readFile(twice), qor::testing::readFile(once));
        ++written;
    }
    EXPECT_GE(written, 6u);
}

TEST_F(LdfRoundTrip, IncrementalWriteOfAReadFileKeepsItsText)
{
    const fs::path folder = qor::testing::scratchFolder();
    fs::path source;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.path().extension() == ".ldf") {
            LINdbDatabase* probe = open(entry.path());
            if (probe && probe->GetDbStatus() == 0 && Access::tables(*probe)) {
                source = entry.path();
                break;
            }
        }
    }
    ASSERT_FALSE(source.empty());
    const fs::path copy = folder / "copy.ldf";
    fs::copy_file(source, copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    LINdbDatabase* db = open(copy);
    ASSERT_NE(db, nullptr);
    const std::string before = qor::testing::readFile(copy);
    // Nothing changed: only the schedule tables are written afresh.
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    const std::string after = qor::testing::readFile(copy);
    const std::size_t tables = before.find("Schedule_tables");
    ASSERT_NE(tables, std::string::npos);
    std::string head = before.substr(0, tables);
    std::string expectedHead;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))
            expectedHead += '\r';
        expectedHead += head[i];
    }
    EXPECT_EQ(after.substr(0, expectedHead.size()), expectedHead);
    // The written file reads again to the same objects (a second path: the first one is open).
    const fs::path reread = folder / "reread.ldf";
    fs::copy_file(copy, reread);
    LINdbDatabase* again = open(reread);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDbStatus(), 0) << again->GetInfoStringLastDBError();
    EXPECT_EQ(viewLines(*again), viewLines(*db));
}

// A closed database hands its file's text to the next read, which keeps exactly its own file's bytes.
TEST_F(LdfRoundTrip, TheNextReadTakesTheTextOfAClosedDatabase)
{
    const fs::path folder = qor::testing::scratchFolder();
    std::string base;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.path().extension() == ".ldf") {
            LINdbDatabase* probe = open(entry.path());
            if (probe && probe->GetDbStatus() == 0 && Access::tables(*probe)) {
                base = qor::testing::readFile(entry.path());
                break;
            }
        }
    }
    ASSERT_FALSE(base.empty());
    manager.CloseDatabase(nullptr, false);
    // The same size twice: the second read fits into the first one's memory.
    const auto marked = [&base](char mark) { return "// " + std::string(70000, mark) + "\r\n" + base; };
    const fs::path first = folder / "first.ldf", second = folder / "second.ldf";
    qor::testing::writeFile(first, marked('A'));
    qor::testing::writeFile(second, marked('B'));

    LINdbDatabase* db = open(first);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetDbStatus(), 0) << db->GetInfoStringLastDBError();
    const std::vector<std::string> objects = viewLines(*db);
    manager.CloseDatabase(nullptr, false);
    ASSERT_GE(zorov_ldf::recycledTextCapacity(), marked('A').size());

    db = open(second);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetDbStatus(), 0) << db->GetInfoStringLastDBError();
    EXPECT_EQ(zorov_ldf::recycledTextCapacity(), 0u);
    EXPECT_EQ(viewLines(*db), objects);
    // Nothing changed: the write keeps the second file's own text before its schedule tables.
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    const std::string written = qor::testing::readFile(second);
    EXPECT_TRUE(written.starts_with("// " + std::string(70000, 'B') + "\r\n"));
    EXPECT_EQ(written.find(std::string(100, 'A')), std::string::npos);
}

} // namespace

TEST_F(LdfRoundTrip, IncrementalWritesCompareWithTheObjectsAsRead)
{
    // A read file with a comment line before its signals: an incremental write keeps the line, a
    // whole write drops it.
    const fs::path folder = qor::testing::scratchFolder();
    const std::string mark = "// kept mark\r\n";
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.path().extension() != ".ldf")
            continue;
        const std::string candidate = qor::testing::readFile(entry.path());
        const std::size_t signalsAt = candidate.find("\nSignals {");
        if (signalsAt == std::string::npos || candidate.find("Channel_name") != std::string::npos)
            continue;
        LINdbDatabase* probe = open(entry.path());
        if (probe && probe->GetDbStatus() == 0 && Access::tables(*probe) && Access::signals(*probe)) {
            text = candidate;
            text.insert(signalsAt + 1, mark);
            break;
        }
    }
    ASSERT_FALSE(text.empty());
    const fs::path copy = folder / "marked.ldf";
    qor::testing::writeFile(copy, text);
    LINdbDatabase* db = open(copy);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetDbStatus(), 0) << db->GetInfoStringLastDBError();
    I_lin_db_sig_t_ext* signal = Access::signals(*db);
    const std::string name = signal->GetName();

    // The write reads the kept text again behind the scenes; the last error stays as it was.
    ASSERT_TRUE(SigbaseDatabase::GetLastDbError()->SetError(77, "before the write", 5));
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    EXPECT_NE(qor::testing::readFile(copy).find(mark), std::string::npos);
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), 77u);
    EXPECT_STREQ(SigbaseDatabase::GetLastDbError()->GetErrorName(), "before the write");
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorLine(), 5u);

    // A renamed signal: a whole write.
    ASSERT_EQ(signal->SetName((name + "Renamed").c_str()), 0u);
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    const std::string whole = qor::testing::readFile(copy);
    EXPECT_EQ(whole.find(mark), std::string::npos);
    EXPECT_NE(whole.find(name + "Renamed"), std::string::npos);

    // Its old name back: the objects write what they wrote when read, so the kept text is used again.
    ASSERT_EQ(signal->SetName(name.c_str()), 0u);
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    const std::string again = qor::testing::readFile(copy);
    EXPECT_NE(again.find(mark), std::string::npos);
    EXPECT_EQ(again.find(name + "Renamed"), std::string::npos);
}
