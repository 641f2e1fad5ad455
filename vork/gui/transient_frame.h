// The transient frame: a borderless tool frame floating over its parent that never takes the
// activation or the keyboard focus, watches every event of the application while shown and closes
// itself when the user turns elsewhere (a click outside it, Escape, the application going
// inactive, a capture change or sizing of another window).
#pragma once

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/frame.h>

class wxKeyEvent;
class wxMouseEvent;

namespace vork::gui::wx {

class TransientFrame : public wxFrame, public GuardedObject
{
public:
    explicit TransientFrame(wxWindow* parent);
    /// Removes the application listener.
    ~TransientFrame() override;

    /// Hiding a shown frame emits dismissed; showing installs the listener, hiding removes it.
    /// The frame is shown without taking the activation.
    bool Show(bool show = true) override;
    /// A shown frame emits dismissed first.
    bool Destroy() override;

    /// Closes through the toolkit's (vetoable) close.
    void dismiss();
    void setDestroyOnClose(bool on) { destroyOnClose_ = on; }
    bool filterInstalled() const { return filterInstalled_; }
    void installFilter(bool install);

    /// The application listener: -1 continue, 0 ignore, 1 processed.
    static int filterEvent(void* frame, wxEvent& event);

    /// Emitted with the frame when it is dismissed (possibly more than once per dismissal).
    Signal<TransientFrame*> dismissed;

protected:
    virtual int filterEvent(wxEvent& event);
    virtual int filterMouseEvent(wxMouseEvent& event);
    virtual int filterKeyDown(wxKeyEvent& event);
    virtual int filterKeyUp(wxKeyEvent& event);
    /// True for the frame and the windows inside it.
    bool contains(const wxWindow* window) const;

private:
    void onClose(wxCloseEvent& event);

    bool filterInstalled_ = false;
    bool destroyOnClose_ = false;
};

} // namespace vork::gui::wx
