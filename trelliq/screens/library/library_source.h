// The two interfaces the screen library works through: a source (a place pages come from) and an
// item (one page of a source); the empty source; and the tests every item kind shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "trelliq/screens/library/library_records.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class CacheContext;
class ScreenPage;
class TagFilterModel;
class wxBitmap;
class wxSize;

/// One page of a source. Always held by std::shared_ptr; GUI thread only.
class ScreenLibraryItem : public vork::GuardedObject, public std::enable_shared_from_this<ScreenLibraryItem>
{
public:
    ~ScreenLibraryItem() override;

    virtual std::uint16_t pageId() const = 0;
    virtual const vork::String& name() const = 0;
    /// The file the page comes from; empty when it is no longer known.
    virtual const vork::String& path() const = 0;
    virtual vork::String tooltip() const = 0;
    /// Last-write time of the page's file (Windows file time); 0 when no file is known.
    virtual std::uint64_t modified() const = 0;
    virtual const ScreenLibraryPageData& pageData() const = 0;
    /// True when out now holds the page scaled for the size; false while it is being produced
    /// (the source then reports the item changed) or when it cannot be had.
    virtual bool getThumbnail(wxBitmap& out, const wxSize& size) = 0;
    /// Copies the page onto target as one undo step "Assign page from library".
    virtual void assignTo(ScreenPage& target) = 0;
    virtual bool isDefault() const;
    /// The full-size page: getThumbnail with 0 x 0.
    virtual bool getImage(wxBitmap& out);
};

using ScreenLibraryItemPtr = std::shared_ptr<ScreenLibraryItem>;

/// A place pages come from. Always held by std::shared_ptr; GUI thread only.
class ScreenLibrarySource : public vork::GuardedObject, public std::enable_shared_from_this<ScreenLibrarySource>
{
public:
    /// context may be null (no caching).
    explicit ScreenLibrarySource(CacheContext* context) : cacheContext_(context) { }
    ~ScreenLibrarySource() override;

    /// (Re)starts filling the source.
    virtual void refresh() = 0;
    virtual std::size_t count() const = 0;
    /// Empty outside 0 .. count - 1.
    virtual ScreenLibraryItemPtr getItem(int row) const = 0;
    /// The row of that very item, or -1.
    virtual int rowOf(const ScreenLibraryItem* item) const = 0;
    virtual int rowFromPageId(std::uint16_t pageId) const = 0;
    /// 0 when there is no item at the row.
    virtual std::uint16_t pageIdFromRow(int row) const = 0;
    /// Hands every item's page data, in row order, to the tag model.
    virtual void collectTags(TagFilterModel& tags) const = 0;

    CacheContext* cacheContext() const { return cacheContext_; }

    /// The item list was replaced as a whole.
    vork::Signal<> itemsChanged;
    /// One item's content or picture became available (-1: an item that has left the list).
    vork::Signal<int> itemChanged;

protected:
    CacheContext* cacheContext_;
};

using ScreenLibrarySourcePtr = std::shared_ptr<ScreenLibrarySource>;

class ScreenLibrarySourceNull final : public ScreenLibrarySource
{
public:
    ScreenLibrarySourceNull() : ScreenLibrarySource(nullptr) { }
    ~ScreenLibrarySourceNull() override;
    void refresh() override { }
    std::size_t count() const override { return 0; }
    ScreenLibraryItemPtr getItem(int) const override { return nullptr; }
    int rowOf(const ScreenLibraryItem*) const override { return -1; }
    int rowFromPageId(std::uint16_t) const override { return -1; }
    std::uint16_t pageIdFromRow(int) const override { return 0; }
    void collectTags(TagFilterModel&) const override { }
};

/// The item's path ends with ".vxscreen" (case counts).
bool isScreenFile(const ScreenLibraryItem& item);
