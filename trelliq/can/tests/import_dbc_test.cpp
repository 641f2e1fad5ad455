// The DBC import: the check-box tree of a file, its tick rule and expansion, opening errors, and the
// import into a port with its sources, channels, sensors, name clashes and one undo step.
#include "trelliq/can/import_can.h"

#include "trelliq/setup/bit_string_model.h"
#include "trelliq/setup/sensor_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "can_test_helpers.h"
#include "displaysim/can_outputs.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/icon.h"
#include "zorov/core/tests/dbc_test_support.h"

using namespace cantest;

namespace {

// Puts the text in the scratch folder and returns the full path. Using a name again targets the
// same path. The name matters to callers, because an unnamed network is shown under its file name
// and some tests check for it.
std::string write(const std::string& name, const std::string& text)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, text);
    return path.string();
}

// Goes through a real file and ImportDbcModel::open, the same way in as for a user's file. An
// exception from open is not caught here, so a text that cannot be opened fails the calling test;
// openError is the helper for expected failures.
vork::RefCountedGuardedPtr<ImportDbcModel> openText(const std::string& text, const std::string& name = "test.dbc")
{
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    model->open(vork::String(write(name, text).c_str()));
    return model;
}

// Turns the outcome into a string that a test can compare: "opened", or the message of the
// vork::Exception. Another type of exception passes through and fails the test, so a refusal has
// to come as a vork::Exception.
std::string openError(const std::string& path)
{
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    try {
        model->open(vork::String(path.c_str()));
    } catch (const vork::Exception& e) {
        return text(e.message());
    }
    return "opened";
}

// The small file shared by many tests, one signal per feature: Rpm and Flag are unscaled, Temp is
// signed and scaled, Gear has value descriptions, Speed is big-endian. DBC marks an extended
// identifier with bit 31, so 2566844672 is 0x98FEF100 and stands for 0x18FEF100. The message Loose
// names no transmitter. Changing this text changes the counts of five signals and three messages
// checked below.
const char* const kSmall = "BU_: Engine Body\n"
                           "BO_ 256 Engine1: 8 Engine\n"
                           " SG_ Rpm : 0|16@1+ (1,0) [0|8000] \"rpm\" Body\n"
                           " SG_ Temp : 16|8@1- (0.5,-40) [-40|100] \"degC\" Body\n"
                           " SG_ Gear : 24|4@1+ (1,0) [0|8] \"\" Body\n"
                           "BO_ 2566844672 Ext: 8 Body\n"
                           " SG_ Speed : 7|16@0+ (1,0) [0|0] \"km/h\" Engine\n"
                           "BO_ 300 Loose: 2\n"
                           " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Engine\n"
                           "CM_ SG_ 256 Rpm \"Engine speed\";\n"
                           "VAL_ 256 Gear 0 \"Neutral\" 1 \"First\" ;\n";

// Finds a direct child by its shown text and gives nullptr if there is none, so callers assert the
// result before they go further down. The pointer belongs to the tree and must not be kept once
// another file is opened, since that replaces the lines.
ImportDbcTreeNode* child(ImportDbcTreeNode* node, const std::string& name)
{
    for (const auto& c : node->children)
        if (text(c->value.name) == name)
            return c.get();
    return nullptr;
}

// Gives the shown texts in tree order, so comparing the result checks the sorting as well as the
// names.
std::vector<std::string> childNames(ImportDbcTreeNode* node)
{
    std::vector<std::string> names;
    for (const auto& c : node->children)
        names.push_back(text(c->value.name));
    return names;
}

// Fixture that runs whole imports and keeps what they report. Questions and progress add up over
// several runs, so a test that runs twice clears the questions in between; refusals and the
// cancelled flag are replaced by each run.
class DbcImport : public ::testing::Test, public CanDocument
{
protected:
    /// Runs an import of the model's selection into a port, answering clashes with the answers in
    /// order (and recording the questions).
    void import(ImportDbcModel& model, int port, std::vector<ResolveDuplicateResult> answers = {})
    {
        ImportTask task;
        task.title = vork::String("Import CAN");
        task.setup = &setup();
        // The callback stands in for the dialog about a name clash. It records "name -> suggested
        // name" for each question, then hands out the prepared answers from the front.
        ImportDbc importer(model, port, task, [&](const ResolveDuplicateOptions& o) {
            questions.push_back(text(o.name) + " -> " + text(o.suggestedName));
            // With no answer left the import is cancelled. A question that a test did not foresee
            // therefore shows up as a cancelled run and an extra entry in the questions.
            if (answers.empty())
                return ResolveDuplicateResult { kDuplicateCancel, false };
            // Copied before the erase, which destroys the front element and moves the others up.
            ResolveDuplicateResult r = answers.front();
            answers.erase(answers.begin());
            return r;
        });
        // Connected before run, because the progress is reported while the import works.
        importer.progress.connect(static_cast<const vork::GuardedObject*>(nullptr), [&](double f) { progress.push_back(f); });
        importer.run();
        // The importer is local to this helper, so its results are copied into the fixture before
        // it goes out of scope.
        cancelled = importer.wasCancelled();
        refused = importer.refusals();
    }
    std::vector<std::string> questions;
    std::vector<ImportCan::Refusal> refused;
    std::vector<double> progress;
    bool cancelled = false;
};

TEST(ImportClash, EachOfferedAnswerGivesItsChoice)
{
    platform::ui::ScriptedUi ui;
    ResolveDuplicateOptions options;
    options.title = vork::String("Import");
    options.message = vork::String("RPM exists");
    options.name = vork::String("RPM");
    options.suggestedName = vork::String("RPM (1)");
    // The first dialog serves two ends: -1 belongs to no button and must count as Cancel, and the
    // dialog's recorded buttons give the ids for the cases below, so the test does not rely on
    // fixed id numbers.
    ui.answer(-1);
    EXPECT_EQ(ImportCan::defaultResolveDuplicate(options).choice, kDuplicateCancel) << "an unknown answer";
    ASSERT_EQ(ui.dialogs().size(), 1u);
    // Kept as a copy, since each further question adds to the recorded dialogs and could move the
    // first one.
    const std::vector<platform::ui::TaskDialogButton> buttons = ui.dialogs()[0].buttons;
    EXPECT_NE(ui.dialogs()[0].text.find("RPM exists"), std::string::npos);
    struct Case
    {
        const char* label;
        std::int32_t choice;
    };
    const Case cases[] = { { "Replace the item", kDuplicateReplace }, { "Keep the existing item", kDuplicateKeep },
        { "Skip this item", kDuplicateSkip }, { "Cancel", kDuplicateCancel } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The id 0 stands for "no button found". The rfind with position 0 is a prefix test,
        // needed because a label can go on after the part given here: the Keep button also names
        // the suggested item.
        int id = 0;
        for (const platform::ui::TaskDialogButton& button : buttons)
            if (button.label.rfind(c.label, 0) == 0)
                id = button.id;
        ASSERT_NE(id, 0) << "offered";
        ui.answer(id);
        EXPECT_EQ(ImportCan::defaultResolveDuplicate(options).choice, c.choice);
    }
    for (const platform::ui::TaskDialogButton& button : buttons)
        if (button.label.rfind("Keep the existing item", 0) == 0)
            EXPECT_NE(button.label.find("\"RPM (1)\""), std::string::npos) << "names the new item";
    // The ids come from the first dialog and the default from the last, so this also relies on
    // each dialog numbering its buttons alike.
    EXPECT_EQ(ui.dialogs().back().defaultButton, buttons.back().id) << "Cancel is the default";
}

} // namespace

TEST(ImportDbcTree, FillSortsAndNamesLines)
{
    // The tree has four levels under the root's single network: network, transmitting node,
    // message, signal. Each level is sorted by text, not by file order: the file lists Rpm, Temp,
    // Gear and the tree shows Gear, Rpm, Temp. A message without a transmitter goes under a line
    // made for that purpose.
    auto model = openText(kSmall);
    ImportDbcTreeNode* root = model->root().get();
    ASSERT_EQ(root->children.size(), 1u);
    ImportDbcTreeNode* network = root->children[0].get();
    EXPECT_EQ(text(network->value.name), "test.dbc") << "an unnamed network shows the file name";
    EXPECT_EQ(childNames(network), (std::vector<std::string> { "Body", "Engine", "No Tx Node Assigned" }));
    ImportDbcTreeNode* body = child(network, "Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(childNames(body), (std::vector<std::string> { "Ext (0x18FEF100)" }));
    ImportDbcTreeNode* engine1 = child(child(network, "Engine"), "Engine1 (0x100)");
    ASSERT_TRUE(engine1);
    EXPECT_EQ(childNames(engine1), (std::vector<std::string> { "Gear", "Rpm", "Temp" }));
    EXPECT_EQ(text(child(engine1, "Rpm")->value.secondText), "Engine speed");
    // Engine1 has three signals, Ext and Loose have one each: 3 + 1 + 1 = 5.
    EXPECT_EQ(model->signalLineCount(), 5);
    EXPECT_EQ(model->messageLineCount(), 3);
    EXPECT_TRUE(model->isExpanded(model->indexOf(engine1))) << "a small file shows its signals";
    EXPECT_EQ(model->flags(model->indexOf(engine1)) & vork::ItemCheckable, unsigned(vork::ItemCheckable));
    EXPECT_EQ(text(model->text(model->indexOf(engine1), vork::RoleDisplay)), "Engine1 (0x100)");

    // Another file replaces the lines; a file that fails keeps them and the path moves on.
    model->open(vork::String(write("second.dbc", "BO_ 1 M: 8 N\n").c_str()));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(text(model->root()->children[0]->value.name), "second.dbc");
    EXPECT_THROW(model->open(vork::String(write("empty.dbc", "").c_str())), vork::Exception);
    EXPECT_EQ(model->rowCount(), 1);
    // The message of second.dbc has no signals. A zero here shows that the five of the first file
    // are gone and that the failed opening did not change the count either.
    EXPECT_EQ(model->signalLineCount(), 0);
    EXPECT_TRUE(text(model->path()).find("empty.dbc") != std::string::npos);
}

// The placeholders of a file, in whatever word it spells them: the dummy node is the default node,
// and the message of signals without a message, which no frame carries, has no line.
TEST(ImportDbcTree, PlaceholdersOfAnyWordAreTheDefaultNodeAndNoFrame)
{
    // The identifier 3221225472 is 0xC0000000, with bits 31 and 30 set, and belongs to the message
    // that only collects signals without a frame. It and its signal Spare are left out of both
    // counts, so two messages and two signals remain. Loose is sent by the dummy node and so
    // appears under "Default Node", with 300 shown as 0x12C.
    const std::string text = "BU_: Engine Korvid__XXX\n"
                             "BO_ 256 Engine1: 8 Engine\n SG_ Rpm : 0|16@1+ (1,0) [0|8000] \"rpm\" Korvid__XXX\n"
                             "BO_ 300 Loose: 8 Korvid__XXX\n SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Engine\n"
                             "BO_ 3221225472 KORVID__INDEPENDENT_SIG_MSG: 0 Korvid__XXX\n"
                             " SG_ Spare : 0|8@1+ (1,0) [0|255] \"\" Korvid__XXX\n";
    // The same text is tried with three words in the placeholders, so a check for one fixed
    // spelling would fail in at least two rounds.
    for (const auto& [node, upper] : { std::pair { "Korvid", "KORVID" }, std::pair { "Zeta", "ZETA" }, std::pair { "Qwil", "QWIL" } }) {
        SCOPED_TRACE(node);
        auto model = openText(zorov_test::placeholdersInWord(text, node, upper));
        ImportDbcTreeNode* network = model->root()->children[0].get();
        EXPECT_EQ(childNames(network), (std::vector<std::string> { "Default Node", "Engine" }));
        ASSERT_TRUE(child(network, "Default Node"));
        EXPECT_EQ(childNames(child(network, "Default Node")), (std::vector<std::string> { "Loose (0x12C)" }));
        EXPECT_EQ(model->messageLineCount(), 2);
        EXPECT_EQ(model->signalLineCount(), 2);
    }
}

TEST(ImportDbcTree, EachLineShowsTheIconOfItsKind)
{
    auto model = openText(kSmall);
    ImportDbcTreeNode* network = model->root()->children[0].get();
    ImportDbcTreeNode* engine = child(network, "Engine");
    ASSERT_TRUE(engine);
    ImportDbcTreeNode* message = child(engine, "Engine1 (0x100)");
    ASSERT_TRUE(message);
    ImportDbcTreeNode* signal = child(message, "Rpm");
    ASSERT_TRUE(signal);
    // One line from each level of the tree, with the icon that its level must show.
    const std::pair<ImportDbcTreeNode*, const char*> lines[] = { { network, "can-bus.png" },
        { engine, "can-node.png" }, { message, "can-message.png" }, { signal, "can-signal.png" } };
    for (const auto& [line, icon] : lines) {
        SCOPED_TRACE(icon);
        vork::gui::wx::Icon shown;
        ASSERT_TRUE(model->data(model->indexOf(line), vork::RoleIcon).getIcon(shown));
        EXPECT_EQ(text(shown.name()), icon);
    }
}

TEST(ImportDbcTree, LinesSortAsUtf16TextDoes)
{
    // Characters above U+FFFF are pairs of surrogates in UTF-16: they sort below U+FFFD, among
    // themselves by their high and then their low surrogate.
    const char* const u10000 = "\xF0\x90\x80\x80";
    const char* const u1F600 = "\xF0\x9F\x98\x80";
    const char* const u1F601 = "\xF0\x9F\x98\x81";
    const char* const uFFFD = "\xEF\xBF\xBD";
    // Given out of order on purpose. The two names that differ only in their low surrogate end in
    // the same letter, so nothing but that surrogate can decide between them.
    const std::vector<std::string> nodes { std::string(uFFFD) + "y", std::string(u1F601) + "x", "Zeta",
        std::string(u1F600) + "x", std::string(u10000) + "a", "Alpha" };
    std::string dbc = "BU_:";
    for (const std::string& n : nodes)
        dbc += " " + n;
    dbc += "\n";
    // Gives each node one message of its own, with identifiers counting from 1, so that each node
    // has something to show in the tree.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        dbc += "BO_ " + std::to_string(i + 1) + " M" + std::to_string(i) + ": 8 " + nodes[i] + "\n";
    auto model = openText(dbc);
    ImportDbcTreeNode* network = model->root()->children[0].get();
    // In UTF-16 the order is U+10000 (D800 DC00), U+1F600 (D83D DE00), U+1F601 (D83D DE01),
    // U+FFFD. Comparing the UTF-8 bytes would put U+FFFD, which starts with EF, before the others,
    // which start with F0, so a plain byte comparison fails here.
    EXPECT_EQ(childNames(network),
        (std::vector<std::string> { "Alpha", "Zeta", std::string(u10000) + "a", std::string(u1F600) + "x",
            std::string(u1F601) + "x", std::string(uFFFD) + "y" }));
}

TEST(ImportDbcTree, NamesEitherSideOfTheSurrogateRangeSortInUtf16Order)
{
    // Each row: the name that comes first, the one after it; both are tried in either file order.
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
    };
    // The rows sit on the borders of the surrogate range. U+10FFFF is DBFF DFFF and so still sorts
    // below U+E000, although its UTF-8 form starts with the larger byte F4. U+103FF is D800 DFFF
    // and U+10400 is D801 DC00, so there the high surrogate decides although the low one falls. A
    // name that is the beginning of a longer one comes first.
    const Case cases[] = {
        { "U+D7FF before U+10000", "\xED\x9F\xBF", "\xF0\x90\x80\x80" },
        { "U+D7FF U+E000 before U+10000", "\xED\x9F\xBF\xEE\x80\x80", "\xF0\x90\x80\x80" },
        { "U+10000 before U+E000", "\xF0\x90\x80\x80", "\xEE\x80\x80" },
        { "U+10000 before U+10001", "\xF0\x90\x80\x80", "\xF0\x90\x80\x81" },
        { "U+103FF before U+10400", "\xF0\x90\x8F\xBF", "\xF0\x90\x90\x80" },
        { "U+FFFF before a longer U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBF\xEF\xBF\xBF" },
        { "U+10FFFF before U+E000", "\xF4\x8F\xBF\xBF", "\xEE\x80\x80" },
        { "U+10FFFF before U+FFFF", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF" },
        { "after U+FFFF, U+10000 before U+E000", "\xEF\xBF\xBF\xF0\x90\x80\x80", "\xEF\xBF\xBF\xEE\x80\x80" },
        { "plain ASCII before U+0100", "Z", "\xC4\x80" },
    };
    for (const Case& c : cases) {
        // With both file orders tried, a sort that merely left the lines as they were would fail
        // one of the two rounds.
        for (bool reversed : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed in the file" : ""));
            // The common letter n moves the difference to the second character, so the comparison
            // has to pass an equal part first.
            const std::string a = std::string("n") + c.first;
            const std::string b = std::string("n") + c.second;
            const std::string& inFileFirst = reversed ? b : a;
            const std::string& inFileSecond = reversed ? a : b;
            const std::string dbc = "BU_: " + inFileFirst + " " + inFileSecond + "\n" + "BO_ 1 M0: 8 " + inFileFirst
                + "\n" + "BO_ 2 M1: 8 " + inFileSecond + "\n";
            auto model = openText(dbc);
            EXPECT_EQ(childNames(model->root()->children[0].get()), (std::vector<std::string> { a, b }));
        }
    }
}

// Lines of the same text keep the order of the file: a protected database shows messages by name only.
TEST(ImportDbcTree, LinesOfTheSameTextKeepTheFileOrder)
{
    // Both directions are needed: with rising identifiers alone, a sort that broke ties by
    // identifier would pass too. In the falling round the expected order is 100, 300, 200.
    for (bool reversed : { false, true }) {
        SCOPED_TRACE(reversed ? "ids falling" : "ids rising");
        const char* const first = reversed ? "300" : "200";
        const char* const second = reversed ? "200" : "300";
        const std::string dbc = std::string("BU_: Engine\n") + "BO_ " + first + " Same: 8 Engine\n" + "BO_ 100 Other: 8 Engine\n"
            + "BO_ " + second + " Same: 8 Engine\n";
        vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
        // The database is set directly, without a file, because the second argument is what makes
        // the model show messages by name only. Without the identifiers in the text, both lines
        // read "Same" and are equal to the sort.
        model->setDatabase(sdbapi::readDbc(dbc, false), true);
        ImportDbcTreeNode* engine = child(model->root()->children[0].get(), "Engine");
        ASSERT_TRUE(engine);
        ASSERT_EQ(childNames(engine), (std::vector<std::string> { "Other", "Same", "Same" }));
        std::vector<std::uint32_t> ids;
        for (const auto& line : engine->children)
            ids.push_back(static_cast<sdbapi::SDBFrame*>(line->value.object.get())->canId());
        EXPECT_EQ(ids, (std::vector<std::uint32_t> { 100, std::uint32_t(std::stoul(first)), std::uint32_t(std::stoul(second)) }));
    }
}

TEST(ImportDbcTree, TicksSpreadAndSelectTheDatabase)
{
    auto model = openText(kSmall);
    ImportDbcTreeNode* network = model->root()->children[0].get();
    ImportDbcTreeNode* engine = child(network, "Engine");
    ImportDbcTreeNode* message = child(engine, "Engine1 (0x100)");
    ImportDbcTreeNode* rpm = child(message, "Rpm");
    const vork::ModelIndex rpmIndex = model->indexOf(rpm);
    // Check states are 0 for unticked, 1 for ticked and 2 for partly ticked. Unticking one of the
    // three signals of Engine1 must reach upward through message, node and network, which all
    // become 2.
    ASSERT_TRUE(model->setData(rpmIndex, vork::RoleCheckState, vork::Variant(std::int32_t(0))));
    EXPECT_EQ(model->data(rpmIndex, vork::RoleCheckState).toInt(), 0);
    EXPECT_EQ(message->value.checkState, 2);
    EXPECT_EQ(engine->value.checkState, 2);
    EXPECT_EQ(network->value.checkState, 2);
    // Each line holds the database object it stands for. The tick must reach that object too,
    // because the selection in the database is what tells which signals are wanted. The frame is
    // partly selected since Gear and Temp are still chosen.
    auto* rpmSignal = static_cast<sdbapi::SDBSignal*>(rpm->value.object.get());
    EXPECT_FALSE(rpmSignal->isSelected());
    EXPECT_EQ(rpmSignal->frame()->selectionState(), sdbapi::kPartlySelected);

    model->setData(rpmIndex, vork::RoleCheckState, vork::Variant(std::int32_t(1)));
    EXPECT_EQ(message->value.checkState, 1);
    EXPECT_EQ(network->value.checkState, 1);
    EXPECT_TRUE(rpmSignal->isSelected());

    // Ticking a partly ticked network ticks everything below; unticking it deselects its objects.
    model->setData(rpmIndex, vork::RoleCheckState, vork::Variant(std::int32_t(0)));
    // The network is in state 2 at this point, because Rpm was unticked just before. Setting it to
    // 1 must therefore bring Rpm back, not just change the network's own mark.
    model->setData(model->indexOf(network), vork::RoleCheckState, vork::Variant(std::int32_t(1)));
    EXPECT_EQ(rpm->value.checkState, 1);
    model->setData(model->indexOf(network), vork::RoleCheckState, vork::Variant(std::int32_t(0)));
    EXPECT_FALSE(model->database()->networkAt(0)->anySelected());
    EXPECT_EQ(model->database()->selectionState(), sdbapi::kNoneSelected);
}

TEST(ImportDbcTree, LargeFilesShowMessagesClosed)
{
    struct Case
    {
        const char* name;
        int messages;
        int signalsPerMessage;
        bool expanded;
    };
    // The rows sit on both limits: messages open their signals with at most 4 messages and at most
    // 23 signals. Four messages of 5 signals make 20 and stay open; five messages close with a
    // single signal each; one message closes at 24.
    const Case cases[] = {
        { "4 messages of 5 signals", 4, 5, true },
        { "5 messages", 5, 1, false },
        { "one message of 24 signals", 1, 24, false },
        { "one message of 23 signals", 1, 23, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dbc;
        for (int m = 0; m < c.messages; ++m) {
            dbc += "BO_ " + std::to_string(100 + m) + " M" + std::to_string(m) + ": 8 N\n";
            for (int s = 0; s < c.signalsPerMessage; ++s)
                dbc += " SG_ S" + std::to_string(m) + "_" + std::to_string(s) + " : 0|1@1+ (1,0) [0|1] \"\" X\n";
        }
        auto model = openText(dbc);
        // The path is network, the single node N, then its first message. Only messages are closed
        // in a large file; the node above stays open, so the messages themselves can still be
        // seen.
        ImportDbcTreeNode* message = model->root()->children[0]->children[0]->children[0].get();
        EXPECT_EQ(model->isExpanded(model->indexOf(message)), c.expanded);
        EXPECT_TRUE(model->isExpanded(model->indexOf(message->parent)));
    }
}

TEST(ImportDbcTree, OpeningErrors)
{
    // Two outcomes are kept apart: a text that can be read but holds no message gives the "no
    // networks" message, while a text that breaks off inside a quoted string, or a path that
    // cannot be read, gives the general one.
    EXPECT_EQ(openError(write("empty.dbc", "")), "No CAN networks present in this file.");
    EXPECT_EQ(openError(write("other.txt", "just some text\nwith lines\n")), "No CAN networks present in this file.");
    EXPECT_EQ(openError(write("open.dbc", "BO_ 1 M: 8 N\nCM_ \"never closed\n")), "Error opening file");
    EXPECT_EQ(openError((qor::testing::scratchFolder() / "missing.dbc").string()), "Error opening file");
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        qor::testing::Deadline deadline(5000, name);
        EXPECT_EQ(openError(path.string()), "Error opening file");
    }
}

// A store file holding a protected CAN item is refused unread; any other store file is read as text,
// which holds no network.
TEST(ImportDbcTree, AStoreFileIsRefusedOnlyWhenItHoldsAProtectedItem)
{
    for (bool withProtected : { true, false }) {
        SCOPED_TRACE(withProtected ? "protected" : "plain");
        const std::filesystem::path path
            = qor::testing::scratchFolder() / (withProtected ? "protected.store" : "plain.store");
        {
            Calbrin5::Session session;
            StoreItem* root = CBX_getRoot(session.handle());
            // The two files differ in nothing but the type of this single item, so the different
            // messages can come from no other cause. The block around it ends the session before
            // the file is opened for import.
            ASSERT_TRUE(Calbrin5::appendItem(root, withProtected ? TID_QOR_PROTECTED_CAN : TID_OUTPUT));
            const std::u16string wide = path.u16string();
            ASSERT_TRUE(session.save(Calbrin5::pathParams(wide.c_str())).ok());
        }
        EXPECT_EQ(openError(path.string()),
            withProtected ? "Error opening file" : "No CAN networks present in this file.");
    }
}

TEST_F(DbcImport, AReciprocalUnitGivesAReciprocalSensorAndLosesItsMark)
{
    // Period and Pace have the same unit, and only Period carries the mark "__r_" in front of it.
    // Pace is the control: it shows that the flag comes from the mark and not from the unit "s".
    auto model = openText("BU_: Engine Body\n"
                          "BO_ 400 Timing: 8 Engine\n"
                          " SG_ Period : 0|16@1+ (0.1,0) [0|100] \"__r_s\" Body\n"
                          " SG_ Pace : 16|16@1+ (0.5,0) [0|100] \"s\" Body\n");
    import(*model, 0);
    SetupItemPtr period = output("Period");
    SetupItemPtr pace = output("Pace");
    ASSERT_TRUE(period && pace);
    EXPECT_EQ(text(period->getString(VID_UNITS)), "s");
    EXPECT_EQ(text(pace->getString(VID_UNITS)), "s");
    // Reference key 65 of a channel leads to its sensor and key 1 to its source; the tests below
    // use both numbers.
    SetupItemPtr reciprocal = period->getReference(65);
    SetupItemPtr plain = pace->getReference(65);
    ASSERT_TRUE(reciprocal && plain);
    EXPECT_EQ(reciprocal->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 1);
    // The factor is stored as the file gives it, 0.1. The reciprocal is expressed by the flag
    // alone, not by inverting the multiplier.
    EXPECT_DOUBLE_EQ(reciprocal->getValueT<double>(VID_MULTIPLIER, 0), 0.1);
    EXPECT_EQ(plain->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 0);
}

TEST_F(DbcImport, SignalsBecomeSourcesAndChannels)
{
    auto model = openText(kSmall);
    import(*model, 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(lastUndo(), "Import CAN data");
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    SetupItemPtr rpmSource = source("Rpm");
    ASSERT_TRUE(rpmSource);
    EXPECT_EQ(setup().canPortOf(*rpmSource), 0);
    EXPECT_EQ(text(rpmSource->getString(VID_COMMENT)), "Engine speed");
    EXPECT_EQ(rpmSource->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x100 << 5);
    // The stored value 1 means little-endian and 0 big-endian. Reading with a default of 9, which
    // is neither, makes a missing value fail.
    EXPECT_EQ(rpmSource->getValueT<std::uint8_t>(VID_BOOL, 9), 1);
    EXPECT_EQ(rpmSource->getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0), 16);
    EXPECT_EQ(rpmSource->getValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 9), kDbcUnsigned);
    // An older form of the layout is stored beside the exact one, with a bit for each byte used
    // here: Rpm fills bytes 0 and 1, which gives 1 + 2 = 3.
    EXPECT_EQ(rpmSource->getValueT<std::uint8_t>(VID_CANMASK, 0), 3);

    // Plain signals share the x1 scalar; scaled ones get a sensor of their own.
    SetupItemPtr rpm = output("Rpm");
    SetupItemPtr flag = output("Flag");
    ASSERT_TRUE(rpm && flag);
    EXPECT_EQ(rpm->getReference(1), rpmSource);
    EXPECT_EQ(text(rpm->getReference(65)->name()), "x1 scalar");
    // Comparing the items, not their names, proves that both channels use one shared sensor.
    // Editing that sensor would change both channels.
    EXPECT_EQ(rpm->getReference(65), flag->getReference(65));
    EXPECT_EQ(text(rpm->getString(VID_UNITS)), "rpm");
    SetupItemPtr temp = output("Temp");
    ASSERT_TRUE(temp);
    SetupItemPtr tempSensor = temp->getReference(65);
    EXPECT_DOUBLE_EQ(tempSensor->getValueT<double>(VID_MULTIPLIER, 0), 0.5);
    EXPECT_DOUBLE_EQ(tempSensor->getValueT<double>(VID_OFFSET, 0), -40);
    EXPECT_EQ(source("Temp")->getValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 9), kDbcSigned);

    // Value descriptions: a text channel and a ":Value" channel on one source.
    SetupItemPtr gear = output("Gear");
    SetupItemPtr gearValue = output("Gear:Value");
    ASSERT_TRUE(gear && gearValue);
    // One source feeds both channels. The output type tells them apart, 2 for text and 1 for
    // number, and they are linked both ways: key 98 leads from the text to its number, key 100
    // back.
    EXPECT_EQ(gear->getReference(1), gearValue->getReference(1));
    EXPECT_EQ(gear->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 2);
    for (const SetupItemPtr& number : { rpm, flag, temp, gearValue }) {
        SCOPED_TRACE(text(number->name()));
        EXPECT_EQ(number->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1) << "a number channel";
    }
    EXPECT_EQ(gear->xrefTarget(98), gearValue);
    EXPECT_EQ(gearValue->xrefTarget(100), gear);
    SetupItemPtr table = gear->getReference(65);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tid(), TID_BIT_STRING);
    ASSERT_EQ(table->childCount(TID_GROUP), 2);
    std::string first;
    // The entries stand in the order of the file's VAL_ line, so index 1 is raw value 1 with the
    // text "First".
    table->childItem(TID_GROUP, 1)->getString(VID_VARSTR, first);
    EXPECT_EQ(first, "First");
    EXPECT_EQ(table->childItem(TID_GROUP, 1)->getValueT<std::uint32_t>(VID_LONG_BITMASK, 0), 1u);

    // Big endian MSB 7 of a 16-bit signal is stored with start bit 8; the extended id keeps bit 29.
    SetupItemPtr speed = source("Speed");
    ASSERT_TRUE(speed);
    // The signal runs from bit 7 down to bit 0 in byte 0 and then from bit 15 down to bit 8 in
    // byte 1, so its lowest bit is 8. What is stored is that lowest bit, not the start bit written
    // in the file.
    EXPECT_EQ(speed->getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0), 8);
    EXPECT_EQ(speed->getValueT<std::uint8_t>(VID_BOOL, 9), 0);
    EXPECT_EQ(canid::readOutput(*speed, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT), 0x38FEF100u);

    // A single undo must take away sources, channels and sensors together, as the import is
    // recorded as one step.
    undo();
    EXPECT_FALSE(source("Rpm"));
    EXPECT_FALSE(output("Gear:Value"));
}

// Every channel of a file with value descriptions, scaling, units, an extended identifier and
// big-endian signals, as the file gives it (written from the file by hand). A described signal gives a
// text channel over its raw values and a ":Value" number in the signal's own scale and unit.
TEST_F(DbcImport, EveryChannelOfAFileHasItsKindScaleUnitAndDescriptions)
{
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    model->open(vork::String(QOR_TEST_DATA "/scaled_tables.dbc"));
    // Only the growth is compared, so channels that a new setup already has do not matter.
    const int before = top().childCount(TID_OUTPUT);
    import(*model, 0);
    ASSERT_FALSE(cancelled);

    // The numbers are the stored output types, which lets the loop compare the field with the kind
    // directly.
    enum Kind { Number = 1, Text = 2 };
    // One row for each channel the file must give. The factor, offset and unit are checked for
    // numbers only; the zeros in the text rows are fillers that the loop never reads.
    struct Expected
    {
        const char* name;
        Kind kind;
        const char* source;
        double factor, offset; // of the number's sensor (1, 0: the shared x1 scalar)
        const char* unit;
        std::vector<std::pair<std::uint32_t, std::string>> descriptions; // of a text channel
    };
    const Expected expected[] = {
        { "VehicleSpeed", Text, "VehicleSpeed", 0, 0, "", { { 65535, "SNA" } } },
        { "VehicleSpeed:Value", Number, "VehicleSpeed", 0.1, 0, "kph", {} },
        { "Coolant", Text, "Coolant", 0, 0, "", { { 254, "Error" }, { 255, "SNA" } } },
        { "Coolant:Value", Number, "Coolant", 0.04, -15, "degC", {} },
        { "GearPos", Text, "GearPos", 0, 0, "", { { 0, "Neutral" }, { 1, "First" }, { 2, "Second" }, { 15, "SNA" } } },
        { "GearPos:Value", Number, "GearPos", 1, 0, "", {} },
        { "Mode", Text, "Mode", 0, 0, "", { { 0, "Off" }, { 1, "Sport" }, { 2, "Race" } } },
        { "Mode:Value", Number, "Mode", 1, 0, "state", {} },
        { "Throttle", Number, "Throttle", 0.5, 0, "%", {} },
        { "Rpm", Number, "Rpm", 1, 0, "rpm", {} },
        { "OilPress", Number, "OilPress", 0.01, 0, "bar", {} },
        { "Torque", Number, "Torque", 0.5, -100, "Nm", {} },
        { "Fault", Text, "Fault", 0, 0, "", { { 0, "None" }, { 1, "Low" }, { 2, "High" } } },
        { "Fault:Value", Number, "Fault", 1, 0, "", {} },
        // signed signals: negative values kept as their 32-bit pattern, wherever they stand
        { "Slip", Text, "Slip", 0, 0, "", { { 0xFFFFFF80u, "SNA" }, { 0xFFFFFF81u, "Fault" } } },
        { "Slip:Value", Number, "Slip", 0.5, 0, "%", {} },
        { "Level", Text, "Level", 0, 0, "", { { 0, "Empty" }, { 100, "Full" }, { 0xFFFFFFFFu, "Unknown" } } },
        { "Level:Value", Number, "Level", 1, 0, "", {} },
    };
    // The count closes the list: each name below is looked up by itself, so without it an
    // additional channel would go unnoticed.
    EXPECT_EQ(top().childCount(TID_OUTPUT) - before, static_cast<int>(std::size(expected)))
        << "no other channel (none of the unused table)";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        SetupItemPtr channel = output(e.name);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), e.kind);
        EXPECT_EQ(channel->getReference(1), source(e.source)) << "its signal";
        SetupItemPtr sensor = channel->getReference(65);
        ASSERT_TRUE(sensor);
        if (e.kind == Text) {
            EXPECT_EQ(sensor->tid(), TID_BIT_STRING);
            ASSERT_EQ(sensor->childCount(TID_GROUP), static_cast<int>(e.descriptions.size()));
            // Entries are compared by position, so their order is part of the check. A negative
            // raw value is compared as its 32-bit pattern: -128 is 0xFFFFFF80 and -1 is
            // 0xFFFFFFFF.
            for (std::size_t i = 0; i < e.descriptions.size(); ++i) {
                SetupItemPtr entry = sensor->childItem(TID_GROUP, static_cast<int>(i));
                std::string said;
                entry->getString(VID_VARSTR, said);
                EXPECT_EQ(entry->getValueT<std::uint32_t>(VID_LONG_BITMASK, 0), e.descriptions[i].first);
                EXPECT_EQ(said, e.descriptions[i].second);
            }
            // the pair points at each other
            SetupItemPtr number = output(std::string(e.name) + ":Value");
            EXPECT_EQ(channel->xrefTarget(98), number);
            EXPECT_EQ(number->xrefTarget(100), channel);
            continue;
        }
        EXPECT_EQ(sensor->tid(), TID_SCALAR);
        // The defaults 1 and 0 are the neutral scaling, so a sensor that leaves them out passes
        // for an unscaled signal, and one that lacks a real factor fails.
        EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_MULTIPLIER, 1), e.factor);
        EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_OFFSET, 0), e.offset);
        if (e.factor == 1 && e.offset == 0)
            EXPECT_EQ(text(sensor->name()), "x1 scalar");
        EXPECT_EQ(text(channel->getString(VID_UNITS)), e.unit);
    }

    // the signals' layout: identifier, byte order, stored start bit (the lowest bit), length, type
    struct Layout
    {
        const char* name;
        std::uint32_t id;
        int littleEndian, start, length, type;
    };
    // The extended identifier 0x18FEF1FE is written with bit 29 added, as readOutput returns it:
    // 0x38FEF1FE. Start is the lowest bit of the signal; for the big-endian rows it differs from
    // the number in the file whenever the signal is longer than one bit.
    const Layout layouts[] = {
        { "VehicleSpeed", 0x123, 1, 0, 16, kDbcUnsigned },
        { "Coolant", 0x123, 1, 16, 8, kDbcUnsigned },
        { "Mode", 0x123, 1, 28, 4, kDbcUnsigned },
        { "OilPress", 0x38FEF1FE, 0, 8, 16, kDbcUnsigned },
        { "Torque", 0x38FEF1FE, 0, 28, 12, kDbcSigned },
        { "Fault", 0x38FEF1FE, 0, 32, 8, kDbcUnsigned },
        { "Slip", 0x38FEF1FE, 0, 40, 8, kDbcSigned },
        { "Level", 0x38FEF1FE, 1, 48, 8, kDbcSigned },
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        SetupItemPtr s = source(l.name);
        ASSERT_TRUE(s);
        EXPECT_EQ(canid::readOutput(*s, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT), l.id);
        EXPECT_EQ(s->getValueT<std::uint8_t>(VID_BOOL, 9), l.littleEndian);
        // The default 99 lies outside a frame of 64 bits, so a start bit that was not stored
        // cannot pass for the expected 0.
        EXPECT_EQ(s->getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 99), l.start);
        EXPECT_EQ(s->getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0), l.length);
        EXPECT_EQ(s->getValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 9), l.type);
    }
}

// An imported value table reads in the simple form, whatever the signs of its values: the text page
// shows a signed signal's -128 and -1 as those numbers, not as their bits.
TEST_F(DbcImport, AValueTableOfASignedSignalShowsItsValuesWithTheirSigns)
{
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    model->open(vork::String(QOR_TEST_DATA "/scaled_tables.dbc"));
    import(*model, 0);
    ASSERT_FALSE(cancelled);
    struct Case
    {
        const char* name;
        std::vector<std::string> shown; // in priority order
    };
    // The entries come with the highest stored pattern first, compared without sign. So -1, stored
    // as 0xFFFFFFFF, stands before 100 and 0, and -127 (0xFFFFFF81) before -128 (0xFFFFFF80),
    // while the text in the column still shows the sign.
    for (const Case& c : { Case { "Slip", { "-127", "-128" } }, Case { "Level", { "-1", "100", "0" } },
             Case { "GearPos", { "15", "2", "1", "0" } } }) {
        SCOPED_TRACE(c.name);
        SetupItemPtr sensor = output(c.name)->getReference(65);
        ASSERT_TRUE(sensor);
        EXPECT_TRUE(isSimpleTextSensor(sensor.get())) << "the page would show the masks' bits";
        std::vector<std::string> shown;
        for (const SetupItemPtr& entry : textSensorItemsByPriority(sensor.get()))
            shown.push_back(vork::toUtf8(valueColumnText(getBitmask(entry.get()))));
        EXPECT_EQ(shown, c.shown);
        // The import must leave a table that is already in its final order, so that opening it
        // gives no reason to change it.
        EXPECT_FALSE(needsPrioritizing(sensor.get()));
    }
}

// A signal with a value table shows in the CAN list as its text channel, but its scaling and units
// are those of its number (the ":Value" channel): read there and written there, one undo step each.
TEST_F(DbcImport, ASignalWithAValueTableShowsAndEditsTheScalingOfItsNumber)
{
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    model->open(vork::String(QOR_TEST_DATA "/scaled_tables.dbc"));
    import(*model, 0);
    ASSERT_FALSE(cancelled);
    struct Case
    {
        const char* name;
        double factor, offset;
        const char* unit;
    };
    const Case cases[] = {
        { "Coolant", 0.04, -15, "degC" },
        { "VehicleSpeed", 0.1, 0, "kph" },
        { "Slip", 0.5, 0, "%" },
        { "Throttle", 0.5, 0, "%" }, // no table: its own channel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item = output(c.name);
        ASSERT_TRUE(item);
        // The signal is bound to the text channel, whose own sensor is a table without multiplier
        // or offset. The values must therefore come over the link to the ":Value" channel.
        // Throttle has no such partner and answers from its own sensor.
        CanSetupSignal s(setup().channelForItem(item.get()));
        ASSERT_FALSE(s.isEmpty());
        EXPECT_EQ(text(s.name()), c.name);
        EXPECT_DOUBLE_EQ(s.multiplier(), c.factor);
        EXPECT_DOUBLE_EQ(s.offset(), c.offset);
        EXPECT_EQ(text(s.units().unit), c.unit);
    }
    // an edit reaches the number's sensor and comes back with undo
    CanSetupSignal coolant(setup().channelForItem(output("Coolant").get()));
    SetupItemPtr number = output("Coolant:Value");
    const int before = steps();
    coolant.setMultiplier(0.5);
    coolant.setOffset(-40);
    EXPECT_EQ(steps(), before + 2);
    // Read from the number's sensor and not through the signal object, to show where the setters
    // wrote.
    EXPECT_DOUBLE_EQ(number->getReference(65)->getValueT<double>(VID_MULTIPLIER, 0), 0.5);
    EXPECT_DOUBLE_EQ(number->getReference(65)->getValueT<double>(VID_OFFSET, 0), -40);
    EXPECT_EQ(output("Coolant")->getReference(65)->tid(), TID_BIT_STRING) << "the text keeps its table";
    // A new object is bound to the same channel for each reading, so the value has to come from
    // the setup and not from anything the edited object may hold. This matters most after the undo
    // steps, which change the setup behind its back.
    EXPECT_DOUBLE_EQ(CanSetupSignal(coolant.channel).multiplier(), 0.5);
    undo();
    undo();
    EXPECT_DOUBLE_EQ(CanSetupSignal(coolant.channel).multiplier(), 0.04);
    EXPECT_DOUBLE_EQ(CanSetupSignal(coolant.channel).offset(), -15);
}

TEST(ImportDbcLayout, StartBitsAndOlderMasks)
{
    struct Case
    {
        const char* name;
        int start;
        int length;
        bool big;
        int stored;
    };
    // Little-endian start bits are stored as they are. A big-endian signal is followed to its
    // lowest bit: start 5 with 3 bits covers 5, 4 and 3, so 3 is stored. Start 63 with 16 bits
    // would run on into byte 8, and the result is held at 56, the lowest bit of byte 7.
    for (const Case& c : { Case { "little", 12, 8, false, 12 }, Case { "big msb 7 of 16", 7, 16, true, 8 },
             Case { "big msb 63 limited", 63, 16, true, 56 }, Case { "big in one byte", 5, 3, true, 3 } }) {
        SCOPED_TRACE(c.name);
        sdbapi::SignalRecord r;
        r.startBit = c.start;
        r.bitLength = c.length;
        r.bigEndian = c.big;
        EXPECT_EQ(ImportCan::storedStartBit(r), c.stored);
    }
    struct Mask
    {
        std::uint8_t start, length, type;
        bool little;
        std::uint8_t mask;
        std::uint32_t code;
    };
    // In these rows the code depends on type and length: types 0 and 1 give 0 up to 16 bits, 768
    // up to 32 and 1024 above, type 2 gives 256 and type 3 gives 512. The last three rows show the
    // rounding up: 9 bits are handled as 16 and get the mask 3 from start bit 8, 17 bits as 32,
    // and 33 bits as 64.
    for (const Mask& m : { Mask { 16, 8, 1, true, 4, 0 }, Mask { 16, 16, 1, true, 0x0C, 0 }, Mask { 32, 32, 0, true, 2, 768 },
             Mask { 40, 32, 0, true, 4, 768 }, Mask { 0, 64, 1, true, 1, 1024 }, Mask { 32, 32, 2, true, 2, 256 }, Mask { 8, 32, 2, false, 2, 256 },
             Mask { 0, 64, 3, true, 1, 512 },
             // one bit past each length class
             Mask { 8, 9, 1, true, 3, 0 }, Mask { 0, 17, 1, true, 1, 768 }, Mask { 0, 33, 1, true, 1, 1024 } }) {
        // Packs start and length into one number for the failure message: start 16 with length 8
        // reads 16008.
        SCOPED_TRACE(int(m.start) * 1000 + m.length);
        const auto [mask, code] = ImportCan::compatibleMask(m.start, m.length, m.type, m.little);
        EXPECT_EQ(mask, m.mask);
        EXPECT_EQ(code, m.code);
    }
}

TEST_F(DbcImport, NameClashesAreAskedOncePerRunWithApplyToAll)
{
    auto model = openText(kSmall);
    import(*model, 0);
    questions.clear();
    // Keep the existing items, for all: one question, every signal under "name (1)".
    import(*model, 0, { ResolveDuplicateResult { kDuplicateKeep, true } });
    // The answer carries "apply to all", so the other clashes of that run are settled without
    // asking. Each signal of the file clashes here, as the first run imported them all.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(source("Rpm (1)"));
    EXPECT_TRUE(output("Rpm (1)"));
    EXPECT_TRUE(source("Rpm"));
    // The next run asks again; (2) is the next free number.
    questions.clear();
    import(*model, 0, { ResolveDuplicateResult { kDuplicateKeep, false }, ResolveDuplicateResult { kDuplicateSkip, true } });
    // The choice lasts for one run only, so the second import asks anew. Its first answer holds
    // for Rpm alone; the second, given for the next clash, skips the rest, which is why Rpm (2)
    // exists and Temp (2) does not.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions.front(), "Rpm -> Rpm (2)");
    EXPECT_TRUE(source("Rpm (2)"));
    EXPECT_FALSE(source("Temp (2)"));
}

TEST_F(DbcImport, ReplacingAndTheIssueOfPlainChannels)
{
    // A channel of the signal's name that is no CAN signal is a clash too: it is not removed unasked.
    {
        SetupUndoScope scope(setup(), vork::String("plain"));
        setup().addChannelUndoable(4, vork::String("Temp"));
    }
    auto model = openText(kSmall);
    import(*model, 0, { ResolveDuplicateResult { kDuplicateSkip, false } });
    // Temp is the only name taken, so there is one question. Skipping leaves the plain channel in
    // place and adds no source, while the other signals of the file come in and become the clashes
    // of the next run.
    EXPECT_EQ(questions, (std::vector<std::string> { "Temp -> Temp (1)" }));
    EXPECT_FALSE(source("Temp"));
    EXPECT_TRUE(output("Temp"));

    // Replace: the old channel and source go, the new ones take the name.
    questions.clear();
    import(*model, 0, { ResolveDuplicateResult { kDuplicateReplace, true } });
    EXPECT_FALSE(questions.empty());
    EXPECT_TRUE(source("Temp"));
    SetupItemPtr temp = output("Temp");
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->getReference(1), source("Temp"));
    EXPECT_FALSE(source("Rpm (1)"));
    // Looking up a name gives one item and would hide a second channel of the same name. Counting
    // them shows that the replaced channel is really gone.
    int rpmChannels = 0;
    for (int i = 0; i < top().childCount(TID_OUTPUT); ++i)
        rpmChannels += text(top().childItem(TID_OUTPUT, i)->name()) == "Rpm" ? 1 : 0;
    EXPECT_EQ(rpmChannels, 1);
    EXPECT_EQ(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Gear:Value")), output("Gear:Value"));
}

// The suggested name is free of channels too, not only of sources.
TEST_F(DbcImport, TheSuggestedNameSkipsAChannelThatHasIt)
{
    {
        // Neither channel comes from a CAN source. Looking at the names of sources alone would
        // find "Temp (1)" free and make a second channel of that name.
        SetupUndoScope scope(setup(), vork::String("plain"));
        setup().addChannelUndoable(4, vork::String("Temp"));
        setup().addChannelUndoable(4, vork::String("Temp (1)"));
    }
    auto model = openText(kSmall);
    import(*model, 0, { ResolveDuplicateResult { kDuplicateKeep, false } });
    EXPECT_EQ(questions, (std::vector<std::string> { "Temp -> Temp (2)" }));
    EXPECT_TRUE(source("Temp (2)"));
    EXPECT_TRUE(output("Temp (1)"));
}

TEST_F(DbcImport, AReplacedChannelTakesEachOfItsCompanionsWithIt)
{
    auto model = openText(kSmall);
    import(*model, 0);
    SetupItemPtr temp = output("Temp");
    ASSERT_TRUE(temp);
    const char* const companions[] = { "Temp raw", "Temp units", "Temp back", "Temp more" };
    {
        SetupUndoScope scope(setup(), vork::String("companions"));
        setup().addChannelUndoable(4, vork::String("Spare"));
        // Four links with the keys 98 to 101 are made, more than the one or two that an imported
        // pair uses, so stopping after the first link, or at the known keys, would leave a
        // companion behind.
        std::uint16_t key = 98;
        for (const char* name : companions) {
            SetupItemPtr companion = setup().addChannelUndoable(4, vork::String(name));
            ASSERT_TRUE(companion);
            // The link item is created for the first companion and found again for the next ones,
            // so the four references sit side by side in one item.
            temp->firstChildOrAppend(TID_XREF)->setReference(key++, companion.get());
        }
    }
    for (const char* name : companions)
        ASSERT_TRUE(output(name)) << name;

    import(*model, 0, { ResolveDuplicateResult { kDuplicateReplace, true } });
    ASSERT_FALSE(cancelled);
    ASSERT_TRUE(output("Temp"));
    // The old item is still held in temp, so the comparison shows that the name now belongs to a
    // newly made channel and not to the old one changed in place.
    EXPECT_NE(output("Temp"), temp);
    for (const char* name : companions)
        EXPECT_FALSE(output(name)) << name;
    EXPECT_TRUE(output("Spare")) << "a channel without a link to it stays";
}

TEST_F(DbcImport, CancelLeavesTheSetupAsItWas)
{
    auto model = openText(kSmall);
    import(*model, 0);
    const int stepsBefore = steps();
    std::vector<std::string> before;
    for (int i = 0; i < top().childCount(TID_OUTPUT); ++i)
        before.push_back(text(top().childItem(TID_OUTPUT, i)->name()));
    import(*model, 0, { ResolveDuplicateResult { kDuplicateKeep, false }, ResolveDuplicateResult { kDuplicateCancel, false } });
    // The first clash was answered with Keep, so the run was already under way when the second
    // answer cancelled it. Nothing may remain of the first choice: the number of undo steps, the
    // list of channels and their order must be as before.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(steps(), stepsBefore);
    std::vector<std::string> after;
    for (int i = 0; i < top().childCount(TID_OUTPUT); ++i)
        after.push_back(text(top().childItem(TID_OUTPUT, i)->name()));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(source("Rpm (1)"));
}

TEST_F(DbcImport, ImportSwitchesAnObdPortToNormalAndTakesOnlyTicked)
{
    // The port already has a signal when its mode is set to 2; the import must put the mode back
    // to 1 by itself.
    CanSetupSignal old = signal(1);
    setup().setCanPortMode(1, 2);
    ASSERT_EQ(setup().canPortMode(1), 2);
    auto model = openText(kSmall);
    ImportDbcTreeNode* network = model->root()->children[0].get();
    // Clearing the node Body also clears its message Ext, so Speed, the one signal in it, must not
    // arrive. The signals under the other nodes stay ticked.
    model->setCheckState(child(network, "Body")->value, 0);
    import(*model, 1);
    EXPECT_EQ(setup().canPortMode(1), 1);
    EXPECT_FALSE(source("Speed")) << "the unticked node's message is not imported";
    SetupItemPtr rpm = source("Rpm");
    ASSERT_TRUE(rpm);
    EXPECT_EQ(setup().canPortOf(*rpm), 1);
}

TEST_F(DbcImport, MultiplexedSignalsGetTheirMultiplexorLayout)
{
    // In DBC, M marks the selecting signal, m1 a signal present when the selector is 1, and m3M
    // one that is both. A multiplexed source stores its own index together with the selector's
    // layout, here start 0 and length 4, so that it can be decoded without looking up the
    // selector.
    auto model = openText("BO_ 500 Mux: 8 N\n"
                          " SG_ Selector M : 0|4@1+ (1,0) [0|15] \"\" X\n"
                          " SG_ Page1 m1 : 8|8@1+ (1,0) [0|0] \"\" X\n"
                          " SG_ Nested m3M : 16|4@1+ (1,0) [0|0] \"\" X\n");
    import(*model, 0);
    SetupItemPtr page = source("Page1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 0), 1u);
    // Zero is the right start bit here, so the default is 99 to make a missing value fail.
    EXPECT_EQ(page->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 99), 0);
    EXPECT_EQ(page->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 0), 4);
    EXPECT_EQ(source("Selector")->getValueT<std::uint8_t>(VID_CAN_DBC_MULTIPLEXOR, 0), 1);
    EXPECT_FALSE(page->hasValue(VID_CAN_DBC_MULTIPLEXOR));
    SetupItemPtr nested = source("Nested");
    EXPECT_EQ(nested->getValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 0), 3u);
    EXPECT_EQ(nested->getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0), 16);
    EXPECT_EQ(nested->getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0), 4);
}

// What a display's CAN port cannot carry, by a table of layouts: 8 data bytes, the message's own end,
// at most 64 bits, floats of 32 bits, doubles of the whole 8 bytes, multiplexors it reads in Motorola
// order.
TEST(ImportDbcLayout, SignalsAPortCannotCarryAreRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        int start, length;
        bool big;
        int valueType;
        int frameBytes;
        const char* reason; ///< empty: carried
    };
    const char* const past = "past the first 8 data bytes, which are all a display's CAN port reads";
    // Little-endian 56 with 8 bits ends at bit 63, in byte 7; one bit later it ends at bit 64, in
    // byte 8. Big-endian 55 with 16 bits fills bytes 6 and 7, while 63 with 16 bits needs byte 8.
    // The order of the checks shows too: 63 with 24 bits in an 8-byte message is reported as
    // overrunning its message, and 65 bits are reported for the length, although both also pass
    // byte 7.
    const Case cases[] = {
        { "Intel to the last bit of byte 7", 56, 8, false, 0, 64, "" },
        { "Intel into byte 8", 57, 8, false, 0, 64, past },
        { "Intel at byte 8", 64, 1, false, 0, 64, past },
        { "Motorola ending in byte 7", 55, 16, true, 0, 64, "" },
        { "Motorola into byte 8", 63, 16, true, 0, 64, past },
        { "Motorola at byte 9", 79, 4, true, 0, 64, past },
        { "a message of 8 bytes overrun", 63, 24, true, 0, 8, "running past the end of its message of 8 bytes" },
        { "a message of 2 bytes overrun by Intel", 8, 9, false, 0, 2, "running past the end of its message of 2 bytes" },
        { "64 bits", 0, 64, false, 0, 8, "" },
        { "65 bits", 0, 65, false, 0, 16, "a length of 65 bits, not the 1 to 64 bits a display decodes" },
        { "float of 32 bits", 8, 32, false, 1, 8, "" },
        { "float of 16 bits", 8, 16, false, 1, 8, "a float of 16 bits: a display decodes floats of 32 bits" },
        { "double of 8 bytes", 0, 64, false, 2, 8, "" },
        { "double Motorola of 8 bytes", 7, 64, true, 2, 8, "" },
        { "double of 32 bits", 0, 32, false, 2, 8,
            "a double that is not the whole 8 data bytes, the only double a display decodes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdbapi::SignalRecord r;
        r.startBit = c.start;
        r.bitLength = c.length;
        r.bigEndian = c.big;
        r.valueType = c.valueType;
        EXPECT_EQ(ImportCan::refusalOf(r, c.frameBytes), c.reason);
    }
    // A multiplexed signal: an Intel multiplexor across a byte border is read wrong by a port.
    sdbapi::SignalRecord page;
    // The page itself fits well inside the frame, so a refusal below can come only from the
    // multiplexor passed as the third argument.
    page.startBit = 16;
    page.bitLength = 8;
    page.bigEndian = false;
    page.isMultiplexed = true;
    sdbapi::SignalRecord mux;
    mux.name = "Selector";
    // Little-endian 4 with 8 bits covers bits 4 to 11 and so crosses from byte 0 to byte 1.
    // Starting at 0 keeps it within one byte, and the big-endian form may cross the border; both
    // are accepted.
    mux.startBit = 4;
    mux.bitLength = 8;
    mux.bigEndian = false;
    EXPECT_EQ(ImportCan::refusalOf(page, 8, &mux),
        "multiplexed by Selector, an Intel multiplexor across a byte border, which a display reads in Motorola "
        "order");
    mux.startBit = 0;
    EXPECT_EQ(ImportCan::refusalOf(page, 8, &mux), "");
    mux.startBit = 4;
    mux.bigEndian = true;
    EXPECT_EQ(ImportCan::refusalOf(page, 8, &mux), "");
}

namespace {

// A signal as a DBC line gives it, read with a pattern of the test's own: the independent side.
struct LineSignal
{
    std::string message;
    int frameBytes = 0;
    std::string name;
    int start = 0, length = 0;
    bool motorola = false, isSigned = false;
    std::uint32_t messageId = 0;
    int valueType = 0; ///< SIG_VALTYPE_: 1 float, 2 double
};

// Reads the text line by line. A message line sets the name, size and identifier that the signal
// lines after it take over. The result keeps the file's order, which the test of the suggested
// names relies on. It shares no code with the reader under test, so a mistake there is not
// repeated here.
std::vector<LineSignal> signalsOfText(const std::string& text)
{
    static const std::regex message(R"(^BO_ +(\d+) +(\w+) *: *(\d+))");
    // The part between name and colon may hold a multiplexing mark such as m1, which is skipped.
    // After the @, 0 means big-endian and 1 little-endian; a minus means signed.
    static const std::regex signal(R"(^ +SG_ +(\w+) +[^:]*: *(\d+)\|(\d+)@([01])([+-]))");
    static const std::regex valueType(R"(^SIG_VALTYPE_ +(\d+) +(\w+) *: *([12]))");
    std::vector<LineSignal> result;
    std::string name;
    std::uint32_t id = 0;
    int bytes = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, message)) {
            id = static_cast<std::uint32_t>(std::stoul(m[1]));
            name = m[2];
            bytes = std::stoi(m[3]);
        } else if (std::regex_search(line, m, signal)) {
            result.push_back({ name, bytes, m[1], std::stoi(m[2]), std::stoi(m[3]), m[4] == "0", m[5] == "-", id });
        } else if (std::regex_search(line, m, valueType)) {
            // The value types come after the signals they speak of, so the entries collected so
            // far are searched. Identifier and name are both compared, because a signal name can
            // occur in several messages.
            for (LineSignal& s : result)
                if (s.messageId == std::stoul(m[1]) && s.name == m[2].str())
                    s.valueType = std::stoi(m[3]);
        }
    }
    return result;
}

// The raw value of the signal in the frame, bit by bit: Intel from the start bit upward, Motorola from
// the most significant bit at the start bit downward and on to bit 7 of the next byte.
double independentValue(const LineSignal& s, const std::vector<std::uint8_t>& frame)
{
    std::uint64_t raw = 0;
    for (int k = 0, bit = s.start; k < s.length; ++k) {
        const int at = s.motorola ? bit : s.start + k;
        const std::uint64_t value = (frame[static_cast<std::size_t>(at / 8)] >> (at % 8)) & 1u;
        if (s.motorola) {
            raw = (raw << 1) | value;
            bit = bit % 8 == 0 ? bit + 15 : bit - 1;
        } else {
            raw |= value << k;
        }
    }
    // The bits are copied, not converted: they already are the float's own pattern.
    if (s.valueType == 1) {
        float f;
        const auto bits = static_cast<std::uint32_t>(raw);
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    if (s.valueType == 2) {
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return d;
    }
    // Fills the bits above the signal with ones when its top bit is set: the 8-bit value 0x80
    // becomes 0xFFFFFFFFFFFFFF80, which is -128. A length of 64 is handled apart, since shifting a
    // 64-bit number by 64 is undefined in C++.
    if (s.isSigned && s.length < 64 && (raw >> (s.length - 1)) & 1u)
        return static_cast<double>(static_cast<std::int64_t>(raw | (~std::uint64_t(0) << s.length)));
    if (s.isSigned && s.length == 64)
        return static_cast<double>(static_cast<std::int64_t>(raw));
    return static_cast<double>(raw);
}

// What a display's CAN port decodes from the layout the import stored (its own bit-field table).
std::optional<double> displayValue(SetupItem& source, const std::vector<std::uint8_t>& frame)
{
    const int start = source.getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0);
    const int length = source.getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0);
    const bool little = source.getValueT<std::uint8_t>(VID_BOOL, 0) != 0;
    const int type = source.getValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 9);
    // A double takes the whole frame and needs no bit table. The bytes are put in little-endian
    // order, mirrored for a big-endian signal, so that the copy below gives the number on a
    // little-endian machine.
    if (type == kDbcDouble) {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = little ? frame[static_cast<std::size_t>(i)] : frame[static_cast<std::size_t>(7 - i)];
        double d;
        std::memcpy(&d, bytes, sizeof d);
        return d;
    }
    displaysim::BitFieldTable table;
    table.build(start, length, little, type == kDbcSigned);
    if (!table.valid)
        return std::nullopt;
    if (type == kDbcFloat) {
        std::uint32_t bits = 0;
        // First and last can stand in either order, so the loop runs from the smaller to the
        // larger. Each byte is masked, shifted and weighted into its place in the 32-bit pattern.
        for (int i = std::min(table.first, table.last); i <= std::max(table.first, table.last); ++i)
            bits += static_cast<std::uint32_t>(((frame[static_cast<std::size_t>(i)] & table.mask[i]) >> table.shift[i]) * table.weight[i]);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A negative number is found by the rule of the two's complement, minus the inverted value
    // plus one: 0x80 in 8 bits inverts to 127 and gives -(127 + 1) = -128.
    if (type == kDbcSigned)
        return (frame[static_cast<std::size_t>(table.msb)] & table.signMask) ? -(table.sum(frame.data(), true) + 1.0)
                                                                               : table.sum(frame.data(), false);
    return table.sum(frame.data(), false);
}

// Equal numbers, or both not a number (random bits of a float).
void expectSameValue(double shown, double expected)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(shown)) << shown;
    else
        EXPECT_EQ(shown, expected);
}

// The imported source decodes random frames as the signal's line in the file says.
void expectDecodesAsTheFileSays(SetupItem& source, const LineSignal& s, std::mt19937& random, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> frame(8);
        for (std::uint8_t& byte : frame)
            byte = static_cast<std::uint8_t>(random());
        const std::optional<double> shown = displayValue(source, frame);
        ASSERT_TRUE(shown);
        expectSameValue(*shown, independentValue(s, frame));
    }
}

} // namespace

// A CAN FD file: the signals past the first 8 data bytes (11 Motorola, 55 Intel) are refused, named in
// one box with why; every signal imported decodes, on a display's port, to the value of the file's own
// layout in random frames.
TEST_F(DbcImport, CanFdSignalsPastEightBytesAreRefusedAndTheRestDecodeAsTheFileSays)
{
    const std::string path = QOR_SHARED_TESTDATA "/dbc/opendbc/vw_meb_2024.dbc";
    auto model = openText(qor::testing::readFile(path), "vw_meb_2024.dbc");
    // Names such as CRC come in several messages: each later one under the suggested name.
    import(*model, 0, { { kDuplicateKeep, true } });
    ASSERT_FALSE(cancelled);
    const std::vector<LineSignal> signals = signalsOfText(qor::testing::readFile(path));
    // Matches signal and message together, because names such as CRC occur in more than one
    // message and only some of them may be refused.
    const auto isRefused = [&](const LineSignal& s) {
        return std::any_of(refused.begin(), refused.end(),
            [&](const ImportCan::Refusal& r) { return r.signal == s.name && r.message == s.message; });
    };
    // A fixed seed gives the same frames in each run, so a failure can be repeated.
    std::mt19937 random(192);
    int imported = 0, refusedIntel = 0, refusedMotorola = 0;
    std::map<std::string, int> occurrences;
    for (const LineSignal& s : signals) {
        SCOPED_TRACE(s.message + "." + s.name);
        // The last byte a signal touches. Big-endian 55 with 16 bits: byte 6 plus (0 + 15) / 8 = 1
        // gives byte 7, so it is carried. Little-endian 57 with 8 bits: 64 / 8 = 8, so it is
        // refused. The check after it works both ways and also catches a refusal without cause.
        const int lastByte = s.motorola ? s.start / 8 + (7 - s.start % 8 + s.length - 1) / 8 : (s.start + s.length - 1) / 8;
        EXPECT_EQ(isRefused(s), lastByte >= 8);
        if (lastByte >= 8) {
            ++(s.motorola ? refusedMotorola : refusedIntel);
            continue;
        }
        // The first one of a name keeps it, the n-th is called "name (n-1)".
        const int n = occurrences[s.name]++;
        SetupItemPtr item = source(n == 0 ? s.name : s.name + " (" + std::to_string(n) + ")");
        ASSERT_TRUE(item);
        ++imported;
        expectDecodesAsTheFileSays(*item, s, random, 20);
    }
    EXPECT_EQ(refusedMotorola, 11);
    EXPECT_EQ(refusedIntel, 55);
    EXPECT_GT(imported, 20);
    // One box for the whole import, whatever the number of refusals: 11 + 55 = 66.
    ASSERT_EQ(ui.texts().size(), 1u);
    const std::string box = ui.texts()[0];
    EXPECT_TRUE(box.starts_with("66 signals were not imported: a display's CAN port cannot carry them.\n\nPast the "
                                "first 8 data bytes, which are all a display's CAN port reads:\n"))
        << box;
    ASSERT_EQ(refused.size(), 66u);
    for (const ImportCan::Refusal& r : refused)
        EXPECT_NE(box.find(r.signal + " (" + r.message + ")"), std::string::npos) << r.signal << "\n" << box;
    // In lines a box shows whole.
    std::istringstream lines(box);
    // Measured in bytes of UTF-8, which are never fewer than the characters shown.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 100u) << line;
    EXPECT_NE(box.find("TSK_Limiter_ausgewaehlt (Motor_51)."), std::string::npos) << box;
}

// Files of the corpus, classic CAN: every imported signal decodes as the file's layout says.
TEST(ImportDbcDecoding, EveryImportedSignalOfTheCorpusDecodesAsTheFileSays)
{
    std::mt19937 random(195);
    for (const char* name : { "cantools/motohawk.dbc", "cantools/socialledge.dbc", "cantools/vehicle.dbc",
             "cantools/abs.dbc", "cantools/floating_point.dbc", "cantools/multiplex.dbc", "cantools/j1939.dbc" }) {
        SCOPED_TRACE(name);
        const std::string text = qor::testing::readFile(std::string(QOR_SHARED_TESTDATA "/dbc/") + name);
        // A new setup for each file, so that names from one file cannot clash with those of the
        // next.
        CanDocument document;
        auto model = openText(text, std::filesystem::path(name).filename().string());
        ImportTask task;
        task.title = vork::String("Import CAN");
        task.setup = &document.setup();
        // A name twice in a file is imported under the suggested name: only the first is checked.
        ImportDbc importer(*model, 0, task, [](const ResolveDuplicateOptions&) {
            return ResolveDuplicateResult { kDuplicateKeep, true };
        });
        importer.run();
        std::set<std::string> seen;
        int checked = 0;
        for (const LineSignal& s : signalsOfText(text)) {
            SCOPED_TRACE(s.message + "." + s.name);
            SetupItemPtr item = document.source(s.name);
            // A signal without a source was not imported and is passed over without its name being
            // remembered. For a repeated name the lookup would give the first one's source, which
            // belongs to another layout.
            if (!item || !seen.insert(s.name).second)
                continue;
            ++checked;
            expectDecodesAsTheFileSays(*item, s, random, 10);
        }
        // Without this a file from which nothing was imported would pass, as the loop would skip
        // each of its signals.
        EXPECT_GT(checked, 0);
    }
}

// A signal that runs past its message is named at the import; the rest comes in.
TEST_F(DbcImport, ASignalThatOverrunsItsFrameIsNamed)
{
    // Over starts at the top bit of byte 7 and has 24 bits, so it would need bytes 7, 8 and 9 of a
    // message with 8. The box is compared as a whole, which also checks the singular wording for a
    // single signal.
    auto model = openText("BU_: N\nBO_ 100 Short: 8 N\n SG_ Over : 63|24@0+ (1,0) [0|0] \"\" N\n"
                          " SG_ Fine : 0|8@1+ (1,0) [0|0] \"\" N\n");
    import(*model, 0);
    EXPECT_TRUE(source("Fine"));
    EXPECT_FALSE(source("Over"));
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string> { "1 signal was not imported: a display's CAN port cannot carry it.\n\nRunning past "
                                    "the end of its message of 8 bytes:\nOver (Short)." }));
}

// Long names from SystemSignalLongSymbol name the channels; the signals' other statements, given under
// the short names, still reach them.
TEST_F(DbcImport, LongSignalNamesNameTheChannels)
{
    auto model = openText(qor::testing::readFile(QOR_SHARED_TESTDATA "/dbc/cantools/long_names.dbc"), "long_names.dbc");
    import(*model, 0, { { kDuplicateKeep, true } });
    ASSERT_FALSE(cancelled);
    const std::string text = qor::testing::readFile(QOR_SHARED_TESTDATA "/dbc/cantools/long_names.dbc");
    // The raw string needs a delimiter of its own, because the pattern contains a closing bracket
    // followed by a quote, which would end a plain raw string too early. The first group is the
    // short name, the second the long one.
    static const std::regex longName(R"re(BA_ "SystemSignalLongSymbol" SG_ \d+ (\w+) "(\w+)";)re");
    int named = 0;
    // The iterator reads from the text while it moves, so the text is held in a variable that
    // outlives the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), longName); it != std::sregex_iterator(); ++it) {
        SCOPED_TRACE((*it)[1].str());
        EXPECT_TRUE(output((*it)[2])) << "a channel of the long name";
        EXPECT_FALSE(output((*it)[1])) << "none of the short one";
        ++named;
    }
    // Guards against a pattern that matches nothing, with which the loop would check no name at
    // all.
    EXPECT_GT(named, 3);
}

TEST(ImportDbcTree, EveryCorpusFileOpensOrIsRefusedCleanly)
{
    const auto corpus = std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc";
    int opened = 0, refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        // Each file gets a deadline of its own, named after its path, so a reader that hangs can
        // be traced to the file.
        qor::testing::Deadline deadline(20000, entry.path().string());
        const std::string result = openError(entry.path().string());
        if (result == "opened") {
            ++opened;
            continue;
        }
        ++refused;
        // A refusal must carry one of the two known messages; other texts, such as an inner error
        // of the reader, count as a failure.
        EXPECT_TRUE(result == "No CAN networks present in this file." || result == "Error opening file") << result;
    }
    // The lower bounds keep the test from passing on an empty or nearly empty folder, and show
    // that both outcomes occurred.
    EXPECT_GT(opened, 100);
    EXPECT_GT(refused, 0) << "the licence files are not DBC text";
}
