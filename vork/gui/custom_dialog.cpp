// The message dialog built from parts, and drag sources' format test.
#include "vork/gui/custom_dialog.h"

#include "vork/base/appinfo.h"
#include "vork/gui/image_widget.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

#include <wx/artprov.h>
#include <wx/dataobj.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>

namespace vork::gui::wx {

// Builds a message dialog in two parts: a body that stacks rows of content, and a button panel
// below it. Icons and controls go into the current row, which is made on first use and replaced by
// newRow, while details go into a separate box in the body. Buttons are sorted into three groups,
// and most uses end the modal run through a handler bound on the dialog. Callers add the parts
// first and call ShowModal last, since that is where the dialog is sized and centred. The same
// code also tests which formats a drag source offers.
CustomDialog::CustomDialog(wxWindow* parent, const String& message)
    : Dialog(parent, appTitle, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
{
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    body_ = new wxBoxSizer(wxVERTICAL);
    mainSizer_->Add(body_, 1, wxEXPAND | wxALL, 5);

    buttonPanel_ = new Panel(this, wxBORDER_NONE | wxTAB_TRAVERSAL);
    mainSizer_->Add(buttonPanel_, 0, wxEXPAND | wxALL, 0);
    buttonPanel_->setBackgroundSmartColour(SmartColour(wxSYS_COLOUR_BTNFACE));

    buttonSizer_ = new wxBoxSizer(wxHORIZONTAL);
    leftButtons_ = new wxBoxSizer(wxHORIZONTAL);
    centreButtons_ = new wxBoxSizer(wxHORIZONTAL);
    rightButtons_ = new wxBoxSizer(wxHORIZONTAL);
    buttonSizer_->AddSpacer(10);
    buttonSizer_->Add(leftButtons_, 0, wxEXPAND | wxTOP | wxBOTTOM, 12);
    buttonSizer_->AddStretchSpacer(1);
    buttonSizer_->Add(centreButtons_, 0, wxEXPAND | wxTOP | wxBOTTOM, 12);
    buttonSizer_->AddStretchSpacer(1);
    buttonSizer_->Add(rightButtons_, 0, wxEXPAND | wxTOP | wxBOTTOM, 12);
    buttonPanel_->SetSizer(buttonSizer_);

    if (!message.empty()) {
        auto* label = new Label(this, message);
        label->Wrap(400);
        currentRow()->Add(label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
}

wxBoxSizer* CustomDialog::currentRow()
{
    // The first row gets proportion 0, so it keeps its natural height when the dialog grows.
    if (!contentRow_)
        newRow(0);
    return contentRow_;
}

void CustomDialog::newRow(int proportion)
{
    // Only the target for later additions changes. Earlier rows stay in the body, and there is no
    // way back to them.
    contentRow_ = new wxBoxSizer(rowOrientation_);
    body_->Add(contentRow_, proportion, wxEXPAND | wxALL, 0);
}

Button* CustomDialog::addButton(int id, const String& label, int flags, int style, const Icon& icon)
{
    const String text = label.empty() ? String(wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC)) : label;
    Button* button
        = icon.isNull() ? new Button(buttonPanel_, text, 0, id) : new Button(buttonPanel_, icon, text, 0, id);
    // Bits 8 to 11 choose the group: style 0x200 gives 2, the right group, 0x100 gives 1, the
    // centre, and 0 the left.
    const int group = (style >> 8) & 0xF;
    wxBoxSizer* sizer = group == 0 ? leftButtons_ : group == 2 ? rightButtons_ : centreButtons_;
    sizer->Add(button, 0, wxRIGHT, 5);
    if (!(flags & 2))
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); }, id);
    if (flags == 1) {
        button->SetDefault();
        button->SetFocus();
    }
    return button;
}

void CustomDialog::addButtons(const std::vector<ButtonDescription>& buttons)
{
    for (const ButtonDescription& b : buttons)
        addButton(b.id, b.label, b.flags, b.style, b.icon);
}

ImageWidget* CustomDialog::addIcon(const Icon& icon)
{
    auto* image = new ImageWidget(this, icon);
    // Inserted at position 0, so the icon stands left of the message although the constructor
    // added the message earlier.
    currentRow()->Insert(0, image, 0, wxALL, 5);
    return image;
}

void CustomDialog::addControl(wxWindow* control)
{
    currentRow()->Add(control, 1, wxEXPAND | wxALL, 5);
}

wxBoxSizer* CustomDialog::createDetailsArea(int proportion)
{
    details_ = new wxBoxSizer(wxVERTICAL);
    body_->Add(details_, proportion, wxEXPAND | wxALL, 0);
    return details_;
}

void CustomDialog::addDetailsControl(wxWindow* control)
{
    if (!details_)
        createDetailsArea(1);
    details_->Add(control, 1, wxEXPAND | wxALL, 5);
}

void CustomDialog::fit()
{
    // Resizes the dialog to its content and makes that its minimum size, so the user cannot shrink
    // it until parts are cut off.
    mainSizer_->SetSizeHints(this);
}

int CustomDialog::ShowModal()
{
    // Parts may have been added since construction, so the size is computed now, and before
    // centring, which depends on it.
    fit();
    wxWindow* over = GetParent();
    if (!over && theApp)
        over = theApp->GetTopWindow();
    centreOn(over);
    return Dialog::ShowModal();
}

Icon CustomDialog::errorIcon()
{
    return IconSourceScaled::create(wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX));
}

int CustomDialog::askText(
    const String& message, String& text, const Icon& icon, const std::vector<ButtonDescription>& buttons)
{
    auto* dialog = new CustomDialog(theApp ? theApp->GetTopWindow() : nullptr, message);
    dialog->addIcon(icon);
    // Puts the edit in a row of its own below the icon and the message.
    dialog->newRow(0);
    auto* edit = new TextEdit(dialog, text);
    edit->SelectAll();
    dialog->addControl(edit);
    dialog->addButtons(buttons);
    // Comes after addButtons because a button with flags 1 takes the focus when it is added.
    edit->SetFocus();
    const int result = dialog->ShowModal();
    // The edit is a child of the dialog, so its content has to be read before Destroy.
    text = edit->getValue();
    dialog->Destroy();
    return result;
}

IDragSource::~IDragSource() = default;

wxDataObject* IDragSource::getDataObject()
{
    return nullptr;
}

bool IDragSource::hasFormat(const String& formatId)
{
    wxDataObject* data = getDataObject();
    if (!data)
        return false;
    const std::size_t count = data->GetFormatCount(wxDataObject::Get);
    // GetAllFormats writes into an array the caller provides, so it is sized from the count for
    // the same direction, reading.
    std::vector<wxDataFormat> formats(count);
    data->GetAllFormats(formats.data(), wxDataObject::Get);
    for (const wxDataFormat& format : formats)
        if (format.GetId() == formatId)
            return true;
    return false;
}

} // namespace vork::gui::wx
