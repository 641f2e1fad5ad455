// The tag filter of the screen library: the tags found in a source with their page counts
// (TagFilterModel), the filter's value with its matching rule and stored form (TagFilterState).
#pragma once

#include <cstdint>
#include <set>

#include "vork/base/string.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/signals/refcount.h"

namespace vork {
class Archive;
}

struct ScreenLibraryPageData;

enum class TagFilterMode : std::int32_t { Any = 0, All = 1 };

/// "Any" or "All"; empty for a value without a name.
vork::String tagFilterModeName(TagFilterMode mode);
/// Case ignored; any other text gives Any.
TagFilterMode tagFilterModeFromName(const vork::String& name);

struct TagFilterItem : public vork::RCObject
{
    enum Kind : std::int32_t { Untagged = 0, Favourites = 1, Tag = 2 };

    TagFilterItem(const vork::String& n, std::int32_t k) : name(n), kind(k) { }

    vork::String name;
    std::int32_t kind;
    bool ticked = false;
    std::uint64_t count = 0;
};

using TagFilterItemPtr = vork::RCPtr<TagFilterItem>;

/// One column: the name, a check box on role 9 bound to ticked, an icon name on role 10.
class TagFilterItemTraits : public vork::FieldTraits<TagFilterItemPtr>
{
public:
    TagFilterItemTraits();
};

/// Texts ordered with letters folded to lower case; equal folded texts by exact comparison.
struct TagNameLess
{
    bool operator()(const vork::String& a, const vork::String& b) const;
};

struct TagFilterState
{
    bool enabled = false;
    bool untagged = true;
    bool favourites = true;
    TagFilterMode mode = TagFilterMode::Any;
    std::set<vork::String, TagNameLess> tags;

    /// Whether a page passes (the caller applies the filter only while enabled).
    bool matches(const ScreenLibraryPageData& page) const;
    /// The selector's text: "(None)" when not enabled, else "<mode> Of: " and the ticked parts.
    vork::String summary() const;
    /// The keys "enabled", "untagged", "favourites", "mode" and the group "tags" of "item" texts.
    void serialize(vork::Archive& archive);
    friend bool operator==(const TagFilterState& a, const TagFilterState& b);
};

/// Row 0 "Untagged", row 1 "Favourites", then the tags in folded order. Every operation below ends
/// with the all-changed notification.
class TagFilterModel : public vork::DequeModel<TagFilterItemPtr, TagFilterItemTraits>
{
public:
    TagFilterModel();
    ~TagFilterModel() override;

    /// Counts one page.
    void addPage(const ScreenLibraryPageData& page);
    /// The tag row of that name (exact), counted once more, or a new row at its place with count 1.
    TagFilterItem& findOrAddTag(const vork::String& name);
    TagFilterItem* findTag(const vork::String& name) const;
    void clearCounts();
    /// Tags and counts from another model; rows only here keep count 0 and stay.
    void mergeCounts(const TagFilterModel& other);
    TagFilterState state() const;
    void applyState(const TagFilterState& state);
    void setAllChecked(bool checked);
    /// 0 no row ticked, 1 all, 2 some.
    int checkSummary() const;
    /// Every row has its check box.
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    TagFilterItem& untaggedItem() const { return *untagged_; }
    TagFilterItem& favouritesItem() const { return *favourites_; }
    bool enabled = false;
    TagFilterMode mode = TagFilterMode::Any;

private:
    /// Without the count and the notification.
    TagFilterItem& placeTag(const vork::String& name);

    TagFilterItemPtr untagged_;
    TagFilterItemPtr favourites_;
};
