// Pairs decided without a record keep only their slot in the cache: the record read back from one
// must stand on the sides the pair was compared with, and the statuses must not depend on how the
// table grew meanwhile.
#include "editor/compare/diff_kinds.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/compare/diff_side.h"
#include "editor/compare/internal/pair_status.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/data/database.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::CompareFixture;

/// Messages of a few signals each received by two nodes; reversed lists the nodes and messages the
/// other way round (other keys for the same names), and every seventh signal gets another factor.
std::string KeptPairsDbc(bool reversed)
{
    constexpr int kNodes = 5;
    constexpr int kMessages = 16;
    std::ostringstream out;
    out << "BU_:";
    for (int n = 0; n < kNodes; ++n)
        out << " N" << (reversed ? kNodes - 1 - n : n);
    out << '\n';
    for (int k = 0; k < kMessages; ++k) {
        const int m = reversed ? kMessages - 1 - k : k;
        out << "BO_ " << 100 + m << " M" << m << ": 8 N" << m % kNodes << '\n';
        for (int s = 0; s < 4; ++s) {
            const int factor = reversed && (m * 4 + s) % 7 == 0 ? 3 : 1;
            out << " SG_ S" << m << '_' << s << " : " << s * 8 << "|8@1+ (" << factor << ",0) [0|255] \"\" N"
                << (m + 1) % kNodes << ",N" << (m + 2 + s) % kNodes << '\n';
        }
    }
    return out.str();
}

using StatusKey = std::pair<const void*, const void*>;

std::map<StatusKey, std::string> StoredStatuses(const VSgbDiffContext& context)
{
    std::map<StatusKey, std::string> stored;
    context.ForEachStatus([&stored](const void* identity, const void* qualifier, const VDiffCompareStatus& status) {
        stored[StatusKey(identity, qualifier)] = status.StatusText() + (status.mUnique ? "" : " not unique")
            + (status.mExists[0] ? " 0" : "") + (status.mExists[1] ? " 1" : "");
    });
    return stored;
}

class KeptPairsTest : public CompareFixture, public ::testing::WithParamInterface<bool>
{
};

// The record of every stored pair names the pair's own objects: the key's object and node on side 0,
// the counterpart of the same name and kind in the reference, with the reference's node of the same
// name, on side 1; its status is the stored one.
TEST_P(KeptPairsTest, EveryPairReadBackHasTheSidesItWasComparedWith)
{
    Open(KeptPairsDbc(false), KeptPairsDbc(GetParam()));
    whole = CompareWhole();
    const std::map<StatusKey, std::string> stored = StoredStatuses(context);
    ASSERT_GT(stored.size(), 200u);
    std::size_t twoSided = 0;
    std::size_t withNode = 0;
    for (const auto& entry : stored) {
        VSgbDiffDataRoot* record = context.Find(entry.first.first, entry.first.second);
        ASSERT_NE(record, nullptr);
        const VSgbDiffSide& first = record->GetViewData(0);
        SCOPED_TRACE(std::to_string(first.GetKind()) + " " + first.GetName());
        EXPECT_EQ(first.Identity(), entry.first.first);
        EXPECT_EQ(first.GetNode(), entry.first.second);
        EXPECT_EQ(&first.GetDocument(), database.get());
        const VDiffCompareStatus status = record->GetCompareStatus();
        EXPECT_EQ(status.StatusText() + (status.mUnique ? "" : " not unique") + (status.mExists[0] ? " 0" : "")
                + (status.mExists[1] ? " 1" : ""),
            entry.second);
        if (record->GetViewCount() < 2)
            continue;
        ++twoSided;
        const VSgbDiffSide& second = record->GetViewData(1);
        EXPECT_EQ(&second.GetDocument(), reference.get());
        EXPECT_EQ(second.GetKind(), first.GetKind());
        EXPECT_EQ(second.GetName(), first.GetName());
        if (first.GetData() && second.GetData())
            EXPECT_EQ(second.GetData()->GetDatabase(), &reference->GetDatabase());
        ASSERT_EQ(second.GetNode() != nullptr, first.GetNode() != nullptr);
        if (first.GetNode()) {
            ++withNode;
            EXPECT_EQ(second.GetNode()->GetDatabase(), &reference->GetDatabase());
            EXPECT_EQ(second.GetNode()->GetName(), first.GetNode()->GetName());
        }
    }
    EXPECT_GT(twoSided, 200u);
    EXPECT_GT(withNode, 30u);
}

// A comparison that starts from an empty table grows it while pairs are being compared: the pairs
// and statuses are those of a table made large enough up front.
TEST_P(KeptPairsTest, ATableGrownWhileComparingKeepsEveryPair)
{
    Open(KeptPairsDbc(false), KeptPairsDbc(GetParam()));
    whole = CompareWhole();
    VSgbDiffContext grown;
    const auto top = CreateComparison(std::make_unique<VSgbDiffSide>(DiffKindDatabase, *database, nullptr),
        std::make_unique<VSgbDiffSide>(DiffKindDatabase, *reference, nullptr), grown);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCompareStatus().StatusText(), whole->GetCompareStatus().StatusText());
    EXPECT_EQ(grown.Size(), context.Size());
    // A node as a transmitter is an object of the context that compares it: those go by name.
    using Keyed = std::map<std::tuple<const void*, const void*, std::string>, std::string>;
    const auto keyed = [](VSgbDiffContext& from) {
        Keyed out;
        for (const auto& entry : StoredStatuses(from)) {
            const VSgbDiffDataRoot* record = from.Find(entry.first.first, entry.first.second);
            EXPECT_NE(record, nullptr);
            if (record && record->GetViewData(0).GetKind() == DiffKindTxNode)
                out[std::make_tuple(nullptr, nullptr, record->GetViewData(0).GetName())] = entry.second;
            else
                out[std::make_tuple(entry.first.first, entry.first.second, std::string())] = entry.second;
        }
        return out;
    };
    const Keyed expected = keyed(context);
    const Keyed actual = keyed(grown);
    EXPECT_EQ(actual, expected);
    EXPECT_GT(actual.size(), 200u);
}

// Sets whose sides come in key order can be paired as they are read: with every such set paired that
// way the statuses are those of the records, and the pairs and statuses those of the buffered pairing.
TEST_P(KeptPairsTest, SetsPairedAsTheyAreReadGiveTheSameStatuses)
{
    // Duplicate names on one side, and a name on one side only, within ordered sides.
    std::string body = KeptPairsDbc(false);
    std::string other = KeptPairsDbc(GetParam());
    body += "BO_ 900 M90: 8 N1\n SG_ S90_0 : 0|8@1+ (1,0) [0|255] \"\" N2\n SG_ S90_0 : 8|8@1+ (1,0) [0|255] \"\" N2\n";
    other += "BO_ 900 M90: 8 N1\n SG_ S90_0 : 0|8@1+ (1,0) [0|255] \"\" N2\n SG_ S90_1 : 8|8@1+ (1,0) [0|255] \"\" N2\n";
    Open(body, other);
    whole = CompareWhole();
    const std::map<StatusKey, std::string> buffered = StoredStatuses(context);
    struct Restore
    {
        ~Restore() { SetDiffStreamedSetSize(16384); }
    } restore;
    SetDiffStreamedSetSize(0);
    VSgbDiffContext streamed;
    const auto top = CompareDatabases(*database, *reference, streamed);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCompareStatus().StatusText(), whole->GetCompareStatus().StatusText());
    for (std::size_t line = 0; line < whole->GetLineCount(); ++line)
        EXPECT_EQ(top->GetLineCompareStatus(line).StatusText(), whole->GetLineCompareStatus(line).StatusText())
            << whole->GetLineName(line);
    std::map<StatusKey, std::string> streamedStatuses;
    for (const auto& entry : StoredStatuses(streamed)) {
        // A node as a transmitter is an object of the context that compares it.
        const VSgbDiffDataRoot* record = streamed.Find(entry.first.first, entry.first.second);
        if (record && record->GetViewData(0).GetKind() != DiffKindTxNode)
            streamedStatuses.insert(entry);
    }
    std::size_t matched = 0;
    for (const auto& entry : streamedStatuses) {
        const auto found = buffered.find(entry.first);
        ASSERT_NE(found, buffered.end());
        EXPECT_EQ(entry.second, found->second);
        ++matched;
    }
    EXPECT_GT(matched, 200u);
    testing::ExpectStatusOnlyAsRecords(*database, *reference);
}

INSTANTIATE_TEST_SUITE_P(References, KeptPairsTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "reordered" : "same"; });

// The transmit side asks for the plain pair's status with the counterpart it pairs: only a decided
// pair with that counterpart answers, and not once its record is built.
TEST_F(CompareFixture, ADecidedStatusAnswersForItsOwnCounterpartOnly)
{
    Open(KeptPairsDbc(false), KeptPairsDbc(true));
    whole = CompareWhole();
    VMessageSignalAd* own = database->GetDatabase().FindItem(
        *database->GetDatabase().FindMessage("M3")->GetDbID(), *database->GetDatabase().FindSignal("S3_2")->GetDbID());
    VMessageSignalAd* other = reference->GetDatabase().FindItem(*reference->GetDatabase().FindMessage("M3")->GetDbID(),
        *reference->GetDatabase().FindSignal("S3_2")->GetDbID());
    VMessageSignalAd* unrelated = reference->GetDatabase().FindItem(
        *reference->GetDatabase().FindMessage("M4")->GetDbID(), *reference->GetDatabase().FindSignal("S4_1")->GetDbID());
    ASSERT_TRUE(own && other && unrelated);
    VDiffCompareStatus status;
    ASSERT_TRUE(context.DecidedStatus(own, nullptr, other, status));
    EXPECT_EQ(status.StatusText(), "Difference"); // S3_2 has another factor
    EXPECT_FALSE(context.DecidedStatus(own, nullptr, unrelated, status));
    EXPECT_FALSE(context.DecidedStatus(own, own, other, status));
    ASSERT_NE(context.Find(own), nullptr);
    EXPECT_FALSE(context.DecidedStatus(own, nullptr, other, status));
    ASSERT_TRUE(context.StatusOf(own, nullptr, status));
    EXPECT_EQ(status.StatusText(), "Difference");
}

// The status-only pass reads the user attributes of every object it compares: it leaves each object
// as it found it, loaded or not, and a record read afterwards still shows the values.
TEST_F(CompareFixture, AComparisonLeavesAttributesLoadedOrNotAsItFoundThem)
{
    const std::string body = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 200 M2: 8 N1
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
BA_ "Level" BO_ 200 3;
)";
    std::string changed = body;
    changed.replace(changed.find("BO_ 200 3"), 9, "BO_ 100 9");
    Open(body, changed);
    VMessageAd* m1 = database->GetDatabase().FindMessage("M1");
    VMessageAd* m2 = database->GetDatabase().FindMessage("M2");
    VMessageAd* other1 = reference->GetDatabase().FindMessage("M1");
    ASSERT_TRUE(m1 && m2 && other1);
    const VSgbAttributeList* loaded = &m2->GetAttributeList();
    ASSERT_EQ(loaded->size(), 1u);
    whole = CompareWhole();
    EXPECT_EQ(whole->GetCompareStatus().StatusText(), "Difference");
    EXPECT_FALSE(m1->AttributesLoaded());
    EXPECT_FALSE(other1->AttributesLoaded());
    EXPECT_TRUE(m2->AttributesLoaded());
    EXPECT_EQ(&m2->GetAttributeList(), loaded);
    VDiffCompareStatus status;
    ASSERT_TRUE(context.StatusOf(m1, nullptr, status));
    EXPECT_EQ(status.StatusText(), "Difference");
    ASSERT_TRUE(context.StatusOf(m2, nullptr, status));
    EXPECT_EQ(status.StatusText(), "Difference");
    const VSgbDiffDataRoot* record = context.Find(m1);
    ASSERT_NE(record, nullptr);
    const std::size_t level = LineOf(*record, "Level");
    EXPECT_EQ(record->GetLineValueText(0, level), "5");
    EXPECT_EQ(record->GetLineValueText(1, level), "9");
    EXPECT_TRUE(record->GetLineCompareStatus(level).mDifferent);
}

} // namespace
} // namespace editor
