// What the plug-in module settles when it starts: the editor's settings folder, the language and with
// it the language module to load, and the help file path.
#pragma once

#include <filesystem>
#include <string>

namespace j1939 {

/// The program folder, or the "SettingsFolder" of [UserSelection] in "vcustom.ini" beside the program
/// folder when that names an existing path.
std::filesystem::path SettingsFolder(const std::filesystem::path& programFolder);

struct StartupChoice
{
    int country = 1;
    /// Empty for country 1 (the built-in English texts).
    std::filesystem::path languageModule;
    std::filesystem::path helpFile;
};

/// Country from [Language] of "korvid.ini" in the settings folder (default 1); the language module
/// "J1939SigbasePlugIn%.2d.so" beside the plug-in; the help file "Help%.2d/Sigbase.chm" beside the
/// folder that holds the plug-in folder.
StartupChoice ChooseStartup(const std::filesystem::path& settingsFolder, const std::filesystem::path& pluginFile);

} // namespace j1939

#include <memory>

namespace j1939 {

/// Holds the language module; its string table answers Text() before the built-in English texts.
/// Loading frees the module held before, also when the new one cannot be loaded.
class LanguageModule
{
public:
    LanguageModule();
    ~LanguageModule();
    LanguageModule(const LanguageModule&) = delete;
    LanguageModule& operator=(const LanguageModule&) = delete;

    bool Load(const std::filesystem::path& file);
    void Free();
    bool IsLoaded() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace j1939
