/*
 * Passes the docking tree's rectangle, visibility, focus and owner changes on to the one window
 * held in target_, and copies that window's size limits back into layout_. Each of these steps
 * does nothing while no target is set. The document registers with the root panel both in
 * setWindow and in ownerChanged, because it can get its window before it has a place in a tree.
 */
#include "trelliq/dock/dock_document.h"

#include "trelliq/dock/dock_panel_base.h"

#include "vork/stream/archive.h"

DockDocument::~DockDocument()
{
    if (target_)
        target_->restoreParent();
}

void DockDocument::setWindow(DockedWindowTargetRef target)
{
    target_ = std::move(target);
    layout_.priority = 1;
    if (target_)
        target_->show(true);
    if (DockPanelBase* main = rootPanel())
        main->setDocumentComponent(this);
}

void DockDocument::serialize(vork::Archive& archive)
{
    serializeLayout(archive);
    // Loading reads into a copy so that setWindow does the assignment. This must follow
    // serializeLayout, since setWindow puts the priority back to 1 whatever the archive held.
    DockedWindowTargetRef window = target_;
    exchangeDockTarget(archive, window);
    if (archive.isLoading())
        setWindow(window);
}

void DockDocument::updateSizeHints()
{
    if (!target_)
        return;
    const DockSize mn = target_->minSize(), mx = target_->maxSize();
    layout_.horz.min = mn.width;
    layout_.vert.min = mn.height;
    layout_.horz.max = mx.width;
    layout_.vert.max = mx.height;
}

void DockDocument::layout()
{
    if (target_)
        target_->setRect({ layout_.horz.position, layout_.vert.position, layout_.horz.size, layout_.vert.size });
}

void DockDocument::ownerChanged(DockPanelBase*, DockPanelBase* newOwner)
{
    if (newOwner && target_)
        target_->reparent(newOwner->contentWindow());
    if (DockPanelBase* main = rootPanel())
        main->setDocumentComponent(this);
}

bool DockDocument::dockAt(IDragDockSource& source, int position)
{
    DockPanelBase* main = rootPanel();
    return main && main->dropOn(source, this, position);
}

void DockDocument::show(bool visible)
{
    if (target_)
        target_->show(visible);
}

void DockDocument::activate()
{
    if (target_)
        target_->setFocus();
}

DockComponent* DockDocument::findPanel(wxWindow* window)
{
    // A null window never matches, even if the target has none.
    return target_ && window && target_->window() == window ? this : nullptr;
}
