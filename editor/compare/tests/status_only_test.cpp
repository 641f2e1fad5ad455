// The status-only comparison against comparing every pair through its record, over databases shaped
// like the large benchmark file (many messages of many signals, each received by several nodes) and
// references that differ from them in one kind of place each.
#include "editor/compare/diff_kinds.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/compare/diff_side.h"
#include "editor/data/database.h"

#include "editor/compare/tests/compare_fixture.h"
#include "editor/compare/tests/status_only_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace editor {
namespace {

using testing::CompareFixture;

/// What a reference changes against the generated database.
struct ShapeVariant
{
    const char* name;
    /// Rewrites one signal line (message m, signal s); may return it unchanged.
    std::function<std::string(int m, int s, const std::string& line)> signal;
    /// Messages added after the generated ones.
    std::string extra;
    /// A message left out.
    int dropMessage = -1;
    /// A message with another cycle time, and one whose value description 1 reads "Uno".
    int otherCycle = -1;
    int otherDescription = -1;
    /// A message sent by the next node (its receptions' transmitters differ).
    int otherSender = -1;
};

void PrintTo(const ShapeVariant& variant, std::ostream* out)
{
    *out << variant.name;
}

constexpr int kShapeNodes = 6;
constexpr int kShapeMessages = 12;
constexpr int kShapeSignals = 8;

std::string ShapeNodeName(int n)
{
    return "ECU_" + std::to_string(n);
}

std::string ShapeSignalLine(int m, int s)
{
    std::ostringstream line;
    line << " SG_ S" << m << "_" << s << " : " << s * 4 << "|4@" << (s % 3 ? 1 : 0) << (s % 5 ? '+' : '-') << " ("
         << 0.5 * (s + 1) << "," << -s << ") [-100|100] \"km/h\" ";
    for (int r = 0; r < 3; ++r)
        line << (r ? "," : "") << ShapeNodeName((m + s + r * 2) % kShapeNodes);
    return line.str();
}

/// The benchmark's shape in small: every message sent by one node, every signal received by three.
std::string ShapeGenerated(const ShapeVariant& variant)
{
    std::ostringstream out;
    out << "BU_:";
    for (int n = 0; n < kShapeNodes; ++n)
        out << ' ' << ShapeNodeName(n);
    out << "\nVAL_TABLE_ Gears 2 \"Second\" 1 \"First\" 0 \"Neutral\" ;\n";
    for (int m = 0; m < kShapeMessages; ++m) {
        if (m == variant.dropMessage)
            continue;
        out << "BO_ " << 256 + m << " MSG_" << m << ": 8 "
            << ShapeNodeName((m + (m == variant.otherSender ? 1 : 0)) % kShapeNodes) << "\n";
        for (int s = 0; s < kShapeSignals; ++s)
            out << variant.signal(m, s, ShapeSignalLine(m, s)) << "\n";
    }
    out << variant.extra;
    for (int m = 0; m < kShapeMessages; m += 3)
        if (m != variant.dropMessage)
            out << "CM_ BO_ " << 256 + m << " \"Message " << m << "\";\n";
    out << "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n";
    for (int m = 0; m < kShapeMessages; ++m)
        if (m != variant.dropMessage)
            out << "BA_ \"GenMsgCycleTime\" BO_ " << 256 + m << " " << (m == variant.otherCycle ? 999 : 10 * (1 + m % 4))
                << ";\n";
    for (int m = 0; m < kShapeMessages; m += 2)
        if (m != variant.dropMessage)
            out << "VAL_ " << 256 + m << " S" << m << "_1 1 \"" << (m == variant.otherDescription ? "Uno" : "One")
                << "\" 0 \"Zero\" ;\n";
    return out.str();
}

std::string ShapeUnchanged(int, int, const std::string& line)
{
    return line;
}

const ShapeVariant kShapeBase { "base", ShapeUnchanged, "" };

class StatusOnlyTest : public CompareFixture, public ::testing::WithParamInterface<ShapeVariant>
{
};

TEST_P(StatusOnlyTest, DecidesEveryPairAsItsRecord)
{
    Open(ShapeGenerated(kShapeBase), ShapeGenerated(GetParam()));
    checkStatusOnly = false; // checked here
    const std::size_t pairs = testing::ExpectStatusOnlyAsRecords(*database, *reference);
    // Messages, their signals and receptions, nodes and lists: far more than a handful.
    EXPECT_GT(pairs, static_cast<std::size_t>(kShapeMessages * kShapeSignals * 3));
    // Each reference differs somewhere (the base from itself nowhere).
    const auto top = CompareWhole();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCompareStatus().IsEqualLine(), std::string(GetParam().name) == "base");
}

TEST_P(StatusOnlyTest, DecidesEveryPairAsItsRecordTheOtherWayRound)
{
    Open(ShapeGenerated(GetParam()), ShapeGenerated(kShapeBase));
    checkStatusOnly = false;
    testing::ExpectStatusOnlyAsRecords(*database, *reference);
}

INSTANTIATE_TEST_SUITE_P(References, StatusOnlyTest,
    ::testing::Values(kShapeBase,
        ShapeVariant { "factor", [](int m, int s, const std::string& line) {
                     if ((m * kShapeSignals + s) % 7 != 0)
                         return line;
                     const auto open = line.find('(');
                     return line.substr(0, open + 1) + "7.5" + line.substr(line.find(',', open));
                 },
            "" },
        ShapeVariant { "receiver", [](int m, int s, const std::string& line) {
                     return m == 3 && s == 2 ? line.substr(0, line.rfind(',')) : line;
                 },
            "" },
        ShapeVariant { "startBit", [](int m, int s, const std::string& line) {
                     return m == 5 && s == 0 ? " SG_ S5_0 : 60|4@0- (0.5,0) [-100|100] \"km/h\" ECU_5,ECU_1,ECU_3"
                                             : line;
                 },
            "" },
        ShapeVariant { "messageGoneAndNew", ShapeUnchanged, "BO_ 900 EXTRA: 8 ECU_2\n SG_ X1 : 0|8@1+ (1,0) [0|255] \"\" ECU_4\n",
            4 },
        ShapeVariant { "attributeAndDescription", ShapeUnchanged, "", -1, 1, 2 },
        ShapeVariant { "sender", ShapeUnchanged, "", -1, -1, -1, 8 },
        ShapeVariant { "sameNameTwice", [](int m, int s, const std::string& line) {
                     // A second S0_0 in another message: the signal list pairs two of one name.
                     return m == 7 && s == 7 ? " SG_ S0_0 : 28|4@1+ (1,0) [-100|100] \"km/h\" ECU_0" : line;
                 },
            "" },
        ShapeVariant { "unit", [](int m, int s, const std::string& line) {
                     if (m != 9 || s != 4)
                         return line;
                     const auto unit = line.find("\"km/h\"");
                     return line.substr(0, unit) + "\"mph\"" + line.substr(unit + 6);
                 },
            "" }),
    [](const ::testing::TestParamInfo<ShapeVariant>& info) { return std::string(info.param.name); });

// A reception whose message has two transmitters compares each side's transmitters of its own message,
// also where the two messages have other keys (another message comes first in the reference).
TEST_F(CompareFixture, AReceptionComparesTheTransmittersOfEachSidesOwnMessage)
{
    Open("BU_: N1 N2 N3\nBO_ 100 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N3\nBO_TX_BU_ 100 : N1,N2;\n",
        "BU_: N1 N2 N3\nBO_ 50 X: 8 N3\n SG_ T : 0|8@1+ (1,0) [0|255] \"\" N1\nBO_ 100 M: 8 N1\n"
        " SG_ S : 0|8@1+ (1,0) [0|255] \"\" N3\nBO_TX_BU_ 100 : N1,N2;\n");
    ASSERT_NE(*database->GetDatabase().FindMessage("M")->GetDbID(), *reference->GetDatabase().FindMessage("M")->GetDbID());
    checkStatusOnly = false; // checked here
    EXPECT_GT(testing::ExpectStatusOnlyAsRecords(*database, *reference), 0u);
}

// Pairing keys are read from the rows directly; they must stay what the adapters call the objects.
TEST_F(CompareFixture, PairingKeysAreTheAdaptersNames)
{
    Open(ShapeGenerated(kShapeBase), ShapeGenerated(kShapeBase));
    VSgbDatabase& db = database->GetDatabase();
    std::size_t checked = 0;
    const auto expectNamed = [&checked](int kind, const VDataAdRoot& adapter, const std::string& name,
                                 const std::string& key) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + name);
        EXPECT_EQ(VSgbDiffSide::NameOf(kind, adapter), name);
        EXPECT_EQ(VSgbDiffSide::IdentTextOf(kind, adapter, 1), key);
        // Appended after what the buffer holds, by name and by key.
        std::string out = "x|";
        VSgbDiffSide::AppendKey(out, kind, adapter, 1, true);
        EXPECT_EQ(out, "x|" + name);
        out = "y|";
        VSgbDiffSide::AppendKey(out, kind, adapter, 1, false);
        EXPECT_EQ(out, "y|" + key);
        ++checked;
    };
    for (VNodeAd* node : db.GetNodeList()) {
        expectNamed(6, *node, node->GetName(), node->GetName());
        expectNamed(DiffKindTxNode, *node, node->GetName(), node->GetName());
    }
    for (VMessageAd* message : db.GetMessageList()) {
        expectNamed(8, *message, message->GetName(), message->GetName());
        char byId[32];
        std::snprintf(byId, sizeof byId, "%11ld", static_cast<long>(message->GetCanId()));
        EXPECT_EQ(VSgbDiffSide::IdentTextOf(8, *message, 2), byId);
        std::string out = "z";
        VSgbDiffSide::AppendKey(out, 8, *message, 2, false);
        EXPECT_EQ(out, std::string("z") + byId);
    }
    for (VSignalAd* signal : db.GetSignalList())
        expectNamed(10, *signal, signal->GetName(), signal->GetName());
    for (VMessageSignalAd* mapping : db.GetMessageSignalList()) {
        expectNamed(9, *mapping, mapping->GetName(), mapping->GetName());
        expectNamed(DiffKindMessageSignalTx, *mapping, mapping->GetName(), mapping->GetName());
    }
    for (VNodeRxSignalAd* reception : db.GetNodeRxSignalList()) {
        const VMessageSignalAd& mapping = reception->GetMessageSignalAd();
        const std::string key = mapping.GetMessageAd().GetName() + "::" + mapping.GetSignalAd().GetName();
        expectNamed(7, *reception, reception->GetNodeAd().GetName(), key);
        expectNamed(DiffKindNodeRxSignalWithTxNode, *reception, reception->GetNodeAd().GetName(), key);
    }
    for (VValueDescriptionAd* description : db.GetValueDescriptionList())
        expectNamed(23, *description, std::to_string(description->GetValue()), std::to_string(description->GetValue()));
    EXPECT_GT(checked, static_cast<std::size_t>(kShapeMessages * kShapeSignals * 4));
}

} // namespace
} // namespace editor
