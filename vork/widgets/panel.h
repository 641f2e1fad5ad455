// The panel and label of the display side, the buffered paint device context with its growing
// buffer, and the border adjustment of non-default themes.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/colour.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>

namespace vork::gui::wx {

/// With a non-default theme a themed border (wxBORDER_THEME) becomes a simple border.
long themedBorder(long style);
/// With a non-default theme a default or themed border becomes a simple border.
long themedDefaultBorder(long style);
/// The application's theme number (0 without an application object).
int themeMode();

/// Draws into the window's kept buffer bitmap, which grows to the largest client size and never
/// shrinks; the destructor copies the client area to the window.
class BufferedPaintDC : public wxMemoryDC
{
public:
    BufferedPaintDC(wxBitmap& buffer, wxWindow* window);
    ~BufferedPaintDC() override;

private:
    std::unique_ptr<wxPaintDC> paint_;
};

/// An off-screen bitmap whose storage only grows; the reported size follows the requests.
class BitmapBuffer
{
public:
    /// True when the reported size changed (callers redraw then). depth -1: the screen's.
    bool ensureSize(int width, int height, int depth = -1);
    void reset();
    /// The storage (at least width() x height()).
    wxBitmap& bitmap() { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    wxBitmap bitmap_;
};

class Panel : public wxPanel, public GuardedObject, public IColourObserver
{
public:
    using PaintHandler = std::function<void(wxDC&)>;

    Panel(wxWindow* parent, long style, const String& name = "panel");
    ~Panel() override;

    virtual wxColour getPaintBackgroundColour() const;
    /// -1 the container decides, 0 accepts the focus, other values refuse it.
    virtual void setFocusPolicy(int policy) { focusPolicy_ = policy; }
    void setBackgroundSmartColour(const SmartColour& colour);
    void setForegroundSmartColour(const SmartColour& colour);
    void setPaintHandler(PaintHandler handler);
    void enableThemedBorder(bool on = true) { themedBorder_ = on; }
    void enableFocusWithinBorder(bool on = true) { focusWithin_ = on; }
    const SmartColour& background() const { return background_; }
    const SmartColour& foreground() const { return foreground_; }
    /// The focus state the border last showed.
    bool borderFocused() const { return borderFocused_; }
    /// How often the border state flipped (each flip redraws the frame).
    int borderRedraws() const { return borderRedraws_; }
    /// Draws what the paint handler draws (the paint handler, then the themed border) into any
    /// device context of the client size.
    void paintTo(wxDC& dc);

    bool AcceptsFocus() const override;
    bool AcceptsFocusRecursively() const override;
    bool HasFocus() const override;
    void colourChanged(IColourSource* source) override;

protected:
    virtual void onFocusChanged(wxWindow* lost, wxWindow* gained);
    virtual void onEraseBackground(wxEraseEvent& event);
    virtual void onPaint(wxPaintEvent& event);

private:
    void applyColours();

    PaintHandler paintHandler_;
    SmartColour background_;
    SmartColour foreground_;
    int focusPolicy_ = -1;
    bool themedBorder_ = false;
    bool borderFocused_ = false;
    bool focusWithin_ = false;
    int borderRedraws_ = 0;
};

wxDECLARE_EVENT(EVT_UPDATE_LAYOUT, wxCommandEvent);

class Label : public wxStaticText, public GuardedObject
{
public:
    Label(wxWindow* parent, const String& text, long style = 0);
    ~Label() override;
    void SetLabel(const wxString& text) override;
    bool Enable(bool enable = true) override;
    void enableAutoWrap(bool on = true) { autoWrap_ = on; }
    void enableBuffering();
    /// How often the back buffer was redrawn (for tests).
    int bufferRedraws() const { return bufferRedraws_; }
    /// Draws the label as its paint handler does, into any device context of the client size.
    void paintTo(wxDC& dc, int width, int height);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    bool divider_ = false;

private:
    void onPaint(wxPaintEvent& event);
    void onUpdateLayout(wxCommandEvent& event);
    void drawText(wxDC& dc, int width, int height);

    bool autoWrap_ = false;
    bool wrapping_ = false;
    String fullText_;
    bool textChanged_ = true;
    std::unique_ptr<BitmapBuffer> buffer_;
    int bufferRedraws_ = 0;
};

/// A label with a divider line after its text.
class LabelDivider : public Label
{
public:
    LabelDivider(wxWindow* parent, const String& text);
};

/// Clears the alignment bits of a window's style (0x100, 0x200, 0x800) and sets the given ones.
void setTextAlignment(wxWindow* window, long alignment);

} // namespace vork::gui::wx
