/*
 * Shows a virtual message signal, or its reception by a node, as a modal sheet of pages and writes
 * back the attribute values alone. Each sheet builds its pages from the view's adapters, runs
 * through RunObjectSheet, and in ApplyChanges lets the attribute page write into a copy that
 * AssignObject then compares with or stores over the original. The signal and description pages
 * share the sheet's value table through its address. The receivers page lists nodes gathered once
 * at construction and opens a node sheet for the selected row.
 */
#include "editor/netsheets/virtual_signal_sheets.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/node_sheets.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {

namespace {

// These names go to TraceCommandResult to mark where a result above 243 arose.
constexpr char kVirtSheetSource[] = "Dialogs\\SgbVirtMessageSignalSheet";
constexpr char kVirtRxSheetSource[] = "Dialogs\\SgbVirtNodeRxSignalSheet";

} // namespace

std::vector<VNodeAd*> VirtualSignalReceivers(const VVirtMessageSignalAd& signal)
{
    // Both the database and the two IDs are dereferenced unchecked, so the signal, its message and
    // its sub-signal must already belong to a database.
    VSgbDatabase& database = *signal.GetDatabase();
    const VMessageSignalAd* stands = database.FindItem(*signal.GetMessageAd().GetDbID(), *signal.GetSignalAd().GetDbID());
    if (!stands)
        stands = signal.GetPacketMessageSignalAd();
    if (!stands)
        return {};
    return database.CollectRxNodesOfMessageSignal(*stands);
}

VSgbVirtMessageSignalRxNodeListDialog::VSgbVirtMessageSignalRxNodeListDialog(VSgbViewVirtMessageSignal& view)
    : VSgbPropertyPage(kTemplateId, 33426, 226)
    , mView(&view)
    , mNodes(VirtualSignalReceivers(view.GetData()))
{
    // On resizing the list takes up the growth in both directions, Add and Remove follow the lower
    // edge, and View follows the lower right corner.
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbVirtMessageSignalRxNodeListDialog::~VSgbVirtMessageSignalRxNodeListDialog() = default;

void VSgbVirtMessageSignalRxNodeListDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    netsheet_layout::SetPageSize(page, 215, 121);
    // The list ends at 7 + 201 = 208, as does View at 155 + 53, which leaves a margin of 7 on a
    // page 215 wide.
    mList = new VSgbListCtrlEx(page, kList, Position(7, 7), Size(201, 88));
    new wxButton(page, kAdd, "&Add...", Position(7, 100), Size(53, 14));
    new wxButton(page, kRemove, "&Remove", Position(69, 100), Size(53, 14));
    new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    page->FindWindow(kView)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
    mList->onItemChanged = [this](int) { UpdateButtons(); };
    mList->cellDoubleClicked.connect(mList, [this] { OnView(); });
}

void VSgbVirtMessageSignalRxNodeListDialog::OnView()
{
    int position = 0;
    // The cast gives null when nothing is selected, which covers a double click on empty space as
    // well as the button.
    auto* view = dynamic_cast<VSgbViewNode*>(mList->GetFirstSelectedViewData(position));
    if (!view)
        return;
    // The sheet gets a view of its own instead of the row's. Both are locals, which is enough
    // because DoModal returns only after the sheet has closed.
    VSgbViewNode shown(view->GetData(), mView->GetDocument(), 30);
    VSgbNodeSheet sheet(shown, ObjectSheetCaption(33531, shown.GetData().GetName()), nullptr, 0, nullptr, false);
    sheet.DoModal();
}

bool VSgbVirtMessageSignalRxNodeListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    mList->InsertListColumns({ VResString(33220).str() }, { 150 });
    int row = 0;
    // Every row carries a node view, and OnView depends on finding exactly that type behind the
    // selected row.
    for (VNodeAd* node : mNodes)
        mList->AddItemTexts(row++, new VSgbViewNode(*node, mView->GetDocument(), 30), { node->GetName() });
    UpdateButtons();
    return true;
}

void VSgbVirtMessageSignalRxNodeListDialog::UpdateButtons()
{
    wxWindow* page = GetSafeWnd();
    if (!page || !mList)
        return;
    page->FindWindow(kAdd)->Enable(false);
    page->FindWindow(kRemove)->Enable(false);
    page->FindWindow(kView)->Enable(mList->GetSelectedCount() > 0);
}

void VSgbVirtMessageSignalRxNodeListDialog::OnDestroy()
{
    // The callback is detached before the pointer is cleared, so a selection change reported while
    // the list is torn down no longer reaches this page.
    if (mList)
        mList->onItemChanged = nullptr;
    mList = nullptr;
    VSgbPropertyPage::OnDestroy();
}

VSgbVirtMessageSignalSheet::VSgbVirtMessageSignalSheet(VSgbViewVirtMessageSignal& view, const std::string& caption,
    wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mMapping(view)
    , mMessage(std::make_unique<VSgbMessageDialog>(view.GetData().GetMessageAd(), view.GetDocument(), 1015))
    , mSignal(std::make_unique<VSgbSignalDialog>(view, view.GetData().GetSignalAd(), &mValueTable, 1008, false))
    , mReceivers(view)
    , mAttributes(view)
    , mDescriptions(view, &mValueTable, false)
    , mComment(view, false)
{
    // This has to be set before the page is shown, as the values of this sheet are handled as
    // whole texts.
    mAttributes.SetWholeValueTexts(true);
    AddPage(&mMapping);
    AddPage(mMessage.get());
    AddPage(mSignal.get());
    AddPage(&mReceivers);
    AddPage(&mAttributes);
    AddPage(&mDescriptions);
    AddPage(&mComment);
    // The pages received the address of mValueTable while it was still null. They see the table
    // found here only by reading through that address later, so they must not copy the pointer
    // during construction.
    mValueTable = view.GetDatabase().FindValueTableOfObject(view.GetData().GetSignalAd());
}

// The message and signal pages are only forward declared in the header, so their unique_ptr
// members need a destructor defined where the types are complete.
VSgbVirtMessageSignalSheet::~VSgbVirtMessageSignalSheet() = default;

VValidationResultSet VSgbVirtMessageSignalSheet::ApplyChanges()
{
    VValidationResultSet result;
    // A document that refuses changes ends the call before the command list is touched, and the
    // attribute page keeps its mark.
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VSgbDeferredUpdates deferred(GetDocument());
    VVirtMessageSignalAd& stored = mView->GetData();
    VVirtMessageSignalAd copy(stored);
    mAttributes.ApplyAttributesTo(copy);
    result.Append(GetDocument().AssignObject(stored, copy, &done));
    // Any code other than 0 keeps the mark, even one below the error limit of 120: a result of 50
    // leaves the page modified, while the reception sheet would clear it.
    mAttributes.SetModified(result.Type() != 0 ? 1 : 0);
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kVirtSheetSource, 190);
    return result;
}

VSgbVirtNodeRxSignalSheet::VSgbVirtNodeRxSignalSheet(
    VSgbViewVirtNodeRxSignal& view, const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mView(&view)
    , mDefinition(VResString(33536).str(), VResString(33537).str(), VResString(33538).str(),
          view.GetData().GetNodeAd().GetName(), view.GetData().GetMessageAd().GetName(),
          view.GetData().GetPacketSignalName() + " : " + view.GetData().GetSignalAd().GetName(), true, true, true)
    , mNode(std::make_unique<VSgbNodeDialog>(view.GetData().GetNodeAd(), view.GetDocument(), false, 33531))
    , mMessage(std::make_unique<VSgbMessageDialog>(view.GetData().GetMessageAd(), view.GetDocument(), 1015))
    , mSignal(std::make_unique<VSgbSignalDialog>(view, view.GetData().GetSignalAd(), &mValueTable, 1008, false))
    , mAttributes(view)
{
    AddPage(&mDefinition);
    AddPage(mNode.get());
    AddPage(mMessage.get());
    AddPage(mSignal.get());
    AddPage(&mAttributes);
    mValueTable = view.GetDatabase().FindValueTableOfObject(view.GetData().GetSignalAd());
}

VSgbVirtNodeRxSignalSheet::~VSgbVirtNodeRxSignalSheet() = default;

VValidationResultSet VSgbVirtNodeRxSignalSheet::ApplyChanges()
{
    VVirtNodeRxSignalAd& stored = mView->GetData();
    VVirtNodeRxSignalAd copy(stored);
    mAttributes.ApplyAttributesTo(copy);
    // Comparing the copy with the stored values avoids an empty undo step when OK is pressed
    // without a real change.
    if (SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList()))
        return VValidationResultSet();
    VValidationResultSet result = mView->GetDocument().AssignObject(stored, copy, nullptr);
    // A result of 200 is returned without a trace and 245 is traced and returned. Both leave the
    // page marked, whereas 30 counts as success, clears the mark and is not passed on.
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), "GetDocument().AssignObject(mViewVirtNodeRxSignal.GetData(), modVirtRxSignal)",
                kVirtRxSheetSource, 123);
        return result;
    }
    mAttributes.SetModified(0);
    return VValidationResultSet();
}

int OpenVirtMessageSignalSheet(VSgbViewVirtMessageSignal& view)
{
    // The sheet keeps a pointer to the view, so the view has to outlive the modal run.
    VSgbVirtMessageSignalSheet sheet(view, ObjectSheetCaption(33239, view.GetData().GetName()), nullptr, 0, nullptr);
    return RunObjectSheet(sheet);
}

int OpenVirtNodeRxSignalSheet(VSgbViewVirtNodeRxSignal& view)
{
    VSgbVirtNodeRxSignalSheet sheet(view, ObjectSheetCaption(33540, view.GetData().GetDisplayName()), nullptr, 0);
    return RunObjectSheet(sheet);
}

} // namespace editor
