// The signal mapping command over a database read from a DBC file, with the node/signal tables laid
// over it by the test provider.
#include "editor/sigmap/sig_map_command.h"
#include "editor/sigmap/sig_map_lines.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace editor {
namespace {

// Runs the signal mapping command over small DBC databases put together from the text blocks
// below, and checks what it offers the dialog, what it writes and what it refuses. Open writes the
// text to a file, lays the node and signal pairs over it and builds the document. Run then starts
// the command with a callback in the dialog's place, which records the offered signals and answers
// OK or Cancel. The tests read messages, relations and attributes back from the document. Two
// further tests check the dialog's lines and columns without a database file.
const std::string kSignalDefinitions = R"(BA_DEF_ SG_ "GenSigSendType" ENUM "Cyclic","Spontaneous";
BA_DEF_ SG_ "GenSigDelayTime" INT 0 100000;
BA_DEF_ SG_ "GenSigMaxAge" INT 0 100000;
BA_DEF_ SG_ "GenSigUpdateTime" INT 0 100000;
)";
// Kept apart so that tests can leave the application type out. A signal's value is an index into
// this list, so 2 selects p.
const std::string kApplicationType = "BA_DEF_ SG_ \"GenSigApplicationType\" ENUM \"A\",\"I\",\"p\",\"S\",\"U\",\"X\";\n";
// One definition per line, because a test below removes a definition by cutting out the line that
// holds its name.
const std::string kMessageDefinitions = R"(BA_DEF_ BO_ "GenMsgCycleTime" INT 0 100000;
BA_DEF_ BO_ "GenMsgSendType" INT 0 100;
BA_DEF_ BO_ "GenMsgDelayTime" INT 0 100000;
)";
// Times here are in milliseconds, while the packer's signals count tenths of one: delay 10, age
// 300 and update time 100 turn up as 100, 3000 and 1000.
const std::string kDefaults = R"(BA_DEF_DEF_ "GenSigSendType" "Cyclic";
BA_DEF_DEF_ "GenSigDelayTime" 10;
BA_DEF_DEF_ "GenSigMaxAge" 300;
BA_DEF_DEF_ "GenSigUpdateTime" 100;
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_DEF_DEF_ "GenMsgSendType" 0;
BA_DEF_DEF_ "GenMsgDelayTime" 0;
)";

// What a node transmits is given to Open separately from the senders in this text: Engine sends
// Carrier, yet tests let Dash transmit Lonely or Late. The node order matters too, since messages
// alike in their timing are numbered by it.
const std::string kNodes = R"(BU_: Engine Brake Dash
BO_ 300 Carrier: 8 Engine
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" Brake
 SG_ Rpm : 8|16@1+ (1,0) [0|65535] "" Brake
 SG_ Lonely : 24|4@1+ (1,0) [0|15] "" Dash
 SG_ Late : 28|3@1+ (1,0) [0|7] "" Dash
)";

// Holds the opened document and the answer for the next run. Open has to come first, because db,
// network and Run all go through the document.
class SignalMapping : public testing::DatabaseFixture
{
protected:
    void TearDown() override
    {
        // The document owns the database and has to go before the base class takes down its part;
        // left to the destructor, it would outlive TearDown.
        document.reset();
        DatabaseFixture::TearDown();
    }
    /// Opens the file with the given transmissions and direct receptions ("node:signal").
    void Open(const std::string& body, const std::vector<std::string>& tx, const std::vector<std::string>& rx)
    {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, "map.dbc");
        const auto ids = IdsOf(path);
        // Turns an entry such as Engine:Speed into a pair of keys, node first and signal second,
        // with the names looked up among the ids of the file just written.
        auto pairs = [&](const std::vector<std::string>& list) {
            std::vector<VNodeSig> rows;
            for (const std::string& entry : list) {
                const auto colon = entry.find(':');
                VNodeSig row;
                row.first = testing::Key(ids.at(entry.substr(0, colon)));
                row.second = testing::Key(ids.at(entry.substr(colon + 1)));
                rows.push_back(row);
            }
            return rows;
        };
        testing::TestTableContent content;
        // A run that is not cancelled adds messages, relations and attribute values, so the tables
        // are opened for writing.
        content.writable = true;
        content.nodeTxSignals = pairs(tx);
        content.nodeRxSignals = pairs(rx);
        auto database = std::make_unique<VSgbDatabase>();
        // A failure returns from Open only, not from the test. The document is set after this
        // check, so a failed open leaves the member as it was.
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    VNetworkAd& network() { return **db().GetNetworkList().begin(); }
    int Run(const std::string& pattern = "sgm#s2#4r_#d")
    {
        // Needs HOME in the environment, since the report file is placed there.
        report = std::filesystem::path(std::getenv("HOME")) / "Units.txt";
        // The callback plays the dialog: it copies the offered signals, sets the name pattern and
        // returns answerOk, where false stands for Cancel. If the command stops before the dialog,
        // the callback is not called and shown keeps its old content.
        return RunSignalMapping(*document, network(), [&](VSigMapSettings& settings) {
            shown = settings.signals;
            settings.namePattern = pattern;
            return answerOk;
        }, report);
    }
    /// Opens the body with the signals of `tx` and `rx` chosen and runs the mapping, which must make
    /// one message: that message (a fatal failure when a step fails).
    void MapIntoOneMessage(const std::string& body, const std::vector<std::string>& tx,
        const std::vector<std::string>& rx, VMessageAd*& message)
    {
        Open(body, tx, rx);
        // The ASSERT macros need a function that returns void, so the message goes out through the
        // reference. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, because a failure here ends
        // only this function.
        ASSERT_EQ(Run(), 1) << ::testing::PrintToString(ui.texts());
        message = NewMessage(1);
        ASSERT_NE(message, nullptr);
    }
    VMessageAd* NewMessage(std::int32_t id)
    {
        // Carrier comes from the file and is skipped by name. Null means that no new message has
        // this identifier, which tests use to show that a run was cancelled or undone.
        for (VMessageAd* m : db().GetMessageList())
            if (m->GetCanId() == id && m->GetName() != "Carrier")
                return m;
        return nullptr;
    }
    double MessageAttribute(VMessageAd& message, const std::string& name, double fallback)
    {
        // The fallback is returned when the definition is missing and also when the message has no
        // value of its own. Tests pass -1, which tells a value that was never stored from a stored
        // one.
        VAttrDefAd* definition = db().FindAttrDefsByName(8, name);
        if (!definition)
            return fallback;
        const VAttrValAd* value = db().FindAttributeValue(*message.GetDbID(), *definition->GetDbID(), NoKey(), NoKey());
        return value ? value->GetNumberValue() : fallback;
    }

    std::unique_ptr<VSgbDatabaseDocument> document;
    // The signals of the last run that reached the callback. Nothing clears them between runs, so
    // a test that expects none after an earlier run has to do it.
    VSigPackSignalList shown;
    // Once set to false it stays so for the rest of the test, and later runs are cancelled as
    // well.
    bool answerOk = true;
    std::filesystem::path report;
};

TEST_F(SignalMapping, ApplicationTypePGivesItsTimings)
{
    // Speed gets index 2, which is p, and Rpm falls back to the default A. Lonely is transmitted
    // but has no reception, so two signals remain.
    Open(kNodes + kSignalDefinitions + kApplicationType + kMessageDefinitions + kDefaults
            + "BA_DEF_DEF_ \"GenSigApplicationType\" \"A\";\nBA_ \"GenSigApplicationType\" SG_ 300 Speed 2;\n",
        { "Engine:Speed", "Engine:Rpm", "Dash:Lonely" }, { "Brake:Speed", "Brake:Rpm" });
    answerOk = false;
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(shown.size(), 2u) << "a signal nobody receives is never mapped";
    const VSigPackSignal* speed = nullptr;
    const VSigPackSignal* rpm = nullptr;
    // Whatever is not Speed lands in rpm, so the check for exactly two signals has to come before
    // this loop.
    for (const VSigPackSignal& s : shown)
        (s.name == "Speed" ? speed : rpm) = &s;
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(speed->period, 100000u);
    EXPECT_EQ(speed->deadline, 500u);
    EXPECT_EQ(speed->delay, 400u);
    EXPECT_EQ(speed->sendType, 1);
    EXPECT_EQ(rpm->period, 1000u) << "type A: the definitions' defaults";
    EXPECT_EQ(rpm->deadline, 3000u);
    EXPECT_EQ(rpm->delay, 100u);
    EXPECT_EQ(NewMessage(1), nullptr) << "Cancel changes nothing";
}

// Each application type gives its own timings (times in tenths of a millisecond); type A the
// definitions' defaults; a type of another letter drops the signal.
TEST_F(SignalMapping, EachApplicationTypeGivesItsTimings)
{
    // Where mapped is false the signal must be absent, and the times and send type of that row are
    // not compared.
    const struct
    {
        const char* letter;
        int index;
        bool mapped;
        std::uint32_t period;
        std::uint32_t deadline;
        std::uint32_t delay;
        int sendType;
    } rows[] = {
        { "A", 0, true, 1000, 3000, 100, 0 },
        { "I", 1, true, 100000, 10000, 5000, 0 },
        { "p", 2, true, 100000, 500, 400, 1 },
        { "S", 3, true, 10000, 2000, 1000, 1 },
        { "U", 4, true, 10000, 1000, 800, 1 },
        { "X", 5, false, 0, 0, 0, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.letter);
        document.reset();
        // Rpm keeps type A in each round. In the round for X it is the one signal left to map, so
        // the callback still runs and shown holds this round's signals instead of the previous
        // ones.
        Open(kNodes + kSignalDefinitions + kApplicationType + kMessageDefinitions + kDefaults
                + "BA_DEF_DEF_ \"GenSigApplicationType\" \"A\";\nBA_ \"GenSigApplicationType\" SG_ 300 Speed "
                + std::to_string(row.index) + ";\n",
            { "Engine:Speed", "Engine:Rpm" }, { "Brake:Speed", "Brake:Rpm" });
        answerOk = false;
        EXPECT_EQ(Run(), 0);
        const VSigPackSignal* speed = nullptr;
        for (const VSigPackSignal& s : shown)
            if (s.name == "Speed")
                speed = &s;
        ASSERT_EQ(speed != nullptr, row.mapped);
        if (!speed)
            continue;
        EXPECT_EQ(speed->period, row.period);
        EXPECT_EQ(speed->deadline, row.deadline);
        EXPECT_EQ(speed->delay, row.delay);
        EXPECT_EQ(speed->sendType, row.sendType);
    }
}

// The packer gets each signal's length in bits, at most 64.
TEST_F(SignalMapping, SignalLengthsAreAtMost64Bits)
{
    // The message has 64 bytes so that the long signals fit: Wide covers bits 8 to 79 and Full
    // bits 80 to 143.
    const std::string body = R"(BU_: Engine Brake
BO_ 300 Carrier: 64 Engine
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" Brake
 SG_ Wide : 8|72@1+ (1,0) [0|0] "" Brake
 SG_ Full : 80|64@1+ (1,0) [0|0] "" Brake
)";
    Open(body + kSignalDefinitions + kMessageDefinitions + kDefaults,
        { "Engine:Speed", "Engine:Wide", "Engine:Full" }, { "Brake:Speed", "Brake:Wide", "Brake:Full" });
    // The database itself keeps all 72 bits, so the 64 expected below comes from the mapping.
    ASSERT_EQ(db().FindSignal("Wide")->GetBitsize(), 72);
    answerOk = false;
    EXPECT_EQ(Run(), 0);
    std::map<std::string, int> lengths;
    for (const VSigPackSignal& s : shown)
        lengths[s.name] = s.length;
    EXPECT_EQ(lengths, (std::map<std::string, int> { { "Full", 64 }, { "Speed", 8 }, { "Wide", 64 } }));
}

TEST_F(SignalMapping, ConverterChoice)
{
    struct Case
    {
        const char* name;
        std::string definitions;
        bool runs;
    };
    // The second set leaves out GenSigDelayTime as well as GenSigMaxAge. That run has to end with
    // a message before the dialog, so no signal is shown.
    const Case cases[] = {
        { "without the application type: flat attributes", kSignalDefinitions, true },
        { "without GenSigMaxAge: no converter", "BA_DEF_ SG_ \"GenSigSendType\" ENUM \"Cyclic\";\n"
                                                 "BA_DEF_ SG_ \"GenSigUpdateTime\" INT 0 100000;\n",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded texts are emptied here and the shown signals at the end of the loop;
        // otherwise the second case would still find the signal of the first.
        ui.clear();
        Open(kNodes + c.definitions + kMessageDefinitions, { "Engine:Speed" }, { "Brake:Speed" });
        answerOk = false;
        Run();
        if (c.runs) {
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_TRUE(ui.texts().empty());
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(ui.texts(), (std::vector<std::string>{ "Cannot convert signal attributes!\nAborting Signal mapping." }));
        }
        document.reset();
        shown.clear();
    }
}

TEST_F(SignalMapping, NothingToMap)
{
    // Dash transmits Lonely, but no reception is given. A signal without receivers is not mapped,
    // so nothing is left and the run ends with the text below.
    Open(kNodes + kSignalDefinitions + kMessageDefinitions, { "Dash:Lonely" }, {});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{ "Keine Signale zum Mappen gefunden!\nAbbruch." }));
}

// A database that lacks one of the three message timing definitions fails the assertion: nothing is
// written.
TEST_F(SignalMapping, EachMissingMessageTimingDefinitionFailsTheAssertion)
{
    for (const char* missing : { "GenMsgCycleTime", "GenMsgSendType", "GenMsgDelayTime" }) {
        SCOPED_TRACE(missing);
        std::string definitions = kMessageDefinitions;
        // Searches for the name in its quotes and cuts from behind the previous line end through
        // this line's own, so the whole definition goes. For the first line rfind finds nothing,
        // and npos + 1 wraps to 0, the start of the text.
        const std::size_t at = definitions.find(std::string("\"") + missing + "\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t begin = definitions.rfind('\n', at) + 1;
        definitions.erase(begin, definitions.find('\n', at) + 1 - begin);
        Open(kNodes + kSignalDefinitions + definitions, { "Engine:Speed" }, { "Brake:Speed" });
        // Counted before the run, because the exception has to leave the database with the
        // messages it was opened with.
        const std::size_t messages = db().GetMessageList().size();
        ui.answer(platform::ui::IDOK);
        EXPECT_THROW(Run(), VSgbAssertException);
        EXPECT_EQ(db().GetMessageList().size(), messages);
    }
}

TEST_F(SignalMapping, WritesMessagesRelationsAndAttributesAsOneStep)
{
    // Speed: deadline 200 ms; Late: deadline 50 ms, so its message comes first and gets identifier 1.
    Open(kNodes + kSignalDefinitions + kMessageDefinitions + kDefaults
            + "BA_ \"GenSigMaxAge\" SG_ 300 Speed 200;\nBA_ \"GenSigMaxAge\" SG_ 300 Late 50;\n"
              "BA_ \"GenSigSendType\" SG_ 300 Late 1;\nBA_ \"GenSigDelayTime\" SG_ 300 Late 30;\n",
        { "Engine:Speed", "Dash:Late" }, { "Brake:Speed", "Engine:Late" });
    // Compared as a difference, so steps already recorded do not matter. Two messages with their
    // relations and attributes must add a single step.
    const std::size_t stepsBefore = TheCommandManager().GetCommands().size();
    EXPECT_EQ(Run(), 2) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(TheCommandManager().GetCommands().size(), stepsBefore + 1) << "one undo step";

    VMessageAd* first = NewMessage(1);
    VMessageAd* second = NewMessage(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Dash is the sender, Engine is cut to four letters by #4r, and 1 is the message's number.
    EXPECT_EQ(first->GetName(), "sgmDash2Engi_1");
    EXPECT_EQ(second->GetName(), "sgmEngine2Brak_2");
    // The 3 bits of Late round up to one byte.
    EXPECT_EQ(first->GetDlc(), 1);
    ASSERT_EQ(first->GetMessageSignals().size(), 1u);
    EXPECT_EQ(first->GetMessageSignals()[0]->GetSignalAd().GetName(), "Late");
    EXPECT_EQ(db().CollectRxNodesOfMessageSignal(*first->GetMessageSignals()[0]).size(), 1u);
    VNodeAd* dash = db().FindNode("Dash");
    EXPECT_NE(db().FindRelationByIds(*dash, *first), nullptr);

    // Late is spontaneous: send type 8, no cycle time; delay 30 ms.
    EXPECT_EQ(MessageAttribute(*first, "GenMsgSendType", -1), 8);
    EXPECT_EQ(MessageAttribute(*first, "GenMsgCycleTime", -1), -1);
    EXPECT_EQ(MessageAttribute(*first, "GenMsgDelayTime", -1), 30);
    // Speed is cyclic: send type 0 is the default and makes no value; cycle 100 ms; delay 10 ms.
    EXPECT_EQ(MessageAttribute(*second, "GenMsgSendType", -1), -1);
    EXPECT_EQ(MessageAttribute(*second, "GenMsgCycleTime", -1), 100);
    EXPECT_EQ(MessageAttribute(*second, "GenMsgDelayTime", -1), 10);

    // The report: one group per sender and send type, tables before and after.
    std::ifstream in(report, std::ios::binary);
    // The stream is binary so that line ends arrive as they were written; text mode could turn the
    // expected \r\n into \n on some platforms.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("(-- Before signal packing ---\r\n"), std::string::npos);
    EXPECT_NE(text.find("--- After signal packing, 1 msgs --)\r\n"), std::string::npos);

    // Undo takes the whole run back.
    TheCommandManager().Undo();
    EXPECT_EQ(NewMessage(1), nullptr);
    EXPECT_EQ(NewMessage(2), nullptr);
}

// Messages are numbered by deadline, then by period; messages alike in both keep their packing order
// (by sender in node order).
TEST_F(SignalMapping, MessagesAreNumberedByDeadlineThenPeriod)
{
    // By default both signals have a deadline of 300 ms and a period of 100 ms, so Engine leads as
    // the first node. A period of 200 ms for Speed puts Dash in front. In the last case Lonely has
    // the longer period but a deadline of 50 ms, so Dash leads only because the deadline is
    // compared first.
    const struct
    {
        const char* name;
        std::string timing;
        const char* first;
        const char* second;
    } cases[] = {
        { "alike", "", "sgmEngine2Brak_1", "sgmDash2Engi_2" },
        { "shorter period first", "BA_ \"GenSigUpdateTime\" SG_ 300 Speed 200;\n", "sgmDash2Engi_1", "sgmEngine2Brak_2" },
        { "shorter deadline first", "BA_ \"GenSigMaxAge\" SG_ 300 Lonely 50;\nBA_ \"GenSigUpdateTime\" SG_ 300 Lonely 200;\n",
            "sgmDash2Engi_1", "sgmEngine2Brak_2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kNodes + kSignalDefinitions + kMessageDefinitions + kDefaults + c.timing, { "Engine:Speed", "Dash:Lonely" },
            { "Brake:Speed", "Engine:Lonely" });
        ASSERT_EQ(Run(), 2) << ::testing::PrintToString(ui.texts());
        ASSERT_NE(NewMessage(1), nullptr);
        ASSERT_NE(NewMessage(2), nullptr);
        EXPECT_EQ(NewMessage(1)->GetName(), c.first);
        EXPECT_EQ(NewMessage(2)->GetName(), c.second);
    }
}

TEST_F(SignalMapping, CycleTimeEqualToTheDefaultCreatesNoValue)
{
    // The second default for GenMsgCycleTime follows the 0 in kDefaults and replaces it. Speed's
    // update time of 100 ms then equals the default, so the message gets no value of its own.
    Open(kNodes + kSignalDefinitions + kMessageDefinitions + kDefaults + "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n",
        { "Engine:Speed" }, { "Brake:Speed" });
    ASSERT_EQ(Run(), 1);
    VMessageAd* message = NewMessage(1);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(MessageAttribute(*message, "GenMsgCycleTime", -1), -1);
}

TEST_F(SignalMapping, DialogLinesMarkUnmappedSignals)
{
    // Engine sends Speed in Carrier; Dash transmits Rpm without any message of its own.
    Open(kNodes + kSignalDefinitions + kMessageDefinitions, { "Engine:Speed", "Dash:Rpm" },
        { "Brake:Speed", "Brake:Rpm" });
    std::vector<std::string> column0, column2;
    std::size_t messages = 0;
    // Calls the command directly instead of through Run, because the lines have to be built from
    // the settings while the callback is running. It returns false, so the run is cancelled.
    RunSignalMapping(*document, network(), [&](VSigMapSettings& settings) {
        // The model gets references to the lines. Holding them by pointer keeps them in place
        // while the vector grows, and declaring them before the model makes them outlive it.
        std::vector<std::unique_ptr<VSigMapSignalLine>> lines;
        VFastListModel model;
        for (const VSigPackSignal& signal : settings.signals) {
            lines.push_back(std::make_unique<VSigMapSignalLine>(signal, db()));
            model.AddLine(*lines.back());
        }
        // Fixes the order before the cells are read. Rpm is expected before Speed although its
        // mark X would sort behind O, so the name decides and not the mark.
        model.ClickColumn(0);
        for (std::size_t i = 0; i < model.Count(); ++i) {
            column0.push_back(model.CellText(static_cast<long>(i), 0));
            column2.push_back(model.CellText(static_cast<long>(i), 2));
        }
        // Checked after the run, where it also catches an empty list, for which the checks of the
        // first line below are skipped.
        messages = settings.nodeTxMessages.size();
        std::vector<std::unique_ptr<VSigMapMessageLine>> messageLines;
        for (VNodeTxMsgAd* relation : settings.nodeTxMessages)
            messageLines.push_back(std::make_unique<VSigMapMessageLine>(*relation));
        if (!messageLines.empty()) {
            EXPECT_EQ(messageLines[0]->Text(0), "Carrier");
            EXPECT_EQ(messageLines[0]->Text(1), "Engine");
            EXPECT_EQ(messageLines[0]->Text(4), "8");
        }
        return false;
    }, std::filesystem::path(std::getenv("HOME")) / "Units.txt");
    EXPECT_EQ(column0, (std::vector<std::string>{ "X Rpm", "O Speed" }));
    EXPECT_EQ(column2, (std::vector<std::string>{ "-", "Carrier" }));
    EXPECT_EQ(messages, 1u);
    EXPECT_EQ(SignalMappingSignalColumns().size(), 7u);
    EXPECT_EQ(SignalMappingMessageColumns().size(), 5u);
}

// The signal lines sort numbers as numbers and texts as texts, each column by its own value.
TEST(SignalMappingLines, EachColumnSortsByItsOwnValue)
{
    // With an empty database the lines find neither node nor message, so column 1 is empty and
    // column 2 shows a dash.
    VSgbDatabase database;
    const auto signal = [](const char* name, std::uint32_t period, std::uint16_t sendType, std::uint32_t deadline,
                            std::uint16_t length) {
        VSigPackSignal s;
        s.name = name;
        s.period = period;
        s.sendType = sendType;
        s.deadline = deadline;
        s.length = length;
        return s;
    };
    // The values are chosen so that number order and text order differ: as texts, 10 and 100 come
    // before 9, 300 before 40 and 5, and 16 before 7 and 8.
    const VSigPackSignal brake = signal("Brake", 9, 0, 300, 8);
    const VSigPackSignal alpha = signal("Alpha", 10, 2, 40, 16);
    const VSigPackSignal clutch = signal("Clutch", 100, 1, 5, 7);
    const VSigMapSignalLine a(brake, database), b(alpha, database), c(clutch, database);
    EXPECT_EQ((std::vector<std::string> { a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5),
                  a.Text(6), a.Text(7) }),
        (std::vector<std::string> { "Brake", "", "-", "9", "0", "300", "8", "" }));

    const struct
    {
        int column;
        std::vector<std::string> ascending;
    } rows[] = {
        { 0, { "Alpha", "Brake", "Clutch" } },
        { 1, { "Alpha", "Clutch", "Brake" } }, // no sender: all equal, the order stays
        { 2, { "Alpha", "Clutch", "Brake" } }, // no message: all equal
        { 3, { "Brake", "Alpha", "Clutch" } }, // 9, 10, 100
        { 4, { "Brake", "Clutch", "Alpha" } },
        { 5, { "Clutch", "Alpha", "Brake" } }, // 5, 40, 300
        { 6, { "Clutch", "Brake", "Alpha" } }, // 7, 8, 16
        { 7, { "Alpha", "Clutch", "Brake" } }, // no such column: the order stays
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.column);
        for (bool ascending : { true, false }) {
            // The lines start as Alpha, Clutch, Brake. The sort is stable, so a column in which
            // they are all equal has to give this order back.
            std::vector<const VSigMapSignalLine*> lines { &b, &c, &a };
            std::stable_sort(lines.begin(), lines.end(), [&](const VSigMapSignalLine* x, const VSigMapSignalLine* y) {
                // Less is told the direction, and equal values must give false both ways. A plain
                // negation for descending order would make equal lines less than each other, which
                // stable_sort does not allow.
                return x->Less(*y, row.column, ascending);
            });
            std::vector<std::string> names;
            for (const VSigMapSignalLine* line : lines)
                names.push_back(line->Text(0));
            std::vector<std::string> expected = row.ascending;
            // Columns 1, 2 and 7 have nothing to tell the lines apart, so the starting order is
            // expected in both directions and not its reverse.
            if (!ascending && row.column != 1 && row.column != 2 && row.column != 7)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << (ascending ? "ascending" : "descending");
        }
    }
}

// The headings and widths of the dialog's two lists, column by column.
TEST(SignalMappingLines, ListsHaveTheirHeadingsAndWidths)
{
    // Reduces the columns to pairs of title and width, so that a whole list is compared at once,
    // its order and length included.
    const auto shown = [](const std::vector<VFastListColumn>& columns) {
        std::vector<std::pair<std::string, int>> out;
        for (const VFastListColumn& column : columns)
            out.emplace_back(column.title, column.width);
        return out;
    };
    using Columns = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(shown(SignalMappingSignalColumns()),
        (Columns { { "Signal Name:", 80 }, { "Node Name:", 60 }, { "Message Name:", 60 },
            { "Cycle Time", 40 }, { "Tx Method", 60 }, { "Max. Age", 40 }, { "Length [Bit]", 40 } }));
    EXPECT_EQ(shown(SignalMappingMessageColumns()),
        (Columns { { "Message Name:", 80 }, { "Node Name:", 60 }, { "Tx Method", 60 }, { "Cycle Time", 40 },
            { "DLC [Byte]", 20 } }));
}

// The message lines of the dialog sort each column by its own value, numbers as numbers.
TEST_F(SignalMapping, MessageLinesSortEachColumnByItsOwnValue)
{
    // The two messages differ in name, sender and length, and further down in cycle time. Only
    // Speed is given as transmitted, yet both messages are expected in the dialog's list.
    const std::string body = R"(BU_: Engine Brake Dash
BO_ 300 Carrier: 4 Engine
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" Brake
BO_ 400 Other: 8 Brake
 SG_ Gear : 0|8@1+ (1,0) [0|255] "" Dash
)";
    Open(body + kSignalDefinitions + kMessageDefinitions + kDefaults, { "Engine:Speed" }, { "Brake:Speed" });
    // Cycle times stored in the rows (no attribute mode).
    for (VMessageAd* message : db().GetMessageList())
        message->GetRow().cycletime.Set(message->GetName() == "Carrier" ? 100 : 20, DBSTATUS_S_OK);
    std::vector<std::vector<std::string>> orders;
    RunSignalMapping(*document, network(), [&](VSigMapSettings& settings) {
        std::vector<std::unique_ptr<VSigMapMessageLine>> lines;
        for (VNodeTxMsgAd* relation : settings.nodeTxMessages)
            lines.push_back(std::make_unique<VSigMapMessageLine>(*relation));
        // The callback returns a bool, so an ASSERT macro cannot be used in it. The size is
        // therefore tested twice: once to report the failure, once to leave before the lines are
        // indexed.
        EXPECT_EQ(lines.size(), 2u);
        if (lines.size() != 2)
            return false;
        // Puts Other first whatever order the settings have, so a column of equal values must give
        // Other, Carrier in both directions.
        if (lines[0]->Text(0) == "Carrier")
            std::swap(lines[0], lines[1]);
        // As text, 100 would sort before 20, so the cycle times show whether the column compares
        // numbers.
        EXPECT_EQ(lines[1]->Text(3), "100");
        EXPECT_EQ(lines[1]->Text(4), "4");
        EXPECT_EQ(lines[1]->Text(5), "");
        // Six columns in two directions give twelve orders, ascending before descending, in the
        // sequence of the expected list below.
        for (int column = 0; column < 6; ++column)
            for (bool ascending : { true, false }) {
                std::vector<const VSigMapMessageLine*> sorted { lines[0].get(), lines[1].get() };
                std::stable_sort(sorted.begin(), sorted.end(), [&](const auto* x, const auto* y) {
                    return x->Less(*y, column, ascending);
                });
                orders.push_back({ sorted[0]->Text(0), sorted[1]->Text(0) });
            }
        return false;
    }, std::filesystem::path(std::getenv("HOME")) / "Units.txt");
    using Order = std::vector<std::string>;
    const Order carrierFirst { "Carrier", "Other" };
    const Order otherFirst { "Other", "Carrier" };
    EXPECT_EQ(orders,
        (std::vector<Order> {
            carrierFirst, otherFirst, // the name
            otherFirst, carrierFirst, // the sender: Brake before Engine
            otherFirst, otherFirst, // the same send type: the order stays
            otherFirst, carrierFirst, // the cycle time: 20 before 100
            carrierFirst, otherFirst, // the DLC: 4 before 8
            otherFirst, otherFirst, // no such column: the order stays
        }));
}

// The start bit of each signal of a message, by the signal's name.
std::map<std::string, int> StartBits(VMessageAd& message)
{
    // Keyed by name, so the expected values do not depend on the order of the signals in the
    // message.
    std::map<std::string, int> starts;
    for (VMessageSignalAd* s : message.GetMessageSignals())
        starts[s->GetSignalAd().GetName()] = s->GetStartBit();
    return starts;
}

// Speed (8 bits), Rpm (16) and Late (3) of one sender and receiver share one message; the layout is
// redone with the short signal first, then the byte, then the word.
TEST_F(SignalMapping, SignalsOfANewMessageAreLaidOutAgain)
{
    VMessageAd* message = nullptr;
    ASSERT_NO_FATAL_FAILURE(MapIntoOneMessage(kNodes + kSignalDefinitions + kMessageDefinitions + kDefaults,
        { "Engine:Speed", "Engine:Rpm", "Engine:Late" }, { "Brake:Speed", "Brake:Rpm", "Brake:Late" },
        message));
    // Late takes byte 0, Speed byte 1 and Rpm bytes 2 and 3, which makes 4 bytes for 27 bits.
    EXPECT_EQ(message->GetDlc(), 4);
    EXPECT_EQ(StartBits(*message), (std::map<std::string, int>{ { "Late", 0 }, { "Rpm", 16 }, { "Speed", 8 } }));
}

// Two bytes of one sender and receiver keep their order in the new layout, after the short signal.
TEST_F(SignalMapping, SignalsOfEqualLengthKeepTheirOrderInTheNewLayout)
{
    const std::string nodes = R"(BU_: Engine Brake Dash
BO_ 300 Carrier: 8 Engine
 SG_ Front : 0|8@1+ (1,0) [0|255] "" Brake
 SG_ Rear : 8|8@1+ (1,0) [0|255] "" Brake
 SG_ Late : 16|3@1+ (1,0) [0|7] "" Brake
)";
    VMessageAd* message = nullptr;
    ASSERT_NO_FATAL_FAILURE(MapIntoOneMessage(nodes + kSignalDefinitions + kMessageDefinitions + kDefaults,
        { "Engine:Front", "Engine:Rear", "Engine:Late" }, { "Brake:Front", "Brake:Rear", "Brake:Late" },
        message));
    // Late leaves 5 bits of byte 0 free, too few for Front, which starts at the next byte. Front
    // and Rear are equally long, so only their original order decides which comes first.
    EXPECT_EQ(StartBits(*message), (std::map<std::string, int> { { "Late", 0 }, { "Front", 8 }, { "Rear", 16 } }));
}

// A word and short signals of one odd byte without whole bytes: the word comes first, the short ones
// after it in the next byte.
TEST_F(SignalMapping, AWordWithShortSignalsOfOneByteLeadsTheNewLayout)
{
    VMessageAd* message = nullptr;
    ASSERT_NO_FATAL_FAILURE(MapIntoOneMessage(kNodes + kSignalDefinitions + kMessageDefinitions + kDefaults,
        { "Engine:Rpm", "Engine:Lonely", "Engine:Late" }, { "Brake:Rpm", "Brake:Lonely", "Brake:Late" },
        message));
    // First fit by ascending length would give Late 0, Lonely 3 and Rpm 8. Here Rpm takes bytes 0
    // and 1, and the short ones share byte 2 with 3 + 4 of its 8 bits, Lonely starting at 16 + 3 =
    // 19.
    EXPECT_EQ(StartBits(*message), (std::map<std::string, int> { { "Rpm", 0 }, { "Late", 16 }, { "Lonely", 19 } }));
}

// A word, two bytes and a short signal that fills one byte: the bytes and the short one would end on
// an odd byte, so the last byte moves behind the word and the word stays on an even byte.
TEST_F(SignalMapping, AnOddByteBesideAWordGoesBehindTheWord)
{
    const std::string nodes = R"(BU_: Engine Brake Dash
BO_ 300 Carrier: 8 Engine
 SG_ Rpm : 0|16@1+ (1,0) [0|65535] "" Brake
 SG_ Front : 16|8@1+ (1,0) [0|255] "" Brake
 SG_ Rear : 24|8@1+ (1,0) [0|255] "" Brake
 SG_ Late : 32|3@1+ (1,0) [0|7] "" Brake
)";
    VMessageAd* message = nullptr;
    ASSERT_NO_FATAL_FAILURE(MapIntoOneMessage(nodes + kSignalDefinitions + kMessageDefinitions + kDefaults,
        { "Engine:Rpm", "Engine:Front", "Engine:Rear", "Engine:Late" },
        { "Brake:Rpm", "Brake:Front", "Brake:Rear", "Brake:Late" }, message));
    // First fit by ascending length would give Late 0, Front 8, Rear 16 and Rpm 24, which is byte
    // 3. With Rear taken out of the way, Rpm starts at bit 16, byte 2, and Rear follows at 16 + 16
    // = 32.
    EXPECT_EQ(StartBits(*message), (std::map<std::string, int> { { "Late", 0 }, { "Front", 8 }, { "Rpm", 16 }, { "Rear", 32 } }));
}

TEST_F(SignalMapping, MoreThan128NodesAreRefused)
{
    // N0 transmits Wide and the other 129 nodes receive it. The 130 nodes are two more than a
    // VSigNodeSet has room for.
    std::string nodes = "BU_:";
    std::string receivers;
    std::vector<std::string> rx;
    for (int i = 0; i < 130; ++i) {
        nodes += " N" + std::to_string(i);
        // N0 is the sender and gets no reception. The comma goes in front of each receiver except
        // the first, N1.
        if (i > 0) {
            receivers += (i > 1 ? "," : "") + std::string("N") + std::to_string(i);
            rx.push_back("N" + std::to_string(i) + ":Wide");
        }
    }
    Open(nodes + "\nBO_ 1 All: 8 N0\n SG_ Wide : 0|8@1+ (1,0) [0|255] \"\" " + receivers + "\n" + kSignalDefinitions
            + kMessageDefinitions,
        { "N0:Wide" }, rx);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(shown.empty()) << "refused before the dialog";
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{
                              "Signal mapping of a network with more than 128 nodes is not possible.\nAborting Signal mapping." }));
}

} // namespace
} // namespace editor
