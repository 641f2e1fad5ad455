// The document area of the main window as a leaf of the docking tree: one window without caption
// or tabs, priority 1 so it absorbs size changes, docked beside but never into.
#pragma once

#include "trelliq/dock/docked_window_info.h"

class DockDocument : public DockComponent
{
public:
    DockDocument() = default;
    explicit DockDocument(DockedWindowTargetRef target) { setWindow(std::move(target)); }
    ~DockDocument() override;

    void setWindow(DockedWindowTargetRef target);
    DockedWindowTarget* target() const { return target_.get(); }

    void children(std::vector<DockComponent*>& out) override { out.clear(); }
    void serialize(vork::Archive& archive) override;
    void afterRead(vork::Archive&) override { }
    void updateSizeHints() override;
    void layout() override;
    void ownerChanged(DockPanelBase* oldOwner, DockPanelBase* newOwner) override;
    void attached() override { }
    void setChild(const DockComponentRef&) override { }
    void replaceChild(DockComponent*, const DockComponentRef&) override { }
    bool canDockAt(int position) override { return position >= DockTop && position <= DockBottom; }
    bool dockAt(IDragDockSource& source, int position) override;
    void show(bool visible) override;
    void activate() override;
    DockComponent* findPanel(wxWindow* window) override;
    wxWindow* window() const override { return target_ ? target_->window() : nullptr; }

private:
    DockedWindowTargetRef target_;
};
