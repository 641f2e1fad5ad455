// The makers' send-type rules over DBC files read through the real provider.
#include "editor/collectors/send_type_rules.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/filter.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

/// The messages, the definitions (with or without a cycle time) and the values of a file.
std::string RulesFile(const char* messages, bool withCycleTime, const char* values)
{
    // The parts follow the order a DBC file uses: messages, attribute definitions, defaults, then
    // values. A signal without its own GenSigSendType line takes the default 7, which Brannock's
    // findings call "no send type". The cycle time definition and its default are left out
    // together, so that no default stands without its definition.
    return std::string(messages) + "BA_DEF_ BO_ \"GenMsgSendType\" INT 0 10;\n"
        + "BA_DEF_ BO_ \"GenMsgDelayTime\" INT 0 1000;\n" + "BA_DEF_ BO_ \"NmMessage\" INT 0 1;\n"
        + "BA_DEF_ SG_ \"GenSigSendType\" INT 0 10;\n"
        + (withCycleTime ? "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n" : "")
        + "BA_DEF_DEF_ \"GenMsgSendType\" 0;\n" + "BA_DEF_DEF_ \"GenMsgDelayTime\" 0;\n"
        + "BA_DEF_DEF_ \"NmMessage\" 0;\n" + "BA_DEF_DEF_ \"GenSigSendType\" 7;\n"
        + (withCycleTime ? "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n" : "") + values;
}

// Ev: an event message with an event and a cyclic signal; Ev2: an event and one without a send type;
// Nm: network management; Und: send type 3; Mix: fixed periodic with a cyclic and an event signal.
const char kRulesDbc[] = R"(BU_: N1 N2
BO_ 1 Ev: 8 N1
 SG_ EvSig : 0|8@1+ (1,0) [0|255] "" N2
 SG_ CySig : 8|8@1+ (1,0) [0|255] "" N2
BO_ 2 Ev2: 8 N1
 SG_ EvSig2 : 0|8@1+ (1,0) [0|255] "" N2
 SG_ NoSig : 8|8@1+ (1,0) [0|255] "" N2
BO_ 3 Nm: 8 N1
 SG_ NmSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 4 Und: 8 N1
 SG_ UndSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 5 Mix: 8 N1
 SG_ MixCy : 0|8@1+ (1,0) [0|255] "" N2
 SG_ MixEv : 8|8@1+ (1,0) [0|255] "" N2
)";
// What is left out counts as much as what is set. NoSig, NmSig and UndSig have no send type line
// and fall back to 7. Mix and Nm have no message send type and fall back to 0, which the findings
// call fixed periodic in the case of Mix. Ev and Ev2 carry a delay time of 10, so a missing delay
// time adds nothing to their findings; Mix has a cycle time of 100 for the same reason.
const char kRulesValues[] = R"(BA_ "GenMsgSendType" BO_ 1 1;
BA_ "GenMsgDelayTime" BO_ 1 10;
BA_ "GenSigSendType" SG_ 1 EvSig 1;
BA_ "GenSigSendType" SG_ 1 CySig 0;
BA_ "GenMsgSendType" BO_ 2 1;
BA_ "GenMsgDelayTime" BO_ 2 10;
BA_ "GenSigSendType" SG_ 2 EvSig2 1;
BA_ "NmMessage" BO_ 3 1;
BA_ "GenMsgSendType" BO_ 4 3;
BA_ "GenMsgCycleTime" BO_ 5 100;
BA_ "GenSigSendType" SG_ 5 MixCy 0;
BA_ "GenSigSendType" SG_ 5 MixEv 1;
)";

// No cycle-time definition at all: Fx is fixed periodic with a cyclic signal, Ev an event message.
const char kNoCycleTimeDbc[] = R"(BU_: N1 N2
BO_ 1 Fx: 8 N1
 SG_ FxSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2 Ev: 8 N1
 SG_ EvSig : 0|8@1+ (1,0) [0|255] "" N2
)";
// Fx gets no GenMsgSendType and so takes the default 0. That makes it periodic, and therefore in
// need of the cycle time this file cannot give.
const char kNoCycleTimeValues[] = R"(BA_ "GenSigSendType" SG_ 1 FxSig 0;
BA_ "GenMsgSendType" BO_ 2 1;
BA_ "GenMsgDelayTime" BO_ 2 10;
BA_ "GenSigSendType" SG_ 2 EvSig 1;
)";

using SendTypeRulesTest = testing::DatabaseFixture;

/// "message: code text | code text" per message the check listed, after the given runs.
std::string Findings(VSgbDatabase& database, VOEMSpecificDLL& rules, int runs = 1)
{
    // The list is emptied before each run, but the findings are read from the messages themselves,
    // where they stay between runs. A check that added a finding again on the second run would
    // therefore show it twice in the text.
    const VSgbFilterAll all(database);
    std::vector<VMessageAd*> out;
    for (int i = 0; i < runs; ++i) {
        out.clear();
        RunOemConsistencyCheck(rules, database, out, all);
    }
    std::string text;
    for (const VMessageAd* message : out) {
        // A line break goes before each message except the first, so the text has none at its end.
        // Callers that split or compare the text have to allow for that.
        text += (text.empty() ? "" : "\n") + message->GetName() + ":";
        // Each entry gives its code and then its parameters in brackets. A code 31 with the
        // parameters c1 and t1 becomes " 31 [c1] [t1]", and further entries of the same message
        // follow on the same line.
        for (const VValidationResult& entry : message->GetValidationResult().GetEntries()) {
            text += " " + std::to_string(entry.Code());
            for (const std::string& param : entry.Params())
                text += " [" + param + "]";
        }
    }
    return text;
}

TEST_F(SendTypeRulesTest, BrannockFindingsPerMessage)
{
    // The expected text has no branch for Nm, so a finding on the network management message fails
    // the comparison.
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kRulesDbc, true, kRulesValues), "rules.dbc"), 0)
        << ::testing::PrintToString(ui.texts());
    VBrannockSpecifics brannock;
    const std::string caption = "[Pelm message attribute error]";
    std::string expected;
    // Going through the database's own list also checks that the messages were read: an expected
    // message that is absent adds no text here, but then its finding is absent on both sides, so
    // the lookups further down are what prove Nm was loaded.
    for (const VMessageAd* m : database.GetMessageList()) {
        if (m->GetName() == "Ev")
            expected += "Ev: 31 " + caption
                + " [Event message should not contain signals with send type cylic, ifActive or no send "
                  "type.\nCySig (cyclic)]\n";
        if (m->GetName() == "Ev2")
            expected += "Ev2: 31 " + caption
                + " [Event message should not contain signals with send type cylic, ifActive or no send "
                  "type.\nNoSig (no send type)]\n";
        if (m->GetName() == "Und")
            expected += "Und: 106 " + caption
                + " [Message send type not defined for Brannock NOS.\r\nCheck attribute GenMsgSendType.]\n";
        if (m->GetName() == "Mix")
            expected += "Mix: 31 " + caption
                + " [FixedPeriodic message should not contain signals with send type event or "
                  "ifActive.\nMixEv "
                  "(event)]\n";
    }
    // The set of messages is ordered by address: compare line by line whatever the order.
    auto lines = [](const std::string& text) {
        // The findings contain line breaks of their own, so a plain split at "\n" would cut them
        // apart. Only a bracket followed by a line break ends a message. The bracket is kept and
        // the break dropped: "a]\nb]\n" gives "a]" and "b]". Text left after the last such end
        // becomes a piece too, so nothing unexpected gets lost.
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("]\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end + 1 - start));
        if (start < text.size())
            out.push_back(text.substr(start));
        std::sort(out.begin(), out.end());
        return out;
    };
    // Running twice adds each finding once.
    EXPECT_EQ(lines(Findings(database, brannock, 2) + "\n"), lines(expected));

    // Nm has the send type 0 by default, yet its NmMessage value of 1 decides the result, 101. The
    // number 77 shows the name given to a type Brannock does not have, and asking for an attribute
    // other than GenMsgSendType gives 255.
    const VMessageAd& nm = *database.FindMessage("Nm");
    EXPECT_EQ(brannock.ComputeMessageSendType(database, nm, "GenMsgSendType"), 101);
    EXPECT_EQ(brannock.GetSendTypeName(101), "NM");
    EXPECT_EQ(brannock.GetSendTypeName(77), "not available");
    EXPECT_EQ(brannock.ComputeMessageSendType(database, nm, "Other"), 255);
}

// The send type a Brannock message gets from its own send type and its signals'.
TEST_F(SendTypeRulesTest, BrannockSendTypesOfTheMessages)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kRulesDbc, true, kRulesValues), "brannock.dbc"), 0);
    VBrannockSpecifics brannock;
    // The types are compared by name, because the numbers in the file and the computed ones differ
    // in meaning: Ev2 has the value 1 in the file, and its computed type "event" is number 5. In
    // Ev2 the signal without a send type does not turn the message into an event periodic one,
    // while the cyclic signal in Ev does.
    const struct {
        const char* message;
        const char* type;
    } cases[] = {
        { "Mix", "event periodic" }, // cyclic by default, with an event signal
        { "Ev", "event periodic" }, // an event message with a cyclic signal
        { "Ev2", "event" },
        { "Und", "undefined" },
        { "Nm", "NM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const int type = brannock.ComputeMessageSendType(database, *database.FindMessage(c.message), "GenMsgSendType");
        // The name is what gets compared; the number is printed as well when the comparison fails,
        // since several numbers share the name "not available".
        EXPECT_EQ(brannock.GetSendTypeName(type), c.type) << type;
    }
}

TEST_F(SendTypeRulesTest, MissingCycleTimeDefinition)
{
    // With no definition in the file, both kinds of message get a finding about the cycle time: an
    // error for the periodic Fx and a warning for the event message Ev. This differs from a cycle
    // time that is defined and 0, as for Ev2 in the larger file, where an event message gets no
    // such warning.
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kNoCycleTimeDbc, false, kNoCycleTimeValues), "nocycle.dbc"), 0);
    VBrannockSpecifics brannock;
    const std::string text = Findings(database, brannock);
    const std::string fixed
        = "Fx: 106 [Pelm message attribute error] [Message cycle time must be defined for "
          "periodic message.\r\nSet attribute GenMsgCycleTime to value > 0.]";
    const std::string event = "Ev: 31 [Pelm message attribute error] [Message cycle time has no effect for "
                              "non-periodic message.\r\nSet attribute GenMsgCycleTime to 0.]";
    // The order of the two messages is not fixed, so either one may come first. With only two
    // lines, both orders are written out instead of being split and sorted.
    EXPECT_TRUE(text == fixed + "\n" + event || text == event + "\n" + fixed) << text;
}

TEST_F(SendTypeRulesTest, KorvidSendTypesAndNoMaker)
{
    // Korvid reads the same file as Brannock but numbers and names the result its own way. Mix is
    // periodic by default and has an event signal, which gives 2, "Mixed". Its cycle time of 100
    // comes straight from the file, and an unknown attribute name gives 255 instead of a time.
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kRulesDbc, true, kRulesValues), "korvid.dbc"), 0);
    VKorvidSpecifics korvid;
    EXPECT_EQ(korvid.ComputeMessageSendType(database, *database.FindMessage("Mix"), "GenMsgSendType"), 2);
    EXPECT_EQ(korvid.GetSendTypeName(2), "Mixed");
    EXPECT_EQ(korvid.GetMessageCycleTime(database, *database.FindMessage("Mix"), "GenMsgCycleTime"), 100);
    EXPECT_EQ(korvid.GetMessageCycleTime(database, *database.FindMessage("Mix"), "Other"), 255);
    // Event message with an event signal: direct (5).
    EXPECT_EQ(korvid.ComputeMessageSendType(database, *database.FindMessage("Ev2"), "GenMsgSendType"), 5);

    // A maker number of -1 still gives a usable object, not null. Its check finds nothing in a
    // file for which Brannock reports four messages.
    const std::unique_ptr<VOEMSpecificDLL> none = VOEMSpecificDLL::Create(-1);
    EXPECT_EQ(none->GetSendTypeName(255), "No OEM IL support");
    EXPECT_EQ(Findings(database, *none), "");
    // The created object lives only until the end of the expression, so the result of the cast is
    // compared at once and not kept.
    EXPECT_NE(dynamic_cast<VCastellSpecifics*>(VOEMSpecificDLL::Create(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<VBrannockSpecifics*>(VOEMSpecificDLL::Create(2).get()), nullptr);
}

// En: enabled periodic with an ifActive and a cyclic signal, no fast cycle time; EvP: event periodic with
// an ifActive signal and neither cycle nor delay time; Ev1: an event message with a cyclic signal only;
// Diag, Resp and Init are diagnostic and start-up messages, which the check leaves alone; Cas, Cas6, Cas5
// and Cas7f are event messages with signals of send type 7, 6, 5 and 7 (with a fast cycle time only);
// En2: enabled periodic with an event signal only.
const char kMoreRulesDbc[] = R"(BU_: N1 N2
BO_ 10 En: 8 N1
 SG_ EnAct : 0|8@1+ (1,0) [0|255] "" N2
 SG_ EnCy : 8|8@1+ (1,0) [0|255] "" N2
BO_ 11 EvP: 8 N1
 SG_ EvPAct : 0|8@1+ (1,0) [0|255] "" N2
BO_ 12 Ev1: 8 N1
 SG_ Ev1Cy : 0|8@1+ (1,0) [0|255] "" N2
BO_ 13 Diag: 8 N1
 SG_ DiagSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 14 Resp: 8 N1
 SG_ RespSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 15 Init: 8 N1
 SG_ InitSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 16 Cas: 8 N1
 SG_ CasSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 17 Cas6: 8 N1
 SG_ Cas6Sig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 18 Cas5: 8 N1
 SG_ Cas5Sig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 19 Cas7f: 8 N1
 SG_ Cas7fSig : 0|8@1+ (1,0) [0|255] "" N2
BO_ 20 En2: 8 N1
 SG_ En2Ev : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BO_ "GenMsgSendType" INT 0 10;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ BO_ "GenMsgCycleTimeFast" INT 0 10000;
BA_DEF_ BO_ "GenMsgDelayTime" INT 0 1000;
BA_DEF_ BO_ "DiagRequest" INT 0 1;
BA_DEF_ BO_ "DiagResponse" INT 0 1;
BA_DEF_ BO_ "NetworkInitializationCommand" INT 0 1;
BA_DEF_ SG_ "GenSigSendType" INT 0 10;
BA_DEF_DEF_ "GenMsgSendType" 0;
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_DEF_DEF_ "GenMsgCycleTimeFast" 0;
BA_DEF_DEF_ "GenMsgDelayTime" 0;
BA_DEF_DEF_ "DiagRequest" 0;
BA_DEF_DEF_ "DiagResponse" 0;
BA_DEF_DEF_ "NetworkInitializationCommand" 0;
BA_DEF_DEF_ "GenSigSendType" 0;
BA_ "GenMsgSendType" BO_ 10 2;
BA_ "GenSigSendType" SG_ 10 EnAct 5;
BA_ "GenMsgSendType" BO_ 11 5;
BA_ "GenSigSendType" SG_ 11 EvPAct 6;
BA_ "GenMsgSendType" BO_ 12 1;
BA_ "GenMsgDelayTime" BO_ 12 10;
BA_ "GenMsgSendType" BO_ 13 3;
BA_ "DiagRequest" BO_ 13 1;
BA_ "GenMsgSendType" BO_ 14 3;
BA_ "DiagResponse" BO_ 14 1;
BA_ "GenMsgSendType" BO_ 15 3;
BA_ "NetworkInitializationCommand" BO_ 15 1;
BA_ "GenMsgSendType" BO_ 16 1;
BA_ "GenMsgCycleTime" BO_ 16 100;
BA_ "GenMsgCycleTimeFast" BO_ 16 20;
BA_ "GenSigSendType" SG_ 16 CasSig 7;
BA_ "GenMsgSendType" BO_ 17 1;
BA_ "GenSigSendType" SG_ 17 Cas6Sig 6;
BA_ "GenMsgSendType" BO_ 18 1;
BA_ "GenMsgDelayTime" BO_ 18 10;
BA_ "GenSigSendType" SG_ 18 Cas5Sig 5;
BA_ "GenMsgSendType" BO_ 19 1;
BA_ "GenMsgDelayTime" BO_ 19 10;
BA_ "GenMsgCycleTimeFast" BO_ 19 20;
BA_ "GenSigSendType" SG_ 19 Cas7fSig 7;
BA_ "GenMsgSendType" BO_ 20 2;
BA_ "GenMsgCycleTimeFast" BO_ 20 20;
BA_ "GenSigSendType" SG_ 20 En2Ev 1;
)";

// What the check says about enabled periodic, event periodic and event messages, each finding on its
// own; diagnostic and start-up messages get none.
TEST_F(SendTypeRulesTest, BrannockFindingsOfEachSendType)
{
    // In this file a signal without a value line is cyclic, because the default of GenSigSendType
    // is 0 and not 7. This is how EnCy and Ev1Cy come to be cyclic. Diag, Resp and Init have the
    // message send type 3, which earned Und an error in the first test, but their additional
    // attributes keep them out of the list below.
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMoreRulesDbc, "more_rules.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VBrannockSpecifics brannock;
    const std::string caption = " [Pelm message attribute error] [";
    // Each entry is one message with its findings in the order they were added, so that order is
    // checked as well. Cas has a cycle time of 100 and no delay time, and gets a finding for each;
    // Cas7f has a delay of 10 and only the fast cycle time, and gets neither. Signal types 5 and 6
    // are reported as ifActive, 7 as no send type. En has an ifActive signal, so only En2 is told
    // that it lacks one; En2 has a fast cycle time of 20, so only En is told to set it.
    std::vector<std::string> expected = {
        "Cas5: 31" + caption + "Event message should contain signals with send type event.] 31" + caption
            + "Event message should not contain signals with send type cylic, ifActive or no send type.\nCas5Sig "
              "(ifActive)]",
        "Cas6: 31" + caption + "Event message should contain signals with send type event.] 31" + caption
            + "Event message should not contain signals with send type cylic, ifActive or no send type.\nCas6Sig "
              "(ifActive)] 106"
            + caption + "Message delay time must be defined for message with send type event or event periodic.\r\n"
            "Set attribute GenMsgDelayTime to value > 0.]",
        "Cas7f: 31" + caption + "Event message should contain signals with send type event.] 31" + caption
            + "Event message should not contain signals with send type cylic, ifActive or no send type.\nCas7fSig "
              "(no send type)]",
        "Cas: 31" + caption + "Event message should contain signals with send type event.] 31" + caption
            + "Event message should not contain signals with send type cylic, ifActive or no send "
            "type.\nCasSig (no send type)] 31" + caption
            + "Message cycle time has no effect for non-periodic message.\r\nSet attribute GenMsgCycleTime to 0.] 106"
            + caption + "Message delay time must be defined for message with send type event or event periodic.\r\n"
            "Set attribute GenMsgDelayTime to value > 0.]",
        "En: 31" + caption + "EnabledPeriodic message should not contain signals with send type event, cyclic or no "
            "send type.\nEnCy (cyclic)] 106" + caption
            + "Message cycle time \"fast\" must be defined for enabled periodic message.\r\nSet attribute "
              "GenMsgCycleTimeFast to value > 0.]",
        "En2: 31" + caption + "EnabledPeriodic message should contain signals with send type ifActive.] 31"
            + caption + "EnabledPeriodic message should not contain signals with send type event, cyclic or no send "
            "type.\nEn2Ev (event)]",
        "Ev1: 31" + caption + "Event message should contain signals with send type event.] 31" + caption
            + "Event message should not contain signals with send type cylic, ifActive or no send type.\nEv1Cy "
              "(cyclic)]",
        "EvP: 106" + caption + "EventPeriodic message should contain signals with send type event.] 106" + caption
            + "EventPeriodic message should not contain signals with send type ifActive.\nEvPAct (ifActive)] 106"
            + caption + "Message cycle time must be defined for periodic message.\r\nSet attribute GenMsgCycleTime to "
            "value > 0.] 106" + caption
            + "Message delay time must be defined for message with send type event or event periodic.\r\nSet "
              "attribute GenMsgDelayTime to value > 0.]",
    };
    const std::string text = Findings(database, brannock);
    std::vector<std::string> found;
    std::size_t start = 0;
    // As in the first test, a message ends at a bracket with a line break after it, because the
    // findings hold line breaks themselves.
    for (std::size_t end; (end = text.find("]\n", start)) != std::string::npos; start = end + 2)
        found.push_back(text.substr(start, end + 1 - start));
    // No line break follows the last message, so the loop never takes it and the rest of the text
    // is added here.
    found.push_back(text.substr(start));
    // Both lists are sorted the same way, so neither the order in the database nor the order of
    // the entries above matters.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

// The send types and their names: Brannock's own for diagnostic and start-up messages; Castell counts
// send type 7 as spontaneous and fast, 6 as neither, Korvid the other way round.
TEST_F(SendTypeRulesTest, SendTypesAndNamesOfEachMaker)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMoreRulesDbc, "send_types.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VBrannockSpecifics brannock;
    VKorvidSpecifics korvid;
    VCastellSpecifics castell;
    const std::unique_ptr<VOEMSpecificDLL> none = VOEMSpecificDLL::Create(-1);
    // These are computed types, not the values in the file: Cas is an event message with the value
    // 1, while a computed 1 is named "undefined". Cas and Cas7f both have a signal of type 7, but
    // only Cas has a cycle time besides the fast one. Castell therefore counts the signal of Cas
    // as fast and answers 2, "Mixed", and for Cas7f it answers 5, "Direct". With type 6 it is
    // Korvid that answers 2 and Castell that answers 1.
    const struct
    {
        const char* message;
        int brannock, korvid, castell;
    } rows[] = {
        { "Diag", 102, 4, 4 }, // a cyclic signal
        { "Resp", 102, 4, 4 },
        { "Init", 100, 4, 4 },
        { "Cas", 1, 1, 2 },
        { "Cas6", 3, 2, 1 },
        { "Cas5", 3, 2, 5 },
        { "Cas7f", 1, 1, 5 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const VMessageAd& message = *database.FindMessage(row.message);
        EXPECT_EQ(brannock.ComputeMessageSendType(database, message, "GenMsgSendType"), row.brannock);
        EXPECT_EQ(korvid.ComputeMessageSendType(database, message, "GenMsgSendType"), row.korvid);
        EXPECT_EQ(castell.ComputeMessageSendType(database, message, "GenMsgSendType"), row.castell);
        EXPECT_EQ(none->ComputeMessageSendType(database, message, "GenMsgSendType"), 255);
    }
    // Taking the front of an empty list is undefined, so the test stops here if no relation
    // between a node and a sent message was read.
    ASSERT_FALSE(database.GetNodeTxMsgList().empty());
    EXPECT_EQ(none->ComputeRelationSendType(database, *database.GetNodeTxMsgList().front(), "GenMsgSendType"), 255);

    // The position in the list is the send type number. The entries at 0 and 6 lie just outside
    // the named range of 1 to 5 and check its ends.
    const std::vector<std::string> brannockNames = { "not available", "undefined", "event periodic",
        "enabled periodic", "fixed periodic", "event", "not available" };
    const std::vector<std::string> otherNames
        = { "<n.a.>", "Undefined", "Mixed", "FastIfActive", "Periodic", "Direct", "<n.a.>" };
    for (int value = 0; value < 7; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(brannock.GetSendTypeName(value), brannockNames[static_cast<std::size_t>(value)]);
        EXPECT_EQ(none->GetSendTypeName(value), otherNames[static_cast<std::size_t>(value)]);
        EXPECT_EQ(korvid.GetSendTypeName(value), otherNames[static_cast<std::size_t>(value)]);
    }
    // Brannock's special types start at 100, apart from the common ones; 103 is the first number
    // after them and has no name again.
    EXPECT_EQ(brannock.GetSendTypeName(100), "Net init");
    EXPECT_EQ(brannock.GetSendTypeName(101), "NM");
    EXPECT_EQ(brannock.GetSendTypeName(102), "Diag");
    EXPECT_EQ(brannock.GetSendTypeName(103), "not available");
    EXPECT_EQ(none->GetSendTypeName(255), "No OEM IL support");
}

// Rules that hand over a fixed list of findings, or fail.
class ScriptedRules : public VOEMSpecificDLL
{
public:
    // Replaces whatever the list held and ignores both the database and the filter. The findings
    // are copied, so the same object can be run more than once.
    int CheckConsistency(VSgbDatabase&, std::vector<VOemEntry>& entries, const VSgbFilter&) override
    {
        entries = given;
        return answer;
    }
    // The entries point to messages owned by the database, which has to outlive their use.
    std::vector<VOemEntry> given;
    // 0 lets the findings through; the test of a failed check sets -1.
    int answer = 0;
};

// A finding's severity picks its code: up to 8 a warning (31), up to 16 an error (106), below 25 a
// severe one (229), from 25 on a fatal one (244). Severities of 0 and below, and findings without a
// message, are dropped; each message is listed once, in the order of its first finding.
TEST_F(SendTypeRulesTest, FindingsOfTheRulesBySeverity)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kNoCycleTimeDbc, false, kNoCycleTimeValues), "severity.dbc"), 0)
        << ::testing::PrintToString(ui.texts());
    VMessageAd* fx = database.FindMessage("Fx");
    VMessageAd* ev = database.FindMessage("Ev");
    ASSERT_TRUE(fx && ev);
    ScriptedRules rules;
    // The severities sit on both sides of each limit: 8 and 9, 16 and 17, 24 and 25. The dropped
    // entries come first on purpose, so that one of them would disturb the order if it were
    // counted.
    rules.given = {
        { 0, fx, "zero", "dropped" },
        { -4, ev, "negative", "dropped" },
        { 5, nullptr, "nobody", "dropped" },
        { 1, ev, "c1", "t1" },
        { 8, fx, "c8", "t8" },
        { 9, fx, "c9", "t9" },
        { 16, ev, "c16", "t16" },
        { 17, fx, "c17", "t17" },
        { 24, fx, "c24", "t24" },
        { 25, ev, "c25", "t25" },
        { 300, fx, "c300", "t300" },
    };
    // This text is compared without sorting. Ev comes first because its severity 1 is the first
    // entry kept; the earlier entry for Fx has severity 0 and does not give it a place in the
    // list.
    EXPECT_EQ(Findings(database, rules),
        "Ev: 31 [c1] [t1] 106 [c16] [t16] 244 [c25] [t25]\n"
        "Fx: 31 [c8] [t8] 106 [c9] [t9] 229 [c17] [t17] 229 [c24] [t24] 244 [c300] [t300]");
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

// A failed check says so and lists nothing, whatever it handed over.
TEST_F(SendTypeRulesTest, AFailedCheckListsNothing)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, RulesFile(kNoCycleTimeDbc, false, kNoCycleTimeValues), "failed.dbc"), 0)
        << ::testing::PrintToString(ui.texts());
    ScriptedRules rules;
    // Severity 9 would give an error with code 106 if the check succeeded, so an empty result can
    // only come from the failure.
    rules.given = { { 9, database.FindMessage("Fx"), "c9", "t9" } };
    rules.answer = -1;
    EXPECT_EQ(Findings(database, rules), "");
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "OEM consistency check failed!" }));
    // Findings shows only listed messages, so the message itself is asked as well: a finding
    // stored on it without listing it would otherwise go unnoticed.
    EXPECT_TRUE(database.FindMessage("Fx")->GetValidationResult().GetEntries().empty());
}

// The signal and message send type predicates of the two makers that share the rules, over every
// type from -1 to 8: Castell counts 7 as spontaneous, repeated and (with both cycle times) fast.
TEST_F(SendTypeRulesTest, SendTypePredicatesOfKorvidAndCastell)
{
    VKorvidSpecifics korvid;
    VCastellSpecifics castell;
    // Joins the accepted types into one string, so a whole predicate is compared at once: "025"
    // means that it holds for 0, 2 and 5 and for nothing else from -1 to 8. An accepted -1 would
    // show up by its minus sign.
    const auto passing = [](const std::function<bool(int)>& predicate) {
        std::string types;
        for (int type = -1; type <= 8; ++type)
            if (predicate(type))
                types += std::to_string(type);
        return types;
    };
    // Both makers are called through a reference to the Korvid type, and the rows only refer to
    // the two objects above. The columns differ where types 6 and 7 change places, and in the last
    // one: Korvid counts 5 and 6 as fast without a fast cycle time, Castell counts none.
    const struct
    {
        const char* name;
        const VKorvidSpecifics& rules;
        const char* periodic;
        const char* cyclic;
        const char* spontaneous;
        const char* repeated;
        const char* fastWithTimes;
        const char* fastWithoutFastTime;
    } rows[] = {
        { "Korvid", korvid, "025", "0", "123456", "246", "56", "56" },
        { "Castell", castell, "025", "0", "123457", "247", "57", "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const VKorvidSpecifics& rules = row.rules;
        EXPECT_EQ(passing([&](int t) { return rules.IsPeriodicMsgSendType(t); }), row.periodic);
        EXPECT_EQ(passing([&](int t) { return rules.IsCyclicSigSendType(t); }), row.cyclic);
        EXPECT_EQ(passing([&](int t) { return rules.IsSpontaneousSigSendType(t); }), row.spontaneous);
        EXPECT_EQ(passing([&](int t) { return rules.IsRepeatedSigSendType(t); }), row.repeated);
        // The second argument is the cycle time and the third the fast one, so the next line
        // repeats the question with the fast time missing.
        EXPECT_EQ(passing([&](int t) { return rules.IsFastSigSendType(t, 100, 10); }), row.fastWithTimes);
        EXPECT_EQ(passing([&](int t) { return rules.IsFastSigSendType(t, 100, 0); }), row.fastWithoutFastTime);
    }
    // Castell needs both times: a fast time of 10 does not help when the cycle time is 0, and 1 is
    // already enough for each of them.
    EXPECT_FALSE(castell.IsFastSigSendType(5, 0, 10)) << "no cycle time";
    EXPECT_TRUE(castell.IsFastSigSendType(7, 1, 1));
}

} // namespace
} // namespace editor
