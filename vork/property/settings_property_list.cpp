// Loading and saving a window's settings properties as one list.
#include "vork/property/settings_property_list.h"

#include "vork/settings/settings.h"
#include "vork/thread/app.h"

namespace vork {

std::shared_ptr<SettingsPropertyLambda> SettingsPropertyList::add(
    const String& key, SettingsPropertyLambda::Getter getter, SettingsPropertyLambda::Setter setter)
{
    auto property = std::make_shared<SettingsPropertyLambda>(key, std::move(getter), std::move(setter));
    properties_.push_back(property);
    return property;
}

void SettingsPropertyList::add(Entry property)
{
    if (property)
        properties_.push_back(std::move(property));
}

void SettingsPropertyList::loadFrom(const Settings& store)
{
    for (const Entry& p : properties_)
        loadSettingsProperty(store, *p);
}

void SettingsPropertyList::saveTo(Settings& store)
{
    for (const Entry& p : properties_)
        saveSettingsProperty(store, *p);
}

void SettingsPropertyList::loadFromApp()
{
    if (gui::wx::theApp)
        loadFrom(gui::wx::theApp->settings());
}

void SettingsPropertyList::saveToApp()
{
    if (gui::wx::theApp)
        saveTo(gui::wx::theApp->settings());
}

} // namespace vork
