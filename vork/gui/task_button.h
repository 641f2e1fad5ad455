// The large command button of task dialogs: an icon, a title, an optional description and note, in
// a softly framed face that lights up under the pointer or with the focus. A self-drawn control
// (GTK's native buttons cannot be painted over) that behaves as a push button: a click or Space or
// Enter with the focus sends a button event.
#pragma once

#include "vork/base/string.h"
#include "vork/gui/canvas.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

#include <wx/control.h>
#include <wx/font.h>

#include <vector>

namespace vork::gui::wx {

class TaskButton : public wxControl, public GuardedObject
{
public:
    struct Content
    {
        Icon icon;
        String title;
        String description; ///< lines split at line feeds, empty lines kept
        String note; ///< drawn under the description, in the button's size
    };

    TaskButton(wxWindow* parent, wxWindowID id, const Content& content);
    ~TaskButton() override;

    bool AcceptsFocus() const override { return acceptsFocus; }
    /// Sends a button event of the control's id; true when handled.
    bool SendClick();
    /// Draws the face into the buffer (the canvas's background layer).
    void paintFace(BitmapBuffer& buffer);

    bool hover() const { return hover_; }
    const Content& content() const { return content_; }
    const std::vector<String>& descriptionLines() const { return lines_; }
    Canvas& canvas() { return canvas_; }

    /// Emitted per click while it has a receiver; without one the event goes to the parents.
    Signal<> clicked;
    bool acceptsFocus = true;

private:
    void loadStyle();
    void measure();
    void onMouse(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void onClicked(wxCommandEvent& event);

    wxFont titleFont_;
    wxFont descriptionFont_;
    wxFont noteFont_;
    wxColour titleColour_;
    wxColour descriptionColour_;
    wxColour noteColour_;
    Content content_;
    Canvas canvas_;
    bool hover_ = false;
    bool pressed_ = false;
    std::vector<String> lines_;
    int lineHeight_ = 0;
};

/// The heading colour of task dialogs (and task buttons' titles): 122,192,255 in the dark theme,
/// else 0,51,153.
wxColour taskHeadingColour();

} // namespace vork::gui::wx
