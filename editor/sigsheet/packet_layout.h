// Sub-signals inside a packet without a window: the bit positions a member covers, free offsets for a
// new member, the offset rule, overlaps, the packet's length, and the layout grid's geometry and moves
// (cells of positions, the hit test, dragging and the front/back moves).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace editor {

/// One member as the packet rules see it: offset, length in bits, byte order (0 Intel, 1 Motorola).
struct VPacketMember
{
    int offset = 0;
    int length = 0;
    int byteOrder = 0;
};

inline constexpr int kPacketBits = 64;

/// A position mirrored within its byte: 8 * (p / 8) + 7 - (p % 8).
int MirrorInByte(int position);
/// The bits (0 = least significant bit of byte 0) a member covers, in position order.
std::vector<int> CoveredBits(const VPacketMember& member);
/// The offset a new member gets: 0 in an empty packet; after the last member by mirrored position
/// (its offset plus its length for the same byte order, else the next byte); 64 - length when that
/// breaks the offset rule.
int FindFreeOffset(const std::vector<VPacketMember>& members, int length, int byteOrder);
/// 224 unless 0 <= offset <= 64 - length; else 0.
int CheckSubsignalOffset(int offset, int length);
/// For each member, the indices of the other members that share a bit with it.
std::vector<std::vector<std::size_t>> FindOverlaps(const std::vector<VPacketMember>& members);

/// The layout grid's cell of a position: row p / 8; column 7 - p % 8 for Intel, p % 8 for Motorola
/// (positions of a Motorola member run along the rows from the left).
std::pair<int, int> LayoutCellOf(int position, int byteOrder);
/// The position under grid cell n (row * 8 + column) for a member of that byte order.
int LayoutPositionAt(int cellIndex, int byteOrder);
/// The label of a cell: r * 8 + 7 - c, or r * 8 + c inverted.
int LayoutCellLabel(int row, int column, bool inverted);

/// Index of the first member (list order) covering the position under the cell, -1 for none.
int LayoutHit(const std::vector<VPacketMember>& members, int cellIndex);
/// A drag step: the new drag position when the shifted member stays inside 0..63, else the old one.
int LayoutDragStep(const VPacketMember& member, int anchor, int dragPosition, int position);
/// "To Front" and "To Back" on member `selected`: the new offsets of every member (unchanged when
/// there is no neighbour on that side).
std::vector<int> LayoutMoveToFront(const std::vector<VPacketMember>& members, std::size_t selected);
std::vector<int> LayoutMoveToBack(const std::vector<VPacketMember>& members, std::size_t selected);

} // namespace editor
