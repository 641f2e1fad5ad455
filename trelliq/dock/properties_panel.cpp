#include "trelliq/dock/properties_panel.h"

#include "vork/grid/property_grid.h"
#include "vork/property/property_model.h"
#include "vork/stream/archive.h"
#include "vork/thread/app.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {

PropertiesPanel* g_instance = nullptr;

bool isInside(const wxWindow* window, const wxWindow* ancestor)
{
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

PropertiesPanel* PropertiesPanel::instance(wxWindow* parent)
{
    if (!g_instance) {
        g_instance = new PropertiesPanel(parent);
        return g_instance;
    }
    g_instance->moveToParent(parent);
    return g_instance;
}

PropertiesPanel* PropertiesPanel::existing()
{
    return g_instance;
}

PropertiesPanel::PropertiesPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "PropertiesPanel")
{
    gridPanel_ = new vork::gui::wx::PropertyGridPanel(this);
    gridPanel_->grid()->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new vork::PropertyGridCellRenderer));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(gridPanel_, 1, wxEXPAND);
    SetSizer(box);
    if (vork::gui::wx::theApp)
        focusConnection_ = vork::gui::wx::theApp->focusChangedSignal().connect(this, &PropertiesPanel::onFocusChanged);
    refreshSignal_.connect(this, &PropertiesPanel::refresh);
}

PropertiesPanel::~PropertiesPanel()
{
    focusConnection_.disconnect();
    if (g_instance == this)
        g_instance = nullptr;
    sourceConnection_.disconnect();
    model_ = nullptr;
}

void PropertiesPanel::SetFocus()
{
    gridPanel_->SetFocus();
}

void PropertiesPanel::onFocusChanged(wxWindow*, wxWindow* now)
{
    if (!now || isInside(now, this))
        return;
    if (now == source_ || refreshPending_)
        return;
    refreshPending_ = true;
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->postToMainThread(refreshSignal_.impl());
}

void PropertiesPanel::refresh()
{
    refreshPending_ = false;
    ++refreshes_;
    AppPanel* active = activeAppPanel();
    if (!active)
        return;
    if (isInside(active, this) || active == source_)
        return;
    showPropertiesOf(*active);
    sourceConnection_.disconnect();
    sourceConnection_ = active->destroyed.connect(
        static_cast<const vork::GuardedObject*>(this), [this](AppPanel*) { onSourceDestroyed(); });
}

void PropertiesPanel::showPropertiesOf(AppPanel& panel)
{
    wxWindowUpdateLocker freeze(gridPanel_);
    gridPanel_->clear();
    vork::RefCountedGuardedPtr<vork::PropertyModel> model(new vork::PropertyModel);
    panel.addProperties(*model);
    setModel(model.get());
    source_ = &panel;
}

void PropertiesPanel::setModel(vork::PropertyModel* model)
{
    gridPanel_->grid()->setModel(model);
    model_ = model;
    gridPanel_->grid()->Refresh();
    gridPanel_->updateDescription();
    if (model)
        model->notifyAllChanged();
}

void PropertiesPanel::onSourceDestroyed()
{
    source_ = nullptr;
    if (model_)
        setModel(nullptr);
}

void PropertiesPanel::serialize(vork::Archive& archive)
{
    AppPanel::serialize(archive);
    const bool present = archive.beginGroup(L"grid");
    vork::ArchiveGroupGuard grid(archive);
    if (present)
        gridPanel_->serializeLayout(archive);
}
