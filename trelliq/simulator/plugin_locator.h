// SimPluginLocator: where the simulator host program and the display plug-ins are: the folder "sim"
// beside the program unless "simulator.override.xml" there names other places. A plug-in file is
// <name>.<variant>.so, such as Qor_Vx.15x10.so.
#pragma once

#include "trelliq/devices/display_variant.h"
#include "vork/base/string.h"

#include <optional>
#include <vector>

struct SimPluginInfo
{
    vork::String name;
    DisplayVariant variant;
    vork::String path;
    /// "%0 %1": the name and the variant text.
    vork::String label() const;
};

class SimPluginLocator
{
public:
    static constexpr const char* hostProgramName = "Simrunner";
    static constexpr const char* overrideFileName = "simulator.override.xml";

    /// Refreshes from the program's folder (or the given one).
    explicit SimPluginLocator(const vork::String& programFolder = vork::String());

    /// Defaults, then the override file, then the plug-in folder's scan.
    void refresh();
    void readOverride();
    void scan();
    /// Appends the plug-in of a file path; a name without a valid variant is skipped.
    void addPlugin(const vork::String& path);
    void clear() { plugins_.clear(); }
    /// The plug-in with the greatest variant, the first of equals; none for an empty list.
    std::optional<SimPluginInfo> newest() const;

    const vork::String& hostPath() const { return hostPath_; }
    const vork::String& pluginFolder() const { return pluginFolder_; }
    const std::vector<SimPluginInfo>& plugins() const { return plugins_; }

    /// Plug-ins whose name begins with one of these are found but never offered.
    static bool isHidden(const SimPluginInfo& plugin);

private:
    vork::String programFolder_;
    vork::String hostPath_;
    vork::String pluginFolder_;
    std::vector<SimPluginInfo> plugins_;
};
