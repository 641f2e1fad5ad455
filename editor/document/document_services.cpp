// Document services of the lists, the plug-ins and version control: attribute categories, object
// versions archived through the version-control link, and the explorer's export commands.
#include "editor/document/sgb_document.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/export_objects.h"
#include "editor/filters/filter.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"
#include "editor/versioncontrol/source_safe.h"

#include "platform/ui/ui.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace editor {

namespace {

// Reads attribute categories from the profile, archives single objects in version control and
// collects the networks for the explorer's exports. A version operation passes through
// CreateObjectVersion, which labels the object, exports it to a temporary file and hands that to
// ArchiveFile. The link is made on first need by VersionControlAvailable and shared through
// mSourceSafeInterface; after a failed creation it is not tried again until ResetVersionControl.
// The DBC exports gather networks, build a filter and pass both to ExportNetworksToDbc.
constexpr int kVersionFailed = 2;
// Also returned when there is no temporary folder. A result of 0 means success, and codes from 120
// upward come unchanged from CanModify.
constexpr int kVersionCancelled = 3;

/// The system's temporary folder with a trailing separator; empty when there is none.
std::string TemporaryFolder()
{
    // The error_code form reports a missing folder without throwing.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error || folder.empty())
        return {};
    // The text cannot be empty here, so back() is valid. "/tmp" becomes "/tmp/", which lets the
    // caller append a file name directly.
    std::string text = folder.string();
    if (text.back() != '/')
        text += '/';
    return text;
}

/// Removes a temporary file, writable first.
void DropTemporaryFile(const std::string& path)
{
    RemoveFileAlways(path);
}

} // namespace

// Sections and entries are numbered from 1 without gaps, and the first empty name ends the search.
// With AttributeCategory1 and AttributeCategory3 but no AttributeCategory2, only the first is
// loaded. Clearing first makes a repeated call drop categories that have left the profile.
void VSgbDatabaseDocument::LoadAttrCategories()
{
    mAttrCategories.clear();
    const VSgbProfile& profile = GetSgbProfile();
    for (int n = 1;; ++n) {
        const std::string section = "AttributeCategory" + std::to_string(n);
        std::string name;
        profile.GetProfileString(name, section.c_str(), "Name", {});
        if (name.empty())
            break;
        std::vector<std::string> attributes;
        for (int k = 1;; ++k) {
            std::string attribute;
            profile.GetProfileString(attribute, section.c_str(), ("Attribute" + std::to_string(k)).c_str(), {});
            if (attribute.empty())
                break;
            attributes.push_back(attribute);
        }
        // A category without attributes is kept with an empty list; if two sections have the same
        // name, the later one replaces the earlier.
        mAttrCategories[name] = std::move(attributes);
    }
}

// More than a query: it may create the link and open the connection. Creation is tried once, but a
// link that exists without a connection is opened again on each call, with the archive path and
// user name from the settings.
bool VSgbDatabaseDocument::VersionControlAvailable()
{
    if (!mSourceSafeInterface && !mSourceSafeTried) {
        mSourceSafeTried = true;
        // Kept in a local until Create succeeds, so the member never holds a link that failed to
        // be created.
        auto link = std::make_unique<VSourceSafeInterface>();
        if (link->Create())
            mSourceSafeInterface = std::move(link);
    }
    if (!mSourceSafeInterface || !mSourceSafeInterface->IsInitialized())
        return false;
    if (!mSourceSafeInterface->IsConnected()) {
        const VSgbAppSettings& settings = GetEditorAppSettings();
        mSourceSafeInterface->Open(settings.Settings().archivePath, settings.Settings().userName);
    }
    return mSourceSafeInterface->IsConnected();
}

// Chooses between two texts: the link exists but did not connect, or there is no usable link. It
// tries nothing itself, so it is meaningful after VersionControlAvailable has returned false.
std::string VSgbDatabaseDocument::VersionControlProblem() const
{
    const bool created = mSourceSafeInterface && mSourceSafeInterface->IsInitialized();
    return VSourceSafeInterface::ErrorText(
        created ? VSourceSafeInterface::ConnectFailed : VSourceSafeInterface::NotConnected);
}

// Drops the link and allows a new attempt, which will read the settings afresh. The former
// connection state must be read before reset() destroys the link; it is the return value.
bool VSgbDatabaseDocument::ResetVersionControl()
{
    mSourceControlBound = false;
    mSourceSafeTried = false;
    const bool connected = mSourceSafeInterface && mSourceSafeInterface->IsConnected();
    mSourceSafeInterface.reset();
    return connected;
}

namespace {

// The label is set before the views are told, so they redraw the object with its new version.
template <typename Ad> bool LabelObjectVersion(VSgbDatabaseDocument& document, Ad& object)
{
    object.LabelVersion(document.GetDatabase());
    document.UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Modified, object, document.GetDatabase()));
    return true;
}

} // namespace

bool VSgbDatabaseDocument::LabelControlUnitVersion(VControlUnitAd& unit)
{
    return LabelObjectVersion(*this, unit);
}

bool VSgbDatabaseDocument::LabelNetworkVersion(VNetworkAd& network)
{
    return LabelObjectVersion(*this, network);
}

bool VSgbDatabaseDocument::LabelVehicleVersion(VVehicleAd& vehicle)
{
    return LabelObjectVersion(*this, vehicle);
}

// Replaces the caller's text and returns the same string by reference. With one network and no
// vehicles or control units the result is the heading, the network title and one indented line;
// empty lists leave no title.
std::string& VSgbDatabaseDocument::BuildDatabaseVersionComment(std::string& text)
{
    text = VResString(33379).str() + ":\r\n";
    // A generic lambda, because the three lists hold different object types.
    const auto section = [&text](unsigned title, const auto& list) {
        if (list.empty())
            return;
        text += "  " + VResString(title).str() + ":\r\n";
        for (const auto* object : list)
            text += "    " + object->GetVersionText(object->GetName()) + "\r\n";
    };
    section(33381, mDatabase->GetVehicleList());
    section(33354, mDatabase->GetNetworkList());
    section(33355, mDatabase->GetControlUnitList());
    return text;
}

// Checks a file into the project "$/" + database name + "/" + subProject, creating projects as
// needed. A file the archive does not know is added; a known one is checked out and checked in
// again with the comment.
VValidationResultSet VSgbDatabaseDocument::ArchiveFile(
    const std::string& path, const std::string& subProject, const std::string& comment)
{
    const int code = CanModify();
    if (code >= 120)
        return VValidationResultSet(VValidationResult(code));
    if (!VersionControlAvailable())
        return VValidationResultSet(VValidationResult(kVersionFailed));
    // The archive path, when set, takes precedence over the database name. For "/data/cars.dbc",
    // subProject "Networks" and the file "/tmp/CAN1.dbc", the archived item is
    // "$/cars/Networks/CAN1.dbc".
    const std::string databasePath = mArchivePath.empty() ? mDatabase->GetName() : mArchivePath;
    const std::string name = std::filesystem::path(databasePath).stem().string();
    const std::string project = "$/" + name;
    VSourceSafeInterface& link = *mSourceSafeInterface;
    int created = link.AddProject(project, subProject, {});
    // The parent project is missing: it is added below the root, then the sub-project is tried
    // once more.
    if (created == VSourceSafeInterface::ProjectNotFound) {
        if (link.AddProject("$/", name, {}) != VSourceSafeInterface::OK)
            return VValidationResultSet(VValidationResult(kVersionFailed));
        created = link.AddProject(project, subProject, {});
    }
    // An existing sub-project is the normal case from the second version on, so it is no failure.
    if (created != VSourceSafeInterface::OK && created != VSourceSafeInterface::AlreadyExists)
        return VValidationResultSet(VValidationResult(kVersionFailed));
    const std::string subPath = project + "/" + subProject;
    const std::string archived = subPath + "/" + std::filesystem::path(path).filename().string();
    mSourceControlBound = false;
    const int selected = link.SelectItem(archived, path);
    // A first version ends here: adding the file stores it with its comment, so no check-out or
    // check-in follows.
    if (selected == VSourceSafeInterface::ItemNotFound)
        return VValidationResultSet(VValidationResult(
            link.AddFile(subPath, path, comment) == VSourceSafeInterface::OK ? 0 : kVersionFailed));
    if (selected != VSourceSafeInterface::OK)
        return VValidationResultSet(VValidationResult(kVersionFailed));
    const int checkedOut = link.CheckOut(false);
    // A file that is still checked out can go straight to the check-in.
    if (checkedOut != VSourceSafeInterface::OK && checkedOut != VSourceSafeInterface::AlreadyCheckedOut)
        return VValidationResultSet(VValidationResult(kVersionFailed));
    return VValidationResultSet(
        VValidationResult(link.CheckIn(comment, false) == VSourceSafeInterface::OK ? 0 : kVersionFailed));
}

namespace {

/// The frame of the three version operations; export writes the object into the file.
template <typename Ad, typename Export>
VValidationResultSet CreateObjectVersion(VSgbDatabaseDocument& document, Ad& object, unsigned subProject, Export&& exportTo)
{
    const int code = document.CanModify();
    if (code >= 120)
        return VValidationResultSet(VValidationResult(code));
    const std::string folder = TemporaryFolder();
    if (folder.empty()) {
        platform::ui::messageBox(VResString(33357).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return VValidationResultSet(VValidationResult(kVersionCancelled));
    }
    if (!document.VersionControlAvailable())
        return VValidationResultSet(VValidationResult(kVersionFailed));
    // The prompt may edit the proposed comment or cancel. Without a prompt installed, the proposed
    // text is used as it is.
    std::string comment = object.GetVersionText(object.GetName());
    if (const VSgbVersionCommentPrompt& prompt = GetVersionCommentPrompt())
        if (!prompt(comment))
            return VValidationResultSet(VValidationResult(kVersionCancelled));
    // What can cancel comes before this line, because from here on the object is changed.
    // Labelling precedes the export so that the file is written from the labelled object.
    object.LabelVersion(document.GetDatabase());
    const std::string path = folder + object.GetName() + DefaultExtensionOfKind(2);
    if (!exportTo(path)) {
        // A failed export may have left part of a file behind.
        DropTemporaryFile(path);
        return VValidationResultSet(VValidationResult(kVersionFailed));
    }
    VValidationResultSet result = document.ArchiveFile(path, VResString(subProject).str(), comment);
    DropTemporaryFile(path);
    // Only after a successful archive are the document's commands removed, so that undo cannot go
    // back behind the stored version.
    if (result.Type() == 0)
        TheCommandManager().RemoveCommandsOf(document);
    document.UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Modified, object, document.GetDatabase()));
    return result;
}

} // namespace

VValidationResultSet VSgbDatabaseDocument::CreateVehicleVersion(VVehicleAd& vehicle)
{
    // The kind 2 passed to the exports must match the one CreateObjectVersion uses for the file's
    // extension; the same holds for the two methods below.
    return CreateObjectVersion(*this, vehicle, 1181, [&](const std::string& path) { return ExportVehicle(vehicle, path, 2); });
}

VValidationResultSet VSgbDatabaseDocument::CreateNetworkVersion(VNetworkAd& network)
{
    return CreateObjectVersion(*this, network, 1182, [&](const std::string& path) {
        const VSgbFilterAll all(*mDatabase);
        return ExportNetwork(network, path, 2, all);
    });
}

VValidationResultSet VSgbDatabaseDocument::CreateControlUnitVersion(VControlUnitAd& unit)
{
    return CreateObjectVersion(*this, unit, 1183, [&](const std::string& path) {
        const VSgbFilterAll all(*mDatabase);
        return ExportControlUnit(unit, path, 2, all);
    });
}

// ---------------------------------------------------------------------------------------------------
// The explorer's export commands.

namespace {

// The ZOD format needs the Jet engine, which is not here: the ZOD exports say so, as the File menu's does.
bool TellNoZodExport()
{
    platform::ui::messageBox(kNoZodExportText, {}, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    return false;
}

// chosen goes in as the formats to offer and comes back as the one picked. On cancel, kind keeps
// the caller's value.
bool AskExportTarget(std::string& path, int formats, unsigned title, int& kind)
{
    int chosen = formats;
    if (!AskDatabaseSaveName(path, chosen, VResString(title).str()))
        return false;
    kind = chosen;
    return true;
}

} // namespace

// The argument has no name because it is not used: the ZOD exports below likewise show the message
// and return false.
bool VSgbDatabaseDocument::OnExportControlUnitToZod(VControlUnitAd&)
{
    return TellNoZodExport();
}

bool VSgbDatabaseDocument::OnExportVehicleControlUnitToZod(VVehicleControlUnitAd&)
{
    return TellNoZodExport();
}

bool VSgbDatabaseDocument::OnExportNetworkToZod(VNetworkAd&)
{
    return TellNoZodExport();
}

bool VSgbDatabaseDocument::OnExportVehicleNetworkToZod(VVehicleNetworkAd&)
{
    return TellNoZodExport();
}

bool VSgbDatabaseDocument::OnExportVehicleToZod(VVehicleAd&)
{
    return TellNoZodExport();
}

bool VSgbDatabaseDocument::OnExportEnvVarsToDbc()
{
    std::string path;
    int kind = 0;
    // Only DBC files can be written here: no ZOD filter is offered.
    if (!AskExportTarget(path, kSaveFormatDbc, 33580, kind))
        return false;
    // kind is whatever the dialog returned. The caller gets false for a cancelled dialog as well
    // as for a failed export.
    return ExportEnvVars(path, kind);
}

// Reaches the networks through the unit's nodes, then passes them on with a filter built for the
// same unit.
bool VSgbDatabaseDocument::OnExportControlUnitNetworksToDbc(VControlUnitAd& unit)
{
    std::vector<VNetworkAd*> networks;
    for (VNodeAd* node : mDatabase->CollectNodesOfControlUnit(unit))
        for (VNetworkAd* network : mDatabase->CollectNetworksOfNode(*node))
            networks.push_back(network);
    const VSgbFilterControlUnit filter(*mDatabase, unit);
    return ExportNetworksToDbc(networks, filter);
}

bool VSgbDatabaseDocument::OnExportNetworkToDbc(VNetworkAd& network)
{
    const VSgbFilterAll all(*mDatabase);
    return ExportNetworksToDbc({ &network }, all);
}

bool VSgbDatabaseDocument::OnExportVehicleNetworksToDbc(VVehicleAd& vehicle)
{
    std::vector<VNetworkAd*> networks;
    mDatabase->CollectNetworksOfVehicle(vehicle, networks);
    const VSgbFilterVehicle filter(*mDatabase, vehicle);
    return ExportNetworksToDbc(networks, filter);
}

// Uses two filters for two jobs: the vehicle's picks the networks, the control unit's goes with
// them to the export. If the unit has nodes on networks A and B and the vehicle filter accepts
// only A, only A is exported.
bool VSgbDatabaseDocument::OnExportVehicleControlUnitNetworksToDbc(VVehicleControlUnitAd& relation)
{
    const VSgbFilterVehicle vehicle(*mDatabase, relation.GetVehicleAd());
    std::vector<VNetworkAd*> networks;
    for (VNodeAd* node : mDatabase->CollectNodesOfControlUnit(relation.GetControlUnitAd()))
        for (VNetworkAd* network : mDatabase->CollectNetworksOfNode(*node))
            if (vehicle(*network))
                networks.push_back(network);
    const VSgbFilterControlUnit filter(*mDatabase, relation.GetControlUnitAd());
    return ExportNetworksToDbc(networks, filter);
}

bool VSgbDatabaseDocument::OnExportVehicleNetworkToDbc(VVehicleNetworkAd& relation)
{
    const VSgbFilterVehicle vehicle(*mDatabase, relation.GetVehicleAd());
    // The network is fixed by the relation, so the vehicle filter is not needed to choose it and
    // only accompanies the export.
    return ExportNetworksToDbc({ &relation.GetNetworkAd() }, vehicle);
}

// Gives the first network the name of the database file and writes it to the "DBName" attribute as
// well: "/data/cars.dbc" yields "cars". A network must exist. A provider that cannot save ends the
// method at once.
void VSgbDatabaseDocument::NameNetworkAfterFile()
{
    if (!ProviderCanSave())
        return;
    const std::string name = std::filesystem::path(mDatabase->GetFilePath()).stem().string();
    VSgbDataAdList<VNetworkAd>& networks = mDatabase->GetNetworkList();
    VNetworkAd* network = networks.begin() != networks.end() ? *networks.begin() : nullptr;
    SgbAssert(network != nullptr, "pNetwork", "Database\\SgbDocument", 7810);
    // Without this definition the method stops and the network's name stays unchanged too.
    VAttrDefAd* definition = mDatabase->FindAttrDef("DBName", 2, 2);
    if (!definition)
        return;
    // Name and attribute are changed on a copy, so that AssignObject applies both to the network
    // in one assignment.
    VNetworkAd renamed(*network);
    renamed.SetName(name);
    VSgbAttribute* attribute = renamed.FindAttribute(*definition);
    SgbAssert(attribute != nullptr, "pAttribute", "Database\\SgbDocument", 7830);
    // Where the attribute has no value of its own, only the name is changed.
    if (VAttrValAd* own = attribute->GetAttrValAd()) {
        // The copy gets a value of its own: the network's stays as it is until the assignment.
        auto* value = new VAttrValAd(*own);
        value->SetValue(name);
        attribute->SetAttrValAd(value);
    }
    AssignObject(*network, renamed);
}

} // namespace editor
