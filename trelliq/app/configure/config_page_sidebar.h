// ConfigPageSidebar: the page chooser at the left of the configure tab. Collapsed it is a strip of
// icons one row wide; resting the pointer on it flies the list out over the page area (an overlay
// window, a sibling of the strip) to show the captions. The expand button makes it wide for good,
// the lock button stops the fly-out; both are kept in the user settings.
#pragma once

#include <wx/gdicmn.h>

#include "trelliq/app/configure/configure_tab.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class wxEvent;
class wxMouseEvent;

namespace vork {
class ModelProxyHide;
namespace gui::wx {
class Animation;
class Button;
class ModelGridAuto;
} // namespace gui::wx
} // namespace vork

/// Draws a row: the icon centred in a square as high as the row (with the warning overlay when the
/// row is flagged), the caption beside it.
class ConfigureItemRenderer : public vork::ModelTraitsRenderer<ConfigureItemModel>
{
public:
    explicit ConfigureItemRenderer(ConfigureItemModel* model);
    ~ConfigureItemRenderer() override;

    void paint(vork::gui::wx::GridCellPaintContext& context) override;
    /// Twice the height of "Tp" in the window's font.
    int preferredHeight(wxWindow& window) override;

private:
    vork::gui::wx::Icon overlay_;
};

class ConfigPageSidebar : public vork::gui::wx::Panel
{
public:
    ConfigPageSidebar(ConfigureTab* tab, ConfigureItemModel* items);
    ~ConfigPageSidebar() override;
    /// The strip under the list: Tab goes to the list, which shows the focus.
    bool AcceptsFocusFromKeyboard() const override { return false; }

    /// Emitted with the page of the row the user or a caller chose.
    vork::Signal<wxWindow*> pageSelected;

    /// Selects the page's row (in items-model coordinates, so a hidden row still shows its page).
    void selectPage(wxWindow* page);
    /// The row in the items model, or -1.
    int rowOfPage(const wxWindow* page) const;
    const ConfigureItem* itemOfPage(const wxWindow* page) const;

    /// Announces a change of every row (the filter runs again) without choosing another page.
    void notifyItemsChanged();

    int rowHeight() const;
    /// The widest caption (hidden rows too) in the list's font plus one and a half row heights.
    int expandedWidth() const;
    bool isExpanded() const { return expanded_; }
    bool isLocked() const { return locked_; }
    bool isPoppedOut() const { return poppedOut_; }
    wxRect startRect() const { return startRect_; }
    wxRect endRect() const { return endRect_; }

    vork::gui::wx::Panel* overlay() const { return overlay_; }
    vork::gui::wx::ModelGridAuto* list() const { return list_; }
    vork::gui::wx::Button* lockButton() const { return lockButton_; }
    vork::gui::wx::Button* expandButton() const { return expandButton_; }
    vork::gui::wx::Animation& animation() const { return *animation_; }
    vork::ModelProxyHide& rowFilter() const { return *rowFilter_; }

    // --- handlers (public for the tests that drive them)
    void onMouseMotion(wxMouseEvent& event);
    void animationStep(double progress);
    void onSelectionChanged();
    void toggleExpanded();
    void toggleLocked();
    /// Never consumes the event (always -1, "no decision").
    int filterApplicationEvent(wxEvent& event);
    void popOut();
    void popIn();
    void applyState();
    void updateButtons();
    void layoutOverlay();
    bool isMouseOverSidebar() const;
    bool isMouseOverOverlayOrSidebar() const;

private:
    void startHover();
    void relayoutChain();

    ConfigureTab* tab_;
    vork::GuardedPtr<ConfigureItemModel> items_;
    vork::RefCountedGuardedPtr<vork::ModelProxyHide> rowFilter_;
    bool expanded_ = false;
    bool locked_ = false;
    vork::RefCountedGuardedPtr<vork::gui::wx::Animation> animation_;
    wxRect startRect_;
    wxRect endRect_;
    bool poppedOut_ = false;
    bool refiltering_ = false;
    wxPoint lastMousePosition_ { 0, 0 };
    vork::gui::wx::Panel* overlay_ = nullptr;
    vork::gui::wx::ModelGridAuto* list_ = nullptr;
    vork::gui::wx::Button* lockButton_ = nullptr;
    vork::gui::wx::Button* expandButton_ = nullptr;
    vork::RCPtr<ConfigureItemRenderer> renderer_;
};
