#include "editor/strings/language.h"

#include "editor/shell/settings.h"
#include "editor/strings/string_table.h"

#include "platform/dynlib/dynlib.h"
#include "platform/ini/ini.h"
#include "platform/resource/resource_table.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace editor {

namespace {

constexpr char kTableName[] = "SigbaseStrings";
constexpr char kTableFunction[] = "SgbLanguageStrings";
constexpr std::size_t kMaxPath = 260;

// The string table compiled into the program; null when it has none.
const StringTable* ownTable()
{
    static const std::optional<StringTable> table = []() -> std::optional<StringTable> {
        const platform::resource::Resource* resource = platform::resource::findResource(kTableName);
        if (!resource)
            return std::nullopt;
        return StringTable::Parse(
            std::string_view(reinterpret_cast<const char*>(resource->data), resource->size));
    }();
    return table ? &*table : nullptr;
}

struct LanguageState
{
    bool initialised = false;
    platform::dynlib::Library module;
    StringTable moduleTable;
    const StringTable* current = nullptr;
};

LanguageState& state()
{
    static LanguageState s;
    return s;
}

// The table a language module hands out, or nothing when the library has none.
bool readModuleTable(const platform::dynlib::Library& library, StringTable& table)
{
    using TableFunction = const char* (*)(std::size_t*);
    const auto function = reinterpret_cast<TableFunction>(library.symbol(kTableFunction));
    if (!function)
        return false;
    std::size_t size = 0;
    const char* data = function(&size);
    if (!data)
        return false;
    table = StringTable::Parse(std::string_view(data, size));
    return true;
}

} // namespace

const StringTable* GetResourceModule()
{
    LanguageState& s = state();
    if (!s.initialised)
        InitLanguageModule();
    return s.current;
}

void LoadLanguageModule(const std::string& suffix)
{
    LanguageState& s = state();
    s.initialised = true;
    s.module.unload();
    s.moduleTable = StringTable();
    s.current = ownTable();

    const std::filesystem::path program(ProgramPath());
    if (program.empty())
        return;
    const std::filesystem::path file = program.parent_path() / (program.stem().string() + suffix + ".DLL");
    if (file.string().size() > kMaxPath)
        return;
    if (!s.module.load(file))
        return;
    if (!readModuleTable(s.module, s.moduleTable)) {
        s.module.unload();
        return;
    }
    s.current = &s.moduleTable;
}

void InitLanguageModule()
{
    std::string profile;
    GetProfilePath(profile);
    const int country = platform::ini::readInt(profile, "Language", "Country", 1);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%02d", country);
    LoadLanguageModule(suffix);
}

std::string LanguageModuleFile()
{
    const LanguageState& s = state();
    return s.module.isLoaded() ? s.module.file().string() : std::string();
}

} // namespace editor
