// The multi-line rich text field: follows the theme, reports user edits, and commits (announces the
// text once as final) when it loses the focus, is closed or destroyed, and only after user edits.
// Keys that edit text reach it before the windows' accelerators.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/editing_keys.h"

#include <wx/richtext/richtextctrl.h>

namespace vork::gui::wx {

class RichTextEdit : public wxRichTextCtrl, public GuardedObject
{
public:
    /// Style 48 (wxRE_READONLY | wxRE_MULTILINE) makes a read-only viewer. Default and themed borders
    /// become simple borders in a non-default theme.
    RichTextEdit(wxWindow* parent, const String& text, long style = wxRE_MULTILINE);
    ~RichTextEdit() override;

    /// Sets the text without reporting it as an edit.
    void setValue(const String& text);
    String getValue() const { return GetValue(); }
    /// Clears, then applies the theme again (clearing resets the default style).
    void Clear() override;
    /// When the user edited since the last commit: emits editingFinished and textCommitted with
    /// the text (read only when one of them has a slot), then clears the edit mark. A slot that
    /// throws leaves the mark set, so the next commit announces the text again.
    void commit();
    /// Commits first.
    bool Destroy() override;
    bool TransferDataFromWindow() override;

    /// True while there are edits not yet committed.
    bool modified() const { return modified_; }

    /// The user changed the text (both names are emitted, in this order).
    Signal<String> textEdited;
    Signal<String> textChanged;
    /// Editing ended after user edits (both names are emitted, in this order).
    Signal<String> editingFinished;
    Signal<String> textCommitted;
    Signal<> focusGained;
    /// After the commit of a focus loss.
    Signal<> focusLost;

    // Event handlers: a text change marks the edit (unless the program sets the text); gaining the
    // focus never commits; losing it commits, then emits focusLost while the control lives; a close
    // request commits and destroys the control on a later pass of the event loop.
    void onText(wxCommandEvent& event);
    void onSetFocus(wxFocusEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onClose(wxCloseEvent& event);

private:
    void applyTheme();

    bool settingText_ = false;
    bool modified_ = false;
    bool committing_ = false;
    EditingKeyAccelerators accelerators_;
};

} // namespace vork::gui::wx
