// The tag filter's field and drop-down window.
#include "trelliq/screens/gui/tags_filter_selector.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "vork/base/format.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/model_grid.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/selector_strip.h"

namespace {

// Edits a tag filter through a read-only field and a drop-down that both work on one
// TagFilterModel. The selector also keeps its own TagFilterState, and the drop-down writes to the
// model only. A change in the model makes the selector pull the state, emit filterChanged if it
// differs, and rewrite the field. In the other direction, setState and setTags push the stored
// state into the model with updating_ set, so that the model's signals are not taken for the
// user's edits.
int defaultFontHeight()
{
    static const int height = [] {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        return dc.GetCharHeight();
    }();
    return height;
}

/// The check box, the row's icon and its name, then its page count in grey at the right.
class TagFilterCellRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit TagFilterCellRenderer(TagFilterModel* model) : model_(model) { }

    void paint(vork::gui::wx::GridCellPaintContext& c) override
    {
        prepareCellText(c);
        TagFilterModel* model = model_.get();
        const TagFilterItem* item = nullptr;
        if (model && c.grid) {
            vork::Model* shown = c.grid->model();
            vork::ModelIndex index = shown ? shown->index(c.row, c.column) : vork::ModelIndex();
            // The grid may show a different model from the filter's own, with other row numbers,
            // so the index is mapped before it is used as a row of the filter model.
            if (shown && shown != model)
                index = shown->mapToModel(index, model);
            // Checked after the mapping, because an index with no counterpart must not reach at().
            // The item then stays null, and the cell gets neither icon nor count.
            if (model->validRow(index.row()))
                item = model->at(index.row()).get();
        }
        vork::gui::wx::Icon icon;
        if (item) {
            try {
                const char* file = item->kind == TagFilterItem::Untagged ? "radio-unchecked.png"
                    : item->kind == TagFilterItem::Favourites           ? "star-filled.png"
                                                                         : "label.png";
                icon = vork::gui::wx::App::findThemedIcon(vork::String(file));
            } catch (const std::exception&) {
                // no application resources: no icon
            }
        }
        const wxRect cell = c.cellRect; // drawing the check box narrows the context's rectangle
        drawIcon(c, icon);
        if (!item || item->count == 0)
            return;
        const vork::String count = vork::String::number(static_cast<unsigned long long>(item->count));
        c.dc.SetTextForeground(wxColour(119, 119, 119));
        const wxSize extent = c.dc.GetTextExtent(count);
        // The count is right-aligned against the full cell. With x 100, width 80 and a scaled
        // margin of 2, the right edge is 177, so a text 20 wide starts at 157.
        const int right = cell.x + cell.width - 1 - static_cast<int>(vork::gui::wx::dpiScale(c.grid, 2));
        c.dc.DrawText(count, right - extent.x, cell.y + (cell.height - extent.y) / 2);
    }

private:
    vork::GuardedPtr<TagFilterModel> model_;
};

} // namespace

// --- TagsFilterPopup

TagsFilterPopup::TagsFilterPopup(wxWindow* parent) : vork::gui::wx::TransientWindow(parent)
{
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    SetForegroundColour(vork::gui::wx::SmartColour(18).colour());
    enabled_ = new vork::gui::wx::CheckBox(this, vork::translate("Enabled"));
    allTags_ = new vork::gui::wx::CheckBox(this, vork::translate("All Tags"), wxCHK_3STATE);
    allTags_->SetValue(true);
    mode_ = new vork::gui::wx::ItemSelectorStrip(this);
    mode_->setSingleSelection();
    for (TagFilterMode m : { TagFilterMode::All, TagFilterMode::Any }) {
        vork::gui::wx::ItemSelectorStrip::Item item;
        item.label = tagFilterModeName(m);
        // The mode travels in the button's value, so the selection handler and setModel match
        // modes by value and do not depend on the order of the buttons.
        item.value = vork::Variant(static_cast<std::int32_t>(m));
        mode_->addItem(item);
    }
    grid_ = new vork::gui::wx::ModelGrid(this, wxVSCROLL);
    grid_->setStretchLastColumn(true);
    const int spacing = static_cast<int>(vork::gui::wx::dpiScale(this, 5));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(enabled_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(allTags_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(mode_, 0, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(row, 0, wxEXPAND | wxALL, spacing);
    box->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizer(box);
    enabled_->toggled.connect(this, &TagsFilterPopup::onEnabledToggled);
    allTags_->toggled.connect(this, &TagsFilterPopup::onAllTagsToggled);
    mode_->selectionChanged.connect(this, [this] {
        const int index = mode_->firstSelectedIndex();
        // A selection change that leaves no item chosen does not touch the model's mode.
        if (vork::gui::wx::ItemSelectorStrip::Item* item = mode_->itemAt(index))
            onModeChosen(static_cast<TagFilterMode>(item->value.toInt()));
    });
}

TagsFilterPopup::~TagsFilterPopup()
{
    // The connected handler captures this popup, and the model belongs to the selector and may
    // live on, so the connection is cut here.
    if (TagFilterModel* model = model_.get())
        model->dataChanged.disconnect(this);
}

void TagsFilterPopup::setModel(TagFilterModel* model)
{
    // openPopup passes the same model at each opening. Without this disconnect, the handler could
    // be connected once more every time.
    if (TagFilterModel* old = model_.get())
        old->dataChanged.disconnect(this);
    model_ = model;
    grid_->setModel(model);
    if (model) {
        grid_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new TagFilterCellRenderer(model)));
        model->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { updateAllTagsBox(); });
    }
    updateAllTagsBox();
    // model_ is already the new model here. If selecting the button reports a selection,
    // onModeChosen finds the mode unchanged and notifies nobody. With a null model the strip keeps
    // its last selection.
    if (model) {
        for (int i = 0; i < mode_->count(); ++i)
            if (mode_->itemAt(i)->value.toInt() == static_cast<int>(model->mode))
                mode_->setSelectedIndex(i);
    }
    enabled_->SetValue(model && model->enabled);
}

void TagsFilterPopup::updateAllTagsBox()
{
    TagFilterModel* model = model_.get();
    // A summary of 0 clears the box, 1 ticks it and any other value shows the third state. No
    // model counts as 0.
    const int summary = model ? model->checkSummary() : 0;
    allTags_->Set3StateValue(summary == 0 ? wxCHK_UNCHECKED : summary == 1 ? wxCHK_CHECKED : wxCHK_UNDETERMINED);
}

void TagsFilterPopup::onEnabledToggled(bool value)
{
    TagFilterModel* model = model_.get();
    // The comparison stops setting the box to what the model already holds from causing another
    // round of notifications.
    if (model && model->enabled != value) {
        model->enabled = value;
        model->notifyAllChanged();
    }
}

void TagsFilterPopup::onAllTagsToggled(bool value)
{
    if (TagFilterModel* model = model_.get())
        model->setAllChecked(value);
}

void TagsFilterPopup::onModeChosen(TagFilterMode mode)
{
    TagFilterModel* model = model_.get();
    if (model && model->mode != mode) {
        model->mode = mode;
        model->notifyAllChanged();
    }
}

// --- TagsFilterSelector

TagsFilterSelector::TagsFilterSelector(wxWindow* parent)
    : vork::gui::wx::ButtonEdit(parent, vork::String(), vork::String("..."), wxTE_READONLY),
      model_(new TagFilterModel)
{
    button()->clicked.connect(this, [this] { openPopup(); });
    model_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { onModelChanged(); });
    // The change handler is already connected, so the flag keeps this first applyState from being
    // pulled back as an edit. The field must then be filled by the explicit updateText call.
    updating_ = true;
    model_->applyState(state_);
    updating_ = false;
    updateText();
}

TagsFilterSelector::~TagsFilterSelector()
{
    // The popup is a child window, and the base class destroys children only after this class's
    // members are gone. It therefore lets go of the model while model_ still holds it.
    if (TagsFilterPopup* popup = popup_.get())
        popup->setModel(nullptr);
    model_->dataChanged.disconnect(this);
}

void TagsFilterSelector::setState(const TagFilterState& state)
{
    // state_ is set before the model, so a later pullState compares with the new filter. The
    // signal comes last, with updating_ cleared, so an edit made by a listener is handled like any
    // other.
    state_ = state;
    updating_ = true;
    model_->applyState(state_);
    updateText();
    updating_ = false;
    filterChanged.emit();
}

void TagsFilterSelector::setTags(const TagFilterModel& other)
{
    updating_ = true;
    model_->mergeCounts(other);
    // Merging may bring in tags or change rows, so the stored state is applied again to restore
    // the ticks. state_ itself stays the same, which is why neither the text nor filterChanged
    // follows.
    model_->applyState(state_);
    updating_ = false;
}

void TagsFilterSelector::onModelChanged()
{
    if (updating_)
        return;
    pullState();
    updateText();
}

void TagsFilterSelector::pullState()
{
    const TagFilterState s = model_->state();
    // The model also reports changes that leave the filter as it was; these end here. Otherwise
    // state_ is stored before the signal, so listeners calling state() see the new filter, while
    // the field's text is rewritten only afterwards.
    if (s == state_)
        return;
    state_ = s;
    filterChanged.emit();
}

void TagsFilterSelector::updateText()
{
    setValue(state_.summary());
}

int TagsFilterSelector::popupLines(int rows)
{
    if (rows > 16)
        return 19;
    return rows >= 1 ? rows + 3 : 4;
}

int TagsFilterSelector::popupHeight() const
{
    // With a font height of 16 a line takes 24 pixels, so 5 rows give 8 lines and 192 pixels. From
    // 16 rows on, the height stays at 19 lines.
    return (defaultFontHeight() + 8) * popupLines(model_->rowCount());
}

void TagsFilterSelector::openPopup()
{
    // The window is made at the first opening and reused while popup_ still points to it.
    if (!popup_)
        popup_ = new TagsFilterPopup(this);
    // the drop-down shows the state as it is now: setState may have changed it since the last time
    popup_->setModel(model_.get());
    wxRect screen = GetScreenRect();
    // Only the local copy is widened, so a narrow field keeps its size and still gets a drop-down
    // at least 320 scaled units wide.
    screen.width = std::max(screen.width, static_cast<int>(vork::gui::wx::dpiScale(this, 320)));
    popup_->placeAt(popupHeight(), screen);
    popup_->popup();
}
