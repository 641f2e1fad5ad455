// The sensor library: the read-only catalogue of ready-made sensors in "sensors.library" beside the
// program (a store file or its XML form), its entries by category, and the comparison that tells
// whether a setup's sensor is the same definition as a library entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"

class SensorLibrary;

/// A raw store item of the program.
struct CalbrinItemRef
{
    StoreItem* item = nullptr;

    /// The text value of a store item, read as UTF-16; false (text unchanged) when the item has none.
    static bool getText(StoreItem* item, std::uint16_t vid, vork::String& text);

    /// The text cut at its first zero; false (and empty) when the item has no such value, true for an
    /// empty stored text. VID_VERSION throws std::domain_error "getUtf8(VID_VERSION) not allowed".
    bool getUtf8(std::uint16_t vid, std::string& out) const;
    /// The same in UTF-16 ("getUtf16(VID_VERSION) not allowed").
    bool getUtf16(std::uint16_t vid, std::u16string& out) const;
    /// The type ids of the item's children.
    void getTypeList(std::vector<std::uint16_t>& out) const;
};

/// One sensor of the library. Owned by the library; its operations move the library session's
/// current item.
class SensorLibraryEntry
{
public:
    SensorLibraryEntry(SensorLibrary& library, std::int32_t bookmark, const vork::String& name,
        const vork::String& category);

    const vork::String& name() const { return name_; }
    const vork::String& category() const { return category_; }
    std::int32_t bookmark() const { return bookmark_; }
    /// The library's store item of the entry (the session's current item afterwards).
    StoreItem* storeItem() const;
    /// VID_LONG_VARSTR of the first TID_NOTES child; empty without one.
    vork::String notes() const;
    /// Whether the setup item holds the same definition (SensorComparer).
    bool matches(SetupItem& item) const;
    /// A copy of the library item appended to the target item; returns the copy.
    SetupItemPtr copyInto(SetupItem& target) const;

private:
    SensorLibrary* library_;
    std::int32_t bookmark_;
    vork::String name_;
    vork::String category_;
};

struct SensorLibraryCategory
{
    vork::String name;
    std::vector<SensorLibraryEntry*> entries;
};

class SensorLibrary
{
public:
    SensorLibrary();
    ~SensorLibrary();
    SensorLibrary(const SensorLibrary&) = delete;
    SensorLibrary& operator=(const SensorLibrary&) = delete;

    /// The process-wide library. While it is not loaded, each call loads "sensors.library" from the
    /// program's folder when that file exists; a failed load throws (see load).
    static SensorLibrary& instance();

    /// Loads the file when the library is not loaded yet and the file exists; true when loaded.
    /// Throws vork::Exception "Could not load sensor library: %0" (the store's or the XML reader's
    /// message) or "Invalid sensor library" (no TID_SENSOR_LIBRARY item); the library then stays
    /// unloaded and empty.
    bool loadIfPresent(const vork::String& path);
    bool isLoaded() const { return loaded_; }

    /// In file order.
    const std::vector<std::unique_ptr<SensorLibraryEntry>>& entries() const { return entries_; }
    /// "All" first, then the other categories by UTF-16 code units.
    const std::vector<SensorLibraryCategory*>& categories() const { return categoryList_; }
    /// The category of exactly that name, or null.
    const SensorLibraryCategory* findCategory(const vork::String& name) const;
    /// Among the entries named like the sensor's VID_NAME, the first that matches it; null when none.
    const SensorLibraryEntry* findEntry(SetupItem& sensor) const;

    Calbrin5::LegacySession& session() { return session_; }

private:
    void load(const vork::String& path);

    Calbrin5::LegacySession session_;
    std::vector<std::unique_ptr<SensorLibraryEntry>> entries_;
    std::vector<std::unique_ptr<SensorLibraryCategory>> categoryStore_;
    std::vector<SensorLibraryCategory*> categoryList_;
    bool loaded_ = false;
};

/// Compares a setup item with a library item: values by id (texts exactly, others byte for byte),
/// child lists by type and count, recursively. At the top level VID_UUID_STR and TID_NOTES are left
/// out.
class SensorComparer
{
public:
    /// Positions the library session at the bookmarked entry.
    SensorComparer(Calbrin5::LegacySession& library, std::int32_t bookmark);

    bool valuesEqualTop(SetupItem& item);
    bool valuesEqual(SetupItem& item);
    bool childrenEqualTop(SetupItem& item);
    bool childrenEqual(const std::vector<std::uint16_t>& kinds, SetupItem& item);

private:
    bool valuesEqual(SetupItem& item, bool top);

    Calbrin5::LegacySession& library_;
    std::int32_t bookmark_;
    std::vector<std::uint8_t> libraryValue_;
    std::vector<std::uint8_t> setupValue_;
};
