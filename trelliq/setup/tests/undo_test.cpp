// Undoable store commands and the undo proxy with the core command history: recording, merging,
// snapshots of deleted items, refused pushes, listeners, locations and a random edit sequence.
#include "trelliq/setup/calbrin_undo_commands.h"
#include "trelliq/setup/calbrin_undo_proxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

#include "store_helpers.h"
#include "testing/testsupport.h"
#include "vork/base/log.h"
#include "vork/undo/command_history.h"

namespace {

using setuptest::add;
using setuptest::childNames;
using setuptest::dump;
using setuptest::nameOf;

/// Records what the proxy tells its listeners.
struct Recorder : CalbrinUndoListener
{
    void valueChanged(const CalbrinLocation& l, std::uint16_t vid) override
    {
        events.push_back("value " + path(l) + " " + std::to_string(vid));
    }
    void itemsRemoved(const CalbrinLocation& l, const CalbrinRange& r) override
    {
        events.push_back("removed " + path(l) + " " + range(r.tid, r.first, r.last));
    }
    void itemsInserted(const CalbrinLocation& l, const CalbrinRange& r) override
    {
        events.push_back("inserted " + path(l) + " " + range(r.tid, r.first, r.last));
    }
    void itemMoved(const CalbrinLocation& l, const CalbrinMove& m) override
    {
        events.push_back("moved " + path(l) + " " + range(m.tid, m.from, m.to));
    }
    // Writes a location as its steps, each as type and index. Top is type 23 at index 0, so its
    // first output (type 107) gives "/23.0/107.0/"; a location without steps stays "/".
    static std::string path(const CalbrinLocation& l)
    {
        std::string s = "/";
        for (const auto& step : l.path())
            s += std::to_string(step.tid) + "." + std::to_string(step.index) + "/";
        return s;
    }
    static std::string range(int tid, int a, int b)
    {
        return "{" + std::to_string(tid) + "," + std::to_string(a) + "," + std::to_string(b) + "}";
    }
    std::vector<std::string> events;
};

// Fixture with a history, a proxy that pushes to it and a listener that writes down what it hears.
// Members are destroyed in reverse order, so the history the proxy points to outlives the proxy.
class Undo : public ::testing::Test
{
protected:
    Undo()
    {
        proxy.setUndoHandler(&history);
        proxy.addListener(&recorder);
        // The helper writes to the store directly and records no command, so tests start with Top
        // in place and an empty history.
        top = add(proxy.root(), EQUIP_VX24, "Top");
    }
    // Detaches the history before any member is destroyed, while recorder, proxy and history are
    // all still whole.
    ~Undo() override { proxy.setUndoHandler(nullptr); }

    // Reads a value as raw bytes: the size is asked for first, and a size of 0 returns an empty
    // vector without a read.
    std::vector<std::uint8_t> bytes(StoreItem* item, std::uint16_t vid)
    {
        std::vector<std::uint8_t> b(CBX_getValueSize(item, vid));
        if (!b.empty())
            CBX_getValue(item, vid, b.data(), static_cast<std::uint32_t>(b.size()));
        return b;
    }
    // Passes on the proxy's result, which is also true when the stored bytes already match and
    // nothing is recorded.
    bool setU16(StoreItem* item, std::uint16_t vid, std::uint16_t v)
    {
        return proxy.insertValue(item, vid, &v, 2);
    }
    // The result starts at 0, so a read that writes nothing gives 0. Tests that must tell an
    // absent value from a stored 0 ask CBX_valueHandle instead.
    std::uint16_t u16(StoreItem* item, std::uint16_t vid)
    {
        std::uint16_t v = 0;
        CBX_getValue(item, vid, &v, 2);
        return v;
    }

    vork::CommandHistory history;
    CalbrinUndoProxy proxy;
    Recorder recorder;
    StoreItem* top;
};

TEST_F(Undo, WritingTheStoredBytesRecordsNothing)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    const std::uint16_t v = 5;
    // Written straight to the store, so the 5 is there without a command. The revision is read
    // only after this, as the baseline for both steps below.
    CBX_setValue(out, VID_IDNUM, &v, 2);
    const std::int64_t revision = proxy.revision();
    // Success means the value is as asked, not that something changed: 5 over 5 returns true and
    // moves neither revision nor command count, while 6 moves both by one.
    EXPECT_TRUE(setU16(out, VID_IDNUM, 5));
    EXPECT_EQ(proxy.revision(), revision);
    EXPECT_EQ(history.commandCount(), 0);
    EXPECT_TRUE(setU16(out, VID_IDNUM, 6));
    EXPECT_EQ(proxy.revision(), revision + 1);
    EXPECT_EQ(history.commandCount(), 1);
}

TEST_F(Undo, SettingAnAbsentValueUndoRemovesItRedoWritesIt)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    const std::int64_t r0 = proxy.revision();
    ASSERT_TRUE(setU16(out, VID_IDNUM, 9));
    history.undo();
    EXPECT_FALSE(CBX_valueHandle(out, VID_IDNUM));
    // Undo takes the revision back to r0 instead of counting on, so the same revision stands for
    // the same point in the history.
    EXPECT_EQ(proxy.revision(), r0);
    history.redo();
    EXPECT_EQ(u16(out, VID_IDNUM), 9u);
    EXPECT_EQ(proxy.revision(), r0 + 1);
    // Two events for three changes: the first set goes untold, since listeners hear only of undo
    // and redo. 1029 is the number of VID_IDNUM.
    EXPECT_EQ(
        recorder.events, (std::vector<std::string> { "value /23.0/107.0/ 1029", "value /23.0/107.0/ 1029" }));
}

TEST_F(Undo, BeforeAndAfterSignalsSurroundEveryStep)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    std::vector<std::string> order;
    auto a = proxy.beforeUndoRedo.connect(nullptr, [&] { order.push_back("before"); });
    // Reads the revision inside the signal, which proves that the step is complete by then: r0
    // after the undo, r0 + 1 after the redo.
    auto b = proxy.afterUndoRedo.connect(
        nullptr, [&] { order.push_back("after " + std::to_string(proxy.revision())); });
    const std::int64_t r0 = proxy.revision();
    setU16(out, VID_IDNUM, 1);
    EXPECT_TRUE(order.empty()); // doing is not replaying
    history.undo();
    history.redo();
    EXPECT_EQ(order,
        (std::vector<std::string> {
            "before", "after " + std::to_string(r0), "before", "after " + std::to_string(r0 + 1) }));
}

TEST_F(Undo, DeletedChildComesBackAtItsIndexWithItsSubtree)
{
    for (const char* n : { "c0", "c1", "c2", "c3", "c4" }) {
        StoreItem* c = add(top, TID_OUTPUT, n);
        // Two levels below each child, plus a value on the child itself, so that a snapshot which
        // missed either would show up in the dump.
        add(add(c, TID_GROUP, (std::string(n) + " group").c_str()), TID_REFERENCE, "deep");
        const std::uint16_t v = 40;
        CBX_setValue(c, VID_IDNUM, &v, 2);
    }
    const std::string before = dump(proxy.root());
    // Takes the middle one of five: undo has to put c2 back between c1 and c3, which a plain
    // append at the end would fail.
    ASSERT_TRUE(proxy.deleteItem(top, TID_OUTPUT, 2));
    EXPECT_EQ(childNames(top, TID_OUTPUT), (std::vector<std::string> { "c0", "c1", "c3", "c4" }));
    history.undo();
    EXPECT_EQ(childNames(top, TID_OUTPUT), (std::vector<std::string> { "c0", "c1", "c2", "c3", "c4" }));
    EXPECT_EQ(dump(proxy.root()), before);
    history.redo();
    EXPECT_EQ(childNames(top, TID_OUTPUT), (std::vector<std::string> { "c0", "c1", "c3", "c4" }));
    // A second undo after the redo shows that the deleted subtree can be restored more than once.
    history.undo();
    EXPECT_EQ(dump(proxy.root()), before);
    // The delete itself is not told. The three events are undo, redo and undo, each naming type
    // 107 and the range 2 to 2.
    EXPECT_EQ(recorder.events,
        (std::vector<std::string> {
            "inserted /23.0/ {107,2,2}", "removed /23.0/ {107,2,2}", "inserted /23.0/ {107,2,2}" }));
    EXPECT_FALSE(proxy.deleteItem(top, TID_SCALAR, 0)); // no such child: nothing done
    EXPECT_EQ(history.commandCount(), 1);
}

TEST_F(Undo, SetsMergeInAMacroUnlessADeleteComesFirst)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    setU16(out, VID_IDNUM, 1);
    // Drops the command but keeps the 1 in the store, so the first macro starts from a present
    // value.
    history.clear();

    struct Case
    {
        const char* name;
        std::vector<int> steps; // value to set, -1 deletes
        int children; // commands left in the macro
    };
    // Each case starts from what the last one left after its redo. The first goes 1, 2, 3 as one
    // command whose undo gives 1; the second deletes the 3 and writes 4 as two commands; the third
    // writes 5 and deletes it as one command whose undo gives 4.
    for (const Case& c : {
             Case { "two_sets_merge", { 2, 3 }, 1 },
             Case { "set_after_delete_stays", { -1, 4 }, 2 },
             Case { "delete_after_set_merges", { 5, -1 }, 1 },
         }) {
        SCOPED_TRACE(c.name);
        const std::string before = dump(proxy.root());
        history.beginMacro(vork::String(c.name));
        for (int v : c.steps) {
            if (v < 0)
                proxy.deleteValue(out, VID_IDNUM);
            else
                setU16(out, VID_IDNUM, static_cast<std::uint16_t>(v));
        }
        history.endMacro();
        // The history is not cleared between cases, so the macro just closed is the last command,
        // not the first.
        auto* macro = dynamic_cast<vork::MacroCommand*>(history.command(history.commandCount() - 1));
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(macro->children().size(), static_cast<std::size_t>(c.children));
        const std::string after = dump(proxy.root());
        history.undo();
        EXPECT_EQ(dump(proxy.root()), before);
        // The redo is also the setup for the next case, which needs the store in its state after
        // the macro.
        history.redo();
        EXPECT_EQ(dump(proxy.root()), after);
    }
}

// Within one macro only edits of one value of one item merge: other values of the item keep steps
// of their own, and undo restores each.
TEST_F(Undo, EditsOfOtherValuesOfAnItemDoNotMerge)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    setU16(out, VID_IDNUM, 1);
    proxy.insertStringUtf8(out, VID_FONT, "Arial");
    history.clear();
    // Taken with IDNUM 1 and the font "Arial" stored but COUNT absent, so one undo has to restore
    // old bytes, an old text and an absence.
    const std::string before = dump(proxy.root());
    history.beginMacro(vork::String("several"));
    setU16(out, VID_IDNUM, 2);
    setU16(out, VID_COUNT, 3);
    proxy.insertStringUtf8(out, VID_FONT, "Courier");
    proxy.insertStringUtf8(out, VID_NAME, "renamed");
    history.endMacro();
    auto* macro = dynamic_cast<vork::MacroCommand*>(history.command(0));
    ASSERT_NE(macro, nullptr);
    // Four edits of four different value ids on the same item: sharing the item is not enough to
    // merge.
    EXPECT_EQ(macro->children().size(), 4u);
    const std::string after = dump(proxy.root());
    history.undo();
    EXPECT_EQ(dump(proxy.root()), before);
    EXPECT_EQ(u16(out, VID_IDNUM), 1u);
    EXPECT_FALSE(CBX_valueHandle(out, VID_COUNT));
    history.redo();
    EXPECT_EQ(dump(proxy.root()), after);
}

TEST_F(Undo, MergedTextsRestoreAnAbsentValue)
{
    // Captured by reference in the cases below, so each lambda edits the item that the loop has
    // just made, not the null held here.
    StoreItem* out = nullptr;
    // Widens char by char, one UTF-16 unit for each byte, which is right only for ASCII texts like
    // the two used here.
    const auto utf16 = [](const char* text) {
        const std::string narrow(text);
        return std::u16string(narrow.begin(), narrow.end());
    };
    struct Case
    {
        const char* name;
        std::function<void(const char*)> insert;
    };
    for (const Case& c : {
             Case { "utf8", [&](const char* text) { proxy.insertStringUtf8(out, VID_NAME, text); } },
             Case { "utf16",
                 [&](const char* text) { proxy.insertStringUtf16(out, VID_NAME, utf16(text).c_str()); } },
             Case { "raw", [&](const char* text) { proxy.insertString(out, VID_NAME, text); } },
         }) {
        SCOPED_TRACE(c.name);
        // Clearing puts this case's macro at index 0, where it is fetched below.
        history.clear();
        // Added without a name, so VID_NAME is absent before the macro.
        out = add(top, TID_OUTPUT);
        const std::string before = dump(proxy.root());
        history.beginMacro(vork::String("rename"));
        c.insert("first");
        c.insert("second");
        history.endMacro();
        auto* macro = dynamic_cast<vork::MacroCommand*>(history.command(0));
        ASSERT_NE(macro, nullptr);
        // The second text is folded into the first command. The merged command must keep the first
        // one's knowledge that no value existed; taking its old state from the second edit would
        // make undo bring back "first".
        EXPECT_EQ(macro->children().size(), 1u);
        history.undo();
        EXPECT_FALSE(CBX_valueHandle(out, VID_NAME)); // absent again, not an empty text
        EXPECT_EQ(dump(proxy.root()), before);
        history.redo();
        EXPECT_EQ(nameOf(out), "second");
    }
}

TEST_F(Undo, TextCommands)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    struct Case
    {
        const char* name;
        // Runs twice for each case: once where the value is absent and once where the same empty
        // text is already stored.
        std::function<bool()> edit;
        std::uint16_t vid;
    };
    for (const Case& c : {
             Case { "raw", [&] { return proxy.insertString(out, VID_VARSTR, ""); }, VID_VARSTR },
             Case { "utf8", [&] { return proxy.insertStringUtf8(out, VID_FONT, ""); }, VID_FONT },
             Case { "utf16", [&] { return proxy.insertStringUtf16(out, VID_COMMENT, u""); }, VID_COMMENT },
         }) {
        SCOPED_TRACE(c.name);
        // An empty text where there was no value is recorded; its undo removes the value.
        const int n = history.commandCount();
        // Length cannot tell an empty text from no value, so the test looks at the value handle; a
        // comparison by content alone would take this edit for no change.
        ASSERT_TRUE(c.edit());
        EXPECT_TRUE(CBX_valueHandle(out, c.vid));
        EXPECT_EQ(history.commandCount(), n + 1);
        history.undo();
        EXPECT_FALSE(CBX_valueHandle(out, c.vid));
        history.redo();
        EXPECT_TRUE(CBX_valueHandle(out, c.vid));
        // The same empty text again changes nothing.
        EXPECT_TRUE(c.edit());
        EXPECT_EQ(history.commandCount(), n + 1);
    }
    ASSERT_TRUE(proxy.insertStringUtf16(out, VID_NAME, u"\u03bb new"));
    std::u16string wide(20, u'\0');
    // The returned count includes the terminator: the text has 5 units, the call returns 6, and
    // the buffer of 20 is cut to 5 before the comparison.
    wide.resize(CBX_getUtf16(out, VID_NAME, wide.data(), 20) - 1);
    EXPECT_EQ(wide, u"\u03bb new");
    history.undo();
    EXPECT_EQ(nameOf(out), "o");
    ASSERT_TRUE(proxy.insertString(out, VID_NAME, "raw"));
    EXPECT_EQ(nameOf(out), "raw");
    // A text for this value id throws instead of returning false, so callers of the string methods
    // have to expect both.
    EXPECT_THROW(proxy.insertStringUtf8(out, VID_VERSION, "x"), std::domain_error);
}

TEST_F(Undo, DataBlocks)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    const char first[] = "hello";
    // The array holds six chars with its terminator; the size passed is 5, and only those five
    // bytes are stored.
    ASSERT_TRUE(proxy.insertData(out, 5, first));
    EXPECT_EQ(bytes(out, VID_DATA), (std::vector<std::uint8_t> { 'h', 'e', 'l', 'l', 'o' }));
    const char second[] = "xy";
    ASSERT_TRUE(proxy.insertData(out, 2, second));
    // Size 0 with a null pointer removes the block together with its separate size value, and is
    // recorded as a step of its own.
    ASSERT_TRUE(proxy.insertData(out, 0, nullptr));
    EXPECT_FALSE(CBX_valueHandle(out, VID_DATA));
    EXPECT_FALSE(CBX_valueHandle(out, VID_DATA_SIZE));
    std::vector<std::uint8_t> block;
    // readDataBlock takes no item and works on the selected one, so the selection has to come
    // first.
    proxy.selectItem(out);
    EXPECT_FALSE(proxy.readDataBlock(block));
    history.undo();
    EXPECT_EQ(bytes(out, VID_DATA), (std::vector<std::uint8_t> { 'x', 'y' }));
    EXPECT_TRUE(proxy.readDataBlock(block));
    // Two more undos take back the second and the first insert, which leaves the item without data
    // as at the start.
    history.undo();
    history.undo();
    EXPECT_FALSE(CBX_valueHandle(out, VID_DATA));
    history.redo();
    // The size is stored as four bytes, lowest first, so 5 reads as 5, 0, 0, 0.
    EXPECT_EQ(bytes(out, VID_DATA_SIZE), (std::vector<std::uint8_t> { 5, 0, 0, 0 }));
    vork::String text;
    // Commands that are undone stay in the history: only the first has been redone here, yet index
    // 1 still gives the two-byte insert.
    history.command(1)->description(text, 2, 5);
    EXPECT_EQ(text, vork::String("Insert Data (2 bytes)"));
}

TEST_F(Undo, AppendAndCopy)
{
    StoreItem* first = proxy.appendItem(top, TID_GAUGE);
    ASSERT_NE(first, nullptr);
    StoreItem* second = proxy.appendItem(top, TID_GAUGE);
    // appendItem returns the item now in the store, so it can be compared by pointer with the
    // child at index 1.
    EXPECT_EQ(second, CBX_getItem(top, TID_GAUGE, 1));

    Calbrin5::LegacySession other;
    StoreItem* source = add(other.root(), TID_OUTPUT, "from elsewhere");
    add(source, TID_GROUP, "inner");
    // The source may belong to another session, unlike an item to be edited, because only its
    // contents are copied.
    ASSERT_TRUE(proxy.appendCopyOf(top, source));
    EXPECT_EQ(nameOf(CBX_getItem(top, TID_OUTPUT, 0)), "from elsewhere");
    EXPECT_FALSE(proxy.appendCopyOf(top, other.root())); // a root has no type of its own
    EXPECT_FALSE(proxy.appendCopyOf(top, nullptr));

    history.undo();
    EXPECT_EQ(CBX_getItemCount(top, TID_OUTPUT), 0u);
    history.redo();
    // Redo has to bring back the whole copied subtree, not just the item at its top.
    EXPECT_EQ(setuptest::childNames(CBX_getItem(top, TID_OUTPUT, 0), TID_GROUP),
        std::vector<std::string> { "inner" });
    // The undo and redo above were told too; clearing leaves only the events of the two jumps
    // below.
    recorder.events.clear();
    // Jumping runs each command between the two positions: three undos from the newest back
    // (output, gauge 1, gauge 0), then three redos in the opposite order.
    history.setPosition(0);
    EXPECT_EQ(CBX_getItemCount(top, TID_GAUGE), 0u);
    history.setPosition(3);
    EXPECT_EQ(CBX_getItemCount(top, TID_GAUGE), 2u);
    EXPECT_EQ(recorder.events,
        (std::vector<std::string> { "removed /23.0/ {107,0,0}", "removed /23.0/ {109,1,1}",
            "removed /23.0/ {109,0,0}", "inserted /23.0/ {109,0,0}", "inserted /23.0/ {109,1,1}",
            "inserted /23.0/ {107,0,0}" }));

    // Undoing an append after its children went by other means is a broken invariant.
    history.setPosition(1);
    // At position 1 only the first gauge append counts as done. Deleting the gauges directly
    // leaves a count of 0 where its undo expects the appended gauge.
    CBX_deleteItems(top, TID_GAUGE);
    try {
        history.undo();
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "CalbrinUndoCmdAppendItem: Unexpected item count for 109");
    }
}

TEST_F(Undo, MovesAndTheirDescriptions)
{
    for (const char* n : { "a", "b", "c", "d", "e" })
        add(top, TID_GAUGE, n);
    StoreItem* d = CBX_getItem(top, TID_GAUGE, 3);
    EXPECT_TRUE(proxy.moveCurrentItem(d, 3)); // own index: nothing recorded
    EXPECT_EQ(history.commandCount(), 0);
    // The target is the index the item ends up with: "a" goes from 0 to 4 and becomes the last of
    // five.
    ASSERT_TRUE(proxy.moveCurrentItem(CBX_getItem(top, TID_GAUGE, 0), 4));
    EXPECT_EQ(childNames(top, TID_GAUGE), (std::vector<std::string> { "b", "c", "d", "e", "a" }));
    history.undo();
    EXPECT_EQ(childNames(top, TID_GAUGE), (std::vector<std::string> { "a", "b", "c", "d", "e" }));
    history.redo();
    // An undo is told as the reverse move, from 4 to 0, so a listener can apply each event as it
    // stands without knowing whether it was an undo.
    EXPECT_EQ(
        recorder.events, (std::vector<std::string> { "moved /23.0/ {109,4,0}", "moved /23.0/ {109,0,4}" }));

    struct Case
    {
        const char* name;
        // A command takes its item from the proxy's selection when it is built, so each maker
        // selects the item first.
        std::function<CalbrinUndoCmd*()> make;
        const char* text;
    };
    StoreItem* out = add(top, TID_OUTPUT, "o");
    for (const Case& c : {
             Case { "move",
                 [&] {
                     proxy.selectItem(top);
                     return new CalbrinUndoCmdMoveItem(proxy, 109, 0, 4);
                 },
                 "Move Item (109) from 0 to 4" },
             Case { "set",
                 [&] {
                     proxy.selectItem(out);
                     return new CalbrinUndoCmdInsertValue(proxy, 1029, "\1\0", 2);
                 },
                 "Set Value (1029)" },
             Case { "delete_value",
                 [&] {
                     proxy.selectItem(out);
                     return new CalbrinUndoCmdDeleteValue(proxy, 1029);
                 },
                 "Delete Value (1029)" },
             Case { "append",
                 [&] {
                     proxy.selectItem(top);
                     return new CalbrinUndoCmdAppendItem(proxy, 110);
                 },
                 "Insert Items (110)" },
             Case { "delete_item",
                 [&] {
                     proxy.selectItem(top);
                     return new CalbrinUndoCmdDeleteItem(proxy, 110, 0);
                 },
                 "Delete Item (110)" },
             Case { "text",
                 [&] {
                     proxy.selectItem(out);
                     return new CalbrinUndoCmdInsertStringUTF8(proxy, 1002, "n");
                 },
                 "Insert String" },
         }) {
        SCOPED_TRACE(c.name);
        // These commands are neither pushed nor run, so no history takes them over and the test
        // owns them. Their descriptions must therefore come from what the constructor stored.
        std::unique_ptr<CalbrinUndoCmd> cmd(c.make());
        vork::String text;
        cmd->description(text, 1, 5);
        EXPECT_EQ(text, vork::String(c.text));
    }
}

TEST_F(Undo, RecordingOffStillChangesTheStore)
{
    StoreItem* out = add(top, TID_OUTPUT, "o");
    // Switches off only the recording: the write still reaches the store and the revision still
    // grows, but no command is added.
    proxy.setRecording(false);
    const std::int64_t r = proxy.revision();
    EXPECT_TRUE(setU16(out, VID_IDNUM, 3));
    EXPECT_EQ(u16(out, VID_IDNUM), 3u);
    EXPECT_EQ(proxy.revision(), r + 1);
    EXPECT_EQ(history.commandCount(), 0);
    proxy.setRecording(true);
    // Having no handler at all acts the same way, here with recording on: the second write brings
    // the revision to r + 2.
    proxy.setUndoHandler(nullptr);
    EXPECT_TRUE(setU16(out, VID_IDNUM, 4));
    EXPECT_EQ(proxy.revision(), r + 2);
}

TEST_F(Undo, ItemsOfAnotherSessionAreRefused)
{
    Calbrin5::LegacySession other;
    StoreItem* foreign = add(other.root(), TID_OUTPUT, "x");
    StoreItem* out = add(top, TID_OUTPUT, "o");
    proxy.selectItem(out);
    // A refused selection leaves the earlier one in place instead of clearing it.
    EXPECT_FALSE(proxy.selectItem(foreign));
    EXPECT_EQ(proxy.currentItem(), out);
    // With out still selected, an edit that ignored the failed selection would write to the wrong
    // item. The checks below therefore look at both items.
    EXPECT_FALSE(setU16(foreign, VID_IDNUM, 1));
    EXPECT_FALSE(CBX_valueHandle(foreign, VID_IDNUM));
    EXPECT_FALSE(CBX_valueHandle(out, VID_IDNUM));
    EXPECT_FALSE(proxy.selectItem(nullptr));
}

TEST_F(Undo, DeleteItemBlocksIsOneStep)
{
    for (const char* n : { "x", "y", "z" })
        add(top, TID_SCALAR, n);
    // A child of another type, which shows that only the named type is deleted.
    add(top, TID_OUTPUT, "stays");
    const std::string before = dump(proxy.root());
    // Three deletions count as one entry in the history, so a single undo brings back x, y and z
    // in their order.
    EXPECT_TRUE(proxy.deleteItemBlocks(top, TID_SCALAR));
    EXPECT_EQ(CBX_getItemCount(top, TID_SCALAR), 0u);
    ASSERT_EQ(history.commandCount(), 1);
    vork::String text;
    history.command(0)->description(text, 1, 5);
    EXPECT_EQ(text, vork::String("Delete item blocks (101)"));
    history.undo();
    EXPECT_EQ(childNames(top, TID_SCALAR), (std::vector<std::string> { "x", "y", "z" }));
    EXPECT_EQ(dump(proxy.root()), before);
    EXPECT_TRUE(proxy.deleteItemBlocks(top, TID_GAUGE)); // none: nothing to do
    EXPECT_EQ(history.commandCount(), 1);

    // Without a handler the same call still deletes; the scalars are there again from the undo
    // above.
    proxy.setUndoHandler(nullptr);
    EXPECT_TRUE(proxy.deleteItemBlocks(top, TID_SCALAR));
    EXPECT_EQ(CBX_getItemCount(top, TID_SCALAR), 0u);
}

/// Collects the lines written to the process log.
struct LogLines : vork::logging::LoggerPolicy
{
    // Keeps a reference, not a copy, so the vector has to outlive the log stream that owns this
    // policy.
    explicit LogLines(std::vector<std::string>& out)
        : lines(out)
    {
    }
    void write(const std::string& line) override { lines.push_back(line); }
    void flush() override { }
    std::vector<std::string>& lines;
};

TEST_F(Undo, MovingTheRootIsRefusedAndLogged)
{
    // Declared before the stream is set, since the policy writes into it until the stream is
    // replaced.
    std::vector<std::string> lines;
    vork::logging::setLogStream(
        std::make_unique<vork::logging::LogStream>(std::make_unique<LogLines>(lines)));
    EXPECT_FALSE(proxy.moveCurrentItem(proxy.root(), 1));
    // The log is global to the process. Resetting it before the first ASSERT, which may leave the
    // test early, keeps later log lines from going to a vector that is gone.
    vork::logging::setLogStream(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // The root has no parent and so no type and index to move by. The call returns false, and the
    // reason appears only in the log.
    EXPECT_NE(lines[0].find("<Error> :CalbrinUndoProxy::moveCurrentItem: Could not get parent TID/index"),
        std::string::npos)
        << lines[0];
}

TEST_F(Undo, ALocationThatLeadsNowhereThrows)
{
    StoreItem* a = add(top, TID_OUTPUT, "a");
    ASSERT_TRUE(setU16(a, VID_IDNUM, 1));
    CBX_deleteItem(a); // outside the undo history
    // The command finds its item by path, not by pointer. a was the only output, so index 0 now
    // leads to nothing and the undo throws.
    EXPECT_THROW(history.undo(), CalbrinError);
}

TEST_F(Undo, CommandsForOneItemShareOneLocation)
{
    StoreItem* a = add(top, TID_OUTPUT, "a");
    StoreItem* b = add(top, TID_OUTPUT, "b");
    proxy.selectItem(a);
    // Built but never pushed: the selection at this moment fixes the location, and the store stays
    // as it is.
    CalbrinUndoCmdInsertValue first(proxy, VID_IDNUM, "\1\0", 2);
    proxy.selectItem(b);
    CalbrinUndoCmdInsertValue other(proxy, VID_IDNUM, "\1\0", 2);
    proxy.selectItem(a);
    CalbrinUndoCmdInsertValue second(proxy, VID_IDNUM, "\2\0", 2);
    // Compares the shared pointers, so this asks for the very same object and not just for equal
    // paths.
    EXPECT_EQ(first.location(), second.location());
    EXPECT_NE(first.location(), other.location());

    // Later, b stands where a stood: commands for it get a's location object.
    CBX_deleteItem(a);
    // Deleting a moves b from index 1 to index 0, which is what gives it a's path; the checks
    // below mean nothing otherwise.
    ASSERT_EQ(CBX_getItem(top, TID_OUTPUT, 0), b);
    proxy.selectItem(b);
    CalbrinUndoCmdInsertValue later(proxy, VID_IDNUM, "\3\0", 2);
    EXPECT_EQ(later.location(), first.location());
    // Both commands write the same value id, so the location object decides: first shares it,
    // while other was built for index 1 and is turned down.
    EXPECT_TRUE(later.mergeWith(&first));
    EXPECT_FALSE(later.mergeWith(&other)); // another location object
}

// Thousands of items at two depths: each path has one location object however many were made
// since, asked for in any order, and no two paths share one.
TEST_F(Undo, EveryPathKeepsItsOneLocationAmongMany)
{
    std::vector<StoreItem*> items;
    // Each round adds one output and one scalar below it, so there are 3000 paths, of two steps
    // and of three.
    for (int i = 0; i < 1500; ++i) {
        StoreItem* out = add(top, TID_OUTPUT);
        items.push_back(out);
        items.push_back(add(out, TID_SCALAR));
    }
    auto locationOf = [&](StoreItem* item) {
        proxy.selectItem(item);
        return proxy.currentLocation();
    };
    // Holding all the shared pointers keeps every location alive at once, so equal addresses can
    // only mean the same object.
    std::vector<std::shared_ptr<CalbrinLocation>> first;
    for (StoreItem* item : items)
        first.push_back(locationOf(item));
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<CalbrinLocation::Step> path;
    for (std::size_t i : order) {
        SCOPED_TRACE(i);
        ASSERT_EQ(locationOf(items[i]), first[i]);
        // The vector is reused between rounds, so pathOf has to replace the old contents; steps
        // left from the last item would break the comparison.
        CalbrinUndoProxy::pathOf(items[i], path);
        ASSERT_EQ(first[i]->path(), path);
    }
    std::vector<const CalbrinLocation*> distinct;
    for (const auto& l : first)
        distinct.push_back(l.get());
    // std::unique finds only neighbouring duplicates, so the addresses are sorted first. If it
    // returns the end, no two paths share an object.
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

// The current item stays selected while an item before it goes outside the undo history: the next
// command takes the item's new place, not the place remembered from the last one.
TEST_F(Undo, TheLocationFollowsTheCurrentItemWhenTheStoreChangesBeneathIt)
{
    StoreItem* a = add(top, TID_OUTPUT, "a");
    StoreItem* b = add(top, TID_OUTPUT, "b");
    proxy.selectItem(a);
    CalbrinUndoCmdInsertValue atA(proxy, VID_IDNUM, "\1\0", 2);
    proxy.selectItem(b);
    // Built while b is second, so it holds the location with index 1. A proxy that kept this for
    // the selected item would hand it out again below.
    CalbrinUndoCmdInsertValue atSecond(proxy, VID_IDNUM, "\1\0", 2);
    CBX_deleteItem(a);
    // Deleting a leaves b selected, so no new selectItem call prompts the proxy to work out the
    // location again.
    ASSERT_EQ(proxy.currentItem(), b);
    CalbrinUndoCmdInsertValue moved(proxy, VID_IDNUM, "\2\0", 2);
    EXPECT_EQ(Recorder::path(*moved.location()), "/23.0/107.0/");
    // b now has the path a had and gets a's location object, while the command built earlier keeps
    // the one for index 1.
    EXPECT_EQ(moved.location(), atA.location());
    EXPECT_NE(moved.location(), atSecond.location());
}

TEST_F(Undo, AListenerAddedTwiceIsToldOnce)
{
    // The fixture has already added this recorder; a second entry would double the event expected
    // below. The null on the next line has to be ignored as well.
    proxy.addListener(&recorder);
    proxy.addListener(nullptr);
    StoreItem* out = add(top, TID_OUTPUT, "o");
    setU16(out, VID_IDNUM, 1);
    history.undo(); // replays tell the listeners
    EXPECT_EQ(recorder.events, (std::vector<std::string> { "value /23.0/107.0/ 1029" }));
    // One removal is enough after two adds: the redo that follows adds no event.
    proxy.removeListener(&recorder);
    history.redo();
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(Undo, AListenerMayRemoveItselfWhileBeingTold)
{
    struct Leaving : CalbrinUndoListener
    {
        CalbrinUndoProxy* proxy = nullptr;
        int calls = 0;
        void valueChanged(const CalbrinLocation&, std::uint16_t) override
        {
            ++calls;
            // Changes the listener list while the proxy is going through it. The proxy has to cope
            // with that and still reach the others.
            proxy->removeListener(this);
        }
        void itemsRemoved(const CalbrinLocation&, const CalbrinRange&) override { }
        void itemsInserted(const CalbrinLocation&, const CalbrinRange&) override { }
        void itemMoved(const CalbrinLocation&, const CalbrinMove&) override { }
    } leaving;
    leaving.proxy = &proxy;
    proxy.addListener(&leaving);
    proxy.addListener(&leaving); // once only
    StoreItem* out = add(top, TID_OUTPUT, "o");
    setU16(out, VID_IDNUM, 1);
    history.undo();
    history.redo();
    // Told of the undo only, having left before the redo. This also takes a local object off the
    // list before it is destroyed, ahead of the fixture's proxy.
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(recorder.events.size(), 2u); // the other listener still hears both
}

TEST(UndoProxyFiles, OpenAndSave)
{
    const auto folder = qor::testing::scratchFolder();
    const vork::String path = vork::String::fromUtf8(
        (folder / "a.qorvx7").string().c_str(), (folder / "a.qorvx7").string().size());
    CalbrinUndoProxy writer;
    add(writer.root(), EQUIP_VX24, "saved");
    ASSERT_TRUE(writer.saveFile(path));

    CalbrinUndoProxy reader;
    // Content that opening a file must replace: a count of 1 afterwards shows that the saved item
    // was not added to it.
    add(reader.root(), EQUIP_VX24, "old");
    ASSERT_TRUE(reader.openFile(path));
    EXPECT_EQ(reader.currentItem(), reader.root());
    EXPECT_EQ(nameOf(CBX_getItem(reader.root(), EQUIP_VX24, 0)), "saved");
    EXPECT_EQ(CBX_getItemCount(reader.root(), EQUIP_VX24), 1u);

    // The longer name belongs to no file that was written, so opening it fails.
    EXPECT_FALSE(reader.openFile(path + "x"));
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(reader.lastErrorString().rfind("Calbrin Error 9: ", 0), 0u) << reader.lastErrorString();
    // A failed open does not keep the earlier content: the store is empty afterwards, without the
    // item read before.
    EXPECT_EQ(CBX_getItemCount(reader.root(), EQUIP_VX24), 0u);
}

// --- refused pushes leave the store as it was

/// Refuses every command as an undo handler may: deletes it, and throws when strict.
class RefusingHandler : public vork::UndoHandler
{
public:
    explicit RefusingHandler(bool strict)
        : strict_(strict)
    {
    }
    void addListener(vork::UndoHandlerListener*) override { }
    void removeListener(vork::UndoHandlerListener*) override { }
    bool clear() override { return true; }
    void undo() override { }
    void redo() override { }
    void addCommand(vork::Command* command) override
    {
        // The handler owns the command from the moment of the call, so it deletes it before it may
        // throw. The caller must not touch the command after a refusal of either kind.
        delete command;
        if (strict_)
            throw std::domain_error("Editing of this object is not allowed");
    }
    // Takes over the macro in the same way; the null result tells the caller that none was opened.
    vork::MacroCommand* beginMacro(vork::MacroCommand* macro) override
    {
        delete macro;
        return nullptr;
    }
    vork::MacroCommand* beginMacro(const vork::String&) override { return nullptr; }
    void endMacro(const vork::String&) override { }
    void endMacro() override { }
    bool isMacroOpen() const override { return false; }
    bool isExecuting() const override { return false; }
    void discardRedo() override { }

private:
    bool strict_;
};

TEST(UndoRefused, ARefusedPushLeavesTheStoreAsItWas)
{
    // A handler can refuse with an exception or without a word, and the proxy has to notice both.
    for (bool strict : { true, false }) {
        SCOPED_TRACE(strict ? "throws" : "silent");
        CalbrinUndoProxy proxy;
        RefusingHandler handler(strict);
        StoreItem* top = add(proxy.root(), EQUIP_VX24, "Top");
        StoreItem* out = add(top, TID_OUTPUT, "o");
        for (const char* n : { "g0", "g1", "g2" })
            add(top, TID_GAUGE, n);
        const std::uint16_t one = 1;
        CBX_setValue(out, VID_IDNUM, &one, 2);
        CBX_setUtf8(out, VID_FONT, "Arial");
        // Attached only once the store is filled, so that none of the setup is refused, and the
        // snapshot below holds all of it.
        proxy.setUndoHandler(&handler);
        const std::string before = dump(proxy.root());
        const std::int64_t revision = proxy.revision();

        Calbrin5::LegacySession other;
        StoreItem* source = add(other.root(), TID_SCALAR, "copied");
        const std::uint16_t two = 2;
        const char data[] = "abc";
        // The edits differ in what taking them back needs: old bytes for a set, removal for a new
        // value, a whole item at its index for a delete, the old order for a move.
        struct Case
        {
            const char* name;
            std::function<bool()> edit;
        };
        for (const Case& c : {
                 Case { "set_value", [&] { return proxy.insertValue(out, VID_IDNUM, &two, 2); } },
                 Case { "new_value", [&] { return proxy.insertValue(out, VID_COUNT, &two, 2); } },
                 Case { "delete_value", [&] { return proxy.deleteValue(out, VID_IDNUM); } },
                 Case { "data", [&] { return proxy.insertData(out, 3, data); } },
                 Case { "raw_text", [&] { return proxy.insertString(out, VID_VARSTR, "t"); } },
                 Case { "utf8_text", [&] { return proxy.insertStringUtf8(out, VID_FONT, "Courier"); } },
                 Case { "utf16_text", [&] { return proxy.insertStringUtf16(out, VID_NAME, u"renamed"); } },
                 Case { "append", [&] { return proxy.appendItem(top, TID_GROUP) != nullptr; } },
                 Case { "copy", [&] { return proxy.appendCopyOf(top, source); } },
                 Case { "delete_item", [&] { return proxy.deleteItem(top, TID_GAUGE, 1); } },
                 Case { "move", [&] { return proxy.moveCurrentItem(CBX_getItem(top, TID_GAUGE, 0), 2); } },
             }) {
            SCOPED_TRACE(c.name);
            // False in both modes: the handler's exception must not leave the proxy, or the strict
            // round would fail here.
            EXPECT_FALSE(c.edit());
            EXPECT_EQ(dump(proxy.root()), before);
            EXPECT_EQ(proxy.revision(), revision);
        }
        // The handler is declared after the proxy and destroyed before it, so it is detached while
        // it still exists.
        proxy.setUndoHandler(nullptr);
    }
}

TEST_F(Undo, AnEditWhileTheHistoryReplaysIsRefusedAndTakenBack)
{
    history.setStrict(true);
    StoreItem* out = add(top, TID_OUTPUT, "o");
    // The edit from within the undo goes to a second item, so its effect cannot be confused with
    // that of the undo.
    StoreItem* side = add(top, TID_OUTPUT, "side");
    setU16(out, VID_IDNUM, 1);
    bool edited = false;
    // Runs inside history.undo(), before the step itself, and so pushes a command while the
    // history is busy replaying.
    auto c = proxy.beforeUndoRedo.connect(nullptr, [&] { edited = setU16(side, VID_COUNT, 7); });
    history.undo();
    EXPECT_FALSE(edited);
    EXPECT_FALSE(CBX_valueHandle(side, VID_COUNT));
    // The refused edit does not stop the undo that was under way: the value set before is gone,
    // and its command is still the only one.
    EXPECT_FALSE(CBX_valueHandle(out, VID_IDNUM));
    EXPECT_EQ(history.commandCount(), 1);
}

// --- a random sequence of edits, undos and redos against snapshots of the store

TEST(UndoRandom, EveryPositionMatchesItsSnapshot)
{
    for (unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u }) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Gives 0 to n - 1; n must not be 0.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        vork::CommandHistory history;
        CalbrinUndoProxy proxy;
        proxy.setUndoHandler(&history);
        StoreItem* top = add(proxy.root(), EQUIP_VX24, "Top");
        for (int i = 0; i < 3; ++i)
            add(add(top, TID_OUTPUT, ("o" + std::to_string(i)).c_str()), TID_GROUP, "g");
        Calbrin5::LegacySession other;
        StoreItem* source = add(other.root(), TID_SCALAR, "s");
        add(source, TID_FT_IOPAIR, "p");

        // The entry at index i is the dump of the store at history position i, so this first one
        // is the state with no command done.
        std::vector<std::string> snapshots { dump(proxy.root()) };
        // Collects Top and all below it, level by level, while the vector grows. It goes by index
        // because push_back may move the elements, which would break iterators.
        auto items = [&] {
            std::vector<StoreItem*> all { top };
            for (std::size_t i = 0; i < all.size(); ++i)
                for (std::uint16_t tid : { TID_OUTPUT, TID_GROUP, TID_SCALAR, TID_FT_IOPAIR, TID_GAUGE })
                    for (std::uint32_t k = 0; k < CBX_getItemCount(all[i], tid); ++k)
                        all.push_back(CBX_getItem(all[i], tid, k));
            return all;
        };
        auto edit = [&] {
            // Collected anew for each edit, since an earlier edit, undo or redo may have removed
            // items and left old pointers dangling.
            const std::vector<StoreItem*> all = items();
            StoreItem* item = all[pick(all.size())];
            const std::uint16_t vids[] = { VID_IDNUM, VID_COUNT, VID_MULTIPLIER };
            const std::uint16_t tids[] = { TID_OUTPUT, TID_GROUP, TID_GAUGE };
            switch (pick(9)) {
            case 0: {
                // Eight bytes wide, so that value ids of different sizes can read from it. With
                // only three possible values, writes that change nothing come up often.
                const std::uint64_t v = rng() % 3;
                const std::uint16_t vid = vids[pick(3)];
                proxy.insertValue(item, vid, &v, CBX_vidSize(vid, 0));
                break;
            }
            case 1:
                proxy.deleteValue(item, vids[pick(3)]);
                break;
            case 2:
                proxy.insertStringUtf8(item, VID_NAME, ("n" + std::to_string(rng() % 3)).c_str());
                break;
            case 3:
                proxy.appendItem(item, tids[pick(3)]);
                break;
            case 4:
                // The index may be past the last child; the proxy then returns false and records
                // nothing.
                proxy.deleteItem(item, tids[pick(3)], static_cast<std::int32_t>(pick(3)));
                break;
            case 5:
                proxy.moveCurrentItem(item, static_cast<std::int32_t>(pick(3)));
                break;
            case 6:
                proxy.appendCopyOf(item, source);
                break;
            case 7: {
                const char bytes[] = "0123456789";
                // Sizes run from 0 to 3, so some of these calls remove the block instead of
                // writing one.
                proxy.insertData(item, static_cast<std::uint32_t>(pick(4)), bytes);
                break;
            }
            default:
                proxy.deleteItemBlocks(item, tids[pick(3)]);
                break;
            }
        };
        for (int step = 0; step < 400; ++step) {
            // Of ten outcomes 0 and 1 undo, 2 and 3 redo, 4 to 8 make one edit, and 9 makes a
            // macro of one to four edits.
            const std::size_t what = pick(10);
            if (what < 2) {
                // Also called at position 0, where there is nothing to undo; the check after each
                // step then expects the store unchanged.
                history.undo();
            } else if (what < 4) {
                history.redo();
            } else {
                const int position = history.position();
                const bool macro = what == 9;
                if (macro)
                    history.beginMacro(vork::String("batch"));
                for (std::size_t i = 0, n = macro ? 1 + pick(4) : 1; i < n; ++i) {
                    try {
                        edit();
                    } catch (const CalbrinError&) {
                        // a move past the end of its group: refused by the store, nothing changed
                    }
                }
                if (macro)
                    history.endMacro();
                // An edit that changes nothing leaves the position, and the snapshots ahead of it
                // stay valid for redo.
                if (history.position() != position) {
                    // Drops the snapshots of undone steps that the new command replaces. With six
                    // snapshots and an edit at position 3, the position becomes 4: entries 0 to 3
                    // stay, and the new dump becomes entry 4.
                    snapshots.resize(static_cast<std::size_t>(history.position()));
                    snapshots.push_back(dump(proxy.root()));
                }
            }
            // Checked after each step, so a failure names the first step at which store and
            // history part.
            ASSERT_EQ(dump(proxy.root()), snapshots[static_cast<std::size_t>(history.position())])
                << "step " << step;
        }
        // Runs back through all that is left in the history in one go, down to the state before
        // the first edit.
        history.setPosition(0);
        EXPECT_EQ(dump(proxy.root()), snapshots[0]);
        proxy.setUndoHandler(nullptr);
    }
}

} // namespace
