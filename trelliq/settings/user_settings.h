// The per-user settings of the program ("user_settings.xml"), the last folders of file dialogs, the
// temporary folder in use, the recently opened setups ("recent_files.xml"), and the event that tells
// every window that settings changed.
#pragma once

#include "vork/base/string.h"
#include "vork/settings/settings.h"
#include "vork/signals/signal.h"
#include "vork/thread/mutex.h"

#include <memory>
#include <vector>

/// The recently opened setups, most recent first, at most ten, and the setup that was open last.
class RecentFileList
{
public:
    static constexpr std::size_t kMaxFiles = 10;

    explicit RecentFileList(const vork::String& path = vork::String());

    /// Moves or inserts the path at the front, makes it the last file, emits changed and saves at once.
    void add(const vork::String& path);
    /// The entry at the index; empty when out of range.
    vork::String at(std::size_t index) const;
    /// Reads the file (throws the archive's exceptions) and emits changed.
    void load(const vork::String& path);
    void load() { load(path_); }
    /// Writes the file only when add ran during this run.
    void save(const vork::String& path);
    void save() { save(path_); }
    void serialize(vork::Archive& archive);

    const vork::String& lastFile() const { return lastFile_; }
    void setLastFile(const vork::String& path) { lastFile_ = path; }
    const std::vector<vork::String>& files() const { return files_; }
    const vork::String& path() const { return path_; }
    bool changedSinceStart() const { return changedSinceStart_; }

    vork::Signal<> changed;

private:
    vork::String lastFile_;
    std::vector<vork::String> files_;
    vork::String path_;
    bool changedSinceStart_ = false;
};

/// A snapshot of the settings as XML text.
struct SettingsMemento
{
    vork::String text;
};

class UserSettings : public vork::Settings
{
public:
    /// The process-wide settings, made on first use.
    static UserSettings& instance();

    ~UserSettings() override;

    void load(const vork::String& path) override;
    /// Loads userSettingsFilePath() when it exists.
    void loadDefault() override;
    /// Only while the application object exists.
    void save(const vork::String& path) override;
    void saveDefault() override;
    /// Group "user_settings" with the key/value store; reading broadcasts a settings change.
    void serialize(vork::Archive& archive) override;

    /// "folders/" + key, or the documents sub-folder named by the key (created).
    vork::String getLastFolder(const vork::String& key);
    void setLastFolder(const vork::String& key, const vork::String& folder);
    vork::String lastFolder(const vork::String& key, const vork::String& defaultSubFolder);

    vork::String lastSetupFolder() { return lastFolder("last_setup", "Setups"); }
    void setLastSetupFolder(const vork::String& folder) { setLastFolder("last_setup", folder); }
    vork::String lastScreenPackageFolder() { return lastFolder("last_screen_pkg", "Setups/Screens"); }
    void setLastScreenPackageFolder(const vork::String& folder) { setLastFolder("last_screen_pkg", folder); }
    vork::String logSetupFolder() { return lastFolder("logsetup", vork::String()); }
    void setLogSetupFolder(const vork::String& folder) { setLastFolder("logsetup", folder); }
    vork::String dbcFolder() { return lastFolder("dbc", "CAN"); }
    void setDbcFolder(const vork::String& folder) { setLastFolder("dbc", folder); }

    /// Any thread.
    vork::String temporaryFolder() const;
    void setTemporaryFolder(const vork::String& path);

    std::shared_ptr<SettingsMemento> createMemento();
    void restoreMemento(const SettingsMemento& memento);

    /// The recent files when their file exists, then the settings file.
    void loadAll();
    void saveAll();

    RecentFileList& recentFiles() { return recentFiles_; }

private:
    UserSettings();

    vork::String temporaryFolder_;
    vork::String lockedTemporaryFolder_;
    mutable vork::Mutex lock_;
    RecentFileList recentFiles_;
};

/// The per-user data folder joined with the file name (the folder is created).
vork::String userSettingsFilePath();
vork::String recentFilesFilePath();

/// Sends a settings-changed event to every window below the top window (children before their
/// parent) and last to the top window; nothing without a top window.
void broadcastSettingsChanged();
