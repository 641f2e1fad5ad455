/*
 * Checks how math definitions move between a log's TID_MATHS items, the File's mathLibrary and the
 * channels a data source makes on opening, and how the ECU mark shows through the source. The
 * tests build a one-channel session, save it to a scratch folder and open it again through File or
 * LogDataSourceStf, since loading works from a path. Definitions added through the source reach
 * the disk only with save, so the tests save and close before they reopen.
 */
#include "trelliq/logdata/stf_data_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;
using stf::File;
using stf::SessionRef;
using stf_test::child;

/// A model-25 log with one source and sample data, saved to file.
SessionRef logSession(StoreItem** logItem)
{
    // The returned reference keeps the tree alive. The pointer handed out through logItem leads
    // into that tree, so the caller must hold the reference for as long as it uses the item.
    SessionRef session(CBX_newSession());
    StoreItem* log = child(CBX_getRoot(session.get()), 25);
    std::int32_t runTime = 1000;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    StoreItem* source = child(log, TID_SOURCE);
    CBX_setUtf8(source, VID_NAME, "Speed");
    std::uint8_t type = 7;
    CBX_setValue(source, VID_DATA_TYPE, &type, 1);
    StoreItem* data = child(log, TID_DATA);
    CBX_setUtf8(data, VID_NAME, "Speed");
    stf_test::insertData(data, { 1, 0, 2, 0 });
    *logItem = log;
    return session;
}

vork::String saveSession(StoreSession* session, const std::filesystem::path& file)
{
    // Needs a name of its own: params.target points into this string's buffer, which has to last
    // until CBX_save returns.
    const std::string native = file.string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(CBX_save(session, &params), 0);
    return vork::fromNativePath(file);
}

TEST(StfMathDefinitions, LoadedFromTheLogsItems)
{
    StoreItem* log = nullptr;
    SessionRef session = logSession(&log);
    StoreItem* first = child(log, TID_MATHS);
    CBX_setUtf8(first, VID_NAME, "Double");
    CBX_setUtf8(first, VID_UNITS, "speed:km/h");
    CBX_setUtf8(first, VID_LONG_VARSTR, "'Speed'*2");
    CBX_setUtf8(first, VID_UUID_STR, "0102030405060708090A0B0C0D0E0F10");
    // Stored the wrong way round on purpose. The loader must order the pair, giving a display
    // range of -5 to 10.
    const double low = 10.0, high = -5.0;
    CBX_setValue(first, VID_LOW, &low, 8);
    CBX_setValue(first, VID_HIGH, &high, 8);
    // Without a script this item is no usable definition and is left out of the library, but it
    // still takes up position 1 among the items.
    CBX_setUtf8(child(log, TID_MATHS), VID_NAME, "No script");
    StoreItem* third = child(log, TID_MATHS);
    CBX_setUtf8(third, VID_NAME, "Fixed");
    CBX_setUtf8(third, VID_UNITS, "km");
    CBX_setUtf8(third, VID_LONG_VARSTR, "1");
    // Only an explicit 0 turns the automatic range off here; the first definition stores no
    // VID_AUTO and loads with it on.
    std::uint8_t off = 0;
    CBX_setValue(third, VID_AUTO, &off, 1);
    const auto folder = qor::testing::scratchFolder();
    const vork::String path = saveSession(session.get(), folder / "maths.stf");

    File file;
    ASSERT_TRUE(file.openInMemory(path)) << file.lastError;
    ASSERT_EQ(file.mathLibrary.channelCount(), 2u);
    const LogChannelInfoPtr a = file.mathLibrary.channelAt(0);
    EXPECT_EQ(a->name, "Double");
    EXPECT_EQ(a->script, "'Speed'*2");
    // The text before the colon names the quantity and the text after it the unit. The third
    // item's "km" has no colon and is read as the unit alone.
    EXPECT_EQ(a->units().quantityId, "speed");
    EXPECT_EQ(a->units().key, "km/h");
    // The 32 hex digits become 16 bytes in the order they are written, so the first is 0x01 and
    // the last 0x10.
    EXPECT_EQ(a->guid.bytes()[0], 0x01);
    EXPECT_EQ(a->guid.bytes()[15], 0x10);
    EXPECT_TRUE(a->hasFlag(LogChannelInfo::FlagAutoRange));
    EXPECT_TRUE(a->hasFlag(LogChannelInfo::FlagMath));
    EXPECT_EQ(a->displayMinimum, -5.0);
    EXPECT_EQ(a->displayMaximum, 10.0);
    EXPECT_EQ(a->position, 0);
    EXPECT_GE(a->bookmark, 0);
    EXPECT_EQ(a->cacheTime, vork::fileWriteTime(path));
    const LogChannelInfoPtr b = file.mathLibrary.channelAt(1);
    EXPECT_EQ(b->name, "Fixed");
    EXPECT_EQ(b->units().key, "km");
    EXPECT_FALSE(b->hasFlag(LogChannelInfo::FlagAutoRange));
    // The position counts items, not library entries: this is the second channel but the third
    // item, hence 2.
    EXPECT_EQ(b->position, 2);

    // The items are still in memory, so loading again works although no file exists at the new
    // path. The count stays at 2 because a reload replaces the library's content, and the cache
    // time falls to 0 for want of a file time.
    file.path = vork::fromNativePath(folder / "gone.stf");
    file.loadMathDefinitions();
    ASSERT_EQ(file.mathLibrary.channelCount(), 2u);
    EXPECT_EQ(file.mathLibrary.channelAt(0)->cacheTime, 0u);
}

// A log marked as an ECU log says so through the source's first store flag; an unmarked one does
// not.
TEST(StfSourceFlags, AnEcuLogIsToldByTheFirstStoreFlag)
{
    // With 0 the value is not written at all, which stands for an unmarked log. The 2 shows that
    // the mark is not limited to the value 1.
    for (const std::uint8_t marked : { std::uint8_t(0), std::uint8_t(1), std::uint8_t(2) }) {
        SCOPED_TRACE(int(marked));
        StoreItem* log = nullptr;
        SessionRef session = logSession(&log);
        if (marked)
            CBX_setValue(log, VID_IS_ECU_LOG, &marked, 1);
        const vork::String path = saveSession(session.get(), qor::testing::scratchFolder() / "flagged.stf");
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        ASSERT_TRUE(source->open(path, nullptr));
        EXPECT_EQ(source->storeFlagA(), marked != 0);
        source->close();
    }
}

/// Records the math channels it is asked for and makes an empty one for each.
class RecordingFactory : public ComputedChannelFactory
{
public:
    LogChannelPtr makeMathChannel(LogChannelInfoConstPtr info, LogDataSource*) override
    {
        made.push_back(info->name.utf8_string());
        // Wraps a deep copy, so the channel does not share its info object with the definition it
        // was asked for.
        return LogChannelPtr(new NullChannel(info->cloneDeep()));
    }
    LogChannelPtr makeDerivedMathChannel(LogDataSource*, LogChannelInfoConstPtr) override { return {}; }
    bool applyDefinition(LogChannel*, const LogChannelInfo&) override { return false; }
    // Names in the order of the calls, which lets a test compare the order of creation as well as
    // the set.
    std::vector<std::string> made;
};

// A log opened while math channels can be made gets a channel of each definition it stores, in
// their order; without a factory it gets none.
TEST(StfMathDefinitions, OpeningMakesAChannelOfEachStoredDefinition)
{
    StoreItem* log = nullptr;
    SessionRef session = logSession(&log);
    const vork::String path = saveSession(session.get(), qor::testing::scratchFolder() / "maths.stf");
    {
        // The first source lives in its own block and is saved and closed there, so the later
        // openings read the definitions from disk and not from a source still in use.
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        ASSERT_TRUE(source->open(path, nullptr));
        for (const char* name : { "Half", "Double", "Third" }) {
            LogChannelInfoPtr definition = LogChannelInfo::create();
            definition->name = name;
            definition->script = "'Speed'/2";
            source->storeMathDefinition(definition);
        }
        vork::String error;
        ASSERT_TRUE(source->save(error, vork::String())) << error;
        source->close();
    }
    RecordingFactory factory;
    for (const bool withFactory : { true, false }) {
        SCOPED_TRACE(withFactory);
        // The factory serves both rounds, so names from the first would otherwise still be there
        // when the second expects none.
        factory.made.clear();
        setComputedChannelFactory(withFactory ? &factory : nullptr);
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        ASSERT_TRUE(source->open(path, nullptr));
        // The factory is a global setting and the channels are made inside open, so it can be
        // withdrawn before the results are checked.
        setComputedChannelFactory(nullptr);
        EXPECT_EQ(factory.made, withFactory ? (std::vector<std::string> { "Half", "Double", "Third" }) : std::vector<std::string> {});
        EXPECT_EQ(source->findChannel(vork::String("Third")) != nullptr, withFactory);
        source->close();
    }
}

TEST(StfMathDefinitions, StoredThroughTheSourceAndKeptOnSave)
{
    StoreItem* log = nullptr;
    SessionRef session = logSession(&log);
    const auto folder = qor::testing::scratchFolder();
    const vork::String path = saveSession(session.get(), folder / "store.stf");

    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    ASSERT_TRUE(source->open(path, nullptr));
    // Kept until the end of the test, because its guid is compared with the one read back from
    // disk.
    LogChannelInfoPtr definition = LogChannelInfo::create();
    definition->name = "Half";
    definition->script = "'Speed'/2";
    // The unit key comes first and the quantity second, the reverse of the stored text
    // "speed:km/h".
    definition->setBaseUnits(UnitReference { "km/h", "speed" });
    definition->displayMinimum = 1.0;
    definition->displayMaximum = 3.0;
    definition->setFlag(LogChannelInfo::FlagAutoRange, true);
    source->storeMathDefinition(definition);
    // A second definition gets an item of its own, switched to a fixed range.
    LogChannelInfoPtr twice = LogChannelInfo::create();
    twice->name = "Double";
    twice->script = "'Speed'*2";
    twice->setFlag(LogChannelInfo::FlagAutoRange, false);
    source->storeMathDefinition(twice);
    {
        // The library takes a copy, so the same copy added again makes no second item.
        LogChannelInfoPtr kept = source->file().mathLibrary.channelAt(0);
        source->file().addMathDefinition(kept);
        EXPECT_EQ(source->file().mathLibrary.channelCount(), 2u);
        EXPECT_EQ(CBX_getItemCount(source->file().logItem, TID_MATHS), 2u);
    }
    // An empty entry in the library is passed over when the definitions are written.
    ASSERT_TRUE(source->file().mathLibrary.addChannel(LogChannelInfoPtr()));
    vork::String error;
    ASSERT_TRUE(source->save(error, vork::String())) << error;
    source->close();

    File reopened;
    // Uses the streamed way of opening, whereas the first test loads in memory; both have to fill
    // the library alike.
    ASSERT_TRUE(reopened.openStreamed(path)) << reopened.lastError;
    ASSERT_EQ(reopened.mathLibrary.channelCount(), 2u);
    EXPECT_EQ(reopened.mathLibrary.channelAt(1)->name, "Double");
    EXPECT_FALSE(reopened.mathLibrary.channelAt(1)->hasFlag(LogChannelInfo::FlagAutoRange));
    // The range switch is stored as one byte of 1 (automatic) or 0.
    ASSERT_EQ(CBX_getItemCount(reopened.logItem, TID_MATHS), 2u);
    // The fallback 9 is neither 1 nor 0, so a missing value fails the check and cannot pass for a
    // stored switch.
    EXPECT_EQ(readFixedOr<std::uint8_t>(CBX_getItem(reopened.logItem, TID_MATHS, 0), VID_AUTO, 9), 1);
    EXPECT_EQ(readFixedOr<std::uint8_t>(CBX_getItem(reopened.logItem, TID_MATHS, 1), VID_AUTO, 9), 0);
    const LogChannelInfoPtr back = reopened.mathLibrary.channelAt(0);
    EXPECT_EQ(back->name, "Half");
    EXPECT_EQ(back->script, "'Speed'/2");
    EXPECT_EQ(back->units().text(), "speed:km/h");
    EXPECT_EQ(back->guid, definition->guid);
    EXPECT_EQ(back->displayMinimum, 1.0);
    EXPECT_EQ(back->displayMaximum, 3.0);

    // Removing it deletes its item; the next save keeps it removed.
    reopened.removeMathChannel(back);
    EXPECT_EQ(CBX_getItemCount(reopened.logItem, TID_MATHS), 1u);
    // The caller's pointer outlives the removal, and its bookmark is reset so that it no longer
    // refers to the deleted item.
    EXPECT_EQ(back->bookmark, -1);
}

} // namespace
