/*
 * Draws colour map presets as strips and lets the user choose a map through a compact row and a
 * modal dialog. The row and the dialog each hold their own ColourMap and pass it to a
 * ColourGradientPanel, which uses just the preset. The row's button opens the dialog on a copy of
 * the map; the dialog updates its copy at each change of a control, so the row can read the result
 * as soon as OK closes it. Only a confirmed and different map is taken over and signalled; setting
 * a map from code signals nothing from the row.
 */
#include "trelliq/gauges/colour_map_picker.h"

#include <algorithm>
#include <vector>

#include "trelliq/common/help_ids.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

using vork::gui::wx::setWindowHelp;

/// Registers the program's help ids (they are made with the table on first use).
void ensureHelpIds()
{
    (void)trelliq_help::helpIds();
}

} // namespace

// ---- strip

ColourGradientPanel::ColourGradientPanel(wxWindow* parent, long style)
    : Panel(parent, style, "gradient")
{
    // The range stays 0 to 1 whatever the map says, because drawStrip asks for colours by the
    // fraction of the width.
    gradient_.start = 0.0;
    gradient_.end = 1.0;
    // a picture: neither a click nor Tab gives it the focus
    setFocusPolicy(1);
    // The callback uses gradient_ and strip_; canvas_ is declared after them, so it is destroyed
    // before they are.
    canvas_.attach(this, [this](vork::gui::wx::BitmapBuffer& buffer) {
        wxMemoryDC dc(buffer.bitmap());
        drawStrip(dc, wxSize(buffer.width(), buffer.height()));
        // Releases the buffer's bitmap, which can be selected into only one device context at a
        // time.
        dc.SelectObject(wxNullBitmap);
    });
}

ColourGradientPanel::~ColourGradientPanel() = default;

void ColourGradientPanel::setColourMap(const ColourMap& map)
{
    gradient_.loadPreset(map.preset);
    // The cache test in drawStrip looks at the width alone, so without this reset a new preset
    // would still show the old colours.
    strip_ = wxBitmap();
    canvas_.invalidateAll();
}

void ColourGradientPanel::drawStrip(wxDC& dc, const wxSize& size)
{
    const int w = size.x;
    if (w <= 0 || size.y <= 0)
        return;
    // The height plays no part: one row serves any height, and only a new width or a dropped
    // bitmap calls for a new one.
    if (!strip_.IsOk() || strip_.GetWidth() != w) {
        // The pixels start uninitialised (false); the loop sets each of them.
        wxImage row(w, 1, false);
        for (int i = 0; i < w; ++i) {
            // A strip one pixel wide asks for 0 / 0, which the gradient answers with its first stop.
            const double t = double(i) / double(w - 1);
            // Dividing by w - 1 puts the first pixel at 0 and the last at 1. At w = 5 the pixels
            // fall on 0, 0.25, 0.5, 0.75 and 1, the five stops of "5 Colour". With preset 0 the
            // gradient is empty and the row turns black.
            const GaugeColour c = gradient_.colourAt(t);
            row.SetRGB(i, 0, c.red, c.green, c.blue);
        }
        strip_ = wxBitmap(row, 24);
    }
    wxMemoryDC source(strip_);
    dc.StretchBlit(0, 0, w, size.y, &source, 0, 0, w, 1);
    source.SelectObject(wxNullBitmap);
}

// ---- picker row

ColourMapPicker::ColourMapPicker(wxWindow* parent, const ColourMap& map, long style)
    : Panel(parent, style, "colourMapPicker")
{
    using namespace vork::gui::wx;
    ensureHelpIds();
    setBackgroundSmartColour(SmartColour(wxSYS_COLOUR_WINDOW));
    strip_ = new ColourGradientPanel(this, wxBORDER_NONE);
    label_ = new Label(this, " ");
    button_ = new Button(this, "...", wxBU_EXACTFIT);
    // Sizes follow the font's character height, or 12 pixels without a valid font. With h = 12 the
    // box is 14 by 14 and the row at least 90 by 18.
    const int h = GetFont().IsOk() ? GetCharHeight() : 12;
    const wxSize box(h + 2, h + 2);
    strip_->SetMinSize(box);
    // The native button may need more than the box; it is at least that.
    const wxSize best = button_->GetBestSize();
    button_->SetMinSize(wxSize(std::max(box.x, best.x), std::max(box.y, best.y)));
    SetMinSize(wxSize(5 * h + 30, h + 6));

    // Strip and label have the same share of the row, but one of them is hidden at any time after
    // construction, and a sizer gives hidden items no room, so the other fills the space beside
    // the button.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(strip_, 1, wxEXPAND);
    row->Add(label_, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(button_, 0, wxEXPAND);
    SetSizer(row);

    setWindowHelp("ColourMapPicker/label", label_);
    setWindowHelp("ColourMapPicker/gradient", strip_);
    setWindowHelp("ColourMapPicker/button", button_);
    button_->clicked.connect(this, [this] { pickColourMap(); });
    // Comes last because it needs the strip, the label and the sizer in place.
    setColourMap(map);
}

ColourMapPicker::~ColourMapPicker() = default;

// Does not emit colourMapChanged, so an owner can set the map from its own data without being
// called back.
void ColourMapPicker::setColourMap(const ColourMap& map)
{
    map_ = map;
    strip_->setColourMap(map);
    const bool none = map.preset == 0;
    // The text is set only when it will be seen; with a preset the label is hidden and keeps its
    // old text.
    if (none)
        label_->SetLabel(colourMapPresetName(0));
    strip_->Show(!none);
    label_->Show(none);
    Layout();
}

// map_ is left as it was, so the dialog opened from this state starts with the last map set.
void ColourMapPicker::showMultiple()
{
    label_->SetLabel(vork::translate("{Multiple}"));
    label_->Show();
    strip_->Hide();
    Layout();
}

void ColourMapPicker::pickColourMap()
{
    ColourMap offered = map_;
    // Pressing OK at once then takes preset 1, which counts as a change because the comparison
    // below is with map_, not with the offered copy.
    if (offered.preset == 0)
        offered.preset = 1;
    ColourMapPickerDialog dialog(this);
    dialog.setColourMap(offered);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const ColourMap chosen = dialog.colourMap();
    if (chosen == map_)
        return;
    // The map is taken before the signal goes out, so a listener that calls colourMap() already
    // sees the new one.
    setColourMap(chosen);
    colourMapChanged.emit(chosen);
}

// ---- dialog

ColourMapPickerDialog::ColourMapPickerDialog(wxWindow* parent)
    : Dialog(parent, vork::translate("Configure Colour Map"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    using namespace vork::gui::wx;
    ensureHelpIds();
    auto* options = new LabelDivider(this, vork::translate("Options"));
    auto* presetLabel = new Label(this, vork::translate("Preset"));
    presets_ = new wxChoice(this, wxID_ANY);
    // Each item carries its preset number as client data, and the other methods read that rather
    // than the list position. The loop ends at presetCount, which keeps the custom entry, number
    // 13, out of the list.
    for (int n = 0; n <= ColourMapGradient::presetCount; ++n)
        presets_->Append(colourMapPresetName(n), wxUIntToPtr(unsigned(n)));
    auto* startLabel = new Label(this, vork::translate("Start Value"));
    start_ = new DoubleEdit(this, 0.0);
    auto* endLabel = new Label(this, vork::translate("End Value"));
    end_ = new DoubleEdit(this, 100.0);
    auto* previewLabel = new LabelDivider(this, vork::translate("Preview"));
    preview_ = new ColourGradientPanel(this, themedBorder(wxBORDER_THEME));
    preview_->SetMinSize(wxSize(-1, FromDIP(48)));
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);
    // Return in the list or a number field takes the map
    setEnterButton(ok);

    const int gap = FromDIP(6);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    grid->Add(presetLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(presets_, 1, wxEXPAND);
    grid->Add(startLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(start_, 1, wxEXPAND);
    grid->Add(endLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(end_, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(cancel, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(options, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(previewLabel, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(preview_, 1, wxEXPAND | wxBOTTOM, gap);
    column->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, gap * 2);
    // Fits the window while the preview is still shown. The setColourMap call below hides it for
    // preset 0, but the dialog keeps the room for it.
    SetSizerAndFit(outer);

    setWindowHelp("ColourMapPickerDialog/optionsBox", options);
    setWindowHelp("ColourMapPickerDialog/presetLabel", presetLabel);
    setWindowHelp("ColourMapPickerDialog/preset", presets_);
    setWindowHelp("ColourMapPickerDialog/startLabel", startLabel);
    setWindowHelp("ColourMapPickerDialog/start", start_);
    setWindowHelp("ColourMapPickerDialog/endLabel", endLabel);
    setWindowHelp("ColourMapPickerDialog/end", end_);
    setWindowHelp("ColourMapPickerDialog/previewBox", previewLabel);
    setWindowHelp("ColourMapPickerDialog/gradient", preview_);
    setWindowHelp("ColourMapPickerDialog/ok", ok);
    setWindowHelp("ColourMapPickerDialog/cancel", cancel);

    presets_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { takeControls(); });
    start_->valueChanged.connect(this, [this](double) { takeControls(); });
    end_->valueChanged.connect(this, [this](double) { takeControls(); });
    // Starts from the default map: no preset, 0 to 100, preview hidden.
    setColourMap(ColourMap());
    CentreOnParent();
}

ColourMapPickerDialog::~ColourMapPickerDialog() = default;

void ColourMapPickerDialog::setColourMap(const ColourMap& map)
{
    map_ = map;
    start_->setValue(map.start);
    end_->setValue(map.end);
    const int current = presets_->GetSelection();
    if (current < 0 || int(wxPtrToUInt(presets_->GetClientData(unsigned(current)))) != map.preset) {
        // A preset that is not in the list, such as 13, clears the selection. map_ still holds it
        // until a control changes; takeControls then reads the missing selection as preset 0.
        int found = wxNOT_FOUND;
        for (unsigned i = 0; i < presets_->GetCount(); ++i)
            if (int(wxPtrToUInt(presets_->GetClientData(i))) == map.preset)
                found = int(i);
        presets_->SetSelection(found);
    }
    preview_->setColourMap(map_);
    preview_->Show(map_.preset != 0);
    Layout();
}

void ColourMapPickerDialog::takeControls()
{
    const int selected = presets_->GetSelection();
    map_.preset = selected < 0 ? 0 : int(wxPtrToUInt(presets_->GetClientData(unsigned(selected))));
    map_.start = start_->value();
    map_.end = end_->value();
    // A new start or end value leaves the picture the same, since the panel uses the preset alone.
    preview_->setColourMap(map_);
    preview_->Show(map_.preset != 0);
    // Showing or hiding the preview does not move the other controls by itself; the sizer has to
    // run again.
    Layout();
}
