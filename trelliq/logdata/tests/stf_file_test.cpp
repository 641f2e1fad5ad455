/*
 * Builds a small log by hand in a store session and checks that stf::File keeps its channel
 * objects and the store items in step. SmallLog sets up a chain in which output B reads output A
 * and A reads the source "Speed", once as object links and once as reference items. The tests then
 * look channels up from either side, remove parts of the chain and check what is left in both.
 * Others cover a new file's defaults, the cached maths info and the copying of an item tree.
 */
#include "trelliq/logdata/stf_file.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using namespace zdm::stf;

using stf_test::child;
using stf_test::insertData;

/// A file with a session holding a log item, a source with data, and two outputs: b reads a, a reads
/// the source.
struct SmallLog
{
    // Owns the session, so the item pointers below are valid only while this member lives. It is
    // declared first and therefore destroyed last, after the channel pointers.
    File file;
    StoreItem* log = nullptr;
    StoreItem* sourceItem = nullptr;
    StoreItem* dataItem = nullptr;
    SourcePtr source;
    OutputPtr a;
    OutputPtr b;

    SmallLog()
    {
        StoreSession* session = CBX_newSession();
        file.session_.reset(session);
        // 25 is both the item type of the log and the default modelCode of a new File.
        log = child(CBX_getRoot(session), 25);
        file.logItem = log;
        sourceItem = child(log, TID_SOURCE);
        CBX_setUtf8(sourceItem, VID_NAME, "Speed");
        dataItem = child(log, TID_DATA);
        CBX_setUtf8(dataItem, VID_NAME, "Speed");
        insertData(dataItem, { 1, 2, 3, 4 });

        source = SourcePtr(new Source());
        source->path = pathOf(sourceItem);
        source->info()->name = "Speed";
        // An EXPECT, because the fatal ASSERT macros return from the function and do not compile
        // in a constructor.
        EXPECT_TRUE(source->bindData(dataItem));
        file.sources.push_back(source);

        for (int i = 0; i < 2; ++i) {
            StoreItem* item = child(log, TID_OUTPUT);
            CBX_setUtf8(item, VID_NAME, i == 0 ? "A" : "B");
            OutputPtr output(new Output());
            output->info()->name = i == 0 ? "A" : "B";
            output->info()->position = i;
            // The bookmark ties the channel's info to its store item; without it the object and
            // the item would share nothing but a name.
            output->info()->bookmark = CBX_createBookmark(item);
            file.outputs.push_back(output);
        }
        a = file.outputs[0];
        b = file.outputs[1];
        // Each link is made twice: setInput joins the objects, which input() and dataSource()
        // follow, and createInputReference writes it into the item, where inputOfItem finds it.
        // The names are set before this because a reference stores a copy of its target's name.
        a->setInput(source.get());
        file.createInputReference(CBX_getItem(log, TID_OUTPUT, 0), source.get());
        b->setInput(a.get());
        file.createInputReference(CBX_getItem(log, TID_OUTPUT, 1), a.get());
        b->info()->setParent(a->info());
        a->info()->appendChild(b->info());
    }
};

TEST(StfFile, NewFileDefaults)
{
    File file;
    EXPECT_EQ(file.modelCode, 25);
    EXPECT_EQ(file.lapStartBeacon, 255);
    EXPECT_EQ(file.rateUnit.denominator, 1000);
    EXPECT_EQ(file.session(), nullptr);
    EXPECT_FALSE(file.metadata->createdDate().isEmpty());

    const zdm::MathInfoPtr first = file.mathInfo();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->channelDefinitions.empty());
    EXPECT_EQ(file.mathInfo(), first);
    file.markMathInfoOutOfDate();
    // first still holds the old object, so a new one cannot get the same address and the
    // comparison is reliable.
    EXPECT_NE(file.mathInfo(), first);

    // The first store access makes a session holding one log item of the model.
    StoreSession* session = file.sessionOrNewLog();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(file.session(), session);
    StoreItem* root = CBX_getRoot(session);
    ASSERT_EQ(CBX_getItemCount(root, 25), 1u);
    EXPECT_EQ(file.logItem, CBX_getItem(root, 25, 0));
    EXPECT_EQ(file.sessionOrNewLog(), session);
    EXPECT_EQ(CBX_getItemCount(root, 25), 1u);
}

TEST(StfFile, MathInfoCopiesOutputsAndLibrary)
{
    SmallLog log;
    auto definition = zdm::LogChannelInfo::create();
    definition->name = "Maths";
    // Added before the first mathInfo() call, since the result is kept until it is marked out of
    // date.
    log.file.mathLibrary.addChannel(definition);
    const zdm::MathInfoPtr info = log.file.mathInfo();
    // The outputs come first, in file order, then the library's channels: A, B, Maths.
    ASSERT_EQ(info->channelDefinitions.size(), 3u);
    EXPECT_EQ(info->channelDefinitions[0]->name, "A");
    EXPECT_NE(info->channelDefinitions[0].get(), log.a->info().get());
    EXPECT_EQ(info->channelDefinitions[2]->name, "Maths");
}

TEST(StfFile, LookupsBetweenItemsAndChannels)
{
    SmallLog log;
    StoreItem* outputB = CBX_getItem(log.log, TID_OUTPUT, 1);
    EXPECT_EQ(log.file.channelForItem(outputB), log.b.get());
    EXPECT_EQ(log.file.channelForItem(log.sourceItem), log.source.get());
    EXPECT_EQ(log.file.channelForItem(log.log), nullptr);
    EXPECT_EQ(log.file.inputOfItem(outputB), log.a.get());
    EXPECT_EQ(log.file.inputOfItem(CBX_getItem(log.log, TID_OUTPUT, 0)), log.source.get());
    EXPECT_EQ(log.file.inputOfItem(log.sourceItem), nullptr);
    EXPECT_EQ(log.file.findChannelByInfo(log.b->info().get()), log.b.get());
    EXPECT_EQ(log.file.findChannelByInfo(log.source->info().get()), log.source.get());
    // 0x10001 has 1 in its low 16 bits, which is B's index.
    EXPECT_EQ(log.file.findOutputByIndex(0x10001), log.b.get()); // compared as 16 bits
    EXPECT_EQ(log.file.findSourceByPath({ { 25, 0 }, { TID_SOURCE, 0 } }), log.source.get());
    // A path that matches only the start of the source's path finds nothing.
    EXPECT_EQ(log.file.findSourceByPath({ { 25, 0 } }), nullptr);
    // The reference carries a copy of the target's name.
    char name[16] = {};
    StoreItem* reference = CBX_getItem(outputB, TID_REFERENCE, 0);
    ASSERT_NE(reference, nullptr);
    CBX_getUtf8(reference, VID_NAME, name, sizeof name);
    EXPECT_STREQ(name, "A");
}

TEST(StfFile, RemovingAnOutputCutsWhatItFed)
{
    SmallLog log;
    // Asked before the removal, so that an answer remembered from here would show up as wrong in
    // the check afterwards.
    EXPECT_EQ(log.b->dataSource(), log.source.get());
    // Builds the maths info first, so that the out-of-date flag checked below has to come from the
    // removal.
    log.file.mathInfo();
    // log.a keeps the output alive after it leaves the list, so its info pointer can be passed
    // again further down.
    log.file.removeOutput(log.a->info().get());
    ASSERT_EQ(log.file.outputs.size(), 1u);
    EXPECT_EQ(log.file.outputs[0], log.b);
    EXPECT_EQ(log.b->input(), nullptr);
    EXPECT_EQ(log.b->dataSource(), nullptr);
    EXPECT_EQ(log.b->info()->parent(), nullptr);
    EXPECT_EQ(CBX_getItemCount(log.log, TID_OUTPUT), 1u);
    EXPECT_TRUE(log.file.mathInfoOutOfDate);
    // Not in the list: nothing happens.
    log.file.removeOutput(log.a->info().get());
    EXPECT_EQ(log.file.outputs.size(), 1u);
    // An output left without an input goes the same way.
    log.file.removeOutput(log.b->info().get());
    EXPECT_TRUE(log.file.outputs.empty());
    EXPECT_EQ(CBX_getItemCount(log.log, TID_OUTPUT), 0u);
}

TEST(StfFile, RemovingASourceDeletesItsItems)
{
    SmallLog log;
    EXPECT_EQ(log.b->dataSource(), log.source.get());
    // Puts A under the source and B under A, so the test can tell an output directly below the
    // source from one deeper down.
    log.a->info()->setParent(log.source->info());
    log.b->info()->setParent(log.a->info());
    log.file.removeSource(log.source->info().get());
    EXPECT_TRUE(log.file.sources.empty());
    EXPECT_EQ(log.a->info()->parent().get(), nullptr) << "an output under the source leaves it";
    EXPECT_EQ(log.b->info()->parent().get(), log.a->info().get()) << "an output under another keeps it";
    EXPECT_EQ(log.a->input(), nullptr);
    EXPECT_EQ(log.a->dataSource(), nullptr);
    // B read the source through A, so cutting A's input has to end B's data source as well.
    EXPECT_EQ(log.b->dataSource(), nullptr);
    EXPECT_EQ(CBX_getItemCount(log.log, TID_DATA), 0u);
    EXPECT_EQ(CBX_getItemCount(log.log, TID_SOURCE), 0u);
    // Removing a source deletes its own item and its data item; the outputs stay, now without
    // input.
    EXPECT_EQ(CBX_getItemCount(log.log, TID_OUTPUT), 2u);
}

// Two data items of the same type are copied, and their place in the tree decides the result. The
// one under the log keeps its bytes, while the one under a source within a TID_ROOT item arrives
// as an empty item.
TEST(StfFile, CopyItemTreeCopiesSampleBytesExceptForLogData)
{
    StoreSession* session = CBX_newSession();
    SessionRef hold(session);
    StoreItem* root = CBX_getRoot(session);
    StoreItem* log = child(root, 25);
    StoreItem* output = child(log, TID_OUTPUT);
    CBX_setUtf8(output, VID_NAME, "Out");
    insertData(child(log, TID_DATA), { 5, 6, 7 });
    StoreItem* rootTyped = child(root, TID_ROOT);
    StoreItem* logData = child(child(rootTyped, TID_SOURCE), TID_DATA);
    CBX_setUtf8(logData, VID_NAME, "kept out");
    insertData(logData, { 9, 9 });

    StoreSession* target = CBX_newSession();
    SessionRef holdTarget(target);
    File::copyItemTree(root, CBX_getRoot(target));

    StoreItem* copiedLog = CBX_getItem(CBX_getRoot(target), 25, 0);
    ASSERT_NE(copiedLog, nullptr);
    EXPECT_TRUE(CBX_areValuesEqual(CBX_getItem(copiedLog, TID_OUTPUT, 0), output));
    StoreItem* data = CBX_getItem(copiedLog, TID_DATA, 0);
    EXPECT_EQ(readFixedOr<std::uint32_t>(data, VID_DATA_SIZE, 0), 3u);
    std::uint8_t bytes[3] = {};
    // Reads the bytes as well as the stored size, because the size is a separate value and could
    // be copied without them.
    EXPECT_EQ(CBX_getValue(data, VID_DATA, bytes, 3), 3u);
    EXPECT_EQ(bytes[2], 7);

    EXPECT_TRUE(File::isLogDataItem(logData));
    EXPECT_FALSE(File::isLogDataItem(CBX_getItem(log, TID_DATA, 0)));
    StoreItem* copiedLogData = CBX_getItem(CBX_getItem(CBX_getItem(CBX_getRoot(target), TID_ROOT, 0), TID_SOURCE, 0), TID_DATA, 0);
    ASSERT_NE(copiedLogData, nullptr);
    // Not even the name "kept out" is copied: the item is there to keep the shape of the tree, but
    // it holds no values.
    EXPECT_EQ(CBX_getValueList(copiedLogData, nullptr, 0), 0u);
}

} // namespace
