// Window paint overrides.
#include "vork/gui/paint_override.h"

#include <map>

#include <wx/dcclient.h>
#include <wx/window.h>

namespace vork::gui::wx {

namespace {

// Holds plain pointers and owns neither windows nor overrides; detach takes the entries out.
std::map<const wxWindow*, PaintOverride*>& overrides()
{
    static std::map<const wxWindow*, PaintOverride*> map;
    return map;
}

} // namespace

PaintOverride::PaintOverride(wxWindow* window, PaintFunction paint)
    : window_(window)
    , paint_(std::move(paint))
{
    if (!window_)
        return;
    Bind(wxEVT_PAINT, &PaintOverride::onPaint, this);
    window_->Bind(wxEVT_DESTROY, &PaintOverride::onDestroy, this);
    window_->PushEventHandler(this);
    overrides()[window_] = this;
}

PaintOverride::~PaintOverride()
{
    detach();
}

void PaintOverride::detach()
{
    if (!window_)
        return;
    wxWindow* window = window_;
    // Cleared first, so a second detach or a late paint event finds nothing to do.
    window_ = nullptr;
    window->Unbind(wxEVT_DESTROY, &PaintOverride::onDestroy, this);
    window->RemoveEventHandler(this);
    auto it = overrides().find(window);
    // A newer override of the same window may have replaced this entry; that one has to stay.
    if (it != overrides().end() && it->second == this)
        overrides().erase(it);
}

PaintOverride* PaintOverride::find(const wxWindow* window)
{
    auto it = overrides().find(window);
    return it == overrides().end() ? nullptr : it->second;
}

void PaintOverride::onPaint(wxPaintEvent&)
{
    if (!window_)
        return;
    // Made even when there is no paint function: a paint handler must create one, or the area
    // stays invalid and paint events keep coming.
    wxPaintDC dc(window_);
    if (paint_)
        paint_(dc);
}

void PaintOverride::onDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events travel up from child windows, so those of other windows are passed over.
    if (event.GetEventObject() == window_)
        detach();
}

} // namespace vork::gui::wx
