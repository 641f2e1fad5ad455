/*
 * Lets the user edit a function table as a grid of input and output numbers with two check boxes
 * for its flags. The grid works on a proxy over the entry model, and the model passes inserts and
 * removals back to the panel through its owner pointer. Cell commits, pastes, inserts, removals
 * and flag changes all end in markChanged, which sets the modified flag and emits the signal. The
 * table itself is rebuilt from the model only when getTable is called with that flag set.
 */
#include "trelliq/channels/function_table_editor.h"

#include <algorithm>
#include <cwctype>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "platform/ui/ui.h"
#include "trelliq/setup/list_sort.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/menu.h"
#include "vork/gui/window_help.h"
#include "vork/model/back_inserter_proxy.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/validators.h"
#include "vork/gui/clipboard_turn.h"

using namespace vork::gui::wx;

namespace {

FunctionTable::Entry newTableEntry()
{
    return FunctionTable::Entry { vork::Number::fromSigned(0, vork::Number::S32), vork::Number::fromDouble(0.0) };
}

// Outputs are always stored as doubles: a parsed 12 becomes 12.0, and text that gives no number
// becomes 0.0. Inputs keep the type they were parsed with.
vork::Number asOutput(const vork::Number& parsed)
{
    return vork::Number::fromDouble(parsed.type() == vork::Number::None ? 0.0 : parsed.toDouble());
}

/// A number as a double in the shortest general form, as the copy writes it.
vork::String copiedNumberText(const vork::Number& n)
{
    return vork::String::number(n.toDouble(), 'g', -1);
}

/// Insert goes before the selected row (at the end without one), Remove takes the selected row.
class TableGridEditor final : public GenericModelEditor
{
public:
    explicit TableGridEditor(FunctionTableEditorPanel& panel)
        : panel_(panel)
    {
    }
    void onAdd() override
    {
        // An open cell editor remembers its row by number. It is committed before rows move, or
        // its text would end up in a different entry.
        grid()->endEdit(vork::CloseEditorAction::Commit);
        panel_.insertEntry(selectedRow());
    }
    void onRemove() override
    {
        grid()->endEdit(vork::CloseEditorAction::Commit);
        panel_.removeEntry(selectedRow());
    }

private:
    int selectedRow() const
    {
        // With several rows selected the topmost counts. The -1 for no selection makes insertEntry
        // append and removeEntry do nothing.
        const std::vector<int> rows = grid()->selection().sortedRows();
        return rows.empty() ? -1 : rows.front();
    }

    FunctionTableEditorPanel& panel_;
};

} // namespace

vork::String functionTableNumberText(const vork::Number& number)
{
    return number.toString();
}

// --- the entry model

FunctionTableEntryTraits::FunctionTableEntryTraits()
{
    // The order of the fields sets the column numbers: commitCell, createCellEditor and helpIdOf
    // all take column 0 as the input and anything else as the output.
    auto& input = addField(vork::translate(L"Input"));
    input.displayText = [](const FunctionTable::Entry& e, const vork::ModelIndex&) {
        return functionTableNumberText(e.input);
    };
    input.altText = input.displayText;
    auto& output = addField(vork::translate(L"Output"));
    output.displayText = [](const FunctionTable::Entry& e, const vork::ModelIndex&) {
        return functionTableNumberText(e.output);
    };
    output.altText = output.displayText;
}

const char* FunctionTableEntryTraits::helpIdOf(int column)
{
    return column == 0 ? "FunctionTableModel/Input" : "FunctionTableModel/Output";
}

void FunctionTableEntryModel::insert(int row, const FunctionTable::Entry& entry)
{
    // A negative row inserts at the front and one past the end appends, so the iterator below
    // stays within the vector.
    row = std::clamp(row, 0, size());
    elements_.insert(elements_.begin() + row, entry);
    notifyRowsInserted(vork::ModelIndex(), row, row);
    notifyAllChanged();
}

void FunctionTableEntryModel::assign(const std::vector<FunctionTable::Entry>& entries)
{
    // The old size is needed for the removal notice but is lost once the elements are replaced.
    // Going from 3 rows to 2 announces rows 0 to 2 removed, then 0 to 1 inserted; an empty side is
    // not announced, as its last row would be -1.
    const int before = size();
    elements_.assign(entries.begin(), entries.end());
    if (before > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, before - 1);
    if (!entries.empty())
        notifyRowsInserted(vork::ModelIndex(), 0, size() - 1);
    notifyAllChanged();
}

// Looks at the input column only and compares the whole cell text. Returns the first match, or an
// invalid index without one.
vork::ModelIndex FunctionTableEntryModel::find(const vork::String& text, int kind, bool caseSensitive) const
{
    for (int row = 0; row < size(); ++row) {
        const vork::ModelIndex index(row, 0);
        const vork::String cell = traits().text(at(row), index, kind);
        if (caseSensitive ? cell == text : cell.CmpNoCase(text) == 0)
            return index;
    }
    return vork::ModelIndex();
}

vork::Variant FunctionTableEntryModel::headerData(const vork::ModelIndex& index, int kind) const
{
    if (kind == vork::RoleAltText)
        return vork::Variant(vork::String(FunctionTableEntryTraits::helpIdOf(index.column())));
    return vork::Variant();
}

void FunctionTableEntryModel::sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    trelliq::sortByDisplayText(*this, source, rows, column, mode);
}

// Goes through the panel rather than changing elements_ directly, so the edit is also marked and
// signalled.
void FunctionTableEntryModel::insertNewItem(const vork::ModelSelection& selection)
{
    const int row = selection.isEmpty() ? size() : selection.at(0).row();
    if (owner)
        owner->insertEntry(row);
}

// Removes only the row of the first selected index; false means that nothing was removed.
bool FunctionTableEntryModel::removeSelection(const vork::ModelSelection& selection)
{
    return !selection.isEmpty() && owner && owner->removeEntry(selection.at(0).row());
}

bool FunctionTableEntryModel::removeRow(int row, const vork::ModelIndex&)
{
    return owner && owner->removeEntry(row);
}

// --- the panel

FunctionTableEditorPanel::FunctionTableEditorPanel(wxWindow* parent)
    : Panel(parent, 0, "FunctionTableEditorPanel")
    , table_(new FunctionTable)
    , model_(new FunctionTableEntryModel)
    , inserter_(new vork::ModelProxyBackInserter)
    , editor_(std::make_unique<TableGridEditor>(*this))
{
    // Without this pointer the model's insert and remove requests have no effect.
    model_->owner = this;
    wxBoxSizer* gridSizer = editor_->createGrid(this,
        GenericModelEditor::AddButton | GenericModelEditor::RemoveButton | GenericModelEditor::Header
            | GenericModelEditor::AddToModel | GenericModelEditor::RemoveFromModel);
    // The grid sees the proxy's rows, so its indexes must be mapped back before they are used on
    // the model, as onContextMenu does.
    inserter_->setSource(model_.get());
    editor_->setModel(inserter_.get());
    AbstractModelGrid* g = editor_->grid();
    g->setEditorFactory(this);
    g->SetMinSize(wxSize(100, 120));
    g->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    interpolate_ = new CheckBox(this, vork::translate(L"Interpolate"));
    signed_ = new CheckBox(this, vork::translate(L"Signed"));

    const int s = defaultSpacing();
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(interpolate_, 0, wxALIGN_CENTER_VERTICAL);
    boxes->AddSpacer(2 * s);
    boxes->Add(signed_, 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(gridSizer, 1, wxEXPAND | wxBOTTOM, s);
    column->Add(boxes, 0, wxEXPAND);
    SetSizer(column);

    setWindowHelp("FunctionTableEditorPanel/interpolate", interpolate_);
    setWindowHelp("FunctionTableEditorPanel/isSigned", signed_);

    interpolate_->toggled.connect(this, [this](bool on) { setInterpolate(on); });
    signed_->toggled.connect(this, [this](bool on) { setSigned(on); });
    g->contextMenuAtIndex.connect(this, [this](vork::ModelIndex index, wxPoint point) { onContextMenu(index, point); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { copy(); }, wxID_COPY);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { paste(); }, wxID_PASTE);
    // The char hook sees a key before the grid's normal key handling does.
    g->Bind(wxEVT_CHAR_HOOK, [this, g](wxKeyEvent& event) {
        // In an open cell editor the keys copy and paste its text.
        const bool ctrl = event.GetModifiers() == wxMOD_CONTROL && !g->editor();
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+C passes through. A handled key
        // returns without Skip, which stops it from being processed further.
        if (ctrl && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'V')) {
            if (event.GetKeyCode() == 'C')
                copy();
            else
                paste();
            return;
        }
        event.Skip();
    });
}

FunctionTableEditorPanel::~FunctionTableEditorPanel()
{
    // The grid is a child window, destroyed by the base class only after this class's members are
    // gone. Factory and model are unhooked first so that it cannot reach either of them then.
    if (AbstractModelGrid* g = editor_->grid()) {
        g->setEditorFactory(nullptr);
        g->setModel(nullptr);
    }
    inserter_->setSource(nullptr);
    // Whoever still holds the model afterwards finds no owner, and its removal calls return false.
    model_->owner = nullptr;
}

AbstractModelGrid* FunctionTableEditorPanel::grid() const
{
    return editor_->grid();
}

void FunctionTableEditorPanel::markChanged()
{
    // Set before the signal, so a listener that calls getTable receives the new content.
    modified_ = true;
    model_->notifyAllChanged();
    changed.emit();
}

void FunctionTableEditorPanel::setTable(const FunctionTable& table)
{
    table_ = new FunctionTable(table);
    interpolate_->SetValue(table.interpolate());
    signed_->SetValue(table.isSigned());
    model_->assign(table.points());
    // Set even though nothing was edited, so the first getTable sorts the given points and
    // recomputes the ranges.
    modified_ = true;
}

vork::RCPtr<FunctionTable> FunctionTableEditorPanel::getTable()
{
    if (modified_) {
        // Starting from a copy carries over whatever else the table holds; points and flags are
        // then overwritten from the controls.
        auto* fresh = new FunctionTable(*table_);
        fresh->points().assign(model_->elements().begin(), model_->elements().end());
        fresh->setInterpolate(interpolate_->GetValue());
        fresh->setSigned(signed_->GetValue());
        // Only the copy is sorted, so the rows in the grid keep the order in which they were
        // entered.
        fresh->sort();
        fresh->recomputeRanges();
        // A fresh object, so a table handed out earlier stays as it was.
        table_ = fresh;
        modified_ = false;
    }
    return table_;
}

// Writes a heading line and then one line per entry in the model's order, with a tab between the
// columns: input 5 and output 2.5 give 5, a tab and 2.5. The headings are fixed, not translated.
vork::String FunctionTableEditorPanel::copyText() const
{
    vork::String text = vork::FormatArgs(L"%0\t%1\n").arg(vork::String(L"Raw")).arg(vork::String(L"Real")).str();
    for (const FunctionTable::Entry& e : model_->elements())
        text += vork::FormatArgs(L"%0\t%1\n").arg(copiedNumberText(e.input)).arg(copiedNumberText(e.output)).str();
    return text;
}

bool FunctionTableEditorPanel::pasteText(const vork::String& text)
{
    vork::String trimmed = text;
    std::size_t lead = 0;
    while (lead < trimmed.length() && std::iswspace(static_cast<wint_t>(trimmed[lead].GetValue())))
        ++lead;
    // Only leading white space is removed; the rest goes to the parser as it is.
    trimmed = trimmed.substr(lead);
    const FunctionTable pasted = FunctionTable::fromText(trimmed);
    // Text without a single point leaves the current entries alone, and the caller learns of it
    // through the result.
    if (pasted.points().empty())
        return false;
    // Replaces all entries instead of adding to them; the check boxes keep their state.
    model_->assign(pasted.points());
    markChanged();
    return true;
}

void FunctionTableEditorPanel::copy()
{
    vork::gui::ClipboardTurn turn;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    if (turn)
        wxTheClipboard->SetData(new wxTextDataObject(copyText()));
}

void FunctionTableEditorPanel::paste()
{
    bool pasted = false;
    {
        // The inner block ends the clipboard turn before the message box opens, so the clipboard
        // is not held while the box waits for the user.
        vork::gui::ClipboardTurn turn;
        // Failing to get the clipboard ends quietly; the message is only for content that could
        // not be used.
        if (!turn)
            return;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                pasted = pasteText(data.GetText());
        }
    }
    if (!pasted)
        platform::ui::messageBox(vork::toUtf8(vork::translate(L"The clipboard does not appear to have compatible data")),
            {}, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, this);
}

void FunctionTableEditorPanel::commitCell(int row, int column, const vork::String& text)
{
    const vork::Number parsed = vork::Number::fromString(text);
    if (row >= 0 && row < model_->size()) {
        FunctionTable::Entry& e = model_->at(row);
        if (column == 0)
            e.input = parsed;
        else
            e.output = asOutput(parsed);
    } else {
        // A row outside the entries adds a new one whose other field stays zero: with 3 entries,
        // typing 7 as the input in row 3 appends 7 with output 0.
        FunctionTable::Entry e = newTableEntry();
        if (column == 0)
            e.input = parsed;
        else
            e.output = asOutput(parsed);
        model_->append(e);
    }
    markChanged();
}

void FunctionTableEditorPanel::insertEntry(int row)
{
    // With 4 entries, row 1 inserts before the second one, while -1 and 9 both append.
    model_->insert(row >= 0 && row < model_->size() ? row : model_->size(), newTableEntry());
    markChanged();
}

bool FunctionTableEditorPanel::removeEntry(int row)
{
    // A row outside the entries is refused before anything is marked as changed.
    if (row < 0 || row >= model_->size())
        return false;
    model_->removeAt(row);
    markChanged();
    return true;
}

void FunctionTableEditorPanel::setInterpolate(bool on)
{
    // When the call comes from the check box itself, it already shows the value; otherwise this
    // brings the box in line.
    if (interpolate_->GetValue() != on)
        interpolate_->SetValue(on);
    markChanged();
}

void FunctionTableEditorPanel::setSigned(bool on)
{
    if (signed_->GetValue() != on)
        signed_->SetValue(on);
    markChanged();
}

std::vector<FunctionTableEditorPanel::MenuEntry> FunctionTableEditorPanel::contextItems(int row) const
{
    const bool onEntry = row >= 0 && row < model_->size();
    // The order matters: onContextMenu puts its separator before the third item, between Delete
    // and Copy.
    return { { InsertCommand, vork::translate(L"Insert"), true }, { DeleteCommand, vork::translate(L"Delete"), onEntry },
        { CopyCommand, vork::translate(L"Copy (excel friendly)\tCtrl+C"), true },
        { PasteCommand, vork::translate(L"Paste\tCtrl+V"), true } };
}

void FunctionTableEditorPanel::runCommand(int command, int row)
{
    switch (command) {
    case InsertCommand:
        insertEntry(row);
        break;
    case DeleteCommand:
        removeEntry(row);
        break;
    case CopyCommand:
        copy();
        break;
    case PasteCommand:
        paste();
        break;
    default:
        break;
    }
}

void FunctionTableEditorPanel::onContextMenu(const vork::ModelIndex& index, const wxPoint& point)
{
    // Away from any item the row is -1, which disables Delete and makes Insert append.
    const int row = index.isValid() ? inserter_->mapToSource(index).row() : -1;
    MenuPopup menu;
    const std::vector<MenuEntry> items = contextItems(row);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 2)
            menu.AppendSeparator();
        const int command = items[i].command;
        MenuItem* item = menu.append(items[i].text, [this, command, row] { runCommand(command, row); });
        item->Enable(items[i].enabled);
    }
    // PopupMenu returns only once the menu has closed, so the menu can be a local object.
    grid()->PopupMenu(&menu, point);
    model_->notifyAllChanged();
}

wxWindow* FunctionTableEditorPanel::createCellEditor(
    wxWindow* parent, const FunctionTable::Entry& entry, int row, int column, vork::ModelEditorHost* host)
{
    const bool onEntry = row >= 0 && row < model_->size();
    // A row beyond the entries starts empty rather than showing the zeros of a blank entry.
    const vork::String start = onEntry ? functionTableNumberText(column == 0 ? entry.input : entry.output) : vork::String();
    auto* edit = new TextEdit(parent, start, wxTE_PROCESS_ENTER);
    edit->setValidator(vork::RCPtr<Validator>(new DoubleValidator));
    edit->SelectAll();
    // The editor's callback can run after the panel is gone; the guarded pointer is null then and
    // the commit is skipped.
    vork::GuardedPtr<FunctionTableEditorPanel> self(this);
    edit->textCommitted.connect(edit, [self, row, column, edit, host](const vork::String& text) {
        // The text is stored before the host is told to end the edit, as that may close this
        // editor.
        if (self)
            self->commitCell(row, column, text);
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
        (void)edit;
    });
    return edit;
}

wxWindow* FunctionTableEditorPanel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost* host)
{
    const int row = index.row();
    // A row beyond the entries has nothing to refer to, so a blank entry stands in. The local copy
    // suffices because the entry is read only for the starting text and not kept by the callback.
    const FunctionTable::Entry entry = row >= 0 && row < model_->size() ? model_->at(row) : newTableEntry();
    return createCellEditor(parent, entry, row, index.column(), host);
}
