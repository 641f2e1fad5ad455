/*
 * Turns an OBD-II scan log or a signal database into a tree of ports, ECUs and PIDs, and writes
 * the ticked PIDs into a setup as CAN sources and channels. A scan log supplies the ECUs and PIDs
 * itself and takes PID names from the installed definitions, while a database supplies all three
 * levels. Tree nodes point into the port and ECU records that the model's port list owns, so those
 * records have to stay alive as long as the nodes are used. The tick states drive the import,
 * which first counts how many ECUs use a PID and then creates the channels, because the names
 * depend on those counts.
 */
#include "trelliq/can/obdii_import.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/stream/tstream.h"
#include "zorov/core/placeholder_names.h"

namespace {

vork::String tr(const char* text)
{
    return vork::translate(vork::String(text));
}

vork::String fromUtf8(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

/// The PID number in upper-case hexadecimal: 2 digits, 4 above 0xFF, 8 above 0xFFFF.
std::string pidHex(std::int64_t pid)
{
    // A negative PID widens to 16 hexadecimal digits, which still fits with the terminator.
    char buffer[24];
    const auto v = static_cast<unsigned long long>(pid);
    // The width is a minimum with zero padding: 0xC gives "0C", 0x10C gives "010C" and 0x12345
    // gives "00012345".
    const int width = v > 0xFFFF ? 8 : v > 0xFF ? 4 : 2;
    std::snprintf(buffer, sizeof buffer, "%0*llX", width, v);
    return buffer;
}

/// A number attribute's value as a signed 32-bit number (FLOAT truncated).
std::optional<std::int32_t> numberAttribute(const sdbapi::SDBObject& object, const char* name)
{
    const sdbapi::AttributeValue* value = object.findAttribute(name);
    if (!value || !value->definition)
        return std::nullopt;
    switch (value->definition->valueType) {
    // The cast keeps the low 32 bits, so an address with bit 31 set comes out negative; the
    // ECU_ADDRESS reader casts it back to unsigned to recover the bits.
    case sdbapi::ValueType::Int: return static_cast<std::int32_t>(value->number.integer);
    case sdbapi::ValueType::Float: {
        const double d = value->number.real;
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. The lower bound lies one below the smallest 32-bit value since
        // truncation goes toward zero: -2147483648.5 still becomes -2147483648.
        if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0)
            return std::nullopt;
        return static_cast<std::int32_t>(d);
    }
    default: return std::nullopt;
    }
}

std::uint16_t busSpeedOf(const sdbapi::SignalDatabase& db)
{
    const std::optional<std::int32_t> speed = numberAttribute(db, "BUS_SPEED_KHZ");
    // A database without a usable speed attribute counts as 500 kHz.
    return speed ? static_cast<std::uint16_t>(*speed) : 500;
}

} // namespace

// --- names and texts

ObdiiParsedName parseObdiiName(const std::string& name, std::uint32_t id)
{
    // Splits a frame name into the plain name and the PID details coded after the marker. For
    // example, "Load_OBDXX_M22_L2_H" with id 0x1234 gives the name "Load", mode 0x22, length 2,
    // hidden set and PID 0x1234.
    ObdiiParsedName parsed;
    parsed.info.pid = static_cast<std::int32_t>(id & 0xFFFFFFu);
    const std::string marker = "_OBDXX_";
    const std::size_t at = name.find(marker);
    // Without the marker the details come from the id alone: the low 10 bits are the PID, bit 10
    // means hidden and the mode is 1. Id 0x40C therefore reads as hidden PID 0x0C.
    if (at == std::string::npos) {
        parsed.name = name;
        parsed.info.mode = 1;
        parsed.info.pid = static_cast<std::int32_t>(id & 0x3FFu);
        parsed.info.hidden = (id & 0x400u) ? 1 : 0;
        return parsed;
    }
    parsed.name = name.substr(0, at);
    const std::string rest = name.substr(at + marker.size());
    std::size_t start = 0;
    // The last token ends at the end of the text, which moves start one past the size and stops
    // the loop. Empty tokens, as from a doubled underscore or nothing after the marker, are
    // skipped.
    while (start <= rest.size()) {
        std::size_t end = rest.find('_', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string token = rest.substr(start, end - start);
        if (!token.empty()) {
            const std::string value = token.substr(1);
            switch (token[0]) {
            // The mode is read as hexadecimal but the length below as decimal, so M22 means 0x22
            // while L10 means ten. A letter without digits gives 0.
            case 'M': parsed.info.mode = static_cast<std::uint8_t>(std::strtoul(value.c_str(), nullptr, 16)); break;
            case 'L': parsed.info.length = static_cast<std::uint8_t>(std::strtoul(value.c_str(), nullptr, 10)); break;
            case 'H': parsed.info.hidden = 1; break;
            default: break;
            }
        }
        start = end + 1;
    }
    return parsed;
}

// Flag bits are masked off before printing, and the digit count shows the id type: a standard id
// reads like 0x7E0, an extended one has eight digits.
vork::String canIdText(vork::CanId id)
{
    char buffer[16];
    if (canid::isExtended(id))
        std::snprintf(buffer, sizeof buffer, "0x%08X", id & canid::kIdentifier);
    else
        std::snprintf(buffer, sizeof buffer, "0x%03X", id & canid::kIdentifier);
    return vork::String(buffer);
}

// --- the one-OBD-II-port rule

int findObdiiPort(int port, Setup& setup)
{
    // The presence of VID_OBDII_PID marks a port as being in OBD-II mode, not its value; the
    // import stores 0 there. The result is a zero-based index, or -1 when no port other than the
    // given one has it.
    const std::vector<CanConnection> ports = CanConnection::list(setup);
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (static_cast<int>(i) != port && ports[i].item->hasValue(VID_OBDII_PID))
            return static_cast<int>(i);
    return -1;
}

// Returns true when another port blocks the change, after telling the user; false means the caller
// can go on.
bool checkSingleObdiiPort(int port, Setup& setup)
{
    const int other = findObdiiPort(port, setup);
    if (other < 0)
        return false;
    // Port indexes are zero-based in the code and shown from 1, hence the added one.
    const vork::String text = vork::FormatArgs(tr("Only one CAN port can be set to OBDII mode.\n\nPort %0 is currently in "
                                                  "OBDII mode and must be set to normal mode before Port %1 can be set "
                                                  "to OBDII mode."))
                                  .argInt(other + 1)
                                  .argInt(port + 1)
                                  .str();
    platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
    return true;
}

// --- the model's loads

vork::String ImportObdiiModel::definitionsPath()
{
    return vork::joinPath(vork::commonDataFolder(), vork::String("OBDII_PIDs.obdiidefs"));
}

// Copies the definitions to the common data folder from the first shipped folder that has a
// readable copy. A target that already exists is kept as it is, whatever its content.
bool ImportObdiiModel::installDefinitions(const std::vector<vork::String>& shippedFolders)
{
    namespace fs = std::filesystem;
    const fs::path target = vork::nativePath(definitionsPath());
    std::error_code ec;
    if (fs::is_regular_file(target, ec))
        return true;
    for (const vork::String& folder : shippedFolders) {
        const fs::path shipped = vork::nativePath(vork::joinPath(folder, vork::String("OBDII_PIDs.obdiidefs")));
        if (folder.empty() || !fs::is_regular_file(shipped, ec))
            continue;
        std::ifstream in(shipped, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A file that could not be opened leaves the stream failed, and the search moves on to the
        // next folder.
        if (!in.good() && !in.eof())
            continue;
        try {
            platform::files::saveFileAtomically(target, bytes.str());
            return true;
        } catch (const std::system_error&) {
            // A failed save ends the search, since another folder's copy would go to the same
            // target.
            return false;
        }
    }
    return false;
}

void ImportObdiiModel::loadDefinitions()
{
    // Cleared first so that a failed load cannot leave an earlier database in use.
    databaseModel = nullptr;
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    bool opened = false;
    try {
        model->open(definitionsPath());
        opened = true;
    } catch (const vork::Exception&) {
    }
    // A database that opens but has no network is refused as well, because the PID lookups read
    // network 0. Both this case and an open failure end in the one message below.
    if (opened && model->database() && model->database()->networkCount() > 0)
        databaseModel = model;
    if (!databaseModel)
        throw vork::Exception(
            vork::FormatArgs(tr("OBDII definitions file not found. Please reinstall %0")).arg(vork::String("Qor Trelliq Studio")).str());
}

void ImportObdiiModel::loadScanLog(const vork::String& path)
{
    // These are raw pointers to tree nodes, so they are dropped before the rebuild detaches the
    // nodes.
    portLines.fill(nullptr);
    const std::string narrow = vork::toUtf8(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(narrow), ec))
        throw vork::Exception(tr("Failed to open file"));
    vork::TFileStream in(path, vork::FileOpenRead | vork::FileOpenShare);
    // The reader pulls the bytes it wants through this callback, which seeks before each read and
    // so does not depend on the order of requests.
    ports = readObdiiScanLog(in.size(), [&](std::int64_t offset, void* buffer, std::size_t count) {
        in.seek(offset, 0);
        in.read(buffer, count);
    });
    // The definitions have to be in place before the tree is built: a scanned PID without a
    // definition gets no line.
    loadDefinitions();
    buildScanTree();
}

bool ImportObdiiModel::isPidDefined(int pid) const
{
    if (!databaseModel || !databaseModel->database() || databaseModel->database()->networkCount() == 0)
        return false;
    auto network = databaseModel->database()->networkAt(0);
    for (int i = 0; i < network->frameCount(); ++i) {
        auto frame = network->frameAt(i);
        // A hidden definition explains nothing; the walk goes on with the next message.
        if (parseObdiiName(frame->name(), frame->canId()).info.hidden)
            continue;
        // The low 16 bits of the frame id are compared, so flag and higher id bits do not matter
        // and a PID above 0xFFFF cannot match.
        if ((frame->canId() & 0xFFFFu) == static_cast<std::uint32_t>(pid))
            return true;
    }
    return false;
}

// Builds a line such as "0C EngineSpeed" from the first frame whose low 16 id bits equal the PID;
// without a match the number stands alone.
vork::String ImportObdiiModel::pidLineText(int pid) const
{
    const std::string number = pidHex(pid);
    if (databaseModel && databaseModel->database() && databaseModel->database()->networkCount() > 0) {
        auto network = databaseModel->database()->networkAt(0);
        for (int i = 0; i < network->frameCount(); ++i) {
            auto frame = network->frameAt(i);
            if ((frame->canId() & 0xFFFFu) == static_cast<std::uint32_t>(pid))
                return fromUtf8(number + " " + frame->name());
        }
    }
    return fromUtf8(number);
}

// Rebuilds the tree from the scanned ports. Lines of the selected port start ticked and those of
// other ports unticked, with ECU and PID lines taking the state of their port line.
void ImportObdiiModel::buildScanTree()
{
    while (!root_->children.empty())
        detachNode(root_->children.back().get());
    notifyAllChanged();
    // The line array has a fixed size, so ports beyond it get no line.
    for (std::size_t i = 0; i < ports.size() && i < portLines.size(); ++i) {
        ObdiiPortRecord& port = *ports[i];
        ImportObdiiNode line;
        line.kind = kObdPort;
        line.port = &port;
        const int number = static_cast<int>(i) + 1;
        if (port.busSpeedKhz != 0 && !port.ecus.empty()) {
            line.name = vork::FormatArgs(tr("Port %0: %1 kHz")).argInt(number).argInt(port.busSpeedKhz).str();
            port.hasEcus = true;
            // A port chosen by the caller is kept; otherwise the first port with a bus speed and
            // at least one ECU becomes the selected one. With ports 1 and 2 empty and port 3 in
            // use, selectedPort becomes 2.
            if (selectedPort < 0)
                selectedPort = static_cast<int>(i);
            line.checkState = static_cast<int>(i) == selectedPort ? 1 : 0;
        } else {
            line.name = vork::FormatArgs(tr("Port %0: No ECUs Found")).argInt(number).str();
            port.hasEcus = false;
        }
        ImportObdiiTreeNode* portLine = addChild(nullptr, line);
        portLines[i] = portLine;
        for (const auto& ecu : port.ecus) {
            ImportObdiiNode ecuValue;
            ecuValue.kind = kObdEcu;
            ecuValue.ecu = ecu.get();
            ecuValue.name = vork::FormatArgs(tr("ECU ID %0")).arg(canIdText(ecu->canId)).str();
            ecuValue.checkState = portLine->value.checkState;
            ImportObdiiTreeNode* ecuLine = addChild(portLine, ecuValue);
            for (int p : listedPids(*ecu)) {
                if (!isPidDefined(p))
                    continue;
                ImportObdiiNode pidValue;
                pidValue.kind = kObdPid;
                pidValue.name = pidLineText(p);
                pidValue.pidInfo = ObdiiPidInfo { 0, 1, 0, p };
                pidValue.checkState = portLine->value.checkState;
                addChild(ecuLine, pidValue);
            }
        }
    }
    notifyAllChanged();
}

void ImportObdiiModel::loadDatabase(const vork::String& path)
{
    portLines.fill(nullptr);
    databaseModel = nullptr;
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    // Open errors are swallowed here because the check after them throws a message that names the
    // path.
    try {
        model->open(path);
    } catch (const vork::Exception&) {
    }
    if (model->database() && model->database()->networkCount() > 0) {
        databaseModel = model;
        buildDatabaseTree();
    }
    if (!databaseModel)
        throw vork::Exception(vork::FormatArgs(tr("Failed to load %0")).arg(path).str());
}

// Rebuilds the tree from the database by walking its nodes depth first, with a stack in place of
// recursion. A message is attached to an ECU line that already exists, so the order of the walk
// matters.
void ImportObdiiModel::buildDatabaseTree()
{
    while (!root_->children.empty())
        detachNode(root_->children.back().get());
    notifyAllChanged();
    // The old nodes point into these records, so the records are cleared after the nodes are
    // detached.
    ports.clear();
    ImportObdiiTreeNode* portLine = nullptr;
    bool networkSeen = false;
    std::vector<ImportDbcTreeNode*> pending;
    // Pushing in reverse makes the first child come off the stack first, which keeps the
    // database's own order. The same is done for the children below.
    for (auto it = databaseModel->root()->children.rbegin(); it != databaseModel->root()->children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        ImportDbcTreeNode* line = pending.back();
        pending.pop_back();
        for (auto it = line->children.rbegin(); it != line->children.rend(); ++it)
            pending.push_back(it->get());
        switch (line->value.kind) {
        case kDbcNetwork:
            // The first network makes the single port line; nodes of later networks are added
            // under that same line.
            if (!networkSeen) {
                networkSeen = true;
                auto port = std::make_unique<ObdiiPortRecord>();
                port->busSpeedKhz = busSpeedOf(*databaseModel->database());
                port->hasEcus = true;
                ImportObdiiNode value;
                value.kind = kObdPort;
                value.name = vork::String("OBDII");
                // The pointer is taken before the record moves into the list. Moving a unique_ptr
                // does not relocate the record, so it stays valid.
                value.port = port.get();
                ports.push_back(std::move(port));
                portLine = addChild(nullptr, value);
                portLines[0] = portLine;
            }
            break;
        case kDbcNode: {
            if (!portLine)
                break;
            auto* node = dynamic_cast<sdbapi::SDBNode*>(line->value.object.get());
            if (!node)
                break;
            // 0 stands for an unknown address, which makes the import ask for one.
            vork::CanId id = 0;
            if (const std::optional<std::int32_t> address = numberAttribute(*node, "ECU_ADDRESS")) {
                const auto word = static_cast<std::uint32_t>(*address);
                // Bit 31 of the attribute marks an extended address: 0x98DA10F1 takes the extended
                // branch, while 0x7E0 is kept as an 11-bit id.
                id = (word & 0x80000000u) ? ((word & canid::kIdentifier) | canid::kExtended) : (word & 0x7FFu);
            }
            const std::string nodeName = node->name();
            std::string display = nodeName;
            // A placeholder node name tells the user nothing, so the address is shown instead, as
            // in "ECU 0x7E0". The original name is kept in nodeName for matching messages.
            if (IsDummyNodeName(nodeName))
                display = "ECU " + (id != 0 ? vork::toUtf8(canIdText(id)) : std::string());
            ObdiiPortRecord& port = *portLine->value.port;
            // Nodes with the same display name share one line, and the first one's record is kept.
            const bool known = std::any_of(port.ecus.begin(), port.ecus.end(),
                [&](const std::unique_ptr<ObdiiEcuRecord>& e) { return e->displayName == display; });
            if (known)
                break;
            auto ecu = std::make_unique<ObdiiEcuRecord>();
            ecu->canId = id;
            ecu->displayName = display;
            ecu->nodeName = nodeName;
            ImportObdiiNode value;
            value.kind = kObdEcu;
            value.name = fromUtf8(display);
            value.ecu = ecu.get();
            port.ecus.push_back(std::move(ecu));
            addChild(portLine, value);
            break;
        }
        case kDbcMessage: {
            auto* frame = dynamic_cast<sdbapi::SDBFrame*>(line->value.object.get());
            if (!frame)
                throw vork::InternalException(vork::String("Expected SDBFrame object"));
            if (!portLine)
                break;
            const ObdiiParsedName parsed = parseObdiiName(frame->name(), frame->canId());
            if (parsed.info.hidden)
                break;
            ImportObdiiTreeNode* ecuLine = nullptr;
            for (const auto& c : portLine->children) {
                const ObdiiEcuRecord* ecu = c->value.ecu;
                // The transmitter is compared with both names because the display name may have
                // replaced a placeholder that the frame still refers to.
                if (ecu && (ecu->displayName == frame->transmitter() || ecu->nodeName == frame->transmitter())) {
                    ecuLine = c.get();
                    break;
                }
            }
            // A message whose transmitter has no ECU line yet is left out of the tree.
            if (!ecuLine)
                break;
            ImportObdiiNode value;
            value.kind = kObdPid;
            value.name = fromUtf8(parsed.name);
            value.pidInfo = parsed.info;
            addChild(ecuLine, value);
            break;
        }
        default: break;
        }
    }
    notifyAllChanged();
}

namespace {

// Creates a model and runs the given load on it. Any exception from the load becomes a message box
// and a null result, so callers test the pointer and do not catch.
vork::RefCountedGuardedPtr<ImportObdiiModel> guardedLoad(
    void* window, int port, const std::function<void(ImportObdiiModel&)>& load)
{
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    // Set before the load because the scan tree decides its ticks from selectedPort; a negative
    // port leaves the choice to the tree.
    if (port >= 0)
        model->selectedPort = port;
    std::string error;
    try {
        load(*model);
        return model;
    } catch (const vork::Exception& e) {
        error = vork::toUtf8(e.message());
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = vork::toUtf8(tr("Unspecified Exception"));
    }
    platform::ui::messageBox(error, {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, window);
    return nullptr;
}

} // namespace

vork::RefCountedGuardedPtr<ImportObdiiModel> loadObdiiScanModel(void* window, const vork::String& path, int port)
{
    return guardedLoad(window, port, [&](ImportObdiiModel& m) { m.loadScanLog(path); });
}

vork::RefCountedGuardedPtr<ImportObdiiModel> loadObdiiDatabaseModel(void* window, const vork::String& path, int port)
{
    return guardedLoad(window, port, [&](ImportObdiiModel& m) { m.loadDatabase(path); });
}

// --- the import

ImportObdii::ImportObdii(ImportObdiiModel& model, int port, const ImportTask& task)
    : ImportCan(task, port)
    , model_(model)
{
}

bool ImportObdii::isProtected() const
{
    // Without a database there is nothing to ask, and the answer is then protected.
    return model_.databaseModel ? model_.databaseModel->isProtected() : true;
}

// Keeps channel names apart when several ticked ECUs supply the same PID. With PID 0x0C ticked
// under ECUs 0 and 1, the first gets no suffix and the second "_E2". The usage counts have to be
// filled before the first call.
std::string ImportObdii::ecuSuffix(int ecuNumber, int pid) const
{
    auto it = model_.pidUsage.find(pid);
    const int usage = it == model_.pidUsage.end() ? 0 : it->second;
    return (usage > 1 && ecuNumber > 0) ? "_E" + std::to_string(ecuNumber + 1) : std::string();
}

void ImportObdii::importSelected()
{
    // Opened ahead of the first change so that a cancelled import can be taken back as a whole.
    SetupUndoScope scope(setup(), tr("Import OBDII"));
    try {
        // The counts live in the model and would otherwise add up over repeated imports. This pass
        // applies the same tick tests as the import pass below, and the two have to stay in step
        // or the suffixes go wrong.
        model_.pidUsage.clear();
        const auto& portLines = model_.root()->children;
        for (const auto& portLine : portLines) {
            if (!portLine->value.port || !portLine->value.port->hasEcus || portLine->value.checkState == 0)
                continue;
            for (const auto& ecuLine : portLine->children) {
                if (ecuLine->value.checkState == 0)
                    continue;
                for (const auto& pidLine : ecuLine->children)
                    if (pidLine->value.checkState == 1)
                        ++model_.pidUsage[pidLine->value.pidInfo.pid];
            }
        }
        // Old channels are deleted ahead of the import; done later, this would also hit the new
        // ones.
        model().deleteCanPortChannels(port());
        model().setCanPortMode(port(), 2);
        std::uint8_t rate = kRate500k;
        int tickedEcus = 0;
        for (const auto& portLine : portLines) {
            ObdiiPortRecord* record = portLine->value.port;
            if (!record || !record->hasEcus || portLine->value.checkState == 0)
                continue;
            rate = record->busSpeedKhz == 500 ? kRate500k : kRate250k;
            int ecuNumber = -1;
            for (const auto& ecuLine : portLine->children) {
                // Counted before the tick test, so the number is the ECU's position in the tree.
                // If the first ECU is unticked, the second still has number 1.
                ++ecuNumber;
                if (ecuLine->value.checkState == 0)
                    continue;
                ++tickedEcus;
                ObdiiEcuRecord* ecu = ecuLine->value.ecu;
                if (!ecu)
                    continue;
                // An ECU with PID lines but no known address needs one from the user. The callback
                // writes straight into the record, so a later import from the same model does not
                // ask again. No callback or a refusal aborts the whole import.
                if (!ecuLine->children.empty() && ecu->canId == 0) {
                    if (!ecuIdRequest || !ecuIdRequest(fromUtf8(ecu->displayName), &ecu->canId))
                        throw vork::OperationAbortedException(tr("Import cancelled"));
                }
                for (const auto& pidLine : ecuLine->children)
                    if (pidLine->value.checkState == 1)
                        importPid(ecuNumber, *ecu, pidLine->value.pidInfo);
            }
        }
        if (SetupItemPtr portItem = model().canPort(port())) {
            portItem->insertValueT<std::uint8_t>(VID_CONNECTION, rate);
            // The value's presence is what findObdiiPort looks for.
            portItem->insertValueT<std::uint8_t>(VID_OBDII_PID, 0);
            portItem->insertValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 0);
            // The flag is set for exactly one ticked ECU and deleted otherwise, so a value from an
            // earlier import does not linger.
            if (tickedEcus == 1)
                portItem->insertValueT<std::uint8_t>(VID_SINGLE_OBDII_ECU, 1);
            else
                portItem->deleteValue(VID_SINGLE_OBDII_ECU);
        }
    } catch (const vork::OperationAbortedException&) {
        // Cancels the undo step, then rethrows so the caller learns that the import was aborted.
        scope.cancel();
        throw;
    }
}

// Imports the signals of the first frame whose parsed PID matches, each with its own source and
// channel. If no frame matches, the PID is imported as a raw byte instead.
void ImportObdii::importPid(int ecuNumber, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid)
{
    if (model_.databaseModel && model_.databaseModel->database() && model_.databaseModel->database()->networkCount() > 0) {
        auto network = model_.databaseModel->database()->networkAt(0);
        for (int i = 0; i < network->frameCount(); ++i) {
            auto frame = network->frameAt(i);
            if (parseObdiiName(frame->name(), frame->canId()).info.pid != pid.pid)
                continue;
            for (int s = 0; s < frame->signalCount(); ++s)
                importPidSignal(ecuNumber, *frame->signalAt(s), ecu, pid);
            // The first match ends the search, even for a frame without signals.
            return;
        }
    }
    importRawPid(ecuNumber, ecu, pid);
}

namespace {

void writeObdiiPidValues(SetupItem& source, const ObdiiPidInfo& pid)
{
    // Mode 1 PIDs fit one byte and are stored alone. Other modes need the 16-bit form together
    // with length and mode: PID 0xF190 in mode 0x22 is stored whole, where one byte would leave
    // just 0x90.
    if (pid.mode == 1) {
        source.insertValueT<std::uint8_t>(VID_OBDII_PID, static_cast<std::uint8_t>(pid.pid & 0xFF));
    } else {
        source.insertValueT<std::uint16_t>(VID_EXTENDED_OBDII_PID, static_cast<std::uint16_t>(pid.pid & 0xFFFF));
        source.insertValueT<std::uint8_t>(VID_EXTENDED_OBDII_SIZE, pid.length);
        source.insertValueT<std::uint8_t>(VID_OBDII_MODE, pid.mode);
    }
}

} // namespace

void ImportObdii::importPidSignal(
    int ecuNumber, const sdbapi::SDBSignal& signal, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid)
{
    const sdbapi::SignalRecord& record = signal.record();
    std::string name = record.name;
    // Signals with this name part can recur under several PIDs, so the PID is appended to tell
    // them apart: for PID 0xF190 the name ends in "F190", followed by any ECU suffix.
    const bool multiFrame = name.find("MultiFrameMultiplex") != std::string::npos;
    if (multiFrame) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(pid.pid));
        name += hex;
    }
    name += ecuSuffix(ecuNumber, pid.pid);
    vork::String channelName = fromUtf8(name);
    SetupItemPtr source = createCanSource(channelName, record, ecu.canId);
    if (!source)
        return;
    writeObdiiPidValues(*source, pid);
    SetupItemPtr channel = createChannel(*source, channelName, record);
    // A hidden PID hides its channel; a multi-frame signal is hidden too when its channel kind is
    // 0.
    if (channel && (pid.hidden || (multiFrame && channelKind(record) == 0)))
        channel->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
}

// Fallback for a PID without a matching frame: one unsigned byte under a name made from the
// number, such as "PID 0C_E2". The source gets "_raw" added and the channel keeps the plain name.
void ImportObdii::importRawPid(int ecuNumber, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid)
{
    const vork::String name = fromUtf8("PID " + pidHex(pid.pid) + ecuSuffix(ecuNumber, pid.pid));
    // A missing equipment item is treated as an internal error and throws, whereas a source that
    // cannot be added just skips this PID.
    SetupItemPtr equipment = model().externalEquipment(port());
    if (!equipment)
        throw vork::InternalException(vork::String("ImportCan: the CAN port has no equipment item"));
    SetupItemPtr source = equipment->appendChild(TID_SOURCE);
    if (!source)
        return;
    source->insertUtf16(VID_NAME, name + vork::String("_raw"));
    canid::writeOutput(*source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, ecu.canId);
    writeObdiiPidValues(*source, pid);
    // Bit 24 is the start of the fourth byte. In a single-frame mode 1 reply the length, mode and
    // PID come first, so this is the first data byte.
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 24);
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 8);
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, kDbcUnsigned);
    // The mask and size code are worked out from the same start bit, length and type as stored
    // above; change them together or the source contradicts itself.
    const auto [mask, sizeCode] = compatibleMask(24, 8, kDbcUnsigned, false);
    source->insertValueT<std::uint8_t>(VID_CANMASK, mask);
    source->insertValueT<std::uint32_t>(VID_CAN_DATA_TYPE, sizeCode);
    createPlainChannel(*source, name, vork::String());
}
