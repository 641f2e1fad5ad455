// Find, references, the reference map, holders of a value, the integrity check and bookmarks.
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <map>
#include <random>
#include <set>

using namespace storetest;

namespace {

// Appends one child and returns it, named in UTF-8, in ANSI or not at all. Both names go to id
// 1002, so a caller gives at most one of them.
StoreItem* child(
    StoreItem* parent, uint32_t tid, const char* utf8Name = nullptr, const char* ansiName = nullptr)
{
    CBX_appendItems(parent, tid, 1);
    // The index 0xFFFFFFFF asks for the last child of the type, which is the one just appended.
    StoreItem* item = CBX_getItem(parent, tid, 0xFFFFFFFF);
    if (utf8Name)
        CBX_setUtf8(item, 1002, utf8Name);
    if (ansiName)
        CBX_setValue(item, 1002, ansiName, 0);
    return item;
}

} // namespace

TEST(StoreFind, ShallowFindComparesTextsUpToTheirZero)
{
    Session s;
    StoreItem* root = s.root();
    // A child with another name stands first, so a search that returned the first child without
    // comparing would be caught.
    child(root, 120, "zzz");
    StoreItem* utf = child(root, 120, "abc");
    EXPECT_EQ(CBX_findShallow(root, 120, 1002, "abc"), utf);
    Session t;
    child(t.root(), 120, "zzz");
    StoreItem* ansi = child(t.root(), 120, nullptr, "abc");
    EXPECT_EQ(CBX_findShallow(t.root(), 120, 1002, "abc"), ansi);
    // "ab" is the beginning of the stored "abc". It must not match, because the texts have to end
    // at the same place.
    EXPECT_EQ(CBX_findShallow(t.root(), 120, 1002, "ab"), nullptr);
    EXPECT_EQ(CBX_findShallow(t.root(), 121, 1002, "abc"), nullptr);
}

TEST(StoreFind, Utf8FindConvertsAnsiNames)
{
    Session s;
    StoreItem* ansi = child(s.root(), 120, nullptr, "caf\xE9");
    // The name was stored as the single byte E9, and the key spells the same letter as C3 A9. The
    // UTF-8 and UTF-16 searches convert before they compare; the plain one on the next line does
    // not and finds nothing.
    EXPECT_EQ(CBX_findShallowUtf8(s.root(), 120, 1002, "caf\xC3\xA9"), ansi);
    EXPECT_EQ(CBX_findShallow(s.root(), 120, 1002, "caf\xC3\xA9"), nullptr);
    EXPECT_EQ(CBX_findShallowUtf16(s.root(), 120, 1002, u"caf\u00e9"), ansi);
    EXPECT_EQ(CBX_findUtf16(s.root(), 120, 1002, u"caf\u00e9"), ansi);
}

TEST(StoreFind, DeepFindPrefersDirectChildren)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* holder = child(root, 110, "holder");
    StoreItem* grandchild = child(holder, 120, "k");
    EXPECT_EQ(CBX_find(root, 120, 1002, "k"), grandchild);
    // This child comes later than the grandchild in time and in position, yet it wins because it
    // is one level nearer to the start of the search.
    StoreItem* direct = child(root, 120, "k");
    EXPECT_EQ(CBX_find(root, 120, 1002, "k"), direct);
    EXPECT_EQ(CBX_findUtf8(root, 120, 1002, "k"), direct);
}

TEST(StoreFind, VidZeroTakesFirstChildAndNumbersCompareBytes)
{
    Session s;
    StoreItem* first = child(s.root(), 120);
    StoreItem* second = child(s.root(), 120);
    setU32(second, 10000, 77);
    // With id 0 there is no key to compare, so a null key is allowed and the first child of the
    // type is the answer.
    EXPECT_EQ(CBX_findShallow(s.root(), 120, 0, nullptr), first);
    // A number is passed by address and matched by its bytes, so the variable must have the stored
    // value's width, here 4 bytes.
    uint32_t key = 77;
    EXPECT_EQ(CBX_findShallow(s.root(), 120, 10000, &key), second);
    EXPECT_EQ(s.error(), 0);
    EXPECT_TRUE(CBX_isQuickFind(100));
    EXPECT_TRUE(CBX_isQuickFind(189));
    EXPECT_FALSE(CBX_isQuickFind(106));
    EXPECT_FALSE(CBX_isQuickFind(112));
}

TEST(StoreFind, QuickFindTableHoldsExactlyItsIds)
{
    // The catalogue types searched near the root first, as listed for the store: 100 to 105, 107,
    // 114 to 127, 130, 131, 145, 146, 161, 188 and 189.
    std::set<uint32_t> quick { 100, 101, 102, 103, 104, 105, 107, 130, 131, 145, 146, 161, 188, 189 };
    for (uint32_t tid = 114; tid <= 127; ++tid)
        quick.insert(tid);
    // Fourteen ids are listed singly and fourteen come from the range 114 to 127. The count
    // catches a slip in this list before it is used as the measure.
    ASSERT_EQ(quick.size(), 28u);
    // Every 16-bit id is asked, so an extra member of the table is found as surely as a missing
    // one. The assertion ends the test at the first wrong answer.
    for (uint32_t tid = 0; tid <= 0xFFFF; ++tid)
        ASSERT_EQ(CBX_isQuickFind(tid), quick.count(tid) == 1) << "tid " << tid;
}

TEST(StoreReferences, CreateResolveAndRename)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* y = child(root, 101, "gain");
    StoreItem* x = child(root, 107, "out");
    // The reference is a child of type 112 below x. It holds its number, the target's type and a
    // copy of the target's value 1002, and is resolved by searching for that copy.
    StoreItem* ref = CBX_createReference(x, 1, 1002, y);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(CBX_getItemCount(x, 112), 1u);
    // Both are two-byte numbers with the low byte first: reference number 1, and 0x65 = 101, the
    // type of y.
    EXPECT_EQ(bytes(ref, 1052), std::string("\x01\0", 2));
    EXPECT_EQ(bytes(ref, 1024), std::string("\x65\0", 2));
    EXPECT_EQ(text(ref, 1002), "gain");
    EXPECT_EQ(CBX_getReferenceVid(x, 1), 1002u);
    EXPECT_EQ(CBX_getReference(x, 1), y);

    // A plain write changes the target alone. The reference still holds "gain", which no item has
    // now, so it fails to resolve with error 11.
    CBX_setUtf8(y, 1002, "gain2");
    EXPECT_EQ(CBX_getReference(x, 1), nullptr);
    EXPECT_EQ(s.error(), 11);
    // The old name must be back before the next call, because that call finds the holders by the
    // value the target has at that moment.
    CBX_setUtf8(y, 1002, "gain");
    uint16_t count = 0;
    EXPECT_EQ(CBX_checkRefdValueUtf8(y, 1002, &count, "renamed"), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text(ref, 1002), "renamed");
    // This resolves only if the target was renamed together with the copy, so the call above
    // changed both.
    EXPECT_EQ(CBX_getReference(x, 1), y);

    // A second reference of the same number replaces the first.
    ASSERT_NE(CBX_createReference(x, 1, 1002, y), nullptr);
    EXPECT_EQ(CBX_getItemCount(x, 112), 1u);
    // Number 7 was never created. Removing it returns 10, while asking for its value id gives 0
    // and leaves error 11.
    EXPECT_EQ(CBX_removeReference(x, 7), 10);
    EXPECT_EQ(CBX_getReferenceVid(x, 7), 0u);
    EXPECT_EQ(s.error(), 11);
    // y holds no value 1005 and so there is nothing to copy: no reference is made and the error is
    // 7.
    EXPECT_EQ(CBX_createReference(x, 2, 1005, y), nullptr);
    EXPECT_EQ(s.error(), 7);
    EXPECT_EQ(CBX_removeReference(x, 1), 0);
    EXPECT_EQ(CBX_getItemCount(x, 112), 0u);
}

TEST(StoreReferences, HoldersAreListedInDocumentOrder)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* y = child(root, 101, "gain");
    StoreItem* a = child(root, 107, "a");
    StoreItem* b = child(root, 107, "b");
    CBX_createReference(a, 1, 1002, y);
    CBX_createReference(b, 1, 1002, y);
    // The array has one place for two holders. The count still reports both, and the array gets
    // the first in document order.
    StoreItem* found[1] = {};
    int32_t count = 0;
    EXPECT_EQ(CBX_getRefdValue(y, 1002, found, 1, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(found[0], a);
    uint16_t n = 0;
    // Without a new text the call only counts; the copies and the target keep their value.
    EXPECT_EQ(CBX_checkRefdValue(y, 1002, &n, nullptr), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(CBX_checkRefdValue(y, 1005, &n, nullptr), 7);
}

TEST(StoreReferences, OnlyReferencesWithTheSameValueAreHolders)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* gain = child(root, 101, "gain");
    StoreItem* loss = child(root, 101, "loss");
    // "gain2" starts with "gain", so a comparison that stopped at the shorter length would list d
    // as a holder of "gain".
    StoreItem* longer = child(root, 101, "gain2");
    StoreItem* a = child(root, 107, "a");
    StoreItem* b = child(root, 107, "b");
    StoreItem* c = child(root, 107, "c");
    StoreItem* d = child(root, 107, "d");
    ASSERT_NE(CBX_createReference(a, 1, 1002, gain), nullptr);
    ASSERT_NE(CBX_createReference(b, 1, 1002, loss), nullptr);
    ASSERT_NE(CBX_createReference(c, 1, 1002, gain), nullptr);
    ASSERT_NE(CBX_createReference(d, 1, 1002, longer), nullptr);
    const struct
    {
        StoreItem* target;
        std::vector<StoreItem*> holders;
    } cases[] = { { gain, { a, c } }, { loss, { b } }, { longer, { d } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.target, 1002));
        StoreItem* found[4] = {};
        int32_t count = 0;
        EXPECT_EQ(CBX_getRefdValue(c.target, 1002, found, 4, &count), 0);
        // A negative count would form an invalid range, so it is raised to 0. The vectors are
        // compared in order, which also checks that a comes before c.
        EXPECT_EQ(std::vector<StoreItem*>(found, found + std::max(count, 0)), c.holders);
    }
    // Renaming through the holders leaves the references of other values alone.
    uint16_t n = 0;
    EXPECT_EQ(CBX_checkRefdValueUtf8(gain, 1002, &n, "renamed"), 0);
    EXPECT_EQ(n, 2);
    // The copies are read directly, without resolving, so a copy that was changed by mistake
    // cannot hide behind a search that still succeeds.
    EXPECT_EQ(text(CBX_getItem(a, 112, 0), 1002), "renamed");
    EXPECT_EQ(text(CBX_getItem(b, 112, 0), 1002), "loss");
    EXPECT_EQ(text(CBX_getItem(c, 112, 0), 1002), "renamed");
    EXPECT_EQ(text(CBX_getItem(d, 112, 0), 1002), "gain2");
    EXPECT_EQ(CBX_getReference(b, 1), loss);
    EXPECT_EQ(CBX_getReference(d, 1), longer);
}

TEST(StoreReferences, MapCachesUntilSomethingChanges)
{
    struct Case
    {
        const char* name;
        // Each change gets the root and the target, and runs after the reference has been resolved
        // with the map enabled.
        void (*change)(StoreItem* root, StoreItem* y);
        bool stillFound;
    } cases[] = {
        { "nothing", [](StoreItem*, StoreItem*) {}, true },
        { "rename target", [](StoreItem*, StoreItem* y) { CBX_setUtf8(y, 1002, "other"); }, false },
        { "delete target type", [](StoreItem*, StoreItem* y) { CBX_deleteItems(CBX_getParent(y), 101); },
            false },
        { "delete target", [](StoreItem*, StoreItem* y) { CBX_deleteItem(y); }, false },
        { "delete target's parent", [](StoreItem* root, StoreItem*) { CBX_deleteItems(root, 110); }, false },
        { "retype target", [](StoreItem*, StoreItem* y) { CBX_changeTid(y, 102); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        CBX_enableReferenceMap(s, 1);
        StoreItem* root = s.root();
        StoreItem* folder = child(root, 110, "folder");
        StoreItem* y = child(folder, 101, "gain");
        // A second item keeps the group of type 101 in being when the target alone is deleted or
        // retyped, so those cases differ from the one that deletes the whole group.
        child(folder, 101, "spare");
        StoreItem* x = child(root, 107, "out");
        CBX_createReference(x, 1, 1002, y);
        ASSERT_EQ(CBX_getReference(x, 1), y);
        // The answer is asked twice before the change, so that the second call can use what the
        // first one left in the map. A stale entry would then show afterwards.
        ASSERT_EQ(CBX_getReference(x, 1), y);
        c.change(root, y);
        StoreItem* again = CBX_getReference(x, 1);
        if (c.stillFound)
            EXPECT_EQ(again, y);
        else
            EXPECT_EQ(again, nullptr);
    }
}

TEST(StoreReferences, SubReferenceSearchesFromFirstTarget)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* table = child(root, 110, "table");
    StoreItem* entry = child(table, 130, "row");
    StoreItem* x = child(root, 107, "out");
    StoreItem* ref = CBX_createReference(x, 1, 1002, table);
    ASSERT_NE(ref, nullptr);
    // A child of type 140 adds a second step: the search for the type and name it holds starts at
    // the item found by the first step. Here "table" is found first and "row" is looked for below
    // it.
    CBX_appendItems(ref, 140, 1);
    StoreItem* step = CBX_getItem(ref, 140, 0);
    setU16(step, 8000, 130);
    CBX_setUtf8(step, 1002, "row");
    EXPECT_EQ(CBX_getReference(x, 1), entry);
    // The first step still succeeds, but the reference as a whole must fail: the table must not be
    // returned in place of the missing row.
    CBX_setUtf8(step, 1002, "none");
    EXPECT_EQ(CBX_getReference(x, 1), nullptr);
    EXPECT_EQ(s.error(), 11);
    // With the cache on, deleting the second step's target is noticed too.
    CBX_setUtf8(step, 1002, "row");
    CBX_enableReferenceMap(s, 1);
    // Resolving once with the map on gives it an entry for the row, so the deletion that follows
    // has something to make invalid.
    EXPECT_EQ(CBX_getReference(x, 1), entry);
    CBX_deleteItem(entry);
    EXPECT_EQ(CBX_getReference(x, 1), nullptr);
}

TEST(StoreReferences, IntegrityCheck)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* y = child(root, 101, "gain");
    StoreItem* x = child(root, 107, "out");
    CBX_createReference(x, 1, 1002, y);
    // The starting value -1 is never a valid count, so a call that did not store its result would
    // be noticed.
    int32_t count = -1;
    EXPECT_EQ(CBX_checkIntegrity(s, &count), 0);
    EXPECT_EQ(count, 1);
    CBX_deleteItem(y);
    // The reference outlives its target. The check then returns 11, the error of a failed
    // resolution, and counts no good reference.
    EXPECT_EQ(CBX_checkIntegrity(s, &count), 11);
    EXPECT_EQ(count, 0);
}

TEST(StoreBookmarks, NumbersAreNeverReused)
{
    Session s;
    CBX_appendItems(s.root(), 120, 2);
    StoreItem* a = CBX_getItem(s.root(), 120, 0);
    StoreItem* b = CBX_getItem(s.root(), 120, 1);
    EXPECT_EQ(CBX_createBookmark(a), 1);
    EXPECT_EQ(CBX_createBookmark(b), 2);
    EXPECT_EQ(CBX_removeBookmark(s, 2), 0);
    // Number 2 is free again but is not given out; the next one is 3. A caller that kept the old
    // number therefore gets null and not some other bookmark.
    EXPECT_EQ(CBX_createBookmark(b), 3);
    EXPECT_EQ(CBX_getBookmark(s, 2), nullptr);
    EXPECT_EQ(CBX_removeBookmark(s, 2), 13);
    EXPECT_EQ(CBX_getBookmark(s, 1), a);
    CBX_deleteItem(a);
    EXPECT_EQ(CBX_getBookmark(s, 1), nullptr);
    // Deleting the item empties the bookmark but keeps its number known, so this removal succeeds,
    // whereas a number already removed gives 13.
    EXPECT_EQ(CBX_removeBookmark(s, 1), 0);
}

namespace {

// Resolves the reference several times (enough for the search to index the group) and checks each
// answer.
void expectResolves(StoreItem* holder, uint32_t number, StoreItem* expected, const char* step)
{
    SCOPED_TRACE(step);
    // The assertion leaves only this helper when it fails. The calling test goes on to its next
    // step, and the trace text tells which step went wrong.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(CBX_getReference(holder, number), expected) << "resolution " << i;
}

// The kinds of key a reference can name: a text looked up from the holder upwards, a text of a
// quick-find item type, a number.
struct ReferenceKeyCase
{
    const char* name;
    // 106 is outside the quick-find set and 120 is in it, so both ways of searching are used with
    // each kind of key.
    uint32_t tid;
    uint32_t vid;
};
const ReferenceKeyCase kReferenceKeyCases[] = {
    { "text key, searched from the holder up", 106, 1002 },
    { "text key, quick-find type", 120, 1002 },
    { "number key", 106, 10000 },
    { "number key, quick-find type", 120, 10000 },
    { "long text key, searched from the holder up", 106, 1135 },
    { "long text key, quick-find type", 120, 1135 },
};

bool isTextKey(uint32_t vid)
{
    // The tests use this to choose between writing a text and writing a 4-byte number, so a new
    // text id in the table above must be added here too.
    return vid == 1002 || vid == 1135;
}

} // namespace

// Large groups are searched through an index; every change of names, order, types or members must
// give the answer of a plain scan: the first child in order that holds the key.
TEST(StoreReferences, ResolutionInLargeGroupsFollowsEveryChange)
{
    for (const ReferenceKeyCase& c : kReferenceKeyCases) {
        SCOPED_TRACE(c.name);
        Session s;
        StoreItem* folder = child(s.root(), 110, "folder");
        // Key 20 becomes the text "t20" or the number 20, so the same steps serve each kind of
        // key.
        auto key = [&](StoreItem* item, int n) {
            if (isTextKey(c.vid))
                CBX_setUtf8(item, c.vid, ("t" + std::to_string(n)).c_str());
            else
                setU32(item, 10000, static_cast<uint32_t>(n));
        };
        std::vector<StoreItem*> targets;
        for (int i = 0; i < 40; ++i) {
            targets.push_back(child(folder, c.tid));
            key(targets.back(), i);
        }
        key(targets[30], 20); // a second holder of key 20, later in the group
        StoreItem* holder = child(folder, 111, "holder");
        // Each reference copies the key its target has now. Later steps change the children and
        // never the references, so reference 1 goes on asking for key 20.
        ASSERT_NE(CBX_createReference(holder, 1, c.vid, targets[20]), nullptr);
        ASSERT_NE(CBX_createReference(holder, 2, c.vid, targets[39]), nullptr);
        expectResolves(holder, 1, targets[20], "first of two holders");
        expectResolves(holder, 2, targets[39], "last child");

        // Child 20 gives up the key, which leaves child 30 as the one holder. An index that kept
        // the old entry would still return child 20.
        key(targets[20], 99);
        expectResolves(holder, 1, targets[30], "first holder renamed");
        // The move is made while the child has key 99, and key 20 is written afterwards. The index
        // has to know the new position to put this child ahead of child 30.
        ASSERT_EQ(CBX_moveItem(targets[20], 0), 0);
        key(targets[20], 20);
        expectResolves(holder, 1, targets[20], "renamed back and moved to the front");
        ASSERT_EQ(CBX_deleteValue(targets[20], c.vid), 0);
        expectResolves(holder, 1, targets[30], "key value deleted");

        // The new child is appended behind child 30 and then moved to position 1, so it becomes
        // the first holder by its position and not by its age.
        StoreItem* late = child(folder, c.tid);
        key(late, 20);
        ASSERT_EQ(CBX_moveItem(late, 1), 0);
        expectResolves(holder, 1, late, "new holder moved in front");
        ASSERT_EQ(CBX_deleteItem(late), 0);
        expectResolves(holder, 1, targets[30], "new holder deleted");
        // Type 107 takes the child out of the group without deleting it. With no other holder of
        // key 20 left, the reference must find nothing until the type is changed back.
        ASSERT_EQ(CBX_changeTid(targets[30], 107), 0);
        expectResolves(holder, 1, nullptr, "holder changed type");
        ASSERT_EQ(CBX_changeTid(targets[30], c.tid), 0);
        expectResolves(holder, 1, targets[30], "type changed back");
        ASSERT_EQ(CBX_deleteItems(folder, c.tid), 0);
        expectResolves(holder, 1, nullptr, "group deleted");
        expectResolves(holder, 2, nullptr, "group deleted, other reference");
    }
}

// A key written to an indexed child is found under its new value, whichever end of the index the
// child stands at, with or without children appended after the index was built.
TEST(StoreReferences, AKeyWrittenToAnIndexedChildIsFoundUnderItsNewValue)
{
    for (const ReferenceKeyCase& c : kReferenceKeyCases) {
        for (const int appended : { 0, 3 }) {
            // The two positions are the first and the last of the 40 children present when the
            // index is built. With 3 appended, child 39 is no longer the last in the group.
            for (const int written : { 0, 39 }) {
                SCOPED_TRACE(std::string(c.name) + ", appended " + std::to_string(appended) + ", child "
                    + std::to_string(written));
                Session s;
                StoreItem* folder = child(s.root(), 110, "folder");
                auto key = [&](StoreItem* item, int n) {
                    if (isTextKey(c.vid))
                        CBX_setUtf8(item, c.vid, ("t" + std::to_string(n)).c_str());
                    else
                        setU32(item, 10000, static_cast<uint32_t>(n));
                };
                std::vector<StoreItem*> targets;
                for (int i = 0; i < 40; ++i) {
                    targets.push_back(child(folder, c.tid));
                    key(targets.back(), i);
                }
                StoreItem* holder = child(folder, 111, "holder");
                ASSERT_NE(CBX_createReference(holder, 1, c.vid, targets[20]), nullptr);
                expectResolves(holder, 1, targets[20], "index built");
                for (int i = 0; i < appended; ++i)
                    key(child(folder, c.tid), 100 + i);
                // 77 is used by no other child: the first 40 have 0 to 39 and the appended ones
                // 100 to 102. Just one answer is therefore right.
                key(targets[written], 77);
                // The reference is made after the write, because it copies the key the child has
                // at that moment.
                ASSERT_NE(CBX_createReference(holder, 2, c.vid, targets[written]), nullptr);
                expectResolves(holder, 2, targets[written], "new key");
                expectResolves(holder, 1, targets[20], "other key");
            }
        }
    }
}

namespace {

// The answer of a plain scan: the first child of the group whose key value equals the key.
StoreItem* scanFor(StoreItem* folder, uint32_t tid, uint32_t vid, const std::string& key)
{
    uint32_t count = CBX_getItemCount(folder, tid);
    for (uint32_t i = 0; i < count; ++i) {
        StoreItem* item = CBX_getItem(folder, tid, i);
        // The zeroed buffer ends the text. It must stay longer than the longest key; keys here are
        // "t" and a few digits.
        char buf[300] = {};
        uint32_t n = CBX_getValue(item, vid, buf, sizeof buf);
        // The error is asked straight after the read and tells a child without the value from one
        // that has it. Such a child is passed over and the scan goes on.
        if (CBX_lastError(CBX_getItemSession(item)) != 0)
            continue;
        // A text is cut at its first zero. A number keeps the n bytes that were read, because 5
        // contains zero bytes that belong to it.
        std::string stored = isTextKey(vid) ? std::string(buf) : std::string(buf, n);
        if (stored == key)
            return item;
    }
    return nullptr;
}

} // namespace

// The index of a large group follows writes instead of starting again after each one. After every write
// of a long random script (appends, renames, other values, deleted keys, removals, moves, retypes,
// copies, new groups beside it, bursts of appends and of renames, both at once), resolving references
// to keys old, new, just written and missing must give the plain scan's answer.
TEST(StoreReferences, IndexedResolutionMatchesAScanAfterEveryKindOfWrite)
{
    for (const ReferenceKeyCase& c : kReferenceKeyCases) {
        SCOPED_TRACE(c.name);
        Session s;
        // The fixed seed repeats the same script on each run, so the step number in a failure
        // leads back to the same writes.
        std::mt19937 rng(20261220);
        // Gives a number from 0 to n - 1. n must not be 0, or n - 1 would wrap; the group never
        // becomes empty, since deletion stops at 40 children.
        auto pick = [&rng](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); };
        StoreItem* folder = child(s.root(), 110, "folder");
        // Gives the key in the form that scanFor compares: the text itself, or the number's four
        // bytes as they lie in memory.
        auto keyText = [&](uint32_t k) {
            if (isTextKey(c.vid))
                return "t" + std::to_string(k);
            return std::string(reinterpret_cast<const char*>(&k), 4);
        };
        std::vector<StoreItem*> touched; // children whose key this step wrote
        auto setKey = [&](StoreItem* item, uint32_t k) {
            touched.push_back(item);
            if (isTextKey(c.vid))
                CBX_setUtf8(item, c.vid, keyText(k).c_str());
            else
                setU32(item, 10000, k);
        };
        auto nth = [&](uint32_t i) { return CBX_getItem(folder, c.tid, i); };
        auto count = [&] { return CBX_getItemCount(folder, c.tid); };
        // The counter starts at 1000, above the shared keys 0 to 79 and the queries up to 89, so a
        // fresh key meets neither.
        auto fresh = [&, next = 1000u]() mutable { return next++; }; // a key nobody holds yet
        auto append = [&](uint32_t k) {
            StoreItem* item = child(folder, c.tid);
            setKey(item, k);
            CBX_setValue(item, 1004, "x", 0);
        };
        constexpr uint32_t kKeys = 80;
        // 120 children share 80 keys, so some keys must be held twice and the order of the
        // children decides the answer from the start.
        for (uint32_t i = 0; i < 120; ++i)
            append(pick(kKeys));
        StoreItem* target = nth(0);
        StoreItem* holder = child(folder, 111, "holder");
        ASSERT_NE(CBX_createReference(holder, 1, c.vid, target), nullptr);
        // The test writes the wanted key into the reference's own copy. One reference can thus ask
        // for each key without being created again.
        StoreItem* refItem = CBX_getItem(holder, 112, 0);
        ASSERT_NE(refItem, nullptr);
        uint32_t newTid = 130;

        for (int step = 0; step < 500; ++step) {
            std::string what;
            const uint32_t n = count();
            // The list is emptied at every step because a later step may delete a child, and its
            // pointer must not be used again.
            touched.clear();
            switch (pick(15)) {
            case 0:
            case 1:
                what = "append";
                append(pick(2) ? pick(kKeys) : fresh());
                break;
            case 2:
            case 3:
                what = "rename";
                setKey(nth(pick(n)), pick(2) ? pick(kKeys) : fresh());
                break;
            case 4:
                what = "key value deleted";
                CBX_deleteValue(nth(pick(n)), c.vid);
                break;
            case 5:
                what = "other value set";
                // The index is built on the key value, so writing another value of the same child
                // must not change an answer.
                setU32(nth(pick(n)), 10005, pick(1000));
                break;
            case 6:
                what = "child deleted";
                // The limit keeps at least 40 children, so the group stays large and nth always
                // has a child to return.
                if (n > 40) {
                    ASSERT_EQ(CBX_deleteItem(nth(pick(n))), 0);
                }
                break;
            case 7:
                what = "child moved";
                ASSERT_EQ(CBX_moveItem(nth(pick(n)), pick(n)), 0);
                break;
            case 8: {
                what = "retyped and back";
                StoreItem* item = nth(pick(n));
                // The child leaves the group and comes back with its key unchanged, so the index
                // has to drop it and take it in again.
                ASSERT_EQ(CBX_changeTid(item, 107), 0);
                ASSERT_EQ(CBX_changeTid(item, c.tid), 0);
                break;
            }
            case 9:
                what = "child copied into the group";
                ASSERT_NE(CBX_copyItem(nth(pick(n)), folder), nullptr);
                break;
            case 10:
                what = "contents copied onto a child";
                // The destination may get another key here without setKey being called. The list
                // of touched children does not show it, and the queries about any child have to
                // reach it.
                ASSERT_EQ(CBX_copyContents(nth(pick(n)), nth(pick(n))), 0);
                break;
            case 11:
                what = "new group beside it";
                if (newTid < 180)
                    CBX_appendItems(folder, newTid++, 1);
                break;
            case 12:
                what = "burst of appends";
                for (int i = 0; i < 40; ++i)
                    append(pick(2) ? pick(kKeys) : fresh());
                break;
            case 13:
                what = "burst of renames";
                for (int i = 0; i < 40; ++i)
                    setKey(nth(pick(n)), pick(2) ? pick(kKeys) : fresh());
                break;
            case 14:
                what = "appends, then renames of older children";
                for (int i = 0; i < 40; ++i)
                    append(pick(kKeys));
                // The picks stay below n, the count before the 40 appends, so the renames hit
                // children that were there before them.
                for (int i = 0; i < 3; ++i)
                    setKey(nth(pick(n)), fresh());
                break;
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            for (int q = 0; q < 10; ++q) {
                // The range is 0 to 89. Keys 80 to 89 are never given to a child, so some queries
                // must come back with nothing.
                uint32_t k = pick(kKeys + 10); // some keys no child holds
                if (q < 6) {
                    // the key of one of the newest children, or of any child
                    char buf[300] = {};
                    const uint32_t now = count();
                    // Queries 0 to 2 take the three newest children: with 120 of them, indexes
                    // 119, 118 and 117. The minimum keeps the subtraction from passing below 0.
                    StoreItem* holderOfKey = nth(q < 3 ? now - 1 - std::min<uint32_t>(q, now - 1) : pick(now));
                    if (q >= 4 && !touched.empty())
                        holderOfKey = touched[pick(static_cast<uint32_t>(touched.size()))];
                    uint32_t got = CBX_getValue(holderOfKey, c.vid, buf, sizeof buf);
                    // If the chosen child has no key, k keeps its random number. Otherwise the
                    // leading "t" is dropped, and "t57" gives 57.
                    if (CBX_lastError(s) == 0 && isTextKey(c.vid))
                        k = static_cast<uint32_t>(std::stoul(std::string(buf).substr(1)));
                    else if (CBX_lastError(s) == 0 && got == 4)
                        std::memcpy(&k, buf, 4);
                }
                setKey(refItem, k);
                // The index's answer is compared with a fresh scan after each query, so a wrong
                // entry is reported at the step where it first matters.
                ASSERT_EQ(CBX_getReference(holder, 1), scanFor(folder, c.tid, c.vid, keyText(k)))
                    << "key " << k << ", query " << q;
            }
        }
    }
}

// A reference to a quick type resolves to the holder the search meets first: the root's own children,
// then those below each child of the root in order, then the referring item's own subtree. At each tree
// state every key is asked through references made before any change (so nothing but the change is
// written before they are resolved, and the root key index answers all but the first few), after
// renames, duplicates, moves, deletions, copies, retypes and new holders, and must give the plain
// scan's answer.
TEST(StoreReferences, QuickReferencesResolveToTheFirstHolderTheSearchMeets)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* folderA = child(root, 110, "a");
    StoreItem* folderB = child(root, 111, "b");
    std::vector<StoreItem*> inA, inB;
    // inA[i] is named s0 to s29, and inB[i] is s(20 + i). So s25 is both inA[25] and inB[5], and
    // s45 is inB[25] alone.
    for (int i = 0; i < 30; ++i)
        inA.push_back(child(folderA, 101, ("s" + std::to_string(i)).c_str()));
    for (int i = 20; i < 50; ++i) // s20 to s29 are held in both folders
        inB.push_back(child(folderB, 101, ("s" + std::to_string(i)).c_str()));
    // Besides the held names, the list asks for a name nobody has, an empty one, and "s", with
    // which the numbered names begin. s50 to s54 are held by nobody either.
    std::vector<std::string> keys { "nobody", "", "s" };
    for (int i = 0; i < 55; ++i)
        keys.push_back("s" + std::to_string(i));
    keys.push_back("deep"); // asked last, when the index answers

    // one set of referring items for each tree state below, each with a holder of "deep" of its own
    constexpr int kStates = 10;
    StoreItem* referrers = child(folderB, 107, "referrers");
    std::vector<std::vector<StoreItem*>> sets(kStates);
    for (auto& set : sets)
        for (const std::string& key : keys) {
            StoreItem* holder = child(referrers, 108);
            child(holder, 101, "deep");
            // inB[0] serves only to get a reference of the right type made. The next line replaces
            // the copied name with the key to ask for.
            ASSERT_NE(CBX_createReference(holder, 1, 1002, inB[0]), nullptr);
            CBX_setValue(CBX_getItem(holder, 112, 0), 1002, key.c_str(), 0);
            set.push_back(holder);
        }
    auto scan = [&](StoreItem* holder, const std::string& key) -> StoreItem* {
        // The scan asks the root's own children first, then the two folders in order, then the
        // holder's subtree, which is the order the reference must follow.
        if (StoreItem* hit = CBX_findShallow(root, 101, 1002, key.c_str()))
            return hit;
        for (StoreItem* folder : { folderA, folderB })
            if (StoreItem* hit = CBX_findShallow(folder, 101, 1002, key.c_str()))
                return hit;
        return CBX_find(holder, 101, 1002, key.c_str());
    };
    int state = 0;
    std::map<std::string, StoreItem*> got;
    auto resolveAll = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_LT(state, kStates);
        got.clear();
        const std::vector<StoreItem*>& set = sets[static_cast<size_t>(state++)];
        // The references are all resolved before the first scan. The scans' own searches therefore
        // cannot come between the change and the answers being tested.
        for (size_t k = 0; k < keys.size(); ++k)
            got[keys[k]] = CBX_getReference(set[k], 1);
        for (size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(got[keys[k]], scan(set[k], keys[k])) << "key \"" << keys[k] << "\"";
    };
    // state has already moved on, so state - 1 is the set just used. Its last holder is the one
    // for "deep", the last key.
    auto deepOf = [&] { return CBX_getItem(sets[static_cast<size_t>(state - 1)].back(), 101, 0); };

    resolveAll("as made");
    EXPECT_EQ(got["s25"], inA[25]) << "the first folder's holder comes first";
    EXPECT_EQ(got["s45"], inB[25]);
    EXPECT_EQ(got["deep"], deepOf()) << "found in the referring item's own subtree";
    EXPECT_EQ(got["nobody"], nullptr);

    // With inA[25] renamed, the search finds no s25 in the first folder and goes on to the second,
    // where inB[5] has it.
    CBX_setUtf8(inA[25], 1002, "renamed");
    resolveAll("a holder of a duplicate renamed");
    EXPECT_EQ(got["s25"], inB[5]);

    // s11 now has two holders, positions 11 and 12, and the earlier one wins. s12 was held nowhere
    // else, so it is gone.
    CBX_setUtf8(inA[12], 1002, "s11");
    resolveAll("a second holder of a key in the same group");
    EXPECT_EQ(got["s11"], inA[11]);
    EXPECT_EQ(got["s12"], nullptr);

    ASSERT_EQ(CBX_moveItem(inA[12], 0), 0);
    resolveAll("the second holder moved in front");
    EXPECT_EQ(got["s11"], inA[12]);

    // The copy is a direct child of the root and so comes before each folder, though inA[7] still
    // has the name.
    StoreItem* atRoot = CBX_copyItem(inA[7], root);
    ASSERT_NE(atRoot, nullptr);
    resolveAll("a holder of a key copied to the root");
    EXPECT_EQ(got["s7"], atRoot);

    // s45 was held only in the second folder. The copy in the first one is newer, but it is met
    // earlier and becomes the answer.
    StoreItem* copied = CBX_copyItem(inB[25], folderA);
    ASSERT_NE(copied, nullptr);
    resolveAll("a holder copied into the first folder");
    EXPECT_EQ(got["s45"], copied);

    // The name is replaced through the ANSI call this time. The old UTF-8 name s3 has to disappear
    // from the index all the same.
    CBX_setValue(inA[3], 1002, "gone", 0);
    resolveAll("the only holder renamed away as ANSI");
    EXPECT_EQ(got["s3"], nullptr);

    ASSERT_EQ(CBX_deleteItem(inA[21]), 0);
    resolveAll("a holder deleted");
    EXPECT_EQ(got["s21"], inB[1]);

    // Type 102 takes the copy out of a search for type 101, so s7 falls back to inA[7].
    ASSERT_EQ(CBX_changeTid(atRoot, 102), 0);
    resolveAll("the root's holder retyped");
    EXPECT_EQ(got["s7"], inA[7]);

    // Both kinds of result appear here: s25 is still in the second folder, while s7 was held only
    // in the first and finds nothing.
    ASSERT_EQ(CBX_deleteItems(folderA, 101), 0);
    resolveAll("the first folder's holders deleted");
    EXPECT_EQ(got["s25"], inB[5]);
    EXPECT_EQ(got["s7"], nullptr);
}

// Holders of a number are the references whose copy has the same bytes.
TEST(StoreReferences, HoldersOfANumberHaveItsBytes)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* first = child(root, 101);
    StoreItem* other = child(root, 101);
    StoreItem* same = child(root, 101);
    setU32(first, 10000, 77);
    setU32(other, 10000, 78);
    // Two separate items hold 77. Holders are matched by the bytes of the copied value, so a and c
    // are listed for either item, no matter which one each was made from.
    setU32(same, 10000, 77);
    StoreItem* a = child(root, 107, "a");
    StoreItem* b = child(root, 107, "b");
    StoreItem* c = child(root, 107, "c");
    ASSERT_NE(CBX_createReference(a, 1, 10000, first), nullptr);
    ASSERT_NE(CBX_createReference(b, 1, 10000, other), nullptr);
    ASSERT_NE(CBX_createReference(c, 1, 10000, same), nullptr);
    const struct
    {
        StoreItem* target;
        std::vector<StoreItem*> holders;
    } cases[] = { { first, { a, c } }, { other, { b } }, { same, { a, c } } };
    for (const auto& row : cases) {
        StoreItem* found[4] = {};
        int32_t count = 0;
        EXPECT_EQ(CBX_getRefdValue(row.target, 10000, found, 4, &count), 0);
        EXPECT_EQ(std::vector<StoreItem*>(found, found + std::max(count, 0)), row.holders);
    }
}

// A name written in the other encoding than the references' copies still has them as holders when
// it is the same text.
TEST(StoreReferences, HoldersAcrossAnsiAndUtf8)
{
    // The references keep the copies made here, one in UTF-8 and one in ANSI. The cases then
    // rewrite only the targets, so the two sides differ in encoding.
    Session s;
    StoreItem* root = s.root();
    StoreItem* utf8 = child(root, 101, "caf\xC3\xA9");
    StoreItem* ansi = child(root, 101, nullptr, "na\xEFve");
    StoreItem* a = child(root, 107, "a");
    StoreItem* b = child(root, 107, "b");
    ASSERT_NE(CBX_createReference(a, 1, 1002, utf8), nullptr);
    ASSERT_NE(CBX_createReference(b, 1, 1002, ansi), nullptr);
    const struct
    {
        const char* name;
        StoreItem* target;
        const char* bytes;
        bool asUtf8;
        // A null holder means that nobody is expected: the count must be 0 and the first place in
        // the array stay null.
        StoreItem* holder;
    } cases[] = {
        { "UTF-8 copy, same text in ANSI", utf8, "caf\xE9", false, a },
        { "UTF-8 copy, other text in ANSI", utf8, "cafe", false, nullptr },
        { "ANSI copy, same text in UTF-8", ansi, "na\xC3\xAFve", true, b },
        { "ANSI copy, other text in UTF-8", ansi, "naive", true, nullptr },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.asUtf8)
            ASSERT_EQ(CBX_setUtf8(row.target, 1002, row.bytes), 0);
        else
            ASSERT_EQ(CBX_setValue(row.target, 1002, row.bytes, 0), 0);
        // The array starts as nulls, so the check of its first place also works when there is no
        // holder.
        StoreItem* found[2] = {};
        int32_t count = 0;
        EXPECT_EQ(CBX_getRefdValue(row.target, 1002, found, 2, &count), 0);
        EXPECT_EQ(count, row.holder ? 1 : 0);
        EXPECT_EQ(found[0], row.holder);
    }
}

// Two cached references to one name: removing the older one keeps the newer one following every
// change of its target.
TEST(StoreReferences, MapKeepsFollowingAfterAnotherReferenceOfTheNameGoes)
{
    // Both orders of removal are tried, so the result cannot depend on which of the two references
    // was cached first.
    for (const bool removeOlder : { true, false }) {
        SCOPED_TRACE(removeOlder ? "older removed" : "newer removed");
        Session s;
        CBX_enableReferenceMap(s, 1);
        StoreItem* root = s.root();
        StoreItem* y = child(root, 101, "gain");
        StoreItem* older = child(root, 107, "older");
        StoreItem* newer = child(root, 107, "newer");
        ASSERT_NE(CBX_createReference(older, 1, 1002, y), nullptr);
        ASSERT_NE(CBX_createReference(newer, 1, 1002, y), nullptr);
        // Both references are resolved before one is removed, so that the map knows the two under
        // the same name.
        ASSERT_EQ(CBX_getReference(older, 1), y);
        ASSERT_EQ(CBX_getReference(newer, 1), y);
        StoreItem* gone = removeOlder ? older : newer;
        StoreItem* kept = removeOlder ? newer : older;
        ASSERT_EQ(CBX_removeReference(gone, 1), 0);
        EXPECT_EQ(CBX_getReference(kept, 1), y);
        // The rename must still reach the remaining reference after its neighbour was taken away.
        // If the link to the name had gone with the removed one, the old target would be returned.
        CBX_setUtf8(y, 1002, "other");
        EXPECT_EQ(CBX_getReference(kept, 1), nullptr);
        // Getting the old name back must undo the failure too, so a failed lookup may not be kept
        // as a final answer.
        CBX_setUtf8(y, 1002, "gain");
        EXPECT_EQ(CBX_getReference(kept, 1), y);
        EXPECT_EQ(CBX_getReference(gone, 1), nullptr);
    }
}
