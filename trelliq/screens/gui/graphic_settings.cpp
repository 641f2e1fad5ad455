// The settings store of the graphics windows.
#include "trelliq/screens/gui/graphic_settings.h"

#include "vork/settings/settings.h"
#include "vork/settings/settings_property.h"

namespace {

/// Kept in memory only: it must never write over the program's settings file.
class MemoryOnlySettings final : public vork::Settings
{
public:
    void saveIfPending() override { }
    void save(const vork::String&) override { }
    void saveDefault() override { }
};

vork::Settings*& installedGraphicSettings()
{
    static vork::Settings* settings = nullptr;
    return settings;
}

} // namespace

vork::Settings& graphicSettings()
{
    if (vork::Settings* installed = installedGraphicSettings())
        return *installed;
    static vork::Settings* own = new MemoryOnlySettings; // lives to the end of the process
    return *own;
}

void setGraphicSettings(vork::Settings* settings)
{
    installedGraphicSettings() = settings;
}

void restoreWindowGeometry(wxWindow* window, const vork::String& key)
{
    // made with nothing stored too: from its opening the window's normal size is followed, so that
    // one maximised before it closes stores the size it had
    const auto property = vork::SettingsPropertyLambda::create(key, window);
    const vork::Variant stored = graphicSettings().getValue(key);
    if (stored.isValid() && !stored.isNull())
        property->apply(stored);
}

void storeWindowGeometry(wxWindow* window, const vork::String& key)
{
    graphicSettings().setValue(key, vork::SettingsPropertyLambda::create(key, window)->value());
}
