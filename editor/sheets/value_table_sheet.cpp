/*
 * Runs the property sheet of one value table, with a definition page for name and comment and a
 * page for the value descriptions. The pages hold their edits until a saving exchange has moved
 * them into members; ApplyChanges then writes the definition into a copy of the table and hands
 * copy and descriptions to the document, which makes the change and records it in the sheet's
 * command list. The table itself is not touched before that call.
 */
#include "editor/sheets/value_table_sheet.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/value_table_views.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {

namespace {

constexpr char kValueTablePageSource[] = "Dialogs\\SgbValueTableDialog";
constexpr char kValueTableSheetSource[] = "Dialogs\\SgbValueTableSheet";

} // namespace

// Where the database keeps no comment, mComment holds the usage text for display only;
// mKeepsComment then stops it from being validated or written back.
VSgbValueTableDialog::VSgbValueTableDialog(VSgbViewValueTable& view)
    : VSgbPropertyPage(kTemplateId)
    , mView(&view)
    , mKeepsComment(!view.GetDatabase().ProviderCanSave())
{
    SetCaption("Definition");
    AddControl(kNameEdit, kSizeX);
    AddControl(kCommentEdit, kSizeX | kSizeY);
    const VValueTableAd& table = view.GetData();
    mName = table.GetName();
    if (mKeepsComment) {
        mComment = table.GetComment();
    } else {
        const std::string usage = view.GetDatabase().GetValueTableUsage(table.GetDbID()->id);
        if (!usage.empty())
            mComment = "Used by " + usage;
    }
}

void VSgbValueTableDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", sheet_layout::Position(7, 15), sheet_layout::Size(22, 8));
    new wxTextCtrl(page, kNameEdit, wxEmptyString, sheet_layout::Position(55, 12), sheet_layout::Size(153, 14));
    new wxStaticText(page, wxID_ANY, "Comment:", sheet_layout::Position(7, 33), sheet_layout::Size(38, 8));
    new wxTextCtrl(page, kCommentEdit, wxEmptyString, sheet_layout::Position(55, 31), sheet_layout::Size(153, 69),
        wxTE_MULTILINE);
    for (int id : { kNameEdit, kCommentEdit })
        page->FindWindow(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // Filling the boxes in an exchange raises text events as well; without this test,
            // opening the page would mark it as changed.
            if (!IsExchanging())
                SetModified(1);
        });
}

bool VSgbValueTableDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    wxWindow* page = GetSafeWnd();
    // Index 0 stands for the name and 1 for the comment, so each box can be locked separately; -1
    // in DoDataExchange asks about the table as a whole.
    page->FindWindow(kNameEdit)->Enable(mView->CheckModifiable(0).Type() == 0);
    page->FindWindow(kCommentEdit)->Enable(mView->CheckModifiable(1).Type() == 0);
    // Moves the members into the boxes, so the controls must exist by now.
    UpdateData(false);
    return true;
}

void VSgbValueTableDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    DDX_EditText(pDX, kNameEdit, mName);
    DDX_EditText(pDX, kCommentEdit, mComment);
    const bool required = mView->CheckModifiable(-1).Type() == 0;
    DDV_Identifier(pDX, kNameEdit, mName, required, false);
    if (mKeepsComment)
        DDV_Text(pDX, kCommentEdit, mComment);
}

// The setters run inside the assertion arguments and must stay evaluated. Result types below 120
// pass; the input is expected to have gone through DoDataExchange's checks first.
void VSgbValueTableDialog::WriteToAdapter(VValueTableAd& valueTable) const
{
    SgbAssert(valueTable.SetName(mName).Type() < 120, "!valueTable.SetName(LPCTSTR(mName)).IsError()", kValueTablePageSource, 210);
    if (mKeepsComment)
        SgbAssert(valueTable.SetComment(mComment).Type() < 120,
            "!valueTable.SetComment(LPCTSTR(mComment)).IsError()", kValueTablePageSource, 214);
}

// The descriptions page receives the address of mValueTable and reads through it while being
// constructed, so mValueTable must stay declared before mDescriptions. The pages are members, so
// they live as long as the sheet.
VSgbValueTableSheet::VSgbValueTableSheet(VSgbViewValueTable& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mValueTable(&view.GetData())
    , mDefinition(view)
    , mDescriptions(view, &mValueTable)
{
    AddPage(&mDefinition);
    AddPage(&mDescriptions);
}

VSgbValueTableSheet::VSgbValueTableSheet(VSgbViewValueTable& view, unsigned captionId, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), captionId, parent, firstPage, doneCommands)
    , mView(&view)
    , mValueTable(&view.GetData())
    , mDefinition(view)
    , mDescriptions(view, &mValueTable)
{
    AddPage(&mDefinition);
    AddPage(&mDescriptions);
}

VValidationResultSet VSgbValueTableSheet::ApplyChanges()
{
    VValueTableAd copy(*mValueTable);
    mDefinition.WriteToAdapter(copy);
    // A descriptions page that was never shown has collected no rows. This flag tells the document
    // to leave the stored descriptions alone, so the empty list is not taken as a wish to delete
    // them.
    const bool descriptionsChanged = mDescriptions.IsModified();
    if (copy == *mValueTable && !descriptionsChanged && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    // A read-only document refuses before the list is taken: the opening records nothing.
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDeferredUpdates deferred(GetDocument());
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    // A copy is moved into the document, so the page keeps its own rows if the assignment is
    // refused.
    VValueDescriptionRows descriptions = mDescriptions.GetValueDescriptions();
    VValidationResultSet result = GetDocument().AssignValueTableWithDescriptions(
        *mValueTable, copy, descriptionsChanged, std::move(descriptions), &done);
    // Types from 120 up are failures, and those above 243 are traced too: 200 is only returned,
    // 250 is traced and returned. The pages stay marked as changed, so the next apply tries again.
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(),
                "GetDocument().AssignValueTable(mValueTableAd, newValueTable, modified, valueDescriptions, doneCommands)",
                kValueTableSheetSource, 180);
        return result;
    }
    // Cleared only after success, so a further apply without new edits finds nothing to do.
    mDefinition.SetModified(0);
    mDescriptions.SetModified(0);
    return result;
}

int OpenValueTableSheet(VSgbViewValueTable& view, VSgbDoneCommands* handedIn)
{
    VSgbValueTableSheet sheet(view, ObjectSheetCaption(33135, view.GetAdName()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

} // namespace editor

namespace editor {

int OpenValueTableSheet(VSgbDatabaseDocument& document, VValueTableAd& valueTable, VSgbDoneCommands* handedIn)
{
    // The view lives on this stack frame, which is enough because the sheet runs modally and is
    // gone before the function returns.
    VSgbViewValueTable view(valueTable, document, 30);
    return OpenValueTableSheet(view, handedIn);
}

} // namespace editor
