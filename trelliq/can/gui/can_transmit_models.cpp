/*
 * Defines the columns, cell editors and row handling of two editable tables. Each traits
 * constructor adds a field per column and, in step with it, a width sample, a help id and an
 * editor function. The list model picks the editor function by column number; the editor's
 * handlers then write to a copied row handle through runCommit, which redraws the cell and may end
 * the edit. The shared committing flag lets an observer tell the table's own edits from outside
 * changes.
 */
#include "trelliq/can/gui/can_transmit_models.h"

#include <type_traits>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/cell_editors.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/can/rate_codes.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/units.h"
#include "vork/base/format.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

using vork::String;
using vork::translate;

// The sequence matters only for how the list is shown: the editor selects and stores by code, not
// by position. A code left out here cannot be picked, though a row may still hold it.
const std::vector<std::uint16_t>& transmitTypeEditorOrder()
{
    static const std::vector<std::uint16_t> order = { 35, 11, 10, 6, 7, 8, 9, 2, 3, 4, 5, 19, 20, 21, 22, 0, 33, 1,
        34, 12, 13, 14, 15, 16, 39, 40, 41, 36, 37, 38, 42, 17, 18, 43 };
    return order;
}

template <class Row>
void CanTransmitTraitsBase<Row>::runCommit(
    const CanTransmitEditRequest& request, bool close, const std::function<void()>& call)
{
    // The flag covers the setter, the redraw and the end of the edit, so whatever these trigger
    // synchronously sees committing as true. It is dropped on every way out of the function.
    cangui::FlagScope flag(committing);
    call();
    // The cell is announced after the setter, so a redraw reads the new value, and before endEdit,
    // which may dispose of the editor.
    if (request.model)
        request.model->notifyDataChanged(vork::ModelSelection(request.index));
    if (close && closeAfterCommit && request.host)
        request.host->endEdit(vork::CloseEditorAction::Commit);
}

// --- messages

CanTransmitModelTraits::CanTransmitModelTraits()
{
    // Adds one entry to each parallel list, so a column has the same number in all of them.
    // editors.back() therefore means the column just added, and must be assigned before the next
    // call. An editor left empty makes createEditor return null for that column.
    auto column = [this](const String& title, const char* helpId, const String& sample) -> Field& {
        Field& f = this->addField(title);
        samples.push_back(sample);
        helpIds.push_back(helpId);
        editors.emplace_back();
        return f;
    };

    // This column has no editor function: its value is read and written through the check state
    // role, and its text stays empty.
    Field& tx = column(translate("Tx"), "CanTransmitModel/Enable", "XX");
    tx.flags = vork::ItemCheckable;
    tx.displayText = [](const CanTransmitMsg&, const vork::ModelIndex&) { return String(); };
    tx.getters[vork::RoleCheckState] = [](const CanTransmitMsg& m, const vork::ModelIndex&) {
        return vork::Variant(std::int32_t(m.isEnabled() ? 1 : 0));
    };
    tx.setters[vork::RoleCheckState] = [this](CanTransmitMsg& m, const vork::ModelIndex&, const vork::Variant& v) {
        cangui::FlagScope flag(committing);
        bool ok = true;
        // A value that does not convert to a bool counts as off.
        const bool on = v.toBool(&ok);
        m.setEnabled(ok && on);
        return true;
    };

    Field& name = column(translate("Message"), "CanTransmitModel/Message", translate("Long-ish Channel Name 12345678"));
    name.displayText = [](const CanTransmitMsg& m, const vork::ModelIndex&) { return m.name(); };
    editors.back() = [this](CanTransmitMsg& m, const CanTransmitEditRequest& r) -> wxWindow* {
        auto* edit = cangui::textEditor(r.parent, m.name(), r.alignment);
        // The handler captures the row handle and the request by value, as it runs long after this
        // function has returned and the rows may have been replaced by then. The channel is
        // checked again on commit because it may have gone while the editor was open.
        edit->textCommitted.connect(edit, [this, m, r](const String& text) {
            runCommit(r, true, [&] {
                if (Channel* c = m.channel.get())
                    c->setName(text);
            });
        });
        return edit;
    };

    Field& rate = column(translate("Rate"), "CanTransmitModel/Rate", "9999 Hz");
    rate.displayText = [](const CanTransmitMsg& m, const vork::ModelIndex&) { return rateCodeText(m.rate()); };
    editors.back() = [this](CanTransmitMsg& m, const CanTransmitEditRequest& r) -> wxWindow* {
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>(r.parent);
        // Only codes 3 to 9 are offered, and the labels come from the same function as the cell
        // text.
        for (std::uint8_t code = 3; code <= 9; ++code)
            box->appendItem(rateCodeText(code), code);
        box->selectByData(m.rate());
        box->valueSelected.connect(box, [this, m, r](std::uint8_t code) mutable {
            // Picking a rate stores it at once but leaves the editor open, since close is false.
            runCommit(r, false, [&] { m.setRate(code); });
        });
        return box;
    };

    Field& id = column(translate("ID"), "CanTransmitModel/ID", "0x00000000XXX");
    id.displayText = [this](const CanTransmitMsg& m, const vork::ModelIndex&) {
        return cangui::canIdText(m.canId(), idFormat);
    };
    editors.back() = [this](CanTransmitMsg& m, const CanTransmitEditRequest& r) { return idEditor(m, r); };

    Field& length = column(translate("Length"), "CanTransmitModel/Length", "LENGTH");
    length.displayText = [](const CanTransmitMsg& m, const vork::ModelIndex&) {
        return String::number(static_cast<unsigned>(m.length()));
    };
    editors.back() = [this](CanTransmitMsg& m, const CanTransmitEditRequest& r) -> wxWindow* {
        auto* spin = new vork::gui::wx::SpinBox(r.parent, 0, 8, m.length());
        spin->edit()->SelectAll();
        // Each step of the value is stored with the editor left open; an entered value, handled
        // below, is stored and then closes it.
        spin->valueChanged.connect(spin, [this, m, r](int v) mutable {
            runCommit(r, false, [&] { m.setLength(static_cast<std::uint8_t>(v)); });
        });
        spin->valueEntered.connect(spin, [this, m, r](int v) mutable {
            runCommit(r, true, [&] { m.setLength(static_cast<std::uint8_t>(v)); });
        });
        return spin;
    };
}

// Keeps one id editor alive between edits. When the kept one has the same parent it is loaded with
// the new row's id and shown again; otherwise a new one is made. The model's destroyEditor hides
// the kept editor where it would pass others on to the base class.
wxWindow* CanTransmitModelTraits::idEditor(CanTransmitMsg& m, const CanTransmitEditRequest& r)
{
    AppCanIdEdit* edit = keptIdEdit.get();
    if (edit && edit->GetParent() == r.parent) {
        // The old handlers hold the previously edited message. They go before setCanId, so that
        // neither this call nor later typing can write to that message.
        edit->idChanged.disconnect(edit);
        edit->idEntered.disconnect(edit);
        edit->setCanId(m.canId());
        edit->Show();
    } else {
        edit = new AppCanIdEdit(r.parent, m.canId(), wxBORDER_NONE | (r.alignment.horizontal == 1 ? wxTE_CENTRE : 0));
        // Only the first editor is kept and listed in created. One made for another parent while
        // the kept one still exists is not listed, so keepsEditor says no and it is destroyed in
        // the usual way.
        if (!keptIdEdit) {
            keptIdEdit = vork::GuardedPtr<AppCanIdEdit>(edit);
            created.emplace_back(edit);
        }
    }
    // The id is stored on each change while the editor stays open, so idEntered below has nothing
    // left to write and just ends the edit, whatever closeAfterCommit says.
    edit->idChanged.connect(edit, [this, m, r](std::uint32_t id) mutable {
        runCommit(r, false, [&] { m.setCanId(id); });
    });
    edit->idEntered.connect(edit, [r] {
        if (r.host)
            r.host->endEdit(vork::CloseEditorAction::Commit);
    });
    return edit;
}

// --- signals

CanTransmitSignalsModelTraits::CanTransmitSignalsModelTraits()
{
    auto column = [this](const String& title, const char* helpId, const String& sample) -> Field& {
        Field& f = this->addField(title);
        // With no sample given, the column is sized by its title plus one letter, as for Position.
        samples.push_back(sample.empty() ? title + "X" : sample);
        helpIds.push_back(helpId);
        editors.emplace_back();
        return f;
    };

    Field& channel = column(translate("Channel"), "CanTransmitSignalsModel/channel",
        translate("Long-ish Channel Name 12345678"));
    channel.showsIcon = true;
    channel.displayText = [](const CanTransmitSignal& s, const vork::ModelIndex&) { return s.sourceName(); };
    // The icon is read from the traits on each call, so it can be set after the columns are built,
    // as the model's constructor does.
    channel.getters[vork::RoleIcon] = [this](const CanTransmitSignal&, const vork::ModelIndex&) {
        return vork::Variant(rowIcon);
    };
    editors.back() = [this](CanTransmitSignal& s, const CanTransmitEditRequest& r) -> wxWindow* {
        auto* picker = new ChannelPicker(r.parent, ChannelPicker::HideNone, vork::gui::wx::themedBorder(wxBORDER_THEME));
        // Without a setup there is no channel list and the picker keeps its own default. The list
        // is set before the current channel is chosen.
        if (channels)
            picker->setModel(channels);
        picker->setChannel(s.sourceChannel());
        picker->channelChanged.connect(picker, [this, s, r](const vork::GuardedPtr<Channel>& picked) mutable {
            runCommit(r, false, [&] { s.setSourceChannel(picked); });
        });
        return picker;
    };

    Field& type = column(translate("Type"), "CanTransmitSignalsModel/type", "Minutes and Seconds BE");
    type.displayText = [](const CanTransmitSignal& s, const vork::ModelIndex&) { return transmitTypeName(s.type()); };
    editors.back() = [this](CanTransmitSignal& s, const CanTransmitEditRequest& r) -> wxWindow* {
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<std::uint16_t>(r.parent);
        for (std::uint16_t code : transmitTypeEditorOrder())
            box->appendItem(transmitTypeName(code), code);
        box->selectByData(s.type());
        box->valueSelected.connect(box, [this, s, r](std::uint16_t code) mutable {
            runCommit(r, false, [&] { s.setType(code); });
        });
        return box;
    };

    Field& position = column(translate("Position"), "CanTransmitSignalsModel/position", String());
    position.displayText = [](const CanTransmitSignal& s, const vork::ModelIndex&) {
        return String::number(static_cast<unsigned>(s.bytePosition()));
    };
    editors.back() = [this](CanTransmitSignal& s, const CanTransmitEditRequest& r) -> wxWindow* {
        // 0xFFFF is the largest number that survives the cast to uint16_t in the handler below.
        auto* edit = cangui::uintEditor(r.parent, s.bytePosition(), 0xFFFF, 0, 10, r.alignment);
        edit->valueChanged.connect(edit, [this, s, r](unsigned long long v) mutable {
            runCommit(r, true, [&] { s.setBytePosition(static_cast<std::uint16_t>(static_cast<int>(v))); });
        });
        return edit;
    };

    // Scalar and Offset differ only in title and in the property they use, so one loop builds
    // both. The lambdas copy the loop variable, which no longer exists when they run.
    for (const bool scalar : { true, false }) {
        Field& f = scalar ? column(String("Scalar"), "CanTransmitSignalsModel/Scalar", "99999999999")
                          : column(translate("Offset"), "CanTransmitSignalsModel/Offset", "99999999999");
        f.displayText = [scalar](const CanTransmitSignal& s, const vork::ModelIndex&) {
            return vork::gui::wx::streamText(scalar ? s.multiplier() : s.offset());
        };
        editors.back() = [this, scalar](CanTransmitSignal& s, const CanTransmitEditRequest& r) -> wxWindow* {
            auto* edit = cangui::doubleEditor(r.parent, scalar ? s.multiplier() : s.offset(), r.alignment);
            edit->valueChanged.connect(edit, [this, s, r, scalar](double v) mutable {
                runCommit(r, true, [&] {
                    if (scalar)
                        s.setMultiplier(v);
                    else
                        s.setOffset(v);
                });
            });
            return edit;
        };
    }

    Field& units = column(translate("Units"), "CanTransmitSignalsModel/Units", "aaaaaaa:bbbbbb");
    units.displayText = [](const CanTransmitSignal& s, const vork::ModelIndex&) { return s.units().text(); };
    editors.back() = [this](CanTransmitSignal& s, const CanTransmitEditRequest& r) -> wxWindow* {
        // The catalogue comes from the source channel, so it stays empty when the signal has none.
        vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue;
        if (Channel* source = s.sourceChannel().get())
            catalogue = source->getUnitCatalogue();
        auto* edit = cangui::unitsEditor(r.parent, s.units(), catalogue);
        edit->valueChanged.connect(edit, [this, s, r](const vork::UnitAndQuantity& units) mutable {
            runCommit(r, true, [&] { s.setUnits(units); });
        });
        return edit;
    };
}

// --- the list models

template <class Row, class Traits> const void* CanTransmitListModel<Row, Traits>::identity(const Row& row)
{
    // Rows are compared by the address of the object behind the handle, not by value. Two handles
    // to one item are the same row even after its name, rate or type has changed, and a handle
    // whose object is gone yields null.
    if constexpr (std::is_same_v<Row, CanTransmitMsg>)
        return row.channel.get();
    else
        return row.item.get();
}

template <class Row, class Traits> bool CanTransmitListModel<Row, Traits>::replaceRows(const std::vector<Row>& rows)
{
    // Rows are compared position by position, so the same items in another order count as a
    // change. When nothing differs the old rows stay and nothing is announced; a caller that
    // expects changed values must call reset() itself, as the tab's reloadSignals does.
    bool same = static_cast<int>(rows.size()) == this->size();
    for (int i = 0; same && i < this->size(); ++i)
        same = identity(this->at(i)) == identity(rows[static_cast<std::size_t>(i)]);
    if (same)
        return false;
    const int n = this->size();
    // The rows are emptied before the removal is announced, and filled before the insertion is, so
    // a listener that asks for the size gets the new state each time. Empty ranges are not
    // announced: with no rows the last index would be -1.
    this->elements_.clear();
    if (n > 0)
        this->notifyRowsRemoved(vork::ModelIndex(), 0, n - 1);
    this->elements_ = rows;
    if (!rows.empty())
        this->notifyRowsInserted(vork::ModelIndex(), 0, static_cast<int>(rows.size()) - 1);
    this->reset();
    return true;
}

template <class Row, class Traits> int CanTransmitListModel<Row, Traits>::indexOf(const Row& row) const
{
    const void* wanted = identity(row);
    // An empty handle has no identity. Without this test it would match the first row whose item
    // is gone.
    if (!wanted)
        return -1;
    for (int i = 0; i < this->size(); ++i)
        if (identity(this->at(i)) == wanted)
            return i;
    return -1;
}

template <class Row, class Traits>
vork::RCPtr<vork::gui::wx::IGridCellRenderer> CanTransmitListModel<Row, Traits>::cellRenderer()
{
    // Made on first use and then shared by later callers. The renderer is built on this model's
    // address, so it belongs to this model alone.
    if (!renderer_)
        renderer_ = vork::RCPtr<vork::gui::wx::IGridCellRenderer>(
            new vork::ModelTraitsRenderer<CanTransmitListModel<Row, Traits>>(this));
    return renderer_;
}

template <class Row, class Traits>
std::uint32_t CanTransmitListModel<Row, Traits>::flags(const vork::ModelIndex& index) const
{
    if (!this->validRow(index.row()))
        return 0;
    const auto* f = this->traits().field(index.column());
    // A cell has the plain flags plus those of its column, such as the check box of Tx. A column
    // without a field adds nothing.
    return vork::ItemPlain | (f ? f->flags : 0);
}

template <class Row, class Traits>
wxWindow* CanTransmitListModel<Row, Traits>::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    const int column = index.column();
    auto& editors = this->traits().editors;
    // An unknown row or column, or a column without an editor function, gives null and so no
    // editor.
    if (!this->validRow(index.row()) || column < 0 || column >= static_cast<int>(editors.size())
        || !editors[static_cast<std::size_t>(column)])
        return nullptr;
    CanTransmitEditRequest request;
    request.parent = parent;
    request.model = this;
    request.index = index;
    request.alignment = alignment;
    // A negative alignment means none was chosen; it becomes 0 so that the editor functions get a
    // definite value.
    if (request.alignment.horizontal < 0)
        request.alignment.horizontal = 0;
    request.host = host;
    // The function gets a reference to the stored row, which is valid only during the call; its
    // handlers must copy the handle.
    return editors[static_cast<std::size_t>(column)](this->at(index.row()), request);
}

template <class Row, class Traits>
void CanTransmitListModel<Row, Traits>::destroyEditor(wxWindow* editor, vork::Model* model,
    const vork::ModelIndex& index, const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    // A kept editor is only hidden, so that idEditor can show it again for the next cell.
    if (keepsEditor(editor)) {
        editor->Hide();
        return;
    }
    ModelEditorFactory::destroyEditor(editor, model, index, alignment, host);
}

template <class Row, class Traits>
void CanTransmitListModel<Row, Traits>::sort(vork::Model* source, vork::ModelRowMap& rowMap, int column,
    vork::ModelSortMode mode)
{
    // Sorts by the texts of the given source, or of this model when there is none.
    cangui::sortByText(source ? *source : *this, rowMap, column, static_cast<int>(mode));
}

// The template bodies are in this file and the header declares these four instances extern, so
// another row type needs a line in both places.
template class CanTransmitTraitsBase<CanTransmitMsg>;
template class CanTransmitTraitsBase<CanTransmitSignal>;
template class CanTransmitListModel<CanTransmitMsg, CanTransmitModelTraits>;
template class CanTransmitListModel<CanTransmitSignal, CanTransmitSignalsModelTraits>;

CanTransmitModel::CanTransmitModel() = default;
CanTransmitModel::~CanTransmitModel() = default;

bool CanTransmitModel::keepsEditor(wxWindow* editor) const
{
    // The entries are weak references, so one whose window has been destroyed no longer points at
    // it.
    for (const auto& kept : traits().created)
        if (kept.get() == editor)
            return true;
    return false;
}

CanTransmitSignalsModel::CanTransmitSignalsModel()
{
    traits().rowIcon = vork::gui::wx::App::findThemedIcon("can-signal.png");
    traits().infoIcon = vork::gui::wx::App::findThemedIcon("can-signal-info.png");
}

CanTransmitSignalsModel::~CanTransmitSignalsModel() = default;

void CanTransmitSignalsModel::setSetup(Setup* setup)
{
    // Without a setup the list is empty: the channel editor then gets no model, and the tab's
    // addSignal opens no dialog.
    traits().channels = setup ? vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(5120))
                              : vork::RefCountedGuardedPtr<ChannelFilterModel>();
}
