// Arbitrary text as a layout read into a dock panel: reading never crashes and leaves a tree that
// lays out, refreshes and writes back; what it writes reads again.
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/tests/dock_test_util.h"

#include "vork/base/exception.h"
#include "vork/xml/archive_xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool readInto(TestDockPanel& panel, const vork::String& text)
{
    vork::ArchiveXml in(vork::ArchiveLoad);
    in.fromString(text);
    try {
        in.beginGroup(L"workspace");
        in.beginGroup(L"layout");
        panel.serialize(in);
        in.endGroup();
        in.endGroup();
    } catch (const vork::Exception&) {
        return false;
    }
    return true;
}

vork::String writeFrom(TestDockPanel& panel)
{
    vork::ArchiveXml out(0);
    out.beginGroup(L"workspace");
    out.beginGroup(L"layout");
    panel.serialize(out);
    out.endGroup();
    out.endGroup();
    return out.toString(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeTargetExchange exchange;
    static bool registered = [] {
        DockComponent::registerCoreClasses();
        DockComponent::registerComponentClass(typeid(TestLeaf), "TestLeaf", [] { return new TestLeaf(); });
        return true;
    }();
    (void)registered;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const vork::String text(wxString::FromUTF8(bytes.data(), bytes.size()));
    TestPanelRef panel = makeTestPanel(640, 480);
    if (!readInto(*panel, text))
        return 0;
    panel->refreshState();
    panel->layout();
    panel->setArea(300, 200);
    panel->layout();
    const vork::String written = writeFrom(*panel);
    TestPanelRef again = makeTestPanel(300, 200);
    if (!readInto(*again, written))
        std::abort(); // what we write must read again
    again->layout();
    return 0;
}
