// Sub-signals inside a packet: offsets for new members, the offset rule, overlaps, and the layout
// grid's cells, hit test, drag steps and front/back moves.
#include "editor/sigsheet/packet_layout.h"

#include <gtest/gtest.h>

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
}

TEST(PacketLayout, DragStepsStayInsideTheRange)
{
    const VPacketMember member { 4, 8, 0 };
    EXPECT_EQ(LayoutDragStep(member, 5, 5, 9), 9);
    EXPECT_EQ(LayoutDragStep(member, 5, 9, 0), 9); // would start at -1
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

} // namespace
} // namespace editor
