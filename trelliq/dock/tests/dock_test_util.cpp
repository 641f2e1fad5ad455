/*
 * Implements the windowless panel, leaf, target and target exchange that docking tests run on. The
 * panel is its own host and owner, and a layout pass pushes its fixed area into the component tree
 * before laying that tree out. A leaf hands a drop to its root panel instead of handling it. The
 * exchange installs a shared hook on construction and clears it on destruction, so it has to be
 * alive whenever tabs are read or written.
 */
#include "trelliq/dock/tests/dock_test_util.h"

#include "vork/stream/archive.h"

TestDockPanel::TestDockPanel(int width, int height) : area_ { 0, 0, width, height }
{
    setHost(this);
    setOwner(this);
}

TestDockPanel::~TestDockPanel() = default;

std::unique_ptr<DockSashView> TestDockPanel::createSash(IDockSashHandler*, int thickness, int orientationValue)
{
    ++sashesMade;
    return std::make_unique<FakeSash>(thickness, orientationValue);
}

void TestDockPanel::layoutWindows()
{
    ++layoutWindowsCalls;
    // Without a docked component there is nothing to lay out, but the call is still counted.
    if (DockComponent* r = root()) {
        r->setRect(area_.x, area_.y, area_.width, area_.height, 0);
        r->layout();
    }
}

TestPanelRef makeTestPanel(int width, int height)
{
    return TestPanelRef(new TestDockPanel(width, height));
}

TestLeaf::TestLeaf(int priority, int best, int min)
{
    layout_.priority = priority;
    layout_.horz.best = layout_.vert.best = best;
    layout_.horz.min = layout_.vert.min = min;
}

bool TestLeaf::dockAt(IDragDockSource& source, int position)
{
    DockPanelBase* main = rootPanel();
    return main && main->dropOn(source, this, position);
}

bool FakeTarget::sameTarget(const DockedWindowTarget& other) const
{
    auto* o = dynamic_cast<const FakeTarget*>(&other);
    // The id alone decides, so two targets made with the default id 0 are the same target.
    return o && o->id_ == id_;
}

FakeTargetExchange::FakeTargetExchange()
{
    setDockTargetExchange([](vork::Archive& archive, DockedWindowTargetRef& target) {
        if (archive.isLoading()) {
            const bool present = archive.beginGroup(L"window");
            vork::ArchiveGroupGuard group(archive);
            if (!present)
                return;
            vork::String name;
            int id = 0;
            archive.exchangeElement(L"class", name);
            archive.exchangeElement(L"id", id);
            target = name.Lower() == "fake" ? DockedWindowTargetRef(new FakeTarget({ 0, 0 }, { -1, -1 }, id))
                                            : DockedWindowTargetRef();
            return;
        }
        // An empty target or one of another kind gives null here and writes nothing.
        auto* fake = dynamic_cast<FakeTarget*>(target.get());
        if (!fake)
            return;
        archive.beginGroup(L"window");
        vork::ArchiveGroupGuard group(archive);
        vork::String name = "Fake";
        int id = fake->id();
        archive.exchangeElement(L"class", name);
        archive.exchangeElement(L"id", id);
    });
}

FakeTargetExchange::~FakeTargetExchange()
{
    // Clearing the hook keeps this exchange from reaching into the next test.
    setDockTargetExchange(nullptr);
}
