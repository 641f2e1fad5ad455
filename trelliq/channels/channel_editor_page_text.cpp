/*
 * Builds the page that edits a channel's list of texts for values, in a simple or an advanced
 * form. Two models, simple_ and advanced_, are set to the same sensor item, and setModel puts one
 * of them into the single grid. The sensor's own mode decides which: updateMode carries it to the
 * check box and the grid, while onAdvancedToggled carries the user's choice back. Code that sets
 * the box or the mode holds an Updating guard, so that the change does not come back as a click or
 * a refresh. The page is also the grid's editor factory, through createEditor.
 */
#include "trelliq/channels/channel_editor_page_text.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Stored layouts are found by these two keys, so renaming one leaves its stored state unread.
const wchar_t* const kTextSplitterKey = L"ChannelEditorPageText/splitter/main";
const wchar_t* const kTextTableKey = L"ChannelEditorPageText/table";

/// The Value cell's text: a whole number from -2147483648 to 4294967295 (a sign alone while typing).
class ValueColumnValidator final : public Validator
{
public:
    State validate(vork::String& text, int&) const override
    {
        std::uint64_t value = 0;
        if (readValueColumnText(text, value))
            return Acceptable;
        // Typing -5 passes through "-", which is no number yet; were it Invalid, a negative value
        // could not be typed from the left.
        if (text.empty() || text == L"-")
            return Intermediate;
        return Invalid;
    }
};

} // namespace

/// Add appends to the shown model's sensor; Remove erases every selected entry.
class ChannelEditorPageText::GridEditor final : public GenericModelEditor
{
public:
    // Only the reference is kept here, as the page is still being constructed when it creates this
    // editor.
    explicit GridEditor(ChannelEditorPageText& page)
        : page_(page)
    {
    }
    void onAdd() override
    {
        // An open cell is committed first, so its text reaches its own row before the list
        // changes. The model is fetched afterwards, and without one nothing is added.
        grid()->endEdit(vork::CloseEditorAction::Commit);
        if (BitStringModel* model = page_.shownModel())
            model->appendItem();
    }
    void onRemove() override
    {
        // The commit comes before the selection is read, so the rows to erase are those selected
        // once the edit is closed.
        grid()->endEdit(vork::CloseEditorAction::Commit);
        if (BitStringModel* model = page_.shownModel())
            model->removeRows(grid()->selection());
    }

private:
    ChannelEditorPageText& page_;
};

ChannelEditorPageText::ChannelEditorPageText(wxWindow* container, vork::Settings* settings)
    : ChannelEditorPage(container, "ChannelEditorPageText")
    , editor_(std::make_unique<GridEditor>(*this))
    , settings_(settings)
{
    auto* caption = new LabelDivider(this, vork::translate(L"Channel Text"));
    splitter_ = new Splitter(this);
    splitter_->setContentsLeast(true);
    auto* left = new Panel(splitter_, 0, "textEntries");
    auto* right = new Panel(splitter_, 0, "textSpare");
    wxBoxSizer* gridSizer = editor_->createGrid(left, 0x1C2F);
    advancedBox_ = new CheckBox(left, vork::translate(L"Advanced"));
    AbstractModelGrid* g = editor_->grid();
    g->setStretchLastColumn(true);
    g->setAxesSpacing(1);
    g->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    g->setEditorFactory(this);
    setUpColumns(*simple_, false);
    setUpColumns(*advanced_, true);

    const int s = defaultSpacing();
    // The box goes first in the editor's button row (below the grid).
    wxSizerItem* buttonRow = gridSizer->GetItemCount() > 2 ? gridSizer->GetItem(std::size_t(2)) : nullptr;
    // If the third item is not a sizer, the box goes to the end of the grid's sizer instead, so it
    // is shown either way.
    if (buttonRow && buttonRow->GetSizer()) {
        buttonRow->GetSizer()->Insert(0, advancedBox_, 0, wxALIGN_CENTER_VERTICAL);
        buttonRow->GetSizer()->InsertSpacer(1, 2 * s);
    } else {
        gridSizer->Add(advancedBox_, 0, wxALIGN_LEFT | wxTOP, s);
    }
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    leftColumn->Add(gridSizer, 1, wxEXPAND);
    left->SetSizer(leftColumn);

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int w = dc.GetTextExtent(L"9999999999999999999").x;
    splitter_->split(left, right, 1);
    // the sash stops where the editor's button row would be cut
    left->SetMinSize(wxSize(leftColumn->CalcMin().x, 1));
    splitter_->setSizes((w + 8) * 3, -1);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(splitter_, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageText/box", caption);
    setWindowHelp("ChannelEditorPageText/grid", g);
    // Either button may be absent, and then gets no help entry.
    if (Button* add = editor_->button(GenericModelEditor::Add))
        setWindowHelp("ChannelEditorPageText/addButton", add);
    if (Button* remove = editor_->button(GenericModelEditor::Remove))
        setWindowHelp("ChannelEditorPageText/removeButton", remove);
    setWindowHelp("ChannelEditorPageText/advancedCheckBox", advancedBox_);

    // setModel sizes the columns from samples, so the stored layout is restored after it or its
    // widths would be overwritten. The box is connected last, so nothing done during construction
    // counts as a click.
    setModel(simple_.get());
    restoreLayout();
    advancedBox_->toggled.connect(this, [this](bool ticked) { onAdvancedToggled(ticked); });
}

// The layout is saved while the grid still has its model and columns. The grid is a child window
// that outlives this destructor's body and the page's members, so it must first let go of the page
// as editor factory and of the model. Last, both models drop the sensor item.
ChannelEditorPageText::~ChannelEditorPageText()
{
    saveLayout();
    if (AbstractModelGrid* g = grid()) {
        g->endEdit(vork::CloseEditorAction::Cancel);
        g->setEditorFactory(nullptr);
        g->setModel(nullptr);
    }
    simple_->setItem(nullptr);
    advanced_->setItem(nullptr);
}

vork::Settings& ChannelEditorPageText::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

AbstractModelGrid* ChannelEditorPageText::grid() const
{
    return editor_->grid();
}

void ChannelEditorPageText::setUpColumns(BitStringModel& model, bool advanced)
{
    if (advanced)
        model.traits().addAdvancedColumns();
    else
        model.traits().addSimpleColumns();
}

void ChannelEditorPageText::setModel(BitStringModel* model)
{
    // Setting the shown model again would reset the column widths below, so it does nothing and
    // widths the user has dragged stay.
    if (model == shown_)
        return;
    AbstractModelGrid* g = grid();
    // An open editor belongs to a cell of the old model, so it is dropped before the swap.
    g->endEdit(vork::CloseEditorAction::Cancel);
    g->setStretchLastColumn(false);
    editor_->setModel(model);
    shown_ = model;
    g->setStretchLastColumn(true);
    g->setEditorFactory(this);
    if (!model)
        return;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    for (int c = 0; c < model->columnCount(); ++c) {
        const std::int32_t number = model->traits().fieldNumberOf(c);
        // The width is that of the field's sample text plus 8, measured in the page's font,
        // whatever the cells hold.
        g->columnAxis()->resize(c, static_cast<float>(textWidth(dc, BitStringModelTraits::widthSampleOf(number)) + 8));
    }
    g->relayout();
}

void ChannelEditorPageText::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    // The open edit belongs to the previous channel, so it is cancelled before the sensor can
    // change.
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    if (Channel* c = channel.get())
        c->setSensorType(TID_BIT_STRING);
    ChannelEditorPage::setChannel(channel);
    // The new sensor may be in the other mode, so the box and the grid are matched to it whatever
    // the base class did.
    updateMode();
}

void ChannelEditorPageText::refresh()
{
    if (isUpdating())
        return;
    Updating updating(*this);
    // Both models follow the sensor, also the one not shown, so a change of mode only has to swap
    // them.
    simple_->setItem(sensorItem());
    advanced_->setItem(sensorItem());
    // The box stands for the mode last shown. If it agrees with the sensor, the grid keeps its
    // model and column widths.
    if (simple_->isAdvanced() != advancedBox_->GetValue())
        updateMode();
}

void ChannelEditorPageText::updateMode()
{
    // Setting the box may raise toggled; the guard makes onAdvancedToggled ignore it, so no
    // question is asked and no mode is written back.
    Updating updating(*this);
    const bool advanced = simple_->isAdvanced();
    if (advancedBox_->GetValue() != advanced)
        advancedBox_->SetValue(advanced);
    setModel(advanced ? advanced_.get() : simple_.get());
}

void ChannelEditorPageText::onAdvancedToggled(bool ticked)
{
    if (isUpdating())
        return;
    // Only leaving the advanced mode can lose something, so ticking the box never asks. On a
    // refusal the box is ticked again under the guard, and the sensor is left as it was.
    if (!ticked && !simple_->isSimpleCompatible()) {
        if (!askSimplify()) {
            Updating updating(*this);
            advancedBox_->SetValue(true);
            return;
        }
        // The priorities are assigned while the sensor is still in advanced mode, before
        // setAdvanced below switches it.
        simple_->prioritize();
    }
    // Painting is held back while model and columns are swapped. Thaw is called only if this call
    // froze the window, so a freeze made elsewhere stays in force.
    const bool freeze = !IsBeingDeleted() && !IsFrozen();
    if (freeze)
        Freeze();
    {
        // A refresh would return at once under this guard, so the model is swapped here directly.
        Updating updating(*this);
        simple_->setAdvanced(ticked);
        setModel(ticked ? advanced_.get() : simple_.get());
    }
    if (freeze)
        Thaw();
}

bool ChannelEditorPageText::askSimplify()
{
    TaskDialogConfig config;
    config.title = vork::translate(L"Text Channel");
    config.icon = App::findThemedIcon(L"warning.48x48.png");
    config.heading = vork::translate(L"Simplify list?");
    config.text = vork::translate(L"The advanced setup cannot be represented in simple form.");
    config.commandButtons.emplace_back(5102, vork::translate(L"Simplify"), 0, 0, App::findThemedIcon(L"arrow-forward.png"),
        vork::translate(L"Assign priorities in reverse order of item values."));
    config.commandButtons.emplace_back(5101, vork::translate(L"Cancel"), 0, 0, App::findThemedIcon(L"cross.png"),
        vork::translate(L"Remain in advanced mode."));
    TaskDialog dialog(this, config);
    // Any other way of closing the dialog counts as Cancel.
    return dialog.ShowModal() == 5102;
}

// Makes the edit control for one cell, or returns null for a foreign model, a position that is no
// row, or a field that cannot be edited. Each control hands its value to the shared commit
// function, which writes the cell and then asks the host to close the editor.
wxWindow* ChannelEditorPageText::createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    auto* bits = dynamic_cast<BitStringModel*>(model);
    if (!bits || !bits->isRow(index.row()))
        return nullptr;
    const BitStringItem row = bits->rowItem(index.row());
    const std::int32_t number = bits->traits().fieldNumberOf(index.column());
    const long align = alignment.horizontal == 1 ? wxTE_CENTRE : alignment.horizontal == 2 ? wxTE_RIGHT : wxTE_LEFT;
    // The model may go while the editor is open, so it is held through a guarded pointer and
    // tested at the commit. The host is kept as a plain pointer and must outlive the editor.
    vork::RefCountedGuardedPtr<BitStringModel> held(bits);
    const vork::ModelIndex cell = index;
    auto commit = [held, cell, host](const vork::Variant& value) {
        // The value is written before the host is asked to close the editor.
        if (BitStringModel* m = held.get())
            m->setData(cell, vork::RoleSourceValue, value);
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    };
    if (number == BitStringModelTraits::TextField) {
        auto* edit = new TextEdit(parent, row.text(), align | wxTE_PROCESS_ENTER);
        edit->textCommitted.connect(edit, [commit](const vork::String& text) { commit(vork::Variant(text)); });
        return edit;
    }
    if (number < 0)
        return nullptr;
    if (number == BitStringModelTraits::ValueField) {
        // a value takes its sign: a signal's negative values are its table's too
        auto* edit = new UIntEdit(parent, 0, 10, align | wxTE_PROCESS_ENTER);
        // The validator is replaced before the text is set, so that a negative value's text meets
        // the rule that allows a sign.
        edit->setValidator(vork::RCPtr<Validator>(new ValueColumnValidator));
        edit->setValue(valueColumnText(row.value()));
        edit->SelectAll();
        edit->textCommitted.connect(edit, [commit](const vork::String& text) {
            std::uint64_t value = 0;
            // An empty text or a lone "-" gives no number, so this handler neither writes the cell
            // nor closes the editor.
            if (readValueColumnText(text, value))
                commit(vork::Variant(value));
        });
        return edit;
    }
    const std::uint64_t start = number == BitStringModelTraits::PriorityField ? row.priority() : row.value();
    auto* edit = new UIntEdit(parent, start, 10, align | wxTE_PROCESS_ENTER);
    // The control is both sender and receiver of this connection, so the captured pointer is valid
    // whenever the handler runs.
    edit->textCommitted.connect(edit, [commit, edit](const vork::String&) {
        commit(vork::Variant(static_cast<std::uint64_t>(edit->value())));
    });
    return edit;
}

void ChannelEditorPageText::saveLayout()
{
    vork::Settings& store = settings();
    store.setValue(kTextSplitterKey, vork::Variant(splitter_->saveState()));
    store.setValue(kTextTableKey, vork::Variant(editor_->saveLayout()));
    // The destructor calls this too, so a failed save must not throw out of it.
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes them
    }
}

void ChannelEditorPageText::restoreLayout()
{
    const vork::String split = settings().getValue(kTextSplitterKey).toString();
    // An empty text leaves the sizes set by the constructor; the sash and the table are restored
    // independently of each other.
    if (!split.empty())
        splitter_->restoreState(split);
    const vork::String table = settings().getValue(kTextTableKey).toString();
    if (!table.empty())
        editor_->restoreLayout(table);
}
