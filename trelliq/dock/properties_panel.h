// PropertiesPanel: the docked panel that shows the properties of the panel the user works in. It
// follows the keyboard focus from panel to panel; one instance per process.
#pragma once

#include "trelliq/dock/app_panel.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace vork {
class PropertyModel;
}

namespace vork::gui::wx {
class PropertyGridPanel;
}

class PropertiesPanel : public AppPanel
{
public:
    /// Made with the parent on the first call; later calls move it to the parent given.
    static PropertiesPanel* instance(wxWindow* parent);
    /// The instance while it lives, else null.
    static PropertiesPanel* existing();
    ~PropertiesPanel() override;

    vork::gui::wx::PropertyGridPanel* gridPanel() const { return gridPanel_; }
    vork::PropertyModel* model() const { return model_.get(); }
    AppPanel* source() const { return source_; }
    /// Refreshes run so far (for tests).
    int refreshCount() const { return refreshes_; }

    void SetFocus() override;
    void serialize(vork::Archive& archive) override;

private:
    explicit PropertiesPanel(wxWindow* parent);
    void onFocusChanged(wxWindow* old, wxWindow* now);
    void refresh();
    void showPropertiesOf(AppPanel& panel);
    void setModel(vork::PropertyModel* model);
    void onSourceDestroyed();

    vork::RefCountedGuardedPtr<vork::PropertyModel> model_;
    vork::gui::wx::PropertyGridPanel* gridPanel_ = nullptr;
    vork::Connection sourceConnection_;
    vork::Connection focusConnection_;
    bool refreshPending_ = false;
    vork::Signal<> refreshSignal_;
    AppPanel* source_ = nullptr;
    int refreshes_ = 0;
};
