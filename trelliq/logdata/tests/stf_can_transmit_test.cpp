/*
 * Checks how a CanTxDefinitions tree of channels, messages, signals and bit masks is loaded from a
 * log item, changed in memory and saved back to the same store. Several tests build the stored
 * side with child() and storeChannel(), call load(), and compare first the objects and then, after
 * save(), the items. Bookmarks tie the objects to their items, so the tests expect a save to
 * update, move or add items instead of building the tree anew. Other tests need no store and cover
 * the texts, searching and sorting of the lists. The last one takes the whole path through files
 * on disk.
 */
#include "trelliq/logdata/stf_can_transmit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "calbrin/calbrin.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;
using stf::readFixedOr;
using stf::readText;
using stf::SessionRef;
using stf::writeFixed;
using stf_test::child;

/// A session with a model-25 log item.
struct LogItem
{
    // Must stay declared before log, because members are initialised in order of declaration and
    // log's initialiser already uses the session.
    SessionRef session { CBX_newSession() };
    StoreItem* log = child(CBX_getRoot(session.get()), 25);

    // Looks the item up again on each call, so it also finds an item that a save has added since
    // the last one.
    StoreItem* transmit() const { return CBX_getItem(log, TID_CAN_TRANSMIT, 0); }
};

/// Stores channel index with messages of the given identifiers, each with one signal and mask.
StoreItem* storeChannel(StoreItem* transmit, std::uint16_t index, const std::vector<std::uint32_t>& identifiers)
{
    StoreItem* channel = child(transmit, TID_CHANNEL);
    writeFixed<std::uint16_t>(channel, VID_IDNUM, index);
    for (std::uint32_t identifier : identifiers) {
        StoreItem* message = child(channel, TID_MESSAGE);
        // The message gets no name here, so the names read after a save are ones that the save
        // wrote.
        stf::File::writeCanId(message, identifier);
        writeFixed<std::uint16_t>(message, VID_MILLISECS, 20);
        StoreItem* signal = child(message, TID_SIGNAL);
        CBX_setUtf8(signal, VID_NAME, "Rpm");
        // No data type is stored, which lets the load test tell a missing value (0) from the
        // default of a new signal (1).
        writeFixed<std::uint8_t>(signal, VID_CAN_DBC_LENGTH, 16);
        StoreItem* mask = child(signal, TID_ALIAS);
        CBX_setUtf8(mask, VID_NAME, "low");
        writeFixed<std::uint64_t>(mask, VID_BITMASK_64, 0xFF);
    }
    return channel;
}

TEST(StfCanTransmit, MissingDefinitionsLoadEmptyAndSaveOff)
{
    LogItem log;
    CanTxDefinitions definitions;
    // Starts as true so that the test shows load() resetting the flag, not merely leaving a
    // default alone.
    definitions.enabled = true;
    definitions.load(log.log);
    EXPECT_FALSE(definitions.enabled);
    EXPECT_TRUE(definitions.channels.empty());
    definitions.save(log.log);
    ASSERT_NE(log.transmit(), nullptr);
    EXPECT_EQ(CBX_getValueSize(log.transmit(), VID_ENABLED), 1u);
    // The fallback 9 differs from both valid values, so a result of 0 proves that the value was
    // stored and not just absent.
    EXPECT_EQ(readFixedOr<std::uint8_t>(log.transmit(), VID_ENABLED, 9), 0);
    EXPECT_EQ(CBX_getItemCount(log.transmit(), TID_CHANNEL), 0u);
}

TEST(StfCanTransmit, LoadsAndWritesBackTheTree)
{
    LogItem log;
    StoreItem* transmit = child(log.log, TID_CAN_TRANSMIT);
    writeFixed<std::uint8_t>(transmit, VID_ENABLED, 1);
    // Channel 257 is 0x101, and the expected index 1 is its low byte. In the identifiers bit 29
    // marks the extended form; the same number 0x100 without it is a standard one.
    StoreItem* stored = storeChannel(transmit, 257, { 0x100 | (1u << 29), 0x100 });
    // This message has neither identifier nor period. It must still load as the third message,
    // with period 0.
    StoreItem* bare = child(stored, TID_MESSAGE);
    CBX_setUtf8(bare, VID_NAME, "no period");

    CanTxDefinitions definitions;
    definitions.load(log.log);
    EXPECT_TRUE(definitions.enabled);
    ASSERT_EQ(definitions.channels.size(), 1u);
    const CanTxChannelPtr channel = definitions.channels.at(1);
    EXPECT_EQ(channel->index, 1);
    ASSERT_EQ(channel->messages.size(), 3);
    const CanTxMessagePtr extended = channel->messages.at(0);
    EXPECT_EQ(extended->identifier, 0x100 | (1u << 29));
    // The flag in bit 29 is left out of the text and shows only in the width: eight digits for an
    // extended identifier, three for a standard one.
    EXPECT_EQ(extended->identifierText(), "0x00000100");
    EXPECT_EQ(extended->period, 20);
    EXPECT_EQ(channel->messages.at(1)->identifierText(), "0x100");
    EXPECT_EQ(channel->messages.at(2)->period, 0);
    // A message made in code starts with period 100, while one loaded without a stored period has
    // 0. The two defaults must not be merged, or a load and save would change such messages.
    EXPECT_EQ(CanTxMessage().period, 100);
    ASSERT_EQ(extended->signalList.size(), 1);
    const CanTxSignalPtr signal = extended->signalList.at(0);
    EXPECT_EQ(signal->name, "Rpm");
    EXPECT_EQ(signal->length, 16);
    EXPECT_EQ(signal->dataType, 0);
    EXPECT_EQ(CanTxSignal().dataType, 1);
    ASSERT_EQ(signal->bitMasks.size(), 1);
    EXPECT_EQ(signal->bitMasks.at(0)->text(), "0xFF: low");

    // Nothing was edited, so differences found below come from the form that a save writes, not
    // from changed data.
    definitions.save(log.log);
    EXPECT_EQ(readFixedOr<std::uint8_t>(transmit, VID_ENABLED, 9), 1);
    EXPECT_EQ(CBX_getItemCount(transmit, TID_CHANNEL), 1u);
    // The number is stored in its reduced form, 1 where 257 stood, and the name counts from one:
    // index 1 becomes "CAN TX 2".
    EXPECT_EQ(readFixedOr<std::uint16_t>(stored, VID_IDNUM, 0), 1);
    EXPECT_EQ(readText(stored, VID_NAME), "CAN TX 2");
    StoreItem* first = CBX_getItem(stored, TID_MESSAGE, 0);
    // Extended identifiers are stored shifted left by 3 without the flag: 0x100 << 3 is 0x800. The
    // 29 bits then fill the top of a 32-bit value.
    EXPECT_EQ(readFixedOr<std::uint32_t>(first, VID_EXT_CAN_CODE, 0), 0x800u);
    // Only one of the two identifier values may exist on a message, since the one present tells
    // which kind it is.
    EXPECT_EQ(CBX_getValueSize(first, VID_CANCODE), 0u);
    EXPECT_EQ(readText(first, VID_NAME), "Message: 0x00000100");
    StoreItem* second = CBX_getItem(stored, TID_MESSAGE, 1);
    // Standard identifiers are shifted left by 5, so that 11 bits fill the top of 16: 0x100 << 5
    // is 0x2000.
    EXPECT_EQ(readFixedOr<std::uint16_t>(second, VID_CANCODE, 0), 0x2000);
    EXPECT_EQ(CBX_getValueSize(second, VID_EXT_CAN_CODE), 0u);
    EXPECT_EQ(readText(second, VID_NAME), "Message: 0x100");
    // The missing period is written out as an explicit 0; the fallback 9 would show if it were
    // still absent.
    EXPECT_EQ(readFixedOr<std::uint16_t>(bare, VID_MILLISECS, 9), 0);
}

TEST(StfCanTransmit, ASignalsFieldsWriteBackInTheirStoredForm)
{
    // Any non-zero byte reads as little-endian; a save writes 1 or 0.
    const struct
    {
        int stored; ///< -1: not stored
        bool littleEndian;
        std::uint8_t written;
    } cases[] = { { -1, false, 0 }, { 0, false, 0 }, { 1, true, 1 }, { 7, true, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LogItem log;
        // The channel gets no number and is found under key 0 after the load. The variable holds
        // the message first and the signal from the next statement on.
        StoreItem* signal = child(child(child(log.log, TID_CAN_TRANSMIT), TID_CHANNEL), TID_MESSAGE);
        signal = child(signal, TID_SIGNAL);
        writeFixed<std::uint8_t>(signal, VID_CAN_DBC_START_BIT, 12);
        writeFixed<std::uint8_t>(signal, VID_CAN_DBC_DATA_TYPE, 3);
        // Skipping the write for -1 leaves the value out of the item. Such a signal loads as not
        // little-endian, and the save then adds the value as 0.
        if (c.stored >= 0)
            writeFixed<std::uint8_t>(signal, VID_LITTLE_ENDIAN, std::uint8_t(c.stored));
        CanTxDefinitions definitions;
        definitions.load(log.log);
        ASSERT_EQ(definitions.channels.size(), 1u);
        const CanTxSignalPtr loaded = definitions.channels.at(0)->messages.at(0)->signalList.at(0);
        EXPECT_EQ(loaded->littleEndian, c.littleEndian);
        EXPECT_EQ(loaded->startBit, 12);
        EXPECT_EQ(loaded->dataType, 3);
        definitions.save(log.log);
        EXPECT_EQ(CBX_getValueSize(signal, VID_LITTLE_ENDIAN), 1u);
        EXPECT_EQ(readFixedOr<std::uint8_t>(signal, VID_LITTLE_ENDIAN, 9), c.written);
        EXPECT_EQ(readFixedOr<std::uint8_t>(signal, VID_CAN_DBC_START_BIT, 0), 12);
        EXPECT_EQ(readFixedOr<std::uint8_t>(signal, VID_CAN_DBC_DATA_TYPE, 0), 3);
    }
}

TEST(StfCanTransmit, BitMaskTexts)
{
    struct Case
    {
        std::uint64_t mask;
        const char* text;
    };
    // The digits grow in steps of 2, 4, 8 and 16, the smallest that holds the mask. So 0x100,
    // which needs three digits, is padded to four, and 0x10000 goes straight to eight.
    const Case cases[] = {
        { 0x1, "0x01: m" },
        { 0xFF, "0xFF: m" },
        { 0x100, "0x0100: m" },
        { 0x10000, "0x00010000: m" },
        { 0xFFFFFFFFull, "0xFFFFFFFF: m" },
        { 0x100000000ull, "0x0000000100000000: m" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CanTxSubSignal mask;
        mask.name = "m";
        mask.mask = c.mask;
        EXPECT_EQ(mask.text(), c.text);
    }
    // Masks are joined by a carriage return and line feed between them, with none after the last,
    // and a signal without masks gives an empty text.
    CanTxSignal signal;
    EXPECT_EQ(signal.bitMaskText(), "");
    for (std::uint64_t m : { 1u, 2u }) {
        auto mask = std::make_shared<CanTxSubSignal>();
        mask->name = "b";
        mask->mask = m;
        signal.bitMasks.append(mask);
    }
    EXPECT_EQ(signal.bitMaskText(), "0x01: b\r\n0x02: b");
}

TEST(StfCanTransmit, BookmarkReferencesUnlinkToMinusOne)
{
    LogItem log;
    StoreItem* item = child(log.log, TID_CAN_TRANSMIT);
    BookmarkRef link;
    EXPECT_EQ(link.bookmark(), -1);
    link.set(item);
    ASSERT_TRUE(link.isLinked());
    EXPECT_EQ(link.item(), item);
    EXPECT_EQ(CBX_getBookmark(log.session.get(), link.bookmark()), item);
    // Unlinking and linking anew remove the store's bookmark as well.
    std::int32_t number = link.bookmark();
    link.unlink();
    EXPECT_FALSE(link.isLinked());
    EXPECT_EQ(link.bookmark(), -1);
    EXPECT_EQ(link.item(), nullptr);
    EXPECT_EQ(CBX_getBookmark(log.session.get(), number), nullptr);
    link.set(item);
    number = link.bookmark();
    // Setting null acts as unlinking: the reference goes back to -1 and the store loses its
    // bookmark.
    link.set(nullptr);
    EXPECT_EQ(link.bookmark(), -1);
    EXPECT_EQ(CBX_getBookmark(log.session.get(), number), nullptr);
    link.set(item);
    // Goes further than unlink(): the item itself leaves its parent, so the count below drops to
    // 0.
    link.deleteItem();
    EXPECT_EQ(link.bookmark(), -1);
    EXPECT_EQ(CBX_getItemCount(log.log, TID_CAN_TRANSMIT), 0u);
}

TEST(StfCanTransmit, ListsReorderWithoutRecreatingItems)
{
    LogItem log;
    StoreItem* transmit = child(log.log, TID_CAN_TRANSMIT);
    StoreItem* stored = storeChannel(transmit, 0, { 0x1, 0x2, 0x3 });
    CanTxDefinitions definitions;
    definitions.load(log.log);
    // A reference into the loaded channel, good only until clear() below empties the map that
    // holds the channel.
    CanTxMessageList& messages = definitions.channels.at(0)->messages;
    const std::int32_t lastBookmark = messages.at(2)->link.bookmark();
    // Takes the third message to the front, so 1, 2, 3 becomes 3, 1, 2. The stored items follow
    // only with the save.
    messages.move(2, 0);
    definitions.save(log.log);
    ASSERT_EQ(CBX_getItemCount(stored, TID_MESSAGE), 3u);
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < 3; ++i) {
        std::uint32_t id = 0;
        stf::File::readCanId(CBX_getItem(stored, TID_MESSAGE, i), id);
        order.push_back(id);
    }
    EXPECT_EQ(order, std::vector<std::uint32_t>({ 3, 1, 2 }));
    // The same bookmark still leads to the moved message's item, now at position 0. Had the save
    // deleted and created items, this link would have been lost.
    EXPECT_EQ(messages.at(0)->link.bookmark(), lastBookmark);
    EXPECT_EQ(CBX_getBookmark(log.session.get(), lastBookmark), CBX_getItem(stored, TID_MESSAGE, 0));

    // Dropping a message from its list deletes its item; clearing the tree deletes nothing.
    messages.removeAt(1);
    EXPECT_EQ(CBX_getItemCount(stored, TID_MESSAGE), 2u);
    definitions.clear();
    EXPECT_TRUE(definitions.channels.empty());
    EXPECT_EQ(CBX_getItemCount(stored, TID_MESSAGE), 2u);
    EXPECT_EQ(CBX_getItemCount(transmit, TID_CHANNEL), 1u);
}

TEST(StfCanTransmit, NewChannelIsLinkedOnItsFirstSave)
{
    LogItem log;
    CanTxDefinitions definitions;
    // Asking for a channel that is not there yet creates it, so the result can be used at once.
    CanTxChannelPtr& channel = definitions.channel(3);
    auto message = std::make_shared<CanTxMessage>();
    message->identifier = 0x7FF;
    auto signal = std::make_shared<CanTxSignal>();
    signal->name = "Gear";
    message->signalList.append(signal);
    channel->messages.append(message);
    // The first save creates and links the items. The second and third must find them through
    // those links; without the links each save would add another channel, message and signal.
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        definitions.save(log.log);
        ASSERT_EQ(CBX_getItemCount(log.transmit(), TID_CHANNEL), 1u);
        StoreItem* item = CBX_getItem(log.transmit(), TID_CHANNEL, 0);
        EXPECT_EQ(readFixedOr<std::uint16_t>(item, VID_IDNUM, 0), 3);
        EXPECT_EQ(CBX_getItemCount(item, TID_MESSAGE), 1u);
        EXPECT_EQ(CBX_getItemCount(CBX_getItem(item, TID_MESSAGE, 0), TID_SIGNAL), 1u);
    }
    EXPECT_TRUE(channel->link.isLinked());
}

TEST(StfCanTransmit, SignalListTextsFindAndSort)
{
    CanTxSignalList list;
    for (const char* name : { "beta", "Alpha", "gamma" }) {
        auto signal = std::make_shared<CanTxSignal>();
        signal->name = name;
        list.append(signal);
    }
    auto mask = std::make_shared<CanTxSubSignal>();
    mask->name = "on";
    mask->mask = 4;
    list.at(0)->bitMasks.append(mask);
    // The second argument picks the text of a row: 5 gives the signal's name, 6 its joined bit
    // masks.
    EXPECT_EQ(list.text(list.index(0, 0), 5), "beta");
    EXPECT_EQ(list.text(list.index(0, 0), 6), "0x04: on");
    // The last argument asks for matching case. Without it "ALPHA" finds "Alpha" in row 1; with it
    // the returned index is invalid.
    EXPECT_EQ(list.find("ALPHA", 5, false).row(), 1);
    EXPECT_FALSE(list.find("ALPHA", 5, true).isValid());
    // Order 1 sorts ascending and order 2, used below, descending.
    list.sort(1);
    EXPECT_EQ(list.at(0)->name, "Alpha");
    EXPECT_EQ(list.at(2)->name, "gamma");
    list.sort(2);
    EXPECT_EQ(list.at(0)->name, "gamma");
}

TEST(StfCanTransmit, SortingManyEqualNamesKeepsEveryRow)
{
    // Names that differ only in case compare equal; either order keeps each signal exactly once.
    for (int order : { 1, 2 }) {
        SCOPED_TRACE(order);
        CanTxSignalList list;
        // Holds addresses, not names, because with two spellings of one name only the addresses
        // can show a row that was lost or doubled.
        std::multiset<const CanTxSignal*> before;
        for (int i = 0; i < 48; ++i) {
            auto signal = std::make_shared<CanTxSignal>();
            signal->name = i % 2 ? "rpm" : "RPM";
            before.insert(signal.get());
            list.append(signal);
        }
        list.sort(order);
        ASSERT_EQ(list.size(), 48);
        std::multiset<const CanTxSignal*> after;
        for (int row = 0; row < list.size(); ++row)
            after.insert(list.at(row).get());
        EXPECT_EQ(before, after);
    }
}

TEST(StfCanTransmit, PointerRowsSortByTheirAddressText)
{
    // Texts of kinds 5 and 6 are the address as a wide stream writes it; other kinds are empty.
    CanTxSubSignalList list;
    auto shared = std::make_shared<CanTxSubSignal>();
    std::vector<CanTxSubSignalPtr> made;
    // The shared object goes in for i = 3, 10, 17, 24, 31 and 38, six times in all; the other 34
    // rows each get their own.
    for (int i = 0; i < 40; ++i)
        made.push_back(i % 7 == 3 ? shared : std::make_shared<CanTxSubSignal>());
    // The null pointer ends up in row 40, which makes 41 rows.
    made.push_back(nullptr);
    for (const CanTxSubSignalPtr& p : made)
        list.append(p);
    // How a stream writes a pointer depends on the library, so the expected text is made the same
    // way instead of being spelled out.
    std::wostringstream first;
    first << static_cast<const void*>(list.at(0).get());
    EXPECT_EQ(list.text(list.index(0, 0), 5), vork::String(first.str()));
    EXPECT_EQ(list.text(list.index(0, 0), 6), vork::String(first.str()));
    EXPECT_EQ(list.text(list.index(0, 0), 7), vork::String());
    EXPECT_EQ(list.text(list.index(40, 0), 5), vork::String(L"0"));

    // Reads the list by reference, so after a sort it returns the text of whatever row now stands
    // there.
    const auto key = [&](int row) { return list.text(list.index(row, 0), 5); };
    list.sort(1);
    ASSERT_EQ(list.size(), 41);
    // Compares neighbours by text, not by numeric address; as texts, "0x10" comes before "0x9".
    for (int row = 1; row < list.size(); ++row)
        EXPECT_LE(key(row - 1).CmpNoCase(key(row)), 0) << row;
    // The same object sorts next to itself; every element is still there.
    std::multiset<CanTxSubSignal*> before, after;
    for (const CanTxSubSignalPtr& p : made)
        before.insert(p.get());
    for (int row = 0; row < list.size(); ++row)
        after.insert(list.at(row).get());
    EXPECT_EQ(before, after);
    std::vector<int> sharedRows;
    for (int row = 0; row < list.size(); ++row)
        if (list.at(row) == shared)
            sharedRows.push_back(row);
    ASSERT_EQ(sharedRows.size(), std::size_t(std::count(made.begin(), made.end(), shared)));
    // Equal texts must form one unbroken run: with six shared rows, last minus first plus one has
    // to be 6.
    EXPECT_EQ(sharedRows.back() - sharedRows.front() + 1, int(sharedRows.size()));
    list.sort(2);
    for (int row = 1; row < list.size(); ++row)
        EXPECT_GE(key(row - 1).CmpNoCase(key(row)), 0) << row;
}

TEST(StfCanTransmit, KeptThroughSaveAndReopen)
{
    LogItem log;
    std::int32_t runTime = 1000;
    CBX_setValue(log.log, VID_RUNTIME, &runTime, 4);
    StoreItem* transmit = child(log.log, TID_CAN_TRANSMIT);
    writeFixed<std::uint8_t>(transmit, VID_ENABLED, 1);
    storeChannel(transmit, 0, { 0x10, 0x20 });
    const auto folder = qor::testing::scratchFolder();
    const std::string native = (folder / "tx.stf").string();
    StoreOpenParams params {};
    // Tells the store that target is a narrow string. The parameters take a non-const pointer into
    // native, which therefore has to live until the save is done.
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    ASSERT_EQ(CBX_save(log.session.get(), &params), 0);

    stf::File file;
    ASSERT_TRUE(file.openStreamed(vork::fromNativePath(folder / "tx.stf"))) << file.lastError;
    ASSERT_EQ(file.canTransmit.channels.size(), 1u);
    CanTxMessageList& messages = file.canTransmit.channels.at(0)->messages;
    ASSERT_EQ(messages.size(), 2);
    // One edit to an existing message and one new, empty channel: the save must carry over both
    // kinds of change.
    messages.at(1)->period = 5;
    file.canTransmit.channel(2);
    ASSERT_TRUE(file.saveAs(vork::fromNativePath(folder / "tx-2.stf"))) << file.lastError;
    file.close();

    // A separate object, opened in memory where the first was streamed, so that nothing can be
    // left over from the edited one.
    stf::File reopened;
    ASSERT_TRUE(reopened.openInMemory(vork::fromNativePath(folder / "tx-2.stf"))) << reopened.lastError;
    EXPECT_TRUE(reopened.canTransmit.enabled);
    ASSERT_EQ(reopened.canTransmit.channels.size(), 2u);
    EXPECT_EQ(reopened.canTransmit.channels.at(0)->messages.at(1)->period, 5);
    EXPECT_EQ(reopened.canTransmit.channels.at(2)->messages.size(), 0);
}

} // namespace
