/*
 * Finds the settings folder, language module and help file, and loads the module whose string
 * table then answers text requests. ChooseStartup only works out paths; LanguageModule::Load opens
 * the library, parses its table and installs a lookup, which Free takes out again before
 * unloading.
 */
#include "plugins/j1939/j1939_startup.h"

#include "platform/ini/ini.h"

#include <cstdio>
#include <system_error>

namespace j1939 {

std::filesystem::path SettingsFolder(const std::filesystem::path& programFolder)
{
    // A root folder is its own parent and a single relative name has none; neither has a place for
    // the ini file.
    const std::filesystem::path parent = programFolder.parent_path();
    if (parent.empty() || parent == programFolder)
        return programFolder;
    const std::string configured = platform::ini::readString(parent / "vcustom.ini", "UserSelection", "SettingsFolder");
    std::error_code error;
    if (!configured.empty() && std::filesystem::exists(configured, error))
        return configured;
    return programFolder;
}

StartupChoice ChooseStartup(const std::filesystem::path& settingsFolder, const std::filesystem::path& pluginFile)
{
    StartupChoice choice;
    choice.country = platform::ini::readInt(settingsFolder / "korvid.ini", "Language", "Country", 1);
    char number[16];
    // Two digits at least: country 1 gives "01". For country 49 and /opt/app/plugins/x.so, the
    // help file is /opt/app/Help49/Sigbase.chm.
    std::snprintf(number, sizeof number, "%.2d", choice.country);
    const std::filesystem::path pluginFolder = pluginFile.parent_path();
    if (choice.country != 1)
        choice.languageModule = pluginFolder / ("J1939SigbasePlugIn" + std::string(number) + ".so");
    choice.helpFile = pluginFolder.parent_path() / ("Help" + std::string(number)) / "Sigbase.chm";
    return choice;
}

} // namespace j1939

#include "plugins/j1939/j1939_texts.h"

#include "editor/strings/string_table.h"
#include "platform/dynlib/dynlib.h"

#include <cstddef>

namespace j1939 {

struct LanguageModule::State
{
    platform::dynlib::Library library;
    std::shared_ptr<editor::StringTable> table;
};

LanguageModule::LanguageModule()
    : mState(std::make_unique<State>())
{
}

LanguageModule::~LanguageModule()
{
    Free();
}

bool LanguageModule::Load(const std::filesystem::path& file)
{
    Free();
    if (!mState->library.load(file))
        return false;
    using TableFn = const char* (*)(std::size_t*);
    const auto tableOf = reinterpret_cast<TableFn>(mState->library.symbol("SgbLanguageStrings"));
    std::size_t size = 0;
    const char* bytes = tableOf ? tableOf(&size) : nullptr;
    if (!bytes) {
        mState->library.unload();
        return false;
    }
    auto table = std::make_shared<editor::StringTable>(editor::StringTable::Parse(std::string_view(bytes, size)));
    mState->table = table;
    // The lookup shares ownership of the table. Empty texts count as missing, so the English text
    // appears instead.
    SetTextLookup([table](int id) -> std::optional<std::string> {
        const std::string* text = id >= 0 ? table->Find(static_cast<unsigned>(id)) : nullptr;
        if (!text || text->empty())
            return std::nullopt;
        return *text;
    });
    return true;
}

void LanguageModule::Free()
{
    // Without a table this object installed no lookup, so one set elsewhere stays. The library
    // goes last because it supplied the table's bytes.
    if (mState->table)
        SetTextLookup({});
    mState->table.reset();
    mState->library.unload();
}

bool LanguageModule::IsLoaded() const
{
    return mState->library.isLoaded();
}

} // namespace j1939
