// vork::Settings, the persistent key-value store: a map from key text to vork::Variant kept in memory
// and saved, shortly after a change and once per burst of changes, on the GUI thread, as one JSON
// object in the "kvp" CDATA of an XML file.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/value/variant.h"

namespace vork {

class Archive;

class Settings : public GuardedObject
{
public:
    /// Empty, no path; its owner loads it later.
    Settings();
    /// Loads path when the file exists. A file that cannot be read is not thrown out of here: the
    /// store starts empty, the failure is logged and kept in loadError(), and a damaged file is kept
    /// aside (see load).
    explicit Settings(const String& path);
    /// Does not save; call saveIfPending first to keep the last changes.
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Reads the file, replacing all values. Throws the XML archive's exceptions (and whatever else
    /// reading raised); the values stay as they were then. A file that cannot be opened (missing,
    /// unreadable, not a regular file) is left alone. Any other failure, and stored values whose
    /// JSON is damaged or holds a value that cannot be read, set the file aside (path +
    /// ".damaged", or a free numbered variant of it) so that no later save overwrites it, with
    /// loadError() saying so; in the JSON case every value that could be read is loaded.
    virtual void load(const String& path);
    /// Loads currentPath() when that file exists; otherwise nothing.
    virtual void loadDefault();
    /// Saves to currentPath() when a save is pending.
    virtual void saveIfPending();
    /// Writes all values through a temporary file that replaces the file only when complete.
    /// Throws vork::ArchiveInvalidFileException when the file cannot be opened for writing and
    /// vork::ArchiveWriteFailException when it could not be replaced; the old file is then intact.
    virtual void save(const String& path);
    virtual void saveDefault();
    /// The file format: group "settings" holding the "kvp" exchange, both ways.
    virtual void serialize(Archive& archive);
    /// Derived stores provide these; the base throws vork::Exception.
    virtual String getLastFolder();
    virtual void setLastFolder(const String& folder);

    /// A copy of the stored value, or of defaultValue when the key is absent (never adds the key).
    Variant getValue(const String& key, const Variant& defaultValue = Variant()) const;
    /// Stores the value; when it differs from the stored one, one save is posted to the GUI thread
    /// (further changes before it runs are saved with it).
    void setValue(const String& key, const Variant& value);
    void setPath(const String& path) { path_ = path; }
    /// The path last loaded or saved, else defaultPath().
    String currentPath() const;
    /// "user_settings.xml" in the per-user application data folder (created when missing).
    static String defaultPath();

    bool isPending() const { return pending_; }
    const VariantMap& values() const { return values_; }
    /// Every value set since the last load.
    const VariantMap& changes() const { return changes_; }
    /// Why loading in the constructor failed; empty when it did not.
    const String& loadError() const { return loadError_; }

protected:
    /// The "kvp" element with the CDATA of the values' JSON object, for derived file formats.
    void exchangeKeyValues(Archive& archive);
    /// Marks a save pending and posts it, unless one is pending already.
    void requestSave();

private:
    void postSaveRequest();
    void runPostedSave();
    void keepDamagedFile(const String& path, const String& reason);

    String path_;
    bool pending_ = false;
    VariantMap values_;
    VariantMap changes_;
    Signal<> saveRequest_;
    bool kvpDamaged_ = false;
    String loadError_;
};

} // namespace vork
