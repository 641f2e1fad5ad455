// The OBD-II import: scan logs and their errors, OBD-II databases, PID names and lines, the import
// of ticked PIDs with ECU suffixes, bit rates, raw PIDs, the CAN id request and the one-port rule.
#include "trelliq/can/obdii_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "can_test_helpers.h"
#include "testing/testsupport.h"
#include "vork/files/paths.h"

using namespace cantest;

namespace {

// The tests feed the OBD-II import with input they make themselves: scan logs built byte by byte
// and databases written as text, both saved to the scratch folder and loaded through the model.
// The loaded tree of ports, ECUs and PIDs is checked directly, or handed to the importer, whose
// source items and output channels are then looked up by name in the fixture's setup. A scan log
// loads only while the definitions file is in place, so the fixture installs it before each test.
// Load failures are compared as message text.
struct LogEcu
{
    // The CAN id as the log stores it, shifted left. An 11-bit id sits 5 bits up, so 0xFD00 is
    // 0x7E8 and 0xFD20 is 0x7E9. An extended id sits 3 bits up, so 0xC6D78880 is 0x18DAF110.
    std::uint32_t idWord;
    std::vector<std::uint8_t> support; ///< leading bytes of the 32
};

struct LogPort
{
    // In kHz. A port with speed 0 is shown as having no ECUs, even when it lists some.
    std::uint16_t speed;
    std::vector<LogEcu> ecus;
};

/// A scan log: blocks of 2048 bytes, the header in block headerBlock, the scan data after it.
std::string scanLog(const std::vector<LogPort>& ports, const char* version = "01v02", int blocks = 1, int headerBlock = 0)
{
    // Everything starts as zeros, so blocks ahead of the header and the rest after the scan data
    // hold nothing that could pass for a header.
    std::string data(static_cast<std::size_t>(blocks) * 2048, '\0');
    std::string header = "$APPLET_LOGGING$";
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after the first byte.
    header += std::string("\x01\x00\x00\x00", 4);
    header += std::string(15, ' ');
    // Exactly five characters are copied, without the terminator. With the 16-byte mark, 4 bytes,
    // 15 spaces and 4 zeros the header comes to 44 bytes, and the scan data must follow it
    // directly.
    header += std::string(version, 5);
    header += std::string(4, '\0');
    std::string scan;
    scan.push_back(static_cast<char>(ports.size()));
    // Only 01v02 gets 32-bit id words. Other versions, the unknown 01v03 included, are written
    // with 16-bit words.
    const bool wide = std::string(version) == "01v02";
    for (const LogPort& p : ports) {
        // The speed is copied as it lies in memory, so the log has the byte order of the machine
        // that runs the test.
        scan.append(reinterpret_cast<const char*>(&p.speed), 2);
        scan.push_back(static_cast<char>(p.ecus.size()));
        for (const LogEcu& e : p.ecus) {
            if (wide) {
                scan.append(reinterpret_cast<const char*>(&e.idWord), 4);
            } else {
                // Keeps the low 16 bits. 0xFD00 survives this, an extended id word would not, so
                // extended ids need version 01v02.
                const auto w = static_cast<std::uint16_t>(e.idWord);
                scan.append(reinterpret_cast<const char*>(&w), 2);
            }
            // The log has a fixed 32 bytes for each ECU, one bit for each of 256 PIDs. A shorter
            // list is padded with zeros and a longer one is cut, so the next ECU starts at the
            // right place.
            std::string support(32, '\0');
            for (std::size_t i = 0; i < e.support.size() && i < 32; ++i)
                support[i] = static_cast<char>(e.support[i]);
            scan += support;
        }
    }
    // Header and scan data overwrite zeros in place, so the file keeps its whole number of blocks
    // as long as both fit behind this offset. One port with one ECU takes 44 + 40 bytes in version
    // 01v02, far below 2048.
    const std::size_t at = static_cast<std::size_t>(headerBlock) * 2048;
    data.replace(at, header.size(), header);
    data.replace(at + header.size(), scan.size(), scan);
    return data;
}

std::string writeFile(const std::string& name, const std::string& bytes)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, bytes);
    return path.string();
}

// Puts the definitions from the source tree at the path the model reads, so the PID names the
// tests expect, such as Engine_Speed for 0C, come from the file in the repository and not from one
// a user has installed.
void installDefinitions()
{
    const std::string target = vork::toUtf8(ImportObdiiModel::definitionsPath());
    qor::testing::writeFile(
        target, qor::testing::readFile(std::filesystem::path(QOR_SOURCE_DIR) / "trelliq/can/data/OBDII_PIDs.obdiidefs"));
}

// Turns the outcome of a load into text that a table of cases can compare: the message of the vork
// exception, or "loaded". Other exception types pass through and fail the test.
std::string loadError(const std::function<void(ImportObdiiModel&)>& load)
{
    // A new model for each call, so a failed load cannot leave half a tree behind for the next
    // case.
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    try {
        load(*model);
    } catch (const vork::Exception& e) {
        return text(e.message());
    }
    return "loaded";
}

// Takes the direct children only, in tree order, so a comparison checks the order of the lines as
// well as their names.
std::vector<std::string> lineNames(const ImportObdiiTreeNode& node)
{
    std::vector<std::string> names;
    for (const auto& c : node.children)
        names.push_back(text(c->value.name));
    return names;
}

/// Support bytes with the PIDs set.
std::vector<std::uint8_t> supporting(std::initializer_list<int> pids)
{
    std::vector<std::uint8_t> bytes(32, 0);
    // PID 1 is the highest bit of the first byte. For 0x0C, (12 - 1) / 8 gives byte 1 and 11 % 8
    // gives 3, so 0x80 >> 3 sets 0x10; PID 0x20 is the lowest bit of byte 3. PIDs must lie in 1 to
    // 256: 0 would shift by a negative count.
    for (int p : pids)
        bytes[static_cast<std::size_t>((p - 1) / 8)] |= static_cast<std::uint8_t>(0x80u >> ((p - 1) % 8));
    return bytes;
}

class ObdImport : public ::testing::Test, public CanDocument
{
protected:
    // Runs before each test, so a test that deletes the definitions file does not spoil the ones
    // after it.
    void SetUp() override { installDefinitions(); }
    // Goes through a real file in version 01v02 with one block, the same way a user's log is read.
    vork::RefCountedGuardedPtr<ImportObdiiModel> scan(const std::vector<LogPort>& ports)
    {
        vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
        model->loadScanLog(vork::String(writeFile("scan.obdiilog", scanLog(ports)).c_str()));
        return model;
    }
    // Imports the ticked lines into the document port with this zero-based index and returns false
    // if the import was cancelled. The request is called for an ECU without a CAN id; leave it out
    // only when the ticked ECUs have one.
    bool run(ImportObdiiModel& model, int port, std::function<bool(const vork::String&, vork::CanId*)> request = {})
    {
        ImportTask task;
        task.setup = &setup();
        ImportObdii importer(model, port, task);
        // Has to be set before run, which is where the importer asks for missing ids.
        importer.ecuIdRequest = std::move(request);
        importer.run();
        return !importer.wasCancelled();
    }
};

} // namespace

TEST(ObdiiDefinitions, TheShippedFileIsCopiedOnlyWhenTheUserHasNone)
{
    namespace fs = std::filesystem;
    // This is the path the model itself reads. The test replaces and deletes the file there, which
    // is why it cleans up after the last case.
    const fs::path target = vork::toUtf8(ImportObdiiModel::definitionsPath());
    const fs::path base = qor::testing::scratchFolder() / "shipped";
    for (const char* folder : { "empty", "b", "c" })
        fs::create_directories(base / folder);
    // The two files differ in content, so the text found at the target tells which folder it was
    // copied from.
    qor::testing::writeFile(base / "b" / "OBDII_PIDs.obdiidefs", "B");
    qor::testing::writeFile(base / "c" / "OBDII_PIDs.obdiidefs", "C");
    const auto folder = [&](const char* name) { return vork::fromNativePath(base / name); };
    struct Case
    {
        const char* name;
        const char* before; // null: no file yet
        std::vector<vork::String> folders;
        // The expected return value says whether a definitions file is in place afterwards, not
        // whether one was copied: it is true for the user's own file too.
        bool installed;
        const char* after; // null: still no file
    };
    // Folders are tried in order. In the first case the empty name and the folder without the file
    // are passed over, then b wins over c. In the second case the user already has a file, so c is
    // not copied over it.
    const Case cases[] = {
        { "the first folder that holds it", nullptr, { vork::String(), folder("empty"), folder("b"), folder("c") }, true, "B" },
        { "a file of the user's is kept", "mine", { folder("c") }, true, "mine" },
        { "nothing shipped", nullptr, { folder("empty") }, false, nullptr },
        { "no folders", nullptr, {}, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file. Removing one that does not exist is no error, so this
        // also works after the cases that install nothing.
        fs::remove(target);
        if (c.before != nullptr)
            qor::testing::writeFile(target, c.before);
        EXPECT_EQ(ImportObdiiModel::installDefinitions(c.folders), c.installed);
        if (c.after != nullptr)
            EXPECT_EQ(qor::testing::readFile(target), c.after);
        else
            EXPECT_FALSE(fs::exists(target));
    }
    // What the cases leave here is not a real definitions file, so it must not stay for later
    // tests.
    fs::remove(target);
}

TEST(ObdiiNames, ParsedNamesAndIdTexts)
{
    // The part before _OBDXX is the name. M22 is the mode read as hex, so 0x22 and not 22; L2 is
    // the length and H marks the PID hidden. The large PID is kept whole.
    ObdiiParsedName p = parseObdiiName("Fuel_Level_OBDXX_M22_L2_H", 0x12F00D);
    EXPECT_EQ(p.name, "Fuel_Level");
    EXPECT_EQ(p.info.mode, 0x22);
    EXPECT_EQ(p.info.length, 2);
    EXPECT_EQ(p.info.hidden, 1);
    EXPECT_EQ(p.info.pid, 0x12F00D);
    // Without the suffix the id itself carries the hidden mark: 0x40C is PID 0x0C with 0x400
    // added. The same name with 0x0C is visible, and the mode is 1.
    p = parseObdiiName("Engine_Speed", 0x40C);
    EXPECT_EQ(p.info.hidden, 1);
    EXPECT_EQ(p.info.pid, 0x0C);
    p = parseObdiiName("Engine_Speed", 0x0C);
    EXPECT_EQ(p.info.hidden, 0);
    EXPECT_EQ(p.info.mode, 1);
    EXPECT_EQ(text(canIdText(0x7E8)), "0x7E8");
    // The extended flag is part of the id value but must not show up in the text.
    EXPECT_EQ(text(canIdText(0x18DAF110u | canid::kExtended)), "0x18DAF110");
}

// Without definitions no PID is explained and a line shows the number alone; with them 0C is.
TEST_F(ObdImport, PidsAreExplainedOnlyByLoadedDefinitions)
{
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    EXPECT_FALSE(model->isPidDefined(0x0C)) << "no definitions";
    EXPECT_EQ(text(model->pidLineText(0x0C)), "0C");
    // A database model object that has loaded nothing has to behave just like having no model at
    // all, instead of failing on the empty database.
    model->databaseModel = new ImportDbcModel;
    EXPECT_FALSE(model->isPidDefined(0x0C)) << "a model without a database";
    EXPECT_EQ(text(model->pidLineText(0x0C)), "0C");
    model->loadDefinitions();
    EXPECT_TRUE(model->isPidDefined(0x0C));
    // rfind from position 0 can match only at the start, so this checks the prefix. The text after
    // the number comes from the definitions and is left open; it is printed on failure.
    EXPECT_EQ(text(model->pidLineText(0x0C)).rfind("0C ", 0), 0u) << text(model->pidLineText(0x0C));
}

// A model loaded for a port starts with that port chosen, the first one included, even where the
// scan offers nothing on it; without a port the first port the scan offers is chosen.
TEST_F(ObdImport, ALoadedModelStartsOnItsPort)
{
    const LogPort empty { 500, {} };
    // Only the second port has an ECU, so a fallback to the first offered port gives index 1 and
    // cannot be mistaken for the requested port 0.
    const LogPort offered { 500, { LogEcu { 0xFD00, supporting({ 1, 0x0C }) } } };
    const std::string path = writeFile("ported.obdiilog", scanLog({ empty, offered }));
    // Indexes count from zero and -1 stands for no port. The first case matters most: 0 is a real
    // request and must not be treated as none, even though port 0 offers nothing.
    const struct
    {
        int requested, chosen;
    } cases[] = { { 0, 0 }, { 1, 1 }, { -1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        vork::RefCountedGuardedPtr<ImportObdiiModel> model = loadObdiiScanModel(nullptr, vork::String(path.c_str()), c.requested);
        // Stops the case before the next line reads through a null pointer.
        ASSERT_TRUE(model);
        EXPECT_EQ(model->selectedPort, c.chosen);
    }
}

TEST_F(ObdImport, ScanLogsAndTheirErrors)
{
    const LogPort port { 500, { LogEcu { 0xFD00, supporting({ 1, 0x0C, 0x20 }) } } };
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    // The header sits in the second of two blocks, so the loader has to look past an empty first
    // block to find it.
    model->loadScanLog(vork::String(writeFile("second.obdiilog", scanLog({ port }, "01v02", 2, 1)).c_str()));
    ASSERT_EQ(model->root()->children.size(), 1u);
    const auto& portLine = *model->root()->children[0];
    EXPECT_EQ(text(portLine.value.name), "Port 1: 500 kHz");
    ASSERT_EQ(portLine.children.size(), 1u);
    const auto& ecuLine = *portLine.children[0];
    EXPECT_EQ(text(ecuLine.value.name), "ECU ID 0x7E8");
    // 0xFD00 >> 5 is 0x7E8, the id also shown in the line's name.
    EXPECT_EQ(ecuLine.value.ecu->canId, 0x7E8u);
    EXPECT_EQ(lineNames(ecuLine), (std::vector<std::string> { "01 Monitor_Status", "0C Engine_Speed" }))
        << "PID 0x20 reports support and gets no line";

    // 01v01 words are 16 bits; a 01v02 word above 0xFFFF is an extended id.
    vork::RefCountedGuardedPtr<ImportObdiiModel> old(new ImportObdiiModel);
    // The same port gives the same id from the older layout, since 0xFD00 fits in 16 bits.
    old->loadScanLog(vork::String(writeFile("old.obdiilog", scanLog({ port }, "01v01")).c_str()));
    EXPECT_EQ(old->root()->children[0]->children[0]->value.ecu->canId, 0x7E8u);
    vork::RefCountedGuardedPtr<ImportObdiiModel> ext(new ImportObdiiModel);
    ext->loadScanLog(vork::String(
        writeFile("ext.obdiilog", scanLog({ LogPort { 250, { LogEcu { 0xC6D78880u, supporting({ 0x0C }) } } } })).c_str()));
    // The word is shifted by 3 here instead of 5, and the flag is added: 0x18DAF110 with the
    // extended mark.
    EXPECT_EQ(ext->root()->children[0]->children[0]->value.ecu->canId, (0xC6D78880u >> 3) | canid::kExtended);

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* error;
    };
    std::string shortLog = scanLog({ port });
    // One byte less than a block, although header and scan data are still complete. The size alone
    // must cause the refusal.
    shortLog.resize(2047);
    std::string truncated = scanLog({ port });
    // Each entry breaks one thing. Four ports are one more than the three another test loads, and
    // a log whose only port has no ECU is refused with its own message, although its header and
    // version are valid.
    const Case cases[] = {
        { "2047 bytes", shortLog, "OBDII log file is not valid." },
        { "no header", std::string(4096, 'x'), "OBDII log file is not valid." },
        { "version", scanLog({ port }, "01v03"), "Unknown OBDII log version." },
        { "no ECUs", scanLog({ LogPort { 500, {} } }), "No ECUs with PIDs found in log." },
        { "four ports", scanLog({ port, port, port, port }), "OBDII log file is not valid." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile("bad.obdiilog", c.bytes);
        EXPECT_EQ(loadError([&](ImportObdiiModel& m) { m.loadScanLog(vork::String(path.c_str())); }), c.error);
    }
    for (const auto& [name, special] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Guards against a load that hangs on a special file instead of failing.
        qor::testing::Deadline deadline(5000, name);
        const std::string path = special.string();
        // The message may differ between kinds of special file, so the check is only that the load
        // does not succeed.
        EXPECT_NE(loadError([&](ImportObdiiModel& m) { m.loadScanLog(vork::String(path.c_str())); }), "loaded");
    }

    // Without the definitions file the log is refused.
    std::filesystem::remove(vork::toUtf8(ImportObdiiModel::definitionsPath()));
    // This log is valid, so the missing definitions file is the only reason left for the refusal.
    const std::string ok = writeFile("ok.obdiilog", scanLog({ port }));
    EXPECT_EQ(loadError([&](ImportObdiiModel& m) { m.loadScanLog(vork::String(ok.c_str())); }),
        "OBDII definitions file not found. Please reinstall Qor Trelliq Studio");
}

TEST_F(ObdImport, APortNeedsASpeedAndAnEcuToBeOffered)
{
    const LogEcu ecu { 0xFD00, supporting({ 0x0C }) };
    // One port without ECUs, one with an ECU but speed 0, and one with both. All three keep a
    // line, so a line's position still matches the port's number.
    auto model = scan({ LogPort { 500, {} }, LogPort { 0, { ecu } }, LogPort { 250, { ecu } } });
    ASSERT_EQ(model->root()->children.size(), 3u);
    struct Line
    {
        const char* name;
        bool hasEcus;
    };
    const Line lines[] = {
        { "Port 1: No ECUs Found", false },
        { "Port 2: No ECUs Found", false },
        { "Port 3: 250 kHz", true },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& line = *model->root()->children[i];
        EXPECT_EQ(text(line.value.name), lines[i].name);
        EXPECT_EQ(line.value.port->hasEcus, lines[i].hasEcus);
    }
    // The first offered port is ticked, here the third line, and not simply the first line.
    EXPECT_EQ(model->root()->children[2]->value.checkState, 1) << "the first port with ECUs is ticked";
}

TEST_F(ObdImport, TwoEcusAndBitRates)
{
    // Both ECUs report 0C and only the first reports 0D, so one PID collides and the other does
    // not.
    auto model = scan({ LogPort { 250, { LogEcu { 0xFD00, supporting({ 0x0C, 0x0D }) }, LogEcu { 0xFD20, supporting({ 0x0C }) } } } });
    ASSERT_TRUE(run(*model, 0));
    // Mode 2 is the OBDII mode, the one findObdiiPort looks for.
    EXPECT_EQ(setup().canPortMode(0), 2);
    EXPECT_TRUE(output("Engine_RPM"));
    // The second ECU's channel gets a suffix because both ticked ECUs deliver the same PID.
    // Vehicle_Speed exists once, so it keeps its plain name.
    EXPECT_TRUE(output("Engine_RPM_E2"));
    EXPECT_TRUE(output("Vehicle_Speed"));
    EXPECT_FALSE(output("Vehicle_Speed_E1"));
    SetupItemPtr rpm = source("Engine_RPM");
    ASSERT_TRUE(rpm);
    EXPECT_EQ(rpm->getValueT<std::uint8_t>(VID_OBDII_PID, 0), 0x0C);
    EXPECT_EQ(canid::readOutput(*rpm, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT), 0x7E8u);
    // An 11-bit id is stored shifted left by 5, as in the log: 0x7E9 becomes 0xFD20. readOutput in
    // the line above gives the id already shifted back.
    EXPECT_EQ(source("Engine_RPM_E2")->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x7E9 << 5);
    SetupItemPtr port = setup().canPort(0);
    EXPECT_EQ(port->getValueT<std::uint8_t>(VID_CONNECTION, 0), kRate250k);
    // The default of 9 makes a missing value fail, so the 0 must really have been written.
    EXPECT_EQ(port->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 9), 0);
    // The mark is absent, not 0, when more than one ECU was imported.
    EXPECT_FALSE(port->hasValue(VID_SINGLE_OBDII_ECU));
    EXPECT_EQ(lastUndo(), "Import CAN data");

    // Only the second ECU ticked: its channel keeps the plain name; one ECU marks the port.
    auto again = scan({ LogPort { 500, { LogEcu { 0xFD00, supporting({ 0x0C }) }, LogEcu { 0xFD20, supporting({ 0x0C }) } } } });
    // Must happen before the run, which takes its ECUs from the ticks. The suffix counts only
    // ticked ECUs, so 0x7E9 now gets the plain name.
    again->setCheckState(again->root()->children[0]->children[0]->value, 0);
    ASSERT_TRUE(run(*again, 0));
    EXPECT_TRUE(output("Engine_RPM"));
    EXPECT_FALSE(output("Engine_RPM_E2")) << "the port's channels were replaced";
    EXPECT_EQ(source("Engine_RPM")->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x7E9 << 5);
    // The port item fetched before the second import still shows the new values: the import
    // changes the port in place.
    EXPECT_EQ(port->getValueT<std::uint8_t>(VID_CONNECTION, 0), kRate500k);
    EXPECT_EQ(port->getValueT<std::uint8_t>(VID_SINGLE_OBDII_ECU, 0), 1);
}

TEST_F(ObdImport, RawPidsAndTheIdRequest)
{
    // A hand-made tree without definitions: the PID is imported raw; the ECU has no id yet.
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    model->ports.push_back(std::make_unique<ObdiiPortRecord>());
    // The model owns the records and the tree nodes only point at them. Each record has its own
    // allocation, so these references stay valid when the vectors grow.
    ObdiiPortRecord& record = *model->ports.back();
    record.busSpeedKhz = 500;
    record.hasEcus = true;
    record.ecus.push_back(std::make_unique<ObdiiEcuRecord>());
    ObdiiEcuRecord& ecu = *record.ecus.back();
    // No canId is set, which makes the importer ask for one; this name is what the request
    // receives.
    ecu.displayName = "Engine";
    ImportObdiiNode portValue;
    portValue.kind = kObdPort;
    portValue.port = &record;
    // A null parent puts the line at the top of the tree.
    ImportObdiiTreeNode* portLine = model->addChild(nullptr, portValue);
    ImportObdiiNode ecuValue;
    ecuValue.kind = kObdEcu;
    ecuValue.ecu = &ecu;
    ImportObdiiTreeNode* ecuLine = model->addChild(portLine, ecuValue);
    ImportObdiiNode pidValue;
    pidValue.kind = kObdPid;
    // Only the number is set. With no name and no loaded definitions the import can only name the
    // channel after the PID, as "PID 0C".
    pidValue.pidInfo.pid = 0x0C;
    model->addChild(ecuLine, pidValue);

    // Cancelling the request leaves the setup exactly as before, also the deleted channels.
    CanSetupSignal existing = signal(0);
    // Counted after the existing signal was added, so any difference later comes from the import
    // alone.
    const int before = steps();
    std::vector<std::string> asked;
    // Returning false cancels the import. The importer may have deleted the port's channels by
    // then, and they have to come back, without a new undo step.
    EXPECT_FALSE(run(*model, 0, [&](const vork::String& name, vork::CanId*) {
        asked.push_back(text(name));
        return false;
    }));
    EXPECT_EQ(asked, (std::vector<std::string> { "Engine" }));
    EXPECT_EQ(steps(), before);
    // The port stays in mode 1, and CAN1.1, the channel of the signal added above, is still there.
    EXPECT_EQ(setup().canPortMode(0), 1);
    EXPECT_TRUE(output("CAN1.1"));
    EXPECT_FALSE(output("PID 0C"));

    // The same model is run again, so the cancelled attempt must not have stored an id or
    // otherwise changed the tree.
    ASSERT_TRUE(run(*model, 0, [](const vork::String&, vork::CanId* id) {
        *id = 0x7E8;
        return true;
    }));
    SetupItemPtr raw = source("PID 0C_raw");
    ASSERT_TRUE(raw);
    // Bit 24 is the start of the fourth data byte: in a single-frame reply to mode 1 the length,
    // the mode and the PID come first.
    EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0), 24);
    EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0), 8);
    EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_OBDII_PID, 0), 0x0C);
    EXPECT_EQ(raw->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x7E8 << 5);
    SetupItemPtr channel = output("PID 0C");
    ASSERT_TRUE(channel);
    // The channel takes its input from the raw source item through reference 1.
    EXPECT_EQ(channel->getReference(1), raw);
    EXPECT_FALSE(output("CAN1.1")) << "the port's channels were replaced";
}

TEST_F(ObdImport, DatabasesGiveEcusAndPids)
{
    // The message numbers are PIDs in decimal: 12 is 0x0C, 13 is 0x0D and 4660 is 0x1234. 1036 is
    // 0x40C, the hidden form of 0x0C. Engine's address 2024 is 0x7E8, while the second node has
    // none.
    const std::string db = writeFile("cars.obdbc",
        "BU_: Engine Korvid__XXX\n"
        "BO_ 12 Engine_Speed: 8 Engine\n"
        " SG_ Rpm : 31|16@0+ (0.25,0) [0|16383] \"rpm\" X\n"
        "BO_ 13 Vehicle_Speed: 8 Korvid__XXX\n"
        " SG_ Speed : 24|8@1+ (1,0) [0|255] \"km/h\" X\n"
        "BO_ 1036 Hidden_Speed: 8 Engine\n"
        " SG_ Other : 24|8@1+ (1,0) [0|255] \"\" X\n"
        "BO_ 4660 Oil_OBDXX_M22_L2: 8 Engine\n"
        " SG_ Oil : 24|16@1+ (1,0) [0|0] \"\" X\n"
        "BA_DEF_ BU_ \"ECU_ADDRESS\" INT 0 2147483647;\n"
        "BA_DEF_ \"BUS_SPEED_KHZ\" INT 0 1000;\n"
        "BA_ \"ECU_ADDRESS\" BU_ Engine 2024;\n"
        "BA_ \"BUS_SPEED_KHZ\" 250;\n");
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    model->loadDatabase(vork::String(db.c_str()));
    ASSERT_EQ(model->root()->children.size(), 1u);
    const auto& port = *model->root()->children[0];
    EXPECT_EQ(text(port.value.name), "OBDII");
    EXPECT_EQ(port.value.port->busSpeedKhz, 250);
    // The node without an address comes first and is named "ECU " with nothing behind it, although
    // the file lists Engine first. The indexes used below depend on this order.
    EXPECT_EQ(lineNames(port), (std::vector<std::string> { "ECU ", "Engine" }));
    const auto& engine = *port.children[1];
    EXPECT_EQ(engine.value.ecu->canId, 2024u);
    // Hidden_Speed is left out because of the 0x400 in its number, and Oil has lost its suffix,
    // which went into mode and length.
    EXPECT_EQ(lineNames(engine), (std::vector<std::string> { "Engine_Speed", "Oil" }));
    EXPECT_EQ(engine.children[1]->value.pidInfo.mode, 0x22);

    // This ECU has no address and the run below has no request to supply one. Without it just one
    // ECU is ticked, which the single-ECU mark at the end relies on.
    model->setCheckState(port.children[0]->value, 0);
    ASSERT_TRUE(run(*model, 1));
    EXPECT_EQ(setup().canPortMode(1), 2);
    SetupItemPtr oil = source("Oil");
    ASSERT_TRUE(oil);
    // A PID with another mode than 1 is stored in the extended values, together with its mode and
    // size.
    EXPECT_EQ(oil->getValueT<std::uint16_t>(VID_EXTENDED_OBDII_PID, 0), 0x1234);
    EXPECT_EQ(oil->getValueT<std::uint8_t>(VID_OBDII_MODE, 0), 0x22);
    EXPECT_EQ(oil->getValueT<std::uint8_t>(VID_EXTENDED_OBDII_SIZE, 0), 2);
    EXPECT_TRUE(source("Rpm"));
    for (const char* name : { "Rpm", "Oil" }) {
        SCOPED_TRACE(name);
        SetupItemPtr channel = output(name);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->getValueT<std::uint8_t>(VID_HIDDEN, 0), 0) << "the channel of a shown PID is not hidden";
    }
    EXPECT_EQ(setup().canPort(1)->getValueT<std::uint8_t>(VID_CONNECTION, 0), kRate250k);
    EXPECT_EQ(setup().canPort(1)->getValueT<std::uint8_t>(VID_SINGLE_OBDII_ECU, 0), 1);

    EXPECT_EQ(loadError([](ImportObdiiModel& m) { m.loadDatabase(vork::String("/no/such/file.obdbc")); }),
        "Failed to load /no/such/file.obdbc");
}

// A dummy node in whatever word the file spells it is an ECU without an address of its own.
TEST_F(ObdImport, ADummyNodeOfAnyWordIsAnEcuNamedByItsAddress)
{
    // The words before __XXX differ on purpose, so the loader has to go by the ending and not by
    // one fixed name.
    for (const char* node : { "Korvid__XXX", "Zeta__XXX", "Qwil__XXX" }) {
        SCOPED_TRACE(node);
        const std::string db = writeFile("words.obdbc",
            std::string("BU_: Engine ") + node + "\nBO_ 12 Engine_Speed: 8 Engine\n"
                " SG_ Rpm : 31|16@0+ (0.25,0) [0|16383] \"rpm\" X\n"
                "BO_ 13 Vehicle_Speed: 8 " + node + "\n SG_ Speed : 24|8@1+ (1,0) [0|255] \"km/h\" X\n");
        vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
        model->loadDatabase(vork::String(db.c_str()));
        ASSERT_EQ(model->root()->children.size(), 1u);
        // Neither node has an address here. Engine keeps its own name, and only the dummy is
        // renamed.
        EXPECT_EQ(lineNames(*model->root()->children[0]), (std::vector<std::string> { "ECU ", "Engine" }));
    }
}

TEST_F(ObdImport, AFloatBusSpeedIsTruncatedAndOneOutOfRangeFallsBackTo500)
{
    struct Case
    {
        const char* value;
        int speed;
    };
    // Fractions are cut towards zero, so 250.9 gives 250 and -0.5 gives 0. Three billion of either
    // sign does not fit a signed 32-bit number, and 1e999 is beyond the largest double; these fall
    // back to 500.
    const Case cases[] = {
        { "250.9", 250 },
        { "-0.5", 0 },
        { "-3000000000", 500 },
        { "3000000000", 500 },
        { "1e999", 500 },
        { "-1e999", 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The attribute's declared range is as wide as it can be written, so the result comes from
        // the conversion and not from a range limit.
        const std::string db = writeFile("speed.obdbc",
            std::string("BU_: Engine\n"
                        "BO_ 12 Engine_Speed: 8 Engine\n"
                        " SG_ Rpm : 31|16@0+ (0.25,0) [0|16383] \"rpm\" X\n"
                        "BA_DEF_ \"BUS_SPEED_KHZ\" FLOAT -1e999 1e999;\n"
                        "BA_ \"BUS_SPEED_KHZ\" ")
                + c.value + ";\n");
        vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
        model->loadDatabase(vork::String(db.c_str()));
        ASSERT_EQ(model->root()->children.size(), 1u);
        EXPECT_EQ(model->root()->children[0]->value.port->busSpeedKhz, c.speed);
    }
}

TEST_F(ObdImport, ABusSpeedAtTheEdgesOfA32BitNumberIsTakenOrRefusedAsAWhole)
{
    // The speed keeps the low 16 bits of the 32-bit number; a FLOAT that truncates outside it gives 500.
    struct Case
    {
        const char* type;
        const char* value;
        int speed;
    };
    // 65786 is 65536 + 250, so the low 16 bits give 250. 2147483647 has its low 16 bits all set,
    // which gives 65535, and -2147483647 is 0x80000001, which gives 1. -2147483648.5 truncates to
    // the smallest 32-bit number and is taken as 0, while 2147483648 is one too large and gives
    // 500.
    const Case cases[] = {
        { "FLOAT", "-2147483649.5", 500 },
        { "FLOAT", "-2147483649", 500 },
        { "FLOAT", "-2147483648.5", 0 },
        { "FLOAT", "-2147483648", 0 },
        { "FLOAT", "-2147483647", 1 },
        { "FLOAT", "2147483647", 65535 },
        { "FLOAT", "2147483647.5", 65535 },
        { "FLOAT", "2147483648", 500 },
        { "FLOAT", "2147483648.5", 500 },
        { "FLOAT", "65786.7", 250 },
        { "FLOAT", "1e999", 500 },
        { "INT", "-2147483648", 0 },
        { "INT", "2147483647", 65535 },
        { "INT", "65786", 250 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // The declared range follows the type: INT gets exactly the 32-bit limits, so its edge
        // values are still inside the range.
        const std::string db = writeFile("edges.obdbc",
            std::string("BU_: Engine\n"
                        "BO_ 12 Engine_Speed: 8 Engine\n"
                        " SG_ Rpm : 31|16@0+ (0.25,0) [0|16383] \"rpm\" X\n"
                        "BA_DEF_ \"BUS_SPEED_KHZ\" ")
                + c.type + (std::string(c.type) == "INT" ? " -2147483648 2147483647" : " -1e999 1e999")
                + ";\nBA_ \"BUS_SPEED_KHZ\" " + c.value + ";\n");
        vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
        model->loadDatabase(vork::String(db.c_str()));
        ASSERT_EQ(model->root()->children.size(), 1u);
        EXPECT_EQ(model->root()->children[0]->value.port->busSpeedKhz, c.speed);
    }
}

TEST_F(ObdImport, OnlyOnePortInObdMode)
{
    // False means there is no conflict, so no other port is in OBDII mode yet.
    EXPECT_FALSE(checkSingleObdiiPort(1, setup()));
    setup().setCanPortMode(0, 2);
    EXPECT_EQ(findObdiiPort(1, setup()), 0);
    // The given port is left out of the search, so a port already in OBDII mode does not block
    // itself; -1 means no other one was found.
    EXPECT_EQ(findObdiiPort(0, setup()), -1);
    EXPECT_TRUE(checkSingleObdiiPort(1, setup()));
    // back() on an empty list is undefined, so the test has to stop here if no box was shown.
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text,
        "Only one CAN port can be set to OBDII mode.\n\nPort 1 is currently in OBDII mode and must be set to normal "
        "mode before Port 2 can be set to OBDII mode.");
}

TEST_F(ObdImport, RawPidsAreNamedByTheirNumberInTwoFourOrEightDigitsAndKeepTheirMode)
{
    struct Case
    {
        std::int32_t pid;
        std::uint8_t mode;
        std::uint8_t length;
        const char* name;
    };
    // The name takes the fewest of two, four or eight digits that hold the number, so 0xFF and
    // 0x100 lie on either side of the first step, and 0xFFFF and 0x10000 of the second.
    const Case cases[] = {
        { 0xFF, 1, 0, "PID FF" },
        { 0x100, 0x22, 2, "PID 0100" },
        { 0xFFFF, 0x22, 1, "PID FFFF" },
        { 0x10000, 0x23, 3, "PID 00010000" },
    };
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    model->ports.push_back(std::make_unique<ObdiiPortRecord>());
    ObdiiPortRecord& record = *model->ports.back();
    record.busSpeedKhz = 250;
    record.hasEcus = true;
    record.ecus.push_back(std::make_unique<ObdiiEcuRecord>());
    ObdiiEcuRecord& ecu = *record.ecus.back();
    ecu.displayName = "Engine";
    // With an id set the import runs through without asking for one.
    ecu.canId = 0x7E8;
    ImportObdiiNode portValue;
    portValue.kind = kObdPort;
    portValue.port = &record;
    ImportObdiiTreeNode* portLine = model->addChild(nullptr, portValue);
    ImportObdiiNode ecuValue;
    ecuValue.kind = kObdEcu;
    ecuValue.ecu = &ecu;
    ImportObdiiTreeNode* ecuLine = model->addChild(portLine, ecuValue);
    for (const Case& c : cases) {
        ImportObdiiNode pidValue;
        pidValue.kind = kObdPid;
        // The leading 0 is followed by mode, length and PID. The node gets no name, so the
        // importer has to build one from the number.
        pidValue.pidInfo = ObdiiPidInfo { 0, c.mode, c.length, c.pid };
        model->addChild(ecuLine, pidValue);
    }
    ASSERT_TRUE(run(*model, 0));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr raw = source(std::string(c.name) + "_raw");
        ASSERT_TRUE(raw);
        EXPECT_TRUE(output(c.name));
        if (c.mode == 1) {
            EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_OBDII_PID, 0), c.pid & 0xFF);
            EXPECT_FALSE(raw->hasValue(VID_OBDII_MODE));
        } else {
            EXPECT_FALSE(raw->hasValue(VID_OBDII_PID));
            // Only 16 bits are stored, so 0x10000 is kept as 0. The default of 1 makes sure that
            // this 0 was written and is not just missing.
            EXPECT_EQ(raw->getValueT<std::uint16_t>(VID_EXTENDED_OBDII_PID, 1), c.pid & 0xFFFF);
            EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_EXTENDED_OBDII_SIZE, 0), c.length);
            EXPECT_EQ(raw->getValueT<std::uint8_t>(VID_OBDII_MODE, 0), c.mode);
        }
    }
    EXPECT_EQ(setup().canPort(0)->getValueT<std::uint8_t>(VID_CONNECTION, 0), kRate250k);
}

TEST_F(ObdImport, MultiFrameSignalsTakeTheirPidInHexAndOnlyPlainOnesAreHidden)
{
    // Message 26 is PID 0x1A. The name suffix checked below is that number in hex, not the decimal
    // 26 of the file.
    const std::string db = writeFile("frames.obdbc",
        "BU_: Engine\n"
        "BO_ 26 Freeze_Frame: 8 Engine\n"
        " SG_ MultiFrameMultiplex : 24|8@1+ (1,0) [0|255] \"\" X\n"
        " SG_ Scaled_MultiFrameMultiplex : 32|8@1+ (0.5,0) [0|127] \"\" X\n"
        " SG_ Plain : 40|8@1+ (1,0) [0|255] \"\" X\n"
        "BA_DEF_ BU_ \"ECU_ADDRESS\" INT 0 2147483647;\n"
        "BA_ \"ECU_ADDRESS\" BU_ Engine 2024;\n");
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    model->loadDatabase(vork::String(db.c_str()));
    ASSERT_EQ(model->root()->children.size(), 1u);
    ASSERT_TRUE(run(*model, 0));
    struct Case
    {
        const char* name;
        std::uint8_t hidden;
    };
    // Both multiplex signals get 1A appended, but only the one with factor 1 is hidden; the one
    // scaled by 0.5 stays visible. Plain keeps its name and stays visible.
    for (const Case& c : { Case { "MultiFrameMultiplex1A", 1 }, Case { "Scaled_MultiFrameMultiplex1A", 0 }, Case { "Plain", 0 } }) {
        SCOPED_TRACE(c.name);
        SetupItemPtr channel = output(c.name);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->getValueT<std::uint8_t>(VID_HIDDEN, 0), c.hidden);
        // Unlike raw PIDs, the source item has the same name as its channel, without _raw.
        SetupItemPtr input = source(c.name);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->getValueT<std::uint8_t>(VID_OBDII_PID, 0), 0x1A);
    }
}
