// The sensor library, its entries and categories, and the comparison of setup sensors with entries.
#include "trelliq/setup/sensor_library.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "trelliq/setup/internal/store_item_values.h"
#include "trelliq/setup/store_xml.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

std::vector<std::uint16_t> typeListOf(StoreItem* item)
{
    std::vector<std::uint16_t> list(item ? CBX_getTypeList(item, nullptr, 0) : 0);
    if (!list.empty())
        list.resize(CBX_getTypeList(item, list.data(), static_cast<std::uint32_t>(list.size())));
    return list;
}

std::vector<std::uint16_t> valueListOf(StoreItem* item)
{
    std::vector<std::uint16_t> list(item ? CBX_getValueList(item, nullptr, 0) : 0);
    if (!list.empty())
        list.resize(CBX_getValueList(item, list.data(), static_cast<std::uint32_t>(list.size())));
    return list;
}

void removeAll(std::vector<std::uint16_t>& list, std::uint16_t id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

vork::String storeErrorText(const Calbrin5::Session& session)
{
    const char* text = session.handle() ? CBX_lastErrorString(session.handle()) : nullptr;
    return vork::String::fromUtf8(text ? text : "", text ? std::strlen(text) : 0);
}

vork::String loadFailure(const vork::String& reason)
{
    return vork::FormatArgs(vork::translate("Could not load sensor library: %0")).arg(reason).str();
}

} // namespace

bool CalbrinItemRef::getText(StoreItem* item, std::uint16_t vid, vork::String& text)
{
    if (!item || !CBX_valueHandle(item, vid))
        return false;
    std::u16string wide(CBX_getUtf16(item, vid, nullptr, 0), u'\0');
    if (!wide.empty())
        wide.resize(CBX_getUtf16(item, vid, wide.data(), static_cast<std::uint32_t>(wide.size())));
    const auto zero = wide.find(u'\0');
    if (zero != std::u16string::npos)
        wide.resize(zero);
    text = clbrn::fromStoreUtf16(wide);
    return true;
}

bool CalbrinItemRef::getUtf8(std::uint16_t vid, std::string& out) const
{
    return storevalues::getUtf8(item, vid, out);
}

bool CalbrinItemRef::getUtf16(std::uint16_t vid, std::u16string& out) const
{
    return storevalues::getUtf16(item, vid, out);
}

void CalbrinItemRef::getTypeList(std::vector<std::uint16_t>& out) const
{
    out.assign(CBX_getTypeList(item, nullptr, 0), 0);
    if (!out.empty())
        CBX_getTypeList(item, out.data(), static_cast<std::uint32_t>(out.size()));
}

// --- entries

SensorLibraryEntry::SensorLibraryEntry(
    SensorLibrary& library, std::int32_t bookmark, const vork::String& name, const vork::String& category)
    : library_(&library)
    , bookmark_(bookmark)
    , name_(name)
    , category_(category)
{
}

StoreItem* SensorLibraryEntry::storeItem() const
{
    Calbrin5::LegacySession& session = library_->session();
    StoreItem* item = session.handle() ? CBX_getBookmark(session.handle(), bookmark_) : nullptr;
    session.setCurrentItem(item);
    return item;
}

vork::String SensorLibraryEntry::notes() const
{
    StoreItem* item = storeItem();
    StoreItem* notes
        = item && CBX_getItemCount(item, TID_NOTES) > 0 ? CBX_getItem(item, TID_NOTES, 0) : nullptr;
    vork::String text;
    if (notes)
        CalbrinItemRef::getText(notes, VID_LONG_VARSTR, text);
    return text;
}

bool SensorLibraryEntry::matches(SetupItem& item) const
{
    SensorComparer comparer(library_->session(), bookmark_);
    return comparer.valuesEqualTop(item) && comparer.childrenEqualTop(item);
}

SetupItemPtr SensorLibraryEntry::copyInto(SetupItem& target) const
{
    StoreItem* item = storeItem();
    return item ? target.appendCopyOf(item) : nullptr;
}

// --- the library

SensorLibrary::SensorLibrary() = default;
SensorLibrary::~SensorLibrary() = default;

SensorLibrary& SensorLibrary::instance()
{
    static SensorLibrary library;
    if (!library.isLoaded())
        library.loadIfPresent(vork::joinPath(vork::appFolder(), L"sensors.library"));
    return library;
}

bool SensorLibrary::loadIfPresent(const vork::String& path)
{
    if (loaded_)
        return true;
    if (!vork::pathExists(path))
        return false;
    load(path);
    loaded_ = true;
    return true;
}

void SensorLibrary::load(const vork::String& path)
{
    entries_.clear();
    categoryStore_.clear();
    categoryList_.clear();

    std::ifstream file(vork::toUtf8(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    char magic[8] {};
    std::memcpy(magic, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
    magic[7] = '\0';
    if (std::strcmp(magic, "CALBRIN") == 0) {
        const std::u16string wide = clbrn::toStoreUtf16(path);
        if (!session_.open(Calbrin5::pathParams(wide.c_str())).ok())
            throw vork::Exception(loadFailure(storeErrorText(session_)));
    } else {
        session_.create();
        try {
            readStoreItemXml(session_.root(), bytes);
        } catch (const vork::Exception& e) {
            throw vork::Exception(loadFailure(e.message()));
        }
    }

    StoreItem* root = session_.root();
    StoreItem* library = root && CBX_getItemCount(root, TID_SENSOR_LIBRARY) > 0
        ? CBX_getItem(root, TID_SENSOR_LIBRARY, 0)
        : nullptr;
    if (!library) {
        session_.close();
        throw vork::Exception(vork::translate("Invalid sensor library"));
    }
    session_.setCurrentItem(root);

    std::vector<std::unique_ptr<SensorLibraryEntry>> entries;
    for (std::uint16_t tid : typeListOf(library)) {
        const std::uint32_t n = CBX_getItemCount(library, tid);
        for (std::uint32_t i = 0; i < n; ++i) {
            StoreItem* item = CBX_getItem(library, tid, i);
            vork::String name;
            vork::String category;
            CalbrinItemRef::getText(item, VID_NAME, name);
            CalbrinItemRef::getText(item, VID_CATEGORY, category);
            entries.push_back(
                std::make_unique<SensorLibraryEntry>(*this, CBX_createBookmark(item), name, category));
        }
    }

    std::vector<std::unique_ptr<SensorLibraryCategory>> store;
    std::map<std::u16string, SensorLibraryCategory*> byName;
    auto all = std::make_unique<SensorLibraryCategory>();
    all->name = vork::translate("All");
    SensorLibraryCategory* allCategory = all.get();
    byName.emplace(clbrn::toStoreUtf16(all->name), allCategory);
    store.push_back(std::move(all));
    for (const auto& entry : entries) {
        const std::u16string key = clbrn::toStoreUtf16(entry->category());
        SensorLibraryCategory*& category = byName[key];
        if (!category) {
            store.push_back(std::make_unique<SensorLibraryCategory>());
            category = store.back().get();
            category->name = entry->category();
        }
        category->entries.push_back(entry.get());
        // an entry of the category "All" is listed there once
        if (category != allCategory)
            allCategory->entries.push_back(entry.get());
    }
    std::vector<SensorLibraryCategory*> list { allCategory };
    for (const auto& [key, category] : byName)
        if (category != allCategory)
            list.push_back(category);

    entries_.swap(entries);
    categoryStore_.swap(store);
    categoryList_.swap(list);
}

const SensorLibraryCategory* SensorLibrary::findCategory(const vork::String& name) const
{
    for (const SensorLibraryCategory* category : categoryList_)
        if (category->name == name)
            return category;
    return nullptr;
}

const SensorLibraryEntry* SensorLibrary::findEntry(SetupItem& sensor) const
{
    const vork::String name = sensor.name();
    for (const auto& entry : entries_)
        if (entry->name() == name && entry->matches(sensor))
            return entry.get();
    return nullptr;
}

// --- comparison

SensorComparer::SensorComparer(Calbrin5::LegacySession& library, std::int32_t bookmark)
    : library_(library)
    , bookmark_(bookmark)
{
    library_.setCurrentItem(library_.handle() ? CBX_getBookmark(library_.handle(), bookmark_) : nullptr);
}

bool SensorComparer::valuesEqualTop(SetupItem& item)
{
    return valuesEqual(item, true);
}

bool SensorComparer::valuesEqual(SetupItem& item)
{
    return valuesEqual(item, false);
}

bool SensorComparer::valuesEqual(SetupItem& item, bool top)
{
    StoreItem* current = library_.currentItem();
    if (!current)
        return false;
    std::vector<std::uint16_t> mine;
    item.getVids(mine);
    std::vector<std::uint16_t> theirs = valueListOf(current);
    if (top) {
        removeAll(mine, VID_UUID_STR);
        removeAll(theirs, VID_UUID_STR);
    }
    if (mine != theirs)
        return false;
    for (std::uint16_t vid : mine) {
        const std::int32_t type = CBX_vidType(vid);
        if (type == 7 || type == 8) {
            vork::String library;
            CalbrinItemRef::getText(current, vid, library);
            if (item.getString(vid) != library)
                return false;
            continue;
        }
        libraryValue_.resize(CBX_getValueSize(current, vid));
        if (!libraryValue_.empty())
            libraryValue_.resize(CBX_getValue(
                current, vid, libraryValue_.data(), static_cast<std::uint32_t>(libraryValue_.size())));
        if (!item.getBytes(vid, setupValue_))
            setupValue_.clear();
        if (setupValue_ != libraryValue_)
            return false;
    }
    return true;
}

bool SensorComparer::childrenEqualTop(SetupItem& item)
{
    StoreItem* current = library_.currentItem();
    if (!current)
        return false;
    std::vector<std::uint16_t> mine;
    item.childTids(mine);
    std::vector<std::uint16_t> theirs = typeListOf(current);
    removeAll(mine, TID_NOTES);
    removeAll(theirs, TID_NOTES);
    if (mine != theirs)
        return false;
    return childrenEqual(theirs, item);
}

bool SensorComparer::childrenEqual(const std::vector<std::uint16_t>& kinds, SetupItem& item)
{
    StoreItem* parent = library_.currentItem();
    if (!parent)
        return false;
    struct Restore
    {
        Calbrin5::LegacySession& session;
        StoreItem* item;
        ~Restore() { session.setCurrentItem(item); }
    } restore { library_, parent };
    for (std::uint16_t tid : kinds) {
        const std::uint32_t n = CBX_getItemCount(parent, tid);
        if (item.childCount(tid) != static_cast<int>(n))
            return false;
        for (std::uint32_t i = 0; i < n; ++i) {
            StoreItem* theirs = CBX_getItem(parent, tid, i);
            SetupItemPtr mine = item.childItem(tid, static_cast<int>(i));
            if (!theirs || !mine)
                return false;
            library_.setCurrentItem(theirs);
            std::vector<std::uint16_t> mineKinds;
            mine->childTids(mineKinds);
            const std::vector<std::uint16_t> theirKinds = typeListOf(theirs);
            if (!valuesEqual(*mine) || mineKinds != theirKinds || !childrenEqual(theirKinds, *mine))
                return false;
        }
    }
    return true;
}
