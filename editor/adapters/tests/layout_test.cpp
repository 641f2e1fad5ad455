// Message signals: start bit forms, the byte checks, the layout checks and multiplexing.
#include "adapter_test_support.h"

#include <set>

namespace editor::testing {
namespace {

class Layout : public AdapterTest
{
};

TEST_F(Layout, StartBitForms)
{
    struct Case
    {
        const char* name;
        int motFormat, intelFormat;
        int byteOrder, length, dlc;
        int stored, displayed;
    };
    const Case cases[] = {
        { "Motorola default: least significant bit", 0, 0, 1, 12, 8, 7, 12 },
        { "Motorola format 1 counts from the frame end", 1, 0, 1, 8, 8, 7, 56 },
        { "Motorola format 2", 2, 0, 1, 8, 8, 7, 0 },
        { "Motorola format 3 as stored", 3, 0, 1, 8, 8, 7, 7 },
        { "Intel default as stored", 0, 0, 0, 8, 8, 9, 9 },
        { "Intel format 1 reflected", 0, 1, 0, 8, 8, 9, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Settings().motSigDisplayFormat = c.motFormat;
        app.Settings().intelSigDisplayFormat = c.intelFormat;
        EXPECT_EQ(DisplayedStartBit(c.stored, c.byteOrder, c.length, c.dlc), c.displayed);
        EXPECT_EQ(StoredStartBit(c.displayed, c.byteOrder, c.length, c.dlc), c.stored);
    }
}

// The bits a mapping occupies before and after its signal turns to the other byte order, counted
// independently of the stored forms: absolute bit numbers of the frame.
std::set<int> OccupiedBits(int stored, int byteOrder, int length)
{
    std::set<int> bits;
    if (byteOrder == 0) {
        for (int i = 0; i < length; ++i)
            bits.insert(stored + i);
        return bits;
    }
    // Motorola: from the most significant bit downwards inside a byte, then on at bit 7 of the next
    int bit = stored;
    for (int i = 0; i < length; ++i) {
        bits.insert(bit);
        bit = bit % 8 == 0 ? bit + 15 : bit - 1;
    }
    return bits;
}

TEST(ByteOrderTurn, ASignalInsideOneByteOrFillingWholeBytesKeepsItsBits)
{
    struct Case
    {
        const char* name;
        int stored, order, length;
        int expected;
    };
    const Case cases[] = {
        { "one Intel bit", 6, 0, 1, 6 },
        { "one Motorola bit", 1, 1, 1, 1 },
        { "Intel nibble", 9, 0, 4, 12 },
        { "Motorola three bits", 5, 1, 3, 3 },
        { "Intel byte", 0, 0, 8, 7 },
        { "Motorola byte", 15, 1, 8, 8 },
        { "Intel word", 16, 0, 16, 23 },
        { "Motorola word", 7, 1, 16, 0 },
        { "Intel at the top of a byte", 5, 0, 3, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int turned = StartBitForOtherByteOrder(c.stored, c.order, c.length, c.length);
        EXPECT_EQ(turned, c.expected);
        EXPECT_EQ(OccupiedBits(turned, 1 - c.order, c.length), OccupiedBits(c.stored, c.order, c.length));
    }
}

TEST(ByteOrderTurn, ASignalAcrossAByteBorderKeepsItsBytesAndANewLengthItsLowestBit)
{
    struct Case
    {
        const char* name;
        int stored, order, oldLength, newLength;
        int expected;
    };
    const Case cases[] = {
        { "Intel across bytes 0 and 1: mirrored", 4, 0, 8, 8, 3 },
        { "Motorola across bytes 1 and 2: mirrored", 10, 1, 8, 8, 13 },
        { "shorter, inside its byte: the lowest bit stays", 9, 0, 4, 3, 11 },
        { "longer, still inside its byte", 3, 1, 2, 3, 2 },
        { "longer, out of its byte: mirrored", 4, 0, 2, 6, 3 },
        { "shorter, from across a byte border: mirrored", 4, 0, 5, 3, 3 },
        { "negative start stays", -1, 0, 4, 4, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartBitForOtherByteOrder(c.stored, c.order, c.oldLength, c.newLength), c.expected);
    }
}

TEST_F(Layout, MotorolaSignalReadThroughTheProvider)
{
    // A 12-bit Motorola signal whose stored start is bit 7.
    Open("BO_ 100 M: 8 Engine\n SG_ Big : 7|12@0+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& ms = *db().FindMessageSignal("M", "Big");
    ASSERT_EQ(ms.GetRow().offset.value, 7);
    EXPECT_EQ(ms.GetStartBit(), 12);
    EXPECT_EQ(ms.SetOffset(12, db()).Type(), 0);
    EXPECT_EQ(ms.GetRow().offset.value, 7);
    EXPECT_EQ(ms.GetLinearStartBit(), 0);
    EXPECT_EQ(ms.GetEndBit(), 11);
}

TEST_F(Layout, ByteChecksAndFrameBounds)
{
    Open("BO_ 100 M: 2 Engine\n SG_ Nibble : 6|4@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Twelve : 4|12@1+ (1,0) [0|0] \"\" Dash\n SG_ Ten : 0|10@1+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& nibble = *db().FindMessageSignal("M", "Nibble");
    VMessageSignalAd& twelve = *db().FindMessageSignal("M", "Twelve");
    VMessageSignalAd& ten = *db().FindMessageSignal("M", "Ten");
    EXPECT_EQ(nibble.CheckWithinByte(), 28);
    nibble.SetStoredStartBitUnchecked(4);
    EXPECT_EQ(nibble.CheckWithinByte(), 0);
    EXPECT_EQ(twelve.CheckByteAligned(), 27);
    twelve.SetStoredStartBitUnchecked(8);
    EXPECT_EQ(twelve.CheckByteAligned(), 0);

    // Only the 10-bit signal stays in the message for the bound checks.
    nibble.GetMessageAd().RemoveMessageSignal(&nibble);
    twelve.GetMessageAd().RemoveMessageSignal(&twelve);
    const VValidationResultSet at8 = ten.SetOffset(8, db());
    ASSERT_EQ(at8.GetEntries().size(), 1u);
    EXPECT_EQ(at8.Type(), 60);
    EXPECT_EQ(at8.ValidationResult().Params(), (std::vector<std::string> { "M", "16" }));
    EXPECT_EQ(ten.GetRow().offset.value, 8); // a warning: stored
    EXPECT_EQ(CodesOf(ten.SetOffset(16, db())), (std::vector<int> { 61, 60 }));
    // Before the first bit: 62 alone, naming the frame's bits.
    const VValidationResultSet before = ten.SetOffset(-1, db());
    ASSERT_EQ(before.GetEntries().size(), 1u);
    EXPECT_EQ(before.Type(), 62);
    EXPECT_EQ(before.ValidationResult().Params(), (std::vector<std::string> { "16" }));
}

// A message of no bytes holds no signal anywhere (59, naming the message); in a frame of two bytes a
// signal ending past bit 15 is 60 and one starting past it 61 as well, each naming the frame's bits.
TEST_F(Layout, TheFrameLengthBoundsTheSignal)
{
    Open("BO_ 100 Empty: 0 Engine\n SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 101 Two: 2 Engine\n SG_ B : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    struct Case
    {
        const char* message;
        const char* signal;
        int start;
        std::vector<int> codes;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        { "Empty", "A", 0, { 59 }, { "Empty" } },
        { "Empty", "A", 8, { 59 }, { "Empty" } },
        { "Two", "B", 0, {}, {} },
        { "Two", "B", 8, {}, {} },
        { "Two", "B", 9, { 60 }, { "Two", "16" } },
        { "Two", "B", 15, { 60 }, { "Two", "16" } },
        { "Two", "B", 16, { 61, 60 }, { "Two", "16" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " at " + std::to_string(c.start));
        VMessageSignalAd& ms = *db().FindMessageSignal(c.message, c.signal);
        const VValidationResultSet result = ms.SetOffset(c.start, db());
        EXPECT_EQ(CodesOf(result), c.codes);
        if (!result.GetEntries().empty())
            EXPECT_EQ(result.GetEntries().front().Params(), c.params);
    }
}

// A signal reaching past the largest payload of its message's format is 64, naming the format and
// that payload's bits, and only while signal lengths are checked; the frame's own bounds come after.
TEST_F(Layout, ASignalPastTheLargestPayloadOfItsFormat)
{
    Open("BO_ 100 Std: 8 Engine\n SG_ B : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 101 Fd: 64 Engine\n SG_ C : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    db().FindMessageSignal("Fd", "C")->GetMessageAd().SetIdFormat(14);
    ASSERT_EQ(db().FindMessageSignal("Fd", "C")->GetMessageAd().GetIdFormat(), 14);
    ASSERT_EQ(db().FindMessageSignal("Fd", "C")->GetMessageAd().GetDlc(), 64);
    struct Case
    {
        const char* message;
        const char* signal;
        int start;
        bool checked;
        std::vector<int> codes;
        std::vector<std::string> params; // of the first result
    };
    const std::string standard = "CAN Standard";
    const std::string flexible = "CAN FD Standard";
    const Case cases[] = {
        { "Std", "B", 56, true, {}, {} },
        { "Std", "B", 57, true, { 64, 60 }, { standard, "64" } },
        { "Std", "B", 64, true, { 64, 61, 60 }, { standard, "64" } },
        { "Std", "B", 57, false, { 60 }, { "Std", "64" } },
        { "Std", "B", 64, false, { 61, 60 }, { "Std", "64" } },
        { "Fd", "C", 504, true, {}, {} },
        { "Fd", "C", 505, true, { 64, 60 }, { flexible, "512" } },
        { "Fd", "C", 505, false, { 60 }, { "Fd", "512" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " at " + std::to_string(c.start) + (c.checked ? "" : " unchecked"));
        app.Settings().consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateSignalLen] = c.checked;
        VMessageSignalAd& ms = *db().FindMessageSignal(c.message, c.signal);
        const VValidationResultSet result = ms.SetOffset(c.start, db());
        EXPECT_EQ(CodesOf(result), c.codes);
        if (!result.GetEntries().empty()) {
            EXPECT_EQ(result.GetEntries().front().Params(), c.params);
        }
        ms.SetOffset(0, db());
    }
}

// A Motorola start bit below bit 0, as shown in any start bit form or as stored, is refused with 63,
// also where reflecting it would land back in the frame; the same signal in the frame is taken.
TEST_F(Layout, AMotorolaStartBeforeTheFirstBitIsRefused)
{
    Open("BO_ 100 M: 2 Engine\n SG_ Big : 7|12@0+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& ms = *db().FindMessageSignal("M", "Big");
    const struct
    {
        int format;
        int shown;
        std::vector<int> codes;
    } cases[] = {
        { 3, -13, { 63 } }, { 3, -9, { 63 } }, { 3, -8, { 63 } }, { 3, -1, { 63 } }, { 3, 3, {} }, { 3, 7, {} },
        { 3, 8, { 60 } },
        { 0, -8, { 63 } }, { 0, -4, { 63 } }, { 0, 8, {} }, { 0, 12, {} },
        { 1, -1, { 63 } }, { 1, 0, {} },
        { 2, -14, { 63 } }, { 2, 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + ": " + std::to_string(c.shown));
        app.Settings().motSigDisplayFormat = c.format;
        EXPECT_EQ(CodesOf(ms.SetOffset(c.shown, db())), c.codes);
    }
}

// A signal of 2 to 7 bits must stay in one byte (28); one of 8 to 15 bits must start on a byte and one
// of 16 bits or more on a word (27). Motorola signals are given by their most significant bit.
TEST_F(Layout, ByteChecksByLengthAndPosition)
{
    struct Case
    {
        const char* name;
        int start;
        int length;
        bool motorola;
        int withinByte;
        int byteAligned;
    };
    const Case cases[] = {
        { "1 bit across nothing", 7, 1, false, 0, 0 },
        { "2 bits across a byte border", 7, 2, false, 28, 0 },
        { "7 bits filling a byte from its start", 8, 7, false, 0, 0 },
        { "7 bits across a byte border", 10, 7, false, 28, 0 },
        { "8 bits off a byte", 4, 8, false, 0, 27 },
        { "8 bits on a byte", 8, 8, false, 0, 0 },
        { "15 bits on a byte", 8, 15, false, 0, 0 },
        { "16 bits on an odd byte", 8, 16, false, 0, 27 },
        { "16 bits on a word", 16, 16, false, 0, 0 },
        { "Motorola 4 bits down to bit 0", 3, 4, true, 0, 0 },
        { "Motorola 4 bits into the next byte", 2, 4, true, 28, 0 },
        { "Motorola 8 bits filling a byte", 7, 8, true, 0, 0 },
        { "Motorola 8 bits across two bytes", 3, 8, true, 0, 27 },
    };
    std::string body = "BO_ 100 M: 8 Engine\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        body += " SG_ S" + std::to_string(i) + " : " + std::to_string(cases[i].start) + "|"
            + std::to_string(cases[i].length) + (cases[i].motorola ? "@0+" : "@1+")
            + " (1,0) [0|0] \"\" Dash\n";
    Open(body);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const VMessageSignalAd* signal = db().FindMessageSignal("M", "S" + std::to_string(i));
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->CheckWithinByte(), c.withinByte);
        EXPECT_EQ(signal->CheckByteAligned(), c.byteAligned);
    }
}

// Without extended multiplexing a multiplexed signal's multiplexor is the one multiplexor of its
// message (none in a message without one or with two), and only a database that saves through its
// provider chains them that way; the multiplexing column says which.
TEST_F(Layout, TheMultiplexorIsTheMessagesOneWhereTheDatabaseSaves)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ A m1 : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Plain : 16|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 200 Lost: 8 Engine\n SG_ X m1 : 16|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 250 Two: 8 Engine\n SG_ S1 M : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ S2 M : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Y m1 : 16|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 300 None: 8 Engine\n SG_ Only : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    // As a database without the multiplexing extension table has it.
    db().multiplexExts.Clear();
    db().MarkMultiplexLinksStale();
    db().LinkMultiplexExt();
    ASSERT_FALSE(db().IsExtMultiplexingInUse());
    const struct
    {
        const char* message;
        const char* signal;
        bool canSave;
        const char* multiplexor; ///< null: none
        const char* text; ///< the mapping's multiplexing column
    } cases[] = {
        { "M", "A", true, "Sel", "Sel = 1" },
        { "M", "A", false, nullptr, "-- No Multiplexor --" },
        { "Lost", "X", true, nullptr, "-- No Multiplexor --" },
        { "Lost", "X", false, nullptr, "-- No Multiplexor --" },
        { "Two", "Y", true, nullptr, "<<multiple>>" },
        { "Two", "Y", false, nullptr, "<<multiple>>" },
        { "None", "Only", true, nullptr, "-" },
        { "None", "Only", false, nullptr, "-" },
    };
    SetNumberFormat(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + "::" + c.signal + (c.canSave ? " saving" : " not saving"));
        db().canSave = c.canSave;
        const VMessageSignalAd* signal = db().FindMessageSignal(c.message, c.signal);
        ASSERT_NE(signal, nullptr);
        const VMessageSignalAd* found = signal->GetMultiplexor();
        if (!c.multiplexor) {
            EXPECT_EQ(found, nullptr) << found->GetSignalAd().GetName();
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found, db().FindMessageSignal(c.message, c.multiplexor));
        }
        EXPECT_EQ(signal->GetMultiplexingText(), c.text);
    }
    db().canSave = true;
}

TEST_F(Layout, MultiplexingOverlapsAndMissingMultiplexor)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ A m1 : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ B m2 : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 200 N: 8 Engine\n SG_ Lonely m3 : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& sel = *db().FindMessageSignal("M", "Sel");
    VMessageSignalAd& a = *db().FindMessageSignal("M", "A");
    ASSERT_TRUE(sel.IsMultiplexor());
    ASSERT_TRUE(a.IsMultiplexedSignal());
    EXPECT_EQ(a.GetMultiplexor(), &sel);
    // Two multiplexed signals with different values share bits freely.
    EXPECT_EQ(a.SetOffset(8, db()).Type(), 0);
    // The multiplexor and a multiplexed signal on the same bits overlap.
    const VValidationResultSet clash = a.SetOffset(0, db());
    EXPECT_EQ(clash.Type(), 65);
    EXPECT_EQ(clash.ValidationResult().Params(), (std::vector<std::string> { "M (0x64)::Sel" }));

    VMessageSignalAd& lonely = *db().FindMessageSignal("N", "Lonely");
    const VValidationResultSet result = lonely.Validate(db());
    EXPECT_EQ(result.Type(), 228);
    EXPECT_EQ(result.ValidationResult().Params(), (std::vector<std::string> { "Lonely", "N" }));

    // A free place for an aligned 8-bit signal when the first byte is taken (B, multiplexed with another
    // value, does not count).
    EXPECT_EQ(FindFreeStartBit(a, nullptr, false, true), 8);
}

// The multiplexing column of a mapping: the multiplexor, a multiplexed signal with its multiplexor's
// value in the program's number format, and a plain signal.
TEST_F(Layout, TheMultiplexingTextOfEachKindOfMapping)
{
    app.Settings().enableExtMultiplexing = false;
    Open("BO_ 100 M: 8 Engine\n SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ A m10 : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Plain : 16|8@1+ (1,0) [0|0] \"\" Dash\n");
    SetNumberFormat(2);
    const struct
    {
        const char* message;
        const char* signal;
        const char* text;
    } cases[] = {
        { "M", "Sel", "Multiplexor" },
        { "M", "A", "Sel = 0xA" },
        { "M", "Plain", "-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        VMessageSignalAd* mapping = db().FindMessageSignal(c.message, c.signal);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(mapping->GetMultiplexingText(), c.text);
    }
    SetNumberFormat(1);
    EXPECT_EQ(db().FindMessageSignal("M", "A")->GetMultiplexingText(), "Sel = 10");
}

TEST_F(Layout, AFreeStartBitSkipsWhatTheMappingWouldShareWithOthersPresentWithIt)
{
    // Sel is the multiplexor; A and B share bits under different values; Mot is a Motorola byte;
    // Wide takes 12 bits from bit 40.
    Open("BO_ 100 M: 8 Engine\n SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ A m1 : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ B m2 : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Mot : 23|8@0+ (1,0) [0|0] \"\" Dash\n SG_ Wide : 40|12@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Nib : 60|3@1+ (1,0) [0|0] \"\" Dash\n SG_ Six : 0|6@1+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& a = *db().FindMessageSignal("M", "A");
    VMessageSignalAd& six = *db().FindMessageSignal("M", "Six");
    VMessageSignalAd& sel = *db().FindMessageSignal("M", "Sel");
    VMessageSignalAd& mot = *db().FindMessageSignal("M", "Mot");
    VMessageSignalAd& wide = *db().FindMessageSignal("M", "Wide");
    VMessageSignalAd& nib = *db().FindMessageSignal("M", "Nib");
    VMessageSignalAd& b = *db().FindMessageSignal("M", "B");
    struct Case
    {
        const char* name;
        VMessageSignalAd* placed;
        std::vector<VMessageSignalAd*> others;
        bool withinByte, align;
        int start;
    };
    const Case cases[] = {
        { "the message's own mappings: B shares A's bits", &a, {}, false, true, 8 },
        { "the first byte taken", &a, { &sel }, false, true, 8 },
        { "B, under another value, leaves A's byte free", &a, { &sel, &b, &mot }, false, true, 8 },
        { "unaligned, the first bit after the Motorola byte", &nib, { &sel, &a, &mot }, false, false, 24 },
        { "a small signal kept within a byte", &nib, { &sel, &a, &mot, &wide }, true, false, 24 },
        { "twelve bits aligned take the next free byte", &wide, { &sel, &a, &mot, &nib }, false, true, 24 },
        { "the mapping itself never counts", &sel, { &sel }, false, true, 0 },
        { "a small signal after six bits, across the byte", &nib, { &six }, false, false, 6 },
        { "a small signal after six bits, kept within a byte", &nib, { &six }, true, false, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VMessageSignalAd*>* others = c.others.empty() ? nullptr : &c.others;
        EXPECT_EQ(FindFreeStartBit(*c.placed, others, c.withinByte, c.align), c.start);
    }
}

// An aligned search that finds no free place on the signal's own alignment tries again on half of it,
// down to single bits.
TEST_F(Layout, AFreeStartBitHalvesTheAlignmentUntilThereIsRoom)
{
    // In each message xNew is placed among the others (x the message's first letter); xRest fills the
    // message from its start bit on.
    Open("BO_ 100 Quarter: 8 Engine\n SG_ QLo : 0|2@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ QMid : 12|4@1+ (1,0) [0|0] \"\" Dash\n SG_ QRest : 16|48@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ QNew : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 200 Single: 8 Engine\n SG_ SLo : 0|1@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ SMid : 9|7@1+ (1,0) [0|0] \"\" Dash\n SG_ SRest : 16|48@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ SNew : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 300 Word: 8 Engine\n SG_ WLo : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ WMid : 28|4@1+ (1,0) [0|0] \"\" Dash\n SG_ WRest : 32|32@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ WNew : 0|16@1+ (1,0) [0|0] \"\" Dash\n");
    const struct
    {
        const char* message;
        int start;
    } cases[] = {
        { "Quarter", 4 }, // no free byte: the first free half byte
        { "Single", 1 }, // nor a free pair of bits: the first free bit
        { "Word", 8 }, // sixteen bits, no free word: the first free byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string prefix(1, c.message[0]);
        std::vector<VMessageSignalAd*> others;
        for (const char* name : { "Lo", "Mid", "Rest" }) {
            others.push_back(db().FindMessageSignal(c.message, prefix + name));
            ASSERT_NE(others.back(), nullptr) << name;
        }
        VMessageSignalAd* placed = db().FindMessageSignal(c.message, prefix + "New");
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(FindFreeStartBit(*placed, &others, false, true), c.start);
    }
}

TEST_F(Layout, AnOverlapNamesEachMappingItMeetsInTheirOrder)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Lo : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Hi : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Span : 32|16@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Mot : 23|8@0+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& lo = *db().FindMessageSignal("M", "Lo");
    VMessageSignalAd& hi = *db().FindMessageSignal("M", "Hi");
    VMessageSignalAd& span = *db().FindMessageSignal("M", "Span");
    VMessageSignalAd& mot = *db().FindMessageSignal("M", "Mot");
    struct Case
    {
        const char* name;
        int displayed;
        std::vector<VMessageSignalAd*> others;
        std::vector<std::string> met;
    };
    const Case cases[] = {
        { "over both bytes", 4, { &lo, &hi, &span }, { "M (0x64)::Lo", "M (0x64)::Hi" } },
        { "in the list's order", 4, { &hi, &lo }, { "M (0x64)::Hi", "M (0x64)::Lo" } },
        { "a gap between them", 16, { &lo, &hi, &span }, {} },
        { "the Motorola byte", 20, { &lo, &hi, &mot }, { "M (0x64)::Mot" } },
        { "the mapping itself is left out", 31, { &lo, &hi, &span }, {} },
        { "only the last bit of Lo", 7, { &lo }, { "M (0x64)::Lo" } },
        { "only the first bit of Hi", -7, { &hi }, { "M (0x64)::Hi" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValidationResultSet result;
        CheckOverlapWith(result, c.displayed, span, c.others);
        std::vector<std::string> met;
        for (const VValidationResult& entry : result.GetEntries()) {
            EXPECT_EQ(entry.Code(), 65);
            met.push_back(entry.Params().empty() ? "" : entry.Params().front());
        }
        EXPECT_EQ(met, c.met);
    }
}

// A copy of a mapping equals it until its multiplexing changes; assigning makes it equal again. The
// linear start bit is stored reflected for a Motorola signal, as is for an Intel one; a stored start
// bit that leaves the frame is stored with a warning.
TEST_F(Layout, MappingCopiesAndTheStartBitSetters)
{
    Open("BO_ 100 M: 8 Engine\n SG_ I : 4|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Mo : 39|8@0+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd& intel = *db().FindMessageSignal("M", "I");
    VMessageSignalAd& motorola = *db().FindMessageSignal("M", "Mo");
    VMessageSignalAd copy(intel);
    EXPECT_TRUE(intel.IsEqual(intel));
    EXPECT_TRUE(copy.IsEqual(intel));
    copy.SetMultiplexed(true);
    EXPECT_TRUE(copy.IsMultiplexedSignal());
    EXPECT_FALSE(copy.IsEqual(intel));
    EXPECT_FALSE(intel.IsEqual(copy));
    copy = intel;
    EXPECT_TRUE(copy.IsEqual(intel));
    EXPECT_FALSE(copy.IsMultiplexedSignal());

    const struct
    {
        const char* name;
        VMessageSignalAd& mapping;
        int linear;
        int stored;
    } cases[] = {
        { "Intel: as is", intel, 16, 16 },
        { "Motorola: reflected in its byte", motorola, 40, 47 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.mapping.SetLinearStartBit(c.linear);
        EXPECT_EQ(c.mapping.GetRow().offset.value, c.stored);
        EXPECT_EQ(c.mapping.GetLinearStartBit(), c.linear);
    }
    EXPECT_EQ(intel.SetStoredStartBit(8).Type(), 0);
    EXPECT_EQ(intel.GetRow().offset.value, 8);
    EXPECT_EQ(intel.SetStoredStartBit(60).Type(), 54) << "past the frame's end: a warning, stored";
    EXPECT_EQ(intel.GetRow().offset.value, 60);
}

} // namespace
} // namespace editor::testing
