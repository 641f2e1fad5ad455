/*
 * Lets the user edit a GaugeFont, either in a compact row or in a modal dialog with a preview. The
 * row keeps its current font in font_: face and size edits change a copy, pass it through
 * setGaugeFont, which refuses unusable fonts and refreshes the widgets, and then emit fontChanged
 * with the stored result. The dialog edits its own font_ and emits no font signal, so its caller
 * reads font() after Ok. Both share one faces model, but the row addresses it by source row and
 * the dialog by row of the sorted proxy, so row numbers must not be passed between them.
 */
#include "trelliq/gauges/gauge_font_selector.h"

#include <algorithm>

#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/gauge_font_faces.h"
#include "vork/base/format.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/font_face_traits.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/sizer_builder.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using vork::gui::wx::setWindowHelp;

// Both size boxes use this range and starting value; a usable font given to the editor replaces
// the starting value.
constexpr int kMinimumSize = 2;
constexpr int kMaximumSize = 999;
constexpr int kInitialSize = 14;

/// A style button of two items, 0 (off: the named image) and 1 (on: the image on a pressed-in
/// box); its letter while the image is not installed.
vork::gui::wx::BitmapToggleButton* styleToggle(
    wxWindow* parent, const char* image, const char* letter, const wxSize& size)
{
    using namespace vork::gui::wx;
    const Icon icon = App::findThemedIcon(image);
    auto* toggle = new BitmapToggleButton(parent);
    if (icon.isNull()) {
        toggle->addItem(0, Icon(), Icon());
        toggle->addItem(1, Icon(), Icon());
        toggle->SetLabel(letter);
    } else {
        const Icon on(std::make_shared<IconSourceBackground>(icon, SmartColour(16), SmartColour(13)));
        toggle->addItem(0, icon);
        toggle->addItem(1, on, on);
    }
    toggle->SetMinSize(size);
    return toggle;
}

bool isOn(const vork::gui::wx::BitmapToggleButton* toggle)
{
    return toggle->selectedValue() == 1;
}

std::uint32_t withStyle(std::uint32_t style, bool bold, bool italic)
{
    // Only the two bits with buttons are replaced, so an underline survives. Style 6 (italic and
    // underline) with bold on and italic off becomes 4, then 5.
    style &= ~std::uint32_t(GaugeFont::Bold | GaugeFont::Italic);
    if (bold)
        style |= GaugeFont::Bold;
    if (italic)
        style |= GaugeFont::Italic;
    return style;
}

/// Cut to the typed length, the candidate equals the typed text ignoring case.
bool beginsWith(const vork::String& candidate, const vork::String& typed)
{
    // An empty typed text matches every face. "ari" matches "Arial", while "arial b" does not,
    // being longer than the candidate.
    return candidate.length() >= typed.length() && candidate.Left(typed.length()).CmpNoCase(typed) == 0;
}

} // namespace

// ---- selector

GaugeFontSelector::GaugeFontSelector(
    wxWindow* parent, const vork::String& dialogTitle, const GaugeFont& font, long style)
    : Panel(parent, style, "gaugeFontSelector")
    , title_(dialogTitle)
    , faces_(GaugeFontFacesModel::instance())
{
    using namespace vork::gui::wx;
    (void)trelliq_help::helpIds();
    setBackgroundSmartColour(SmartColour(wxSYS_COLOUR_WINDOW));

    wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxClientDC measure(this);
    measure.SetFont(gui);
    // One text line plus 4 pixels, used as the row height and as the side of the square buttons. A
    // character height of 16 gives 20, and a face field at least 60 wide.
    const int h = measure.GetCharHeight() + 4;
    const int sizeWidth = measure.GetTextExtent("8888888").x;

    face_ = new TextEdit(this, vork::String());
    face_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    face_->SetMinSize(wxSize(3 * h, h));
    bold_ = styleToggle(this, "format-bold.png", "B", wxSize(h, h));
    italic_ = styleToggle(this, "format-italic.png", "I", wxSize(h, h));
    picker_ = new Button(this, "...", wxBU_EXACTFIT);
    picker_->SetMinSize(wxSize(h, h));
    size_ = new SpinBox(this, kMinimumSize, kMaximumSize, kInitialSize);
    size_->SetMinSize(wxSize(sizeWidth, h));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(face_, 1, wxEXPAND | wxALL, 1);
    row->Add(bold_, 0, wxEXPAND | wxALL, 1);
    row->Add(italic_, 0, wxEXPAND | wxALL, 1);
    row->Add(picker_, 0, wxEXPAND | wxALL, 1);
    row->Add(size_, 0, wxEXPAND | wxALL, 1);
    SetSizer(row);

    setWindowHelp("GaugeFontSelector/fontFace", face_);
    setWindowHelp("GaugeFontSelector/pickerButton", picker_);
    setWindowHelp("GaugeFontSelector/bold", bold_);
    setWindowHelp("GaugeFontSelector/italic", italic_);
    setWindowHelp("GaugeFontSelector/fontSize", size_);

    completion_ = std::make_unique<AutoCompleteHandler>(face_);
    // The completion works on the unsorted source model, because chooseFace() takes the row of the
    // chosen index as a row of faces_. With the sorted proxy here the same number would name
    // another face.
    completion_->setModel(&faces_);
    completion_->setMatchItem([this](const vork::String& typed, const vork::ModelIndex& index) {
        return index.row() >= 0 && index.row() < faces_.size() && beginsWith(faces_.at(index.row()), typed);
    });
    completion_->itemChosen.connect(this, [this](vork::ModelIndex index) { chooseFace(index.row()); });
    // Keys go to the open list first; the rest reach the field.
    face_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { completion_->onKey(event); });
    face_->textEdited.connect(this, [this](const vork::String& text) { showCompletion(text); });
    face_->editingFinished.connect(this, [this](const vork::String& text) { commitFace(text); });

    picker_->clicked.connect(this, [this] { pickFont(); });
    bold_->valueChanged.connect(this, [this](int) { styleToggled(); });
    italic_->valueChanged.connect(this, [this](int) { styleToggled(); });
    size_->valueChanged.connect(this, [this](int value) {
        GaugeFont changed = font_;
        // The box's range ends at 999, so the value fits the 16 bits. The signal carries font_, as
        // setGaugeFont() stored it, and not the local copy.
        changed.pointSize = std::uint16_t(value);
        if (setGaugeFont(changed))
            fontChanged.emit(font_);
    });
    // Comes last because it uses every widget of the row. A font without face or size leaves font_
    // empty and the size and style controls disabled.
    setGaugeFont(font);
}

// Defined here, where AutoCompleteHandler is a complete type, as its unique_ptr needs; the header
// only declares the class. The handler is destroyed before the base class, and so before the field
// it serves.
GaugeFontSelector::~GaugeFontSelector() = default;

bool GaugeFontSelector::setGaugeFont(const GaugeFont& font)
{
    const bool usable = !font.isEmpty();
    // The controls are switched before the early return, so a refused font still disables them,
    // while font_ and the shown face stay as they were.
    size_->Enable(usable);
    bold_->Enable(usable);
    italic_->Enable(usable);
    if (!usable)
        return false;
    font_ = font;
    // Takes back the grey that showGreyedText() may have left.
    face_->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    face_->setValue(font.face);
    {
        // Without the blocker, showing the size would run the valueChanged handler, which calls
        // this method again and emits fontChanged.
        vork::SignalBlocker quiet(size_->valueChanged);
        size_->setValue(std::clamp(int(font.pointSize), kMinimumSize, kMaximumSize));
    }
    // Read back from the box so that the stored size equals the shown one: a font of size 1 is
    // kept as 2, one of 1200 as 999.
    font_.pointSize = std::uint16_t(size_->value());
    bold_->selectValue((font.style & GaugeFont::Bold) != 0 ? 1 : 0);
    italic_->selectValue((font.style & GaugeFont::Italic) != 0 ? 1 : 0);
    return true;
}

void GaugeFontSelector::showGreyedText(const vork::String& text)
{
    // Only the field changes: font_ keeps its value, and the text stays grey until setGaugeFont()
    // accepts a font.
    face_->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    face_->setValue(text);
}

void GaugeFontSelector::pickFont()
{
    GaugeFontDialog dialog(this, title_, font_);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A dialog closed with Ok but without a face yields an unusable font, which is refused here
    // and not announced.
    if (setGaugeFont(dialog.font()))
        fontChanged.emit(font_);
}

void GaugeFontSelector::chooseFace(int row)
{
    if (row < 0 || row >= faces_.size())
        return;
    // Size and style come from the stored font, so choosing a face replaces nothing else.
    GaugeFont changed = font_;
    changed.face = faces_.at(row);
    if (setGaugeFont(changed))
        fontChanged.emit(font_);
}

void GaugeFontSelector::commitFace(const vork::String& text)
{
    if (text.empty()) {
        // The argument is font_ itself, so the assignment inside changes nothing and the call only
        // refreshes the widgets. Nothing is emitted.
        setGaugeFont(font_);
        return;
    }
    for (int row = 0; row < faces_.size(); ++row)
        if (faces_.at(row) == text) {
            // Goes through chooseFace(), so committing the face that is already stored still emits
            // fontChanged.
            chooseFace(row);
            return;
        }
}

void GaugeFontSelector::styleToggled()
{
    // Written straight into font_, since the buttons already show the new state. Both bits are
    // read again whichever button was pressed.
    font_.style = withStyle(font_.style, isOn(bold_), isOn(italic_));
    fontChanged.emit(font_);
}

void GaugeFontSelector::showCompletion(const vork::String& text)
{
    // The popup gets the field's rectangle in screen coordinates, not relative to this panel.
    const wxRect field(face_->GetScreenPosition(), face_->GetSize());
    completion_->showPopup(text, field);
}

// ---- dialog

GaugeFontDialog::GaugeFontDialog(wxWindow* parent, const vork::String& title, const GaugeFont& font)
    : Dialog(parent, title, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , faces_(GaugeFontFacesModel::instance())
{
    using namespace vork::gui::wx;
    (void)trelliq_help::helpIds();
    auto* fontLabel = new LabelDivider(this, vork::translate("Font"));
    grid_ = new ModelGridAuto(this, wxVSCROLL | themedBorder(wxBORDER_THEME));
    // The grid shows the sorted proxy, so its row numbers are proxy rows; selectedFace() and
    // setGaugeFont() look names up through the same proxy.
    grid_->setModel(&faces_.sorted());
    grid_->setDefaultRenderer(vork::RCPtr<IGridCellRenderer>(new TemplateGridCellRenderer<FontFaceTraits>));
    auto* sizeLabel = new Label(this, vork::translate("Size"));
    size_ = new SpinBox(this, kMinimumSize, kMaximumSize, kInitialSize);
    const wxSize toggle(FromDIP(26), FromDIP(26));
    bold_ = styleToggle(this, "format-bold.png", "B", toggle);
    italic_ = styleToggle(this, "format-italic.png", "I", toggle);
    auto* previewLabel = new LabelDivider(this, vork::translate("Preview"));
    preview_
        = new wxStaticText(this, wxID_ANY, vork::translate("The Quick Brown Fox\nJumps Over The Lazy Dog."),
            wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // The same minimum and maximum height, together with wxST_NO_AUTORESIZE, keeps the layout
    // steady while large or small fonts are previewed. The width stays free.
    const int previewHeight = FromDIP(128);
    preview_->SetMinSize(wxSize(-1, previewHeight));
    preview_->SetMaxSize(wxSize(-1, previewHeight));
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);

    const int gap = FromDIP(6);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(sizeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    options->Add(size_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    options->Add(bold_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    options->Add(italic_, 0, wxALIGN_CENTER_VERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(cancel, 0);

    // One column, its windows added through the layout builder's column step.
    SizerBuilder::Box column;
    column.spacing = gap;
    wxSizerItem* columnItem = nullptr;
    struct Entry
    {
        wxWindow* window;
        int proportion;
    };
    for (Entry entry : { Entry { fontLabel, 0 }, Entry { grid_, 1 } }) {
        // The step holds the address of the loop's own copy of the window pointer, so it is good
        // only within this pass.
        SizerBuilder::Step step { &column, &entry.window, entry.proportion, wxEXPAND, 0, nullptr, nullptr };
        columnItem = SizerBuilder::addToColumn(step, gap, gap * 2);
    }
    column.sizer->AddSpacer(gap);
    column.sizer->Add(options, 0, wxEXPAND);
    for (Entry entry : { Entry { previewLabel, 0 }, Entry { preview_, 0 } }) {
        SizerBuilder::Step step { &column, &entry.window, entry.proportion, wxEXPAND, 0, nullptr, nullptr };
        SizerBuilder::addToColumn(step, gap, gap * 2);
    }
    column.sizer->AddSpacer(gap);
    column.sizer->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(columnItem);
    SetSizer(outer);

    setWindowHelp("GaugeFontDialog/facesGrid", grid_);
    setWindowHelp("GaugeFontDialog/fontSize", size_);
    setWindowHelp("GaugeFontDialog/bold", bold_);
    setWindowHelp("GaugeFontDialog/italic", italic_);
    setWindowHelp("GaugeFontDialog/preview", preview_);
    setWindowHelp("GaugeFontDialog/ok", ok);
    setWindowHelp("GaugeFontDialog/cancel", cancel);

    grid_->selectionChanged.connect(this, [this](const vork::ModelSelection&) {
        // With no row selected the face becomes empty, which makes font_ unusable until a row is
        // selected again.
        font_.face = selectedFace();
        updatePreview();
    });
    grid_->indexActivated.connect(this, [this](vork::ModelIndex) { accept(); });
    find_ = std::make_unique<GridKbdFindController>();
    find_->attach(grid_);
    find_->setReturnAction([this] { accept(); });
    size_->valueChanged.connect(this, [this](int value) {
        font_.pointSize = std::uint16_t(value);
        updatePreview();
    });
    bold_->valueChanged.connect(this, [this](int) { styleToggled(); });
    italic_->valueChanged.connect(this, [this](int) { styleToggled(); });

    SetSize(FromDIP(wxSize(400, 500)));
    CentreOnParent();
    // Done after the signals are connected; the blockers inside keep the grid and size handlers
    // quiet while the starting font is shown.
    setGaugeFont(font);
}

// Defined here because the unique_ptr needs the complete GridKbdFindController. That controller
// goes before the base class, and so before the grid it is attached to.
GaugeFontDialog::~GaugeFontDialog() = default;

vork::String GaugeFontDialog::selectedFace() const
{
    const std::vector<int> rows = grid_->selection().rows();
    if (rows.empty())
        return vork::String();
    vork::ModelProxySort& sorted = faces_.sorted();
    return sorted.text(sorted.index(rows.front(), 0), vork::RoleDisplay);
}

void GaugeFontDialog::setGaugeFont(const GaugeFont& font)
{
    font_ = font;
    vork::ModelProxySort& sorted = faces_.sorted();
    for (int row = 0; row < sorted.rowCount(); ++row) {
        const vork::ModelIndex index = sorted.index(row, 0);
        // An exact, case-sensitive comparison. When no row matches, the selection stays as it was
        // and font_ still carries the given face.
        if (sorted.text(index, vork::RoleDisplay) != font.face)
            continue;
        // A row that already shows this face is left alone, so the grid neither reselects nor
        // scrolls. Otherwise the blocker keeps the selection handler from writing font_.face and
        // updating the preview midway.
        if (selectedFace() != font.face) {
            vork::SignalBlocker quiet(grid_->selectionChanged);
            grid_->setSelection(vork::ModelSelection(index));
            grid_->ensureIndexVisible(index);
        }
        break;
    }
    // For a font without face or size the box keeps its present number.
    if (!font.isEmpty()) {
        vork::SignalBlocker quiet(size_->valueChanged);
        size_->setValue(font.pointSize);
    }
    bold_->selectValue((font.style & GaugeFont::Bold) != 0 ? 1 : 0);
    italic_->selectValue((font.style & GaugeFont::Italic) != 0 ? 1 : 0);
    updatePreview();
}

void GaugeFontDialog::styleToggled()
{
    // Only the preview follows; callers see the new style through font() once the dialog has
    // closed.
    font_.style = withStyle(font_.style, isOn(bold_), isOn(italic_));
    updatePreview();
}

void GaugeFontDialog::updatePreview()
{
    // An unusable font leaves the preview in the last font it showed.
    if (!font_.isEmpty()) {
        wxFont shown = font_.toWxFont();
        if (!shown.IsOk()) {
            // When the toolkit cannot make the font, the dialog's own font is shown at the chosen
            // pixel height. The width of 0 leaves the character width to the toolkit.
            shown = GetFont();
            shown.SetPixelSize(wxSize(0, size_->value()));
        }
        preview_->SetFont(shown);
    }
    Layout();
}
