// The graphic selector's entry table.
#include "trelliq/screens/gui/graphic_selector_model.h"

#include <cmath>
#include <cstdio>

#include "setupvocab/vocabulary.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/screens/gui/graphic_picker.h"
#include "trelliq/screens/gui/graphic_resize_dialog.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/grid/abstract_grid.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/text_edit.h"

namespace {

const char* const kModifySelectorText = "Modify Graphic Selector";

vork::String selectorNumberText(double value)
{
    char text[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3" and 5.0 reads
    // "5". The longest result is about 22 characters, so the buffer never cuts it.
    std::snprintf(text, sizeof text, "%.15g", value);
    return vork::String(text);
}

// A value the entry does not hold reads as 0.0, the same as a stored zero, so no caller can tell
// the two apart.
double entryNumber(SetupItem& entry, std::uint16_t vid)
{
    return entry.getValueT<double>(vid, 0.0);
}

} // namespace

GraphicSelectorModel::GraphicSelectorModel() = default;

// Both nodes hold this object as a listener, and neither may be left calling a destroyed model.
GraphicSelectorModel::~GraphicSelectorModel()
{
    if (selector_)
        selector_->removeListener(this);
    if (group_)
        group_->removeListener(this);
}

// Null both for a source that is gone and for one that is not a GraphicSourceInput. Callers test
// for it each time instead of keeping the pointer.
GraphicSourceInput* GraphicSelectorModel::source() const
{
    return dynamic_cast<GraphicSourceInput*>(source_.get());
}

void GraphicSelectorModel::setSource(const vork::GuardedPtr<GraphicSource>& source)
{
    // The listener on the old selector has to go while selector_ still points to it; after the
    // assignment below there is nothing left to unregister from.
    if (selector_)
        selector_->removeListener(this);
    selector_ = nullptr;
    showGroup(nullptr);
    source_ = source;
    // The parameter hides the method of the same name, hence the explicit this. The call reads
    // source_, so source_ has to be assigned first.
    if (GraphicSourceInput* input = this->source()) {
        selector_ = input->setupItem();
        if (selector_)
            selector_->addListener(this);
        bindEntryGroup();
    }
    reset(); // ends with the notification that everything changed
}

void GraphicSelectorModel::showGroup(SetupGroupPtr group)
{
    // Showing the same group again changes nothing, so this object is registered once per group
    // and not a second time.
    if (group_ == group)
        return;
    if (group_)
        group_->removeListener(this);
    group_ = std::move(group);
    if (group_)
        group_->addListener(this);
}

// Called when the source is set, on node events and after a sensor was unshared. No sensor gives a
// null group and therefore an empty table.
void GraphicSelectorModel::bindEntryGroup()
{
    GraphicSourceInput* input = source();
    if (!input)
        return;
    SetupItemPtr sensor = input->sensorItem();
    SetupGroupPtr group = sensor ? sensor->childGroup(TID_GROUP, true) : nullptr;
    // Resetting just on a real change of group matters because onNodeEvent comes through here
    // often; an ordinary value write must not reset the table. The new group is in place before
    // reset(), so views that read the rows again already get the new ones.
    if (group != group_) {
        showGroup(group);
        reset();
    }
}

// Events of the selector and of the shown group both arrive here. The group is bound again before
// the notification, so that whoever reads the table in response does not get rows of the old
// group.
void GraphicSelectorModel::onNodeEvent(const SetupNodeEvent& event)
{
    // a reference entry written, or its group changed (an undo puts entries back whole)
    if (event.tid() == TID_REFERENCE || (event.item() && event.item() == selector_))
        bindEntryGroup();
    notifyAllChanged();
}

// The row check for the whole model: an invalid index, with row -1, or a row that has since
// disappeared gives null, which text(), data(), setData(), flags() and createEditor() take as "no
// such cell".
SetupItemPtr GraphicSelectorModel::entryAt(int row) const
{
    if (!group_ || row < 0 || row >= group_->size())
        return nullptr;
    return group_->item(row);
}

bool GraphicSelectorModel::blinkEnabled(SetupItem& entry)
{
    if (entry.index() == 0)
        return false;
    return entryNumber(entry, VID_ON_TIME) != 0.0 || entryNumber(entry, VID_OFF_TIME) != 0.0;
}

// Call this inside an open undo scope, since ownSensorItem() may change the setup. The result can
// be null, and it can be another item than the one passed in, so writes go to the result.
SetupItemPtr GraphicSelectorModel::rowItemForEdit(SetupItem& entry)
{
    GraphicSourceInput* input = source();
    if (!input)
        return SetupItemPtr(&entry);
    // Index and current sensor are read before ownSensorItem(), because the comparison below needs
    // the sensor as it was before the call.
    const int index = entry.index();
    SetupItemPtr sensor = input->sensorItem();
    SetupItemPtr own = input->ownSensorItem();
    // No sensor of its own to switch to, or the sensor was already its own: the entry passed in is
    // the right target.
    if (!own || own == sensor)
        return SetupItemPtr(&entry);
    // The selector now has another sensor, so the table moves to that sensor's group before the
    // write. An entry at index 3 of the old group is then written at index 3 of the new one.
    bindEntryGroup();
    return own->childAt(TID_GROUP, index);
}

void GraphicSelectorModel::setNumber(SetupItem& entry, std::uint16_t vid, double value)
{
    // Opened before rowItemForEdit() so that unsharing the sensor and writing the value are undone
    // together.
    SetupUndoScope scope(entry, vork::translate(kModifySelectorText));
    if (SetupItemPtr target = rowItemForEdit(entry))
        target->insertValueT<double>(vid, value);
}

bool GraphicSelectorModel::setBlinkEnabled(SetupItem& entry, bool on)
{
    const double x = on ? 1.0 : 0.0;
    SetupUndoScope scope(entry, vork::translate(kModifySelectorText));
    // Both times are written because blinkEnabled() is true as soon as one of them is not zero;
    // clearing a single one could leave the row blinking. Times set earlier are overwritten: 0.25
    // and 0.75 become 1 and 1 when switched on again.
    if (SetupItemPtr target = rowItemForEdit(entry)) {
        target->insertValueT<double>(VID_ON_TIME, x);
        target->insertValueT<double>(VID_OFF_TIME, x);
    }
    return true;
}

// Looks the graphic up by the entry's index through the source, so it also works with an entry
// item taken from a group the table no longer shows.
vork::GuardedPtr<Graphic> GraphicSelectorModel::graphicForRow(SetupItem& entry)
{
    GraphicSourceInput* input = source();
    return input ? input->graphicAt(entry.index()) : vork::GuardedPtr<Graphic>();
}

// True if the graphic has to be rescaled before it may be assigned. With a required size of 64x48,
// a 64x48 graphic passes, while 64x50 needs the dialog unless noOtherGraphic() holds for this
// entry.
bool GraphicSelectorModel::needsResize(SetupItem& entry, const vork::GuardedPtr<Graphic>& picked)
{
    GraphicSourceInput* input = source();
    Graphic* graphic = picked.get();
    if (!input || !graphic)
        return false;
    const std::pair<int, int> required = input->requiredSize();
    // A required size of 0x0 means there is nothing to fit to.
    if (required.first == 0 && required.second == 0)
        return false;
    if (graphic->width() == required.first && graphic->height() == required.second)
        return false;
    return !input->noOtherGraphic(entry.index());
}

// Runs a modal dialog when the size differs, so it can take as long as the user does. The picked
// graphic itself stays as it is; a rescaled copy is added to the setup's graphic model.
vork::GuardedPtr<Graphic> GraphicSelectorModel::fitGraphicToSelector(
    SetupItem& entry, const vork::GuardedPtr<Graphic>& picked, wxWindow* parent)
{
    if (!needsResize(entry, picked))
        return picked;
    GraphicSourceInput* input = source();
    const std::pair<int, int> required = input->requiredSize();
    Setup& setup = entry.setup();
    auto* dialog = new GraphicResizeDialog(parent, vork::translate("Resize Graphic for Selector"));
    GraphicResizeRequest request;
    request.graphic = picked;
    request.width = required.first;
    request.height = required.second;
    dialog->setRequest(request);
    const bool accepted = dialog->ShowModal() == wxID_OK;
    // The options are read before Destroy(), after which the dialog must not be used.
    const GraphicRescaleSettings options = dialog->options();
    dialog->Destroy();
    if (!accepted)
        return {};
    SetupUndoScope scope(setup, vork::translate("Resize graphic"));
    vork::GuardedPtr<GraphicSource> copy = setup.graphicModel().addRescaled(options, picked);
    // The new source holds the rescaled graphic at index 0. If no copy was made, the result is
    // empty, which the caller treats like a cancelled dialog.
    return copy ? copy->graphicAt(0) : vork::GuardedPtr<Graphic>();
}

void GraphicSelectorModel::setGraphicForRow(SetupItem& entry, const vork::GuardedPtr<Graphic>& picked, wxWindow* parent)
{
    GraphicSourceInput* input = source();
    if (!input)
        return;
    // Covers the resize, the unsharing and the assignment, with the scope in
    // fitGraphicToSelector() opening inside this one.
    SetupUndoScope scope(entry, vork::translate(kModifySelectorText));
    vork::GuardedPtr<Graphic> graphic = picked;
    // An empty pick skips the resizing and goes on to clear the entry's graphic. A pick that comes
    // back empty from the resizing leaves the entry as it was.
    if (picked) {
        graphic = fitGraphicToSelector(entry, picked, parent);
        if (!graphic)
            return;
    }
    SetupItemPtr target = rowItemForEdit(entry);
    input->setGraphicAt(target ? target->index() : entry.index(), graphic);
}

// Returns 0 for columns that are not a plain number (index, blink, graphic). text(), data(),
// setData() and createEditor() use that to choose how a cell is handled, so a new numeric column
// has to be added here.
std::uint16_t GraphicSelectorModel::valueIdOf(int column)
{
    switch (column) {
    case ChannelValue:
        return VID_DOUBLE;
    case OnTime:
        return VID_ON_TIME;
    case OffTime:
        return VID_OFF_TIME;
    case MaxDuration:
        return VID_DURATION;
    default:
        return 0;
    }
}

// --- model

int GraphicSelectorModel::rowCount(const vork::ModelIndex& parent) const
{
    // The table is flat: a valid parent, meaning a row, has no children.
    return group_ && !parent.isValid() ? group_->size() : 0;
}

int GraphicSelectorModel::columnCount(const vork::ModelIndex&) const
{
    return ColumnCount;
}

vork::String GraphicSelectorModel::columnTitle(int column, const vork::ModelIndex&) const
{
    // The order must match the Column enum, with one title for each value before ColumnCount,
    // because the column number is the array index.
    static const char* const titles[] = { "Index", "Channel\nValue", "Enable\nBlink", "On\nTime", "Off\nTime",
        "Max\nDuration", "Graphic" };
    return column >= 0 && column < ColumnCount ? vork::translate(titles[column]) : vork::String();
}

vork::Variant GraphicSelectorModel::headerData(const vork::ModelIndex& index, int kind) const
{
    if (kind == vork::RoleAltText && index.column() == MaxDuration)
        return vork::Variant(vork::translate("A value of 0 disables Max Duration"));
    if (kind == vork::RoleDisplay)
        return vork::Variant(columnTitle(index.column()));
    return vork::noValue();
}

// In this model bit 2 lets createEditor() open an editor and bit 64 makes text() show "-". A row 2
// with both times 0 gives 65 for On Time, a dash without an editor; once blinking is enabled it
// gives 3 and can be edited.
std::uint32_t GraphicSelectorModel::flags(const vork::ModelIndex& index) const
{
    SetupItemPtr entry = entryAt(index.row());
    if (!entry)
        return 0;
    const bool first = index.row() == 0;
    switch (index.column()) {
    case EnableBlink:
        return first ? 1u + 64u : 1u + 32u;
    case OnTime:
    case OffTime:
        return !first && blinkEnabled(*entry) ? 1u + 2u : 1u + 64u;
    case MaxDuration:
        return first ? 1u + 64u : 1u + 2u;
    // The Index column gets the editable bit here too, but createEditor() has no editor for it and
    // returns null.
    default:
        return 1u + 2u + 4u;
    }
}

vork::String GraphicSelectorModel::text(const vork::ModelIndex& index, int kind) const
{
    SetupItemPtr entry = entryAt(index.row());
    if (!entry || (kind != vork::RoleDisplay && kind != vork::RoleAltText))
        return vork::String();
    // Tested before the column is looked at, so a cell that does not apply shows a dash even if a
    // number is stored for it.
    if (flags(index) & 64u)
        return vork::String("-");
    switch (index.column()) {
    case Index:
        return index.row() == 0 ? vork::translate("Default") : vork::String(std::to_string(index.row()));
    case EnableBlink:
        // The blink state is not text; data() delivers it under RoleCheckState.
        return vork::String();
    case GraphicColumn: {
        auto* self = const_cast<GraphicSelectorModel*>(this);
        vork::GuardedPtr<Graphic> graphic = self->graphicForRow(*entry);
        return graphic ? graphic->fileRef().displayPath : vork::String();
    }
    default:
        return selectorNumberText(entryNumber(*entry, valueIdOf(index.column())));
    }
}

vork::Variant GraphicSelectorModel::data(const vork::ModelIndex& index, int role) const
{
    SetupItemPtr entry = entryAt(index.row());
    if (!entry)
        return vork::noValue();
    if (role == vork::RoleCheckState && index.column() == EnableBlink)
        return vork::Variant(blinkEnabled(*entry));
    // The raw number for editing and comparing, whereas RoleDisplay gives the formatted text or
    // the dash.
    if (role == vork::RoleSourceValue && valueIdOf(index.column()) != 0)
        return vork::Variant(entryNumber(*entry, valueIdOf(index.column())));
    if (role == vork::RoleDisplay)
        return vork::Variant(text(index, vork::RoleDisplay));
    return vork::noValue();
}

bool GraphicSelectorModel::setData(const vork::ModelIndex& index, int role, const vork::Variant& value)
{
    SetupItemPtr entry = entryAt(index.row());
    if (!entry)
        return false;
    if (index.column() == EnableBlink && role == vork::RoleCheckState) {
        bool ok = false;
        const bool on = value.toBool(&ok);
        // A value that does not convert to a bool is refused before any undo scope is opened.
        return ok && setBlinkEnabled(*entry, on);
    }
    const std::uint16_t vid = valueIdOf(index.column());
    if (vid != 0 && role == vork::RoleSourceValue) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Infinity and NaN are refused as well as text that is no number, so neither reaches the
        // setup and no undo step is opened for them.
        if (!ok || !std::isfinite(number))
            return false;
        setNumber(*entry, vid, number);
        return true;
    }
    return false;
}

// --- editors

wxWindow* GraphicSelectorModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    using namespace vork::gui::wx;
    SetupItemPtr entry = entryAt(index.row());
    if (!entry || !(flags(index) & 2u))
        return nullptr;
    const long align = alignment.horizontal == 1 ? wxTE_CENTRE : alignment.horizontal == 2 ? wxTE_RIGHT : wxTE_LEFT;
    // The handlers below can run after the model is gone, hence the guarded pointer. The index is
    // copied because the reference may not outlive this call.
    vork::GuardedPtr<GraphicSelectorModel> self(this);
    const vork::ModelIndex cell = index;
    if (index.column() == ChannelValue) {
        const double value = entryNumber(*entry, VID_DOUBLE);
        // Channel values are edited as whole numbers: 7.9 opens as 7, and zero or below opens as
        // 0. The test comes before the cast because converting a negative double to an unsigned
        // type is undefined.
        auto* edit = new UIntEdit(parent, value > 0 ? static_cast<unsigned long long>(value) : 0ull, 10, align | wxTE_PROCESS_ENTER);
        edit->textCommitted.connect(edit, [self, cell, edit, host] {
            // The value is written before endEdit(), while the edit control is still there to be
            // read.
            if (self)
                self->setData(cell, vork::RoleSourceValue, vork::Variant(static_cast<double>(edit->value())));
            if (host)
                host->endEdit(vork::CloseEditorAction::Commit);
        });
        return edit;
    }
    if (valueIdOf(index.column()) != 0) {
        auto* edit = new DoubleEdit(parent, entryNumber(*entry, valueIdOf(index.column())), align | wxTE_PROCESS_ENTER);
        edit->textCommitted.connect(edit, [self, cell, edit, host] {
            if (self)
                self->setData(cell, vork::RoleSourceValue, vork::Variant(edit->value()));
            if (host)
                host->endEdit(vork::CloseEditorAction::Commit);
        });
        return edit;
    }
    if (index.column() == GraphicColumn) {
        GraphicSourceInput* input = source();
        if (!input)
            return nullptr;
        auto* picker = new GraphicPickerLarge(parent);
        const std::pair<int, int> required = input->requiredSize();
        picker->requiredWidth = required.first;
        picker->requiredHeight = required.second;
        picker->preview()->setBackgroundSmartColour(SmartColour(5)); // the system colour "Window"
        if (!setup_ || setup_.get() != &entry->setup())
            return nullptr;
        picker->setSetup(setup_);
        vork::GuardedPtr<Graphic> current = graphicForRow(*entry);
        picker->selectByPath(current ? current->fileRef().path : vork::String());
        // The handler shares ownership of the entry, so the item stays valid for the picker even
        // if the table has moved to another group.
        SetupItemPtr held = entry;
        picker->sourcePicked.connect(picker, [self, held, picker, parent](const vork::GuardedPtr<GraphicSource>& source) {
            if (!self)
                return;
            GraphicSource* live = source.get();
            self->setGraphicForRow(*held, live ? live->graphicAt(0) : vork::GuardedPtr<Graphic>(), parent);
            // Read back instead of trusting the pick: after a cancelled resize the picker returns
            // to the graphic still assigned, and after an accepted one it shows the rescaled copy.
            vork::GuardedPtr<Graphic> now = self->graphicForRow(*held);
            picker->selectByPath(now ? now->fileRef().path : vork::String());
        });
        return picker;
    }
    return nullptr;
}

// --- renderer

GraphicSelectorRenderer::GraphicSelectorRenderer(GraphicSelectorModel* model)
    : model_(model)
{
}

void GraphicSelectorRenderer::paint(vork::gui::wx::GridCellPaintContext& c)
{
    GraphicSelectorModel* model = model_.get();
    prepareCellText(c);
    if (!model || !c.grid) {
        draw(c, wxBitmap());
        return;
    }
    // The grid may show a proxy whose rows differ from the model's, so the cell index is mapped
    // before entryAt() uses its row.
    vork::ModelIndex index = c.grid->index(c.row, c.column);
    if (vork::Model* shown = c.grid->model(); shown && shown != model)
        index = shown->mapToModel(index, model);
    SetupItemPtr entry = model->entryAt(index.row());
    if (index.column() != GraphicSelectorModel::GraphicColumn || !entry) {
        draw(c, wxBitmap());
        return;
    }
    // Draws the background alone, without bitmap or text, since drawGraphicCell() puts its own
    // thumbnail and summary on top.
    policy.bitmap = wxBitmap();
    policy.BasicGridCellRenderPolicy::drawBackground(c);
    c.dc.SetTextForeground(c.foreground);
    drawGraphicCell(c.dc, model->graphicForRow(*entry), c.cellRect);
}
