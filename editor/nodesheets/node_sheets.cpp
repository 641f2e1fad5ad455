/*
 * Builds the property sheets of nodes, control units, environment variables, node groups and their
 * relation rows, and the functions that open them. A sheet creates its pages from the database in
 * its constructor, owns them, and keeps them linked through callbacks while it is open.
 * ApplyChanges then turns the pages' state into document commands: the object sheets write their
 * own fields into a copy, apply the changed relation lists first and assign the copy last. Steps
 * share one list of done commands, and a merged result type of 120 or more keeps an object sheet's
 * later steps from running. The list kinds at the top tell a list page how to show, compare, offer
 * and open its items.
 */
#include "editor/nodesheets/node_sheets.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/nodesheets/relation_lists.h"
#include "editor/settings/accessors.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/sheets/relation_definition_page.h"
#include "editor/sheets/sheet_done_commands.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include "platform/ui/ui.h"

#include <wx/bookctrl.h>

#include <algorithm>

namespace editor {

namespace {

std::string text(unsigned id)
{
    return VResString(id).str();
}

// Upcasts a typed adapter list to the form the list pages take. The pointers are copied and the
// adapters are not, so the database's objects have to outlive the page.
template <typename Ad> std::vector<VDataAdRoot*> untyped(const std::vector<Ad*>& list)
{
    return std::vector<VDataAdRoot*>(list.begin(), list.end());
}

// Does the same for a database list that is merely iterable; Ad is named by the caller because it
// cannot be deduced from the list.
template <typename Ad, typename List> std::vector<VDataAdRoot*> allOf(const List& list)
{
    std::vector<VDataAdRoot*> out;
    for (Ad* item : list)
        out.push_back(item);
    return out;
}

// The list kinds of the sheets' relation pages.
template <typename Ad, typename View, typename All>
VSgbObjectListPage::Kind listKind(
    VSgbDatabaseDocument& document, unsigned templateId, const std::string& caption, All all)
{
    // The casts below are unchecked: a page built with this kind may hold nothing but Ad adapters.
    // The document is captured by reference and has to outlive the kind.
    VSgbObjectListPage::Kind kind;
    kind.templateId = templateId;
    kind.caption = caption;
    kind.makeView = [&document](VDataAdRoot& adapter) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<View>(static_cast<Ad&>(adapter), document, 30);
    };
    // A callable rather than a finished list, so the candidates are read from the database when
    // the page asks for them, not when the sheet is built.
    kind.all = all;
    // Equality goes through the adapter's own IsEqual, so two different adapter objects can count
    // as the same item.
    kind.same = [](const VDataAdRoot& a, const VDataAdRoot& b) {
        return static_cast<const Ad&>(a).IsEqual(static_cast<const Ad&>(b));
    };
    return kind;
}

// Declared ahead because the kinds below call them from their View action, while the bodies stand
// further down with the openers. Both places are in the unnamed namespace of one translation unit,
// so they name the same functions.
void showNodeSheet(VSgbDatabaseDocument& document, VDataAdRoot& node);
void showControlUnitSheet(VSgbDatabaseDocument& document, VDataAdRoot& unit);
void showEnvVarSheet(VSgbDatabaseDocument& document, VDataAdRoot& envVar);

VSgbObjectListPage::Kind nodeKind(VSgbDatabaseDocument& document, const std::string& caption)
{
    auto kind = listKind<VNodeAd, VSgbViewNode>(
        document, 173, caption, [&document] { return allOf<VNodeAd>(document.GetDatabase().GetNodeList()); });
    // View from within a list opens the view-only form of the node sheet, so looking at an item
    // cannot change it through that second sheet.
    kind.view = [&document](VDataAdRoot& node) { showNodeSheet(document, node); };
    return kind;
}

VSgbObjectListPage::Kind controlUnitKind(VSgbDatabaseDocument& document)
{
    auto kind = listKind<VControlUnitAd, VSgbViewControlUnit>(document, 1231, "Control units",
        [&document] { return allOf<VControlUnitAd>(document.GetDatabase().GetControlUnitList()); });
    kind.view = [&document](VDataAdRoot& unit) { showControlUnitSheet(document, unit); };
    return kind;
}

VSgbObjectListPage::Kind envVarKind(VSgbDatabaseDocument& document)
{
    auto kind = listKind<VEnvVarAd, VSgbViewEnvVar>(document, 1230, "Env. variables",
        [&document] { return allOf<VEnvVarAd>(document.GetDatabase().GetEnvVarList()); });
    kind.view = [&document](VDataAdRoot& envVar) { showEnvVarSheet(document, envVar); };
    return kind;
}

VSgbObjectListPage::Kind vehicleKind(VSgbDatabaseDocument& document)
{
    auto kind = listKind<VVehicleAd, VSgbViewVehicle>(document, 1170, "Vehicles",
        [&document] { return allOf<VVehicleAd>(document.GetDatabase().GetVehicleList()); });
    // The vehicle sheet is reached through the registered opener instead of a sheet class from
    // here. The view is a local, alive until OpenSheetFor returns.
    kind.view = [&document](VDataAdRoot& vehicle) {
        VSgbViewVehicle view(static_cast<VVehicleAd&>(vehicle), document, 30);
        OpenSheetFor(view, nullptr, true);
    };
    return kind;
}

VSgbObjectListPage::Kind messageKind(VSgbDatabaseDocument& document)
{
    auto kind = listKind<VMessageAd, VSgbViewMessage>(document, 141, "Tx Messages",
        [&document] { return allOf<VMessageAd>(document.GetDatabase().GetMessageList()); });
    kind.view = [&document](VDataAdRoot& message) {
        VSgbViewMessage(static_cast<VMessageAd&>(message), document, 30).ShowPropertySheet();
    };
    return kind;
}

VSgbObjectListPage::Kind networkKind(VSgbDatabaseDocument& document)
{
    auto kind = listKind<VNetworkAd, VSgbViewNetwork>(document, 1168, "Networks",
        [&document] { return allOf<VNetworkAd>(document.GetDatabase().GetNetworkList()); });
    kind.view = [&document](VDataAdRoot& network) {
        VSgbViewNetwork(static_cast<VNetworkAd&>(network), document, 30).ShowPropertySheet();
    };
    return kind;
}

void showSignalSheet(VSgbDatabaseDocument& document, VSignalAd& signal)
{
    VSgbViewSignal(signal, document, 30).ShowPropertySheet();
}

// Sub-signals of packet signals are never offered.
VSgbObjectListPage::Kind signalKind(VSgbDatabaseDocument& document, const std::string& caption)
{
    // Filtering happens in the list of candidates alone. Signals a page already holds come from
    // the constructor's own collection and do not pass through this test.
    auto kind = listKind<VSignalAd, VSgbViewSignal>(document, 135, caption, [&document] {
        std::vector<VDataAdRoot*> out;
        VSgbDatabase& database = document.GetDatabase();
        for (VSignalAd* s : database.GetSignalList())
            if (!database.IsSubsignal(*s))
                out.push_back(s);
        return out;
    });
    kind.view
        = [&document](VDataAdRoot& signal) { showSignalSheet(document, static_cast<VSignalAd&>(signal)); };
    return kind;
}

VSgbObjectListPage::Kind messageSignalKind(VSgbDatabaseDocument& document, const std::string& caption)
{
    // Filled by hand instead of through listKind, because the view of a message signal takes one
    // more constructor argument than listKind passes.
    VSgbObjectListPage::Kind kind;
    kind.templateId = 511;
    kind.caption = caption;
    kind.makeView = [&document](VDataAdRoot& adapter) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<VSgbViewMessageSignal>(
            static_cast<VMessageSignalAd&>(adapter), document, 14, 30);
    };
    kind.all = [&document] { return allOf<VMessageSignalAd>(document.GetDatabase().GetMessageSignalList()); };
    kind.same = [](const VDataAdRoot& a, const VDataAdRoot& b) {
        return static_cast<const VMessageSignalAd&>(a).IsEqual(static_cast<const VMessageSignalAd&>(b));
    };
    // As a message's signals: by name, or by start bit within each message.
    kind.sortColumns = GetSignalSorting() == 1 ? std::vector<int> { 0 } : std::vector<int> { 3, 1 };
    // View shows the signal of the mapping.
    kind.view = [&document](VDataAdRoot& mapping) {
        // The signal's sheet opens, not one for the mapping, so the item is first followed to its
        // signal.
        showSignalSheet(document, static_cast<VMessageSignalAd&>(mapping).GetSignalAd());
    };
    return kind;
}

// The node's received message signals: a packet's row has its sub-signals' rows under it.
VSgbObjectListPage::Kind receivedMessageSignalKind(VSgbDatabaseDocument& document)
{
    // Starts from the plain message signal kind and adds sub-rows; columns, sorting, comparison
    // and View stay as set there.
    VSgbObjectListPage::Kind kind = messageSignalKind(document, "Mapped Rx Sig.");
    kind.subRows = [&document](VDataAdRoot& item) {
        std::vector<std::unique_ptr<VSgbViewDataRoot>> rows;
        auto& mapping = static_cast<VMessageSignalAd&>(item);
        // An ordinary signal has no rows beneath it, so the empty vector is the answer and the
        // database is not searched.
        if (!mapping.GetSignalAd().IsPacketSignal())
            return rows;
        std::vector<VVirtMessageSignalAd*> virtuals;
        for (VVirtMessageSignalAd* virt :
            document.GetDatabase().CollectVirtMessageSignalsOf(mapping, virtuals))
            rows.push_back(std::make_unique<VSgbViewVirtMessageSignal>(*virt, document, 30));
        return rows;
    };
    // Sub-rows are told apart by the class of their view: subRows creates
    // VSgbViewVirtMessageSignal while makeView creates VSgbViewMessageSignal. Giving both the same
    // view class would break this test.
    kind.isSubRow = [](const VSgbViewDataRoot& view) {
        return dynamic_cast<const VSgbViewVirtMessageSignal*>(&view) != nullptr;
    };
    return kind;
}

// The sheet is laid out over its first page only: it gets at least the room of a list page.
void growToListPage(CPropertySheet& sheet)
{
    // Without an active page, or before its window exists, there is nothing to measure and the
    // sheet keeps its size. That is why the sheets call this after the base class's OnCreate.
    CPropertyPage* active = sheet.GetActivePage();
    if (!active || !active->GetSafeWnd())
        return;
    wxWindow* panel = active->GetSafeWnd();
    // Width and height are raised separately. If the least size comes to 360 x 280 and the page's
    // best size is 400 x 200, the minimum becomes 400 x 280.
    const wxSize least = sheet_layout::Size(240, 140);
    panel->SetMinSize(
        wxSize(std::max(least.x, panel->GetBestSize().x), std::max(least.y, panel->GetBestSize().y)));
    // The new minimum takes effect once the sheet is laid out again; Fit then sizes the sheet
    // around it.
    sheet.Layout();
    sheet.Fit();
}

void growToActivePage(CPropertySheet& sheet)
{
    CPropertyPage* active = sheet.GetActivePage();
    if (!active || !active->GetSafeWnd())
        return;
    wxWindow* panel = active->GetSafeWnd();
    // The page's own best size becomes its minimum, so that the sheet's best size, read below,
    // includes the page now shown.
    panel->SetMinSize(panel->GetBestSize());
    sheet.Layout();
    // Each direction grows on its own and neither shrinks. With a sheet of 500 x 400 and a best
    // size of 450 x 460, the result is 500 x 460. Using the best size as it stands would make the
    // sheet jump narrower on a page change.
    const wxSize now = sheet.GetSize();
    const wxSize best = sheet.GetBestSize();
    if (best.x > now.x || best.y > now.y)
        sheet.SetSize(wxSize(std::max(now.x, best.x), std::max(now.y, best.y)));
}

void mergeResult(VValidationResultSet& into, const VValidationResultSet& step)
{
    into.Append(step);
}

} // namespace

// Control unit sheet.

VSgbControlUnitSheet::VSgbControlUnitSheet(VSgbViewControlUnit& view, const std::string& caption,
    wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands, bool editable)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    VControlUnitAd& unit = view.GetData();
    // The sheet owns its pages through these members, and AddPage gets plain pointers. A page
    // therefore has to stay in its member for as long as the sheet uses it.
    mDefinition = editable ? std::make_unique<VSgbControlUnitDialog>(view)
                           : std::make_unique<VSgbControlUnitDialog>(view, false);
    mAttributes = editable
        ? std::make_unique<VSgbUserAttributeListDialog>(view)
        : std::make_unique<VSgbUserAttributeListDialog>(view, false, VSgbAttrCategories {});
    // The comment needs more than an editable sheet: the view's own check must also report type 0.
    // The check is not made at all for a view-only sheet.
    mComment = std::make_unique<VSgbCommentDialog>(view, editable && view.CheckModifiable(1).Type() == 0);
    mNodes = std::make_unique<VSgbObjectListPage>(
        document, nodeKind(document, "Nodes"), untyped(database.CollectNodesOfControlUnit(unit)), editable);
    // The vehicle and environment variable pages are created even if the database lacks the
    // matching table, and are just not added as tabs. ApplyChanges depends on this, since it asks
    // both pages for their modified flag without a null test.
    mVehicles = std::make_unique<VSgbObjectListPage>(
        document, vehicleKind(document), untyped(database.CollectVehiclesOfControlUnit(unit)), editable);
    mEnvVars = std::make_unique<VSgbObjectListPage>(
        document, envVarKind(document), untyped(database.CollectEnvVarsOfControlUnit(unit)), editable);
    AddPage(mDefinition.get());
    AddPage(mNodes.get());
    if (database.HasVehicleTable())
        AddPage(mVehicles.get());
    if (database.HasEnvVars())
        AddPage(mEnvVars.get());
    AddPage(mAttributes.get());
    AddPage(mComment.get());
}

VSgbControlUnitSheet::~VSgbControlUnitSheet() = default;

void VSgbControlUnitSheet::OnCreate()
{
    VSgbEntitySheet::OnCreate();
    growToListPage(*this);
}

// Writes the pages into a copy of the control unit, so the stored object stays as it is until
// AssignObject puts the change through the document. The relation lists go first and the unit's
// own fields last.
VValidationResultSet VSgbControlUnitSheet::ApplyChanges()
{
    VSgbDatabaseDocument& document = GetDocument();
    VControlUnitAd& stored = mView->GetData();
    VControlUnitAd copy(stored);
    mDefinition->WriteTo(copy);
    mAttributes->ApplyAttributesTo(copy);
    copy.SetComment(mComment->GetText());
    // Taken from the pages' modified flags, not from a comparison of copy and stored. A page that
    // changes a field without marking itself modified would not be saved.
    const bool ownChanged = mDefinition->IsModified() || mComment->IsModified() || mAttributes->IsModified();
    if (!ownChanged && !mNodes->IsModified() && !mVehicles->IsModified() && !mEnvVars->IsModified()
        && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    // Declared before the steps and destroyed on return, so its scope covers all of them. The
    // early return above comes before it and before the command list is fetched.
    VSgbDeferredUpdates deferred(document);
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result;
    // Runs one relation list. Once the merged result has reached 120 the remaining lists are
    // skipped and keep their modified flag, so a later apply takes them up again.
    auto listStep = [&](VSgbObjectListPage& page, auto apply) {
        if (result.Type() >= 120 || !page.IsModified())
            return;
        const VValidationResultSet step = apply();
        mergeResult(result, step);
        // The flag is cleared for type 0 alone. A step of type 50, for example, lets the next list
        // run, because 50 is below 120, yet leaves its own page marked as modified.
        page.SetModified(step.Type() != 0 ? 1 : 0);
    };
    listStep(
        *mNodes, [&] { return ApplyControlUnitNodes(document, stored, mNodes->ItemsAs<VNodeAd>(), &done); });
    listStep(*mVehicles,
        [&] { return ApplyControlUnitVehicles(document, stored, mVehicles->ItemsAs<VVehicleAd>(), &done); });
    listStep(*mEnvVars,
        [&] { return ApplyControlUnitEnvVars(document, stored, mEnvVars->ItemsAs<VEnvVarAd>(), &done); });
    // Reached with the lists applied or unchanged. After a step that brought the result to 120 or
    // more, neither the definition, the comment nor the attributes are written.
    if (result.Type() < 120 && ownChanged) {
        const VValidationResultSet assigned = document.AssignObject(stored, copy, &done);
        mergeResult(result, assigned);
        // The three pages are saved by one command, so they share its outcome: cleared together on
        // type 0, kept marked together otherwise.
        const int flag = assigned.Type() != 0 ? 1 : 0;
        mDefinition->SetModified(flag);
        mComment->SetModified(flag);
        mAttributes->SetModified(flag);
    }
    // The limit for tracing is higher than the one for stopping. A type of 150 ends the steps but
    // is not traced; 244 and above is.
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", "Dialogs\\SgbControlUnitSheet", 300);
    return result;
}

// Environment variable sheet.

VSgbEnvVarSheet::VSgbEnvVarSheet(VSgbViewEnvVar& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands, bool modifiable)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    // Has to be set before the definition and description pages are built, as both receive the
    // address of this member. They thereby work on one selected table, and ApplyChanges reads the
    // selection back from it.
    mValueTable = database.FindValueTableOfObject(view.GetData());
    mDefinition = std::make_unique<VSgbEnvVarDialog>(view, &mValueTable, modifiable);
    mControlUnits = std::make_unique<VSgbObjectListPage>(document, controlUnitKind(document),
        untyped(database.CollectControlUnitsOfEnvVar(view.GetData())), modifiable);
    mAttributes = modifiable
        ? std::make_unique<VSgbUserAttributeListDialog>(view)
        : std::make_unique<VSgbUserAttributeListDialog>(view, false, VSgbAttrCategories {});
    mDescriptions = std::make_unique<VSgbValueDescriptionDialog>(view, &mValueTable, false);
    mComment = modifiable ? std::make_unique<VSgbCommentDialog>(view)
                          : std::make_unique<VSgbCommentDialog>(view, false);
    AddPage(mDefinition.get());
    AddPage(mControlUnits.get());
    AddPage(mAttributes.get());
    AddPage(mDescriptions.get());
    AddPage(mComment.get());
}

VSgbEnvVarSheet::~VSgbEnvVarSheet() = default;

void VSgbEnvVarSheet::OnCreate()
{
    VSgbEntitySheet::OnCreate();
    growToListPage(*this);
}

// Differs from the control unit sheet in how it finds a change: the filled copy is compared with
// the stored variable, and the selected value table with the linked one.
VValidationResultSet VSgbEnvVarSheet::ApplyChanges()
{
    VSgbDatabaseDocument& document = GetDocument();
    VEnvVarAd& stored = mView->GetData();
    VEnvVarAd copy(stored);
    std::string tableText;
    mDefinition->WriteToEnvVar(copy, tableText);
    mAttributes->ApplyAttributesTo(copy);
    copy.SetComment(mComment->GetText());
    // The link is looked up afresh, because mValueTable may since hold another selection. If the
    // variable was linked to table A and B is now selected, copy and stored can be equal and the
    // pointers still differ, which alone counts as a change.
    VValueTableAd* storedTable = document.GetDatabase().FindValueTableOfObject(stored);
    const bool changed = !(copy == stored) || storedTable != mValueTable;
    if (!changed && !mControlUnits->IsModified() && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    VSgbDeferredUpdates deferred(document);
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result;
    // The control unit relations go first. If they bring the result to 120 or more, the variable
    // itself is not assigned.
    if (mControlUnits->IsModified())
        mergeResult(result,
            ApplyEnvVarControlUnits(document, stored, mControlUnits->ItemsAs<VControlUnitAd>(), &done));
    // This form of AssignObject takes the old and the new table besides the two variables, so the
    // change of link is made together with the change of fields.
    if (changed && result.Type() < 120)
        mergeResult(result, document.AssignObject(stored, copy, storedTable, mValueTable, &done));
    mDefinition->SetModified(0);
    mControlUnits->SetModified(0);
    mComment->SetModified(0);
    mAttributes->SetModified(0);
    return result;
}

// Node group sheet.

VSgbNodeGroupSheet::VSgbNodeGroupSheet(VSgbViewNodeGroup& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    // This sheet has no view-only form: the pages are built without a switch, and the node list is
    // created as editable.
    mDefinition = std::make_unique<VSgbNodeGroupDialog>(view);
    mNodes = std::make_unique<VSgbObjectListPage>(document, nodeKind(document, "Nodes"),
        untyped(document.GetDatabase().CollectNodesOfNodeGroup(view.GetData())), true);
    mComment = std::make_unique<VSgbCommentDialog>(view);
    AddPage(mDefinition.get());
    AddPage(mNodes.get());
    AddPage(mComment.get());
}

VSgbNodeGroupSheet::~VSgbNodeGroupSheet() = default;

void VSgbNodeGroupSheet::OnCreate()
{
    VSgbEntitySheet::OnCreate();
    growToListPage(*this);
}

// Same order as in the control unit sheet, with a single list: the group's nodes first, then the
// definition and comment through a copy.
VValidationResultSet VSgbNodeGroupSheet::ApplyChanges()
{
    VSgbDatabaseDocument& document = GetDocument();
    VNodeGroupAd& stored = mView->GetData();
    VNodeGroupAd copy(stored);
    mDefinition->WriteTo(copy);
    copy.SetComment(mComment->GetText());
    const bool ownChanged = mDefinition->IsModified() || mComment->IsModified();
    if (!ownChanged && !mNodes->IsModified() && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    VSgbDeferredUpdates deferred(document);
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result;
    // The type is kept apart from the merged result so that the node page's flag depends on its
    // own step.
    if (mNodes->IsModified()) {
        const VValidationResultSet step
            = ApplyNodeGroupNodes(document, stored, mNodes->ItemsAs<VNodeAd>(), &done);
        mergeResult(result, step);
        mNodes->SetModified(step.Type() != 0 ? 1 : 0);
    }
    if (result.Type() < 120 && ownChanged) {
        mergeResult(result, document.AssignObject(stored, copy, &done));
        mDefinition->SetModified(0);
        mComment->SetModified(0);
    }
    return result;
}

// Node sheet.

VSgbNodeSheet::VSgbNodeSheet(VSgbViewNode& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands, bool modifiable)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    VNodeAd& node = view.GetData();
    // Three degrees of editing are told apart. The list pages need both the flag and the view's
    // check, the definition page needs the flag and a document that is not read-only, and the
    // attribute and comment pages go by the flag alone.
    const bool pagesModifiable = modifiable && view.CheckModifiable(-1).Type() == 0;
    mDefinition = std::make_unique<VSgbNodeDialog>(node, document, modifiable && !document.IsReadOnly());
    std::vector<VSignalAd*> tx;
    std::vector<VSignalAd*> rx;
    // In these relation rows the node is the first end and the signal the second, so the second
    // one is cast to a signal.
    for (VNodeTxSigAd* r : database.CollectNodeTxSigsMatching(node))
        tx.push_back(&static_cast<VSignalAd&>(*r->GetSecondAd()));
    for (VNodeRxSigAd* r : database.CollectNodeRxSigsMatching(node))
        rx.push_back(&static_cast<VSignalAd&>(*r->GetSecondAd()));
    mTxSignals = std::make_unique<VSgbObjectListPage>(
        document, signalKind(document, text(33557)), untyped(tx), pagesModifiable);
    mRxSignals = std::make_unique<VSgbObjectListPage>(
        document, signalKind(document, text(33556)), untyped(rx), pagesModifiable);
    std::vector<VMessageSignalAd*> mapped;
    // The page lists the message signals behind the receptions, not the reception rows themselves.
    // ApplyChanges hands such a list to ApplyNodeMessageSignals.
    for (VNodeRxSignalAd* r : database.CollectNodeRxSignalsOfNode(node))
        mapped.push_back(&r->GetMessageSignalAd());
    mMappedRx = std::make_unique<VSgbObjectListPage>(
        document, receivedMessageSignalKind(document), untyped(mapped), pagesModifiable);
    // The page leaves "add all" to the sheet, which has to offer messages here rather than single
    // signals. Capturing this is sound as the sheet owns the page.
    mMappedRx->SetAddAll([this] { AddAllFromMessage(); });
    std::vector<VMessageSignalAd*> sent;
    database.CollectTxMessageSignalsOfNode(node, sent);
    // Read-only: only View.
    mMappedTx = std::make_unique<VSgbObjectListPage>(
        document, messageSignalKind(document, "Mapped Tx Sig."), untyped(sent), false, false);
    mTxMessages = std::make_unique<VSgbObjectListPage>(
        document, messageKind(document), untyped(NodeTxMessages(document, node)), pagesModifiable);
    mNetworks = std::make_unique<VSgbObjectListPage>(
        document, networkKind(document), untyped(database.CollectNetworksOfNode(node)), pagesModifiable);
    // View on a control unit opens its row with this node, when there is one.
    VSgbObjectListPage::Kind unitKind = controlUnitKind(document);
    // Replaces the View action that controlUnitKind set. The node is captured by reference, so it
    // has to outlive the page, as the view's data does.
    unitKind.view = [&document, &node](VDataAdRoot& unit) {
        // A control unit just added to the list has no row in the database until the sheet is
        // applied. The lookup then gives null and View does nothing.
        VControlUnitNodeAd* row = document.GetDatabase().FindControlUnitNode(unit, node);
        if (!row)
            return;
        VSgbControlUnitNodeSheet sheet(document, *row,
            ObjectSheetCaption(33530, VSgbViewControlUnitNode(*row, document, 30).GetCaption()));
        RunObjectSheet(sheet);
    };
    mControlUnits = std::make_unique<VSgbObjectListPage>(document, unitKind,
        untyped(database.CollectControlUnitsOfNode(node)), pagesModifiable, !database.ProviderCanSave());
    mAttributes = modifiable
        ? std::make_unique<VSgbUserAttributeListDialog>(view)
        : std::make_unique<VSgbUserAttributeListDialog>(view, false, VSgbAttrCategories {});
    mComment = modifiable ? std::make_unique<VSgbCommentDialog>(view)
                          : std::make_unique<VSgbCommentDialog>(view, false);
    // Kept as members because the callbacks and ApplyChanges need them later: the two signal pages
    // exist in any case, and these flags tell whether they take part.
    mTxSignalsShown = database.HasNodeTxSigTable();
    mRxSignalsShown = database.HasNodeRxSigTable();
    AddPage(mDefinition.get());
    if (mTxSignalsShown)
        AddPage(mTxSignals.get());
    if (mRxSignalsShown)
        AddPage(mRxSignals.get());
    AddPage(mMappedTx.get());
    AddPage(mMappedRx.get());
    AddPage(mTxMessages.get());
    AddPage(mNetworks.get());
    AddPage(mControlUnits.get());
    AddPage(mAttributes.get());
    AddPage(mComment.get());
    // The callbacks tie the lists together while the sheet is open. They change what the pages
    // hold, and the database is not written until ApplyChanges.
    mMappedRx->SetOnAdded([this](const std::vector<VDataAdRoot*>& added) { MappedAdded(added); });
    mMappedRx->SetOnRemoved([this](const std::vector<VDataAdRoot*>& removed) { MappedRemoved(removed); });
    mTxMessages->SetOnAdded([this](const std::vector<VDataAdRoot*>&) { TxMessagesChanged(true); });
    mTxMessages->SetOnRemoved([this](const std::vector<VDataAdRoot*>&) { TxMessagesChanged(false); });
    // Removing a signal on "Rx Signals" drops its mapped receptions from the mapped page's list.
    if (mRxSignalsShown) {
        // Rebuilds the mapped list from the signals still listed instead of looking at what was
        // removed. With mappings of S1, S2 and S3 and just S1 and S3 left, the mappings of S1 and
        // S3 are kept and that of S2 goes. The result is grouped in the order of the signal list.
        mRxSignals->SetOnRemoved([this](const std::vector<VDataAdRoot*>&) {
            std::vector<VDataAdRoot*> kept;
            for (VDataAdRoot* signal : mRxSignals->GetItems())
                for (VDataAdRoot* m : mMappedRx->GetItems())
                    if (static_cast<VMessageSignalAd*>(m)->GetSignalAd().IsEqual(
                            static_cast<VSignalAd&>(*signal)))
                        kept.push_back(m);
            mMappedRx->SetItems(kept);
        });
    }
}

VSgbNodeSheet::~VSgbNodeSheet() = default;

void VSgbNodeSheet::OnCreate()
{
    VSgbEntitySheet::OnCreate();
    growToListPage(*this);
}

// Offers the messages that still have a signal missing from the mapped list, and adds the missing
// signals of the chosen ones in one go.
void VSgbNodeSheet::AddAllFromMessage()
{
    VSgbDatabaseDocument& document = GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    // A copy taken before the dialog opens; both the offers and the later duplicate test refer to
    // this state of the list.
    const std::vector<VDataAdRoot*> listed = mMappedRx->GetItems();
    auto isListed = [&](const VMessageSignalAd& m) {
        return std::any_of(listed.begin(), listed.end(),
            [&](const VDataAdRoot* item) { return static_cast<const VMessageSignalAd*>(item)->IsEqual(m); });
    };
    // One offer per identifier whose message still has a signal not listed.
    std::vector<std::int32_t> ids;
    std::vector<std::unique_ptr<VSgbViewDataRoot>> offered;
    // An identifier is recorded when an unlisted signal is met, not before. For a message with A
    // listed and B and C not, A is passed over without a record, B makes the offer, and C is
    // skipped because the identifier is known by then.
    for (VMessageSignalAd* m : database.GetMessageSignalList()) {
        const std::int32_t id = m->GetMessageAd().GetCanId();
        if (std::find(ids.begin(), ids.end(), id) != ids.end() || isListed(*m))
            continue;
        ids.push_back(id);
        offered.push_back(std::make_unique<VSgbViewMessage>(m->GetMessageAd(), document, 30));
    }
    // Plain pointers in the same order as offered, so an index chosen in the dialog is also an
    // index into offered. The views are owned there and must stay alive while the dialog uses
    // them.
    std::vector<VSgbViewDataRoot*> views;
    for (const auto& v : offered)
        views.push_back(v.get());
    const std::vector<std::size_t> chosen = ChooseObjects(mMappedRx->GetSafeWnd(), views);
    // With nothing chosen neither list is touched.
    if (chosen.empty())
        return;
    // What is listed already is recognised by message and signal name together, such as
    // "Msg::Sig", so equal signal names in two messages stay distinct.
    std::vector<std::string> keys;
    for (const VDataAdRoot* item : listed) {
        const auto* m = static_cast<const VMessageSignalAd*>(item);
        keys.push_back(m->GetMessageAd().GetName() + "::" + m->GetSignalAd().GetName());
    }
    std::vector<VDataAdRoot*> added;
    for (std::size_t index : chosen) {
        if (index >= offered.size())
            continue;
        const std::int32_t id = static_cast<VMessageAd&>(offered[index]->GetData()).GetCanId();
        // Matches by identifier, as the offers were made. If two messages share one identifier,
        // the single offer brings in the signals of both. Since an identifier is offered once, two
        // choices cannot add the same mapping.
        for (VMessageSignalAd* m : database.GetMessageSignalList()) {
            if (m->GetMessageAd().GetCanId() != id)
                continue;
            const std::string key = m->GetMessageAd().GetName() + "::" + m->GetSignalAd().GetName();
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                added.push_back(m);
        }
    }
    // The items have to be in the page before MappedAdded runs, because that method reads the
    // page's whole list and ignores its argument. Repeating it does no harm: duplicates are
    // removed, so the signals come out the same.
    mMappedRx->InsertItems(added);
    MappedAdded(added);
}

void VSgbNodeSheet::MappedAdded(const std::vector<VDataAdRoot*>& /*added*/)
{
    // The received signals join the "Rx Signals" list; receiving a mapped signal links it by itself,
    // so that page is not marked modified.
    if (!mRxSignalsShown)
        return;
    // Merges the signals of the whole mapped list into those already shown. From S1 and S2 on the
    // page and mappings of S2 and S3, the merged list S1, S2, S2, S3 becomes S1, S2, S3.
    std::vector<VDataAdRoot*> signals = mRxSignals->GetItems();
    for (VDataAdRoot* m : mMappedRx->GetItems())
        signals.push_back(&static_cast<VMessageSignalAd*>(m)->GetSignalAd());
    // Sorted by address for one reason: std::unique drops neighbours alone, so equal pointers have
    // to stand side by side. The order itself carries no meaning.
    std::sort(signals.begin(), signals.end());
    signals.erase(std::unique(signals.begin(), signals.end()), signals.end());
    mRxSignals->SetItems(signals);
}

// Taking a mapping away does not by itself take the signal off the "Rx Signals" page; the user is
// asked for each removed item.
void VSgbNodeSheet::MappedRemoved(const std::vector<VDataAdRoot*>& removed)
{
    if (!mRxSignalsShown)
        return;
    std::vector<VDataAdRoot*> signals = mRxSignals->GetItems();
    for (VDataAdRoot* item : removed) {
        VSignalAd& signal = static_cast<VMessageSignalAd*>(item)->GetSignalAd();
        // The second button is the default, so pressing Enter without reading keeps the signal.
        const int answer = platform::ui::messageBox(VResString(33726).Arg(signal.GetName()).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
        // Compares addresses, which fits the list as it holds pointers to the database's own
        // signal adapters.
        if (answer == platform::ui::IDYES)
            signals.erase(std::remove(signals.begin(), signals.end(), &signal), signals.end());
    }
    mRxSignals->SetItems(signals);
    // Unlike in MappedAdded the page is marked, since ApplyChanges passes over an unmarked list
    // and the removed signals would stay linked.
    mRxSignals->SetModified(1);
}

void VSgbNodeSheet::TxMessagesChanged(bool added)
{
    VSgbDatabase& database = GetDocument().GetDatabase();
    // The "Mapped Tx Sig." list is rebuilt from the messages now listed, so the same code serves
    // adding and removing. Nothing is edited on that page itself, and ApplyChanges has no step for
    // it.
    std::vector<VMessageSignalAd*> carried;
    for (VMessageAd* message : mTxMessages->ItemsAs<VMessageAd>())
        database.CollectSignalsOfMessage(*message, carried);
    mMappedTx->SetItems(untyped(carried));
    // The sent signals join "Tx Signals" unmarked: making the node a transmitter links them by itself.
    if (!added || !mTxSignalsShown)
        return;
    // Reached after an addition. When a message is removed its signals stay on the "Tx Signals"
    // page, as the early return above leaves that list alone.
    std::vector<VDataAdRoot*> signals = mTxSignals->GetItems();
    for (VMessageSignalAd* m : carried)
        signals.push_back(&m->GetSignalAd());
    // As in MappedAdded, the sort serves to bring duplicates together, for instance a signal
    // carried by two of the messages.
    std::sort(signals.begin(), signals.end());
    signals.erase(std::unique(signals.begin(), signals.end()), signals.end());
    mTxSignals->SetItems(signals);
}

// Follows the pattern of the control unit sheet with six relation lists. The node is changed last,
// through a copy, so the list steps work with the stored node as it was.
VValidationResultSet VSgbNodeSheet::ApplyChanges()
{
    VSgbDatabaseDocument& document = GetDocument();
    VNodeAd& stored = mView->GetData();
    VNodeAd copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    mDefinition->WriteTo(copy);
    copy.SetComment(mComment->GetText());
    const bool ownChanged = mDefinition->IsModified() || mComment->IsModified() || mAttributes->IsModified();
    // The two signal pages count here when they are shown; the same flags go into listStep, so a
    // hidden page can neither cause nor take part in an apply.
    const bool anyList = mNetworks->IsModified() || mControlUnits->IsModified() || mTxMessages->IsModified()
        || mMappedRx->IsModified() || (mTxSignalsShown && mTxSignals->IsModified())
        || (mRxSignalsShown && mRxSignals->IsModified());
    if (!ownChanged && !anyList && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    VSgbDeferredUpdates deferred(document);
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result;
    // A list is applied if its page is shown and modified and the merged result is still below
    // 120. Lists skipped because of that limit stay marked for the next apply.
    auto listStep = [&](VSgbObjectListPage& page, bool shown, auto apply) {
        if (!shown || result.Type() >= 120 || !page.IsModified())
            return;
        const VValidationResultSet step = apply();
        mergeResult(result, step);
        page.SetModified(step.Type() != 0 ? 1 : 0);
    };
    // The order matters when something fails: a networks step that brings the result to 120 leaves
    // all five lists after it unapplied. The messages and mapped receptions come before the plain
    // signal lists, because making those links also links their signals.
    listStep(*mNetworks, true,
        [&] { return ApplyNodeNetworks(document, stored, mNetworks->ItemsAs<VNetworkAd>(), &done); });
    listStep(*mControlUnits, true, [&] {
        return ApplyNodeControlUnits(document, stored, mControlUnits->ItemsAs<VControlUnitAd>(), &done);
    });
    listStep(*mTxMessages, true,
        [&] { return ApplyNodeTxMessages(document, stored, mTxMessages->ItemsAs<VMessageAd>(), &done); });
    listStep(*mMappedRx, true, [&] {
        return ApplyNodeMessageSignals(document, stored, mMappedRx->ItemsAs<VMessageSignalAd>(), &done);
    });
    // One function serves both directions; false stands for the sent signals and true, in the next
    // step, for the received ones.
    listStep(*mTxSignals, mTxSignalsShown,
        [&] { return ApplyNodeSignals(document, stored, false, mTxSignals->ItemsAs<VSignalAd>(), &done); });
    listStep(*mRxSignals, mRxSignalsShown,
        [&] { return ApplyNodeSignals(document, stored, true, mRxSignals->ItemsAs<VSignalAd>(), &done); });
    // Definition, comment and attributes are saved by one assignment and so share one flag
    // afterwards, which is cleared when the type is 0.
    if (result.Type() < 120 && ownChanged) {
        const VValidationResultSet assigned = document.AssignObject(stored, copy, &done);
        mergeResult(result, assigned);
        const int flag = assigned.Type() != 0 ? 1 : 0;
        mDefinition->SetModified(flag);
        mComment->SetModified(flag);
        mAttributes->SetModified(flag);
    }
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", "Dialogs\\SgbNodeSheet", 400);
    return result;
}

// Relation sheets.

VSgbRelationRowSheet::VSgbRelationRowSheet(VSgbDatabaseDocument& document, VDataAdRoot& row,
    const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mDocument(&document)
{
    (void)row;
}

VSgbRelationRowSheet::~VSgbRelationRowSheet() = default;

void VSgbRelationRowSheet::OnCreate()
{
    // The base class comes first: growToListPage needs the window of the active page and returns
    // without effect if there is none.
    VSgbObjectSheet::OnCreate();
    growToListPage(*this);
    // The ends' pages are larger than the definition page the sheet was laid out over: a page shown
    // for the first time widens the sheet where it needs more room (never narrows it).
    if (wxBookCtrlBase* book = GetBookCtrl())
        book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            // Lets the book handle the page change as well; without it this handler would swallow
            // the event.
            event.Skip();
            // Put off until the current event has been handled, so the new page is the active one
            // and can be measured. Calling directly could still size the sheet for the page being
            // left.
            CallAfter([this] { growToActivePage(*this); });
        });
}

// Fixes the order of the tabs: the definition first, then the end pages in the order they were
// kept. A page kept after this call would be owned by the sheet but not added, so the derived
// constructors call Keep first.
void VSgbRelationRowSheet::AddOwnPages(std::unique_ptr<VSgbRelationDefinitionDialog> definition)
{
    mDefinition = std::move(definition);
    AddPage(mDefinition.get());
    for (const auto& page : mEndPages)
        AddPage(page.get());
}

void VSgbRelationRowSheet::AddAttributesPage()
{
    // Needs mRowView, which the derived constructor has to set beforehand. The page edits the
    // attributes of the relation row, not those of its ends.
    mAttributes = std::make_unique<VSgbUserAttributeListDialog>(*mRowView);
    AddPage(mAttributes.get());
}

void VSgbRelationRowSheet::Keep(std::unique_ptr<CPropertyPage> page)
{
    // Takes ownership until the sheet is destroyed; the page becomes a tab in AddOwnPages.
    mEndPages.push_back(std::move(page));
}

void VSgbRelationRowSheet::KeepMessagePage(VMessageAd& message)
{
    Keep(std::make_unique<VSgbMessageDialog>(message, *mDocument, 1015));
}

void VSgbRelationRowSheet::KeepSignalPage(VSignalAd& signal)
{
    // The signal's linked value table shows as the selected one.
    mSignalValueTable = mDocument->GetDatabase().FindValueTableOfObject(signal);
    // The dialog is built on this view, so the view has to live as long as the page. Moving the
    // pointer into mSignalView leaves the view at the same address, and the dialog's reference
    // stays good. There is one member for the view and one for the table, which allows for one
    // signal page per sheet.
    auto view = std::make_unique<VSgbViewSignal>(signal, *mDocument, 30);
    Keep(std::make_unique<VSgbSignalDialog>(*view, signal, &mSignalValueTable, 1008, false));
    mSignalView = std::move(view);
}

// Saves the attributes page into the row through a copy. Ad has to be the row's concrete class,
// since the copy, the comparison and the choice of AssignObject depend on it. With evenUnchanged
// the command is issued although copy and row are equal.
template <typename Ad>
VValidationResultSet VSgbRelationRowSheet::AssignRow(
    Ad& stored, VSgbDoneCommands* doneCommands, bool evenUnchanged)
{
    Ad copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    // Attributes are the one thing written to the copy, so equality means the user changed none of
    // them.
    if (copy == stored && !evenUnchanged)
        return VValidationResultSet();
    VValidationResultSet result = mDocument->AssignObject(stored, copy, doneCommands);
    // A result of 120 or more is handed back and leaves the page marked, so the change can be
    // applied again. Below that the step counts as done, the mark is cleared and the caller gets
    // an empty result.
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), "GetDocument().AssignObject(mView.GetData(), modified)",
                "Dialogs\\SgbNodeRxSignalSheet", 600);
        return result;
    }
    mAttributes->SetModified(0);
    return VValidationResultSet();
}

VSgbControlUnitEnvVarSheet::VSgbControlUnitEnvVarSheet(VSgbDatabaseDocument& document,
    VControlUnitEnvVarAd& row, const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbRelationRowSheet(document, row, caption, parent, firstPage)
    , mRow(&row)
{
    // Set before AddAttributesPage, which dereferences it.
    mRowView = std::make_unique<VSgbViewControlUnitEnvVar>(row, document, 30);
    // The table has to be found before the environment variable page is created, because the page
    // gets the member's address.
    mValueTable = document.GetDatabase().FindValueTableOfObject(row.GetEnvVarAd());
    Keep(std::make_unique<VSgbControlUnitDialog>(row.GetControlUnitAd(), document, 33529));
    Keep(std::make_unique<VSgbEnvVarDialog>(row.GetEnvVarAd(), document, &mValueTable, 33542));
    // The definition page has three label and value pairs, each with a flag. This relation has two
    // ends, so the third pair is empty and its flag is false.
    AddOwnPages(std::make_unique<VSgbRelationDefinitionDialog>(text(33532), text(33533), "",
        row.GetControlUnitAd().GetName(), row.GetEnvVarAd().GetName(), "", true, true, false));
    AddAttributesPage();
}

VValidationResultSet VSgbControlUnitEnvVarSheet::ApplyChanges()
{
    // No command list is passed, as this is the sheet's single change and has nothing to be
    // grouped with.
    return AssignRow(*mRow, nullptr, false);
}

VSgbControlUnitNodeSheet::VSgbControlUnitNodeSheet(VSgbDatabaseDocument& document, VControlUnitNodeAd& row,
    const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbRelationRowSheet(document, row, caption, parent, firstPage)
    , mRow(&row)
{
    mRowView = std::make_unique<VSgbViewControlUnitNode>(row, document, 30);
    Keep(std::make_unique<VSgbControlUnitDialog>(row.GetControlUnitAd(), document, 33529));
    // The false is the page's modifiable argument: the node is shown here for information and is
    // edited on its own sheet.
    Keep(std::make_unique<VSgbNodeDialog>(row.GetNodeAd(), document, false, 33531));
    AddOwnPages(std::make_unique<VSgbRelationDefinitionDialog>(text(33532), text(33536), "",
        row.GetControlUnitAd().GetName(), row.GetNodeAd().GetName(), "", true, true, false));
    AddAttributesPage();
}

VValidationResultSet VSgbControlUnitNodeSheet::ApplyChanges()
{
    return AssignRow(*mRow, nullptr, false);
}

// One class for both directions. The flag must agree with the row's real class, because the casts
// below are not checked; the two openers pass true for the received and false for the sent row.
VSgbNodeSigSheet::VSgbNodeSigSheet(VSgbDatabaseDocument& document, VDataAdRoot& row, bool rx,
    const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbRelationRowSheet(document, row, caption, parent, firstPage)
    , mRow(&row)
    , mRx(rx)
{
    // Both branches fill these two pointers, so the pages can be built once for either direction.
    // The first end is the node, the second the signal.
    VNodeAd* node = nullptr;
    VSignalAd* signal = nullptr;
    if (rx) {
        auto& r = static_cast<VNodeRxSigAd&>(row);
        mRowView = std::make_unique<VSgbViewNodeRxSig>(r, document, 30);
        node = &static_cast<VNodeAd&>(*r.GetFirstAd());
        signal = &static_cast<VSignalAd&>(*r.GetSecondAd());
    } else {
        auto& r = static_cast<VNodeTxSigAd&>(row);
        mRowView = std::make_unique<VSgbViewNodeTxSig>(r, document, 30);
        node = &static_cast<VNodeAd&>(*r.GetFirstAd());
        signal = &static_cast<VSignalAd&>(*r.GetSecondAd());
    }
    Keep(std::make_unique<VSgbNodeDialog>(*node, document, false, 33531));
    KeepSignalPage(*signal);
    AddOwnPages(std::make_unique<VSgbRelationDefinitionDialog>(
        text(33536), text(33538), "", node->GetName(), signal->GetName(), "", true, true, false));
    AddAttributesPage();
}

VValidationResultSet VSgbNodeSigSheet::ApplyChanges()
{
    // Casts back to the class the constructor used. Passing the row as VDataAdRoot would make
    // AssignRow copy and compare just the base part.
    if (mRx)
        return AssignRow(static_cast<VNodeRxSigAd&>(*mRow), nullptr, false);
    return AssignRow(static_cast<VNodeTxSigAd&>(*mRow), nullptr, false);
}

VSgbNodeRxSignalSheet::VSgbNodeRxSignalSheet(VSgbDatabaseDocument& document, VNodeRxSignalAd& row,
    const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbRelationRowSheet(document, row, caption, parent, firstPage)
    , mRow(&row)
    , mTxNodesShown(document.GetDatabase().NodeRxSignalTableHasTxNode())
{
    VSgbDatabase& database = document.GetDatabase();
    mRowView = std::make_unique<VSgbViewNodeRxSignal>(row, document, 30);
    // The reception refers to a message signal, which leads on to both the message and the signal;
    // together with the node that gives three end pages.
    VMessageSignalAd& mapping = row.GetMessageSignalAd();
    Keep(std::make_unique<VSgbNodeDialog>(row.GetNodeAd(), document, false, 33531));
    // The order of the Keep calls is the order of the tabs: node, message, signal.
    KeepMessagePage(mapping.GetMessageAd());
    KeepSignalPage(mapping.GetSignalAd());
    AddOwnPages(std::make_unique<VSgbRelationDefinitionDialog>(text(33536), text(33537), text(33538),
        row.GetNodeAd().GetName(), mapping.GetMessageAd().GetName(), mapping.GetSignalAd().GetName(), true,
        true, true));
    AddAttributesPage();
    // The candidates are the transmitters of the relation's message.
    VSgbObjectListPage::Kind kind = nodeKind(document, "Tx-Nodes of Mapped Rx-Sig");
    VMessageAd* message = &mapping.GetMessageAd();
    // Replaces the full node list that nodeKind offers. The transmitters are collected anew on
    // each call. The message is captured as a pointer value, so the lambda does not depend on the
    // constructor's local variable.
    kind.all = [&database, message] {
        std::vector<VNodeAd*> senders;
        database.CollectTxNodesOfMessage(*message, senders);
        return untyped(senders);
    };
    // Created even if the page is not shown, with the transmitters now stored for this reception
    // as its content.
    mTxNodes = std::make_unique<VSgbObjectListPage>(
        document, kind, untyped(database.CollectTxNodesOfRxSignal(row)), true);
    if (mTxNodesShown)
        AddPage(mTxNodes.get());
}

VSgbNodeRxSignalSheet::~VSgbNodeRxSignalSheet() = default;

VValidationResultSet VSgbNodeRxSignalSheet::ApplyChanges()
{
    // One list per apply, registered at once.
    VSgbSheetDoneCommands holder(GetDocument(), nullptr);
    // Belongs to holder, a local of this call. Both steps below add to it, so the transmitters and
    // the attributes end up in one list, and the next apply starts a new one.
    VSgbDoneCommands& done = holder.GetDoneCommands();
    VValidationResultSet result;
    if (mTxNodesShown)
        result.Append(ApplyReceptionTransmitters(GetDocument(), *mRow, mTxNodes->ItemsAs<VNodeAd>(), done));
    // Adds no command when the attributes are unchanged, since AssignRow then returns before
    // assigning.
    result.Append(AssignRow(*mRow, &done, false));
    return result;
}

VSgbNodeTxMsgSheet::VSgbNodeTxMsgSheet(VSgbDatabaseDocument& document, VNodeTxMsgAd& row,
    const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbRelationRowSheet(document, row, caption, parent, firstPage)
    , mRow(&row)
    , mRxNodesShown(document.GetDatabase().NodeRxSignalTableHasTxNode())
{
    mRowView = std::make_unique<VSgbViewNodeTxMsg>(row, document, 30);
    Keep(std::make_unique<VSgbNodeDialog>(row.GetNodeAd(), document, false, 33531));
    KeepMessagePage(row.GetMessageAd());
    // The third pair holds the text of the transmission method here, not a third end, so it is
    // shown with its flag set.
    AddOwnPages(std::make_unique<VSgbRelationDefinitionDialog>(text(33536), text(33537), text(33211),
        row.GetNodeAd().GetName(), row.GetMessageAd().GetName(), row.GetTxMethodText(), true, true, true));
    AddAttributesPage();
    // The same database test decides about this page as about the transmitters on the reception
    // sheet. If it fails, the page exists without being a tab, and ApplyChanges leaves it out.
    mRxNodes = std::make_unique<VSgbObjectListPage>(
        document, nodeKind(document, "Rx-Nodes of Tx-Msg"), untyped(TxMessageReceivers(document, row)), true);
    if (mRxNodesShown)
        AddPage(mRxNodes.get());
}

VSgbNodeTxMsgSheet::~VSgbNodeTxMsgSheet() = default;

VValidationResultSet VSgbNodeTxMsgSheet::ApplyChanges()
{
    VSgbDeferredUpdates deferred(GetDocument());
    // This copy serves the test for changes alone; AssignRow makes its own copy and fills it in
    // the same way.
    VNodeTxMsgAd copy(*mRow);
    mAttributes->ApplyAttributesTo(copy);
    // A hidden page is not counted as changed, so its list cannot reach ApplyTxMessageReceivers.
    const bool receiversChanged = mRxNodesShown && mRxNodes->IsModified();
    if (copy == *mRow && !receiversChanged)
        return VValidationResultSet();
    VSgbSheetDoneCommands holder(GetDocument(), nullptr);
    VSgbDoneCommands& done = holder.GetDoneCommands();
    // Passes true, so the row is assigned even when just the receivers changed. With equal
    // attributes and one receiver added, the done list gets the row's assignment first and the
    // receivers after it.
    VValidationResultSet result = AssignRow(*mRow, &done, true);
    // Receivers are left alone if the row could not be assigned.
    if (result.Type() >= 120)
        return result;
    if (receiversChanged)
        result.Append(ApplyTxMessageReceivers(GetDocument(), *mRow, mRxNodes->ItemsAs<VNodeAd>(), done));
    return result;
}

// Openers.

namespace {

// The view-only forms: every page read-only, never applied, whatever the answer.
void showNodeSheet(VSgbDatabaseDocument& document, VDataAdRoot& node)
{
    // Declared before the sheet, which keeps a pointer to it. Locals are destroyed in reverse
    // order, so the sheet goes first and the view is still there until then.
    VSgbViewNode view(static_cast<VNodeAd&>(node), document, 30);
    VSgbNodeSheet sheet(
        view, ObjectSheetCaption(33531, view.GetData().GetName()), nullptr, 0, nullptr, false);
    // Run directly and not through RunObjectSheet, with the return value ignored.
    sheet.DoModal();
}

void showControlUnitSheet(VSgbDatabaseDocument& document, VDataAdRoot& unit)
{
    VSgbViewControlUnit view(static_cast<VControlUnitAd&>(unit), document, 30);
    VSgbControlUnitSheet sheet(
        view, ObjectSheetCaption(33222, view.GetData().GetName()), nullptr, 0, nullptr, false);
    sheet.DoModal();
}

void showEnvVarSheet(VSgbDatabaseDocument& document, VDataAdRoot& envVar)
{
    VSgbViewEnvVar view(static_cast<VEnvVarAd&>(envVar), document, 30);
    VSgbEnvVarSheet sheet(
        view, ObjectSheetCaption(33542, view.GetData().GetName()), nullptr, 0, nullptr, false);
    sheet.DoModal();
}

} // namespace

// The editable form, in contrast to showControlUnitSheet: the caller's command list goes to the
// sheet and the result of RunObjectSheet goes back to the caller.
int OpenControlUnitSheet(VSgbViewControlUnit& view, VSgbDoneCommands* handedIn)
{
    VSgbControlUnitSheet sheet(
        view, ObjectSheetCaption(33222, view.GetData().GetName()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

int OpenEnvVarSheet(VSgbViewEnvVar& view, VSgbDoneCommands* handedIn)
{
    VSgbEnvVarSheet sheet(view, ObjectSheetCaption(33542, view.GetData().GetName()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

int OpenNodeGroupSheet(VSgbViewNodeGroup& view, VSgbDoneCommands* handedIn)
{
    // The caption is put together here instead of coming from a string resource, as it does in the
    // other openers.
    VSgbNodeGroupSheet sheet(view, "Node Group '" + view.GetData().GetName() + "'", nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

int OpenNodeSheet(VSgbViewNode& view, VSgbDoneCommands* handedIn)
{
    VSgbNodeSheet sheet(view, ObjectSheetCaption(33531, view.GetData().GetName()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

// For a relation row the caption uses the view's own name, because the row stands for a pair of
// objects and not for a single named one. The same holds for the five openers below.
int OpenControlUnitEnvVarSheet(VSgbViewControlUnitEnvVar& view)
{
    VSgbControlUnitEnvVarSheet sheet(
        view.GetDocument(), view.GetData(), ObjectSheetCaption(33534, view.GetName()));
    return RunObjectSheet(sheet);
}

int OpenControlUnitNodeSheet(VSgbViewControlUnitNode& view)
{
    VSgbControlUnitNodeSheet sheet(
        view.GetDocument(), view.GetData(), ObjectSheetCaption(33530, view.GetName()));
    return RunObjectSheet(sheet);
}

int OpenNodeRxSigSheet(VSgbViewNodeRxSig& view)
{
    // The true tells the shared sheet class that the row is a VNodeRxSigAd. It has to match the
    // view's data, since the sheet casts by this flag.
    VSgbNodeSigSheet sheet(
        view.GetDocument(), view.GetData(), true, ObjectSheetCaption(33561, view.GetName()));
    return RunObjectSheet(sheet);
}

int OpenNodeTxSigSheet(VSgbViewNodeTxSig& view)
{
    // False selects the sent direction, so the row is treated as a VNodeTxSigAd.
    VSgbNodeSigSheet sheet(
        view.GetDocument(), view.GetData(), false, ObjectSheetCaption(33562, view.GetName()));
    return RunObjectSheet(sheet);
}

int OpenNodeRxSignalSheet(VSgbViewNodeRxSignal& view)
{
    VSgbNodeRxSignalSheet sheet(
        view.GetDocument(), view.GetData(), ObjectSheetCaption(33540, view.GetName()));
    return RunObjectSheet(sheet);
}

int OpenNodeTxMsgSheet(VSgbViewNodeTxMsg& view)
{
    VSgbNodeTxMsgSheet sheet(view.GetDocument(), view.GetData(), ObjectSheetCaption(33668, view.GetName()));
    return RunObjectSheet(sheet);
}

} // namespace editor
