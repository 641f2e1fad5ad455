/*
 * Builds the cells and in-place editors of a request grid from four parallel per-column lists: the
 * fields, samples, alignments and editor functions that the traits constructor fills in step. The
 * model's createEditor picks the editor function by column and hands it a Request. The editor's
 * signal handlers later pass their write to runEdit, which changes the item, tells the model and
 * may end the edit. The cell texts are read from the items again through the displayText
 * functions. Rows are identified by their channel pointer, both when searching and when the row
 * list is replaced.
 */
#include "trelliq/can/gui/can_request_model.h"

#include <wx/sizer.h>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/cell_editors.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/common/product.h"
#include "trelliq/setup/channel.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

using vork::FormatArgs;
using vork::String;
using vork::translate;

namespace {

// Keeps the low eight bits and pads to two digits, so 5 gives "0x05".
String byteText(std::uint64_t byte)
{
    return String("0x") + String::number(static_cast<unsigned>(byte & 0xFF), 16).padded(2, L'0');
}

/// Hexadecimal digits with an optional "0x"; false when they do not read.
bool readHexByte(const String& text, unsigned& out)
{
    String digits = text.trimmed();
    if (digits.startsWith("0x") || digits.startsWith("0X"))
        digits = digits.mid(2);
    // Catches blank input and a bare "0x", which has no digits left once the prefix is cut.
    if (digits.empty())
        return false;
    bool ok = true;
    const unsigned v = digits.toUInt(&ok, 16);
    // The range check follows the parse, so "1F" gives 31 while "100" reads as 256 and is refused.
    // out keeps its old value on every failure.
    if (!ok || v > 0xFF)
        return false;
    out = v;
    return true;
}

} // namespace

// --- traits

std::vector<CanRequestModelTraits::Choice> CanRequestModelTraits::whenChoices()
{
    // The values double as the data of the When editor: a rate in milliseconds, 0 for start-up
    // only, and -1 as a marker that opens the id question and is never written as a rate.
    std::vector<Choice> choices { { translate("Startup Only"), 0 } };
    for (int ms : { 20, 50, 100, 500, 1000 })
        choices.push_back({ FormatArgs(translate("Every %0ms")).argInt(ms).str(), ms });
    choices.push_back({ translate("Respond To..."), -1 });
    return choices;
}

String CanRequestModelTraits::whenText(const CanRequestItem& item) const
{
    // A respond-to id takes precedence, so the rate is not looked at while one is set. A rate
    // outside the offered choices still shows, for example 200 as "Every 200ms".
    if (item.hasRespondTo())
        return FormatArgs(translate("Rsp: %0")).arg(cangui::canIdText(item.respondToId(), idFormat)).str();
    const std::uint16_t rate = item.rate();
    if (rate == 0)
        return translate("Startup Only");
    return FormatArgs(translate("Every %0ms")).argNumber(static_cast<unsigned>(rate)).str();
}

std::vector<String> CanRequestModelTraits::widthSamples() const
{
    return samples;
}

// The order matters: the write comes first so that views told of the change read the new value,
// and the editor is ended last. With close false the editor stays open for further changes;
// closeAfterCommit can also keep it open when close is true.
void CanRequestModelTraits::runEdit(const Request& request, bool close, const std::function<void()>& call)
{
    cangui::FlagScope flag(updating);
    call();
    if (request.model)
        request.model->notifyDataChanged(vork::ModelSelection(request.index));
    if (close && closeAfterCommit && request.host)
        request.host->endEdit(vork::CloseEditorAction::Commit);
}

// The functions stored here capture this, so they belong to this very object: a copy of the traits
// would still call into the original.
CanRequestModelTraits::CanRequestModelTraits()
{
    askRespondTo = [](wxWindow* parent, std::uint32_t id) { return RespondToDialog::ask(parent, id); };
    // Adds one entry to each parallel list. The empty editor slot is filled right afterwards
    // through editors.back(), so that assignment must come before the next column is added.
    auto column = [this](const char* title, const String& sample, int alignment) -> Field& {
        Field& f = addField(translate(title));
        samples.push_back(sample.empty() ? f.title + "X" : sample);
        alignments.push_back(alignment);
        editors.emplace_back();
        return f;
    };

    // Name
    Field& name = column("Name", "Longish Channel Name", -1);
    name.showsIcon = true;
    name.displayText = [](const CanRequestItem& r, const vork::ModelIndex&) { return r.name(); };
    name.getters[vork::RoleIcon] = [this](const CanRequestItem&, const vork::ModelIndex&) {
        return vork::Variant(rowIcon);
    };
    editors.back() = [this](CanRequestItem& item, const Request& r) -> wxWindow* {
        auto* edit = cangui::textEditor(r.parent, item.name(), r.alignment);
        // The handler keeps its own copy of the item, because the reference points into the
        // model's rows and replaceRows may clear them while the editor is alive. The copy still
        // names the same channel.
        edit->textCommitted.connect(edit, [this, item, r](const String& text) {
            runEdit(r, true, [&] {
                if (Channel* c = item.channel.get())
                    c->setName(text);
            });
        });
        return edit;
    };

    // When
    Field& when = column("When", "Rsp: 0x00000000XXX", -1);
    when.displayText = [this](const CanRequestItem& r, const vork::ModelIndex&) { return whenText(r); };
    editors.back() = [this](CanRequestItem& item, const Request& r) -> wxWindow* {
        auto* box = new vork::gui::wx::DataBoundComboBoxBase<int>(r.parent);
        for (const Choice& c : whenChoices())
            box->appendItem(c.text, c.value);
        // -2 is the value of no entry; -1 would be that of "Respond To...", which stands for the
        // question and not for a current state.
        box->selectByData(item.hasRespondTo() ? -2 : static_cast<int>(item.rate()));
        box->valueSelected.connect(box, [this, item, r](int value) mutable {
            if (value == -1) {
                // The question starts from the present respond-to id, or from 0 when there is
                // none. A cancelled answer writes nothing, yet the edit is ended either way,
                // regardless of closeAfterCommit.
                const auto answer = askRespondTo(r.parent, item.hasRespondTo() ? item.respondToId() : 0);
                if (answer.first)
                    runEdit(r, false, [&] { item.setRespondTo(answer.second); });
                if (r.host)
                    r.host->endEdit(vork::CloseEditorAction::Commit);
                return;
            }
            runEdit(r, false, [&] { item.setRate(static_cast<std::uint16_t>(value)); });
        });
        return box;
    };

    // ID
    Field& id = column("ID", "0x00000000XXX", 2);
    id.displayText = [this](const CanRequestItem& r, const vork::ModelIndex&) {
        return cangui::canIdText(r.canId(), idFormat);
    };
    editors.back() = [this](CanRequestItem& item, const Request& r) { return idEditor(item, r); };

    // Length
    column("Length", String(), -1).displayText = [](const CanRequestItem& r, const vork::ModelIndex&) {
        return String::number(static_cast<unsigned>(r.length()));
    };
    editors.back() = [this](CanRequestItem& item, const Request& r) -> wxWindow* {
        // The upper limit of 8 matches the eight byte columns.
        auto* spin = new vork::gui::wx::SpinBox(r.parent, 0, 8, item.length());
        spin->edit()->SelectAll();
        // Every step is written at once with the editor left open; an entered value goes through
        // the handler below, which may also end the edit.
        spin->valueChanged.connect(spin, [this, item, r](int v) mutable {
            runEdit(r, false, [&] { item.setLength(static_cast<std::uint8_t>(v)); });
        });
        spin->valueEntered.connect(spin, [this, item, r](int v) mutable {
            runEdit(r, true, [&] { item.setLength(static_cast<std::uint8_t>(v)); });
        });
        return spin;
    };

    // Bytes 0 to 7
    for (int i = 0; i < 8; ++i) {
        // The title is already translated and numbered here, while the column helper translates a
        // fixed text. The loop therefore has to extend all the parallel lists itself.
        const String title = FormatArgs(translate("Byte %0")).argInt(i).str();
        Field& f = addField(title);
        samples.push_back(title + "X");
        alignments.push_back(-1);
        f.displayText = [i](const CanRequestItem& r, const vork::ModelIndex&) { return byteText(r.byteAt(i)); };
        editors.push_back([this, i](CanRequestItem& item, const Request& r) -> wxWindow* {
            auto* edit = cangui::uintEditor(r.parent, item.byteAt(i) & 0xFF, 0xFF, 2, 16, r.alignment);
            edit->editingFinished.connect(edit, [this, item, r, i](const String& text) mutable {
                unsigned v = 0;
                // Unreadable text leaves the byte as it was and does not end the edit from here.
                if (!readHexByte(text, v))
                    return;
                runEdit(r, true, [&] { item.setByteAt(i, static_cast<std::uint8_t>(v)); });
            });
            return edit;
        });
    }
}

wxWindow* CanRequestModelTraits::idEditor(CanRequestItem& item, const Request& r)
{
    AppCanIdEdit* edit = cangui::idCellEditor(keptIdEdit, reusable, r.parent, item.canId(), r.alignment, r.host);
    edit->idChanged.connect(edit, [this, item, r](std::uint32_t id) mutable {
        runEdit(r, false, [&] { item.setCanId(id); });
    });
    return edit;
}

// --- the model

CanRequestModel::CanRequestModel()
{
    traits().rowIcon = vork::gui::wx::App::findThemedIcon("can-signal.png");
}

CanRequestModel::~CanRequestModel() = default;

// Compares channel pointers, so an item whose id or rate differs still finds its row.
int CanRequestModel::indexOf(const CanRequestItem& item) const
{
    for (int row = 0; row < size(); ++row)
        if (at(row).channel.get() == item.channel.get())
            return row;
    return -1;
}

bool CanRequestModel::replaceRows(const std::vector<CanRequestItem>& items)
{
    // Equal length and the same channels in the same order count as unchanged: A, B against B, A
    // is a replacement, whereas a new id on the same channel is not, and sends no notification
    // from here.
    bool same = static_cast<int>(items.size()) == size();
    for (int row = 0; same && row < size(); ++row)
        same = at(row).channel.get() == items[static_cast<std::size_t>(row)].channel.get();
    if (same)
        return false;
    const int n = size();
    elements_.clear();
    // Row ranges include their last row, so three rows are reported as 0 to 2. An empty list is
    // skipped, as it would give the range 0 to -1.
    if (n > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, n - 1);
    elements_ = items;
    if (!items.empty())
        notifyRowsInserted(vork::ModelIndex(), 0, static_cast<int>(items.size()) - 1);
    reset();
    return true;
}

vork::RCPtr<vork::gui::wx::IGridCellRenderer> CanRequestModel::cellRenderer()
{
    // Created on the first call and then shared by later ones.
    if (!renderer_)
        renderer_ = vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new vork::ModelTraitsRenderer<CanRequestModel>(this));
    return renderer_;
}

std::uint32_t CanRequestModel::flags(const vork::ModelIndex& index) const
{
    return validRow(index.row()) ? static_cast<std::uint32_t>(vork::ItemPlain) : 0u;
}

wxWindow* CanRequestModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    const int column = index.column();
    if (!validRow(index.row()) || column < 0 || column >= static_cast<int>(traits().editors.size()))
        return nullptr;
    CanRequestModelTraits::Request request;
    request.parent = parent;
    // Edits notify this model, whichever model the grid passed in.
    request.model = this;
    request.index = index;
    request.alignment = alignment;
    // A column's own alignment replaces the horizontal one that was passed in, and -1 becomes 0:
    // the ID editor gets 2, the Name editor 0. The other alignment settings pass through.
    const int own = traits().alignments[static_cast<std::size_t>(column)];
    request.alignment.horizontal = own >= 0 ? own : 0;
    request.host = host;
    return traits().editors[static_cast<std::size_t>(column)](at(index.row()), request);
}

void CanRequestModel::destroyEditor(wxWindow* editor, vork::Model* model, const vork::ModelIndex& index,
    const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    // Editors listed as reusable are only hidden, so they can be shown again for another cell; the
    // rest go to the base class. A weak reference turns null when its window is destroyed, so a
    // stale entry cannot match a live editor.
    for (const auto& kept : traits().reusable)
        if (kept.get() == editor) {
            editor->Hide();
            return;
        }
    ModelEditorFactory::destroyEditor(editor, model, index, alignment, host);
}

void CanRequestModel::sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode)
{
    // Without a source model the rows of this one are sorted.
    cangui::sortByText(source ? *source : *this, rowMap, column, static_cast<int>(mode));
}

// --- the respond-to question

RespondToDialog::RespondToDialog(wxWindow* parent, std::uint32_t id)
    : Dialog(parent, String(product::kFullName), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    using namespace vork::gui::wx;
    auto* label = new Label(this, translate("Enter a CAN ID to respond to:"));
    edit_ = new AppCanIdEdit(this, id, themedBorder(wxBORDER_THEME));
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);
    const int gap = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(cancel, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label, 0, wxEXPAND | wxALL, gap);
    column->Add(edit_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(column);
    edit_->edit()->SetFocus();
    edit_->edit()->SelectAll();
    // Entering an id in the field sends the same button event as OK, so both ways of confirming
    // close the dialog along one path.
    edit_->idEntered.connect(this, [this] {
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        runGuarded(event);
    });
}

std::pair<bool, std::uint32_t> RespondToDialog::ask(wxWindow* parent, std::uint32_t id)
{
    RespondToDialog dialog(parent, id);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The id is read while the dialog still exists, and it is filled in after a cancel too, so
    // callers must test the first value before using it.
    return { ok, dialog.edit()->canId() };
}
