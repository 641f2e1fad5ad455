// Toasters: small notification windows at a corner of their owner that fade in, stay until closed
// and fade out. AbstractToaster holds the window mechanics (own floating frame, placement that
// follows the owner, fading by opacity); SimpleToaster shows an icon, a title, a message, a close
// button and an optional link.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <wx/font.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class wxFrame;

namespace vork::gui::wx {

class Button;
class Hyperlink;

class AbstractToaster : public Panel
{
public:
    /// The toaster lives in a borderless frame of its own, floating on owner (may be null).
    explicit AbstractToaster(wxWindow* owner);
    ~AbstractToaster() override;

    /// Shows and fades in over duration ms: effect 1 changes the opacity gradually, another
    /// non-zero effect keeps full opacity; a zero duration or effect shows at once.
    virtual void showToast(int duration, int effect);
    /// Fades out, then hides; a zero duration or effect hides at once.
    virtual void hideToast(int duration, int effect);
    /// The close rule: an 800 ms fade with the last effect when shown, else hidden at once.
    void dismiss();

    /// Full opacity 239 instead of 255.
    void makeTranslucent();
    /// Margins from the chosen edges and the direction bits (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM).
    void setPlacement(const wxPoint& margins, int directions);
    /// Hiding destroys the frame (and the toaster) on a later pass of the GUI loop.
    void setDestroyOnHide(bool on) { destroyOnHide_ = on; }

    /// Where the frame belongs now, in screen coordinates.
    wxPoint targetPosition() const;
    /// Moves the frame to the target position when it is elsewhere.
    void reposition();
    /// Repositions on a later pass of the GUI loop, once per burst.
    void scheduleReposition();

    /// The opacity at t ms of the running fade.
    int alphaAt(long t) const;
    /// 0 while hidden, the fade's opacity during a gradual fade, else the full opacity.
    int currentAlpha() const;
    /// The opacity last applied to the frame.
    int alpha() const { return alpha_; }
    int maxAlpha() const { return maxAlpha_; }
    bool animating() const { return animating_; }
    bool fadingIn() const { return fadingIn_; }
    bool shown() const;
    wxFrame* frame() const { return frame_; }

    Signal<> repositionRequest;

protected:
    /// Hides the panel and the frame now; destroys them later when asked to.
    void hideNow();
    int lastEffect() const { return effect_; }

private:
    void onTimer(wxTimerEvent& event);
    void setAlpha(int alpha);
    void onOwnerSize(wxSizeEvent& event);
    void onOwnerSizing(wxSizeEvent& event);
    void onOwnerMove(wxMoveEvent& event);
    void onOwnerActivate(wxActivateEvent& event);
    void onOwnerPaint(wxPaintEvent& event);

    wxFrame* frame_;
    wxWindow* owner_;
    int marginX_ = 0;
    int marginY_ = 0;
    int directions_ = wxRIGHT | wxBOTTOM;
    int maxAlpha_ = 255;
    int alpha_ = 255;
    bool animating_ = false;
    bool fadingIn_ = false;
    bool repositionPending_ = false;
    int duration_ = 0;
    int effect_ = 0;
    wxStopWatch stopwatch_;
    bool destroyOnHide_ = false;
    wxTimer timer_;
};

class SimpleToaster : public AbstractToaster
{
public:
    explicit SimpleToaster(wxWindow* owner);
    ~SimpleToaster() override;

    void setText(const String& title, const String& message);
    void setIcon(const Icon& icon);
    void setTitleColour(const wxColour& colour);
    /// Adds the link along the bottom, or changes its label.
    void setLink(const String& text);
    /// Sizes the toaster to its icon, texts, close button and link.
    void fitToContents();
    /// Draws the background, border, icon and texts into a device context of the client size.
    void paintContents(wxDC& dc);

    const String& title() const { return title_; }
    const String& message() const { return message_; }
    Button* closeButton() const { return closeButton_; }
    Hyperlink* link() const { return link_; }
    const wxFont& titleFont() const { return titleFont_; }

    /// Emitted when the link is clicked.
    Signal<> linkClicked;

protected:
    void onEraseBackground(wxEraseEvent& event) override;
    void onPaint(wxPaintEvent& event) override;

private:
    void onClose();
    void onLinkErase(wxEraseEvent& event);
    int gap() const;
    /// The icon's bitmap for this window; invalid without an icon.
    wxBitmap iconBitmap() const;

    Icon icon_;
    String title_;
    String message_;
    Button* closeButton_ = nullptr;
    Hyperlink* link_ = nullptr;
    wxFont titleFont_;
    wxFont messageFont_;
    wxColour titleColour_;
    wxColour messageColour_;
    wxColour backgroundTop_;
    wxColour backgroundBottom_;
    wxColour borderColour_;
};

} // namespace vork::gui::wx
