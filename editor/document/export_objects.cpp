/*
 * Writes selected parts of an open database into new database files. Methods such as ExportNetwork
 * build an ExportPlan, whose copy step picks filters and transfers rows, and hand it to RunExport.
 * That function copies a program template over the target path, opens it, runs the copy step,
 * shows the collected problems, saves and closes. The template must be in place before the target
 * is opened, and copying must finish before the save. The template folder is process-wide state,
 * and a profile switch is on only during the save. ExportNetworksToDbc settles the target paths
 * first, then exports one file after another.
 */
#include "editor/document/export_objects.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/database/db_info_ad.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "editor/filters/filter.h"
#include "editor/filters/maker_filters.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"

#include "platform/com/com_error.h"
#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace editor {

namespace {

// In bits: PrepareDbcSignals asserts that a boolean signal has exactly this size.
constexpr int kBooleanSignalLen = 1;

/// Where the VERSION statement of DBC text lies (from the keyword to its closing quote), after blanks,
/// line ends and // comment lines; nothing when the text does not start with a whole one.
std::optional<std::pair<std::size_t, std::size_t>> FindVersionStatement(std::string_view text)
{
    std::size_t at = 0;
    // A UTF-8 byte order mark is stepped over, so the returned positions still count from the real
    // start of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            const std::size_t end = text.find('\n', at);
            // A comment without a line end runs to the end of the text. at never passes
            // text.size(), which the substr calls need, as they throw beyond it.
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            break;
        }
    }
    constexpr std::string_view kKeyword = "VERSION";
    if (text.substr(at, kKeyword.size()) != kKeyword)
        return std::nullopt;
    std::size_t quote = at + kKeyword.size();
    while (quote < text.size() && (text[quote] == ' ' || text[quote] == '\t'))
        ++quote;
    // At least one blank or tab must part the keyword from the quote, and both must stand on one
    // line: VERSION"x" is refused.
    if (quote == at + kKeyword.size() || quote >= text.size() || text[quote] != '"')
        return std::nullopt;
    // As the reader takes it: a backslash before a quote makes the quote text.
    for (std::size_t i = quote + 1; i < text.size(); ++i) {
        // Skipping the escaped quote keeps it from ending the string. For VERSION "a\"b" the
        // keyword starts at 0, the opening quote is at 8, the escaped one at 11 and the closing
        // one at 13, so the result is (0, 14): the second number is one past the end.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
        else if (text[i] == '"')
            return std::make_pair(at, i + 1);
    }
    return std::nullopt;
}

/// The value tables that nothing of the database uses (no signal, no environment variable) and their
/// values: a DBC file holds them beside its network, so a network's DBC export takes them along.
class VSgbFilterUnusedValueTables : public VSgbFilterNone
{
public:
    using VSgbFilterNone::VSgbFilterNone;
    using VSgbFilterNone::operator();
    bool operator()(const VValueTableAd& table) const override
    {
        // Usage is looked up in the filter's own database, which is the export's source. A table
        // used only by a signal of some other network therefore counts as used and is not taken by
        // this filter.
        for (const VObjectValueTableAd* use : mDatabase.GetObjectValueTableList())
            if (use->IsOfValueTable(table))
                return false;
        return true;
    }
    bool operator()(const VValueDescriptionAd& value) const override
    {
        const VValueTableAd* table = mDatabase.FindValueTable(*value.GetValueTableKey());
        // The decision is left to the table overload, so a value passes exactly when its table
        // does. A value whose table cannot be found is dropped.
        return table && (*this)(*table);
    }
};

std::string& TemplateFolderSlot()
{
    // Built on the first call, so the folder can be set or read at any point of program start
    // without depending on the order in which globals are initialised.
    static std::string folder;
    return folder;
}

void WarnExport(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

std::string SystemText(const std::error_code& error)
{
    return error ? error.message() : std::string();
}

/// The status dialog of an export's collected problems.
void ShowExportProblems(const VValidationResultSet& result, const std::string& caption)
{
    ObjectStatusInfo info;
    info.caption = caption;
    info.icon = platform::ui::MB_ICONWARNING;
    for (const VValidationResult& entry : result.GetEntries()) {
        ObjectStatusRow row;
        row.type = entry.GetType();
        row.title = entry.GetExplanation(true, false);
        row.stateImage = entry.GetStatusIconIndex();
        // The long explanation is made only when the row's function is called. The entry is
        // captured by copy, so the function does not depend on the loop's reference into the
        // result set.
        row.explanation = [entry] { return entry.GetExplanation(false, true); };
        info.rows.push_back(std::move(row));
    }
    // A result set may carry a status but no entries; its overall result then fills the single
    // row, so the dialog is not empty.
    if (info.rows.empty()) {
        ObjectStatusRow row;
        row.type = result.ValidationResult().GetType();
        row.title = result.ValidationResult().GetExplanation(true, false);
        info.rows.push_back(std::move(row));
    }
    ShowObjectStatusDialog(info);
}

/// The database-information row of the target, when it keeps one: defaults, then what was exported.
void StampExportInfo(VValidationResultSet& result, VSgbDatabase& target, const VSgbDatabase& source,
    const std::string& objectName, int objectType)
{
    VDbInfoAd* info = target.GetDbInfoAd();
    if (!info)
        return;
    // The changes are made on a copy and written back in one assignment at the end. SetDefaults
    // has to come first, or it could overwrite the name and type set after it. The callers here
    // pass object type 2 for a network, 4 for a control unit and 0 for a vehicle.
    VDbInfoAd stamped(*info);
    stamped.SetDefaults(result);
    result.Add(stamped.SetExportObjectName(objectName));
    result.Add(stamped.SetExportObjectType(objectType));
    result.Add(stamped.SetDatabaseName(source.GetName()));
    result.Add(target.AssignDataAdImp(*info, stamped, false));
}

/// What one export does between opening and saving its target; the result rule of the export.
struct ExportPlan
{
    // The export methods' lambdas capture their locals by reference. That holds because RunExport
    // calls copy before it returns; a plan must not be kept for later use.
    std::function<void(VSgbDatabase& target, VValidationResultSet& result)> copy;
    std::string statusTitle; ///< empty: no status dialog
    bool savedIsEnough = false; ///< true: saved is success; false: saved and no problem
    /// Set by copy when the export must end unsaved.
    const bool* stopped = nullptr;
};

// Declared ahead because RunExport needs it before its definition further down, in the same
// unnamed namespace.
bool CopyTemplate(const std::string& target, const std::string& templatePath, const std::string& versionSource);

/// ZodExport = 1 in the profile's section SigbasePrv while it lives, 0 after; ZodExportSource names the
/// file the export comes from meanwhile (the provider writes the placeholder names in its words).
class ExportSwitch
{
public:
    explicit ExportSwitch(const std::string& sourceFile) { set(1, sourceFile); }
    ~ExportSwitch() { set(0, {}); }
    // A copy's destructor would turn the switch off while the original still needs it on, so
    // copying is ruled out.
    ExportSwitch(const ExportSwitch&) = delete;
    ExportSwitch& operator=(const ExportSwitch&) = delete;

private:
    static void set(int value, const std::string& sourceFile)
    {
        VProfile profile(GetSgbProfile().GetPath().c_str());
        profile.WriteProfileInt("SigbasePrv", "ZodExport", value);
        profile.WriteProfileString("SigbasePrv", "ZodExportSource", sourceFile);
    }
};

/// The common frame: template copy, open, copy, status dialog, save, close. A DBC target keeps the
/// version string of the source's file.
bool RunExport(const VSgbDatabase& source, const std::string& path, int kind, const ExportPlan& plan)
{
    // The copy replaces whatever stood at path before anything else is tried, so a later early
    // return leaves the template's contents there. Only kind 1 hands over a version source; an
    // empty one keeps the template's own text.
    if (!CopyTemplate(path, ProgramTemplatePath(kind), kind == 1 ? source.GetFilePath() : std::string()))
        return false;
    VSgbDataSourceDesc description;
    if (!description.InitFromFilePath(path))
        return false;
    VSgbDatabase target;
    if (target.Open(description, false).Type() != 0) {
        platform::ui::messageBox(VResString(33369, path).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return false;
    }
    VValidationResultSet result;
    plan.copy(target, result);
    // A stopped export ends here, before the status dialog and the save, so what copy had already
    // collected in result is not shown.
    if (plan.stopped && *plan.stopped) {
        target.Close();
        return false;
    }
    // Problems are shown but do not prevent the save. They only count in the return value below.
    if (result.Type() != 0 && !plan.statusTitle.empty())
        ShowExportProblems(result, plan.statusTitle);
    bool saved = false;
    {
        // The provider applies the export's options (the profile's section SigbasePrv) to this save
        // only: a later save of a database is no export.
        const ExportSwitch exporting(source.GetFilePath());
        try {
            // A ComError counts as a failed save and leads to the warning below. The block ends
            // the switch's life before the target is closed, whether Save returned or threw.
            saved = target.Save();
        } catch (const platform::com::ComError&) {
            saved = false;
        }
    }
    target.Close();
    if (!saved) {
        WarnExport(VResString(33452, path).str());
        return false;
    }
    // The file is on disk by now. With a result type of 1, say, ExportNetwork still answers false,
    // while ExportVehicle, which sets savedIsEnough, answers true.
    return plan.savedIsEnough || result.Type() == 0;
}

} // namespace

void SetProgramTemplateFolder(const std::string& folder)
{
    TemplateFolderSlot() = folder;
}

std::string ProgramTemplatePath(int kind)
{
    namespace fs = std::filesystem;
    fs::path folder = TemplateFolderSlot();
    if (folder.empty()) {
        std::error_code error;
        // On Linux this link names the running program's file. If it cannot be read, the error is
        // dropped and the folder stays empty, which gives a bare file name relative to the working
        // folder.
        folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    }
    return (folder / ("ProgTemplate" + DefaultExtensionOfKind(kind))).string();
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file only.
const char kNoZodExportText[]
    = "Databases cannot be exported into ZOD databases here: the ZOD format needs the Jet database engine, "
      "which is not part of this installation.\n\nUse File > Save As... to write the database as a DBC file.";

std::optional<std::string> DbcVersionStatement(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // The statement stands at the start; a version string is short.
    std::ifstream in(path, std::ios::binary);
    // At most 65536 bytes are read, however large the database file is. A statement that does not
    // end within them counts as absent.
    std::string head(1 << 16, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A shorter file makes read fail, but gcount still holds the number of bytes that arrived. For
    // a file that could not be opened it is 0, and the empty text then yields nothing.
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto found = FindVersionStatement(head);
    if (!found)
        return std::nullopt;
    return head.substr(found->first, found->second - found->first);
}

std::string WithVersionStatement(const std::string& templateText, const std::string& version)
{
    const auto found = FindVersionStatement(templateText);
    if (!found)
        return version + "\n\n" + templateText;
    // Whatever stands before the statement, such as comment lines, is kept. A template starting
    // with VERSION "" gives the range (0, 10), so the new statement takes the place of those ten
    // characters and the rest follows unchanged.
    return templateText.substr(0, found->first) + version + templateText.substr(found->second);
}

bool CopyTemplateFile(const std::string& target, const std::string& templatePath)
{
    return CopyTemplate(target, templatePath, {});
}

namespace {

/// CopyTemplateFile; with versionSource, the copy takes that file's VERSION statement.
bool CopyTemplate(const std::string& target, const std::string& templatePath, const std::string& versionSource)
{
    namespace fs = std::filesystem;
    // One error variable runs through the reading and saving steps, each of which is skipped once
    // it is set. A template that cannot be read therefore leaves an existing target untouched.
    std::error_code error;
    std::string bytes;
    {
        std::ifstream in(templatePath, std::ios::binary);
        if (!in) {
            // Any failure to open the template is reported as a missing file, whatever the real
            // cause was.
            error = std::make_error_code(std::errc::no_such_file_or_directory);
        } else {
            // Stream buffer iterators take the raw bytes; formatted reading would lose blanks and
            // line ends.
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad())
                error = std::make_error_code(std::errc::io_error);
        }
    }
    // A source file without a readable VERSION statement is no error: the copy then keeps the
    // template's own.
    if (!error && !versionSource.empty())
        if (const std::optional<std::string> version = DbcVersionStatement(versionSource))
            bytes = WithVersionStatement(bytes, *version);
    if (!error)
        error = platform::files::trySaveFileAtomically(target, bytes);
    if (error) {
        WarnExport(VResString(33371).Arg(templatePath).Arg(target).Arg(SystemText(error)).str());
        return false;
    }
    const fs::file_status status = fs::status(target, error);
    if (error) {
        WarnExport(VResString(33372).Arg(target).Arg(SystemText(error)).str());
        return false;
    }
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        // Only the owner's write bit is added and the others stay: permissions of 0444 become
        // 0644. Without it the later save into the copy could be refused.
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
        if (error) {
            WarnExport(VResString(33373).Arg(target).Arg(SystemText(error)).str());
            return false;
        }
    }
    return true;
}

} // namespace

bool RemoveFileAlways(const std::string& path)
{
    namespace fs = std::filesystem;
    // The overloads taking an error code report failures here instead of throwing. The code is
    // never looked at, so removal is still tried when the permissions could not be changed.
    std::error_code error;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(path, error);
    return true;
}

VValidationResultSet& PrepareDbcSignals(VValidationResultSet& result, VSgbDatabase& database)
{
    // Stays null until the first boolean signal turns up, so a database without one gets no extra
    // value table.
    VValueTableAd* booleanTable = nullptr;
    // The loop creates and assigns objects in the same database. Walking over a copy of the
    // pointer list keeps the iteration valid even if the database's own list is changed by that.
    const std::vector<VSignalAd*> signalList(database.GetSignalList().begin(), database.GetSignalList().end());
    for (VSignalAd* signal : signalList) {
        // Type 4 is boolean, 5 to 7 are the Ascii, BCD and Unicode types, and 1 is unsigned.
        const int valueType = signal->GetValueType();
        if (valueType == 4) {
            if (!booleanTable) {
                VValidationResultSet created = database.CreateDataAdImp(booleanTable);
                result.Append(created);
                // Without the shared table no boolean signal could be linked, so the work ends
                // here; signals not yet reached keep their types.
                if (!booleanTable)
                    return result;
                // Objects in a database are changed by editing a copy and assigning it back; the
                // signals below follow the same pattern.
                VValueTableAd named(*booleanTable);
                result.Append(named.SetName("vt_BooleanValues"));
                result.Append(named.SetComment("System defined value table for signals with boolean value type"));
                result.Add(database.AssignDataAdImp(*booleanTable, named, false));
                VValueDescriptionAd* description = nullptr;
                // The two descriptions belong to the table, not to a signal, so they are created
                // only once, along with it.
                result.Append(database.CreateDataAdImp(*booleanTable, 0, "false", description));
                result.Append(database.CreateDataAdImp(*booleanTable, 1, "true", description));
            }
            VSignalAd changed(*signal);
            changed.SetValuetype(1);
            database.AssignDataAdImp(*signal, changed, false);
            SgbAssert(booleanTable != nullptr, "valueTable", "Database\\SgbDocument", 5210);
            SgbAssert(kBooleanSignalLen == signal->GetBitsize(), "kBooleanSignalLen == signalAd.GetBitsize()",
                "Database\\SgbDocument", 5211);
            VObjectValueTableAd* link = nullptr;
            // Every boolean signal gets its own link to the one table. Three such signals end up
            // with one table, two descriptions and three links.
            result.Append(database.CreateDataAdImp(*signal, *booleanTable, link));
        } else if (valueType == 5 || valueType == 6 || valueType == 7) {
            VSignalAd changed(*signal);
            changed.SetValuetype(1);
            database.AssignDataAdImp(*signal, changed, false);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------

bool VSgbDatabaseDocument::ExportNetwork(VNetworkAd& network, const std::string& path, int kind, const VSgbFilter& extra)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33660, network.GetName()).str();
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        // The target's provider decides which way is taken, not the kind argument.
        if (target.ProviderCanSave()) {
            const VSgbFilterNetworkDbc filter(*mDatabase, network);
            result.Append(target.TransferFrom(*mDatabase, filter, extra));
            // A value table nothing uses belongs to no network: the file keeps it all the same.
            const VSgbFilterUnusedValueTables unused(*mDatabase);
            // The tables go before their descriptions, and both calls use the same filter so that
            // the two sets match.
            result.Append(target.TransferValueTables(*mDatabase, unused));
            result.Append(target.TransferValueDescriptions(*mDatabase, unused));
            // Runs on the target after the transfer, when its signals exist. The open database
            // keeps its boolean and text types.
            PrepareDbcSignals(result, target);
        } else {
            const VSgbFilterNetwork filter(*mDatabase, network);
            result.Append(target.TransferFrom(*mDatabase, filter, extra));
        }
        StampExportInfo(result, target, *mDatabase, network.GetName(), 2);
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportControlUnit(
    VControlUnitAd& unit, const std::string& path, int kind, const VSgbFilter& extra)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33360).str();
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterControlUnit filter(*mDatabase, unit);
        result.Append(target.TransferFrom(*mDatabase, filter, extra));
        StampExportInfo(result, target, *mDatabase, unit.GetName(), 4);
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportControlUnitAlone(VControlUnitAd& unit, const std::string& path, int kind)
{
    const VSgbFilterControlUnit own(*mDatabase, unit);
    // The unit's own filter also takes the place of the extra one. It lives until the call
    // returns, which is as long as the export uses the reference.
    return ExportControlUnit(unit, path, kind, own);
}

bool VSgbDatabaseDocument::ExportControlUnitForQb(
    VControlUnitAd& unit, const std::string& path, int kind, const VSgbFilter& extra)
{
    SgbAssert(kind == 1, "dst == VSgbDataSourceDesc::DST_DBC_FILE", "Database\\SgbDocument", 6310);
    bool stopped = false;
    ExportPlan plan;
    plan.statusTitle = VResString(33360).str();
    plan.stopped = &stopped;
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterControlUnitForQb filter(*mDatabase, unit);
        result.Append(target.TransferFrom(*mDatabase, filter, extra));
        // The filter may have no network; the attribute values are then skipped and the rest of
        // the copy goes on.
        if (VNetworkAd* network = filter.GetNetwork()) {
            VSgbDataAdList<VNetworkAd>& networks = target.GetNetworkList();
            // The line below dereferences the first entry, so the transfer must have brought the
            // network over.
            SgbAssert(networks.size() == 1, "1 == networks.size()", "Database\\SgbDocument", 6340);
            VNetworkAd& targetNetwork = **networks.begin();
            for (VAttrDefAd* definition : filter.GetNetworkAttrDefs()) {
                // The source definition's key is used to find its counterpart in the target.
                // Definitions that were not transferred, and those for which the network has no
                // value, are skipped.
                VAttrDefAd* counterpart = target.FindAttrDefByKey(*definition->GetDbID());
                VAttrValAd* value = counterpart
                    ? mDatabase->FindAttributeValue(*network->GetDbID(), *definition->GetDbID(), NoKey(), NoKey())
                    : nullptr;
                if (!value)
                    continue;
                // With no place to store a value that the network does have, the whole export is
                // given up instead of being saved without it.
                if (!target.HasAttrValTableFor(targetNetwork, *counterpart)) {
                    stopped = true;
                    return;
                }
                VAttrValAd* created = nullptr;
                const VValidationResultSet inserted = target.CreateDataAdImp(*targetNetwork.GetDbID(),
                    *counterpart->GetDbID(), value->GetNumberValue(), value->GetStringValue(), created, NoKey(), NoKey());
                result.Append(inserted);
                // Stricter than the other steps of this copy: any result other than 0 when
                // inserting a value ends the export unsaved.
                if (inserted.Type() != 0) {
                    stopped = true;
                    return;
                }
                SgbAssert(created != nullptr, "dstAttrVal", "Database\\SgbDocument", 6380);
            }
        }
        StampExportInfo(result, target, *mDatabase, unit.GetName(), 4);
        // Messages the unit neither exchanges for diagnosis nor sends keep no transmitter from elsewhere.
        std::vector<VNodeAd*> ownNodes;
        filter.CollectNodes(&unit, ownNodes);
        std::set<std::string> nodeNames;
        // Names are compared because the source and the target hold separate objects for the same
        // node or message, so pointers would never match.
        for (VNodeAd* node : ownNodes)
            nodeNames.insert(node->GetName());
        std::set<std::string> diagnostic;
        for (VMessageAd* message : filter.GetDiagMessages())
            diagnostic.insert(message->GetName());
        for (VMessageAd* message : target.GetMessageList()) {
            if (diagnostic.count(message->GetName()))
                continue;
            VDataAdRoot* sender = message->GetTransmitterAd(target);
            // With A as the unit's only node, a message sent by A keeps its transmitter and one
            // sent by B loses it, unless that message is among the diagnostic ones skipped above.
            if (!sender || nodeNames.count(sender->GetName()))
                continue;
            VMessageAd cleared(*message);
            cleared.SetTransmitter(nullptr);
            result.Append(VValidationResultSet(target.AssignDataAd(*message, cleared)));
        }
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportVehicle(VVehicleAd& vehicle, const std::string& path, int kind)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33356).str();
    plan.savedIsEnough = true;
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterVehicle filter(*mDatabase, vehicle);
        // No extra restriction is offered for a vehicle, so a filter that lets everything through
        // fills the second place.
        const VSgbFilterAll all(*mDatabase);
        result.Append(target.TransferFrom(*mDatabase, filter, all));
        StampExportInfo(result, target, *mDatabase, vehicle.GetName(), 0);
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportNode(VNodeAd& node, const std::string& path, int kind)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33440).str();
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterNode filter(*mDatabase, node);
        const VSgbFilterAll all(*mDatabase);
        // Unlike the network, control unit and vehicle exports, this one writes no database
        // information row.
        result.Append(target.TransferFrom(*mDatabase, filter, all));
    };
    return RunExport(*mDatabase, path, kind, plan);
}

namespace {

/// The tables of the environment-variable export, the first filter given, the others pass all.
void CopyEnvVarTables(VSgbDatabase& target, VSgbDatabase& source, const VSgbFilter& first, VValidationResultSet& result)
{
    // Only stands in where a transfer asks for a second filter; the caller's filter governs the
    // first place in each call.
    const VSgbFilterAll all(source);
    result.Append(target.TransferAttrDefs(source, first));
    result.Append(target.TransferEnvVars(source, first));
    result.Append(target.TransferValueTables(source, first));
    result.Append(target.TransferNodes(source, first));
    // Objects come before the rows that join them: environment variables, nodes and control units
    // are in the target before the links between them are transferred. The same order holds for
    // value tables and their descriptions.
    result.Append(target.TransferControlUnits(source, first, all));
    result.Append(target.TransferControlUnitEnvVars(source, first, all));
    result.Append(target.TransferControlUnitNodes(source, first, all));
    result.Append(target.TransferControlUnitGroups(source, first, all));
    result.Append(target.TransferNodeGroups(source, first));
    result.Append(target.TransferNodeGroupNodes(source, first));
    result.Append(target.TransferValueDescriptions(source, first));
    result.Append(target.TransferObjectValueTables(source, first, false, true));
}

} // namespace

bool VSgbDatabaseDocument::ExportEnvVars(const std::string& path, int kind)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33580).str();
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterAll all(*mDatabase);
        // The pass-all filter is given as the first one too, so no environment variable is held
        // back.
        CopyEnvVarTables(target, *mDatabase, all, result);
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportEnvVarsFiltered(const VSgbFilter& filter, const std::string& path, int kind)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33356).str();
    // Problems while copying are still shown, but a saved file counts as success. ExportEnvVars,
    // which uses the same copying, answers false in that case.
    plan.savedIsEnough = true;
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        CopyEnvVarTables(target, *mDatabase, filter, result);
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportDatabase(const std::string& path, int kind)
{
    ExportPlan plan;
    plan.statusTitle = VResString(33362).str();
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        const VSgbFilterAll all(*mDatabase);
        result.Append(target.TransferFrom(*mDatabase, all, all));
    };
    return RunExport(*mDatabase, path, kind, plan);
}

bool VSgbDatabaseDocument::ExportDatabaseForTormund(const std::string& path)
{
    // The status title stays empty, so problems bring up no dialog; the caller learns of them only
    // through a false return value.
    ExportPlan plan;
    plan.copy = [&](VSgbDatabase& target, VValidationResultSet& result) {
        VSgbDatabase& source = *mDatabase;
        // Declared before the filter that receives it, so it outlives that filter. One filter
        // object, and with it one map, serves all the message steps below.
        std::map<std::int32_t, VMessageAd*> passed;
        const VSgbFilterAll a(source);
        const VSgbTormundMsgFilter m(source, passed);
        result.Append(target.TransferAttrDefs(source, a));
        result.Append(target.TransferValueTables(source, a));
        // Signals pass unfiltered, whatever the message filter m decides about the messages that
        // hold them.
        result.Append(target.TransferSignals(source, a, a));
        result.Append(target.TransferMessages(source, m));
        result.Append(target.TransferMessageSignals(source, m, m));
        result.Append(target.TransferSignalGroups(source, m));
        result.Append(target.TransferMessageSignalGroups(source, m));
        result.Append(target.TransferSignalGroupSignalGroups(source, m));
        result.Append(target.TransferSignalGroupSignals(source, m, m));
        result.Append(target.TransferValueDescriptions(source, a));
        result.Append(target.TransferObjectValueTables(source, a, true, false));
        result.Append(target.TransferSignalSubsignals(source, a, a));
        result.Append(target.TransferMessageSignalGroups(source, m));
        // Picks the overload of a that tests message signals. It refers to a, which lives until
        // the end of this copy step.
        const VSgbDatabase::MessageSignalTest passAll = [&a](const VMessageSignalAd& ms) { return a(ms); };
        result.Append(target.ConvertMultiplexorGroupsToValueTables(source, passAll, passAll));
    };
    return RunExport(*mDatabase, path, 1, plan);
}

VSgbDbcExportRequest VSgbDatabaseDocument::ProposeDbcExport(
    const std::vector<VNetworkAd*>& networks, const VSgbFilter& filter)
{
    namespace fs = std::filesystem;
    VSgbDbcExportRequest request;
    std::string folder = FolderOfPath(GetLastExportDir());
    std::error_code error;
    // An unsaved document has no path, and open stays empty; the checks below then treat no target
    // as the open file.
    const fs::path open = GetPathName().empty() ? fs::path() : fs::absolute(GetPathName(), error);
    // Without a remembered folder the files go beside the open one, never relative to the working folder.
    if (folder.empty() && !open.empty())
        folder = open.parent_path().string() + "/";
    request.openPath = open.string();
    std::set<const VNetworkAd*> listed;
    for (VNetworkAd* network : networks) {
        // Null entries and repeats are dropped, since a second entry for one network would write
        // the same file again.
        if (!network || !listed.insert(network).second)
            continue;
        VSgbDbcExportEntry entry;
        entry.network = network;
        entry.path = folder + network->GetName() + ".dbc";
        // With /d/Body.dbc open, the folder /d/ and a network named Body, the proposal becomes
        // /d/Body_export.dbc.
        if (!open.empty() && IsSameFile(entry.path, open.string()))
            entry.path = folder + network->GetName() + "_export.dbc";
        request.networks.push_back(std::move(entry));
    }
    // One variable that passes the filter is enough to offer the file, so the search stops there.
    for (const VEnvVarAd* envVar : mDatabase->GetEnvVarList())
        if (filter(*envVar)) {
            request.offersEnvVars = true;
            request.envVarPath = folder + "envvars";
            break;
        }
    return request;
}

bool VSgbDatabaseDocument::ExportNetworksToDbc(const std::vector<VNetworkAd*>& networks, const VSgbFilter& filter)
{
    VSgbDbcExportRequest request = ProposeDbcExport(networks, filter);
    if (const VSgbDbcExportPrompt& prompt = GetDbcExportPrompt()) {
        // Cancelling the dialog is not a failure, so the answer is true although nothing was
        // written.
        if (!prompt(*this, request))
            return true;
    } else {
        // No export dialog: one save question per file; a cancelled one leaves that file out.
        for (VSgbDbcExportEntry& entry : request.networks) {
            unsigned flags = 0;
            // An empty path marks a file as left out; the target test below skips it without
            // changing the result.
            if (!AskDbcFileName(entry.path, VResString(33358).str(), flags, false))
                entry.path.clear();
        }
        if (request.offersEnvVars) {
            unsigned flags = 0;
            if (!AskDbcFileName(request.envVarPath, VResString(33580).str(), flags, false))
                request.envVarPath.clear();
        }
    }
    // The open file is never a target: the export would replace it with part of what it holds.
    bool result = true;
    // The refusal makes the overall answer false, but the remaining files are still exported.
    if (const std::vector<std::string> own = TargetsThatAreTheOpenFile(request); !own.empty()) {
        WarnExport(OpenFileTargetRefusal(own));
        result = false;
    }
    const auto target = [&](const std::string& path) { return !path.empty() && !IsSameFile(path, request.openPath); };
    for (const VSgbDbcExportEntry& entry : request.networks)
        if (entry.network && target(entry.path))
            result = ExportNetwork(*entry.network, entry.path, entry.kind, filter) && result;
    if (request.offersEnvVars && target(request.envVarPath))
        result = ExportEnvVarsFiltered(filter, request.envVarPath, 1) && result;
    return result;
}

} // namespace editor
