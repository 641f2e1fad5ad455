// The rich text field: theme, edit reports and commits.
#include "vork/gui/rich_text_edit.h"

#include "vork/base/flag_scope.h"
#include "vork/signals/message_delegate.h"
#include "vork/thread/delegate_server.h"
#include "vork/thread/destroy_later.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/panel.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

namespace vork::gui::wx {

RichTextEdit::RichTextEdit(wxWindow* parent, const String& text, long style)
    : wxRichTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, themedDefaultBorder(style),
        wxDefaultValidator, "text")
{
    // Bound after the base constructor has set the initial text, so that text does not count as an
    // edit.
    Bind(wxEVT_TEXT, &RichTextEdit::onText, this);
    Bind(wxEVT_KILL_FOCUS, &RichTextEdit::onKillFocus, this);
    Bind(wxEVT_SET_FOCUS, &RichTextEdit::onSetFocus, this);
    Bind(wxEVT_CLOSE_WINDOW, &RichTextEdit::onClose, this);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { accelerators_.onCharHook(this, event); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        event.Skip();
        accelerators_.restore();
    });
    applyTheme();
    wxScreenDC dc;
    dc.SetFont(GetFont());
    // Room for six lines of the control's own font: a character height of 16 gives 96 pixels. The
    // width of -1 leaves that direction free.
    SetMinSize(wxSize(-1, 6 * dc.GetCharHeight()));
}

RichTextEdit::~RichTextEdit() = default;

void RichTextEdit::applyTheme()
{
    if (themeMode() == 1) {
        const wxColour text = SmartColour(wxSYS_COLOUR_WINDOWTEXT).colour();
        SetBackgroundColour(SmartColour(wxSYS_COLOUR_WINDOW).colour());
        SetForegroundColour(text);
        // Starts from the current default style, so attributes other than the text colour are
        // kept.
        wxRichTextAttr style = GetDefaultStyleEx();
        style.SetTextColour(text);
        SetDefaultStyle(style);
        // Clears the toolkit's own modified mark; modified_ is separate and is not touched.
        DiscardEdits();
    }
}

void RichTextEdit::setValue(const String& text)
{
    // The text event arrives inside SetValue, while the flag is up, and onText then ignores it.
    FlagScope scope(settingText_, true);
    SetValue(text);
}

void RichTextEdit::Clear()
{
    // the theme's colours come back; a minimum size its owner set (a splitter's pane) stays
    const wxSize minimum = GetMinSize();
    wxRichTextCtrl::Clear();
    applyTheme();
    SetMinSize(minimum);
}

void RichTextEdit::commit()
{
    // committing_ stops a nested commit: a slot that takes the focus away comes back here through
    // onKillFocus and must not announce the text twice.
    if (!modified_ || committing_)
        return;
    // Without a listener the text is not read, but the edit mark is still cleared below.
    if (editingFinished->liveSlotCount() > 0 || textCommitted->liveSlotCount() > 0) {
        GuardedPtr<RichTextEdit> self(this);
        // put back only while the control lives: a slot may destroy it
        struct Committing
        {
            GuardedPtr<RichTextEdit>& edit;
            explicit Committing(GuardedPtr<RichTextEdit>& e)
                : edit(e)
            {
                edit->committing_ = true;
            }
            // Runs on an exception too. The mark modified_ is then still set while committing_ is
            // down again, so a later commit can retry.
            ~Committing()
            {
                if (edit)
                    edit->committing_ = false;
            }
        } committing(self);
        // Read once, so both signals carry the same text even if the first slot changes the
        // control.
        const String text = GetValue();
        editingFinished.emit(text);
        // After a slot has destroyed the control, even reaching for textCommitted would touch a
        // dead object.
        if (!self)
            return;
        textCommitted.emit(text);
        if (!self)
            return;
    }
    modified_ = false;
}

bool RichTextEdit::Destroy()
{
    GuardedPtr<RichTextEdit> self(this);
    commit();
    // If a slot destroyed the control during the commit, the work is already done and true is
    // returned without touching it.
    return self ? wxRichTextCtrl::Destroy() : true;
}

bool RichTextEdit::TransferDataFromWindow()
{
    GuardedPtr<RichTextEdit> self(this);
    commit();
    return self ? wxRichTextCtrl::TransferDataFromWindow() : false;
}

void RichTextEdit::onText(wxCommandEvent& event)
{
    event.Skip();
    if (settingText_)
        return;
    // Marked before the signals go out, so a slot that calls commit already sees the edit.
    modified_ = true;
    GuardedPtr<RichTextEdit> self(this);
    const String text = GetValue();
    textEdited.emit(text);
    if (self)
        textChanged.emit(text);
}

void RichTextEdit::onSetFocus(wxFocusEvent& event)
{
    event.Skip();
    focusGained.emit();
}

void RichTextEdit::onKillFocus(wxFocusEvent& event)
{
    event.Skip();
    GuardedPtr<RichTextEdit> self(this);
    commit();
    if (self)
        focusLost.emit();
}

void RichTextEdit::onClose(wxCloseEvent& event)
{
    event.Skip();
    GuardedPtr<RichTextEdit> self(this);
    commit();
    // Posted because this handler still runs on the control, which must not be destroyed
    // underneath it.
    if (self)
        MessageDelegateServer::instance().post(
            new MessageDelegate0<GuardedDestroyLaterClosure<RichTextEdit>>(GuardedDestroyLaterClosure(this)));
}

} // namespace vork::gui::wx
