// The pages of an open setup as library items.
#include "trelliq/screens/library/setup_source.h"

#include "trelliq/screens/library/internal/bitmaps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/thread.h>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/gauges/page_assigner.h"
#include "trelliq/screens/library/tag_filter.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/tag_list.h"
#include "vork/base/log.h"
#include "vork/sys/uuid.h"
#include "vork/thread/delegate_server.h"

#if TRELLIQ_SCREEN_LIBRARY_RENDER
#include <deque>
#include <functional>

#include "trelliq/gauges/screen_graphics.h"
#include "trelliq/screens/screen_image.h"
#include "vork/gui/anim_timer.h"
#else
// Without the toolkit's drawing no page image is ever made.
class ScreenImage
{
};
#endif

namespace {

#if TRELLIQ_SCREEN_LIBRARY_RENDER
/// Drawing handed over by the render threads: the GUI thread does a few milliseconds of it per tick
/// of the animation clock, so that a burst of pages never holds it up for more than a frame.
class GuiDrawQueue : public vork::GuardedObject
{
public:
    // Checked after each job, so a tick runs at least one job and a long one can overrun. Jobs of
    // 3 ms end at 3, 6 and 9 ms, and the tick stops after the third.
    static constexpr int BudgetMs = 8;

    /// The one queue. It goes at exit before the delegate server (made first), and lets go of the
    /// clock then, whose thread must not outlive that server.
    static GuiDrawQueue& instance()
    {
        static GuiDrawQueue queue;
        return queue;
    }

    GuiDrawQueue() { vork::MessageDelegateServer::instance(); }
    ~GuiDrawQueue() override
    {
        if (timer_)
            timer_->tick.disconnect(this);
        timer_.reset();
        // jobs never run may hold toolkit objects, and the toolkit has gone by now: they stay
        static auto* left = new std::deque<std::function<void()>>();
        // Leaves jobs_ empty, so destroying the member destroys no job.
        left->swap(jobs_);
    }

    /// Any thread.
    void push(std::function<void()> job)
    {
        bool first = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            jobs_.push_back(std::move(job));
            // Tested and set under the same lock as the push, so of several threads pushing to an
            // idle queue just one posts attach.
            first = !attached_;
            attached_ = true;
        }
        if (first) {
            auto start = [this] { attach(); };
            vork::MessageDelegateServer::instance().post(new vork::MessageDelegate0<decltype(start)>(std::move(start)));
        }
    }

private:
    void attach()
    {
        if (!timer_)
            timer_ = vork::gui::wx::AnimTimer::shared();
        if (!timer_) {
            onTick(); // no clock: everything at once
            return;
        }
        // Dropping a connection that may still be there first keeps onTick from being called twice
        // per tick.
        timer_->tick.disconnect(this);
        timer_->tick.connect(this, &GuiDrawQueue::onTick);
    }

    void onTick()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BudgetMs);
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> hold(lock_);
                if (jobs_.empty()) {
                    // Cleared under the lock that saw the queue empty: a job pushed earlier would
                    // have been found here, and one pushed later sees false and posts attach
                    // again. No job falls in between.
                    attached_ = false;
                    break;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so other threads can push during a long drawing, and the job
            // itself may push too.
            job();
            if (std::chrono::steady_clock::now() >= deadline)
                return;
        }
        // idle: the clock is let go outside its own tick
        if (timer_) {
            timer_->tick.disconnect(this);
            auto release = [this] {
                std::lock_guard<std::mutex> hold(lock_);
                // A push may have come between posting this and running it; attached_ is then true
                // again and the clock stays.
                if (!attached_)
                    timer_.reset();
            };
            vork::MessageDelegateServer::instance().post(new vork::MessageDelegate0<decltype(release)>(std::move(release)));
        }
    }

    // Guards jobs_ and attached_, which any thread may touch through push.
    std::mutex lock_;
    std::deque<std::function<void()>> jobs_;
    bool attached_ = false;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> timer_;
};
#endif

} // namespace

// --- ScreenLibraryItemSetup

ScreenLibraryItemSetup::ScreenLibraryItemSetup(ScreenLibrarySourceSetup& source, ScreenPage& page)
    : source_(&source), page_(&page)
{
    refresh();
    // The uuid belongs to this one source object, so two sources on the same setup never share
    // cached images.
    keyPrefix_ = source.uuid() + ":" + std::to_string(page.number()) + ":";
}

ScreenLibraryItemSetup::~ScreenLibraryItemSetup() = default;

std::uint16_t ScreenLibraryItemSetup::pageId() const
{
    // Read from the page itself, while name, tags and comment come from the copy that refresh
    // took.
    return page_->number();
}

const vork::String& ScreenLibraryItemSetup::path() const
{
    return source_->pathName();
}

vork::String ScreenLibraryItemSetup::tooltip() const
{
    return data_.name + "\n" + tagsTooltip(data_.tags) + "\n" + data_.comment;
}

bool ScreenLibraryItemSetup::isDefault() const
{
    return page_->isDefaultContent();
}

void ScreenLibraryItemSetup::refresh()
{
    // Copies the page's state into data_, which stays as it is until the next call. image_hash is
    // not set here; while it is empty, ScreenLibraryModel leaves the page out of its duplicate
    // index.
    Setup& setup = source_->screen().setup();
    data_.page = page_->number();
    data_.name = Screen::displayName(setup, page_->item().get(), page_->number());
    data_.tags = page_->tags();
    data_.favourite = page_->isFavourite();
    data_.enabled = page_->isEnabled();
    data_.used = page_->isInUse();
    data_.is_default = page_->isDefaultContent();
    data_.comment = page_->comment();
    data_.has_events = page_->hasKeypadEvents();
}

std::string ScreenLibraryItemSetup::thumbnailKey(int height) const
{
    // Page 12 at revision 3 and height 96 gives "<uuid>:12:3:96". A new revision makes a new key,
    // so the image stored for the older one is no longer found.
    return keyPrefix_ + std::to_string(page_->revision()) + ":" + std::to_string(height);
}

wxBitmap ScreenLibraryItemSetup::renderImage()
{
    return source_->renderPage(*page_);
}

bool ScreenLibraryItemSetup::getThumbnail(wxBitmap& out, const wxSize& size)
{
    // The full-size page is drawn anew for each call and bypasses the cache.
    if (size.x == 0 && size.y == 0) {
        out = renderImage();
        return out.IsOk();
    }
    const auto [width, height] = page_->displaySize();
    // Raising both sides to at least 1 keeps a page without a size from giving a height of 0.
    const int h = thumbnailHeight(size, wxSize(std::max(width, 1), std::max(height, 1)));
    const std::string key = thumbnailKey(h);
    CacheContext* context = source_->cacheContext();
    if (context) {
        out = context->getBitmap(key);
        if (out.IsOk())
            return true;
    }
    // Drawn within this call, not queued. If drawing fails, the scaled bitmap is empty too,
    // nothing is stored, and the next call tries again.
    out = scaledToHeight(renderImage(), h);
    if (out.IsOk() && context)
        context->putBitmap(key, out);
    return out.IsOk();
}

void ScreenLibraryItemSetup::assignTo(ScreenPage& target)
{
    // a screen copied onto itself stays as it is (the copy would read what it is clearing)
    if (page_ == &target)
        return;
    LibraryPageAssigner(*page_, target).run();
}

// --- ScreenLibrarySourceSetup

ScreenLibrarySourceSetup::ScreenLibrarySourceSetup(CacheContext* context, std::shared_ptr<Setup> setup)
    : ScreenLibrarySource(context), setup_(std::move(setup)), screen_(&setup_->screen())
{
    // Has to precede rebuild, since each new item builds its key prefix from the uuid.
    uuid_ = vork::uuidToNarrowString(vork::Uuid(true));
    rebuild();
    screen_->pageChanged.connect(this, [this](unsigned short page) { pageChanged(page); });
    screen_->pagesChanged.connect(this, [this] { pagesChanged(); });
}

ScreenLibrarySourceSetup::~ScreenLibrarySourceSetup()
{
    // Disconnected first, so that closing the setup below cannot call back into a source that is
    // being taken apart.
    screen_->pageChanged.disconnect(this);
    screen_->pagesChanged.disconnect(this);
    items_.clear();
#if TRELLIQ_SCREEN_LIBRARY_RENDER
    screenImage_.reset();
#endif
    // A setup not marked temporary is left open; this source just gives up its share of it.
    if (temporary_ && setup_) {
        vork::logging::logInfo("ScreenLibrarySourceSetup: close temporary: ", setup_->path());
        setup_->close();
    }
    setup_.reset();
}

// Keeps the item object of a page number that was already listed, so pointers held elsewhere and
// rowOf go on working. With items for pages 1 and 3 and screen numbers 0, 1, 2, 3, page 0 is
// skipped, 1 and 3 are refreshed and 2 gets a new item. The new list is built aside because
// itemByPageId still searches the old one.
void ScreenLibrarySourceSetup::rebuild()
{
    std::vector<std::shared_ptr<ScreenLibraryItemSetup>> next;
    for (std::uint16_t number : screen_->numbers()) {
        if (number == 0)
            continue;
        ScreenPage* page = screen_->page(number);
        if (!page)
            continue;
        if (std::shared_ptr<ScreenLibraryItemSetup> kept = itemByPageId(number)) {
            kept->refresh();
            next.push_back(std::move(kept));
        } else {
            next.push_back(std::make_shared<ScreenLibraryItemSetup>(*this, *page));
        }
    }
    items_.swap(next);
}

void ScreenLibrarySourceSetup::refresh()
{
    rebuild();
}

ScreenLibraryItemPtr ScreenLibrarySourceSetup::getItem(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(row)];
}

int ScreenLibrarySourceSetup::rowOf(const ScreenLibraryItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

int ScreenLibrarySourceSetup::rowFromPageId(std::uint16_t pageId) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->pageId() == pageId)
            return static_cast<int>(i);
    return -1;
}

std::uint16_t ScreenLibrarySourceSetup::pageIdFromRow(int row) const
{
    ScreenLibraryItemPtr item = getItem(row);
    return item ? item->pageId() : 0;
}

void ScreenLibrarySourceSetup::collectTags(TagFilterModel& tags) const
{
    for (const auto& item : items_)
        tags.addPage(item->pageData());
}

void ScreenLibrarySourceSetup::pageChanged(std::uint16_t pageId)
{
    // Page 0 is never listed, so a change to it ends here.
    const int row = rowFromPageId(pageId);
    if (row < 0)
        return;
    // Refreshed before the signal, because listeners read the item's data as soon as they hear of
    // it.
    items_[static_cast<std::size_t>(row)]->refresh();
    itemChanged.emit(row);
}

void ScreenLibrarySourceSetup::pagesChanged()
{
    // The list is complete before the signal goes out; ScreenLibraryModel reads count and getItem
    // while handling it.
    rebuild();
    itemsChanged.emit();
}

std::shared_ptr<ScreenLibraryItemSetup> ScreenLibrarySourceSetup::itemByPageId(std::uint16_t pageId) const
{
    for (const auto& item : items_)
        if (item->pageId() == pageId)
            return item;
    return nullptr;
}

const vork::String& ScreenLibrarySourceSetup::pathName()
{
    // Asked for each time, so a changed setup path shows. The member gives the returned reference
    // something to refer to; the next call overwrites the text, so a caller that wants to keep it
    // must copy it.
    pathText_ = setup_->path();
    return pathText_;
}

wxBitmap ScreenLibrarySourceSetup::renderPage(ScreenPage& page)
{
#if TRELLIQ_SCREEN_LIBRARY_RENDER
    // Bitmaps are drawn on the GUI thread alone; other threads get an empty one here and go
    // through renderPageImage.
    if (!wxThread::IsMain())
        return wxBitmap();
    try {
        // Made at the first drawing and reused for all pages of this source. Without graphics
        // nothing is kept, so a later call asks again.
        if (!screenImage_) {
            std::shared_ptr<ScreenGraphics> graphics = setup_->screenGraphics();
            if (!graphics)
                return wxBitmap();
            screenImage_ = std::make_unique<ScreenImage>(*graphics);
            screenImage_->allocate(*screen_);
        }
        screenImage_->renderPreview(page);
        const wxBitmap& full = screenImage_->bitmap();
        // Copies of a wxBitmap share their pixels, and the next page is drawn into the same
        // screenImage_. Taking the whole area as a sub-bitmap gives the caller pixels of its own.
        return full.GetSubBitmap(wxRect(0, 0, full.GetWidth(), full.GetHeight()));
    } catch (const std::exception& error) {
        vork::logging::logError("Screen Library: page not drawn: ", vork::String(error.what()));
        return wxBitmap();
    }
#else
    (void)page;
    return wxBitmap();
#endif
}

wxImage ScreenLibrarySourceSetup::renderPageImage(ScreenPage& page)
{
#if TRELLIQ_SCREEN_LIBRARY_RENDER
    // the picture crosses as a wxImage (plain memory) that the GUI thread no longer holds
    wxImage image;
    // Capturing locals by reference works because runOnGuiThread returns either after the job has
    // run or with the job barred from starting.
    const bool drawn = runOnGuiThread(
        [this, &page, &image] {
            const wxBitmap bitmap = renderPage(page);
            if (bitmap.IsOk())
                image = bitmap.ConvertToImage();
        },
        stopping_);
    return drawn ? image : wxImage();
#else
    (void)page;
    return wxImage();
#endif
}

bool runOnGuiThread(const std::function<void()>& job, const std::function<bool()>& stopping)
{
#if TRELLIQ_SCREEN_LIBRARY_RENDER
    // The calling thread blocks until the job has run or stopping says so; it must not hold a lock
    // that the job needs.
    if (!wxThread::IsMain()) {
        struct Handoff
        {
            std::mutex lock;
            std::condition_variable done;
            bool finished = false;
            bool abandoned = false;
        };
        // Shared, since the queued function can still come up after the waiting thread has given
        // up and returned.
        auto handoff = std::make_shared<Handoff>();
        // Points into the caller's frame, so it may be followed only while the caller waits; the
        // abandoned test under the lock ensures that.
        const std::function<void()>* work = &job;
        GuiDrawQueue::instance().push([handoff, work] {
            // Held while the job runs. The waiter cannot get the lock back in the meantime, so it
            // can abandon a job that has not begun but never one in progress.
            std::lock_guard<std::mutex> hold(handoff->lock);
            if (handoff->abandoned)
                return;
            (*work)();
            handoff->finished = true;
            handoff->done.notify_all();
        });
        std::unique_lock<std::mutex> hold(handoff->lock);
        while (!handoff->finished) {
            // Wakes every 50 ms to ask stopping: a stop 120 ms into the wait is noticed at about
            // 150 ms.
            handoff->done.wait_for(hold, std::chrono::milliseconds(50));
            // A finished job wins over a stop, so its result is not thrown away.
            if (!handoff->finished && stopping && stopping()) {
                handoff->abandoned = true;
                return false;
            }
        }
        return true;
    }
#endif
    (void)stopping;
    // Already on the GUI thread, or built without drawing: the job runs at once and stopping is
    // not asked.
    job();
    return true;
}

void releaseOnGuiThread(std::shared_ptr<void> keep)
{
#if TRELLIQ_SCREEN_LIBRARY_RENDER
    if (keep && !wxThread::IsMain()) {
        // The object dies on the GUI thread only if this was the last reference, so callers should
        // move theirs in rather than keep a copy.
        GuiDrawQueue::instance().push([keep = std::move(keep)]() mutable { keep.reset(); });
        return;
    }
#endif
    keep.reset();
}

vork::String libraryPageName(Setup* setup, std::uint16_t pageId)
{
    if (!setup)
        return vork::String();
    ScreenPage* page = setup->screen().page(pageId);
    if (!page)
        return vork::String();
    // Uses the same display name as ScreenLibraryItemSetup::refresh, so both show a page alike.
    return Screen::displayName(*setup, page->item().get(), pageId);
}
