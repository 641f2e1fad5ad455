// CanMessageView: the eight data bytes of one CAN message as a grid of bit cells, with each signal
// of the message drawn over its bits (a dot at its least significant bit, an arrow head at its most
// significant bit, its name in its first cell). It shows either a frame the transmit page builds or
// a list of receive signals, highlights one signal, reports clicks by signal index and shows the
// signal under the mouse as a tooltip. It edits nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "trelliq/can/can_items.h"
#include "trelliq/can/gui/can_bit_layout.h"
#include "vork/signals/signal.h"

namespace vork::gui::wx {
class BitmapBuffer;
class Canvas;
} // namespace vork::gui::wx

/// One signal of a transmit frame as the view reads it.
struct CanLayoutSignal
{
    std::string name; ///< UTF-8
    std::uint16_t startBit = 0; ///< the most significant bit for Motorola order
    std::uint16_t bitLength = 0;
    bool bigEndian = false;
    std::string comment;
};

struct CanLayoutFrame
{
    std::uint16_t dlc = 8;
    std::vector<std::unique_ptr<CanLayoutSignal>> signals;
};

/// A frame signal or a receive signal; both empty is none.
struct CanLayoutSignalRef
{
    const CanLayoutSignal* frameSignal = nullptr;
    CanSetupSignal receive;
    bool isEmpty() const { return !frameSignal && !receive.channel.get(); }
    friend bool operator==(const CanLayoutSignalRef& a, const CanLayoutSignalRef& b)
    {
        return a.frameSignal == b.frameSignal && a.receive.channel.get() == b.receive.channel.get();
    }
};

class CanMessageView : public wxPanel
{
public:
    explicit CanMessageView(wxWindow* parent);
    ~CanMessageView() override;

    /// The frame is not owned; null shows the empty grid.
    void setFrame(const CanLayoutFrame* frame);
    void setSignals(const std::vector<CanSetupSignal>& signals);
    void setSelected(const CanLayoutSignal* signal);
    void setSelected(const CanSetupSignal& signal);
    /// No source, nothing selected or hovered.
    void clear();
    void refresh();

    /// Draws one pass into the buffer (its reported size is the picture's size).
    void draw(vork::gui::wx::BitmapBuffer& buffer);
    /// A picture of that size drawn as the window would be.
    wxImage render(int width, int height);
    /// The signal index under a client point of the last picture; -1 for none.
    int hitTest(int x, int y) const;
    /// The cell map of the last picture (8 x row + column, -1 free).
    const canlayout::CellMap& cellMap() const;
    /// The geometry of the last picture.
    wxRect gridRect() const;
    wxSize cellSize() const;
    /// The name as the last picture wrote it (fitted to its run); empty when it wrote none.
    vork::String drawnName(int index) const;
    /// The tooltip of the hovered signal as last set.
    vork::String hoverText() const;
    /// What a mouse move to the point does.
    void hoverAt(int x, int y);
    /// What a left click at the point does.
    void clickAt(int x, int y);
    /// The palette colour of a signal index (without alpha).
    static std::uint32_t paletteColour(int index);

    /// With the index of the clicked signal in the source's order.
    vork::Signal<std::int32_t> signalClicked;

private:
    struct State;
    struct Facts;

    int signalCount() const;
    Facts factsOf(int index) const;
    int selectedIndex() const;
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);

    std::unique_ptr<vork::gui::wx::Canvas> canvas_;
    std::unique_ptr<State> state_;
};
