// ScreenLibrarySourceSetup: the pages of a setup document open in memory, read live from its pages
// and drawn on demand; it follows the document's page changes. A temporary source closes its
// document when it goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/screens/library/library_source.h"

class Screen;
class ScreenImage;
class Setup;
class wxBitmap;
class wxImage;

class ScreenLibrarySourceSetup;

class ScreenLibraryItemSetup final : public ScreenLibraryItem
{
public:
    ScreenLibraryItemSetup(ScreenLibrarySourceSetup& source, ScreenPage& page);
    ~ScreenLibraryItemSetup() override;

    std::uint16_t pageId() const override;
    const vork::String& name() const override { return data_.name; }
    const vork::String& path() const override;
    vork::String tooltip() const override;
    std::uint64_t modified() const override { return 0; }
    const ScreenLibraryPageData& pageData() const override { return data_; }
    bool getThumbnail(wxBitmap& out, const wxSize& size) override;
    void assignTo(ScreenPage& target) override;
    /// Asks the page each time.
    bool isDefault() const override;

    /// Reads the page again.
    void refresh();
    /// "<uuid>:<page>:<change count>:<height>".
    std::string thumbnailKey(int height) const;
    /// The full-size page; invalid when it cannot be drawn.
    wxBitmap renderImage();
    ScreenPage& page() const { return *page_; }

private:
    ScreenLibrarySourceSetup* source_;
    ScreenPage* page_;
    ScreenLibraryPageData data_;
    std::string keyPrefix_;
};

class ScreenLibrarySourceSetup : public ScreenLibrarySource
{
public:
    /// Builds the items and follows the document's screen; context may be null (nothing cached).
    ScreenLibrarySourceSetup(CacheContext* context, std::shared_ptr<Setup> setup);
    /// A temporary source logs "ScreenLibrarySourceSetup: close temporary: <path>" and closes its
    /// document.
    ~ScreenLibrarySourceSetup() override;

    void refresh() override;
    std::size_t count() const override { return items_.size(); }
    ScreenLibraryItemPtr getItem(int row) const override;
    int rowOf(const ScreenLibraryItem* item) const override;
    int rowFromPageId(std::uint16_t pageId) const override;
    std::uint16_t pageIdFromRow(int row) const override;
    void collectTags(TagFilterModel& tags) const override;
    virtual void pageChanged(std::uint16_t pageId);
    virtual void pagesChanged();

    std::shared_ptr<ScreenLibraryItemSetup> itemByPageId(std::uint16_t pageId) const;
    /// The document's path, kept for the items.
    const vork::String& pathName();
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    Screen& screen() const { return *screen_; }
    const std::string& uuid() const { return uuid_; }
    void setTemporary(bool temporary) { temporary_ = temporary; }
    bool isTemporary() const { return temporary_; }
    /// Off the GUI thread a page is drawn by a step posted to the GUI thread; while this answers
    /// true the waiting step gives up (a stopping service).
    void setStopCheck(std::function<bool()> stopping) { stopping_ = std::move(stopping); }
    /// The page drawn at full size on the GUI thread (invalid elsewhere and when drawing fails).
    wxBitmap renderPage(ScreenPage& page);
    /// The same as an image, from any thread (see setStopCheck); invalid when drawing fails.
    wxImage renderPageImage(ScreenPage& page);

private:
    void rebuild();

    std::shared_ptr<Setup> setup_;
    Screen* screen_;
    std::vector<std::shared_ptr<ScreenLibraryItemSetup>> items_;
    vork::String pathText_;
    std::string uuid_;
    std::unique_ptr<ScreenImage> screenImage_;
    bool temporary_ = false;
    std::function<bool()> stopping_;
};

/// Runs job on the GUI thread and waits for it (at once when called there): a setup's model makes
/// toolkit fonts and device contexts, which only that thread may touch. Answers false when stopping
/// answered true first; the job then never runs. Whatever the job uses must outlive the call.
bool runOnGuiThread(const std::function<void()>& job, const std::function<bool()>& stopping);
/// Lets go of keep on the GUI thread (at once when called there).
void releaseOnGuiThread(std::shared_ptr<void> keep);

/// The name a page list shows for a page of the setup: the page's display name; empty without a
/// setup or for a page id the screen does not hold.
vork::String libraryPageName(Setup* setup, std::uint16_t pageId);
