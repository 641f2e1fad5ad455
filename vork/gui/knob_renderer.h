// Knob renderers: what draws a rotary knob's face into its window's canvas buffer. The simple one
// draws a grey 300-degree track, a red arc up to the position and a black pointer, anti-aliased.
#pragma once

#include "vork/signals/refcount.h"

#include <memory>

class wxWindow;

namespace vork::gui::wx {
class AggBitmapRenderer;
class BitmapBuffer;
class Canvas;
} // namespace vork::gui::wx

namespace vork::gui::gfx {

class KnobRenderer : public RCObject
{
public:
    ~KnobRenderer() override = default;
    /// Binds the canvas to the knob window with the renderer's paint routine.
    virtual void attach(wx::Canvas& canvas, wxWindow* window) = 0;
    virtual void updateColours(wxWindow* window) = 0;
};

/// Where the parts of a knob face lie in a w x h picture.
struct KnobGeometry
{
    double cx = 0; ///< centre
    double cy = 0;
    double radius = 0; ///< R: the pointer's length
    double trackRadius = 0; ///< r = R - R / 4
    double trackWidth = 0; ///< R / 2
    double valueWidth = 0; ///< R / 2 + 1
    /// False when the picture is too small for a face (2 pixels or fewer either way).
    bool drawable = false;
};
KnobGeometry knobGeometry(int width, int height);

/// The angle of a position, in radians from straight down, clockwise on the screen: 30 degrees at 0,
/// 330 degrees at 1.
double knobAngle(double fraction);

/// A colour as 8-bit channels.
struct KnobColour
{
    unsigned char red, green, blue, alpha;
};

/// The colours of a simple knob: each channel of 0..1 stored as channel x 255 + 0.5, truncated.
struct KnobColours
{
    KnobColour pointer { 0, 0, 0, 255 };
    KnobColour track { 77, 77, 77, 255 };
    KnobColour value { 255, 51, 51, 255 };
};

/// Draws the face for the position over what the renderer's pixels already hold.
void drawKnobFace(
    wx::AggBitmapRenderer& renderer, int width, int height, double fraction, const KnobColours& colours);

class SimpleKnobRenderer : public KnobRenderer
{
public:
    SimpleKnobRenderer();
    ~SimpleKnobRenderer() override;

    void attach(wx::Canvas& canvas, wxWindow* window) override;
    /// Sets the three colours back to black, grey 77 and red (255, 51, 51).
    void updateColours(wxWindow* window) override;
    /// The paint routine: the knob's background, then the face, into the 24-bit buffer.
    void paint(wx::BitmapBuffer& buffer);

    KnobColours& colours() { return colours_; }
    wxWindow* window() const { return window_; }

private:
    KnobColours colours_;
    wxWindow* window_ = nullptr;
    std::unique_ptr<wx::AggBitmapRenderer> renderer_;
};

} // namespace vork::gui::gfx
