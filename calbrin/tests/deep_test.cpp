// Deep trees: the accepted nesting of 4,096 opens, hashes, saves, copies and frees on a thread with a
// small stack, and one level more is refused.
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <pthread.h>

using namespace storetest;

namespace {

constexpr size_t kSmallStack = 128 * 1024;

// Runs f on a new thread whose stack holds kSmallStack bytes, so that work that recursed once per
// level of a deep tree would overflow it.
void onSmallStack(const std::function<void()>& f)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kSmallStack);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// A chain of depth items below the root, each of type 120 holding a value; the deepest is returned.
StoreItem* chain(StoreItem* root, int depth)
{
    StoreItem* item = root;
    for (int level = 1; level <= depth; ++level) {
        CBX_appendItems(item, 120, 1);
        item = CBX_getItem(item, 120, 0);
        setU32(item, 10000, static_cast<uint32_t>(level));
    }
    return item;
}

// The same chain written by hand as a plain file: each block is its size, one group header, the value,
// the end mark and the child's block.
std::string chainFile(int depth)
{
    std::string blocks;
    for (int level = depth; level >= 0; --level) {
        std::string content;
        if (level < depth)
            content += std::string("\x78\0\x01\0", 4);
        if (level > 0) {
            content += std::string("\x10\x27", 2);
            uint32_t v = static_cast<uint32_t>(level);
            content.append(reinterpret_cast<const char*>(&v), 4);
        }
        content += std::string("\0\0", 2);
        content += blocks;
        uint32_t size = static_cast<uint32_t>(content.size());
        blocks = std::string(reinterpret_cast<const char*>(&size), 4) + content;
    }
    return std::string("CALBRIN v1.00 file\x1A", 19) + blocks;
}

} // namespace

TEST(StoreDeepTree, AcceptedDepthWorksOnASmallStack)
{
    const std::string file = chainFile(4096);
    uint64_t hash = 0, reopenedHash = 0, copyHash = 0;
    int32_t openResult = -1, reopenResult = -1;
    std::string saved;
    uint32_t deepest = 0;
    onSmallStack([&] {
        Session s;
        openResult = openMemory(s, file);
        hash = CBX_getRootHash(s);
        saved = saveMemory(s);
        Session t;
        reopenResult = openMemory(t, saved);
        reopenedHash = CBX_getRootHash(t);
        StoreItem* item = t.root();
        while (CBX_getItemCount(item, 120))
            item = CBX_getItem(item, 120, 0);
        CBX_getValue(item, 10000, &deepest, 4);
        Session c;
        CBX_copyItem(t.root(), c.root());
        copyHash = CBX_getRootHash(c);
        CBX_deleteItem(CBX_getItem(t.root(), 120, 0));
    }); // every session is freed on the small stack too
    EXPECT_EQ(openResult, 0);
    EXPECT_EQ(saved, file) << "saved byte for byte";
    EXPECT_EQ(reopenResult, 0);
    EXPECT_EQ(deepest, 4096u);
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(reopenedHash, hash);
    EXPECT_EQ(copyHash, hash);
}

TEST(StoreDeepTree, BuiltTreesOfAnyDepthHashAndFreeOnASmallStack)
{
    Session reference;
    chain(reference.root(), 4096);
    const uint64_t expected = CBX_getRootHash(reference);
    uint64_t built = 0, deeper = 0;
    int32_t saveDeeper = -1;
    onSmallStack([&] {
        Session s;
        chain(s.root(), 4096);
        built = CBX_getRootHash(s);
        Session t;
        chain(t.root(), 5000);
        deeper = CBX_getRootHash(t);
        StoreOpenParams p {};
        p.flags = 8;
        std::string buf(CBX_saveSize(t, &p), '\0');
        p.target = buf.data();
        p.memorySize = buf.size();
        saveDeeper = CBX_save(t, &p);
    });
    EXPECT_EQ(built, expected);
    EXPECT_NE(deeper, 0u);
    EXPECT_EQ(saveDeeper, 23) << "a file may not nest deeper than the store reads";
}

TEST(StoreDeepTree, OneLevelMoreThanAcceptedIsRefused)
{
    int32_t result = -1;
    onSmallStack([&] {
        Session s;
        CBX_setUtf8(s.root(), 1002, "keep me");
        result = openMemory(s, chainFile(4097));
        if (text(s.root(), 1002) != "keep me")
            result = -2;
    });
    EXPECT_EQ(result, 1);
}
