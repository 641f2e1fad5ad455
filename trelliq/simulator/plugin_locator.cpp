// Finding the host program and the display plug-ins.
#include "trelliq/simulator/plugin_locator.h"

#include "platform/dynlib/dynlib.h"
#include "vork/xml/archive_xml.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Works out where the host program and the display plug-ins are and lists the plug-ins found.
// refresh sets default paths below the program folder, lets the override file replace them and
// then scans; the order matters because scan reads the folder that pluginFolder_ names by then.
// scan passes the shared objects to addPlugin, which takes name and variant from the file name,
// and newest chooses from the resulting list.
vork::String fromPath(const fs::path& path)
{
    const std::string text = path.string();
    return vork::String::fromUtf8(text.data(), text.size());
}

fs::path toPath(const vork::String& text)
{
    return fs::path(vork::toUtf8(text));
}

} // namespace

vork::String SimPluginInfo::label() const
{
    return name + vork::String(" ") + vork::String::fromUtf8(variant.text.data(), variant.text.size());
}

SimPluginLocator::SimPluginLocator(const vork::String& programFolder)
    : programFolder_(programFolder.empty() ? fromPath(platform::dynlib::programFolder()) : programFolder)
{
    refresh();
}

void SimPluginLocator::refresh()
{
    const fs::path folder = toPath(programFolder_) / "sim";
    pluginFolder_ = fromPath(folder);
    hostPath_ = fromPath(folder / hostProgramName);
    readOverride();
    scan();
}

void SimPluginLocator::readOverride()
{
    const fs::path path = toPath(programFolder_) / overrideFileName;
    std::error_code error;
    if (!fs::exists(path, error))
        return;
    try {
        vork::ArchiveXml archive(fromPath(path), vork::ArchiveLoad);
        if (archive.beginGroup(L"simulator")) {
            vork::String value;
            // Each path is replaced on its own, so an override may name just one of them.
            if (archive.exchangeGroup(L"host", value))
                hostPath_ = value;
            if (archive.exchangeGroup(L"firmware", value))
                pluginFolder_ = value;
            archive.endGroup();
        }
    } catch (...) {
        // a broken override keeps what was taken so far
    }
}

// Appends to plugins_ without emptying it; clear does that.
void SimPluginLocator::scan()
{
    std::error_code error;
    std::vector<fs::path> files;
    // With the error_code overloads a missing folder does not throw: the iterator equals end and
    // no files are collected.
    for (fs::directory_iterator it(toPath(pluginFolder_), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".so")
            files.push_back(it->path());
    // The listing order of the system is not fixed; names keep the choice among equals stable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        addPlugin(fromPath(file));
}

void SimPluginLocator::addPlugin(const vork::String& path)
{
    const fs::path stem = toPath(path).stem();
    // For Qor_Vx.15x10.so the stem is Qor_Vx.15x10 and its extension .15x10. Without the dot that
    // gives the variant text 15x10, and the stem's own stem gives the name Qor_Vx.
    std::string variantText = stem.extension().string();
    if (!variantText.empty())
        variantText.erase(0, 1);
    DisplayVariant variant;
    if (!variant.parse(variantText))
        return;
    plugins_.push_back(SimPluginInfo { fromPath(stem.stem()), variant, path });
}

std::optional<SimPluginInfo> SimPluginLocator::newest() const
{
    std::optional<SimPluginInfo> best;
    for (const SimPluginInfo& p : plugins_)
        if (!best || DisplayVariant::less(best->variant, p.variant))
            best = p;
    return best;
}

bool SimPluginLocator::isHidden(const SimPluginInfo& plugin)
{
    // newest and plugins() do not apply this test, so hidden plug-ins can appear in their results.
    return plugin.name.StartsWith(L"Szq") || plugin.name.StartsWith(L"Pbrx");
}
