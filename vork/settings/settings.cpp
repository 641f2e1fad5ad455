// The settings store: values in memory, one deferred save per burst of changes, the XML file format.
#include "vork/settings/settings.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/signals/message_delegate.h"
#include "vork/thread/delegate_server.h"
#include "vork/value/json.h"
#include "vork/xml/archive_xml.h"

namespace vork {

// Connects the deferred save: setValue marks the store pending and posts saveRequest_ once, and
// runPostedSave then writes the file if it is still pending.
Settings::Settings()
{
    saveRequest_.connect(this, &Settings::runPostedSave);
}

Settings::Settings(const String& path) : Settings()
{
    // Set before loading, so that later saves go to this path even when the file is missing or
    // cannot be read.
    path_ = path;
    if (!pathExists(path))
        return;
    try {
        // The qualified call names this class's own load, as virtual dispatch would not reach a
        // derived class during construction anyway.
        Settings::load(path);
    } catch (const Exception& e) {
        // For a damaged file keepDamagedFile has already set the fuller message. It is still empty
        // when the file could not be opened, as load rethrows that error untouched.
        if (loadError_.empty())
            loadError_ = e.message();
    } catch (const std::exception& e) {
        if (loadError_.empty())
            loadError_ = String(e.what());
        logging::write(logging::Level::Error, loadError_);
    }
}

Settings::~Settings() = default;

void Settings::load(const String& path)
{
    loadError_.clear();
    kvpDamaged_ = false;
    try {
        // The archive lives only inside the try block, so it is destroyed before keepDamagedFile
        // moves the file it was reading.
        ArchiveXml archive(path, ArchiveLoad);
        serialize(archive);
    } catch (const ArchiveInvalidFileException&) {
        throw; // could not be opened: nothing to keep
    } catch (const Exception& e) {
        keepDamagedFile(path, e.message());
        throw;
    } catch (const std::exception& e) {
        // whatever else reading the file raised: the file is still what the user had
        keepDamagedFile(path, String(e.what()));
        throw;
    }
    // The file's state now replaces the one in memory, so a save posted earlier finds nothing
    // pending. A load that throws leaves both pending_ and path_ as they were.
    pending_ = false;
    path_ = path;
    // Damaged values do not make load throw: callers learn of them from loadError_, and the next
    // save writes a new file at the same path.
    if (kvpDamaged_)
        keepDamagedFile(path, translate("the stored values are not a valid JSON object"));
}

void Settings::keepDamagedFile(const String& path, const String& reason)
{
    // "user_settings.xml" becomes "user_settings.xml.damaged"; when that name is taken, another is
    // chosen so that the earlier copy stays.
    String aside = path + ".damaged";
    if (pathExists(aside))
        aside = uniqueCopyName(aside);
    const bool kept = moveFile(path, aside);
    loadError_ = kept ? FormatArgs(translate("Settings file \"%1\" is damaged (%2); it was kept as \"%3\"."))
                            .arg(path)
                            .arg(reason)
                            .arg(aside)
                            .str()
                      : FormatArgs(translate("Settings file \"%1\" is damaged (%2); it could not be moved aside."))
                            .arg(path)
                            .arg(reason)
                            .str();
    logging::write(logging::Level::Error, loadError_);
}

void Settings::loadDefault()
{
    const String path = currentPath();
    if (pathExists(path))
        load(path);
}

void Settings::saveIfPending()
{
    if (pending_)
        saveDefault();
}

void Settings::save(const String& path)
{
    // Cleared before writing, so that after a failed save the next changed value can post a
    // request again; requestSave returns early while this is true.
    pending_ = false;
    String failure;
    {
        // The block ends the archive before `failure` is tested, so an error signalled as late as
        // its destruction still counts. `failure` is declared outside because the handler refers
        // to it.
        ArchiveXml archive(path, ArchiveSaveFile);
        archive.errorSignal().connect(nullptr, [&failure](const String& text) { failure = text; });
        serialize(archive);
        path_ = path;
    }
    if (!failure.empty())
        throw ArchiveWriteFailException(failure);
}

void Settings::saveDefault()
{
    save(currentPath());
}

void Settings::serialize(Archive& archive)
{
    // Without the group nothing is exchanged, and on loading values_ keeps what it held.
    if (!archive.beginGroup(L"settings")) {
        archive.endGroup();
        return;
    }
    ArchiveGroupGuard group(archive);
    exchangeKeyValues(archive);
}

void Settings::exchangeKeyValues(Archive& archive)
{
    if (archive.isLoading()) {
        String text;
        if (archive.beginGroup(L"kvp"))
            archive.readString(text);
        archive.endGroup();
        bool complete = true;
        values_ = Variant::mapFromJson(text, nullptr, &complete);
        changes_.clear();
        // what could be read is kept; the file is still set aside so that no save overwrites the rest
        kvpDamaged_ = !complete && !text.trimmed().empty();
        return;
    }
    bool ok = true;
    // The whole map is tried first; only when that fails is each value tested alone. The values
    // left out of the file stay in values_.
    String json = Variant::mapToJson(values_, &ok);
    if (!ok) {
        // values without a JSON form (pointers, bitmaps, fonts, icons) are not stored
        VariantMap storable;
        for (const auto& [key, value] : values_) {
            bool storableValue = true;
            value.toJson(&storableValue);
            if (storableValue)
                storable.emplace(key, value);
        }
        json = Variant::mapToJson(storable);
    }
    archive.beginGroup(L"kvp");
    ArchiveGroupGuard group(archive);
    // In a CDATA section the JSON's "&" and "<" need no escaping.
    archive.beginCData();
    archive.writeString(json);
    archive.endCData();
}

String Settings::getLastFolder()
{
    throw Exception("Settings::getLastFolder not implemented");
}

void Settings::setLastFolder(const String&)
{
    throw Exception("Settings::setLastFolder not implemented");
}

Variant Settings::getValue(const String& key, const Variant& defaultValue) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setValue(const String& key, const Variant& value)
{
    // A reference into the map, so assigning to it updates the store. Setting an equal value
    // returns early and causes no save.
    Variant& entry = values_[key];
    if (entry == value)
        return;
    entry = value;
    changes_[key] = value;
    requestSave();
}

String Settings::currentPath() const
{
    return path_.empty() ? defaultPath() : path_;
}

String Settings::defaultPath()
{
    static const String path = joinPath(getSpecialFolder(FolderAppData, true), "user_settings.xml");
    return path;
}

void Settings::requestSave()
{
    if (pending_)
        return;
    // Set before posting, since saveIfPending does nothing without it. Ten changes before the
    // posted save runs give one request and one write with all ten.
    pending_ = true;
    postSaveRequest();
}

// The one place that hands the deferred save to the GUI thread.
void Settings::postSaveRequest()
{
    MessageDelegateServer::instance().post(makeSignalDelegate(saveRequest_));
}

// Runs from the message queue, where no caller of setValue could catch an error, so failures are
// logged here. A failed save is not repeated until another value changes or a save is called
// directly.
void Settings::runPostedSave()
{
    try {
        saveIfPending();
    } catch (const Exception& e) {
        logging::write(logging::Level::Error, FormatArgs(translate("Saving the settings failed: %1")).arg(e.message()).str());
    } catch (const std::exception& e) {
        logging::write(logging::Level::Error, FormatArgs(translate("Saving the settings failed: %1")).argText(e.what()).str());
    }
}

} // namespace vork
