/*
 * Builds the fixture on which docking tests run: a shown frame with a main dock panel, and layouts
 * kept as XML text instead of files. Constructing a frame registers the panel classes first, then
 * creates the dock and settles it. A test can then dock panels, save the arrangement with
 * writeLayout and feed that string to readLayout, which expects the same "layout" group.
 */
#include "trelliq/dock/tests/docking_gui_util.h"

#include "trelliq/dock/dockable_window_registry.h"
#include "trelliq/dock/panel_serialization.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

#include <wx/app.h>
#include <wx/sizer.h>

int SingleTestPanel::made = 0;

void BrokenTestPanel::serialize(vork::Archive& archive)
{
    // Only loading throws; saving takes the normal path, so a layout holding this panel can be
    // written and then fails when read back.
    if (archive.isLoading())
        throw vork::ArchiveException("cannot read this panel");
    AppPanel::serialize(archive);
}

void registerTestPanels()
{
    // Every DockTestFrame constructor calls this function, so the flag turns all calls after the
    // first into no-ops for the whole process.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerDockingClasses();
    auto& r = DockableWindowRegistry::instance();
    r.registerClass(typeid(PlainTestPanel), "PlainTestPanel", [](wxWindow* parent) { return new PlainTestPanel(parent); });
    r.registerClass(typeid(SingleTestPanel), "SingleTestPanel",
        DockableWindowRegistry::singleInstance<SingleTestPanel>([](wxWindow* parent) { return new SingleTestPanel(parent); }), true);
    r.registerClass(typeid(WideTestPanel), "WideTestPanel", [](wxWindow* parent) { return new WideTestPanel(parent); });
    r.registerClass(typeid(BrokenTestPanel), "BrokenTestPanel", [](wxWindow* parent) { return new BrokenTestPanel(parent); });
}

DockTestFrame::DockTestFrame(const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "Docking", wxDefaultPosition, size)
{
    registerTestPanels();
    dock = new MainDockPanel(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(dock, 1, wxEXPAND);
    SetSizer(box);
    Show();
    // Must follow the creation of dock, which settle() dereferences.
    settle();
}

void DockTestFrame::settle()
{
    Layout();
    dock->layout();
    qor::testing::pumpFor(30);
}

DockedWindow* dockNewPanel(MainDockPanel& dock, AppPanel* panel, const vork::String& title, int position,
    DockComponent* target, unsigned attributes)
{
    auto* w = new DockedWindow(panel, title, {}, attributes);
    DockComponentRef ref(w);
    dock.dockComponent(ref, position, target);
    return w;
}

vork::String writeLayout(MainDockPanel& dock)
{
    vork::ArchiveXml out(0);
    pushParentWindow(dock.contentWindow());
    out.beginGroup(L"layout");
    try {
        dock.serialize(out);
    } catch (...) {
        // Keeps push and pop paired when serialize throws, so this content window does not stay
        // behind as the parent for later work.
        popParentWindow();
        throw;
    }
    out.endGroup();
    popParentWindow();
    return out.toString(false);
}

void readLayout(MainDockPanel& dock, const vork::String& text)
{
    vork::ArchiveXml in(vork::ArchiveLoad);
    // Checked before the parent window is pushed, so this throw has nothing to undo.
    if (!in.fromString(text).ok)
        throw vork::Exception("layout does not parse");
    pushParentWindow(dock.contentWindow());
    in.beginGroup(L"layout");
    try {
        dock.serialize(in);
    } catch (...) {
        popParentWindow();
        throw;
    }
    in.endGroup();
    popParentWindow();
    dock.refreshState();
    dock.layout();
}
