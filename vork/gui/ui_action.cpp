// UI actions: state, labels and accelerators, and how menu items and toolbar tools show them.
#include "vork/gui/ui_action.h"

#include "vork/gui/action_handler.h"
#include "vork/gui/menu.h"
#include "vork/widgets/dpi.h"

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace vork::gui::wx {

namespace {

// One pixel in premultiplied form, channels 0..255.
struct Premultiplied
{
    // The colours are already multiplied by a / 255, so none exceeds a: pure red at alpha 128 is
    // 128, 0, 0, 128.
    double r, g, b, a;
};

Premultiplied readPixel(const wxImage& image, int x, int y)
{
    // An image without an alpha channel counts as opaque.
    const double a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
    return { std::floor(image.GetRed(x, y) * a / 255), std::floor(image.GetGreen(x, y) * a / 255),
        std::floor(image.GetBlue(x, y) * a / 255), a };
}

void writePixel(wxImage& image, int x, int y, const Premultiplied& p)
{
    // Undoes the premultiplication: 64 at alpha 128 is 127.5 and rounds to 128. A transparent
    // pixel gives 0 instead of a division by zero, and the limit of 255 catches a colour slightly
    // above its alpha.
    const auto straight
        = [&p](double c) { return p.a <= 0 ? 0 : int(std::min(255L, std::lround(c * 255 / p.a))); };
    image.SetRGB(x, y, straight(p.r), straight(p.g), straight(p.b));
    image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(p.a)));
}

wxImage rgbaImage(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    if (image.HasMask())
        image.SetMask(false); // the mask is applied separately
    // InitAlpha() may only be called on an image without alpha, and it would make the pixels of a
    // mask transparent, so the mask has to be dropped first.
    if (!image.HasAlpha())
        image.InitAlpha();
    return image;
}

} // namespace

// Defined here because converting the tool event to its wxCommandEvent base needs the full class,
// which the header only declares.
ActionEventArgs::ActionEventArgs(UiAction* a, wxAuiToolBarEvent* e)
    : action(a)
    , event(e)
    , toolEvent(e)
{
}

UiAction::UiAction(int id)
    : id_(id == -1 ? wxWindow::NewControlId() : id)
    , flags_(Enabled | AppearanceChanged | StateChanged)
{
    // The handler gets the action's address, and the action is registered under an id that is
    // already final.
    ActionHandler::instance().addAction(this);
}

UiAction::~UiAction()
{
    ActionHandler::instance().removeAction(this);
}

// Used for changes of appearance; it asks for a full refresh, whereas setChanged() only asks for a
// state refresh.
void UiAction::markChanged()
{
    flags_ |= AppearanceChanged | StateChanged;
    ActionHandler::instance().requestFullRefresh();
}

void UiAction::setup(wxWindow* owner, const String& label, const String& statusText, const Icon& icon)
{
    owner_ = owner;
    setLabel(label);
    setStatusText(statusText);
    setIcon(icon);
    const int tab = label.Find(L'\t');
    if (tab != wxNOT_FOUND) {
        wxAcceleratorEntry entry;
        // "&Save\tCtrl+S" gives the Ctrl flag and the key S. A label without a tab, or with text
        // that does not parse, leaves accelerator_ as it was, and that value then also becomes the
        // default.
        if (entry.FromString(label.Mid(std::size_t(tab) + 1)))
            accelerator_ = { entry.GetFlags(), entry.GetKeyCode(), id_, nullptr };
    }
    defaultAccelerator_ = accelerator_;
}

void UiAction::setLabel(const String& label)
{
    if (label == label_)
        return;
    label_ = label;
    // plainLabel() returns its cached text as long as it is not empty, so a new label must clear
    // it.
    plainLabel_.clear();
    markChanged();
}

void UiAction::setStatusText(const String& text)
{
    if (text == statusText_)
        return;
    statusText_ = text;
    markChanged();
}

void UiAction::setMenuHelp(const String& text)
{
    if (text == menuHelp_)
        return;
    menuHelp_ = text;
    markChanged();
}

void UiAction::setToolTip(const String& text)
{
    if (text == toolTip_)
        return;
    toolTip_ = text;
    markChanged();
}

void UiAction::setAccelerator(int modifiers, int keyCode)
{
    // The comparison covers the command id and the item pointer too, so both are filled just as
    // setup() fills them.
    const ActionAccelerator next { modifiers, keyCode, id_, nullptr };
    if (next == accelerator_)
        return;
    accelerator_ = next;
    markChanged();
}

void UiAction::setCheckable()
{
    if (flags_ & Checkable)
        return;
    flags_ |= Checkable;
    markChanged();
}

void UiAction::setDropDown(bool on)
{
    if (bool(flags_ & DropDown) == on)
        return;
    flags_ = on ? flags_ | DropDown : flags_ & ~std::uint32_t(DropDown);
    markChanged();
}

void UiAction::setIcon(const Icon& icon)
{
    icon_ = icon;
    markChanged();
}

void UiAction::setCheckedIcon(const Icon& icon)
{
    checkedIcon_ = icon;
    markChanged();
}

void UiAction::setChanged(bool changed)
{
    flags_ = changed ? flags_ | StateChanged : flags_ & ~std::uint32_t(StateChanged);
    if (changed)
        ActionHandler::instance().requestStateRefresh();
}

void UiAction::setEnabled(bool enabled)
{
    if (isEnabled() == enabled)
        return;
    flags_ = enabled ? flags_ | Enabled : flags_ & ~std::uint32_t(Enabled);
    // Enabling changes no text or picture, so the state mark and a state refresh are enough.
    setChanged(true);
}

void UiAction::setChecked(bool checked)
{
    if (isChecked() == checked)
        return;
    flags_ = checked ? flags_ | Checked : flags_ & ~std::uint32_t(Checked);
    markChanged();
    // The flag is already changed when toggled is emitted, so a slot reads the new state, and a
    // slot that sets the same value again returns at the top instead of recursing. The arguments
    // carry no event, and the gate is not asked on this path.
    ActionEventArgs args(this);
    toggled.emit(checked, args);
}

void UiAction::trigger(ActionEventArgs& args)
{
    // The gate is asked before the flip, so a held trigger leaves the checked state alone and
    // emits nothing.
    if (gate_ && !gate_()) {
        args.held = true;
        args.handled = false;
        return;
    }
    if (isCheckable()) {
        // The flip comes before the emit, so slots receive the new state. An action that is not
        // checkable keeps its flags and still emits.
        flags_ ^= Checked;
        markChanged();
    }
    toggled.emit(isChecked(), args);
}

const String& UiAction::plainLabel() const
{
    if (!plainLabel_.empty())
        return plainLabel_;
    String text = label_;
    const int tab = text.Find(L'\t');
    if (tab != wxNOT_FOUND)
        text = text.Left(std::size_t(tab));
    String plain;
    int ampersands = 0;
    for (std::size_t i = 0; i < text.length(); ++i) {
        // Odd ampersands are dropped and even ones kept, counted over the whole text: in "&Save &&
        // Close" the first and third go and the second stays, which gives "Save & Close".
        if (text[i] == L'&' && ++ampersands % 2 == 1)
            continue;
        plain += String(1, wchar_t(text[i]));
    }
    plainLabel_ = plain;
    return plainLabel_;
}

String UiAction::toolTipText() const
{
    return toolTip_.empty() ? plainLabel() : toolTip_;
}

MenuItem* UiAction::addToMenu(MenuPopup& menu)
{
    // The callback captures the id and not the action, so a menu that outlives the action holds no
    // dangling pointer to it.
    const int id = id_;
    MenuItem* item
        = menu.append(id_, label_, menuHelp_, [id] { ActionHandler::instance().triggerFromMenu(id); });
    fillMenuItem(item);
    return item;
}

MenuItem* UiAction::addToPopup(MenuPopup& menu)
{
    if (owner_)
        ActionHandler::instance().addMenu(&menu, owner_);
    return addToMenu(menu);
}

wxAuiToolBarItem* UiAction::addToToolBar(wxAuiToolBar* toolbar)
{
    if (owner_)
        ActionHandler::instance().addAuiToolbar(toolbar, owner_);
    const wxBitmap bitmap = icon_.bitmap(int(dpiScalePercent(toolbar)));
    wxAuiToolBarItem* tool = toolbar->AddTool(
        id_, plainLabel(), bitmap, toolTipText(), isCheckable() ? wxITEM_CHECK : wxITEM_NORMAL);
    // AddTool() is given only the texts, the bitmap and the kind; the enabled, checked and
    // drop-down states are set here.
    fillAuiToolBarItem(tool, toolbar);
    return tool;
}

void UiAction::fillMenuItem(wxMenuItem* item)
{
    if (!item)
        return;
    item->SetItemLabel(label_);
    // This comes after SetItemLabel() because the label may carry an accelerator text of its own;
    // the one set on the action has to win.
    if (accelerator_.keyCode == 0) {
        item->SetAccel(nullptr);
    } else {
        wxAcceleratorEntry entry(accelerator_.modifiers, accelerator_.keyCode, accelerator_.commandId);
        item->SetAccel(&entry);
    }
    item->Enable(isEnabled());
    item->SetHelp(statusText_);

    wxMenu* menu = item->GetMenu();
    int position = -1;
    if (menu) {
        int i = 0;
        for (auto node = menu->GetMenuItems().GetFirst(); node; node = node->GetNext(), ++i)
            if (node->GetData() == item)
                position = i;
        // The item leaves the menu while its kind and picture change, and returns to the same
        // position below. Remove() does not delete it, but it clears the item's link to the menu,
        // which is why menu was read beforehand.
        if (position >= 0)
            menu->Remove(item);
    }
    // the platform has no pictures on check items: a checkable action with an icon shows its state
    // through the picture, one without an icon is a check item
    const int scale = int(dpiScalePercent(menu ? menu->GetWindow() : nullptr));
    const bool checkItem = isCheckable() && icon_.isNull();
    item->SetCheckable(checkItem);
    wxBitmap bitmap;
    if (!icon_.isNull()) {
        bitmap = icon_.bitmap(scale);
        if (isCheckable() && isChecked())
            bitmap = checkedIcon_.isNull() ? checkedLookBitmap(bitmap) : checkedIcon_.bitmap(scale);
    }
    item->SetBitmap(bitmap);
    if (menu && position >= 0) {
        menu->Insert(std::size_t(position), item);
        // Enable() may do nothing when the value is unchanged, so switching to true first makes a
        // disabled state reach the newly inserted item.
        item->Enable(true);
        item->Enable(isEnabled());
    }
    // Check() is only valid on a check item; an action that shows its state through the picture
    // skips it.
    if (item->IsCheckable())
        item->Check(isChecked());
}

void UiAction::fillAuiToolBarItem(wxAuiToolBarItem* item, const wxWindow* toolbar)
{
    if (!item)
        return;
    item->SetLabel(plainLabel());
    item->SetShortHelp(toolTipText());
    item->SetLongHelp(statusText_);
    item->SetKind(isCheckable() ? wxITEM_CHECK : wxITEM_NORMAL);
    // A checkable tool gets no drop-down arrow, even with the DropDown flag set.
    item->SetHasDropDown(!isCheckable() && (flags_ & DropDown));
    int state = item->GetState();
    const int scale = int(dpiScalePercent(toolbar));
    wxBitmap bitmap = icon_.bitmap(scale);
    if (isCheckable()) {
        // Only the checked bit, and further down the disabled bit, is changed; the item's other
        // state bits are written back as they were read.
        state = isChecked() ? state | wxAUI_BUTTON_STATE_CHECKED : state & ~wxAUI_BUTTON_STATE_CHECKED;
        if (isChecked() && !checkedIcon_.isNull())
            bitmap = checkedIcon_.bitmap(scale);
    }
    item->SetBitmap(bitmap);
    state = isEnabled() ? state & ~wxAUI_BUTTON_STATE_DISABLED : state | wxAUI_BUTTON_STATE_DISABLED;
    item->SetState(state);
}

void UiAction::fillToolItem(ToolBarItem& item)
{
    item.label = plainLabel();
    item.shortHelp = toolTipText();
    item.longHelp = statusText_;
    item.checkable = isCheckable();
    const Icon* shown = &icon_;
    // For an action that is not checkable, item.checked keeps the value the caller left in it.
    if (isCheckable()) {
        item.checked = isChecked();
        if (isChecked() && !checkedIcon_.isNull())
            shown = &checkedIcon_;
    }
    item.bitmap = shown->bitmapForWindow(item.window);
    // The grey form is made from the bitmap just chosen, so a checked tool is greyed from its
    // checked icon.
    item.disabledBitmap = disabledBitmap(item.bitmap);
    item.enabled = isEnabled();
}

void fillAuiToolBarItem(UiAction& action, wxAuiToolBarItem* item, const wxWindow* toolbar)
{
    action.fillAuiToolBarItem(item, toolbar);
}

wxBitmap disabledBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    // source keeps the mask that rgbaImage() drops from its own copy; the mask test in the loop
    // needs it.
    const wxImage source = bitmap.ConvertToImage();
    const bool masked = source.HasMask();
    wxImage image = rgbaImage(bitmap);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            Premultiplied p = readPixel(image, x, y);
            // Luminance is taken from the straight colours, so the multiplication by alpha is
            // undone first and applied again to the grey. Fully transparent pixels are left out,
            // as they would divide by zero.
            if (p.a != 0) {
                p.r = std::floor(p.r * 255 / p.a);
                p.g = std::floor(p.g * 255 / p.a);
                p.b = std::floor(p.b * 255 / p.a);
            }
            const double grey = std::round((0.299 * p.r + 0.587 * p.g + 0.114 * p.b) * p.a / 255);
            // Opaque red has grey 76, which scales to (76 * 127 + 1) >> 8 = 37, and its alpha of
            // 255 scales to 126. writePixel() then stores 37 * 255 / 126, about 75, as the
            // straight grey.
            const auto scaled = [](double v) { return double((int(v) * 127 + 1) >> 8); };
            Premultiplied out { scaled(grey), scaled(grey), scaled(grey), scaled(p.a) };
            if (masked && source.GetRed(x, y) == source.GetMaskRed()
                && source.GetGreen(x, y) == source.GetMaskGreen()
                && source.GetBlue(x, y) == source.GetMaskBlue())
                out = { 0, 0, 0, 0 };
            writePixel(image, x, y, out);
        }
    return wxBitmap(image, 32);
}

wxBitmap checkedLookBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    const int w = bitmap.GetWidth();
    const int h = bitmap.GetHeight();
    const wxImage icon = rgbaImage(bitmap);
    wxImage image(w, h);
    image.InitAlpha();
    // Both colours are premultiplied, so they can be blended directly. In straight form the fill
    // is about (49, 90, 165) at alpha 31 and the border (51, 95, 168) at alpha 175; new values
    // must keep each colour at or below its alpha.
    const Premultiplied fill { 0x06, 0x0B, 0x14, 0x1F };
    const Premultiplied border { 0x23, 0x41, 0x73, 0xAF };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            Premultiplied under = edge ? border : fill;
            const Premultiplied over = readPixel(icon, x, y);
            // The share of the background that shows through: 0 under an opaque icon pixel, 1
            // under a transparent one. An icon alpha of 128 over the fill gives 128 + 31 * 0.498,
            // about 143.
            const double keep = 1.0 - over.a / 255;
            writePixel(image, x, y,
                { over.r + under.r * keep, over.g + under.g * keep, over.b + under.b * keep,
                    over.a + under.a * keep });
        }
    return wxBitmap(image, 32);
}

} // namespace vork::gui::wx
