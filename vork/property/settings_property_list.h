// The settings properties of one window or panel: loaded from a settings store when the window is
// made and saved back when it goes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "vork/settings/settings_property.h"

namespace vork {

class Settings;

/// A list of shared settings properties, loaded and saved in the order they were added. Its
/// properties' callables usually refer to the window, so the list must not outlive it.
class SettingsPropertyList
{
public:
    using Entry = std::shared_ptr<SettingsProperty>;

    SettingsPropertyList() = default;

    /// Appends a property over a getter and a setter and gives it.
    std::shared_ptr<SettingsPropertyLambda> add(
        const String& key, SettingsPropertyLambda::Getter getter, SettingsPropertyLambda::Setter setter);
    /// Appends a property (shared with the caller); null is ignored.
    void add(Entry property);

    /// Applies each stored value in list order; absent keys leave their state untouched.
    /// Exceptions of a property (a stored XML text that does not parse) reach the caller.
    void loadFrom(const Settings& store);
    /// Stores each property's value in list order.
    void saveTo(Settings& store);
    /// The same with the application's settings store; nothing without an application.
    void loadFromApp();
    void saveToApp();

    std::size_t size() const { return properties_.size(); }
    bool empty() const { return properties_.empty(); }
    const Entry& at(std::size_t i) const { return properties_.at(i); }
    std::vector<Entry>::const_iterator begin() const { return properties_.begin(); }
    std::vector<Entry>::const_iterator end() const { return properties_.end(); }

private:
    std::vector<Entry> properties_;
};

} // namespace vork
