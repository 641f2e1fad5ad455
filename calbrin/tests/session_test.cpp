// Sessions, result codes and their texts, the version, client pointers and reference counts.
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using storetest::Session;

// Drives the calls that concern a session as a whole and checks both what they answer and the
// state they leave behind. Most tests hold their sessions through the Session fixture, while those
// about reference counts take raw pointers and end with the release that brings the count to 0. A
// failing call leaves its code in the session it was made on, and the tests read it back as a
// number and as text. Client pointers belong to single items, so they are also checked against
// deletion, reopening and a second session.
TEST(StoreSession, NewSessionIsEmptyWithNoError)
{
    Session s;
    EXPECT_EQ(s.error(), 0);
    EXPECT_STREQ(CBX_lastErrorString(s), "Calbrin Error 0: No error");
    EXPECT_EQ(CBX_fileType(s), 0u);
    StoreItem* root = s.root();
    // Starts at a value other than 0, so the check below proves that the call wrote the index.
    int32_t index = 7;
    EXPECT_EQ(CBX_getTid(root, &index), 0u);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CBX_getParent(root), nullptr);
    EXPECT_EQ(CBX_getTypeList(root, nullptr, 0), 0u);
    EXPECT_EQ(CBX_getValueList(root, nullptr, 0), 0u);
    EXPECT_EQ(CBX_getItemSession(root), s.get());
}

TEST(StoreSession, ErrorTextsForKnownAndUnknownCodes)
{
    struct Case
    {
        const char* name;
        int32_t code;
        const char* text;
    } cases[] = {
        { "file access", 1, "Calbrin Error 1: Error accessing file" },
        { "type not found", 5, "Calbrin Error 5: The specified type could not been found" },
        { "value missing", 7, "Calbrin Error 7: The specified value could not be found" },
        { "reference missing", 10, "Calbrin Error 10: This item block referred to could not be found" },
        { "bookmark", 13, "Calbrin Error 13: The bookmark does not exist" },
        { "size unknown", 16, "Calbrin Error 16: The size of the data could not be determined" },
        { "buffer", 21, "Calbrin Error 21: Insufficient buffer" },
        { "parameter", 23, "Calbrin Error 23: Invalid parameter" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session per case starts with code 0, so the code found below can only come from
        // this case's calls.
        Session s;
        // Reach each code through a real failing call where one exists.
        StoreItem* root = s.root();
        switch (c.code) {
        case 1: {
            std::string tooShort = "CALBRIN";
            storetest::openMemory(s, tooShort);
            break;
        }
        case 5:
            CBX_deleteItems(root, 120);
            break;
        case 7:
            CBX_deleteValue(root, 1002);
            break;
        case 10:
            CBX_removeReference(root, 3);
            break;
        case 13:
            CBX_removeBookmark(s, 99);
            break;
        case 16: {
            // The call is given no length, so the store has to find the end of the text itself;
            // 300 characters make it report 16.
            std::string t(300, 'x');
            CBX_setUtf8(root, 1002, t.c_str());
            break;
        }
        case 21:
            // The same call is made twice: an empty root has no types, so no room is enough, but
            // after the append there is one type to list and still no room, which gives 21.
            CBX_getTypeList(root, nullptr, 0);
            CBX_appendItems(root, 120, 1);
            CBX_getTypeList(root, nullptr, 0);
            break;
        case 23: {
            StoreOpenParams p {};
            p.flags = 64;
            CBX_open(s, &p);
            break;
        }
        }
        EXPECT_EQ(s.error(), c.code);
        EXPECT_STREQ(CBX_lastErrorString(s), c.text);
    }
}

TEST(StoreSession, UnknownCodesReadAsUnknownError)
{
    // Codes without a text: an enciphered file with a wrong pass phrase gives 24.
    Session s;
    std::string file = "CALBRIN v1.00 encx\x1A";
    // The zero bytes need explicit lengths, because a plain literal would end at the first of
    // them. The file comes to 19 + 4 + 4 + 16 + 9 = 52 bytes.
    file += std::string(4, '\0') + std::string("\0\0\x10\0", 4) + std::string(16, 'r') + std::string(9, 'z');
    StoreOption pass { 2, 3, "abc" };
    StoreOptionList list { 1, &pass };
    StoreOpenParams p {};
    p.flags = 8;
    p.target = file.data();
    p.memorySize = file.size();
    p.options = &list;
    EXPECT_EQ(CBX_open(s, &p), 24);
    EXPECT_STREQ(CBX_lastErrorString(s), "Calbrin Error 24: Unknown error");
}

TEST(StoreSession, ErrorTextStaysUntilNextCallOnSameSession)
{
    Session a, b;
    CBX_deleteValue(a.root(), 1002);
    const char* textA = CBX_lastErrorString(a);
    std::string copy = textA;
    // Fails with 13 where the first session failed with 7, so the texts differ and a buffer shared
    // between sessions would show in textA.
    CBX_removeBookmark(b, 1);
    CBX_lastErrorString(b);
    EXPECT_EQ(std::string(textA), copy);
}

TEST(StoreSession, ReferenceCounting)
{
    // The count starts at 0, not 1, as the first addition answers 1. The pointer must not be used
    // after the release that answers 0.
    StoreSession* s = CBX_newSession();
    EXPECT_EQ(CBX_addRefCount(s), 1u);
    EXPECT_EQ(CBX_addRefCount(s), 2u);
    EXPECT_EQ(CBX_remRefCount(s), 1u);
    EXPECT_EQ(CBX_remRefCount(s), 0u); // destroyed
}

TEST(StoreSession, ReferenceCountsFromManyThreads)
{
    StoreSession* s = CBX_newSession();
    // This reference is held throughout the threads' work. Without it the count could drop to 0
    // between two pairs, and the session would be destroyed while other threads use it.
    CBX_addRefCount(s);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([s] {
            for (int i = 0; i < 20000; ++i) {
                CBX_addRefCount(s);
                CBX_remRefCount(s);
            }
        });
    for (auto& th : threads)
        th.join();
    // The 4 x 20000 pairs cancel out, leaving the one reference from the start, so this addition
    // answers 2; a lost update would shift the number.
    EXPECT_EQ(CBX_addRefCount(s), 2u);
    EXPECT_EQ(CBX_remRefCount(s), 1u);
    EXPECT_EQ(CBX_remRefCount(s), 0u);
}

TEST(StoreSession, ReleasingWithoutReferenceChangesNothing)
{
    StoreSession* s = CBX_newSession();
    EXPECT_EQ(CBX_remRefCount(s), UINT32_MAX);
    EXPECT_EQ(CBX_lastError(s), 12);
    // Still alive and usable.
    EXPECT_EQ(CBX_appendItems(CBX_getRoot(s), 120, 1), 0);
    // The refused release left the count at 0 rather than wrapping it, so this addition answers 1
    // and the next release ends the session.
    EXPECT_EQ(CBX_addRefCount(s), 1u);
    EXPECT_EQ(CBX_remRefCount(s), 0u);
}

TEST(StoreSession, VersionIsStable)
{
    const char* a = CBX_version();
    const char* b = CBX_version();
    // Compares the addresses, so both calls must answer the same string in memory; the next line
    // compares the characters.
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "5.1.274.5");
}

TEST(StoreSession, ClientPointer)
{
    Session s;
    CBX_appendItems(s.root(), 120, 1);
    StoreItem* item = CBX_getItem(s.root(), 120, 0);
    EXPECT_EQ(CBX_getClientPtr(item), nullptr);
    int marker;
    CBX_setClientPtr(item, &marker);
    EXPECT_EQ(CBX_getClientPtr(item), &marker);
    CBX_setClientPtr(item, nullptr);
    EXPECT_EQ(CBX_getClientPtr(item), nullptr);
}

// Many items (more than one pool chunk holds), each with a pointer of its own; the pointers of other
// items and of another session are untouched by a set, a clear or a deletion; an item made in the
// place of a deleted one, and every item of a reopened tree, has none.
TEST(StoreSession, ClientPointersOfManyItemsStayApart)
{
    constexpr uint32_t kItems = 15000;
    Session s;
    Session other;
    ASSERT_EQ(CBX_appendItems(s.root(), 120, kItems), 0);
    ASSERT_EQ(CBX_appendItems(other.root(), 120, 1), 0);
    // Sized once and never grown, so the addresses handed out as client pointers stay valid.
    std::vector<int> markers(kItems);
    StoreItem* foreign = CBX_getItem(other.root(), 120, 0);
    int foreignMarker;
    CBX_setClientPtr(foreign, &foreignMarker);
    // Only even positions get a pointer, so one that strays to a neighbour shows up at an odd
    // position.
    for (uint32_t i = 0; i < kItems; i += 2)
        CBX_setClientPtr(CBX_getItem(s.root(), 120, i), &markers[i]);
    CBX_setClientPtr(CBX_getItem(s.root(), 120, 10), nullptr);
    for (uint32_t i = 0; i < kItems; ++i) {
        SCOPED_TRACE(i);
        // Position 8 expects &markers[8], while 10 (cleared) and 11 (never set) expect null.
        void* expected = i % 2 == 0 && i != 10 ? &markers[i] : nullptr;
        ASSERT_EQ(CBX_getClientPtr(CBX_getItem(s.root(), 120, i)), expected);
    }
    EXPECT_EQ(CBX_getClientPtr(foreign), &foreignMarker);

    // two items with pointers go; new items take their records
    ASSERT_EQ(CBX_deleteItem(CBX_getItem(s.root(), 120, kItems - 2)), 0);
    // Positions 14998 and 14996 are both even, so both items carried pointers. Deleting the later
    // one first keeps the earlier one's position unchanged.
    ASSERT_EQ(CBX_deleteItem(CBX_getItem(s.root(), 120, kItems - 4)), 0);
    ASSERT_EQ(CBX_appendItems(s.root(), 121, 2), 0);
    EXPECT_EQ(CBX_getClientPtr(CBX_getItem(s.root(), 121, 0)), nullptr);
    EXPECT_EQ(CBX_getClientPtr(CBX_getItem(s.root(), 121, 1)), nullptr);
    EXPECT_EQ(CBX_getClientPtr(CBX_getItem(s.root(), 120, 0)), &markers[0]);

    const std::string saved = storetest::saveMemory(s);
    ASSERT_EQ(storetest::openMemory(s, saved), 0);
    ASSERT_EQ(CBX_getItemCount(s.root(), 120), kItems - 2);
    // The odd step visits even and odd positions in turn (0, 97, 194), so the sample includes
    // items that had pointers before the save.
    for (uint32_t i = 0; i < kItems - 2; i += 97)
        EXPECT_EQ(CBX_getClientPtr(CBX_getItem(s.root(), 120, i)), nullptr) << i;
    EXPECT_EQ(CBX_getClientPtr(foreign), &foreignMarker);
}

// No result is checked: the test passes as long as text with trailing blanks, empty text and null
// all return normally.
TEST(StoreSession, GlobalTempDirAcceptsAnyText)
{
    CBX_setGlobalTempDir(u"/tmp/somewhere  ");
    CBX_setGlobalTempDir(u"");
    CBX_setGlobalTempDir(nullptr);
    SUCCEED();
}
