// The toolkit's file dialog, ended only once the chooser inside it has done the work it queued.
#pragma once

#include <wx/filedlg.h>
#include <wx/timer.h>

namespace vork::gui::wx {

/// A wxFileDialog whose EndModal (OK, Cancel, Escape, a close or a caller's) waits until the
/// toolkit's chooser has run the work it queued for itself: the chooser takes a set or typed name
/// a moment later, and one destroyed before that (while something else still holds it) works on
/// its destroyed parts. The wait ends after a second in any case. The first end's code stands.
class FileDialog : public wxFileDialog
{
public:
    using wxFileDialog::wxFileDialog;

    void EndModal(int code) override;

    /// Whether the chooser inside still has work queued on the event loop.
    bool chooserWorkQueued() const;

private:
    class EndTimer : public wxTimer
    {
    public:
        explicit EndTimer(FileDialog& dialog) : dialog_(dialog) {}
        void Notify() override { dialog_.endWhenIdle(); }

    private:
        FileDialog& dialog_;
    };

    void endWhenIdle();

    EndTimer timer_{ *this };
    bool ending_ = false;
    int code_ = 0;
    long long deadline_ = 0;
};

} // namespace vork::gui::wx
