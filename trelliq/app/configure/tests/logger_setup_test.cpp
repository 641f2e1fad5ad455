// Log setup files (write, read, refusals, damaged bytes), loading, merging and clearing them over
// logger rows with their undo steps, and the run-time estimate.
#include "trelliq/app/configure/logger_setup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"

namespace {

using alarmtest::AlarmDocument;

std::string asText(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// A store file made by hand: a root item of the type (0: none) with outputs (name, rate or -1).
std::string storeBytes(std::uint16_t rootTid, const std::vector<std::pair<const char*, int>>& outputs)
{
    // Names and rates are written to the session's current item. Each round goes back to the root
    // item first, so that the outputs become siblings and the name and rate that follow land on
    // the output just appended.
    Calbrin5::LegacySession session;
    if (rootTid) {
        StoreItem* top = Calbrin5::appendItem(session.root(), rootTid);
        for (const auto& output : outputs) {
            session.setCurrentItem(top);
            session.appendChild(TID_OUTPUT);
            session.insertUtf16(VID_NAME, vork::String(output.first));
            // A rate of -1 leaves the value out of the file instead of storing a number. The
            // reader then reports such an output as kRateNotLogged.
            if (output.second >= 0) {
                const auto rate = static_cast<std::uint8_t>(output.second);
                session.insertValue(VID_ABS_RATE, &rate, 1);
            }
        }
    } else {
        // Type 0 still stores one item, a plain group, so the bytes are a well-formed store that
        // merely has no logger item in it.
        Calbrin5::appendItem(session.root(), TID_GROUP);
    }
    const StoreOpenParams query = Calbrin5::sizeParams();
    // The size is asked for first and the buffer made exactly that long, because the save writes
    // into memory given to it.
    std::string bytes(static_cast<std::size_t>(CBX_saveSize(session.handle(), &query)), '\0');
    // This is an EXPECT because an ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(session.save(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
    return bytes;
}

class LogSetups : public ::testing::Test
{
protected:
    /// Rows named A to D over sources at the rates (-1: not logged).
    LogSetups()
    {
        SetupUndoScope scope(doc.setup(), vork::String("holder"));
        holder = doc.setup().rootItem()->appendChild(TID_GROUP);
    }
    // The rate is kept on the source item, not on the channel. The row reaches it through the
    // channel's reference, so a row needs all three parts: source, channel with its reference, and
    // LoggerChannel over it.
    void addRow(const char* name, int rate)
    {
        SetupItemPtr source;
        {
            // The inner block ends this undo scope before the channel is added, so the edits of
            // the source are closed as a step of their own.
            SetupUndoScope scope(doc.setup(), vork::String("source"));
            source = holder->appendChild(TID_A2D);
            source->insertUtf16(VID_NAME, vork::String(name) + " in");
            if (rate >= 0)
                source->insertValueT<std::uint8_t>(VID_ABS_RATE, static_cast<std::uint8_t>(rate));
        }
        UnifiedChannel& channel = doc.add(7, name);
        {
            SetupUndoScope scope(doc.setup(), vork::String("input"));
            AlarmDocument::itemOf(channel)->createReference(1, VID_NAME, source.get());
        }
        rows.emplace_back(vork::GuardedPtr<Channel>(&channel));
        ASSERT_FALSE(rows.back().isEmpty());
    }
    // Rates come back as plain numbers in row order. 0 is a real rate (1kHz), and a row that is
    // not logged gives 255.
    std::vector<int> rates() const
    {
        std::vector<int> out;
        for (const LoggerChannel& row : rows)
            out.push_back(row.rate());
        return out;
    }

    // Members are destroyed in reverse order, so the rows and the holder item go before the
    // document they point into.
    AlarmDocument doc;
    SetupItemPtr holder;
    std::vector<LoggerChannel> rows;
};

TEST_F(LogSetups, WrittenFileReadsBackTheLoggedRowsInRowOrder)
{
    addRow("Oil", 3);
    addRow("Idle", -1);
    // Rate 0 is the case that a check for "no rate" could mistake for unset. It must be written,
    // while the idle row between the two logged ones is dropped, which leaves two entries from
    // three rows.
    addRow("Boost", 0);
    ASSERT_TRUE(anyRowLogged(rows));
    const std::string bytes = logSetupFileBytes(rows);
    const std::vector<LogSetupEntry> entries = readLogSetup(bytes.data(), bytes.size());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(asText(entries[0].name), "Oil");
    EXPECT_EQ(entries[0].rate, 3);
    EXPECT_EQ(asText(entries[1].name), "Boost");
    EXPECT_EQ(entries[1].rate, 0);

    const std::filesystem::path file = qor::testing::scratchFolder() / "rates.trellogsetup";
    saveLogSetupFile(vork::String(file.string().c_str()), rows);
    const auto fromFile = readLogSetupFile(vork::String(file.string().c_str()));
    EXPECT_EQ(fromFile.size(), 2u);
}

TEST_F(LogSetups, NothingLoggedIsNoSetup)
{
    addRow("Oil", -1);
    EXPECT_FALSE(anyRowLogged(rows));
    // An empty list takes the same answer as a list of rows without a rate.
    EXPECT_FALSE(anyRowLogged({}));
}

TEST_F(LogSetups, FilesWithoutALoggerSetupAreRefusedAndChangeNothing)
{
    addRow("Oil", 3);
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error; ///< null: the store's own error
    } cases[] = {
        { "no logger item", storeBytes(0, {}), "File does not contain a logger setup." },
        { "logger item without outputs", storeBytes(TID_VXXX_LOGGER, {}), "File does not contain a logger setup." },
        { "other root item with outputs", storeBytes(TID_GROUP, { { "Oil", 0 } }), "File does not contain a logger setup." },
        { "not a store", std::string("plain text, not a store"), nullptr },
        { "empty", std::string(), nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = doc.steps();
        try {
            // The read is an argument of the load, so an error thrown while reading means that the
            // load never starts.
            loadLogSetup(doc.setup(), rows, readLogSetup(c.bytes.data(), c.bytes.size()), false);
            ADD_FAILURE() << "read";
        } catch (const CalbrinError&) {
            // The store's own error type is caught ahead of the general one. It is expected just
            // for the cases whose error is null, the bytes that are no store.
            EXPECT_EQ(c.error, nullptr);
        } catch (const vork::Exception& e) {
            // This must be an ASSERT: the next line compares a string with c.error, which may not
            // be null there.
            ASSERT_NE(c.error, nullptr) << asText(e.message());
            EXPECT_EQ(asText(e.message()), c.error);
        }
        EXPECT_EQ(doc.steps(), steps);
        EXPECT_EQ(rates(), std::vector<int> { 3 });
    }
}

TEST_F(LogSetups, LoadClearsUnnamedRowsMergeKeepsThemAndOneUndoRestores)
{
    addRow("Oil", 3);
    addRow("Water", 6);
    addRow("Boost", 9);
    // Water at 1kHz, a rate that cannot be read for Boost, and a name no row has.
    const std::string bytes = storeBytes(TID_VXXX_LOGGER, { { "Water", 0 }, { "Boost", -1 }, { "Nobody", 2 } });
    const std::vector<LogSetupEntry> entries = readLogSetup(bytes.data(), bytes.size());
    // The entry "Nobody" is still returned. The reader knows nothing of the rows, and names
    // without a row are passed over when the entries are applied.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].rate, kRateNotLogged);

    int before = doc.steps();
    loadLogSetup(doc.setup(), rows, entries, true);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Merge log setup");
    // Oil is not named and keeps 3, and Water takes 0 from the file. Boost is named without a
    // rate, so even a merge sets it to not logged, 255.
    EXPECT_EQ(rates(), (std::vector<int> { 3, 0, 255 }));
    doc.history().undo();
    EXPECT_EQ(rates(), (std::vector<int> { 3, 6, 9 }));

    before = doc.steps();
    loadLogSetup(doc.setup(), rows, entries, false);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Load log setup");
    // The same entries without merging also clear Oil, since the file does not name it: 3, 6, 9
    // becomes 255, 0, 255.
    EXPECT_EQ(rates(), (std::vector<int> { 255, 0, 255 }));
    doc.history().undo();
    EXPECT_EQ(rates(), (std::vector<int> { 3, 6, 9 }));

    clearLogSetup(doc.setup(), rows);
    EXPECT_EQ(doc.lastStep(), "Clear log setup");
    EXPECT_EQ(rates(), (std::vector<int> { 255, 255, 255 }));
}

TEST_F(LogSetups, DamagedFilesGiveAnErrorOrEntriesAndNeverAChange)
{
    addRow("Oil", 3);
    const std::string good = storeBytes(TID_VXXX_LOGGER, { { "Oil", 0 }, { "Water", 5 } });
    std::vector<std::string> damaged;
    // The cuts start at length 0, so an empty file is among them, and stop short of the full
    // length, so each one really lacks bytes.
    for (std::size_t cut = 0; cut < good.size(); cut += 3)
        damaged.push_back(good.substr(0, cut));
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        // XOR with a value other than zero changes the byte whatever it was, so no flipped copy
        // equals the good file.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damaged.push_back(flipped);
    }
    const int steps = doc.steps();
    for (const std::string& bytes : damaged) {
        // Either outcome is accepted, entries or a vork::Exception. An exception of another type
        // leaves the test body and fails the test.
        try {
            readLogSetup(bytes.data(), bytes.size());
        } catch (const vork::Exception&) {
        }
    }
    EXPECT_EQ(doc.steps(), steps);
    EXPECT_EQ(rates(), std::vector<int> { 3 });
}

TEST(LogRunTime, RatesAndTexts)
{
    std::array<std::vector<std::uint16_t>, 10> none {};
    std::array<std::vector<std::uint16_t>, 10> one {};
    // The array index is the rate code (0 is 1 kHz, 3 is 100 Hz, 9 is 1 Hz). One 2-byte entry in
    // bucket 0 makes 2 x 1000 = 2000 bytes a second; the mixed buckets make 6 x 100 + 8 x 1 = 608.
    one[0] = { 0x0001 };
    std::array<std::vector<std::uint16_t>, 10> mixed {};
    mixed[3] = { 0x1300, 0x0002 }; // 4 + 2 bytes at 100 Hz
    mixed[9] = { 0x2700 }; // 8 bytes at 1 Hz
    const struct
    {
        const char* name;
        std::array<std::vector<std::uint16_t>, 10>* buckets;
        std::int32_t rate;
        std::int32_t seconds;
        const char* text;
    } cases[] = {
        { "nothing logged", &none, 0, 0, "Run time: 0d:0h:0m:0s  -  Log Rate: 0.00kBytes/s" },
        { "one 2-byte entry at 1 kHz", &one, 2000, 104857,
            "Run time: 1d:5h:7m:37s  -  Log Rate: 1.95kBytes/s" },
        { "mixed sizes and rates", &mixed, 608, 344926,
            "Run time: 3d:23h:48m:46s  -  Log Rate: 0.59kBytes/s" },
        // rates without a bucket list, whose hours and seconds fall just past a boundary
        { "hours just past a day", nullptr, 146, 1436405,
            "Run time: 16d:15h:0m:5s  -  Log Rate: 0.14kBytes/s" },
        { "one byte a second", nullptr, 1, 209715200,
            "Run time: 2427d:6h:13m:20s  -  Log Rate: 0.00kBytes/s" },
        { "whole hours", nullptr, 1022, 205200, "Run time: 2d:9h:0m:0s  -  Log Rate: 1.00kBytes/s" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without buckets test only the step from a rate to seconds and text. The seconds
        // are 209715200 divided by the rate with the fraction dropped: 209715200 / 2000 = 104857.6
        // gives 104857. The text divides by 1024 and rounds, so 1022 shows as 1.00.
        if (c.buckets) {
            EXPECT_EQ(logDataRate(*c.buckets), c.rate);
        }
        EXPECT_EQ(logRunTimeSeconds(c.rate), c.seconds);
        EXPECT_EQ(asText(logRunTimeText(c.rate)), c.text);
    }
    // A negative rate gives no run time, as rate 0 does in the table, so neither reaches the
    // division.
    EXPECT_EQ(logRunTimeSeconds(-5), 0);
    EXPECT_EQ(estimateLogDataRate(nullptr), 0);
}

TEST(LogRunTime, EstimateLeavesTheSetupUnchanged)
{
    AlarmDocument doc;
    const int steps = doc.steps();
    // Only the lower bound is checked, as the value depends on what a new document holds. The
    // point is the step count on the next line.
    EXPECT_GE(estimateLogDataRate(&doc.setup()), 0);
    EXPECT_EQ(doc.steps(), steps);
}

} // namespace
