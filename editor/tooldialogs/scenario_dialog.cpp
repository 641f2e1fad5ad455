/*
 * Lets the user edit named sets of message cycle times in a grid with check boxes, and writes them
 * to the document only on OK. Results of a timing analysis become one row per message, and each
 * scenario lives in a manager that holds its cycle times and comment. The edit handlers change the
 * manager mCurrent points to and then redraw the rows from it, so the grid is a view and the
 * manager the truth. While the code itself changes rows, mNotify is off, so that its own updates
 * are not taken for clicks. Deleting a stored scenario only marks its name until OK, which deletes
 * first, then saves, then tells the document.
 */
#include "editor/tooldialogs/scenario_dialog.h"

#include "editor/adapters/message_ad.h"
#include "editor/busload/busload_result.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "mfc/data_exchange.h"
#include "platform/ui/ui.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace editor {

namespace {

constexpr char kScenarioDialogSource[] = "Data\\SgbScenarios";
// The state image number sits in bits 12 to 15 of the item state and counts from 1: 0x1000 shows
// the first image, 0x2000 the second. scenarioCheckImages must therefore return the empty box
// first and the ticked one second.
constexpr unsigned kUnchecked = 1u << 12;
constexpr unsigned kChecked = 2u << 12;
constexpr int kCheckBoxWidth = 18;

std::vector<wxBitmap> scenarioCheckImages()
{
    std::vector<wxBitmap> images;
    for (int state = 0; state < 2; ++state) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        if (state == 1) {
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawLine(4, 8, 7, 11);
            dc.DrawLine(7, 11, 12, 4);
        }
        // The bitmap has to leave the drawing context before it is used elsewhere, and this also
        // completes the drawing.
        dc.SelectObject(wxNullBitmap);
        images.push_back(bitmap);
    }
    return images;
}

wxString scenarioText(const std::string& text) { return wxString::FromUTF8(text); }

int scenarioBox(unsigned id, unsigned style = platform::ui::MB_OK)
{
    return platform::ui::messageBox(VResString(id).str(), {}, style);
}

} // namespace

// ---- CGridListCheckBox

CGridListCheckBox::CGridListCheckBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CGridListCtrlEx(parent, id, pos, size)
{
    SetGridStyle();
    SetStateImages(scenarioCheckImages());
}

bool CGridListCheckBox::GetCheck(int row) const
{
    // The masking drops selection and focus bits, which would otherwise make a ticked row compare
    // unequal.
    return (GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) == kChecked;
}

void CGridListCheckBox::SetCheck(int row, bool check)
{
    SetItemState(row, check ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

void CGridListCheckBox::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    // The hit is worked out before the base class sees the click, as its handling may move things,
    // and the box is toggled afterwards. ColumnAtPosition maps the shown position to the column,
    // so the test still finds column 0 if columns were moved. With a width of 18, a click 17
    // pixels into the cell toggles and one at 18 does not.
    const bool onBox = event.event && event.event->LeftDown() && event.row >= 0 && ColumnAtPosition(event.column) == 0
        && event.event->GetX() - CellClientRect(event.row, 0).x < kCheckBoxWidth;
    CGridListCtrlEx::onCellMouseDown(event);
    if (onBox)
        SetCheck(event.row, !GetCheck(event.row));
}

void CGridListCheckBox::onViewportKeyDown(wxKeyEvent& event)
{
    const int row = GetFocusedRow();
    // Space is used up here and does not reach the base class; with no focused row it is passed on
    // like other keys.
    if (event.GetKeyCode() == WXK_SPACE && row >= 0) {
        SetCheck(row, !GetCheck(row));
        return;
    }
    CGridListCtrlEx::onViewportKeyDown(event);
}

// ---- VSimpleEditDialog

VSimpleEditDialog::VSimpleEditDialog(wxWindow* parent)
    : CDialog(kTemplateId, parent)
{
}

int VSimpleEditDialog::DoModalWithTexts(const std::string& text, unsigned captionId, unsigned promptId, unsigned labelId)
{
    // The texts must be stored before DoModal, because OnInitDialog reads the two ids and the data
    // exchange fills the edit field from mText. After IDOK, mText holds what the user typed.
    mText = text;
    mPromptId = promptId;
    mLabelId = labelId;
    SetCaption(VResString(captionId).str());
    return DoModal();
}

void VSimpleEditDialog::CreateControls()
{
    SetClientSize(340, 120);
    new wxStaticText(this, kPrompt, "", wxPoint(10, 10), wxSize(320, 20));
    new wxStaticText(this, kLabel, "", wxPoint(10, 44), wxSize(80, 20));
    new wxTextCtrl(this, kText, "", wxPoint(96, 40), wxSize(234, -1));
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(170, 82), wxSize(76, 28));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(254, 82), wxSize(76, 28));
}

bool VSimpleEditDialog::OnInitDialog()
{
    mAccepted = false;
    // The labels were created empty, since one dialog serves several questions and gets its
    // wording from the ids of the current call.
    for (auto [id, text] : { std::pair { kPrompt, mPromptId }, std::pair { kLabel, mLabelId } }) {
        wxWindow* window = FindWindow(id);
        SgbAssert(window != nullptr, "wnd", "Dialogs\\SimpleEditDialog", __LINE__);
        window->SetLabel(scenarioText(VResString(text).str()));
    }
    CDialog::OnInitDialog();
    if (wxWindow* edit = FindWindow(kText))
        edit->SetFocus();
    return true;
}

void VSimpleEditDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kText, mText);
}

void VSimpleEditDialog::OnOK()
{
    // UpdateData(true) brings the typed text into mText, so the empty test must come after it. An
    // empty text leaves the dialog open.
    if (!UpdateData(true) || mText.empty())
        return;
    mAccepted = true;
    EndDialog(IDOK);
}

void VSimpleEditDialog::OnCancel()
{
    mAccepted = false;
    EndDialog(IDCANCEL);
}

// ---- bus messages and the document's store

std::vector<VSgbScenarioBusMessage> ScenarioBusMessagesOf(const std::vector<VBusloadMessageResult>& results)
{
    // Results without a message are skipped, and of several results for the same message the first
    // one supplies the name, cycle time and type. The rest of the dialog can so rely on a non-null
    // message pointer and one row per message.
    std::vector<VSgbScenarioBusMessage> messages;
    for (const VBusloadMessageResult& result : results) {
        if (!result.mMessage
            || std::any_of(messages.begin(), messages.end(), [&](const VSgbScenarioBusMessage& m) { return m.message == result.mMessage; }))
            continue;
        messages.push_back({ result.mMessage, result.mName, static_cast<int>(result.mCycleTime), GetMessageTypeName(result.mType) });
    }
    return messages;
}

VSgbDocumentScenarioStore::VSgbDocumentScenarioStore(VSgbDatabaseDocument& document)
    : mDocument(document)
{
}

VSgbDatabase& VSgbDocumentScenarioStore::GetDatabase() { return mDocument.GetDatabase(); }

bool VSgbDocumentScenarioStore::IsReadOnly() const { return mDocument.IsReadOnly(); }

VSgbDoneCommands& VSgbDocumentScenarioStore::Done()
{
    // The command object is made on the first write, so a dialog that changes nothing registers
    // none. Later writes through this store share it.
    if (!mDone) {
        mDone = new VSgbDoneCommands(TheCommandManager());
        mDone->RegisterWithManager();
    }
    return *mDone;
}

VAttrDefAd* VSgbDocumentScenarioStore::CreateAttrDef()
{
    // Stays null when CreateDataAd sets nothing, so a caller has to be ready for a null result.
    VAttrDefAd* created = nullptr;
    mDocument.CreateDataAd(created, &Done());
    return created;
}

void VSgbDocumentScenarioStore::AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties)
{
    mDocument.AssignObject(definition, properties, &Done());
}

void VSgbDocumentScenarioStore::SetAttributeValue(
    VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text)
{
    VAttrValAd* created = nullptr;
    // Both ids are dereferenced, so the object and the definition must already have one in the
    // database.
    mDocument.CreateDataAd(*object.GetDbID(), *definition.GetDbID(), number, text, created, NoKey(), NoKey(), Done());
}

void VSgbDocumentScenarioStore::DeleteAttrDef(VAttrDefAd& definition) { mDocument.DeleteDataAd(definition, &Done()); }

// The document's switch has the opposite sense, so argument and answer are both inverted: defer =
// true passes false, and a returned false comes back as true.
bool VSgbDocumentScenarioStore::DeferUpdates(bool defer) { return !mDocument.EnableImmediateUpdates(!defer); }

void VSgbDocumentScenarioStore::ScenariosSaved() { mDocument.UpdateHiddenColumns(); }

// ---- VSgbScenarioEditDialog

VSgbScenarioEditDialog::VSgbScenarioEditDialog(
    VSgbScenarioDocument& document, std::vector<VSgbScenarioBusMessage> busMessages, wxWindow* parent)
    : VResizingDialog(kTemplateId, parent)
    , mDocument(document)
    , mBusMessages(std::move(busMessages))
{
    SetCaption("Timing Analysis - Scenarios");
    std::vector<VSgbScenarioManager> loaded;
    // The list must not start empty, as the dialog needs a current scenario; when nothing was
    // loaded, an unnamed one takes that place.
    if (LoadScenarios(document.GetDatabase(), loaded) == 0)
        loaded.emplace_back(document.GetDatabase());
    for (VSgbScenarioManager& manager : loaded)
        mManagers.push_back(std::move(manager));
    // The flags say how each control follows a resize: the grid takes up the extra room both ways,
    // the controls below it move down, and the buttons at the right edge move with that edge.
    AddControl(kCombo, kSizeX);
    for (unsigned id : { kName, kNew, kDelete })
        AddControl(id, kMoveX);
    AddControl(kList, kSizeX | kSizeY);
    for (unsigned id : { kNote, kReset, kInactive, kAdopt, kCommentLabel })
        AddControl(id, kMoveY);
    AddControl(kComment, kMoveY | kSizeX);
    for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbScenarioEditDialog::~VSgbScenarioEditDialog() = default;

int VSgbScenarioEditDialog::DoModal()
{
    // A read-only document with nothing but the unnamed scenario has nothing to show and nothing
    // can be added, so the user gets a box and no dialog. The 0 makes RunScenarioEditor return
    // false.
    if (mManagers.size() == 1 && mManagers.front().GetName() == csUnnamedScenario && mDocument.IsReadOnly()) {
        scenarioBox(34065);
        return 0;
    }
    return VResizingDialog::DoModal();
}

void VSgbScenarioEditDialog::CreateControls()
{
    SetClientSize(600, 390);
    new wxStaticText(this, wxID_ANY, "&Scenario:", wxPoint(8, 14), wxSize(64, 20));
    // wxCB_SORT orders the entries by name, so an entry's index says nothing about its place in
    // mManagers. Scenarios are therefore looked up by name.
    mCombo = new wxChoice(this, kCombo, wxPoint(76, 8), wxSize(266, -1), 0, nullptr, wxCB_SORT);
    new wxButton(this, kName, "Na&me...", wxPoint(352, 8), wxSize(76, 28));
    new wxButton(this, kNew, "&New...", wxPoint(434, 8), wxSize(76, 28));
    new wxButton(this, kDelete, "&Delete", wxPoint(516, 8), wxSize(76, 28));
    mList = new CGridListCheckBox(this, kList, wxPoint(8, 44), wxSize(584, 214));
    mNote = new wxStaticText(this, kNote, "", wxPoint(8, 264), wxSize(584, 20));
    new wxButton(this, kReset, "&Reset", wxPoint(8, 288), wxSize(76, 28));
    new wxButton(this, kInactive, "&Inactive", wxPoint(90, 288), wxSize(76, 28));
    new wxButton(this, kAdopt, "&Adopt", wxPoint(172, 288), wxSize(76, 28));
    new wxStaticText(this, kCommentLabel, "&Comment:", wxPoint(8, 326), wxSize(64, 20));
    mComment = new wxTextCtrl(this, kComment, "", wxPoint(76, 322), wxSize(516, 24), wxTE_MULTILINE);
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(352, 354), wxSize(76, 28));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(434, 354), wxSize(76, 28));
    auto* help = new wxButton(this, wxID_HELP, "&Help", wxPoint(516, 354), wxSize(76, 28));
    // A click on Help is turned into a help event for the dialog's own id, so it is handled
    // wherever the dialog's other help requests are.
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxHelpEvent request(wxEVT_HELP, GetId());
        request.SetEventObject(this);
        ProcessWindowEvent(request);
    });

    auto on = [this](int id, void (VSgbScenarioEditDialog::*handler)()) {
        // The handler is captured by value, because the lambda outlives this helper's parameters.
        Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    };
    on(kNew, &VSgbScenarioEditDialog::OnNew);
    on(kName, &VSgbScenarioEditDialog::OnRename);
    on(kDelete, &VSgbScenarioEditDialog::OnDelete);
    on(kReset, &VSgbScenarioEditDialog::OnResetRows);
    on(kInactive, &VSgbScenarioEditDialog::OnInactiveRows);
    on(kAdopt, &VSgbScenarioEditDialog::OnAdoptRows);
    mComment->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCommentChanged(); });
    mCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScenarioChosen(mCombo->GetStringSelection().utf8_string()); });
    // Selection changes arrive here as well as check changes; OnCheckChanged tells them apart by
    // comparing the box with the stored state.
    mList->onItemChanged = [this](int row) {
        if (mNotify)
            OnCheckChanged(row);
    };
    mList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        if (column == kColumnCycleTime && row == mList->GetFocusedRow() && CanModify()) {
            // Kept so that the end of the edit can tell a real change from an untouched text.
            mEditStartText = text;
            mList->StartCellEdit(row, column, text);
        }
    };
    // The cycle time is the only cell to edit: every gesture on a row edits it.
    mList->SetEditGestures(kColumnCycleTime, true);
    mList->onEndLabelEdit = [this](int row, int, const std::string* text) {
        mList->EndListLabelEdit();
        // an edit that changed nothing keeps the row as it was ("20*" stays the default)
        if (text && *text != mEditStartText)
            OnCycleTimeTyped(row, *text);
    };
    mList->onColumnClick = [this](int column) {
        // Both values are static, so the last sorted column and direction outlive the dialog. A
        // second click on the same column reverses the order, and a click on another starts
        // ascending.
        static int lastColumn = -1;
        static bool descending = false;
        descending = column == lastColumn ? !descending : false;
        lastColumn = column;
        std::stable_sort(mBusMessages.begin(), mBusMessages.end(), [&](const VSgbScenarioBusMessage& a, const VSgbScenarioBusMessage& b) {
            // Only one half of the key differs within a column: numbers go in the first part with
            // an empty text, texts in the second with 0. The cycle time column uses the stored
            // entry, so a negative one, shown as 0, comes first when ascending.
            const auto key = [&](const VSgbScenarioBusMessage& m) -> std::pair<long, std::string> {
                switch (column) {
                case kColumnCycleTime:
                    return { mCurrent && mCurrent->HasEntry(*m.message) ? mCurrent->GetCycleTime(*m.message) : m.defaultCycleTime, "" };
                case kColumnDefault:
                    return { m.defaultCycleTime, "" };
                case kColumnTxBehavior:
                    return { 0, m.txBehavior };
                default:
                    return { 0, m.name };
                }
            };
            // Descending swaps the operands instead of negating the result, so equal keys still
            // compare false both ways, as a sort requires, and keep their previous order.
            return descending ? key(b) < key(a) : key(a) < key(b);
        });
        // Sorting moved the messages while the rows still hold indexes into the old order, so the
        // rows are rebuilt before their values are filled in.
        FillMessageList();
        RefreshMessageList();
    };
    // Ctrl+A selects every row of the list; in a text (a cell's edit box, the comment) it selects
    // the text as anywhere else
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == 'A' && event.ControlDown() && !dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus())) {
            for (int row = 0; row < mList->GetItemCount(); ++row)
                mList->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            return;
        }
        event.Skip();
    });
}

bool VSgbScenarioEditDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    // Has to come before the calls below, which dereference mCurrent.
    SelectManager(nullptr);
    FillScenarioCombo();
    ShowNote(0);
    const bool readOnly = mDocument.IsReadOnly();
    // The unnamed scenario cannot be renamed, commented or deleted until New has given it a name;
    // New itself is blocked only for a read-only document.
    EnableEditing(!(readOnly || mCurrent->GetName() == csUnnamedScenario));
    if (readOnly)
        FindWindow(kNew)->Disable();
    mList->InsertColumn(kColumnMessage, VResString(34036).str(), 145);
    mList->InsertColumn(kColumnCycleTime, VResString(34037).str(), 110);
    mList->InsertColumn(kColumnDefault, VResString(34043).str(), 110);
    // The last column takes what the other three leave, 145 + 110 + 110 = 365 pixels: a client
    // width of 580 gives it 215, a narrow one at least 80.
    mList->InsertColumn(kColumnTxBehavior, VResString(33990).str(), std::max(80, mList->GetClientSize().x - 365));
    FillMessageList();
    RefreshMessageList();
    mComment->ChangeValue(scenarioText(mCurrent->GetComment()));
    // the keyboard starts on OK, the default button: Return answers OK, not New...
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
    return true;
}

bool VSgbScenarioEditDialog::CanModify() const
{
    return !mDocument.IsReadOnly();
}

void VSgbScenarioEditDialog::SelectManager(VSgbScenarioManager* manager)
{
    // Null asks for the first scenario not marked as deleted. There must be one, so callers that
    // delete have to add a replacement first.
    if (!manager) {
        const auto found = std::find_if(mManagers.begin(), mManagers.end(), [this](const VSgbScenarioManager& m) { return !IsDeleted(m); });
        SgbAssert(found != mManagers.end(), "mgrIt != mScenarioManagerList.end()", kScenarioDialogSource, __LINE__);
        manager = &*found;
    }
    mCurrent = manager;
    // ChangeValue sends no text event, unlike SetValue, so showing a comment does not run
    // OnCommentChanged and write it back. The null test covers a call before the controls exist.
    if (mComment)
        mComment->ChangeValue(scenarioText(mCurrent->GetComment()));
}

void VSgbScenarioEditDialog::FillScenarioCombo()
{
    mCombo->Clear();
    for (VSgbScenarioManager& manager : mManagers)
        if (!IsDeleted(manager))
            mCombo->Append(scenarioText(manager.GetName()));
    // Clear dropped the selection, so the current scenario is selected again by its name.
    mCombo->SetStringSelection(scenarioText(mCurrent->GetName()));
    FindWindow(kDelete)->Enable(mCurrent->OriginalName() != csUnnamedScenario && CanModify());
}

void VSgbScenarioEditDialog::FillMessageList()
{
    // The previous state is put back at the end, so a caller that already had notifications off
    // keeps them off.
    const bool notify = std::exchange(mNotify, false);
    mList->DeleteAllItems();
    for (std::size_t i = 0; i < mBusMessages.size(); ++i) {
        const int row = mList->InsertItem(static_cast<int>(i), mBusMessages[i].name);
        // The row carries its index into mBusMessages, which BusMessageOf uses to get back to the
        // message. Cycle times and check marks stay blank until RefreshMessageList runs.
        mList->SetItemData(row, static_cast<std::intptr_t>(i));
        mList->SetItemText(row, kColumnTxBehavior, mBusMessages[i].txBehavior);
    }
    mNotify = notify;
}

void VSgbScenarioEditDialog::RefreshMessageList()
{
    // UpdateMessageRow sets the boxes, and each of those changes would otherwise reach
    // OnCheckChanged as if the user had clicked. Notifications are on afterwards, whatever they
    // were before.
    mNotify = false;
    for (int row = 0; row < mList->GetItemCount(); ++row)
        UpdateMessageRow(row);
    mNotify = true;
}

const VSgbScenarioBusMessage& VSgbScenarioEditDialog::BusMessageOf(int row) const
{
    const auto index = static_cast<std::size_t>(mList->GetItemData(row));
    SgbAssert(index < mBusMessages.size(), "pBusMsg && pMgr", kScenarioDialogSource, __LINE__);
    return mBusMessages[index];
}

void VSgbScenarioEditDialog::UpdateMessageRow(int row)
{
    const VSgbScenarioBusMessage& bus = BusMessageOf(row);
    const int fallback = bus.defaultCycleTime;
    mList->SetItemText(row, kColumnDefault, std::to_string(fallback));
    std::string shown;
    // With a default of 20, no entry shows "20*" and is ticked, an entry of 50 shows "50", an
    // entry of 0 stands for the default and shows "20", and a negative entry is inactive and shows
    // "0" unticked. The star marks a value that comes from the default; with a default of 0 the
    // row reads "0*" and is unticked.
    if (mCurrent->HasEntry(*bus.message)) {
        const int entry = mCurrent->GetCycleTime(*bus.message);
        const bool active = entry >= 0;
        mList->SetCheck(row, active);
        shown = active ? std::to_string(entry == 0 ? fallback : entry) : "0";
    } else {
        mList->SetCheck(row, fallback > 0);
        shown = std::to_string(fallback) + "*";
    }
    mList->SetItemText(row, kColumnMessage, bus.name);
    mList->SetItemText(row, kColumnCycleTime, shown);
}

void VSgbScenarioEditDialog::ShowNote(unsigned id)
{
    mNote->SetLabel(id ? scenarioText(VResString(id).str()) : wxString());
}

void VSgbScenarioEditDialog::EnableEditing(bool on)
{
    // The list is not among these controls, so its cells stay editable for the unnamed scenario;
    // OnOK refuses to close while that one is current and has entries.
    for (int id : { kName, kDelete, kReset, kInactive, kAdopt, kComment })
        FindWindow(id)->Enable(on);
}

std::vector<int> VSgbScenarioEditDialog::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = mList->GetNextSelectedItem(-1); row >= 0; row = mList->GetNextSelectedItem(row))
        rows.push_back(row);
    return rows;
}

bool VSgbScenarioEditDialog::AskName(
    const std::string& initial, unsigned captionId, unsigned promptId, unsigned labelId, std::string& name)
{
    VSimpleEditDialog ask(this);
    // False stands for a cancelled question as well as for an invalid name, which has already been
    // reported by a box, so callers just stop.
    if (ask.DoModalWithTexts(initial, captionId, promptId, labelId) != IDOK)
        return false;
    name = ask.mText;
    if (!IsValidScenarioName(name)) {
        scenarioBox(34045);
        return false;
    }
    return true;
}

void VSgbScenarioEditDialog::OnNew()
{
    if (!CanModify())
        return;
    std::string name;
    if (!AskName(std::string(), 34068, 34069, 34070, name))
        return;
    // Scenarios marked as deleted stay in mManagers until the dialog closes, so their names still
    // count as taken.
    if (std::any_of(mManagers.begin(), mManagers.end(), [&](const VSgbScenarioManager& m) { return m.GetName() == name; })) {
        scenarioBox(34078);
        return;
    }
    // Naming the unnamed scenario keeps the cycle times already entered in it. Otherwise a new one
    // goes to the front of the list, which leaves pointers to the other managers valid.
    if (mCurrent->GetName() == csUnnamedScenario) {
        mCurrent->SetName(name);
    } else {
        mManagers.emplace_front(mDocument.GetDatabase(), name);
        SelectManager(&mManagers.front());
    }
    FillScenarioCombo();
    RefreshMessageList();
    EnableEditing(true);
    // EnableEditing has just switched Delete on with the rest, so this must follow it to set the
    // button by the original name.
    FindWindow(kDelete)->Enable(mCurrent->OriginalName() != csUnnamedScenario);
}

void VSgbScenarioEditDialog::OnRename()
{
    if (!CanModify())
        return;
    std::string name;
    const std::string initial = mCurrent->GetName() == csUnnamedScenario ? std::string() : mCurrent->GetName();
    // Confirming the unchanged name ends here; otherwise the search below would find the scenario
    // itself and report a duplicate.
    if (!AskName(initial, 34071, 34072, 34073, name) || name == mCurrent->GetName())
        return;
    if (std::any_of(mManagers.begin(), mManagers.end(), [&](const VSgbScenarioManager& m) { return m.GetName() == name; })) {
        scenarioBox(34078);
        return;
    }
    SgbAssert(mCurrent != nullptr, "mpCurrentManager", kScenarioDialogSource, __LINE__);
    mCurrent->SetName(name);
    FillScenarioCombo();
}

void VSgbScenarioEditDialog::OnDelete()
{
    if (!CanModify())
        return;
    // A scenario that began unnamed is dropped at once, after a question if it has entries. One
    // with an original name is only marked, so Cancel leaves its stored definition alone.
    if (mCurrent->OriginalName() == csUnnamedScenario) {
        if (!mCurrent->GetCycleTimes().empty() && scenarioBox(34046, platform::ui::MB_OKCANCEL) != IDOK)
            return;
        // The only manager is emptied rather than removed, so that the dialog still has one to
        // show.
        if (mManagers.size() < 2)
            mCurrent->Clear();
        else
            mManagers.remove_if([this](const VSgbScenarioManager& m) { return &m == mCurrent; });
    } else {
        mDeletedNames.insert(mCurrent->GetName());
        // Once as many names are marked as there are managers, none is left to select: with two
        // scenarios both deleted, 2 >= 2 adds an unnamed third.
        if (mDeletedNames.size() >= mManagers.size()) {
            mManagers.emplace_back(mDocument.GetDatabase());
            FindWindow(kDelete)->Disable();
        }
    }
    // The removal above may have left mCurrent pointing at a destroyed manager, so a new one is
    // chosen before anything else uses it.
    SelectManager(nullptr);
    FillScenarioCombo();
    RefreshMessageList();
    EnableEditing(mCurrent->GetName() != csUnnamedScenario);
    FindWindow(kDelete)->Enable(mCurrent->OriginalName() != csUnnamedScenario);
}

void VSgbScenarioEditDialog::OnResetRows()
{
    if (!CanModify())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return ShowNote(34081);
    // Without an entry a row falls back to the message's default and shows the star again.
    for (int row : rows)
        mCurrent->RemoveEntry(*BusMessageOf(row).message);
    RefreshMessageList();
}

void VSgbScenarioEditDialog::OnInactiveRows()
{
    if (!CanModify())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return ShowNote(34081);
    for (int row : rows)
        mCurrent->SetInactive(*BusMessageOf(row).message);
    RefreshMessageList();
}

void VSgbScenarioEditDialog::OnAdoptRows()
{
    if (!CanModify())
        return;
    const std::vector<int> rows = SelectedRows();
    // Adopting copies from one selected row to the others, so it takes at least two.
    if (rows.size() < 2)
        return ShowNote(34080);
    // The focused row is the model if it is part of the selection, otherwise the first selected
    // row is.
    int model = mList->GetFocusedRow();
    if (model < 0 || std::find(rows.begin(), rows.end(), model) == rows.end())
        model = rows.front();
    VMessageAd& modelMessage = *BusMessageOf(model).message;
    // Read before the loop, as the model's own row is among the targets. A model with 50 gives
    // each selected row 50; a model without an entry removes theirs, so each returns to its own
    // default and not to the model's.
    const bool hasEntry = mCurrent->HasEntry(modelMessage);
    const int entry = mCurrent->GetCycleTime(modelMessage);
    for (int row : rows) {
        VMessageAd& target = *BusMessageOf(row).message;
        if (hasEntry)
            mCurrent->SetCycleTime(target, entry);
        else
            mCurrent->RemoveEntry(target);
    }
    RefreshMessageList();
}

void VSgbScenarioEditDialog::OnCommentChanged()
{
    if (!CanModify())
        return;
    // The comment is rebuilt at each text change, with CR LF between lines, so the manager is up
    // to date when OK saves it.
    std::string comment;
    for (int line = 0; line < mComment->GetNumberOfLines(); ++line) {
        if (line > 0)
            comment += "\r\n";
        comment += mComment->GetLineText(line).utf8_string().substr(0, 99);
    }
    mCurrent->SetComment(comment);
}

void VSgbScenarioEditDialog::OnScenarioChosen(const std::string& name)
{
    for (VSgbScenarioManager& manager : mManagers)
        if (!IsDeleted(manager) && manager.GetName() == name) {
            SelectManager(&manager);
            break;
        }
    // A name that matches no undeleted scenario leaves mCurrent as it was, and this puts the combo
    // back in step with it.
    mCombo->SetStringSelection(scenarioText(mCurrent->GetName()));
    FindWindow(kDelete)->Enable(mCurrent->OriginalName() != csUnnamedScenario && CanModify());
    EnableEditing(CanModify() && mCurrent->GetName() != csUnnamedScenario);
    // The rows are the same for each scenario and only their values and boxes differ, so a refresh
    // is enough.
    RefreshMessageList();
}

void VSgbScenarioEditDialog::OnCheckChanged(int row)
{
    if (!CanModify() || row < 0 || row >= mList->GetItemCount())
        return;
    const VSgbScenarioBusMessage& bus = BusMessageOf(row);
    const bool checked = mList->GetCheck(row);
    // Follows the rule UpdateMessageRow uses for the box: an entry counts as active from 0 up, and
    // without an entry the default decides.
    const bool wasActive = mCurrent->HasEntry(*bus.message) ? mCurrent->GetCycleTime(*bus.message) >= 0 : bus.defaultCycleTime > 0;
    if (checked == wasActive)
        return; // the selection changed, not the box
    // With a default of 20, clearing the box makes the message inactive and ticking it stores 20
    // as an entry of its own.
    if (!checked) {
        mCurrent->SetInactive(*bus.message);
    } else if (bus.defaultCycleTime != 0) {
        mCurrent->SetCycleTime(*bus.message, bus.defaultCycleTime);
    } else if (mCurrent->GetCycleTime(*bus.message) < 1) {
        ShowNote(34082);
        // With neither a default nor an own cycle time there is nothing to activate with. The box
        // is cleared again without a notification, and the cell opens for typing. The return
        // leaves the other selected rows alone; OnCycleTimeTyped reaches them once a time is
        // entered.
        mNotify = false;
        mList->SetCheck(row, false);
        mNotify = true;
        mList->StartCellEdit(row, kColumnCycleTime, "");
        return;
    } else {
        ShowNote(0);
    }
    ApplyToSelectedRows(row);
}

void VSgbScenarioEditDialog::OnCycleTimeTyped(int row, const std::string& text)
{
    if (!CanModify() || row < 0 || row >= mList->GetItemCount())
        return;
    // Text that does not begin with a digit is ignored, so "-5" or an empty cell changes nothing.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return;
    // Reading stops at the first character that is no digit, so "20*" gives 20. A typed 0 means
    // inactive, and values above 0x7FFFFFFF are cut to it to fit an int.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    VMessageAd& target = *BusMessageOf(row).message;
    if (number == 0)
        mCurrent->SetInactive(target);
    else
        mCurrent->SetCycleTime(target, static_cast<int>(std::min<long>(number, 0x7FFFFFFF)));
    mNotify = false;
    // The row's box must show the new state first, because ApplyToSelectedRows reads it to decide
    // what the other rows get.
    UpdateMessageRow(row);
    mNotify = true;
    ApplyToSelectedRows(row);
}

void VSgbScenarioEditDialog::ApplyToSelectedRows(int row)
{
    VMessageAd& model = *BusMessageOf(row).message;
    const int value = mCurrent->GetCycleTime(model);
    const bool checked = mList->GetCheck(row);
    for (int other : SelectedRows()) {
        // Only rows whose box differs from the edited one follow it. Typing a new time into a
        // ticked row thus leaves other ticked rows with the times they have.
        if (other == row || mList->GetCheck(other) == checked)
            continue;
        const VSgbScenarioBusMessage& bus = BusMessageOf(other);
        if (value > 0) {
            const int own = mCurrent->GetCycleTime(*bus.message);
            // A row being activated prefers its own time, then its default, and only then the
            // edited row's value: if 50 was typed, an inactive row with a default of 20 gets 20,
            // and one with a default of 0 gets 50.
            mCurrent->SetCycleTime(*bus.message, own > 0 ? own : bus.defaultCycleTime > 0 ? bus.defaultCycleTime : value);
        } else {
            mCurrent->SetInactive(*bus.message);
        }
    }
    RefreshMessageList();
}

void VSgbScenarioEditDialog::OnOK()
{
    if (!mDocument.IsReadOnly()) {
        // Entries without a scenario name are not saved, so the dialog stays open with a box until
        // the scenario is named or emptied.
        if (mCurrent->GetName() == csUnnamedScenario && !mCurrent->GetCycleTimes().empty()) {
            scenarioBox(34045);
            return;
        }
        for (VSgbScenarioManager& manager : mManagers)
            if (IsDeleted(manager))
                DeleteScenarioAttrDef(mDocument, manager.OriginalName());
        for (VSgbScenarioManager& manager : mManagers)
            if (!IsDeleted(manager) && manager.GetName() != csUnnamedScenario)
                manager.Save(mDocument);
        // Called once after all deletions and saves, so the document updates its hidden columns
        // from the final state.
        mDocument.ScenariosSaved();
    }
    EndDialog(IDOK);
}

std::vector<std::string> VSgbScenarioEditDialog::ScenarioNames() const
{
    std::vector<std::string> names;
    // Read from the combo, so the names come in its sorted order and without the deleted
    // scenarios.
    for (unsigned i = 0; i < mCombo->GetCount(); ++i)
        names.push_back(mCombo->GetString(i).utf8_string());
    return names;
}

std::string VSgbScenarioEditDialog::NoteText() const { return mNote->GetLabel().utf8_string(); }

int VSgbScenarioEditDialog::RowOf(const std::string& messageName) const
{
    // Goes by the rows as they are sorted now, so an answer holds only until the next sort; if
    // names repeat, the first row is returned.
    for (int row = 0; row < mList->GetItemCount(); ++row)
        if (BusMessageOf(row).name == messageName)
            return row;
    return -1;
}

bool RunScenarioEditor(VSgbScenarioDocument& document, const std::vector<VBusloadMessageResult>& results, wxWindow* parent)
{
    // The rows keep pointers to the messages of the results, so those messages must live until the
    // dialog has closed.
    VSgbScenarioEditDialog dialog(document, ScenarioBusMessagesOf(results), parent);
    return dialog.DoModal() != 0;
}

} // namespace editor
