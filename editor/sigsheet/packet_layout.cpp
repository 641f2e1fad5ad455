/*
 * Does the arithmetic of placing members in a 64-bit packet, on plain values and without changing
 * its inputs. An offset counts in the member's own byte order: Intel positions are the bit numbers
 * themselves, Motorola positions are mirrored within the byte, and MirrorInByte links the two. The
 * layout functions turn cells into positions, test drag steps and return complete offset lists for
 * a move, which the caller writes back by index.
 */
#include "editor/sigsheet/packet_layout.h"

#include <algorithm>

namespace editor {

namespace {

int memberLast(const VPacketMember& member)
{
    return member.offset + member.length - 1;
}

/// The member's offset seen from a byte order: mirrored within its byte for the other order.
int offsetSeenFrom(const VPacketMember& member, int byteOrder)
{
    return member.byteOrder == byteOrder ? member.offset : MirrorInByte(member.offset);
}

} // namespace

// Mirroring twice gives the position back, so this converts in both directions.
int MirrorInByte(int position)
{
    // Rounds the byte number down for negative positions too: -1 belongs to byte -1 and mirrors to
    // -8.
    const int byte = position >= 0 ? position / 8 : -((7 - position) / 8);
    const int bit = position - 8 * byte;
    return 8 * byte + 7 - bit;
}

// Not ascending for Motorola: offset 4 and length 8 give 3, 2, 1, 0, 15, 14, 13, 12.
std::vector<int> CoveredBits(const VPacketMember& member)
{
    std::vector<int> bits;
    for (int position = member.offset; position <= memberLast(member); ++position)
        bits.push_back(member.byteOrder == 1 ? MirrorInByte(position) : position);
    return bits;
}

int FindFreeOffset(const std::vector<VPacketMember>& members, int length, int byteOrder)
{
    if (members.empty())
        return 0;
    const VPacketMember* last = nullptr;
    int lastPosition = 0;
    for (const VPacketMember& member : members) {
        const int position = offsetSeenFrom(member, byteOrder);
        if (!last || position >= lastPosition) {
            last = &member;
            lastPosition = position;
        }
    }
    int offset = 0;
    // After an Intel member with offset 4 and length 8, a new Intel member gets 12 and a new
    // Motorola one 16, the start of the next byte.
    if (last->byteOrder == byteOrder)
        offset = last->offset + last->length;
    else
        offset = ((last->offset + last->length - 1) / 8 + 1) * 8;
    // Gaps between members aren't searched; the fallback puts the new member against the packet's
    // end, whatever lies there.
    if (CheckSubsignalOffset(offset, length) != 0)
        offset = kPacketBits - length;
    return offset;
}

int CheckSubsignalOffset(int offset, int length)
{
    return offset >= 0 && offset <= kPacketBits - length ? 0 : 224;
}

std::vector<std::vector<std::size_t>> FindOverlaps(const std::vector<VPacketMember>& members)
{
    std::vector<std::vector<int>> bits;
    for (const VPacketMember& member : members) {
        // Compared as real bits, since equal offsets in different byte orders mean different bits;
        // sorted because set_intersection requires ascending input.
        std::vector<int> covered = CoveredBits(member);
        std::sort(covered.begin(), covered.end());
        bits.push_back(std::move(covered));
    }
    std::vector<std::vector<std::size_t>> overlaps(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = 0; j < members.size(); ++j) {
            if (i == j)
                continue;
            std::vector<int> shared;
            std::set_intersection(bits[i].begin(), bits[i].end(), bits[j].begin(), bits[j].end(), std::back_inserter(shared));
            if (!shared.empty())
                overlaps[i].push_back(j);
        }
    return overlaps;
}

std::pair<int, int> LayoutCellOf(int position, int byteOrder)
{
    const int row = position / 8;
    const int column = byteOrder == 1 ? position % 8 : 7 - position % 8;
    return { row, column };
}

int LayoutPositionAt(int cellIndex, int byteOrder)
{
    // The inverse of LayoutCellOf: cell 13 (row 1, column 5) is position 10 for Intel and 13 for
    // Motorola.
    return byteOrder == 1 ? cellIndex : MirrorInByte(cellIndex);
}

int LayoutCellLabel(int row, int column, bool inverted)
{
    return inverted ? row * 8 + column : row * 8 + 7 - column;
}

int LayoutHit(const std::vector<VPacketMember>& members, int cellIndex)
{
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int position = LayoutPositionAt(cellIndex, members[i].byteOrder);
        if (members[i].offset <= position && position <= memberLast(members[i]))
            return static_cast<int>(i);
    }
    return -1;
}

int LayoutDragStep(const VPacketMember& member, int anchor, int dragPosition, int position)
{
    // The shift counts from the start of the drag, not from the last step. With offset 56, length
    // 8 and anchor 58, position 60 would end the member at 65, so the old drag position stays.
    const int delta = position - anchor;
    if (position != dragPosition && member.offset + delta >= 0 && memberLast(member) + delta <= kPacketBits - 1)
        return position;
    return dragPosition;
}

std::vector<int> LayoutMoveToFront(const std::vector<VPacketMember>& members, std::size_t selected)
{
    std::vector<int> offsets;
    for (const VPacketMember& member : members)
        offsets.push_back(member.offset);
    const VPacketMember& moved = members[selected];
    int predecessor = -1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i == selected || members[i].offset >= moved.offset)
            continue;
        if (predecessor < 0 || members[i].offset >= members[static_cast<std::size_t>(predecessor)].offset)
            predecessor = static_cast<int>(i);
    }
    if (predecessor < 0)
        return offsets;
    // The selected member takes the neighbour's offset, and what started between there and its old
    // place moves up by its length: lengths 4, 8, 2 at 0, 4, 12 become 0, 6, 4 when the third is
    // moved.
    const int target = members[static_cast<std::size_t>(predecessor)].offset;
    offsets[selected] = target;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (i != selected && members[i].offset >= target && members[i].offset < moved.offset)
            offsets[i] = members[i].offset + moved.length;
    return offsets;
}

std::vector<int> LayoutMoveToBack(const std::vector<VPacketMember>& members, std::size_t selected)
{
    std::vector<int> offsets;
    for (const VPacketMember& member : members)
        offsets.push_back(member.offset);
    const VPacketMember& moved = members[selected];
    const int movedLast = memberLast(moved);
    // The neighbour is chosen by last position here, because the moved member is to end where the
    // successor ended.
    int successor = -1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i == selected || memberLast(members[i]) <= movedLast)
            continue;
        if (successor < 0 || memberLast(members[i]) <= memberLast(members[static_cast<std::size_t>(successor)]))
            successor = static_cast<int>(i);
    }
    if (successor < 0)
        return offsets;
    const int successorLast = memberLast(members[static_cast<std::size_t>(successor)]);
    // With lengths 4 and 8 at 0 and 4, moving the first puts it at 11 - 4 + 1 = 8, and the second
    // drops by 4 to 0.
    offsets[selected] = successorLast - moved.length + 1;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (i != selected && members[i].offset > movedLast && members[i].offset <= successorLast)
            offsets[i] = members[i].offset - moved.length;
    return offsets;
}

} // namespace editor
