// The property form.
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/graphic_picker.h"

#include "trelliq/gauges/gauge_font_selector.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/gbsizer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "trelliq/common/help_ids.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/window_help.h"
#include "vork/property/property_model.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/drag_value.h"
#include "vork/widgets/text_edit.h"

namespace {

// The length passes through an unsigned type, so it must not be negative.
int formScaled(const wxWindow* window, int length)
{
    return static_cast<int>(vork::gui::wx::dpiScale(window, static_cast<unsigned>(length)));
}

/// Sets the flag for the scope and clears it on every exit.
struct BusyFlag
{
    // The guard methods test the flag before they make this object, so a refused nested call
    // throws without clearing the flag that the outer call still needs.
    explicit BusyFlag(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~BusyFlag() { flag_ = false; }
    bool& flag_;
};

} // namespace

CategorySeparator::CategorySeparator(wxWindow* parent)
    : vork::gui::wx::Panel(parent, 0)
{
    SetMinSize(wxSize(-1, 1));
    setBackgroundSmartColour(vork::gui::wx::SmartColour(vork::gui::wx::SmartColour(16).colour()));
}

PropertyForm::PropertyForm(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL,
          "panel")
{
    // Registers the help ids before showNoProperties() asks for one.
    trelliq_help::helpIds();
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    SetForegroundColour(vork::gui::wx::SmartColour(18).colour());
    // This sizer serves only the empty form: showNoProperties() puts its label in front of the
    // spacer and the stretch. The form owns it even while the grid is in use, so it has to be
    // deleted by hand.
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    mainSizer_->AddSpacer(formScaled(this, 5));
    mainSizer_->AddStretchSpacer(1);
    labelFont_ = GetFont();
    // The size is cut to a whole number, so 10 points give 9 (from 9.5). The floor of 1 keeps a
    // tiny base font from ending at 0.
    labelFont_.SetPointSize(std::max(1, static_cast<int>(labelFont_.GetPointSize() * 0.95)));
    headingFont_ = labelFont_;
    headingFont_.SetWeight(wxFONTWEIGHT_BOLD);
    SetScrollRate(0, GetCharHeight() + 8);
}

// The label exists only while it shows: the toolkit moves every child of a scrolled window as it
// scrolls and complains of each hidden one.
void PropertyForm::showNoProperties(bool shown)
{
    if (!shown) {
        // Destroying the label also takes it out of mainSizer_, since a window leaves its
        // containing sizer when it dies. The null pointer afterwards tells the next call to make a
        // new one.
        if (noProperties_)
            noProperties_->Destroy();
        noProperties_ = nullptr;
        return;
    }
    if (noProperties_)
        return;
    noProperties_ = new vork::gui::wx::IconLabel(
        this, vork::gui::wx::App::findThemedIcon("info.png"), vork::translate("No properties"));
    noProperties_->SetFont(headingFont_);
    vork::gui::wx::setWindowHelp("PropertyForm/noPropertiesLabel", noProperties_);
    mainSizer_->Insert(0, noProperties_, 0, wxEXPAND);
}

// The sizers are deleted here by hand, so unhookSizer() must come first: the base class destructor
// deletes whatever sizer is still set, and it would be deleted twice. Labels, headings and
// separators need no call here, because the toolkit destroys the children with their parent.
PropertyForm::~PropertyForm()
{
    if (vork::PropertyModel* model = model_.get())
        model->modelReset.disconnect(this);
    unhookSizer();
    for (auto& category : categories_) {
        for (auto& row : category->properties) {
            if (row->editor) {
                vork::Property* p = row->property.get();
                // An editor goes back to the property that made it, but only while both guarded
                // pointers still hold. If the model or the property died first, the window is
                // simply destroyed.
                if (row->model.get() && p)
                    p->destroyEditor(row->model.get(), row->editor);
                else
                    row->editor->Destroy();
            }
        }
    }
    categories_.clear();
    delete gridSizer_;
    delete mainSizer_;
}

// The old rows go before the new model is stored and its rows are built. Passing the present model
// takes the same path, which is why it rebuilds; the old connection is dropped first, so there is
// never a second one to the same signal. Freezing keeps the steps in between off the screen.
void PropertyForm::setModel(vork::PropertyModel* model)
{
    const bool freeze = !IsBeingDeleted();
    if (freeze)
        Freeze();
    if (vork::PropertyModel* current = model_.get()) {
        current->modelReset.disconnect(this);
        connections_ = 0;
    }
    destroyControls();
    if (model != model_.get())
        model_ = model;
    if (vork::PropertyModel* live = model_.get()) {
        live->modelReset.connect(this, [this] { onModelChanged(); });
        ++connections_;
    }
    buildControls();
    if (freeze)
        Thaw();
}

void PropertyForm::onModelChanged()
{
    Freeze();
    destroyControls();
    buildControls();
    Thaw();
}

void PropertyForm::buildControls()
{
    // busy_ is shared with destroyControls(), so neither can run inside the other. A model reset
    // raised while editors are being made would otherwise clear categories_ under the loop that
    // fills it.
    if (busy_)
        throw vork::InternalException(vork::String("PropertyForm::buildControls() guard"));
    BusyFlag busy(busy_);
    vork::PropertyModel* model = model_.get();
    // Without a model the layout is not reached, so not even the "No properties" label appears. A
    // model without categories does reach it and gets the label.
    if (!model)
        return;
    for (int row = 0, n = model->rowCount(); row < n; ++row) {
        const vork::ModelIndex index = model->index(row, 0);
        vork::Property* p = model->propertyAt(index);
        // Only categories count at the top level; a plain property found there gets no row.
        if (p && p->asCategory())
            appendCategory(*model, *p, index);
    }
    layoutControls();
}

void PropertyForm::appendCategory(vork::PropertyModel& model, vork::Property& category, const vork::ModelIndex& index)
{
    auto entry = std::make_unique<CategoryRow>();
    entry->model = &model;
    entry->category = &category;
    entry->heading = new vork::gui::wx::Label(this, category.label());
    entry->heading->SetFont(headingFont_);
    entry->heading->SetToolTip(wxString(category.label()));
    entry->separator = new CategorySeparator(this);
    for (int j = 0, n = model.rowCount(index); j < n; ++j) {
        vork::Property* p = model.propertyAt(model.index(j, 0, index));
        if (!p)
            continue;
        // The row holds guarded pointers to model and property because either may go before the
        // row does; the teardown code tests both.
        auto row = std::make_unique<PropertyRow>();
        row->model = &model;
        row->property = p;
        vork::String text = p->label();
        row->editor = p->createEditor(&model, this);
        // A check box shows its own text, so its label is one blank. The blank is not empty, so a
        // label is still made and the box stays in the value column like other editors.
        if (dynamic_cast<wxCheckBox*>(row->editor))
            text = vork::String(" ");
        if (!text.empty()) {
            row->label = new vork::gui::wx::Label(this, text);
            row->label->SetFont(labelFont_);
            row->label->SetToolTip(wxString(p->description()));
        }
        // An editor that brings its own tooltip also keeps its own minimum width; the 100 pixels
        // apply only inside this branch.
        if (row->editor && !row->editor->GetToolTip()) {
            row->editor->SetToolTip(wxString(p->description()));
            // a check box keeps its label's width: the toolkit cannot lay one out narrower
            if (!dynamic_cast<wxCheckBox*>(row->editor))
                row->editor->SetMinSize(wxSize(100, row->editor->GetMinSize().y));
        }
        if (row->label && row->editor)
            if (auto* buddy = dynamic_cast<vork::gui::wx::Buddyable*>(row->editor)) {
                auto* drag = new vork::gui::wx::DragValueController(row->label);
                drag->setTarget(row->editor, buddy);
            }
        entry->properties.push_back(std::move(row));
    }
    categories_.push_back(std::move(entry));
}

namespace {

/// The font selector holds a face field, two toggles, a button and a size box, the on-change
/// triggers a list above two labelled delay fields: beside a label the value column leaves the face
/// field or the delay fields too narrow to read.
bool needsWholeRow(const PropertyForm::PropertyRow& row)
{
    // (a picture's picker: its name beside four buttons would be cut to a few letters)
    return dynamic_cast<GaugeFontSelector*>(row.editor) != nullptr || dynamic_cast<GraphicPicker*>(row.editor) != nullptr
        || (row.property && row.property->name() == vork::String("screen/onChangeTriggers"));
}

} // namespace

// Frees every window from its sizer without destroying either. The toolkit objects when a window
// is added to a second sizer while still in a first, so this has to run before each new layout.
// Passing false to SetSizer keeps the former sizer alive, because the form deletes it itself.
void PropertyForm::unhookSizer()
{
    if (GetSizer())
        SetSizer(nullptr, false);
    for (auto& category : categories_) {
        for (wxWindow* w : { static_cast<wxWindow*>(category->heading), static_cast<wxWindow*>(category->separator) })
            if (w && w->GetContainingSizer())
                w->GetContainingSizer()->Detach(w);
        for (auto& row : category->properties)
            for (wxWindow* w : { static_cast<wxWindow*>(row->label), row->editor })
                if (w && w->GetContainingSizer())
                    w->GetContainingSizer()->Detach(w);
    }
}

void PropertyForm::layoutControls()
{
    unhookSizer();
    if (categories_.empty()) {
        showNoProperties(true);
        setSizerAndUpdateMinimumWidth(mainSizer_);
        return;
    }
    try {
        showNoProperties(false);
        const int gap = formScaled(this, 5);
        auto* grid = new wxGridBagSizer(gap, gap);
        // The old grid can go now, since unhookSizer() has emptied it and taken it off the form.
        // Storing the new one before it is filled means a failure further down does not leak it.
        delete gridSizer_;
        gridSizer_ = grid;
        // the room the value column has in a form of the least width: a check box whose text needs
        // more stands across both columns (its blank label gives way)
        wxScreenDC dc;
        dc.SetFont(labelFont_);
        // the label column is never narrower than this sample label
        const int leastLabelColumn = dc.GetTextExtent("Long (ish) Label").x;
        int labelColumn = leastLabelColumn;
        for (auto& category : categories_)
            for (auto& row : category->properties)
                if (row->label)
                    labelColumn = std::max(labelColumn, row->label->GetBestSize().x);
        // What is left for values at the least form width, after the label column and three gaps.
        // Unscaled, with labels 100 wide: 264 - 100 - 15 = 149, so a check box that needs 160
        // loses its blank label and spans both columns.
        const int valueRoom = formScaled(this, 264) - labelColumn - 3 * gap;
        int r = 0;
        for (auto& category : categories_) {
            const int headingBorder = formScaled(category->heading, 5);
            grid->Add(category->heading, wxGBPosition(r++, 0), wxGBSpan(1, 2), wxEXPAND | wxLEFT | wxRIGHT, headingBorder);
            for (auto& row : category->properties) {
                const int border = row->editor ? formScaled(row->editor, 5) : gap;
                if (row->label && dynamic_cast<wxCheckBox*>(row->editor) && row->editor->GetBestSize().x > valueRoom) {
                    // not hidden: a hidden child of the scrolled form makes the toolkit complain
                    row->label->Destroy();
                    row->label = nullptr;
                }
                if (row->label)
                    grid->Add(row->label, wxGBPosition(r, 0), wxGBSpan(1, 1), wxALIGN_RIGHT | wxTOP,
                        formScaled(row->label, 3));
                if (row->editor) {
                    // Such a row takes two grid rows: with the label in row 4 the editor goes to
                    // row 5, and the increment at the end of the loop moves on to row 6.
                    if (row->label && needsWholeRow(*row)) {
                        // under its label, across both columns
                        ++r;
                        grid->Add(row->editor, wxGBPosition(r, 0), wxGBSpan(1, 2), wxEXPAND | wxLEFT | wxRIGHT, border);
                    } else if (row->label) {
                        grid->Add(row->editor, wxGBPosition(r, 1), wxGBSpan(1, 1), wxEXPAND | wxRIGHT, border);
                    } else {
                        grid->Add(row->editor, wxGBPosition(r, 0), wxGBSpan(1, 2), wxEXPAND | wxLEFT | wxRIGHT, border);
                    }
                }
                // A row with neither label nor editor uses up no grid row.
                if (row->label || row->editor)
                    ++r;
            }
            grid->Add(category->separator, wxGBPosition(r++, 0), wxGBSpan(1, 2), wxEXPAND | wxLEFT | wxRIGHT,
                headingBorder);
        }
        // An empty item in the row after the last separator holds the label column at its least
        // width when all labels are shorter.
        grid->Add(leastLabelColumn, 1, wxGBPosition(r, 0));
        if (grid->GetCols() >= 2 && !grid->IsColGrowable(1))
            grid->AddGrowableCol(1, 1);
        setSizerAndUpdateMinimumWidth(grid);
    } catch (...) {
        // A failed layout is not passed on to the caller. The windows of all rows are destroyed
        // and categories_ is cleared with them, so no later call meets a pointer to a dead window.
        // The half-filled grid stays in gridSizer_ until the next layout or the destructor deletes
        // it.
        unhookSizer();
        for (auto& category : categories_) {
            for (auto& row : category->properties) {
                if (row->editor)
                    row->editor->Destroy();
                if (row->label)
                    row->label->Destroy();
            }
            category->heading->Destroy();
            category->separator->Destroy();
        }
        categories_.clear();
    }
}

void PropertyForm::setSizerAndUpdateMinimumWidth(wxSizer* sizer)
{
    SetSizer(sizer, false);
    // The scroll bar's width is added on top, so it never covers the value column. With a bar of
    // 17 and nothing scaled, a sizer needing 200 gives 264 + 17 = 281, and one needing 300 gives
    // 317.
    const int width = std::max(formScaled(this, 264), sizer->GetMinSize().x)
        + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    if (GetMinSize() != wxSize(width, -1)) {
        SetMinSize(wxSize(width, -1));
        // The parents cache their best size, so each one up to the top-level window must forget it
        // before the new minimum width can count in their layouts.
        for (wxWindow* w = this; w; w = w->GetParent()) {
            w->InvalidateBestSize();
            if (w->IsTopLevel())
                break;
        }
    }
    // The virtual size is set from the sizer first, and Layout() then places the rows in it.
    FitInside();
    Layout();
}

void PropertyForm::destroyControls()
{
    // The same flag as in buildControls(): rows must not be torn down while they are being built,
    // nor a second time while an editor is being destroyed.
    if (busy_)
        throw vork::InternalException(vork::String("PropertyForm::destroyControls() guard"));
    BusyFlag busy(busy_);
    unhookSizer();
    for (auto& category : categories_) {
        for (auto& row : category->properties) {
            if (row->editor) {
                vork::Property* p = row->property.get();
                if (row->model.get() && p)
                    p->destroyEditor(row->model.get(), row->editor);
                else
                    row->editor->Destroy();
            }
            if (row->label)
                row->label->Destroy();
        }
        category->heading->Destroy();
        category->separator->Destroy();
    }
    categories_.clear();
    // The label goes as well, so a form that is then given no model is blank.
    showNoProperties(false);
}

void PropertyForm::focusFirstEditor()
{
    for (auto& category : categories_)
        for (auto& row : category->properties) {
            vork::Property* p = row->property.get();
            // A row whose property has died is not skipped by this test; its editor can still take
            // the focus.
            if (p && !p->isEditable())
                continue;
            if (!row->editor || dynamic_cast<vork::gui::wx::LabelSelectable*>(row->editor))
                continue;
            // Focus arrives as if by the Tab key. The whole text is then selected, so typing
            // replaces the value.
            row->editor->SetFocusFromKbd();
            if (auto* text = dynamic_cast<wxTextCtrl*>(row->editor))
                text->SelectAll();
            return;
        }
}

bool PropertyForm::showsNoProperties() const
{
    return noProperties_ && noProperties_->IsShown();
}
