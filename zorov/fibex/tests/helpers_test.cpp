// Bit-position arithmetic, raw value ranges, chains and text copies of the FIBEX readers.
#include "fibex_test_support.h"
#include "zorov/fibex/internal/helpers.h"

#include "testing/alloc_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Fibex;

// Mirroring keeps the byte and reverses the bit within it: 13 is bit 5 of byte 1 and becomes bit 2
// of byte 1, which is 10.
TEST(FibexHelpers, MirrorBit)
{
    struct Case
    {
        std::int32_t in, out;
    } cases[] = { { 0, 7 }, { 7, 0 }, { 8, 15 }, { 13, 10 }, { 3, 4 }, { -1, 8 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(MirrorBit(row.in), row.out);
        // Mirroring twice gives the start value back only from 0 upwards: -1 goes to 8, and 8 goes
        // on to 15.
        if (row.in >= 0) {
            EXPECT_EQ(MirrorBit(MirrorBit(row.in)), row.in);
        }
    }
}

TEST(FibexHelpers, BitPositions)
{
    // Each row calls both converters with the same arguments, and the calls run while the table is
    // built, before the loop compares them. M in the notes below is MirrorBit; in the first row
    // M(5) = 2 is the monotone result.
    VFibexBitPositionConverter sawtooth(1);
    VFibexBitPositionConverter monotone(0);
    struct Case
    {
        const char* name;
        std::int32_t sawtoothResult, monotoneResult, got1, got2;
    } cases[] = {
        { "SignalStartBit(5, 8, false)", 5, 2, sawtooth.SignalStartBit(5, 8, false),
            monotone.SignalStartBit(5, 8, false) },
        { "SignalStartBit(8, 16, true)", 7, 15, sawtooth.SignalStartBit(8, 16, true),
            monotone.SignalStartBit(8, 16, true) },
        { "ShiftedPosition(true, 7, 16)", 8, 8, sawtooth.ShiftedPosition(true, 7, 16),
            monotone.ShiftedPosition(true, 7, 16) },
        { "ShiftedPosition(false, 7, 16)", 7, 7, sawtooth.ShiftedPosition(false, 7, 16),
            monotone.ShiftedPosition(false, 7, 16) },
        { "PduByteOffset(17, 1, false)", 2, 2, sawtooth.PduByteOffset(17, 1, false),
            monotone.PduByteOffset(17, 1, false) },
        // The ninth byte's lowest bit: M(64) = 71, so byte 8 either way.
        { "PduByteOffset(64, 1, false)", 8, 8, sawtooth.PduByteOffset(64, 1, false),
            monotone.PduByteOffset(64, 1, false) },
        // Last byte of a 2-byte high-low PDU is byte 2: its low bit is 16 (sawtooth) or 23 (monotone).
        { "PduByteOffset high-low", 1, 1, sawtooth.PduByteOffset(16, 2, true),
            monotone.PduByteOffset(23, 2, true) },
        { "OrderedKey(1, 3)", 4, 3, sawtooth.OrderedKey(1, 3), monotone.OrderedKey(1, 3) },
        { "OrderedKey(2, 3)", 3, 3, sawtooth.OrderedKey(2, 3), monotone.OrderedKey(2, 3) },
        // M(M(10) - M(3)) = M(13 - 4) = 14 and M(10 - 3) = 0.
        { "GroupStartBit(1, 3, 10)", 14, 0, sawtooth.GroupStartBit(1, 3, 10),
            monotone.GroupStartBit(1, 3, 10) },
        { "GroupStartBit(2, 3, 10)", 7, 0, sawtooth.GroupStartBit(2, 3, 10),
            monotone.GroupStartBit(2, 3, 10) },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got1, row.sawtoothResult);
        EXPECT_EQ(row.got2, row.monotoneResult);
    }
}

TEST(FibexHelpers, MemberStartBitKeepsNestedMirrors)
{
    // M(d) - e + 1 = 7 - 9 + 1 = -1; M(M(-1)) = M(8) = 15; M(M(0) + 15) = M(22) = 17.
    EXPECT_EQ(VFibexBitPositionConverter(1).MemberStartBit(true, 0, 0, 9), 17);
    // Converter mode 2 in this line and the false flag in the next both give the plain sum 3 + 4 =
    // 7, without the mirrors traced above.
    EXPECT_EQ(VFibexBitPositionConverter(2).MemberStartBit(true, 3, 4, 9), 7);
    EXPECT_EQ(VFibexBitPositionConverter(1).MemberStartBit(false, 3, 4, 9), 7);
}

TEST(FibexHelpers, RawValueRanges)
{
    // The signed range is -2^(n-1) to 2^(n-1) - 1, the unsigned one 0 to 2^n - 1. The length is
    // not clamped: -1 gives 2^-1 - 1 = -0.5. For 64 bits a double cannot hold 2^64 - 1, so literal
    // and result both round to 2^64.
    struct Case
    {
        bool isSigned;
        std::int32_t length;
        double minimum, maximum;
    } cases[] = { { true, 8, -128, 127 }, { false, 8, 0, 255 }, { false, 64, 0, 18446744073709551615.0 },
        { true, 1, -1, 0 }, { false, -1, 0, -0.5 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.length);
        // No row expects 1, so a bound that the function left unwritten would be noticed.
        double minimum = 1, maximum = 1;
        RawValueRange(row.isSigned, row.length, minimum, maximum);
        EXPECT_EQ(minimum, row.minimum);
        EXPECT_EQ(maximum, row.maximum);
    }
    // 2^1023 is the largest power of two that a double can hold.
    EXPECT_EQ(PowerOfTwo(1023), std::ldexp(1.0, 1023));
}

namespace {
struct Element
{
    int id;
    // A marker that is neither null nor an element, so a link nobody wrote can be told from one
    // set to null. It is compared, never followed.
    Element* next = reinterpret_cast<Element*>(0x1);
    void SetNext(Element* element) { next = element; }
};
} // namespace

TEST(FibexHelpers, ChainBuilderAndChainList)
{
    Element a { 1 }, b { 2 }, c { 3 };
    // The builder writes the links through the member pointer, whereas ChainList below goes
    // through SetNext.
    VFibexChainBuilder<Element, &Element::next> builder;
    EXPECT_EQ(builder.Head(), nullptr);
    builder.Append(&a);
    builder.Append(&b);
    builder.Append(&c);
    EXPECT_EQ(builder.Count(), 3);
    EXPECT_EQ(builder.Head(), &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, &c);
    EXPECT_EQ(c.next, reinterpret_cast<Element*>(0x1)); // the builder leaves the last link alone

    // Relinks elements that are already chained: a pointed to b and now ends the list. Unlike the
    // builder, ChainList sets the last link to null.
    ChainList(std::vector<Element*> { &c, &a });
    EXPECT_EQ(c.next, &a);
    EXPECT_EQ(a.next, nullptr);
    // An empty list has no last element to terminate and must be accepted.
    ChainList(std::vector<Element*> {});
}

namespace {
struct Named
{
    // ReadExtensionList builds its elements from a node, so a type used with it needs this
    // constructor.
    explicit Named(XmlNode* node) { SelectText(node, "./@ID", id); }
    std::string id;
    Named* next = nullptr;
    void SetNext(Named* element) { next = element; }
};
} // namespace

TEST(FibexHelpers, ExtensionListsFollowDocumentOrder)
{
    // E and L have no prefix and the root declares no default namespace, so the path names them
    // without one. The E with ID c lies outside L and must not be picked up.
    auto document = fibextest::parse(fibextest::fibex("<L><E ID=\"a\"/><E ID=\"b\"/></L><E ID=\"c\"/>"));
    std::vector<std::unique_ptr<Named>> list;
    // An entry left from before: the size of 2 after reading shows that the list is replaced, not
    // extended.
    list.push_back(std::make_unique<Named>(nullptr));
    ReadExtensionList(document->root(), "/fx:FIBEX/L/E", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, "a");
    EXPECT_EQ(list[1]->id, "b");
    // Without a node there is nothing to read, yet the old entries still have to go.
    ReadExtensionList(nullptr, "/fx:FIBEX/L/E", list);
    EXPECT_TRUE(list.empty());
}

// The text fields of the result records: each copy is one block of the text's length and its
// terminator, holding the text byte for byte (a zero inside included).
TEST(FibexHelpers, TextCopiesFillExactlyTheirBlock)
{
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "one character", "Q" },
        { "a path", "/FIBEX/ELEMENTS/CLUSTERS/CLUSTER/Zeta" },
        { "a zero inside", std::string("Qw\0il", 5) },
        { "longer than a small string", std::string(300, 'x') },
    };
    const char* preload = std::getenv("LD_PRELOAD");
    const bool underValgrind = preload && std::strstr(preload, "vgpreload");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::resetLargestAllocation();
        // Taken after the trace is set up, so that only the copy itself falls between the two
        // counts.
        const std::int64_t before = qor::testing::allocationCount();
        char* copy = NewTextCopy(c.text);
        // Under valgrind, which brings its own allocator and checks every block's bounds itself,
        // nothing is counted.
        if (!underValgrind) {
            EXPECT_EQ(qor::testing::allocationCount() - before, 1);
            EXPECT_EQ(qor::testing::largestAllocation(), c.text.size() + 1);
        }
        // The explicit length matters for the text with a zero inside: read as a C string it would
        // end after two of its five characters.
        EXPECT_EQ(std::string(copy, c.text.size()), c.text);
        EXPECT_EQ(copy[c.text.size()], '\0');
        // The copy belongs to the caller and has to be released as an array.
        delete[] copy;
    }
}
