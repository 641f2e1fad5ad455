/*
 * Presents vehicles, their ECU and network links and the folders below them as explorer rows and
 * lists, and handles dropping, linking, opening and copying them. A view wraps one data adapter
 * and its document; the CreateViewFor overloads pick the view class by adapter type. A list gets
 * its columns from GetAllColumnTitles and its rows from FillListView, while UpdateListView hands a
 * change hint to the same FillObjectList. Drops on a vehicle or on its ECU or network folder end
 * in LinkControlUnit or LinkNetwork, which refuse duplicates by database ID. Copying to another
 * document matches objects by name instead. Column widths are kept in settings reached through the
 * document, so views with the same list number share them.
 */
#include "editor/viewdata/vehicle_views.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/create_command.h"
#include "editor/strings/placeholder_text.h"
#include "editor/userinfo/column_manager.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/gateway_signal_views.h"
#include "editor/viewdata/internal/network_counts.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/vehicle_columns.h"

#include "platform/ui/ui.h"

namespace editor {

namespace {

// Source name handed to the assertions of the two parent lookups, OwningVehicle and
// OwningVehicleNetwork.
constexpr char kVehicleSource[] = "ViewData\\SgbViewVehicle";

// Row callback for FillListWith, which passes the view on as its base type. The downcast is
// unchecked, so this function may only be paired with a VSgbViewVehicles; the cast also selects
// the FillObjectList overload. The null hint stands for a fill without a particular change.
int FillVehiclesRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicles&>(owner), nullptr);
}

int FillVehicleRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicle&>(owner), nullptr);
}

// Fills the list of one vehicle/ECU link. Like its siblings it relies on FillListView passing
// *this of exactly the class cast to here.
int FillVehicleControlUnitRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleControlUnit&>(owner), nullptr);
}

int FillVehicleNetworkRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleNetwork&>(owner), nullptr);
}

/// The message of a link the vehicle has already; the doubled quote belongs to the text.
VValidationResultSet RefuseVehicleLink(const char* text, const std::string& linked, const std::string& vehicle)
{
    // Placeholder 1 takes the ECU or network and placeholder 2 the vehicle, so both message texts
    // must keep that numbering. The user is told here; the returned result carries only the code
    // and no names.
    PlaceholderText message(text);
    message.Fill(1, linked);
    message.Fill(2, vehicle);
    platform::ui::messageBox(message.Text(), {}, platform::ui::MB_OK);
    return VValidationResultSet(VValidationResult(3));
}

// Result for a link whose vehicle, ECU or network is not in the target database. The name of the
// absent end travels as the result's parameter.
VValidationResultSet VehicleLinkTargetMissing(const std::string& name)
{
    VValidationResult missing(kTakeOverNotOffered);
    missing.AddParam(name);
    return VValidationResultSet(missing);
}

// Puts the count in decimal into placeholder 1: "<VarArg1> Vehicle(s)" with 3 becomes "3
// Vehicle(s)". The text needs no singular form because of the "(s)".
std::string CountText(const char* text, std::size_t count)
{
    PlaceholderText filled(text);
    filled.Fill(1, std::to_string(count));
    return filled.Text();
}

// Joins the parts as kind, linked object and vehicle in brackets: "Vehicle ECU", "Door" and "Van"
// give "Vehicle ECU: Door [Van]".
std::string LinkDescription(const char* kind, const std::string& linked, const std::string& vehicle)
{
    return std::string(kind) + ": " + linked + " [" + vehicle + "]";
}

// Fills the vehicle's ECU folder, not a single link; the cast target differs from
// FillVehicleControlUnitRows by one letter, and mixing them up would still compile.
int FillVehicleControlUnitsRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleControlUnits&>(owner), nullptr);
}

int FillVehicleNetworksRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleNetworks&>(owner), nullptr);
}

// Turns a folder adapter's parent into the vehicle it belongs to. The const_cast is needed because
// the parent comes as a const pointer while callers need a modifiable vehicle. A dynamic_cast of
// null yields null, so an absent parent and a parent of another type both reach the assertion.
VVehicleAd& OwningVehicle(const VDataAdRoot* parent)
{
    auto* vehicle = dynamic_cast<VVehicleAd*>(const_cast<VDataAdRoot*>(parent));
    SgbAssert(vehicle != nullptr, "vehicle", kVehicleSource, 600);
    return *vehicle;
}

} // namespace

// The folder.

VSgbViewVehicles::VSgbViewVehicles(VVehiclesAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(adapter, document)
{
}

// Counts the vehicles in the database, independent of the rows a list currently shows.
std::string VSgbViewVehicles::GetDescription() const
{
    return CountText("<VarArg1> Vehicle(s)", GetDatabase().GetVehicleList().size());
}

void VSgbViewVehicles::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehiclesRows);
}

// Passes the hint through, where FillListView drops it and fills with null.
void VSgbViewVehicles::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewVehicles::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::Vehicles, GetDocument(), titles);
}

// Must name the same list as GetAllColumnTitles, or the widths saved here would not be the ones
// read back when the list is built again.
void VSgbViewVehicles::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::Vehicles, GetDocument(), widths);
}

// A vehicle dropped on the folder is duplicated, and only while Ctrl alone is held. Without a key,
// or with Ctrl and Shift together, the effect is DropNone.
int VSgbViewVehicles::GetVehicleDropEffect(unsigned keyState, VSgbViewVehicle& dragged)
{
    return CanPaste(dragged) && OnlyControlHeld(keyState) ? DropCopy : DropNone;
}

// Documents are compared by address, so a vehicle from another open document is turned down even
// if the contents are equal. Bringing objects across documents goes through
// CopyHierarchyToDocument instead.
bool VSgbViewVehicles::CanPaste(VSgbViewVehicle& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

// Copies the vehicle's adapter within this document. CanPaste is not asked again here, so a caller
// is expected to have done so. The adapter of the copy is not passed on; callers get just the
// validation result.
VValidationResultSet VSgbViewVehicles::Paste(VSgbViewVehicle& pasted, VSgbDoneCommands* doneCommands)
{
    VVehicleAd* newVehicle = nullptr;
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newVehicle, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewVehicle.GetData(), newVehicle, doneCommands)", 200);
    return result;
}

// Turns the call round: inside this method *this has its concrete type, so the other view's
// overload for a vehicle folder decides.
bool VSgbViewVehicles::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

// Without a list from the base class there is nothing to title or fill, and null goes back to the
// caller. The title is set before the rows are filled.
VSgbExplorerList* VSgbViewVehicles::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

// The folder view has no list kind, so the argument is ignored.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehiclesAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicles>(adapter, document);
}

// One vehicle.

VSgbViewVehicle::VSgbViewVehicle(VVehicleAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // The limit of 30 must agree with GetPropertyTexts: kind 30 has name and comment, kind 13 just
    // the name. If the two differed, the number of texts would not match the column count.
    mPropertyColumnCount = listKind >= 30 ? 2 : 1;
}

std::string VSgbViewVehicle::GetDescription() const
{
    return VResString(33113).str() + ": " + GetName();
}

void VSgbViewVehicle::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehicleRows);
}

void VSgbViewVehicle::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// These are the columns of the list opened from the vehicle, with its ECUs and networks. The
// columns of the vehicle as a row come from GetColumnTitles.
void VSgbViewVehicle::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::Contents, GetDocument(), titles);
}

void VSgbViewVehicle::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetVehicleColumns(GetDocument(), titles, listKind);
}

// Here this vehicle is the dragged object. The overloads further down, taking an ECU or a network,
// treat it as the target. Only a vehicle folder accepts a vehicle, and the folder itself judges
// the keys.
int VSgbViewVehicle::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    auto* folder = dynamic_cast<VSgbViewVehicles*>(&target);
    return folder ? folder->GetVehicleDropEffect(keyState, *this) : DropNone;
}

// Tests the target's type again, because it returns a result of its own for a wrong target:
// anything but a vehicle folder yields kTakeOverNotOffered and changes nothing. The keys are not
// looked at; GetDropEffect has dealt with them.
VValidationResultSet VSgbViewVehicle::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    auto* folder = dynamic_cast<VSgbViewVehicles*>(&target);
    if (!folder)
        return VValidationResultSet(VValidationResult(kTakeOverNotOffered));
    return folder->Paste(*this, doneCommands);
}

// Second half of a double dispatch: the target receives this view with its concrete type and picks
// the matching overload, such as VSgbViewVehicles::CanPaste.
bool VSgbViewVehicle::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewVehicle::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

// An ECU dragged onto the vehicle offers a link whatever keys are held. A link that exists already
// is not noticed at this stage; the drop then refuses it with a message in LinkControlUnit.
int VSgbViewVehicle::GetDropEffect(unsigned /*keyState*/, VSgbViewControlUnit& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

int VSgbViewVehicle::GetDropEffect(unsigned /*keyState*/, VSgbViewNetwork& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewVehicle::Drop(VSgbViewControlUnit& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

VValidationResultSet VSgbViewVehicle::Drop(VSgbViewNetwork& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Both ends of a link must lie in the same document, since the link is created from the two
// adapters in that one database.
bool VSgbViewVehicle::CanInsertLink(VSgbViewControlUnit& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

bool VSgbViewVehicle::CanInsertLink(VSgbViewNetwork& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

// Unpacks the adapter from the view, so that LinkControlUnit can work without an ECU view.
VValidationResultSet VSgbViewVehicle::InsertLink(VSgbViewControlUnit& linked, VSgbDoneCommands* doneCommands)
{
    return LinkControlUnit(linked.GetData(), doneCommands);
}

VValidationResultSet VSgbViewVehicle::InsertLink(VSgbViewNetwork& linked, VSgbDoneCommands* doneCommands)
{
    return LinkNetwork(linked.GetData(), doneCommands);
}

bool VSgbViewVehicle::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewVehicle::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    // The title is built from the vehicle's name at opening time; the window keeps that text until
    // someone sets another.
    PlaceholderText title("Control units and networks from vehicle '<VarArg1>'");
    title.Fill(1, GetName());
    list->SetWindowTitle(title.Text());
    FillListView(*list, nullptr);
    return list;
}

// The return value has the opposite sense of FindInDatabase: true means that the target has no
// vehicle of this name. A target whose provider can save gives false at once and leaves
// counterpart as the caller set it, so counterpart may be read only if it was initialised.
bool VSgbViewVehicle::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    if (target.ProviderCanSave())
        return false;
    counterpart = target.GetDatabase().FindVehicle(GetAdName());
    return counterpart == nullptr;
}

// Looks the vehicle up by name alone; this vehicle's database ID plays no part in the search.
bool VSgbViewVehicle::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindVehicle(GetAdName());
    return found != nullptr;
}

// Copies the vehicle first, then its ECUs and networks with everything below them. For one ECU the
// order is object, then link, because the link joins two objects that must both have been handled
// in the target before. Results are collected rather than tested, so a failure at one ECU does not
// stop the remaining ones; the caller has to look at the whole set.
VValidationResultSet VSgbViewVehicle::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result = CopyToDocument(target, command, state);
    for (VVehicleControlUnitAd* link : GetDatabase().CollectVehicleControlUnitsOfVehicle(mData)) {
        // A short-lived view over the ECU's adapter, made only to reach its copying methods. It
        // belongs to this document, the source, not to the target.
        VSgbViewControlUnit unit(link->GetControlUnitAd(), GetDocument(), 30);
        result.Append(unit.CopyHierarchyToDocument(target, command, state));
        // The final true tells CopyLinkTo that both ends have been through the copy already.
        result.Append(unit.CopyLinkTo(target, *this, command, state, true));
    }
    for (VVehicleNetworkAd* link : GetDatabase().CollectVehicleNetworksOfVehicle(mData)) {
        VSgbViewNetwork network(link->GetNetworkAd(), GetDocument(), 30);
        result.Append(network.CopyHierarchyToDocument(target, command, state));
        result.Append(network.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

// The ECU or network view at the other end holds the rule for the link; the vehicle only swaps the
// roles by passing itself.
bool VSgbViewVehicle::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewVehicle::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

// The order is that of the row's columns: name, then comment from kind 30 on.
void VSgbViewVehicle::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    if (listKind >= 30)
        texts.push_back(GetComment());
}

// Shared end point for drops on the vehicle and on its ECU folder. Both adapters need a database
// ID, because the lookup dereferences it. A duplicate is refused before anything is created, so
// doneCommands stays untouched in that case.
VValidationResultSet VSgbViewVehicle::LinkControlUnit(VControlUnitAd& unit, VSgbDoneCommands* doneCommands)
{
    if (GetDatabase().FindVehicleControlUnit(*mData.GetDbID(), *unit.GetDbID()))
        return RefuseVehicleLink("The ECU '<VarArg1>' is already \nbeing used in the vehicle ''<VarArg2>'. \n\nThe link cannot be created.",
            unit.GetDisplayName(), GetName());
    // Receives the new link from CreateDataAd. It is not used afterwards; callers learn the
    // outcome from the result.
    VVehicleControlUnitAd* link = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, unit, link, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData(), linkedControlUnit.GetData(), vehicleControlUnit, doneCommands)", 400);
    return result;
}

// Same course as LinkControlUnit, with the network in place of the ECU. A network may be linked to
// several vehicles; what is refused is a second link between the same pair.
VValidationResultSet VSgbViewVehicle::LinkNetwork(VNetworkAd& network, VSgbDoneCommands* doneCommands)
{
    if (GetDatabase().FindVehicleNetwork(*mData.GetDbID(), *network.GetDbID()))
        return RefuseVehicleLink("The network '<VarArg1>' is already \nbeing used in the vehicle ''<VarArg2>'. \n\nThe link cannot be created.",
            network.GetDisplayName(), GetName());
    VVehicleNetworkAd* link = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, network, link, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd(GetData(), linkedNetwork.GetData(), vehicleNetwork, doneCommands)", 410);
    return result;
}

// Ignores the list kind asked for and always uses 30, so a vehicle view made here has both the
// name and the comment column.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicle>(adapter, document, 30);
}

// A vehicle/ECU row.

VSgbViewVehicleControlUnit::VSgbViewVehicleControlUnit(VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    // Two columns at every list kind, matching the two texts GetPropertyTexts delivers: ECU, then
    // vehicle.
    mPropertyColumnCount = 2;
}

std::string VSgbViewVehicleControlUnit::GetDescription() const
{
    return LinkDescription("Vehicle ECU", GetControlUnitName(), GetVehicleName());
}

void VSgbViewVehicleControlUnit::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehicleControlUnitRows);
}

void VSgbViewVehicleControlUnit::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// Opening a link lists the nodes of its ECU, hence the ControlUnitNodes set and not the columns of
// the link row itself.
void VSgbViewVehicleControlUnit::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::ControlUnitNodes, GetDocument(), titles);
}

void VSgbViewVehicleControlUnit::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::ControlUnitNodes, GetDocument(), widths);
}

void VSgbViewVehicleControlUnit::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetVehicleControlUnitColumns(GetDocument(), titles, listKind);
}

// A refusal by the base class takes precedence. After that columns 0 and 1 are locked, because
// they show the names of the linked ECU and vehicle, which are not data of the link. Column 2 and
// later ones get an empty result set.
VValidationResultSet VSgbViewVehicleControlUnit::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    return column == 0 || column == 1 ? VValidationResultSet(VValidationResult(205)) : VValidationResultSet();
}

// Finds the same link in another database in three steps: vehicle by name, ECU by name, then the
// link by the IDs these two have in the target. The IDs from the source document are not used for
// the search. An ECU is looked for only if the vehicle exists, and found is null whenever a step
// fails.
bool VSgbViewVehicleControlUnit::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VVehicleAd* vehicle = database.FindVehicle(GetVehicleName());
    VControlUnitAd* unit = vehicle ? database.FindControlUnit(GetControlUnitName()) : nullptr;
    if (unit)
        found = database.FindVehicleControlUnit(*vehicle->GetDbID(), *unit->GetDbID());
    return found != nullptr;
}

// Creates the link between the target's own vehicle and ECU, found by name. Both must exist before
// the call; CopyHierarchyToDocument therefore copies the ends first.
VValidationResultSet VSgbViewVehicleControlUnit::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VVehicleAd* vehicle = database.FindVehicle(GetVehicleName());
    VControlUnitAd* unit = database.FindControlUnit(GetControlUnitName());
    // One name is reported: the ECU if the vehicle was found, otherwise the vehicle, also when
    // both are absent.
    if (!vehicle || !unit)
        return VehicleLinkTargetMissing(vehicle ? GetControlUnitName() : GetVehicleName());
    // The command is executed first and then handed to the composed command, whatever the result
    // was. It is not deleted here and must still exist after AddCommand, since the new link is
    // read from it for the caller.
    auto* create = new VSgbCreateVehicleControlUnitCommand(target, *vehicle, *unit);
    VValidationResultSet result = create->Do(false);
    command.AddCommand(*create);
    created = create->GetNewObject();
    return result;
}

// The order ties in with CheckModifiable, which locks exactly these two leading columns.
void VSgbViewVehicleControlUnit::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetControlUnitName());
    texts.push_back(GetVehicleName());
}

// The names are read from the linked adapters at each call and not stored in the row, so a row
// view has no copy that could become stale after renaming.
std::string VSgbViewVehicleControlUnit::GetVehicleName() const { return mData.GetVehicleAd().GetName(); }
std::string VSgbViewVehicleControlUnit::GetControlUnitName() const { return mData.GetControlUnitAd().GetName(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleControlUnit>(adapter, document, 30);
}

// A vehicle/network row.

VSgbViewVehicleNetwork::VSgbViewVehicleNetwork(VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    // Network name and vehicle name; the count has to follow GetPropertyTexts.
    mPropertyColumnCount = 2;
}

std::string VSgbViewVehicleNetwork::GetDescription() const
{
    return LinkDescription("Vehicle Network", GetNetworkName(), GetVehicleName());
}

void VSgbViewVehicleNetwork::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehicleNetworkRows);
}

void VSgbViewVehicleNetwork::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// An opened network link shows the nodes of the network, so it uses the list number NetworkNodes
// for titles and, in StoreColumnWidths, for widths.
void VSgbViewVehicleNetwork::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkNodes, GetDocument(), titles);
}

void VSgbViewVehicleNetwork::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::NetworkNodes, GetDocument(), widths);
}

void VSgbViewVehicleNetwork::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetVehicleNetworkColumns(GetDocument(), titles, listKind);
}

// Locks the network and vehicle names in columns 0 and 1 with result 205, after the base class has
// raised no objection.
VValidationResultSet VSgbViewVehicleNetwork::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    return column == 0 || column == 1 ? VValidationResultSet(VValidationResult(205)) : VValidationResultSet();
}

// The lookup stops at the first missing end. Setting found to null at the start keeps an old
// pointer of the caller from passing for a hit.
bool VSgbViewVehicleNetwork::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VVehicleAd* vehicle = database.FindVehicle(GetVehicleName());
    VNetworkAd* network = vehicle ? database.FindNetwork(GetNetworkName()) : nullptr;
    if (network)
        found = database.FindVehicleNetwork(*vehicle->GetDbID(), *network->GetDbID());
    return found != nullptr;
}

// Follows the ECU variant: look up both ends by name, run the command, add it to the composed
// command, then fetch the new link. With the vehicle present and the network absent, the result
// names the network; with both absent, the vehicle.
VValidationResultSet VSgbViewVehicleNetwork::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VVehicleAd* vehicle = database.FindVehicle(GetVehicleName());
    VNetworkAd* network = database.FindNetwork(GetNetworkName());
    if (!vehicle || !network)
        return VehicleLinkTargetMissing(vehicle ? GetNetworkName() : GetVehicleName());
    auto* create = new VSgbCreateVehicleNetworkCommand(target, *vehicle, *network);
    VValidationResultSet result = create->Do(false);
    command.AddCommand(*create);
    created = create->GetNewObject();
    return result;
}

void VSgbViewVehicleNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetNetworkName());
    texts.push_back(GetVehicleName());
}

// Reached through the link's adapters, so these two work only while the link has both its ends.
std::string VSgbViewVehicleNetwork::GetVehicleName() const { return mData.GetVehicleAd().GetName(); }
std::string VSgbViewVehicleNetwork::GetNetworkName() const { return mData.GetNetworkAd().GetName(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleNetwork>(adapter, document, 30);
}

// A vehicle's ECU folder.

VSgbViewVehicleControlUnits::VSgbViewVehicleControlUnits(VVehicleControlUnitsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

// The folder has no vehicle of its own; it is found through the adapter's parent each time. A
// folder adapter placed below anything but a vehicle fails the assertion.
VVehicleAd& VSgbViewVehicleControlUnits::GetVehicleAd() const { return OwningVehicle(mData.GetParentAd()); }

// Counts links of this vehicle, gateways included, as the gateway folder draws on the same
// collection.
std::string VSgbViewVehicleControlUnits::GetDescription() const
{
    return CountText("<VarArg1> ECU(s)", GetDatabase().CollectVehicleControlUnitsOfVehicle(GetVehicleAd()).size());
}

void VSgbViewVehicleControlUnits::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehicleControlUnitsRows);
}

void VSgbViewVehicleControlUnits::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewVehicleControlUnits::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::ControlUnits, GetDocument(), titles);
}

void VSgbViewVehicleControlUnits::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::ControlUnits, GetDocument(), widths);
}

// Dropping on the folder acts like dropping on the vehicle above it: a link is offered regardless
// of the keys.
int VSgbViewVehicleControlUnits::GetDropEffect(unsigned /*keyState*/, VSgbViewControlUnit& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewVehicleControlUnits::Drop(VSgbViewControlUnit& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Builds a temporary vehicle view so that the rule stays in one place. The 30 affects just that
// view's columns, not the link test.
bool VSgbViewVehicleControlUnits::CanInsertLink(VSgbViewControlUnit& linked)
{
    return VSgbViewVehicle(GetVehicleAd(), GetDocument(), 30).CanInsertLink(linked);
}

// Goes through the temporary view too, so the duplicate check and its message are those of a drop
// on the vehicle itself.
VValidationResultSet VSgbViewVehicleControlUnits::InsertLink(VSgbViewControlUnit& linked, VSgbDoneCommands* doneCommands)
{
    return VSgbViewVehicle(GetVehicleAd(), GetDocument(), 30).LinkControlUnit(linked.GetData(), doneCommands);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleControlUnitsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleControlUnits>(adapter, document);
}

// A vehicle's network folder.

VSgbViewVehicleNetworks::VSgbViewVehicleNetworks(VVehicleNetworksAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

VVehicleAd& VSgbViewVehicleNetworks::GetVehicleAd() const { return OwningVehicle(mData.GetParentAd()); }

std::string VSgbViewVehicleNetworks::GetDescription() const
{
    std::size_t count = 0;
    // Walks through the network links of all vehicles and adds 1 for each one that belongs to this
    // vehicle: five links in the database, two of them this vehicle's, give "2 Network(s)".
    for (VVehicleNetworkAd* link : GetDatabase().GetVehicleNetworkAds())
        count += link->IsOfVehicle(GetVehicleAd());
    return CountText("<VarArg1> Network(s)", count);
}

void VSgbViewVehicleNetworks::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillVehicleNetworksRows);
}

void VSgbViewVehicleNetworks::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewVehicleNetworks::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::Networks, GetDocument(), titles);
}

void VSgbViewVehicleNetworks::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::Networks, GetDocument(), widths);
}

int VSgbViewVehicleNetworks::GetDropEffect(unsigned /*keyState*/, VSgbViewNetwork& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewVehicleNetworks::Drop(VSgbViewNetwork& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Leaves the same-document rule to the vehicle's view, as the ECU folder does.
bool VSgbViewVehicleNetworks::CanInsertLink(VSgbViewNetwork& linked)
{
    return VSgbViewVehicle(GetVehicleAd(), GetDocument(), 30).CanInsertLink(linked);
}

VValidationResultSet VSgbViewVehicleNetworks::InsertLink(VSgbViewNetwork& linked, VSgbDoneCommands* doneCommands)
{
    return VSgbViewVehicle(GetVehicleAd(), GetDocument(), 30).LinkNetwork(linked.GetData(), doneCommands);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworksAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleNetworks>(adapter, document);
}

// The folders below a vehicle and below its network links that only show lists.

namespace {

// Common opening of the folders: list, title, rows. The call names the base class explicitly
// because the folders' own OpenView methods call this function; a plain folder.OpenView() would
// come back here without end. FillListView, by contrast, is called through the object so that the
// folder's own version fills the rows.
VSgbExplorerList* OpenVehicleFolderList(VSgbViewDataRoot& folder, const std::string& title)
{
    VSgbExplorerList* list = folder.VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(title);
    folder.FillListView(*list, nullptr);
    return list;
}

// Counterpart of OwningVehicle for folders that hang below a vehicle/network link. A null parent
// and one of a different type both fail the assertion.
VVehicleNetworkAd& OwningVehicleNetwork(const VDataAdRoot* parent)
{
    auto* link = dynamic_cast<VVehicleNetworkAd*>(const_cast<VDataAdRoot*>(parent));
    SgbAssert(link != nullptr, "vehicleNetwork", kVehicleSource, 610);
    return *link;
}

} // namespace

VSgbViewVehicleGateways::VSgbViewVehicleGateways(VVehicleGatewaysAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

VVehicleAd& VSgbViewVehicleGateways::GetVehicleAd() const { return OwningVehicle(mData.GetParentAd()); }

// Picks from the vehicle's ECU links those whose ECU is a gateway, in the order of the collection.
// The test is given the ECU alone, so an ECU used in two vehicles counts as a gateway in both or
// in neither. The pointers refer to the database's links; nothing is copied.
std::vector<VVehicleControlUnitAd*> VSgbViewVehicleGateways::CollectGateways() const
{
    VSgbDatabase& database = GetDatabase();
    std::vector<VVehicleControlUnitAd*> gateways;
    for (VVehicleControlUnitAd* link : database.CollectVehicleControlUnitsOfVehicle(GetVehicleAd()))
        if (database.IsGatewayControlUnit(link->GetControlUnitAd()))
            gateways.push_back(link);
    return gateways;
}

std::string VSgbViewVehicleGateways::GetDescription() const
{
    return CountText("<VarArg1> Gateway(s)", CollectGateways().size());
}

void VSgbViewVehicleGateways::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The lambda does the work of the named row callbacks above. It captures nothing and takes the
    // view from its owner argument, which must be the class cast to.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleGateways&>(owner), nullptr);
    });
}

void VSgbViewVehicleGateways::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// Gateways are ECU links too, so this list borrows the ECU folder's column set. It also shares the
// stored widths: a column widened here is wider in the ECU list the next time that is built.
void VSgbViewVehicleGateways::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::ControlUnits, GetDocument(), titles);
}

void VSgbViewVehicleGateways::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::ControlUnits, GetDocument(), widths);
}

VSgbExplorerList* VSgbViewVehicleGateways::OpenView()
{
    return OpenVehicleFolderList(*this, GetName());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleGatewaysAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleGateways>(adapter, document);
}

VSgbViewVehicleGatewaySignals::VSgbViewVehicleGatewaySignals(VVehicleGatewaySignalsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

VVehicleAd& VSgbViewVehicleGatewaySignals::GetVehicleAd() const { return OwningVehicle(mData.GetParentAd()); }

// The signals are collected only to be counted; the vector is dropped on return.
std::string VSgbViewVehicleGatewaySignals::GetDescription() const
{
    std::vector<VGatewaySignalAd*> signals;
    GetDatabase().CollectGatewaySignalsOfVehicle(GetVehicleAd(), signals);
    return CountText("<VarArg1> Gateway Signal(s)", signals.size());
}

void VSgbViewVehicleGatewaySignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleGatewaySignals&>(owner), nullptr);
    });
}

void VSgbViewVehicleGatewaySignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewVehicleGatewaySignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The gateway-signal column set with this list's stored widths.
    std::vector<int> stored = GatewaySignalListManager(GetDocument()).GetColumns();
    // Gateway signals have a column set of their own, so the headers come from their row class and
    // not from BuildVehicleListColumns.
    VSgbViewGatewaySignal::FillColumnHeaders(titles, stored);
}

// Writes to the same settings GetAllColumnTitles reads from, not to those of a VSgbVehicleList
// entry.
void VSgbViewVehicleGatewaySignals::StoreColumnWidths(const std::vector<int>& widths)
{
    GatewaySignalListManager(GetDocument()).SetColumnWidths(widths);
}

VSgbExplorerList* VSgbViewVehicleGatewaySignals::OpenView()
{
    return OpenVehicleFolderList(*this, GetName());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleGatewaySignalsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleGatewaySignals>(adapter, document);
}

VSgbViewVehicleNetworkTxMessages::VSgbViewVehicleNetworkTxMessages(
    VVehicleNetworkTxMessagesAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

VVehicleNetworkAd& VSgbViewVehicleNetworkTxMessages::GetVehicleNetworkAd() const
{
    return OwningVehicleNetwork(mData.GetParentAd());
}

// The path leads from the folder to its link and from there to the network. The count depends on
// the network alone, so two vehicles sharing a network show the same number of messages.
std::string VSgbViewVehicleNetworkTxMessages::GetDescription() const
{
    const int count = CountNetworkMessages(GetDatabase(), GetVehicleNetworkAd().GetNetworkAd());
    return CountText("<VarArg1> Message(s)", static_cast<std::size_t>(count));
}

void VSgbViewVehicleNetworkTxMessages::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleNetworkTxMessages&>(owner), nullptr);
    });
}

void VSgbViewVehicleNetworkTxMessages::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// The transmitted messages have their own list number, so their widths are separate from those of
// the signal list next to them.
void VSgbViewVehicleNetworkTxMessages::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkTxMessages, GetDocument(), titles);
}

void VSgbViewVehicleNetworkTxMessages::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::NetworkTxMessages, GetDocument(), widths);
}

// The title names the network instead of the folder, which tells the windows of several networks
// apart.
VSgbExplorerList* VSgbViewVehicleNetworkTxMessages::OpenView()
{
    PlaceholderText title("Tx Messages from network '<VarArg1>'");
    title.Fill(1, GetVehicleNetworkAd().GetNetworkAd().GetName());
    return OpenVehicleFolderList(*this, title.Text());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkTxMessagesAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleNetworkTxMessages>(adapter, document);
}

VSgbViewVehicleNetworkSignals::VSgbViewVehicleNetworkSignals(VVehicleNetworkSignalsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

// The parent is the vehicle/network link, not the vehicle; the network is one step further,
// through GetNetworkAd.
VVehicleNetworkAd& VSgbViewVehicleNetworkSignals::GetVehicleNetworkAd() const
{
    return OwningVehicleNetwork(mData.GetParentAd());
}

// Leaves the counting to the database, which gets the network and not the vehicle. As with the
// messages, the number is the same for every vehicle linked to that network.
std::string VSgbViewVehicleNetworkSignals::GetDescription() const
{
    return CountText("<VarArg1> Signal(s)", GetDatabase().CountClassifiedNetworkSignals(GetVehicleNetworkAd().GetNetworkAd()));
}

void VSgbViewVehicleNetworkSignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewVehicleNetworkSignals&>(owner), nullptr);
    });
}

void VSgbViewVehicleNetworkSignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewVehicleNetworkSignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkSignals, GetDocument(), titles);
}

void VSgbViewVehicleNetworkSignals::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveVehicleListColumnWidths(VSgbVehicleList::NetworkSignals, GetDocument(), widths);
}

// Differs from the message list only in the title text; opening and filling are done by the shared
// helper.
VSgbExplorerList* VSgbViewVehicleNetworkSignals::OpenView()
{
    PlaceholderText title("Tx Signals from network '<VarArg1>'");
    title.Fill(1, GetVehicleNetworkAd().GetNetworkAd().GetName());
    return OpenVehicleFolderList(*this, title.Text());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkSignalsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVehicleNetworkSignals>(adapter, document);
}

// Stands down here, apart from the other methods of its class, because OpenVehicleFolderList has
// to be declared before it is used. The title is the folder's name.
VSgbExplorerList* VSgbViewVehicleControlUnits::OpenView()
{
    return OpenVehicleFolderList(*this, GetName());
}

// Placed after the helper for the same reason as the ECU folder's OpenView; a null list is passed
// on to the caller.
VSgbExplorerList* VSgbViewVehicleNetworks::OpenView()
{
    return OpenVehicleFolderList(*this, GetName());
}

} // namespace editor
