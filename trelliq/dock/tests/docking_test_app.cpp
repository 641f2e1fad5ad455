// The application object of the docking window tests: a vork application, so the focus signal
// the captions and docked windows follow is the real one; it registers the embedded dock images.
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/widgets/icon.h"

#include <wx/image.h>

#include <stdexcept>

namespace {

void registerDockImages(vork::ResourceIndex& index)
{
    const char* const scaled[] = { "dock_top", "dock_left", "dock_right", "dock_bottom", "dock_inside" };
    auto add = [&index](const std::string& file, int scale, int resourceScale) {
        const void* data = nullptr;
        std::uint64_t size = 0;
        if (!vork::loadRawResource(vork::String(vork::gui::wx::iconResourceName(file, resourceScale).c_str()), data, size))
            return;
        vork::ResourceEntry entry;
        entry.type = "png";
        entry.name = file;
        entry.scale = scale;
        entry.data = data;
        entry.size = size;
        index.add(entry);
    };
    for (const char* base : scaled)
        for (const char* variant : { "", "_hover" })
            for (const char* theme : { "", "dark-" })
                for (int scale : { 100, 200 })
                    add(std::string(theme) + base + variant + ".png", scale, scale);
    add("dock_insert.png", 100, 0);
    add("dock_insert_hover.png", 100, 0);
}

} // namespace

class DockingTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        registerDockImages(resources());
        return true;
    }
    vork::Settings& settings() override { throw std::logic_error("no settings in these tests"); }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }
};

wxIMPLEMENT_APP_NO_MAIN(DockingTestApp);
