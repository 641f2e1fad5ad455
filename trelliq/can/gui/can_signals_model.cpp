/*
 * Each column of the received-signal tables is described by two records at the same index: a field
 * with its texts, icons and flags, and a ColumnInfo with its width sample, alignment and editor
 * factory. build() fills both lists for the normal or the OBDII table. The model keeps one
 * CanSetupSignal per channel and answers the grid from these records: createEditor calls the
 * column's factory, and the widget's signals write back, mostly through runEdit. runEdit marks the
 * edit as in progress, calls the setter, reports the cell as changed and may close the editor.
 */
#include "trelliq/can/gui/can_signals_model.h"

#include <algorithm>
#include <set>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_multiplex_spin_box.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/cell_editors.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/units.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

using vork::String;
using vork::gui::wx::streamText;

// Serves both the cell text and the combo box entries, so the two cannot differ. An unknown type
// gives an empty text.
vork::String dbcDataTypeText(std::uint8_t type)
{
    switch (type) {
    case kDbcSigned: return vork::translate("Signed Integer");
    case kDbcUnsigned: return vork::translate("Unsigned Integer");
    case kDbcFloat: return vork::translate("IEEE Float");
    case kDbcDouble: return vork::translate("IEEE Double");
    default: return String();
    }
}

// Knows rates 0 to 3, the same range that the Request Rate editor offers. A stored 4 would show as
// an empty cell.
vork::String requestRateText(std::uint8_t rate)
{
    switch (rate) {
    case 0: return vork::translate("Fast");
    case 1: return vork::translate("Medium");
    case 2: return vork::translate("Slow");
    case 3: return vork::translate("Very Slow");
    default: return String();
    }
}

namespace {

String byteOrderText(vork::CanEndian order)
{
    return order == vork::CanEndian::Big ? vork::translate("BE/Motorola") : vork::translate("LE/Intel");
}

} // namespace

// --- traits

const CanSignalsModelTraits::ColumnInfo* CanSignalsModelTraits::column(int column) const
{
    // The index is the position in the table, not the field's number. In the normal table number 7
    // is not used, so Scalar has number 8 but index 7. That table has 11 columns, so -1 and 11
    // both give null.
    return column >= 0 && column < static_cast<int>(info_.size()) ? &info_[static_cast<std::size_t>(column)] : nullptr;
}

std::vector<vork::String> CanSignalsModelTraits::widthSamples() const
{
    std::vector<vork::String> samples;
    for (const ColumnInfo& c : info_)
        samples.push_back(c.widthSample);
    return samples;
}

int CanSignalsModelTraits::alignmentOf(int column) const
{
    const ColumnInfo* c = this->column(column);
    // A negative alignment means that the column has no preference, and an unknown column is
    // treated the same way.
    return c && c->alignment >= 0 ? c->alignment : defaultAlignment;
}

// The common path for writing a cell from an editor. With commit false the editor stays open, as
// for a spin box that is still being stepped; with true it is closed, provided closeAfterCommit is
// set and there is a host.
void CanSignalsModelTraits::runEdit(const CanCellEditRequest& request, bool commit, const std::function<void()>& call)
{
    // Puts the flag back on every way out, exceptions included. It restores the earlier value
    // rather than false, so an edit nested in another one leaves the flag true for the outer one.
    // The flag is still set during the change notice and endEdit below.
    struct Restore
    {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore { editInProgress, editInProgress };
    editInProgress = true;
    call();
    // Sent after the setter has run, so that views reading the cell again get the new value.
    if (request.model)
        request.model->notifyDataChanged(vork::ModelSelection(request.index));
    if (commit && closeAfterCommit && request.host)
        request.host->endEdit(vork::CloseEditorAction::Commit);
}

void CanSignalsModelTraits::addSignalColumn(std::int32_t number, const char* helpId, const char* title)
{
    Field& f = addField(vork::translate(title));
    f.number = number;
    f.showsIcon = true;
    f.displayText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return s.name(); };
    f.altText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return s.description(); };
    f.icon = vork::Variant(signalIcon);
    f.stateIcon = vork::Variant(infoIcon);
    // Chosen per row on each query: a signal with a comment gets the info icon, one without gets
    // the plain icon.
    f.getters[vork::RoleIcon] = [this](const CanSetupSignal& s, const vork::ModelIndex&) {
        return vork::Variant(s.comment().empty() ? signalIcon : infoIcon);
    };
    ColumnInfo c;
    c.helpId = helpId;
    c.widthSample = "Long-ish Channel Name 12345678";
    c.editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        auto* edit = cangui::textEditor(r.parent, s.name(), r.alignment);
        // The handler holds its own copies of the signal and the request, because the model's rows
        // can be cleared or reassigned while the editor is open. It is mutable so that the setter
        // can be called on the copy.
        edit->textCommitted.connect(edit, [this, s, r](const String& text) mutable {
            runEdit(r, true, [&] { s.setName(text); });
        });
        return edit;
    };
    info_.push_back(c);
}

// Meant to run once per traits object, as each call appends columns. The icons are loaded first
// because addSignalColumn copies one into the field.
void CanSignalsModelTraits::build(Kind kind)
{
    signalIcon = vork::gui::wx::App::findThemedIcon("can-signal.png");
    infoIcon = vork::gui::wx::App::findThemedIcon("can-signal-info.png");
    if (kind == Normal) {
        addSignalColumn(0, "CanSignalsModel/Signal", "Signal");
        addNormalColumns();
        return;
    }
    addSignalColumn(12, "CanSignalsModel/OBDIISignal", "OBDII Signal");
    Field& f = addField(vork::translate("Request Rate"));
    f.number = 13;
    f.displayText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return requestRateText(s.requestRate()); };
    ColumnInfo c;
    c.helpId = "CanSignalsModel/OBDIIRequestRate";
    // The extra letter makes the sample a little wider than the title, here "Request RateX", so
    // the header text fits.
    c.widthSample = f.title + "X";
    c.editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        // Returning null means that no editor opens, which makes the cell read-only for protected
        // signals.
        if (s.isProtected())
            return nullptr;
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>(r.parent);
        for (std::uint8_t rate = 0; rate < 4; ++rate)
            box->appendItem(requestRateText(rate), rate);
        // The current rate is selected before the handler is connected, so merely opening the
        // editor writes nothing.
        box->selectByData(s.requestRate());
        box->valueSelected.connect(box, [this, s, r](std::uint8_t rate) mutable {
            runEdit(r, false, [&] { s.setRequestRate(rate); });
        });
        return box;
    };
    info_.push_back(c);
}

void CanSignalsModelTraits::addNormalColumns()
{
    // Wraps a getter so that a protected signal shows the placeholder instead of its value when
    // protectedShows is false. The getter is copied into the result, since the field goes on using
    // it long after this function has returned. Columns that set displayText directly bypass this.
    auto text = [this](std::function<String(const CanSetupSignal&)> get, bool protectedShows) {
        return [this, get, protectedShows](const CanSetupSignal& s, const vork::ModelIndex&) {
            return !protectedShows && s.isProtected() ? placeholder : get(s);
        };
    };
    // Appends the field and its ColumnInfo together, which keeps the two lists in step. The caller
    // then sets the editor through info_.back(), so this has to happen before the next column is
    // added. An empty sample falls back to the title plus one letter.
    auto add = [this](std::int32_t number, const char* title, bool translated, const char* helpId,
                   const String& sample, int alignment) -> Field& {
        Field& f = addField(translated ? vork::translate(title) : String(title));
        f.number = number;
        ColumnInfo c;
        c.helpId = helpId;
        c.widthSample = sample.empty() ? f.title + "X" : sample;
        c.alignment = alignment;
        info_.push_back(c);
        return f;
    };

    // ID
    Field& id = add(1, "ID", true, "CanSignalsModel/ID", "0x00000000XXX", 2);
    // idFormat is read each time the text is made, so a change of format needs a repaint but no
    // rebuilding of the columns.
    id.displayText = text([this](const CanSetupSignal& s) { return cangui::canIdText(s.canId(), idFormat); }, false);
    info_.back().editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) { return idEditor(s, r); };

    // Start Bit, Length
    struct BitColumn
    {
        std::int32_t number;
        const char* title;
        const char* helpId;
        int minimum;
        int maximum;
        bool start;
    };
    // A classic CAN frame carries 8 bytes, or 64 bits: the start bit therefore runs from 0 to 63
    // and the length from 1 to 64. The lambdas below copy what they need from b, because the list
    // exists only during the loop.
    for (const BitColumn& b : { BitColumn { 2, "Start Bit", "CanSignalsModel/StartBit", 0, 63, true },
             BitColumn { 3, "Length", "CanSignalsModel/Length", 1, 64, false } }) {
        Field& f = add(b.number, b.title, true, b.helpId, String(), -1);
        const bool start = b.start;
        f.displayText = text(
            [start](const CanSetupSignal& s) { return String::number(int(start ? s.startBit() : s.bitLength())); },
            false);
        info_.back().editor = [this, b](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
            if (s.isProtected())
                return nullptr;
            auto* spin = new vork::gui::wx::SpinBox(
                r.parent, b.minimum, b.maximum, b.start ? s.startBit() : s.bitLength());
            // Selects the old number, so that typing replaces it.
            spin->edit()->SelectAll();
            auto apply = [this, s, r, b](int value, bool commit) mutable {
                // Clamping comes before the narrowing to 8 bits. A start bit of 300 becomes 63;
                // without the clamp it would wrap to 44.
                const auto v = static_cast<std::uint8_t>(std::clamp(value, b.minimum, b.maximum));
                runEdit(r, commit, [&] {
                    if (b.start)
                        s.setStartBit(v);
                    else
                        s.setBitLength(v);
                });
            };
            // Each step of the value is written at once with the editor left open; entering the
            // value writes it again and may close the editor.
            spin->valueChanged.connect(spin, [apply](int v) mutable { apply(v, false); });
            spin->valueEntered.connect(spin, [apply](int v) mutable { apply(v, true); });
            return spin;
        };
    }

    // Value Type
    Field& type = add(4, "Value Type", true, "CanSignalsModel/ValueType", "Unsigned Integer", -1);
    type.displayText = text([](const CanSetupSignal& s) { return dbcDataTypeText(s.dbcDataType()); }, false);
    info_.back().editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        if (s.isProtected())
            return nullptr;
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>(r.parent);
        for (std::uint8_t t : { std::uint8_t(kDbcUnsigned), std::uint8_t(kDbcSigned), std::uint8_t(kDbcFloat),
                 std::uint8_t(kDbcDouble) })
            box->appendItem(dbcDataTypeText(t), t);
        // Selects by value, not by position, so the entries above can be reordered freely.
        box->selectByData(s.dbcDataType());
        box->valueSelected.connect(box, [this, s, r](std::uint8_t t) mutable {
            runEdit(r, false, [&] { s.setDbcDataType(t); });
        });
        return box;
    };

    // Byte Order
    Field& order = add(5, "Byte Order", true, "CanSignalsModel/ByteOrder", "Motorola BE", -1);
    order.displayText = text([](const CanSetupSignal& s) { return byteOrderText(s.byteOrder()); }, false);
    info_.back().editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        if (s.isProtected())
            return nullptr;
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<vork::CanEndian>(r.parent);
        // The combo box keeps its data as an integer, hence the casts here and in selectByData.
        // The selection handler gets the enum type back.
        box->appendItem(byteOrderText(vork::CanEndian::Big), static_cast<std::intptr_t>(vork::CanEndian::Big));
        box->appendItem(byteOrderText(vork::CanEndian::Little), static_cast<std::intptr_t>(vork::CanEndian::Little));
        box->selectByData(static_cast<std::intptr_t>(s.byteOrder()));
        box->valueSelected.connect(box, [this, s, r](vork::CanEndian e) mutable {
            runEdit(r, false, [&] { s.setByteOrder(e); });
        });
        return box;
    };

    // Multiplex
    Field& mux = add(6, "Multiplex", true, "CanSignalsModel/Multiplex", "Multiplexor 1234", -1);
    // Set without the text wrapper, so this column shows multiplexText() for protected signals
    // too, although its editor stays closed for them.
    mux.displayText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return s.multiplexText(); };
    mux.altText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return s.multiplexToolTip(); };
    info_.back().editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        if (s.isProtected())
            return nullptr;
        auto* box = new CanMultiplexSpinBox(r.parent);
        box->setMultiplexor(s.multiplexor());
        box->edit()->SelectAll();
        box->multiplexorChanged.connect(box, [this, s, r](const CanMultiplexor& m) mutable {
            runEdit(r, false, [&] { s.setMultiplexor(m.mode, m.index); });
            // Runs after runEdit has returned, so the new multiplexor is already stored and
            // editInProgress is back to its earlier value. owner may be null.
            if (owner)
                owner->forgetLayoutSignal();
        });
        // Only closes the editor, as multiplexorChanged writes the value. Unlike runEdit, it does
        // not look at closeAfterCommit.
        box->valueEntered.connect(box, [r] {
            if (r.host)
                r.host->endEdit(vork::CloseEditorAction::Commit);
        });
        return box;
    };

    // Scalar, Offset
    for (const bool scalar : { true, false }) {
        // One loop body serves both columns; the captured flag picks multiplier or offset for
        // display, editor and setter. Neither column tests for protection, so the editor opens for
        // protected signals as well.
        Field& f = scalar ? add(8, "Scalar", false, "CanSignalsModel/Scalar", "99999999", -1)
                          : add(9, "Offset", true, "CanSignalsModel/Offset", "99999999", -1);
        f.displayText = [scalar](const CanSetupSignal& s, const vork::ModelIndex&) {
            return streamText(scalar ? s.multiplier() : s.offset());
        };
        info_.back().editor = [this, scalar](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
            auto* edit = cangui::doubleEditor(r.parent, scalar ? s.multiplier() : s.offset(), r.alignment);
            edit->valueChanged.connect(edit, [this, s, r, scalar](double v) mutable {
                runEdit(r, true, [&] {
                    if (scalar)
                        s.setMultiplier(v);
                    else
                        s.setOffset(v);
                });
            });
            return edit;
        };
    }

    // Reciprocal: a check box toggled in place
    Field& recip = add(10, "Reciprocal", true, "CanSignalsModel/Reciprocal", String(), -1);
    recip.flags = vork::ItemCheckable;
    // The empty text leaves only the check box in the cell. No editor is set for this column, so
    // createEditor returns null and a toggle arrives through the setter below.
    recip.displayText = [](const CanSetupSignal&, const vork::ModelIndex&) { return String(); };
    recip.getters[vork::RoleCheckState] = [](const CanSetupSignal& s, const vork::ModelIndex&) {
        return vork::Variant(std::int32_t(s.isReciprocal() ? 1 : 0));
    };
    recip.setters[vork::RoleCheckState] = [this](CanSetupSignal& s, const vork::ModelIndex&, const vork::Variant& v) {
        bool ok = true;
        // A value that cannot be read as a bool counts as off, and the setter still reports
        // success.
        bool on = v.toBool(&ok);
        if (!ok)
            on = false;
        // Handles the flag in the same way as runEdit, which cannot be used here because a setter
        // receives no edit request.
        const bool saved = editInProgress;
        editInProgress = true;
        s.setReciprocal(on);
        editInProgress = saved;
        return true;
    };

    // Base Units
    Field& units = add(11, "Base Units", true, "CanSignalsModel/BaseUnits", "aaaaaaa:bbbbbb", -1);
    units.displayText = [](const CanSetupSignal& s, const vork::ModelIndex&) { return s.units().text(); };
    info_.back().editor = [this](CanSetupSignal& s, const CanCellEditRequest& r) -> wxWindow* {
        // Stays null when the signal has no channel, and the units editor is then created without
        // a catalogue.
        vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue;
        if (s.channel)
            catalogue = s.channel->getUnitCatalogue();
        auto* edit = cangui::unitsEditor(r.parent, s.units(), catalogue);
        edit->valueChanged.connect(edit, [this, s, r](const vork::UnitAndQuantity& units) mutable {
            runEdit(r, true, [&] { s.setUnits(units); });
        });
        return edit;
    };
}

wxWindow* CanSignalsModelTraits::idEditor(CanSetupSignal& s, const CanCellEditRequest& r)
{
    if (s.isProtected())
        return nullptr;
    // The ID editor can outlive a single edit: keptIdEdit and reusable are passed along, and
    // destroyEditor merely hides the widgets listed in reusable.
    AppCanIdEdit* edit = cangui::idCellEditor(keptIdEdit, reusable, r.parent, s.canId(), r.alignment, r.host);
    edit->idChanged.connect(edit, [this, s, r](std::uint32_t id) mutable {
        runEdit(r, false, [&] { s.setCanId(id); });
    });
    return edit;
}

// --- the models

ReceiveSignalsModel::ReceiveSignalsModel(CanSignalsModelTraits::Kind kind)
{
    // The columns are built in the constructor, so they exist before a grid can ask for them.
    traits().build(kind);
}

ReceiveSignalsModel::~ReceiveSignalsModel() = default;

CanSignalsModel::CanSignalsModel()
    : ReceiveSignalsModel(CanSignalsModelTraits::Normal)
{
}

ObdiiSignalsModel::ObdiiSignalsModel()
    : ReceiveSignalsModel(CanSignalsModelTraits::Obdii)
{
}

// Rows are matched by channel identity, not by content, so a signal copied before an edit still
// finds its row. A signal with a null channel matches the first row whose channel is null too.
int ReceiveSignalsModel::indexOf(const CanSetupSignal& signal) const
{
    const Channel* wanted = signal.channel.get();
    for (int row = 0; row < size(); ++row)
        if (at(row).channel.get() == wanted)
            return row;
    return -1;
}

bool ReceiveSignalsModel::differsFrom(const std::vector<vork::GuardedPtr<Channel>>& channels) const
{
    // Comparing the sizes first keeps the index below within range. Order counts as well: rows A,
    // B against channels B, A differ.
    if (static_cast<int>(channels.size()) != size())
        return true;
    for (int row = 0; row < size(); ++row)
        if (at(row).channel.get() != channels[static_cast<std::size_t>(row)].get())
            return true;
    return false;
}

void ReceiveSignalsModel::clearRows()
{
    // The count is taken before clearing because the notice names the old rows: five rows are
    // reported as 0 to 4. An empty model sends nothing, since the range 0 to -1 would make no
    // sense.
    const int n = size();
    elements_.clear();
    if (n > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, n - 1);
}

// Unlike clearRows, this sends no notice, so the caller has to tell the views. Rows follow the
// order of the channels, one for each entry.
void ReceiveSignalsModel::assignRows(const std::vector<vork::GuardedPtr<Channel>>& channels)
{
    elements_.clear();
    elements_.reserve(channels.size());
    for (const auto& channel : channels)
        elements_.emplace_back(channel);
}

std::vector<std::uint32_t> ReceiveSignalsModel::multiplexIndexes(vork::CanId id) const
{
    // The set drops duplicates and sorts: indexes 3, 1, 3 come back as 1, 3.
    std::set<std::uint32_t> indexes;
    for (const CanSetupSignal& s : elements_) {
        if (s.isEmpty() || s.canId() != id)
            continue;
        std::uint32_t index = 0;
        // The plain value is tried first and the protected one only if that is absent. A signal
        // with neither adds nothing, so the initial 0 is never mistaken for an index.
        if (s.sourceItem->getValueTP<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, &index)
            || s.sourceItem->getValueTP<std::uint32_t>(VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX, &index))
            indexes.insert(index);
    }
    return std::vector<std::uint32_t>(indexes.begin(), indexes.end());
}

vork::RCPtr<vork::gui::wx::IGridCellRenderer> ReceiveSignalsModel::cellRenderer()
{
    // Created on first use and then shared by later calls.
    if (!renderer_)
        renderer_ = vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new vork::ModelTraitsRenderer<ReceiveSignalsModel>(this));
    return renderer_;
}

std::uint32_t ReceiveSignalsModel::flags(const vork::ModelIndex& index) const
{
    if (!validRow(index.row()))
        return 0;
    const auto* f = traits().field(index.column());
    // The field's own flags are added to the plain ones; this is how Reciprocal cells become
    // checkable.
    return vork::ItemPlain | (f ? f->flags : 0);
}

// A null result means that the cell cannot be edited: the row or column is out of range, the
// column has no editor, or its factory declined, as several do for protected signals.
wxWindow* ReceiveSignalsModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    if (!validRow(index.row()))
        return nullptr;
    const CanSignalsModelTraits::ColumnInfo* column = traits().column(index.column());
    if (!column || !column->editor)
        return nullptr;
    CanCellEditRequest request;
    request.parent = parent;
    request.model = this;
    request.index = index;
    request.alignment = alignment;
    // A negative alignment from the caller is replaced by the column's own, so the editor's text
    // lines up with the cell's; for ID that is 2.
    if (request.alignment.horizontal < 0)
        request.alignment.horizontal = traits().alignmentOf(index.column());
    request.host = host;
    return column->editor(at(index.row()), request);
}

void ReceiveSignalsModel::destroyEditor(wxWindow* editor, vork::Model* model, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    // Editors kept for reuse are recognised by address and only hidden, so that the next edit can
    // show them again. All others take the base class's path.
    for (const auto& kept : traits().reusable)
        if (kept.get() == editor) {
            editor->Hide();
            return;
        }
    ModelEditorFactory::destroyEditor(editor, model, index, alignment, host);
}

void ReceiveSignalsModel::sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode)
{
    // Without a source model the rows are read from this model itself.
    cangui::sortByText(source ? *source : *this, rowMap, column, static_cast<int>(mode));
}
