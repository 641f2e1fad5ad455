/*
 * Runs the property sheets of a network and of a network-node relation. The definition page and
 * the Attributes page both edit the network's bus type; they meet in one text held by the sheet,
 * which SyncBusType writes after a protocol choice and reads when the definition page loads. On
 * apply, the network sheet fills a copy of the network from its pages, updates the relation rows
 * and then assigns the copy to the stored network, all into one command list. The relation sheet
 * shows both ends but writes only attribute values.
 */
#include "editor/netsheets/network_sheet.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/globals/code_texts.h"
#include "editor/netsheets/frame_format_defs.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/netsheets/network_relations.h"
#include "editor/netsheets/vehicle_sheet.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/list_page.h"
#include "editor/nodesheets/node_sheets.h"
#include "editor/sheets/sheet_done_commands.h"
#include "editor/sheets/name_checks.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>

namespace editor {

namespace {

constexpr char kNetworkPageSource[] = "Dialogs\\SgbNetworkDialog";
constexpr char kNetworkSheetSource[] = "Dialogs\\SgbNetworkSheet";
constexpr char kNetworkNodeSheetSource[] = "Dialogs\\SgbNetworkNodeSheet";

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test has to come first, because this form of std::equal reads as many characters
    // from b as a has. The unsigned char parameters keep std::tolower defined for characters above
    // 127.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
            [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

int protocolFromText(const std::string& text) { return GetNetworkProtocolFromText(text); }

// The node page of the network sheet: View... shows a node read-only.
VSgbObjectListPage::Kind networkNodesKind(VSgbDatabaseDocument& document)
{
    // The lambdas hold a reference to the document, so it has to outlive the page built from this
    // kind. The casts to VNodeAd rely on the page's lists holding nodes only, as they do here and
    // in makeNetworkNodesPage.
    VSgbObjectListPage::Kind kind;
    kind.templateId = 173;
    kind.caption = "Nodes";
    kind.makeView = [&document](VDataAdRoot& node) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<VSgbViewNode>(static_cast<VNodeAd&>(node), document, 30);
    };
    kind.all = [&document] {
        std::vector<VDataAdRoot*> nodes;
        for (VNodeAd* node : document.GetDatabase().GetNodeList())
            nodes.push_back(node);
        return nodes;
    };
    kind.same = [](const VDataAdRoot& a, const VDataAdRoot& b) {
        return static_cast<const VNodeAd&>(a).IsEqual(static_cast<const VNodeAd&>(b));
    };
    kind.view = [&document](VDataAdRoot& node) {
        VSgbViewNode shown(static_cast<VNodeAd&>(node), document, 30);
        VSgbNodeSheet sheet(shown, ObjectSheetCaption(33531, shown.GetData().GetName()), nullptr, 0, nullptr, false);
        sheet.DoModal();
    };
    return kind;
}

std::unique_ptr<VSgbObjectListPage> makeNetworkNodesPage(VSgbViewNetwork& view, bool editable)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    std::vector<VDataAdRoot*> nodes;
    for (VNodeAd* node : document.GetDatabase().CollectNodesOfNetwork(view.GetData()))
        nodes.push_back(node);
    return std::make_unique<VSgbObjectListPage>(document, networkNodesKind(document), std::move(nodes), editable);
}

std::unique_ptr<VSgbVehicleListDialog> makeNetworkVehiclesPage(VSgbViewNetwork& view, bool editable)
{
    VSgbDatabaseDocument& document = view.GetDocument();
    return std::make_unique<VSgbVehicleListDialog>(
        document, document.GetDatabase().CollectVehiclesOfNetwork(view.GetData()), editable);
}

} // namespace

const std::vector<std::string>& NetworkProtocolTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list;
        // The text for -1 is also the one SyncBusType falls back to. Number 1 is left out, which
        // gives 1 + 1 + 10 = 12 entries. A position is not always the protocol number (0 stands at
        // index 1), so the page selects by text.
        list.push_back(GetNetworkProtocolText(-1));
        list.push_back(GetNetworkProtocolText(0));
        for (int protocol = 2; protocol <= 11; ++protocol)
            list.push_back(GetNetworkProtocolText(protocol));
        return list;
    }();
    return texts;
}

VSgbNetworkDialog::VSgbNetworkDialog(VSgbViewNetwork& view, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mView(&view)
    , mEditable(editable)
{
    SetCaption("Definition");
    const VNetworkAd& network = view.GetData();
    mNetworkName = network.GetName();
    LoadProtocolText(network);
    mBaudrate = network.GetBaudrate();
}

// mOwnView is declared before mView and therefore initialised first; mView would otherwise take an
// unset pointer. LoadProtocolText in turn needs mView. Without a call to SetNetworkSheet,
// SyncBusType returns at once.
VSgbNetworkDialog::VSgbNetworkDialog(VNetworkAd& network, VSgbDatabaseDocument& document, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId)
    , mOwnView(std::make_unique<VSgbViewNetwork>(network, document, 30))
    , mView(mOwnView.get())
    , mEditable(false)
{
    if (captionId == 0)
        SetCaption("Definition");
    mNetworkName = network.GetName();
    LoadProtocolText(network);
    mBaudrate = network.GetBaudrate();
}

VSgbNetworkDialog::~VSgbNetworkDialog() = default;

void VSgbNetworkDialog::LoadProtocolText(const VNetworkAd& network)
{
    mProtocolText = GetNetworkProtocolText(network.GetProtocolType());
    // The file's bus type shows as it is where it names a protocol the database column does not
    // keep ("CAN FD" read as a CAN network).
    if (const VAttrDefAd* busType = mView->GetDatabase().FindAttrDef("BusType", 2, AttrValueType_String)) {
        // The match ignores case but takes the list's spelling, so a stored "can fd" shows as "CAN
        // FD". An empty value, or one that names no protocol, leaves the text of the network's
        // protocol type.
        const std::string stored = AttributeTextOf(network, *busType);
        for (const std::string& text : NetworkProtocolTexts())
            if (!stored.empty() && sameIgnoringCase(text, stored))
                mProtocolText = text;
    }
    // Taken after the bus type has been considered, since WriteTo compares against the text the
    // user first saw.
    mLoadedProtocolText = mProtocolText;
}

void VSgbNetworkDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    netsheet_layout::SetPageSize(page, 186, 79);
    new wxStaticText(page, wxID_ANY, "Name:", Position(7, 15), Size(22, 8));
    new wxTextCtrl(page, kName, wxEmptyString, Position(47, 12), Size(132, 14));
    new wxStaticText(page, kProtocolLabel, "Protocol:", Position(7, 37), Size(31, 8));
    new wxChoice(page, kProtocol, Position(47, 35), Size(132, 14));
    new wxStaticText(page, kBaudrateLabel, "Baud Rate:", Position(7, 61), Size(40, 8));
    new wxTextCtrl(page, kBaudrate, wxEmptyString, Position(47, 58), Size(132, 14));
    for (int id : { kName, kBaudrate })
        page->FindWindow(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // Filling a text control from code can raise the same event as typing. Without this
            // test a mere reload could mark the page modified.
            if (IsExchanging())
                return;
            SyncBusType(true);
            SetModified(1);
        });
    page->FindWindow(kProtocol)->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (IsExchanging())
            return;
        mProtocolText = event.GetString().ToStdString();
        // Has to be set before the call below, or SyncBusType would not pass the choice on to the
        // sheet. Nothing resets it, so later edits of name or baud rate pass the protocol text on
        // too.
        mProtocolChosen = true;
        SyncBusType(true);
        SetModified(1);
    });
}

// A result other than 0 counts as not modifiable, warnings included. The columns asked for on this
// page are 0 for the name, 1 for the protocol and 2 for the baud rate.
bool VSgbNetworkDialog::Modifiable(int column) const { return mView->CheckModifiable(column).Type() == 0; }

bool VSgbNetworkDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    wxWindow* page = GetSafeWnd();
    VSgbDatabase& database = mView->GetDatabase();
    const bool saving = database.ProviderCanSave();
    // Where the provider can save, the baud rate is not offered, and DoDataExchange skips the
    // check of the hidden field.
    if (saving) {
        page->FindWindow(kBaudrateLabel)->Hide();
        page->FindWindow(kBaudrate)->Hide();
    }
    page->FindWindow(kProtocol)->Enable(mEditable && Modifiable(1));
    page->FindWindow(kBaudrate)->Enable(mEditable && Modifiable(2));
    // With such a provider the name can be edited only if networks have a "DBName" string
    // definition. With other providers this condition is always met.
    const bool nameKept = !saving || database.FindAttrDef("DBName", 2, AttrValueType_String) != nullptr;
    page->FindWindow(kName)->Enable(mEditable && Modifiable(0) && nameKept);
    auto* protocols = static_cast<wxChoice*>(page->FindWindow(kProtocol));
    // The entries must be there before UpdateData(false), because SetStringSelection can only
    // select a text the list contains.
    for (const std::string& text : NetworkProtocolTexts())
        protocols->Append(text);
    UpdateData(false);
    return true;
}

bool VSgbNetworkDialog::OnSetActive()
{
    const bool result = VSgbPropertyPage::OnSetActive();
    // Without a window there are no controls to fill. With one, the load starts with
    // SyncBusType(false) and so picks up a bus type edited on the other page.
    if (GetSafeWnd())
        UpdateData(false);
    return result;
}

bool VSgbNetworkAttributeListDialog::OnSetActive()
{
    const bool result = VSgbUserAttributeListDialog::OnSetActive();
    if (GetSafeWnd())
        UpdateData(false);
    return result;
}

bool VSgbNetworkDialog::HasBusTypeAttrDef() const
{
    return mView->GetDatabase().FindAttrDef("BusType", 2, AttrValueType_String) != nullptr;
}

void VSgbNetworkDialog::SyncBusType(bool saving)
{
    // Without a sheet or without the definition there is nothing to exchange in either direction,
    // and mProtocolText stays as the page set it.
    if (!mNetworkSheet || !HasBusTypeAttrDef())
        return;
    if (saving) {
        if (mProtocolChosen)
            mNetworkSheet->SetBusType(mProtocolText);
        return;
    }
    // The network's own bus type is what the page started with; only another one chooses.
    const std::string busType = mNetworkSheet->GetBusType();
    // With "CAN" stored, a sheet text of "CAN" changes nothing, "can fd" selects "CAN FD", and a
    // text that names no protocol ends at the fallback below.
    if (busType.empty() || busType == mNetworkSheet->GetStoredBusType())
        return;
    for (const std::string& text : NetworkProtocolTexts())
        if (sameIgnoringCase(text, busType)) {
            mProtocolText = text;
            return;
        }
    mProtocolText = GetNetworkProtocolText(-1);
}

void VSgbNetworkDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    const bool saving = pDX->m_bSaveAndValidate;
    // Has to run before the controls are filled, so that the choice shows a protocol taken over
    // from the Attributes page.
    if (!saving)
        SyncBusType(false);
    DDX_NetworkName(pDX, kName, mNetworkName, mView->GetDatabase(), &mView->GetData(), false);
    auto* protocols = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kProtocol));
    if (saving) {
        // With no entry selected, the last known text stays in force instead of becoming empty.
        if (protocols->GetSelection() != wxNOT_FOUND)
            mProtocolText = protocols->GetStringSelection().ToStdString();
    } else {
        protocols->SetStringSelection(mProtocolText);
    }
    DDX_Number(pDX, kBaudrate, mBaudrate, 0);
    if (!saving)
        return;
    // Computed after the transfer above, because the baud rate is checked against the protocol now
    // chosen, not the one stored in the network.
    const int protocol = protocolFromText(mProtocolText);
    if (Modifiable(1)) {
        if (const int code = CheckProtocol(protocol); code != 0) {
            pDX->PrepareEditCtrl(kProtocol);
            VValidationResultSet::CheckInDDX(*pDX, kProtocol, VValidationResultSet(VValidationResult(code)));
        }
    }
    if (Modifiable(2) && GetSafeWnd()->FindWindow(kBaudrate)->IsShown()) {
        // The adapter keeps a rate only when its check passes: a confirmed warning would be dropped
        // while the apply reports success, so the page stays open until the rate fits.
        if (const int code = CheckBaudrate(static_cast<unsigned>(mBaudrate), protocol); code != 0) {
            pDX->PrepareEditCtrl(kBaudrate);
            VValidationResultSet(VValidationResult(code)).ShowMessage(5);
            pDX->Fail();
        }
    }
    SyncBusType(true);
}

void VSgbNetworkDialog::WriteTo(VNetworkAd& network) const
{
    SgbAssert(network.SetName(mNetworkName).Type() < 120, "!network.SetName(LPCTSTR(mNetworkName)) .IsError()",
        kNetworkPageSource, 300);
    // A CAN network whose bus type reads "CAN FD" starts with the text "CAN FD". Writing the
    // protocol regardless would change its protocol type when only the name was edited.
    if (mProtocolText != mLoadedProtocolText)
        SgbAssert(network.SetProtocolType(protocolFromText(mProtocolText)).Code() < 120,
            "!network.SetProtocol(protocol) .IsError()", kNetworkPageSource, 302);
    if (network.GetBaudrate() != mBaudrate)
        SgbAssert(network.SetBaudrate(mBaudrate).Code() < 120, "!network.SetBaudrate(mBaudrate) .IsError()",
            kNetworkPageSource, 304);
}

// AddPages runs in the body, when all page members exist, since it hands out their addresses. The
// vehicles page is built even if it is not added, so VehiclesPage() always has an object to
// return.
VSgbNetworkSheet::VSgbNetworkSheet(VSgbViewNetwork& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mDefinition(view, true)
    , mNodes(makeNetworkNodesPage(view, true))
    , mVehicles(makeNetworkVehiclesPage(view, true))
    , mAttributes(view)
    , mComment(view, view.CheckModifiable(3).Type() == 0)
{
    AddPages();
}

VSgbNetworkSheet::VSgbNetworkSheet(VSgbViewNetwork& view, const std::string& caption, bool editable)
    : VSgbEntitySheet(view.GetDocument(), caption, nullptr, 0, nullptr)
    , mView(&view)
    , mDefinition(view, editable)
    , mNodes(makeNetworkNodesPage(view, editable))
    , mVehicles(makeNetworkVehiclesPage(view, editable))
    , mAttributes(view, editable, {})
    , mComment(view, editable)
{
    AddPages();
}

VSgbNetworkSheet::~VSgbNetworkSheet() = default;

void VSgbNetworkSheet::AddPages()
{
    AddPage(&mDefinition);
    AddPage(mNodes.get());
    // This decides the place of the pages behind it: Attributes is the fourth page with a vehicle
    // table and the third without. ApplyChanges uses the same flag to leave out a page that is not
    // shown.
    mVehiclesShown = GetDocument().GetDatabase().HasVehicleTable();
    if (mVehiclesShown)
        AddPage(mVehicles.get());
    AddPage(&mAttributes);
    AddPage(&mComment);
    // Passes the address of the sheet's own text, so both pages work on one string. With a copy,
    // the definition page would not see what was edited there.
    mAttributes.SetBusTypeTarget(&mBusType);
    mDefinition.SetNetworkSheet(this);
    // Read once and not changed afterwards, so SyncBusType can tell an edited bus type from the
    // one the network came with.
    if (const VAttrDefAd* busType = GetDocument().GetDatabase().FindAttrDef("BusType", 2, AttrValueType_String))
        mStoredBusType = AttributeTextOf(mView->GetData(), *busType);
}

VValidationResultSet VSgbNetworkSheet::ApplyChanges()
{
    VNetworkAd& stored = mView->GetData();
    VNetworkAd copy(stored);
    // Both values must be read before the pages write into the copy. They describe the network as
    // it was, which EnsureCanFdDefinitions needs beside the new protocol.
    const int oldProtocol = copy.GetProtocolType();
    const bool j1939 = copy.GetProtocol() == 9;
    // The bus type either page edited last decides the protocol; the attribute values go first so
    // that the protocol's own write of the bus-type value is the one that stays.
    mDefinition.SyncBusType(false);
    mAttributes.ApplyAttributesTo(copy);
    mDefinition.WriteTo(copy);
    if (CheckText(mComment.GetText(), false) < 120)
        copy.SetComment(mComment.GetText());
    const bool ownChanged = mDefinition.IsModified() || mComment.IsModified() || mAttributes.IsModified();
    const bool nodesChanged = mNodes->IsModified();
    const bool vehiclesChanged = mVehiclesShown && mVehicles->IsModified();
    // Commands already pending count as a change of their own: the network is then assigned even
    // when no page was edited.
    const bool handedIn = GetDoneCommandsHolder().HasPendingCommands();
    if (!ownChanged && !nodesChanged && !vehiclesChanged && !handedIn)
        return VValidationResultSet();
    // Asked only once there is something to apply, so confirming an untouched sheet succeeds even
    // in a document that cannot be modified.
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDeferredUpdates deferred(GetDocument());
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result;
    if (vehiclesChanged) {
        const VValidationResultSet step = ApplyNetworkVehicles(GetDocument(), stored, mVehicles->GetVehicles(), &done);
        // The page stays modified on any result but 0, while only 120 or more stops the later
        // steps. With a 50 from the vehicles, their page stays marked and the nodes are still
        // applied.
        mVehicles->SetModified(step.Type() != 0 ? 1 : 0);
        result.Append(step);
    }
    if (result.Type() < 120 && nodesChanged) {
        const VValidationResultSet step
            = ApplyNetworkNodes(GetDocument(), stored, mNodes->ItemsAs<VNodeAd>(), &done);
        mNodes->SetModified(step.Type() != 0 ? 1 : 0);
        result.Append(step);
    }
    if (result.Type() < 120 && (ownChanged || handedIn)) {
        VValidationResultSet own = GetDocument().AssignObject(stored, copy, &done);
        // Runs after the assignment, so stored already has the new protocol and oldProtocol is the
        // only record of the earlier one. A refused assignment makes no definitions.
        if (own.Type() < 120)
            own.Append(EnsureCanFdDefinitions(GetDocument(), oldProtocol, stored.GetProtocolType(), j1939, done));
        // The three pages go into one assignment and therefore share one flag. If it fails, all
        // three are marked modified, even when only the comment was edited.
        const int flag = own.Type() != 0 ? 1 : 0;
        mDefinition.SetModified(flag);
        mComment.SetModified(flag);
        mAttributes.SetModified(flag);
        result.Append(own);
    }
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kNetworkSheetSource, 260);
    return result;
}

int OpenNetworkSheet(VSgbViewNetwork& view, VSgbDoneCommands* handedIn)
{
    VSgbNetworkSheet sheet(view, ObjectSheetCaption(33219, view.GetCaption()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

int ShowNetworkSheet(VSgbViewNetwork& view)
{
    // The three-argument constructor is the read-only form. DoModal is called directly, not
    // through RunObjectSheet as in the editable case.
    VSgbNetworkSheet sheet(view, ObjectSheetCaption(33219, view.GetCaption()), false);
    return sheet.DoModal();
}

VSgbNetworkNodeSheet::VSgbNetworkNodeSheet(
    VSgbViewNetworkNode& view, const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mView(&view)
    , mDefinition(VResString(33535).str(), VResString(33536).str(), std::string(), view.GetData().GetNetworkAd().GetName(),
          view.GetData().GetNodeAd().GetName(), std::string(), true, true, false)
    , mNetwork(view.GetData().GetNetworkAd(), view.GetDocument(), 33528)
    , mNode(std::make_unique<VSgbNodeDialog>(view.GetData().GetNodeAd(), view.GetDocument(), false, 33531))
    , mAttributes(view)
{
    AddPage(&mDefinition);
    AddPage(&mNetwork);
    AddPage(mNode.get());
    AddPage(&mAttributes);
}

VSgbNetworkNodeSheet::~VSgbNetworkNodeSheet() = default;

VValidationResultSet VSgbNetworkNodeSheet::ApplyChanges()
{
    VNetworkNodeAd& stored = mView->GetData();
    VNetworkNodeAd copy(stored);
    mAttributes.ApplyAttributesTo(copy);
    // Compares the values and not the page's modified flag, so a value changed and then set back
    // records nothing.
    if (SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList()))
        return VValidationResultSet();
    VValidationResultSet result = mView->GetDocument().AssignObject(stored, copy, nullptr);
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), "GetDocument().AssignObject(mViewNetworkNode.GetData(), modNetworkNode)",
                kNetworkNodeSheetSource, 120);
        // Leaves before the flag is cleared, so the page still counts as modified after a refusal.
        // Results below 120 go on and are returned as an empty result.
        return result;
    }
    mAttributes.SetModified(0);
    return VValidationResultSet();
}

int OpenNetworkNodeSheet(VSgbViewNetworkNode& view)
{
    VSgbNetworkNodeSheet sheet(view, ObjectSheetCaption(33309, view.GetName()), nullptr, 0);
    return RunObjectSheet(sheet);
}

} // namespace editor
