// Sub-signals inside a packet: offsets for new members, the offset rule, overlaps, and the layout
// grid's cells, hit test, drag steps and front/back moves, none of them reading past the members.
#include "editor/sigsheet/packet_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// While a GuardedHeap lives, each allocation of this program ends where an unreadable page begins
// (rounded up to 16 bytes), so a vector read or written one element past its end stops the test.
// The sanitizer build finds such reads itself and keeps its own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define PACKET_LAYOUT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PACKET_LAYOUT_TEST_ASAN 1
#endif
#endif
#if !defined(PACKET_LAYOUT_TEST_ASAN)
namespace {

struct GuardedBlock
{
    void* user = nullptr;
    void* base = nullptr;
    std::size_t length = 0;
};

std::atomic<bool> gGuarding { false };
std::atomic<int> gGuardedLive { 0 };
std::array<GuardedBlock, 128> gGuarded;
std::mutex gGuardedLock;

void* GuardedAllocation(std::size_t size)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t rounded = (size + 15) / 16 * 16;
    const std::size_t length = (rounded + page - 1) / page * page + page;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED || ::mprotect(static_cast<char*>(base) + length - page, page, PROT_NONE) != 0)
        throw std::bad_alloc();
    void* user = static_cast<char*>(base) + length - page - rounded;
    const std::lock_guard lock(gGuardedLock);
    for (GuardedBlock& block : gGuarded)
        if (!block.user) {
            block = { user, base, length };
            ++gGuardedLive;
            return user;
        }
    ::munmap(base, length);
    throw std::bad_alloc();
}

bool FreeGuarded(void* p)
{
    if (gGuardedLive == 0)
        return false;
    const std::lock_guard lock(gGuardedLock);
    for (GuardedBlock& block : gGuarded)
        if (block.user == p) {
            ::munmap(block.base, block.length);
            block = {};
            --gGuardedLive;
            return true;
        }
    return false;
}

class GuardedHeap
{
public:
    GuardedHeap() { gGuarding = true; }
    ~GuardedHeap() { gGuarding = false; }
    GuardedHeap(const GuardedHeap&) = delete;
    GuardedHeap& operator=(const GuardedHeap&) = delete;
};

} // namespace

void* operator new(std::size_t size)
{
    if (gGuarding)
        return GuardedAllocation(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    if (!FreeGuarded(p))
        std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
#endif

namespace editor {
namespace {

TEST(PacketLayout, NewMembersGoAfterTheLastOne)
{
    struct Case
    {
        const char* name;
        std::vector<VPacketMember> members;
        int length;
        int byteOrder;
        int offset;
    };
    const Case cases[] = {
        { "empty packet", {}, 8, 0, 0 },
        { "second of the same order gets the first one's length", { { 0, 12, 0 } }, 8, 0, 12 },
        { "after the last by position, not by list order", { { 20, 4, 0 }, { 0, 8, 0 } }, 8, 0, 24 },
        { "other byte order starts the next byte", { { 0, 12, 1 } }, 8, 0, 16 },
        { "no room: 64 minus the length", { { 0, 60, 0 } }, 8, 0, 56 },
        { "the last of two in one byte", { { 0, 4, 0 }, { 6, 2, 0 } }, 2, 0, 8 },
        { "the last by position later in the list", { { 0, 8, 0 }, { 20, 4, 0 } }, 8, 0, 24 },
        { "two at one offset: the later in the list", { { 0, 4, 0 }, { 0, 8, 0 } }, 8, 0, 8 },
        { "other byte order ending on a byte boundary", { { 0, 8, 1 } }, 8, 0, 8 },
        { "other byte order ending one bit into a byte", { { 0, 9, 1 } }, 8, 0, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindFreeOffset(c.members, c.length, c.byteOrder), c.offset);
    }
}

TEST(PacketLayout, OffsetsMustKeepTheMemberInsideTheSixtyFourBits)
{
    EXPECT_EQ(CheckSubsignalOffset(60, 16), 224); // the message then names 64 - 16 = 48
    EXPECT_EQ(CheckSubsignalOffset(48, 16), 0);
    EXPECT_EQ(CheckSubsignalOffset(-1, 1), 224);
    EXPECT_EQ(CheckSubsignalOffset(0, 64), 0);
}

// An Intel member covers its positions as bits; a Motorola member's positions are mirrored in their
// byte.
TEST(PacketLayout, TheBitsAMemberCovers)
{
    struct Case
    {
        const char* name;
        VPacketMember member;
        std::vector<int> bits;
    };
    const Case cases[] = {
        { "Intel nibble", { 0, 4, 0 }, { 0, 1, 2, 3 } },
        { "Motorola nibble", { 0, 4, 1 }, { 7, 6, 5, 4 } },
        { "Intel across a byte", { 6, 4, 0 }, { 6, 7, 8, 9 } },
        { "Motorola across a byte", { 6, 4, 1 }, { 1, 0, 15, 14 } },
        { "one bit", { 17, 1, 1 }, { 22 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoveredBits(c.member), c.bits);
    }
}

TEST(PacketLayout, OverlapsAreFoundOnSharedBitsBothWays)
{
    const std::vector<VPacketMember> members { { 0, 12, 0 }, { 8, 8, 0 }, { 16, 8, 0 }, { 32, 4, 1 }, { 36, 4, 0 } };
    const std::vector<std::vector<std::size_t>> overlaps = FindOverlaps(members);
    EXPECT_EQ(overlaps[0], (std::vector<std::size_t> { 1 }));
    EXPECT_EQ(overlaps[1], (std::vector<std::size_t> { 0 }));
    EXPECT_TRUE(overlaps[2].empty());
    // Motorola 32..35 covers bits 39..36, the Intel member 36..39 the same bits
    EXPECT_EQ(overlaps[3], (std::vector<std::size_t> { 4 }));
    EXPECT_EQ(overlaps[4], (std::vector<std::size_t> { 3 }));
}

TEST(PacketLayout, CellsHitsAndLabels)
{
    EXPECT_EQ(MirrorInByte(0), 7);
    EXPECT_EQ(MirrorInByte(13), 10);
    // below zero the bytes go on downwards: -8..-1 is one byte
    EXPECT_EQ(MirrorInByte(-1), -8);
    EXPECT_EQ(MirrorInByte(-8), -1);
    EXPECT_EQ(LayoutCellOf(0, 0), std::make_pair(0, 7));
    EXPECT_EQ(LayoutCellOf(0, 1), std::make_pair(0, 0));
    EXPECT_EQ(LayoutCellOf(10, 0), std::make_pair(1, 5));
    EXPECT_EQ(LayoutCellLabel(1, 5, false), 10);
    EXPECT_EQ(LayoutCellLabel(1, 5, true), 13);
    // the hit test inverts the cell mapping for both orders
    for (int order : { 0, 1 })
        for (int position = 0; position < 64; ++position) {
            const auto cell = LayoutCellOf(position, order);
            EXPECT_EQ(LayoutPositionAt(cell.first * 8 + cell.second, order), position);
        }
    // a shared cell selects the first member in list order
    const std::vector<VPacketMember> members { { 8, 8, 0 }, { 0, 12, 0 } };
    EXPECT_EQ(LayoutHit(members, 8 * 1 + 6), 0); // position 9
    EXPECT_EQ(LayoutHit(members, 7), 1); // position 0
    EXPECT_EQ(LayoutHit(members, 8 * 3), -1);
    EXPECT_EQ(LayoutHit(members, 8), 0); // position 15, the first member's last bit
}

TEST(PacketLayout, TheCellsOfARemovedMemberHitNothing)
{
    std::vector<VPacketMember> members { { 0, 4, 0 }, { 16, 8, 0 } };
    ASSERT_EQ(LayoutHit(members, 8 * 2 + 7), 1); // position 16
    members.pop_back();
    EXPECT_EQ(LayoutHit(members, 8 * 2 + 7), -1);
    EXPECT_EQ(LayoutHit(members, 7), 0);
}

TEST(PacketLayout, DragStepsStayInsideTheRange)
{
    const VPacketMember member { 4, 8, 0 };
    EXPECT_EQ(LayoutDragStep(member, 5, 5, 9), 9);
    EXPECT_EQ(LayoutDragStep(member, 5, 9, 0), 9); // would start at -1
    EXPECT_EQ(LayoutDragStep(member, 5, 9, 1), 1); // starts at 0
    EXPECT_EQ(LayoutDragStep(member, 5, 9, 57), 57); // ends at 63
    EXPECT_EQ(LayoutDragStep(member, 5, 57, 58), 57); // would end at 64
}

TEST(PacketLayout, FrontAndBackSwapWithTheNeighbour)
{
    const std::vector<VPacketMember> members { { 0, 4, 0 }, { 4, 8, 0 }, { 12, 2, 0 } };
    EXPECT_EQ(LayoutMoveToFront(members, 1), (std::vector<int> { 8, 0, 12 }));
    EXPECT_EQ(LayoutMoveToFront(members, 0), (std::vector<int> { 0, 4, 12 })); // no predecessor
    EXPECT_EQ(LayoutMoveToBack(members, 1), (std::vector<int> { 0, 6, 4 }));
    EXPECT_EQ(LayoutMoveToBack(members, 2), (std::vector<int> { 0, 4, 12 })); // no successor
}

// The neighbour is the nearest member by position, wherever it stands in the list.
TEST(PacketLayout, FrontAndBackFindTheNearestNeighbour)
{
    struct Case
    {
        const char* name;
        std::vector<VPacketMember> members;
        std::size_t selected;
        bool toFront;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        { "front: the nearer of two before", { { 8, 2, 0 }, { 0, 4, 0 }, { 12, 4, 0 } }, 2, true,
            { 12, 0, 8 } },
        { "back: the first in the list is nearest", { { 8, 2, 0 }, { 0, 2, 0 }, { 12, 4, 0 } }, 1, false,
            { 6, 8, 12 } },
        { "back past a one-bit member", { { 0, 4, 0 }, { 4, 1, 0 } }, 0, false, { 1, 0 } },
        { "front: a member starting with it stays", { { 0, 4, 0 }, { 4, 8, 0 }, { 4, 2, 0 } }, 1, true,
            { 8, 0, 4 } },
        { "back: a member ending with it is no neighbour", { { 0, 4, 0 }, { 2, 2, 0 }, { 4, 4, 0 } }, 0, false,
            { 4, 2, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> moved
            = c.toFront ? LayoutMoveToFront(c.members, c.selected) : LayoutMoveToBack(c.members, c.selected);
        EXPECT_EQ(moved, c.offsets);
    }
}

TEST(PacketLayout, OneSharedBitIsAnOverlap)
{
    const std::vector<VPacketMember> members { { 0, 9, 0 }, { 8, 8, 0 }, { 16, 1, 1 }, { 23, 1, 0 } };
    const std::vector<std::vector<std::size_t>> overlaps = FindOverlaps(members);
    EXPECT_EQ(overlaps[0], (std::vector<std::size_t> { 1 }));
    EXPECT_EQ(overlaps[1], (std::vector<std::size_t> { 0 }));
    // Motorola bit 16 is bit 23
    EXPECT_EQ(overlaps[2], (std::vector<std::size_t> { 3 }));
}

// Four members fill 48 bytes and four offsets 16, so the lists the moves and the hit test are given
// and return end at an unreadable page: a loop one member too far stops the test.
TEST(PacketLayout, NoMoveOrHitLooksPastTheMembers)
{
#if defined(PACKET_LAYOUT_TEST_ASAN)
    GTEST_SKIP() << "the sanitizer checks every read itself";
#else
    const std::vector<VPacketMember> members { { 0, 4, 0 }, { 4, 8, 0 }, { 12, 2, 0 }, { 20, 4, 0 } };
    struct Case
    {
        std::size_t selected;
        std::vector<int> front;
        std::vector<int> back;
    };
    const Case cases[] = {
        { 0, { 0, 4, 12, 20 }, { 8, 0, 12, 20 } },
        { 1, { 8, 0, 12, 20 }, { 0, 6, 4, 20 } },
        { 2, { 0, 6, 4, 20 }, { 0, 4, 22, 18 } },
        { 3, { 0, 4, 16, 12 }, { 0, 4, 12, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        std::vector<int> front;
        std::vector<int> back;
        {
            const GuardedHeap guard;
            const std::vector<VPacketMember> guarded(members);
            front = LayoutMoveToFront(guarded, c.selected);
            back = LayoutMoveToBack(guarded, c.selected);
        }
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(back, c.back);
    }
    int hit = 0;
    int miss = 0;
    {
        const GuardedHeap guard;
        const std::vector<VPacketMember> guarded(members);
        hit = LayoutHit(guarded, 8 * 2 + 3); // position 20
        miss = LayoutHit(guarded, 8 * 3 + 1); // position 30
    }
    EXPECT_EQ(hit, 3);
    EXPECT_EQ(miss, -1);
#endif
}

} // namespace
} // namespace editor
