// Streamed sessions: lazily read values, stream handles on several threads, partial writes.
#include "calbrin/tests/store_fixture.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace storetest;
namespace fs = std::filesystem;
using qor::testing::scratchFolder;

namespace {

// Byte k of block i is the low byte of i * 31 + k * 7, so block 1 starts 31, 38, 45. Neighbouring
// blocks differ at every position, which exposes a read from the wrong item or offset. The
// sequence repeats after 256 bytes, and blocks whose numbers are 256 apart are equal.
std::string pattern(int i, size_t n)
{
    std::string s(n, '\0');
    for (size_t k = 0; k < n; ++k)
        s[k] = static_cast<char>((i * 31 + k * 7) & 0xFF);
    return s;
}

// A file with `items` children of type 120, each with a small number and a raw data block.
fs::path makeFile(int items, size_t blockSize)
{
    fs::path p = scratchFolder() / "streamed.cbs";
    Session s;
    CBX_appendItems(s.root(), 120, items);
    for (int i = 0; i < items; ++i) {
        StoreItem* it = CBX_getItem(s.root(), 120, i);
        // The tests read this number back under 10000 and the raw block under 1063; the number is
        // the small value that stays in memory when the block does not.
        setU32(it, 10000, i);
        std::string data = pattern(i, blockSize);
        StoreDataDescriptor d { 8, data.size(), data.data(), nullptr, nullptr };
        CBX_insertData(it, &d, 0);
    }
    // EXPECT_ is needed here because the ASSERT_ macros return without a value, which does not
    // compile in a function that returns a path.
    EXPECT_EQ(savePath(s, p), 0);
    return p;
}

} // namespace

TEST(StoreStreams, PlainOpenLoadsEverything)
{
    fs::path p = makeFile(3, 100);
    Session s;
    ASSERT_EQ(openPath(s, p), 0);
    EXPECT_FALSE(CBX_isStreamed(s));
    // Without flag 32 there is nothing to stream from: no handle is given out, and the values can
    // be reached by pointer at once.
    EXPECT_EQ(CBX_createStream(s), nullptr);
    EXPECT_NE(CBX_getValuePtr(CBX_getItem(s.root(), 120, 1), 1063), nullptr);
    EXPECT_EQ(CBX_destroyStream(nullptr), nullptr);
}

TEST(StoreStreams, LargeValuesStayInTheFileUntilRead)
{
    fs::path p = makeFile(3, 100);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    EXPECT_TRUE(CBX_isStreamed(s));
    StoreItem* item = CBX_getItem(s.root(), 120, 1);
    // The 100-byte block is still in the file, so there is no address to return and the session's
    // error becomes 22. The four-byte number of the same item does have a pointer.
    EXPECT_EQ(CBX_getValuePtr(item, 1063), nullptr);
    EXPECT_EQ(s.error(), 22);
    EXPECT_NE(CBX_getValuePtr(item, 10000), nullptr);
    EXPECT_EQ(bytes(item, 1063), pattern(1, 100));
    // Unloaded values hash by their bytes, so different blocks hash apart.
    EXPECT_NE(CBX_getValueHash(item, 1063), CBX_getValueHash(CBX_getItem(s.root(), 120, 2), 1063));
    Session loaded;
    ASSERT_EQ(openPath(loaded, p), 0);
    // The root hash depends on content and not on where the values lie, so the streamed and the
    // fully loaded session must agree.
    EXPECT_EQ(CBX_getRootHash(loaded), CBX_getRootHash(s));
    // Loading one item gives its block a pointer but leaves the session streamed, since the other
    // items still have blocks in the file. Only CBX_moveToRam on the session ends streaming.
    EXPECT_EQ(CBX_moveItemToRam(item), 0);
    EXPECT_NE(CBX_getValuePtr(item, 1063), nullptr);
    EXPECT_TRUE(CBX_isStreamed(s));
    EXPECT_EQ(CBX_moveToRam(s), 0);
    EXPECT_FALSE(CBX_isStreamed(s));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes(CBX_getItem(s.root(), 120, i), 1063), pattern(i, 100));
}

TEST(StoreStreams, ReadStreamBounds)
{
    fs::path p = makeFile(2, 100);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    StoreStreamHandle* h = CBX_createStream(s);
    ASSERT_NE(h, nullptr);
    StoreValue* v = CBX_valueHandle(CBX_getItem(s.root(), 120, 1), 1063);
    char buf[100];
    // Offset 90 plus 10 bytes ends exactly at the block's 100 bytes and is allowed. Offset 91
    // would end at 101 and fails with 12 instead of giving a shortened read.
    EXPECT_EQ(CBX_readStream(h, v, 90, buf, 10), 0);
    EXPECT_EQ(std::string(buf, 10), pattern(1, 100).substr(90));
    EXPECT_EQ(CBX_readStream(h, v, 91, buf, 10), 12);
    EXPECT_EQ(s.error(), 12);
    // CBX_readValue takes the session in place of a stream handle and keeps the same bound: 0 +
    // 100 fits, 1 + 100 does not.
    EXPECT_EQ(CBX_readValue(s, v, 0, buf, 100), 0);
    EXPECT_EQ(std::string(buf, 100), pattern(1, 100));
    EXPECT_EQ(CBX_readValue(s, v, 1, buf, 100), 12);
    EXPECT_EQ(CBX_destroyStream(h), nullptr);
}

TEST(StoreStreams, PartialWriteKeepsTheRest)
{
    fs::path p = makeFile(2, 100);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    StoreItem* item = CBX_getItem(s.root(), 120, 0);
    StoreValue* v = CBX_valueHandle(item, 1063);
    // Writing two bytes into a value that is still in the file brings the whole value into memory,
    // so afterwards it has a pointer and the other 98 bytes must be unchanged.
    EXPECT_EQ(CBX_writeValue(s, v, 50, "XY", 2), 0);
    std::string expected = pattern(0, 100);
    expected[50] = 'X';
    expected[51] = 'Y';
    EXPECT_NE(CBX_getValuePtr(item, 1063), nullptr);
    EXPECT_EQ(bytes(item, 1063), expected);
    // 99 + 2 passes the end of the 100 bytes. Writes report this as 21, where reads report 12.
    EXPECT_EQ(CBX_writeValue(s, v, 99, "XY", 2), 21);
    // The size of a raw block is not written piecewise.
    EXPECT_EQ(CBX_writeValue(s, CBX_valueHandle(item, 1066), 0, "\x01", 1), 23);
}

TEST(StoreStreams, TextPrefixCannotBeBrokenByPartialWrites)
{
    Session s;
    CBX_setUtf8(s.root(), 1002, "hello");
    StoreValue* v = CBX_valueHandle(s.root(), 1002);
    // Offset 0 of a text value is its length prefix and the letters start at offset 1. A different
    // prefix byte is refused with 23, while the next write repeats the stored 7 and so may go on
    // to change the first letter. The escape \x07 ends before J because J is not a hex digit.
    EXPECT_EQ(CBX_writeValue(s, v, 0, "\x09", 1), 23);
    EXPECT_EQ(CBX_writeValue(s, v, 0, "\x07J", 2), 0);
    EXPECT_EQ(text(s.root(), 1002), "Jello");
}

TEST(StoreStreams, PartialWritesMayTouchATwoBytePrefixOnlyWithItsOwnBytes)
{
    // Writes of a long text's two-byte length prefix; bytes of the caller's buffer past count are
    // never looked at (here always a wrong prefix byte).
    struct Case
    {
        const char* name;
        uint32_t offset;
        // Bytes of the buffer: 'p' and 'q' stand for the first and second prefix bytes.
        const char* data;
        // Number of bytes handed to the write. The first five rows build one byte more than this,
        // to show that the extra byte has no effect.
        uint32_t count;
        // Expected result: 0 when the prefix bytes are repeated unchanged, 23 when one differs. A
        // refused write must leave the whole text as it was.
        int32_t code;
        const char* text;
    } cases[] = {
        { "first byte kept", 0, "p!", 1, 0, "hello" },
        { "second byte kept", 1, "q!", 1, 0, "hello" },
        { "whole prefix kept", 0, "pq!", 2, 0, "hello" },
        { "prefix and first letter", 0, "pqJ!", 3, 0, "Jello" },
        { "second byte and first letter", 1, "qJ!", 2, 0, "Jello" },
        { "first byte changed", 0, "!", 1, 23, "hello" },
        { "second byte changed", 1, "!", 1, 23, "hello" },
        { "second byte changed after a kept first", 0, "p!J", 3, 23, "hello" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        CBX_setUtf8(s.root(), 4000, "hello");
        StoreValue* v = CBX_valueHandle(s.root(), 4000);
        unsigned char prefix[2] = {};
        // The prefix is read from the value itself, so the table needs no knowledge of how the
        // length is encoded.
        ASSERT_EQ(CBX_readValue(s, v, 0, prefix, 2), 0);
        std::string data;
        // For '!', offset plus the bytes built so far is the position the new byte would take.
        // Below 2 it is that prefix byte XOR 0x5A, which always differs from the original; beyond
        // that index 0 is used to stay inside the array. In "q!" at offset 1, 'q' lands on
        // position 1 and '!' on position 2, so '!' comes from prefix[0].
        for (const char* d = c.data; *d; ++d) {
            if (*d == 'p')
                data += static_cast<char>(prefix[0]);
            else if (*d == 'q')
                data += static_cast<char>(prefix[1]);
            else if (*d == '!')
                data += static_cast<char>(prefix[c.offset + data.size() < 2 ? c.offset + data.size() : 0] ^ 0x5A);
            else
                data += *d;
        }
        EXPECT_EQ(CBX_writeValue(s, v, c.offset, data.data(), c.count), c.code);
        EXPECT_EQ(text(s.root(), 4000), c.text);
    }
}

TEST(StoreStreams, SavingOntoOwnFileStaysStreamed)
{
    fs::path p = makeFile(5, 300);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    // Created before the save on purpose: the same handle must find the values at their new places
    // in the rewritten file.
    StoreStreamHandle* h = CBX_createStream(s);
    CBX_appendItems(s.root(), 121, 1); // moves later offsets
    CBX_deleteItem(CBX_getItem(s.root(), 120, 0));
    ASSERT_EQ(savePath(s, p), 0);
    EXPECT_TRUE(CBX_isStreamed(s));
    // Deleting the first item moves the others down by one, so four remain and item i now holds
    // pattern i + 1.
    for (int i = 0; i < 4; ++i) {
        StoreItem* item = CBX_getItem(s.root(), 120, i);
        EXPECT_EQ(CBX_getValuePtr(item, 1063), nullptr);
        EXPECT_EQ(bytes(item, 1063), pattern(i + 1, 300));
        std::string buf(300, '\0');
        EXPECT_EQ(CBX_readStream(h, CBX_valueHandle(item, 1063), 0, buf.data(), 300), 0);
        EXPECT_EQ(buf, pattern(i + 1, 300));
    }
}

TEST(StoreStreams, SavingThroughAHandleOntoTheAttachedFile)
{
    fs::path p = makeFile(4, 200);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    CBX_deleteItem(CBX_getItem(s.root(), 120, 0));
    // Opened without O_TRUNC because the session's values are still in this file; truncating it
    // here would destroy them before CBX_save could read them.
    int fd = ::open(p.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    StoreOpenParams params {};
    params.flags = 4;
    // With flag 4 the target field carries the descriptor number itself, widened through intptr_t
    // to the size of a pointer.
    params.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    ASSERT_EQ(CBX_save(s, &params), 0);
    ::close(fd);
    // Every value was taken into memory before the file was overwritten.
    EXPECT_FALSE(CBX_isStreamed(s));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes(CBX_getItem(s.root(), 120, i), 1063), pattern(i + 1, 200));
    // Reopening by path checks the file as written, not just the values the first session now
    // holds in memory.
    Session t;
    ASSERT_EQ(openPath(t, p), 0);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

TEST(StoreStreams, HandleTargetStreamsToo)
{
    fs::path p = makeFile(2, 64);
    int fd = ::open(p.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Session s;
    StoreOpenParams params {};
    // Flag 32 works with a descriptor as it does with a path. The test closes the descriptor only
    // after the last read, so it does not depend on the session keeping one of its own.
    params.flags = 4 | 32;
    params.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    ASSERT_EQ(CBX_open(s, &params), 0);
    StoreStreamHandle* h = CBX_createStream(s);
    ASSERT_NE(h, nullptr);
    std::string buf(64, '\0');
    EXPECT_EQ(CBX_readStream(h, CBX_valueHandle(CBX_getItem(s.root(), 120, 1), 1063), 0, buf.data(), 64), 0);
    EXPECT_EQ(buf, pattern(1, 64));
    ::close(fd);
}

TEST(StoreStreams, SeveralThreadsReadAtOnce)
{
    const int items = 400;
    const size_t size = 2000;
    fs::path p = makeFile(items, size);
    Session s;
    ASSERT_EQ(openPath(s, p, 32), 0);
    // The value handles are collected before any thread starts, so the threads do nothing with the
    // store except CBX_readStream, each through its own stream handle.
    std::vector<StoreValue*> values;
    for (int i = 0; i < items; ++i)
        values.push_back(CBX_valueHandle(CBX_getItem(s.root(), 120, i), 1063));
    const int threads = 4;
    std::vector<StoreStreamHandle*> handles;
    for (int t = 0; t < threads; ++t)
        handles.push_back(CBX_createStream(s));
    // Each thread counts in its own element, so no lock is needed, and the counts are checked only
    // after the threads have been joined.
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::string buf(size, '\0');
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < items; ++i) {
                    // 7 and 400 share no factor, so in each round a thread visits every item
                    // exactly once. The t * 13 term starts the threads at different items: in
                    // round 0, thread 1 reads 13, 20, 27 and so on.
                    int k = (i * 7 + t * 13 + round) % items;
                    // Offsets run from 0 to 49 and the length always reaches the end of the block.
                    // For k = 13 and t = 1 the offset is 14 and 1986 bytes are read. Only those n
                    // bytes are compared, as the rest of buf may be left from a longer read.
                    uint64_t off = (k + t) % 50;
                    uint32_t n = static_cast<uint32_t>(size - off);
                    if (CBX_readStream(handles[t], values[k], off, buf.data(), n) != 0
                        || buf.compare(0, n, pattern(k, size), off, n) != 0)
                        ++failures[t];
                }
        });
    for (auto& th : pool)
        th.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    for (StoreStreamHandle* h : handles)
        CBX_destroyStream(h);
}

TEST(StoreStreams, EncipheredStreamedSession)
{
    fs::path p = scratchFolder() / "secret.cbs";
    std::string pass = "pw";
    StoreOption opts[2] = { { 2, 2, pass.data() }, { 3, 1, nullptr } };
    // The list points to opts, and opts to the characters of pass, so all three must stay alive
    // until the last CBX_open at the end of the test.
    StoreOptionList list { 2, opts };
    {
        Session s;
        CBX_appendItems(s.root(), 120, 1);
        std::string data = pattern(3, 5000);
        StoreDataDescriptor d { 8, data.size(), data.data(), nullptr, nullptr };
        CBX_insertData(CBX_getItem(s.root(), 120, 0), &d, 0);
        StoreOpenParams sp = pathParams(p);
        sp.options = &list;
        ASSERT_EQ(CBX_save(s, &sp), 0);
    }
    Session s;
    StoreOpenParams op = pathParams(p, 32);
    op.options = &list;
    ASSERT_EQ(CBX_open(s, &op), 0);
    EXPECT_EQ(CBX_fileType(s), 21u);
    StoreItem* item = CBX_getItem(s.root(), 120, 0);
    StoreStreamHandle* h = CBX_createStream(s);
    std::string buf(100, '\0');
    // Reads from the middle of the 5000-byte block, so the handle has to decipher from an
    // arbitrary offset and not only from the start of the value.
    EXPECT_EQ(CBX_readStream(h, CBX_valueHandle(item, 1063), 1000, buf.data(), 100), 0);
    EXPECT_EQ(buf, pattern(3, 5000).substr(1000, 100));
    // Saving onto its own file keeps it enciphered with the same pass phrase.
    CBX_setUtf8(s.root(), 1002, "x");
    // savePath passes no options here, so the pass phrase can only come from what the session kept
    // when it was opened.
    ASSERT_EQ(savePath(s, p), 0);
    EXPECT_EQ(CBX_fileType(s), 21u);
    EXPECT_EQ(bytes(item, 1063), pattern(3, 5000));
    Session t;
    // Without the options the open is refused with 23. The same session then opens the file with
    // them, so a failed open must leave it usable.
    EXPECT_EQ(openPath(t, p), 23);
    ASSERT_EQ(CBX_open(t, &op), 0);
    EXPECT_EQ(text(t.root(), 1002), "x");
}
