// Tag rows with their counts, the filter value and its rule.
#include "trelliq/screens/library/tag_filter.h"

#include <algorithm>
#include <list>

#include "trelliq/screens/library/library_records.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"

// The switch covers both enumerators without a default, so the return after it is reached just by
// a value cast from some other number.
vork::String tagFilterModeName(TagFilterMode mode)
{
    switch (mode) {
    case TagFilterMode::Any:
        return vork::String("Any");
    case TagFilterMode::All:
        return vork::String("All");
    }
    return vork::String();
}

TagFilterMode tagFilterModeFromName(const vork::String& name)
{
    return compareFolded(name, vork::String("All")) == 0 ? TagFilterMode::All : TagFilterMode::Any;
}

TagFilterItemTraits::TagFilterItemTraits()
{
    Field& f = addField(vork::String());
    f.flags = vork::ItemCheckable;
    f.showsIcon = true;
    f.displayText = [](const TagFilterItemPtr& item, const vork::ModelIndex&) { return item->name; };
    f.getters[vork::RoleCheckState] = [](const TagFilterItemPtr& item, const vork::ModelIndex&) {
        return vork::Variant(static_cast<std::int32_t>(item->ticked ? 1 : 0));
    };
    f.setters[vork::RoleCheckState] = [](TagFilterItemPtr& item, const vork::ModelIndex&, const vork::Variant& v) {
        item->ticked = v.toInt() != 0;
        return true;
    };
    f.getters[vork::RoleIcon] = [](const TagFilterItemPtr& item, const vork::ModelIndex&) {
        const char* icon = item->kind == TagFilterItem::Untagged ? "radio-unchecked.png"
            : item->kind == TagFilterItem::Favourites           ? "star-filled.png"
                                                                 : "label.png";
        return vork::Variant(vork::String(icon));
    };
}

// Folding alone would make "Door" and "door" equivalent, and a std::set with this order would drop
// the second one. The exact comparison breaks that tie, so both are kept and still sort side by
// side.
bool TagNameLess::operator()(const vork::String& a, const vork::String& b) const
{
    const int c = compareFolded(a, b);
    if (c != 0)
        return c < 0;
    return a.compare(b) < 0;
}

// --- TagFilterState

bool operator==(const TagFilterState& a, const TagFilterState& b)
{
    // The sizes are compared before std::equal, which is given no end for the second set and would
    // run past it if b held fewer tags.
    return a.enabled == b.enabled && a.untagged == b.untagged && a.favourites == b.favourites && a.mode == b.mode
        && a.tags.size() == b.tags.size() && std::equal(a.tags.begin(), a.tags.end(), b.tags.begin(),
                                                 [](const vork::String& x, const vork::String& y) { return x == y; });
}

// Under Any the first ticked part that fits answers true; under All the first of the two fixed
// parts that does not fit answers false, and the tags decide at the end. With just Door and Race
// ticked, a page tagged "Door;Lap" passes under Any at its first piece; under All it gives one
// found tag against two ticked and fails.
bool TagFilterState::matches(const ScreenLibraryPageData& page) const
{
    const bool all = mode == TagFilterMode::All;
    if (untagged) {
        if (!page.tags.empty() || page.favourite) {
            if (all)
                return false;
        } else if (!all) {
            return true;
        }
    }
    if (favourites) {
        if (page.favourite) {
            if (!all)
                return true;
        } else if (all) {
            return false;
        }
    }
    std::list<vork::String> pieces;
    vork::splitString(pieces, page.tags, L';', true);
    // each ticked tag counts once, however often the page names it
    std::set<vork::String, TagNameLess> found;
    for (const vork::String& piece : pieces) {
        if (tags.count(piece) == 0)
            continue;
        if (!all)
            return true;
        found.insert(piece);
    }
    // Reaching the end under Any means nothing fitted. Under All with no tag ticked 0 equals 0, so
    // the fixed parts above have already decided.
    return all && found.size() == tags.size();
}

vork::String TagFilterState::summary() const
{
    if (!enabled)
        return vork::translate("(None)");
    vork::String joined;
    auto add = [&joined](const vork::String& part) {
        if (!joined.empty())
            joined += ", ";
        joined += part;
    };
    if (untagged)
        add(vork::translate("Untagged"));
    if (favourites)
        add(vork::translate("Favourites"));
    for (const vork::String& tag : tags)
        add(tag);
    // Enabled with nothing ticked gives an empty text, without the mode in front.
    if (joined.empty())
        return joined;
    return vork::FormatArgs(vork::translate("%0 Of: ")).arg(tagFilterModeName(mode)).str() + joined;
}

void TagFilterState::serialize(vork::Archive& archive)
{
    archive.exchangeElement(L"enabled", enabled);
    archive.exchangeElement(L"untagged", untagged);
    archive.exchangeElement(L"favourites", favourites);
    vork::String modeText = tagFilterModeName(mode);
    // When saving, modeText is only the outgoing text, so mode is taken from it just while
    // loading, and just when the exchange reports success; otherwise mode keeps its value.
    if (archive.exchangeElement(L"mode", modeText) && archive.isLoading())
        mode = tagFilterModeFromName(modeText);
    if (archive.isLoading()) {
        // Stored data without the group leaves tags as they were, because they are cleared only
        // after the group has opened. endGroup is called here even though beginGroup answered
        // false.
        if (!archive.beginGroup(L"tags")) {
            archive.endGroup();
            return;
        }
        vork::ArchiveGroupGuard guard(archive);
        tags.clear();
        vork::ArchiveNamedGroup item(archive, L"item");
        while (item.open()) {
            vork::String tag;
            archive.exchange(tag);
            tags.insert(tag);
        }
        return;
    }
    archive.beginGroup(L"tags");
    vork::ArchiveGroupGuard guard(archive);
    for (const vork::String& tag : tags) {
        vork::ArchiveNamedGroup item(archive, L"item");
        item.open();
        vork::String text = tag;
        archive.exchange(text);
    }
}

// --- TagFilterModel

TagFilterModel::TagFilterModel()
    : untagged_(new TagFilterItem(vork::translate("Untagged"), TagFilterItem::Untagged))
    , favourites_(new TagFilterItem(vork::translate("Favourites"), TagFilterItem::Favourites))
{
    // These two are appended first and so hold rows 0 and 1. The loops over tags start at row 2
    // because of that, and placeTag never inserts above it.
    append(untagged_);
    append(favourites_);
}

TagFilterModel::~TagFilterModel() = default;

// A page counts under each part it belongs to: a favourite tagged "Door;Race" adds one to
// Favourites, Door and Race. Untagged takes it just when it has neither a tag nor the favourite
// mark, the same meaning as in TagFilterState::matches.
void TagFilterModel::addPage(const ScreenLibraryPageData& page)
{
    bool marked = page.favourite;
    if (marked)
        ++favourites_->count;
    std::list<vork::String> pieces;
    vork::splitString(pieces, page.tags, L';', false);
    for (const vork::String& piece : pieces) {
        findOrAddTag(piece);
        marked = true;
    }
    if (!marked)
        ++untagged_->count;
    notifyAllChanged();
}

// A binary search by folded name finds the start of the run of equal names, then the run is
// scanned for the exact one. With alarm, Door and Race in rows 2 to 4, "door" stops at row 3; Door
// differs in case, so the new row goes in at 3 and Door moves to 4.
TagFilterItem& TagFilterModel::placeTag(const vork::String& name)
{
    // the first tag row not before the name; rows whose names differ only in case stand together
    int row = 2;
    int end = size();
    while (row < end) {
        const int mid = row + (end - row) / 2;
        if (compareFolded(at(mid)->name, name) < 0)
            row = mid + 1;
        else
            end = mid;
    }
    for (int r = row; r < size() && compareFolded(at(r)->name, name) == 0; ++r)
        if (at(r)->name == name)
            return *at(r);
    TagFilterItemPtr item(new TagFilterItem(name, TagFilterItem::Tag));
    elements_.insert(elements_.begin() + row, item);
    notifyRowsInserted(vork::ModelIndex(), row, row);
    item->count = 0;
    return *item;
}

TagFilterItem& TagFilterModel::findOrAddTag(const vork::String& name)
{
    TagFilterItem& item = placeTag(name);
    ++item.count;
    return item;
}

TagFilterItem* TagFilterModel::findTag(const vork::String& name) const
{
    for (int row = 2; row < size(); ++row)
        if (at(row)->name == name)
            return at(row).get();
    return nullptr;
}

void TagFilterModel::clearCounts()
{
    for (int row = 0; row < size(); ++row)
        at(row)->count = 0;
    notifyAllChanged();
}

// Names are placed before the counts are copied, since an insertion shifts the rows after it.
// Ticks are not touched.
void TagFilterModel::mergeCounts(const TagFilterModel& other)
{
    for (int row = 0; row < size(); ++row)
        at(row)->count = 0;
    for (int row = 2; row < other.size(); ++row)
        placeTag(other.at(row)->name);
    for (int row = 2; row < size(); ++row)
        if (const TagFilterItem* theirs = other.findTag(at(row)->name))
            at(row)->count = theirs->count;
    untagged_->count = other.untaggedItem().count;
    favourites_->count = other.favouritesItem().count;
    notifyAllChanged();
}

TagFilterState TagFilterModel::state() const
{
    TagFilterState s;
    s.enabled = enabled;
    s.mode = mode;
    s.untagged = untagged_->ticked;
    s.favourites = favourites_->ticked;
    for (int row = 2; row < size(); ++row)
        if (at(row)->ticked)
            s.tags.insert(at(row)->name);
    return s;
}

// A ticked tag that has no row yet gets one with count 0, so that state() gives it back later. The
// ticks are set in a second pass over the rows, which also clears those the state does not name.
void TagFilterModel::applyState(const TagFilterState& s)
{
    mode = s.mode;
    enabled = s.enabled;
    untagged_->ticked = s.untagged;
    favourites_->ticked = s.favourites;
    for (const vork::String& tag : s.tags)
        if (!findTag(tag))
            placeTag(tag);
    for (int row = 2; row < size(); ++row)
        at(row)->ticked = s.tags.count(at(row)->name) != 0;
    notifyAllChanged();
}

void TagFilterModel::setAllChecked(bool checked)
{
    for (int row = 0; row < size(); ++row)
        at(row)->ticked = checked;
    notifyAllChanged();
}

std::uint32_t TagFilterModel::flags(const vork::ModelIndex& index) const
{
    return validRow(index.row()) ? (vork::ItemPlain | vork::ItemCheckable) : 0;
}

int TagFilterModel::checkSummary() const
{
    int ticked = 0;
    for (int row = 0; row < size(); ++row)
        if (at(row)->ticked)
            ++ticked;
    if (ticked == 0)
        return 0;
    return ticked == size() ? 1 : 2;
}
