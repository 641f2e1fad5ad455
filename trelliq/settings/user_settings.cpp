/*
 * Keeps the user's settings and the list of recently used files, each in its own XML file in the
 * user data folder. One serialize method per class serves both directions, so reading and writing
 * cannot drift apart, and the settings' one also produces and restores mementos. UserSettings is
 * created at its first use, which loads the theme too; loadAll then reads the files and saveAll
 * writes them. A change of the temporary folder requests a save and tells the listeners, while
 * RecentFileList saves as soon as a file is added.
 */
#include "trelliq/settings/user_settings.h"

#include "trelliq/settings/themes.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

#include <wx/app.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

vork::String userSettingsFilePath()
{
    return vork::joinPath(vork::userDataFolder(), "user_settings.xml");
}

vork::String recentFilesFilePath()
{
    return vork::joinPath(vork::userDataFolder(), "recent_files.xml");
}

// --- RecentFileList

RecentFileList::RecentFileList(const vork::String& path) : path_(path) { }

void RecentFileList::add(const vork::String& path)
{
    auto found = std::find(files_.begin(), files_.end(), path);
    if (found == files_.end()) {
        files_.insert(files_.begin(), path);
        // Only a new entry can make the list too long; the oldest one, at the end, drops out.
        if (files_.size() > kMaxFiles)
            files_.resize(kMaxFiles);
    } else {
        // Moves the known entry to the front and keeps the order of the others: adding c to a, b,
        // c gives c, a, b.
        std::rotate(files_.begin(), found, found + 1);
    }
    changedSinceStart_ = true;
    lastFile_ = path;
    changed.emit();
    save();
}

vork::String RecentFileList::at(std::size_t index) const
{
    return index < files_.size() ? files_[index] : vork::String();
}

void RecentFileList::load(const vork::String& path)
{
    vork::ArchiveXml archive(path, vork::ArchiveLoad);
    serialize(archive);
    changed.emit();
}

void RecentFileList::save(const vork::String& path)
{
    // Loading does not set this flag, so an instance that added no file leaves the stored list
    // alone and cannot overwrite what another one wrote.
    if (!changedSinceStart_)
        return;
    vork::ArchiveXml archive(path, vork::ArchiveSaveFile);
    archive.setPrettyPrint();
    serialize(archive);
}

void RecentFileList::serialize(vork::Archive& archive)
{
    if (!archive.beginGroup(L"recent_files")) {
        // Ended by hand here because the guard that ends the group is created only after
        // beginGroup succeeds.
        archive.endGroup();
        return;
    }
    vork::ArchiveGroupGuard group(archive);
    archive.exchangeElement(L"last_file", lastFile_);
    // Done before the "files" group is opened, so a file without that group leaves an empty list,
    // not the former entries.
    if (archive.isLoading())
        files_.clear();
    if (archive.beginGroup(L"files")) {
        vork::ArchiveGroupGuard filesGroup(archive);
        archive.exchangeSequence(files_);
    } else {
        archive.endGroup();
    }
}

// --- UserSettings

UserSettings& UserSettings::instance()
{
    static UserSettings* settings = new UserSettings; // lives to the end of the process
    return *settings;
}

UserSettings::UserSettings() : recentFiles_(recentFilesFilePath())
{
    // With an error code temp_directory_path does not throw; on failure the folder stays empty and
    // temp_folder falls back to its own lookup.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (!error)
        temporaryFolder_ = vork::fromNativePath(temp);
    lockedTemporaryFolder_ = temporaryFolder_;
    // The first use of instance therefore loads the theme, so setThemeReachesToolkit has to be
    // called before it.
    loadTheme();
}

UserSettings::~UserSettings() = default;

void UserSettings::load(const vork::String& path)
{
    vork::logging::logInfo("UserSettings::load", path);
    vork::Settings::load(path);
}

void UserSettings::loadDefault()
{
    vork::logging::logInfo("UserSettings::load");
    const vork::String path = userSettingsFilePath();
    if (vork::pathExists(path))
        load(path);
}

void UserSettings::save(const vork::String& path)
{
    // Nothing is written once the application object is gone or before it exists; saveDefault
    // passes through here and obeys the same rule.
    if (!wxTheApp)
        return;
    vork::logging::logInfo("UserSettings::save", path);
    vork::Settings::save(path);
}

void UserSettings::saveDefault()
{
    vork::logging::logInfo("UserSettings::save");
    save(userSettingsFilePath());
}

void UserSettings::serialize(vork::Archive& archive)
{
    const bool opened = archive.beginGroup(L"user_settings");
    if (!opened) {
        archive.endGroup();
    } else {
        vork::ArchiveGroupGuard group(archive);
        exchangeKeyValues(archive);
    }
    if (archive.isLoading())
        broadcastSettingsChanged();
}

vork::String UserSettings::lastFolder(const vork::String& key, const vork::String& defaultSubFolder)
{
    // A stored folder that is blank or no longer exists is passed over but not erased from the
    // settings. getLastFolder("Scripts") then gives the "Scripts" folder under the user's
    // documents.
    const vork::String stored = getValue("folders/" + key, vork::String()).toString().trimmed();
    if (!stored.empty() && vork::isDirectory(stored))
        return stored;
    const vork::String documents = vork::documentsFolder(true);
    const vork::String folder = defaultSubFolder.empty() ? documents : vork::joinPath(documents, defaultSubFolder);
    vork::createDirectories(folder);
    return folder;
}

vork::String UserSettings::getLastFolder(const vork::String& key)
{
    return lastFolder(key, key);
}

void UserSettings::setLastFolder(const vork::String& key, const vork::String& folder)
{
    setValue("folders/" + key, folder);
}

vork::String UserSettings::temporaryFolder() const
{
    // Reads the copy guarded by lock_, so other threads can ask while setTemporaryFolder changes
    // it.
    vork::MutexLocker locker(lock_);
    return lockedTemporaryFolder_;
}

void UserSettings::setTemporaryFolder(const vork::String& path)
{
    temporaryFolder_ = path;
    {
        // The lock is released before the broadcast, because a listener may call temporaryFolder,
        // which takes it too.
        vork::MutexLocker locker(lock_);
        lockedTemporaryFolder_ = path;
    }
    requestSave();
    broadcastSettingsChanged();
}

std::shared_ptr<SettingsMemento> UserSettings::createMemento()
{
    std::ostringstream text;
    {
        // The archive is destroyed at the end of this block, before the text is read, so whatever
        // it writes on closing is included.
        vork::ArchiveXml archive(static_cast<std::ostream*>(&text), vork::ArchiveMode(0));
        serialize(archive);
    }
    auto memento = std::make_shared<SettingsMemento>();
    memento->text = vork::String::fromUtf8(text.str().data(), text.str().size());
    return memento;
}

void UserSettings::restoreMemento(const SettingsMemento& memento)
{
    std::istringstream text(vork::toUtf8(memento.text));
    vork::ArchiveXml archive(static_cast<std::istream*>(&text), vork::ArchiveLoad);
    serialize(archive);
    broadcastSettingsChanged();
}

void UserSettings::loadAll()
{
    // On a first start there is no file yet, and the list simply stays empty.
    if (vork::pathExists(recentFiles_.path()))
        recentFiles_.load();
    loadDefault();
}

void UserSettings::saveAll()
{
    recentFiles_.save();
    saveDefault();
}
