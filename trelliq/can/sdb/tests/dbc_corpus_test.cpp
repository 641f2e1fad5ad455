// Every DBC file of the shared corpus: whatever the database library reads, this reader reads too,
// with the same messages and signal layouts and scaling (compared in one form); every file reads
// without a crash or hang.
#include "trelliq/can/sdb/dbc_reader.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/tests/dbc_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The folder is fixed at build time by the macro QOR_SHARED_TESTDATA. The names that corpusFiles
// returns are relative to it, so the test joins them to this path again before it opens a file.
std::filesystem::path corpus()
{
    return std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc";
}

// Names come back relative to the corpus and with forward slashes on any platform, because
// namesDiffer looks them up by exactly that spelling. A missing folder makes the directory
// iterator throw, which fails the test.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus())) {
        // The extension is compared with its case, so a file ending in ".DBC" is not picked up.
        if (entry.is_regular_file() && entry.path().extension() == ".dbc")
            files.push_back(std::filesystem::relative(entry.path(), corpus()).generic_string());
    }
    // Directory iteration has no defined order; sorting makes the files run in the same order each
    // time.
    std::sort(files.begin(), files.end());
    return files;
}

// Seventeen significant digits tell any two different finite doubles apart, so comparing the texts
// is as strict as comparing the values: 0.1 becomes 0.10000000000000001.
std::string number(double d)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

/// One signal in the compared form (start bit as the file writes it, flags as letters).
std::string signalText(std::string name, bool withName, unsigned start, unsigned length, bool motorola, bool isSigned,
    double factor, double offset)
{
    // Without names the layout and scaling are still compared. With a name the result reads like
    // "S 8|16 LE u (0.5,-10)"; without it the text starts at the blank, on both sides alike.
    if (!withName)
        name.clear();
    return name + " " + std::to_string(start) + "|" + std::to_string(length) + (motorola ? " BE" : " LE")
        + (isSigned ? " s" : " u") + " (" + number(factor) + "," + number(offset) + ")";
}

// The signals are taken by value and sorted here, so a different signal order within a message is
// no difference. Two equal signals stay two lines.
std::string messageText(std::uint32_t id, std::vector<std::string> signals)
{
    std::sort(signals.begin(), signals.end());
    std::string text = std::to_string(id) + ":";
    for (const std::string& s : signals)
        text += "\n  " + s;
    return text;
}

std::vector<std::string> libraryForm(const zorov_test::Db& db, bool withNames)
{
    std::vector<std::string> messages;
    for (const msgblk* m = db.messages; m; m = m->next) {
        std::vector<std::string> signals;
        for (const sigblk* s = m->signals; s; s = s->next) {
            signals.push_back(signalText(s->name, withNames, s->start_bit, s->length, (s->flags & kSigFlagMotorola) != 0,
                (s->flags & kSigFlagSigned) != 0, s->factor, s->offset));
        }
        messages.push_back(messageText(m->id, signals));
    }
    std::sort(messages.begin(), messages.end());
    return messages;
}

// Messages of all networks go into one flat list, since the library's form has no network level to
// compare with.
std::vector<std::string> ownForm(const sdbapi::SignalDatabase& db, bool withNames)
{
    std::vector<std::string> messages;
    for (int n = 0; n < db.networkCount(); ++n) {
        auto net = db.networkAt(n);
        for (int f = 0; f < net->frameCount(); ++f) {
            auto frame = net->frameAt(f);
            std::vector<std::string> signals;
            for (int i = 0; i < frame->signalCount(); ++i) {
                const sdbapi::SignalRecord& r = frame->signalAt(i)->record();
                const auto start = static_cast<unsigned>(r.startBit);
                // Rule of the library, not of this reader: a factor of 0 reads as 1.
                const double factor = r.factor == 0 ? 1.0 : r.factor;
                // Start and length are compared by their low 16 bits: a start of 65544 counts as
                // 8, and -1 as 65535.
                signals.push_back(signalText(r.name, withNames, start & 0xFFFFu, static_cast<unsigned>(r.bitLength) & 0xFFFFu, r.bigEndian, r.isSigned, factor, r.offset));
            }
            messages.push_back(messageText(frame->canId(), signals));
        }
    }
    // The caller's set_difference needs both lists sorted by the same order, so this sort and the
    // one in libraryForm belong together.
    std::sort(messages.begin(), messages.end());
    return messages;
}

// Files compared without signal names, and why.
const std::map<std::string, const char*>& namesDiffer()
{
    static const std::map<std::string, const char*> table = {
        { "cantools/long_names.dbc", "the library restores long names from their attribute; names stay as written here" },
        { "cantools/long_names_multiple_relations_dumped.dbc", "long names from their attribute, as above" },
        { "cantools/mod_name_len_src.dbc", "long names from their attribute, as above" },
    };
    return table;
}

} // namespace

TEST(DbcCorpus, ReadsWhatTheLibraryReadsTheSameWay)
{
    platform::ui::ScriptedUi ui;
    const std::vector<std::string> files = corpusFiles();
    // Guards against a wrong or nearly empty folder, where the loop below would have little or
    // nothing to check.
    ASSERT_GT(files.size(), 100u);
    int compared = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = corpus() / name;
        qor::testing::Deadline deadline(20000, "reading " + name);
        // This reader runs before the library does, so files the library refuses go through it as
        // well.
        const auto own = sdbapi::loadDbcFile(path.wstring());
        zorov_test::Db reference;
        if (reference.read(path.string()) != 0) {
            // The library refuses it; this reader still ends cleanly with a database or none.
            continue;
        }
        ASSERT_TRUE(own) << "the library reads this file";
        const bool withNames = namesDiffer().count(name) == 0;
        const std::vector<std::string> mine = ownForm(*own, withNames);
        const std::vector<std::string> theirs = libraryForm(reference, withNames);
        std::vector<std::string> onlyMine, onlyTheirs;
        // Both differences count duplicates: a message that occurs twice here and once in the
        // library leaves one copy in onlyMine.
        std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyMine));
        std::set_difference(theirs.begin(), theirs.end(), mine.begin(), mine.end(), std::back_inserter(onlyTheirs));
        onlyMine.resize(std::min<std::size_t>(onlyMine.size(), 3));
        onlyTheirs.resize(std::min<std::size_t>(onlyTheirs.size(), 3));
        // No text can be in both lists, so they are equal just when both are empty. Cutting them
        // to three entries shortens the failure output and cannot hide a difference.
        EXPECT_EQ(onlyMine, onlyTheirs) << "messages of this reader (left) and of the library (right) that differ";
        ++compared;
    }
    // Files the library refuses are skipped without a failure, so this count makes sure that
    // enough files were really compared.
    EXPECT_GT(compared, 60);
}
