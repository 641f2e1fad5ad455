// Arrange over a message's signals read from a DBC file: refused above 64 bits, the question for a
// layout already arranged, and the placement small - byte - word.
#include "editor/msgsheet/arrange.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <map>

namespace editor {
namespace {

class ArrangeTest : public testing::ViewFixture
{
protected:
    std::vector<VMessageSignalAd*> Signals()
    {
        VMessageAd* message = *db().GetMessageList().begin();
        return message->GetMessageSignals();
    }
    std::map<std::string, int> Starts()
    {
        std::map<std::string, int> starts;
        for (VMessageSignalAd* signal : Signals())
            starts[signal->GetSignalAd().GetName()] = signal->GetLinearStartBit();
        return starts;
    }
};

TEST_F(ArrangeTest, MoreThan64BitsAreRefusedAndNothingMoves)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|33@1+ (1,0) [0|0] "" N1
 SG_ B : 33|32@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    const auto before = Starts();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Refused);
    EXPECT_EQ(Starts(), before);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("more than 64 bits"), std::string::npos);
    EXPECT_NE(ui.texts()[0].find("'M1'"), std::string::npos);
}

TEST_F(ArrangeTest, PlacesSmallThenByteThenWordSignals)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S4 : 20|4@1+ (1,0) [0|0] "" N1
 SG_ E8 : 5|8@1+ (1,0) [0|0] "" N1
 SG_ W16 : 40|16@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_TRUE(ui.texts().empty()); // a misplaced signal: no question
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "E8", 8 }, { "S4", 0 }, { "W16", 16 } }));

    // arranged already: the question, and Cancel keeps everything
    ui.answer(platform::ui::IDCANCEL);
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Cancelled);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("already arranged"), std::string::npos);
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "E8", 8 }, { "S4", 0 }, { "W16", 16 } }));
}

TEST_F(ArrangeTest, ASignalOfNineBitsIsPlacedWithTheWordSignals)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S4 : 40|4@1+ (1,0) [0|0] "" N1
 SG_ E8 : 30|8@1+ (1,0) [0|0] "" N1
 SG_ N9 : 50|9@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "E8", 16 }, { "N9", 0 }, { "S4", 9 } }));
}

// Word signals and a group of small signals spanning an odd number of bytes, and no byte signal to
// even them out: the small ones go after the words, which keep the first bytes.
TEST_F(ArrangeTest, AnOddSmallGroupWithoutByteSignalsFollowsTheWords)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S4 : 20|4@1+ (1,0) [0|0] "" N1
 SG_ S2 : 30|2@1+ (1,0) [0|0] "" N1
 SG_ W16 : 40|16@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "S2", 16 }, { "S4", 18 }, { "W16", 0 } }));
}

// A small group of three bytes beside a word: only its last signal, the one that makes the span
// odd, follows the word; the other two stay in front.
TEST_F(ArrangeTest, OnlyTheSignalThatMakesTheSmallGroupOddFollowsTheWords)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ P7 : 0|7@1+ (1,0) [0|0] "" N1
 SG_ Q7 : 8|7@1+ (1,0) [0|0] "" N1
 SG_ R7 : 20|7@1+ (1,0) [0|0] "" N1
 SG_ W16 : 40|16@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "P7", 0 }, { "Q7", 8 }, { "R7", 32 }, { "W16", 16 } }));
}

// Signals of different multiplex values may share bits: sorted by their first placement, those on the
// same bit keep the order of that placement (longest first). Here F8 (value 1) and A0 (value 0) share
// bit 24, so A0 is the last of the byte group and is the one that moves behind the word; the word
// then ends up at bit 32, behind the byte signals.
TEST_F(ArrangeTest, MultiplexedSignalsOnTheSameBitKeepTheirFirstPlacementOrder)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Mux M : 60|2@1+ (1,0) [0|0] "" N1
 SG_ A0 m0 : 38|1@1+ (1,0) [0|0] "" N1
 SG_ W16 : 37|16@1+ (1,0) [0|0] "" N1
 SG_ B1 m1 : 12|1@1+ (1,0) [0|0] "" N1
 SG_ E8 : 19|8@1+ (1,0) [0|0] "" N1
 SG_ F8 m1 : 39|8@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_EQ(Starts(),
        (std::map<std::string, int> { { "A0", 2 }, { "B1", 2 }, { "E8", 8 }, { "F8", 16 }, { "Mux", 0 }, { "W16", 32 } }));
}

// A word signal of 17 bits takes two words: the small and byte signals placed after it all lie within
// those four bytes and stay where the first placement put them.
TEST_F(ArrangeTest, ASeventeenBitSignalTakesTwoWords)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S4 : 50|4@1+ (1,0) [0|0] "" N1
 SG_ E8 : 40|8@1+ (1,0) [0|0] "" N1
 SG_ W17 : 20|17@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "E8", 24 }, { "S4", 17 }, { "W17", 0 } }));
}

// Signals of exactly 64 bits fill the message to its last bit without a warning.
TEST_F(ArrangeTest, SignalsEndingOnTheLastBitAreArranged)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S4 : 60|4@1+ (1,0) [0|0] "" N1
 SG_ T4 : 0|4@1+ (1,0) [0|0] "" N1
 SG_ E8 : 4|8@1+ (1,0) [0|0] "" N1
 SG_ W16 : 12|16@1+ (1,0) [0|0] "" N1
 SG_ W32 : 28|32@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::Arranged);
    EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
    // small, byte, then word signals; W16 takes the last two bytes
    EXPECT_EQ(Starts(), (std::map<std::string, int> { { "E8", 8 }, { "S4", 0 }, { "T4", 4 }, { "W16", 48 }, { "W32", 16 } }));
}

// Seven 7-bit signals each kept within a byte after a byte signal leave only single free bits: the
// 2-bit signal ends one bit past the message and the arrangement says it failed.
TEST_F(ArrangeTest, ASignalPlacedPastTheLastBitEndsWithTheWarning)
{
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|0] "" N1
 SG_ B1 : 8|7@1+ (1,0) [0|0] "" N1
 SG_ B2 : 15|7@1+ (1,0) [0|0] "" N1
 SG_ B3 : 22|7@1+ (1,0) [0|0] "" N1
 SG_ B4 : 29|7@1+ (1,0) [0|0] "" N1
 SG_ B5 : 36|7@1+ (1,0) [0|0] "" N1
 SG_ B6 : 43|7@1+ (1,0) [0|0] "" N1
 SG_ B7 : 50|7@1+ (1,0) [0|0] "" N1
 SG_ T : 57|2@1+ (1,0) [0|0] "" N1
)");
    std::vector<VMessageSignalAd*> signals = Signals();
    EXPECT_EQ(ArrangeSignals(signals, db(), "M1"), ArrangeOutcome::PastEnd);
    EXPECT_EQ(Starts().at("T"), 63);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("Arrangement of signals for the message 'M1'\nfailed"), std::string::npos)
        << ui.texts()[0];
}

} // namespace
} // namespace editor
