/*
 * Keeps the data of dock tabs and the ordered lists that hold them, with one active tab per list.
 * Each tab links itself into a program-wide recency chain when it is made or touched and leaves it
 * when destroyed. Activation in a list goes through setActive, which unhides the tab and emits the
 * change signal, so removing, hiding, merging and loading share its behaviour. The lists also
 * combine their tabs' size limits into one layout record. Saving and loading run from the list
 * down to each tab, whose target goes through a replaceable exchange function that has to be
 * installed before an archive is processed.
 */
#include "trelliq/dock/docked_window_info.h"

#include "vork/stream/archive.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so the setter works even when called while other
// globals are still being initialised.
DockTargetExchange& targetExchange()
{
    static DockTargetExchange exchange;
    return exchange;
}

DockIconExchange& iconExchange()
{
    static DockIconExchange exchange;
    return exchange;
}

// Head of the chain linked through mruPrev_ and mruNext_. The pointers own nothing; the chain
// stays valid because each tab unlinks itself in its destructor.
DockedWindowInfo*& mruHead()
{
    static DockedWindowInfo* head = nullptr;
    return head;
}

} // namespace

void setDockTargetExchange(DockTargetExchange exchange)
{
    targetExchange() = std::move(exchange);
}

void exchangeDockTarget(vork::Archive& archive, DockedWindowTargetRef& target)
{
    if (const DockTargetExchange& exchange = targetExchange())
        exchange(archive, target);
}

void setDockIconExchange(DockIconExchange exchange)
{
    iconExchange() = std::move(exchange);
}

// --- info

DockedWindowInfo::DockedWindowInfo()
{
    touch();
}

DockedWindowInfo::DockedWindowInfo(DockedWindowTargetRef t, const vork::String& text, const DockIcon& i,
    unsigned attrs, DockSize best)
    : target(std::move(t))
    , title(text)
    , icon(i)
    , attributes(attrs)
    , bestSize(best)
{
    touch();
}

// Joins the two neighbours and, if this tab was the head, moves the head to the next one, or to
// null when this was the last tab.
DockedWindowInfo::~DockedWindowInfo()
{
    if (mruPrev_)
        mruPrev_->mruNext_ = mruNext_;
    if (mruNext_)
        mruNext_->mruPrev_ = mruPrev_;
    if (mruHead() == this)
        mruHead() = mruNext_;
}

// Moves the tab to the front of the chain. With C, B, A in the chain, touching A ends it at B,
// then puts A before C, giving A, C, B.
void DockedWindowInfo::touch()
{
    DockedWindowInfo*& head = mruHead();
    // Without this return the head would be linked to itself and the chain would become a loop.
    if (head == this)
        return;
    if (mruPrev_)
        mruPrev_->mruNext_ = mruNext_;
    if (mruNext_)
        mruNext_->mruPrev_ = mruPrev_;
    mruPrev_ = nullptr;
    mruNext_ = head;
    if (head)
        head->mruPrev_ = this;
    head = this;
}

// Null while no tab exists. The chain spans all lists, so the result may be hidden or belong to
// any of them.
DockedWindowInfo* DockedWindowInfo::mostRecent()
{
    return mruHead();
}

void DockedWindowInfo::show(bool visible)
{
    if (target)
        target->show(visible);
}

// Without a target this gives 0 by 0, which the list's minimumSize and maximumSize skip, so such a
// tab does not influence the limits.
DockSize DockedWindowInfo::minSize() const
{
    return target ? target->minSize() : DockSize { 0, 0 };
}

DockSize DockedWindowInfo::maxSize() const
{
    return target ? target->maxSize() : DockSize { 0, 0 };
}

// Compares the rectangles the target reports before and after, not the requested one, so a request
// that the target does not follow counts as no change.
bool DockedWindowInfo::setRectChanged(const DockRect& rect)
{
    if (!target)
        return false;
    const DockRect before = target->rect();
    target->setRect(rect);
    return !(before == target->rect());
}

// A best size of -1 means not given: 200 by -1 sets the horizontal size and autohide size to 200
// and leaves the vertical ones at the record's defaults.
DockLayout DockedWindowInfo::constraints() const
{
    DockLayout record;
    record.horz.best = bestSize.width;
    record.vert.best = bestSize.height;
    if (bestSize.width != -1)
        record.horz.size = record.horz.autohide = bestSize.width;
    if (bestSize.height != -1)
        record.vert.size = record.vert.autohide = bestSize.height;
    if (target && target->window()) {
        const DockSize m = target->minSize();
        if (m.height != -1)
            record.vert.min = m.height;
        if (m.width != -1)
            record.horz.min = m.width;
    }
    return record;
}

namespace {

// Joins the names of the set bits with a bar, lowest bit first. Bits without a name are left out,
// so they do not survive saving to a structured archive.
vork::String attributeText(unsigned attributes)
{
    vork::String text;
    for (unsigned bit = 0; bit < 32; ++bit) {
        const unsigned value = 1u << bit;
        if (!(attributes & value))
            continue;
        const vork::String name = dockTabAttributeNames().name(static_cast<int>(value));
        if (name.empty())
            continue;
        if (!text.empty())
            text += L"|";
        text += name;
    }
    return text;
}

// Reverse of attributeText. Blanks around each name are dropped and empty pieces add nothing, so
// an empty text gives 0.
unsigned attributeValue(const vork::String& text)
{
    unsigned value = 0;
    wxString rest = text;
    while (true) {
        const int bar = rest.Find('|');
        wxString part = bar == wxNOT_FOUND ? rest : rest.Left(bar);
        part.Trim(true).Trim(false);
        if (!part.empty())
            value |= static_cast<unsigned>(dockTabAttributeNames().value(vork::String(part)));
        if (bar == wxNOT_FOUND)
            break;
        rest = rest.Mid(bar + 1);
    }
    return value;
}

} // namespace

void DockedWindowInfo::serialize(vork::Archive& archive)
{
    archive.exchangeElement(L"title", title);
    if (archive.isStructured()) {
        vork::String text = attributeText(attributes);
        // The attributes change only when the element was really exchanged while loading;
        // otherwise they keep their current value.
        if (archive.exchangeElement(L"attributes", text) && archive.isLoading())
            attributes = attributeValue(text);
    } else {
        archive.exchange(attributes);
    }
    archive.exchangeElement(L"hidden", hidden);
    if (archive.isLoading() && archive.hasChild(L"target")) {
        // no target class other than windows exists: such a target reads as none
        target = DockedWindowTargetRef();
    } else {
        // With no exchange installed the target stays as it is; for a newly made tab that is null,
        // and the list then drops the tab on loading.
        exchangeDockTarget(archive, target);
    }
    {
        const bool present = archive.beginGroup(L"icon");
        vork::ArchiveGroupGuard group(archive);
        if (present) {
            if (const DockIconExchange& exchange = iconExchange())
                exchange(archive, icon);
            else
                archive.exchangeElement(L"name", icon.name);
        }
    }
    {
        const bool present = archive.beginGroup(L"best_size");
        vork::ArchiveGroupGuard group(archive);
        if (present) {
            if (archive.isStructured()) {
                archive.exchangeElement(L"width", bestSize.width);
                archive.exchangeElement(L"height", bestSize.height);
            } else {
                archive.exchange(bestSize.width);
                archive.exchange(bestSize.height);
            }
        }
    }
}

// --- list

DockedWindowInfoList::DockedWindowInfoList()
    : activeChanged_(std::make_shared<vork::Signal<DockedWindowInfo*, DockedWindowInfo*>>())
{
}

DockedWindowInfoList::~DockedWindowInfoList() = default;

bool DockedWindowInfoList::contains(const DockedWindowInfo* info) const
{
    return std::any_of(infos_.begin(), infos_.end(), [&](const DockedWindowInfoRef& i) { return i.get() == info; });
}

// Picks the tab to activate in place of info: the first visible one after it, else the nearest
// visible one before it, else null. In A, B, C the neighbour of B is C and that of C is B.
DockedWindowInfo* DockedWindowInfoList::neighbour(DockedWindowInfo* info) const
{
    DockedWindowInfo* before = nullptr;
    bool met = false;
    for (const DockedWindowInfoRef& i : infos_) {
        if (i.get() == info) {
            met = true;
            continue;
        }
        if (i->hidden)
            continue;
        if (met)
            return i.get();
        before = i.get();
    }
    return before;
}

void DockedWindowInfoList::add(const DockedWindowInfoRef& info)
{
    // The tab is in the list before it becomes active, so handlers of the change signal can find
    // it there.
    infos_.push_back(info);
    setActive(info.get());
}

void DockedWindowInfoList::remove(DockedWindowInfo* info)
{
    // Erasing may drop the last other reference; this one keeps the tab alive until the change has
    // been signalled.
    DockedWindowInfoRef keep(info);
    const bool wasActive = active_.get() == info;
    // Must be found before the erase, because the neighbour depends on the tab's position in the
    // list.
    DockedWindowInfoRef next(wasActive ? neighbour(info) : nullptr);
    infos_.erase(std::remove_if(infos_.begin(), infos_.end(), [&](const DockedWindowInfoRef& i) { return i.get() == info; }),
        infos_.end());
    if (wasActive)
        setActive(next.get());
}

void DockedWindowInfoList::hide(DockedWindowInfo* info)
{
    if (!contains(info))
        return;
    info->hidden = true;
    DockedWindowInfoRef next(neighbour(info));
    // When no other tab is visible next is null, and the list is left without an active tab.
    setActive(next.get());
}

void DockedWindowInfoList::setActive(DockedWindowInfo* info)
{
    // Done before the early return, so that activating the current tab again also brings it back
    // if it was hidden.
    if (info)
        info->hidden = false;
    if (active_.get() == info)
        return;
    // Keeps the former tab alive while handlers run; active_ is already changed then, so they see
    // the new state.
    DockedWindowInfoRef old = active_;
    active_ = info;
    activeChanged_->emit(info, old.get());
}

bool DockedWindowInfoList::setActiveIfPresent(DockedWindowInfo* info)
{
    if (!contains(info))
        return false;
    setActive(info);
    return true;
}

bool DockedWindowInfoList::activateWindow(wxWindow* window)
{
    for (const DockedWindowInfoRef& i : infos_) {
        if (i->window() == window) {
            // The loop variable refers into the list, which handlers of the signal may change, so
            // a reference of its own is held.
            DockedWindowInfoRef keep = i;
            setActive(keep.get());
            return true;
        }
    }
    return false;
}

// Moves all tabs to the other list, unhidden and without duplicates. The other list keeps its
// active tab if it has one, else it takes over this list's. This list ends empty and signals the
// loss of its active tab.
void DockedWindowInfoList::mergeInto(DockedWindowInfoList& other)
{
    // Merging a list into itself would otherwise end with the clear below and lose its tabs.
    if (&other == this)
        return;
    for (const DockedWindowInfoRef& i : infos_)
        i->hidden = false;
    std::vector<DockedWindowInfoRef> mine = infos_;
    mine.erase(std::remove_if(mine.begin(), mine.end(), [&](const DockedWindowInfoRef& i) { return other.contains(i.get()); }),
        mine.end());
    for (const DockedWindowInfoRef& i : mine)
        other.infos_.push_back(i);
    if (!other.active_ && active_ && other.contains(active_.get()))
        other.setActive(active_.get());
    infos_.clear();
    setActive(nullptr);
}

// Unlike mergeInto, this empties the list without emitting the change signal, so the caller has to
// deal with the former active tab's window itself.
std::vector<DockedWindowInfoRef> DockedWindowInfoList::takeAll()
{
    std::vector<DockedWindowInfoRef> all;
    all.swap(infos_);
    active_ = DockedWindowInfoRef();
    return all;
}

int DockedWindowInfoList::visibleCount() const
{
    return static_cast<int>(std::count_if(infos_.begin(), infos_.end(), [](const DockedWindowInfoRef& i) { return !i->hidden; }));
}

// Takes the largest width and height separately, so that every tab fits: 100 by 50 and 80 by 120
// give 100 by 120. A tab with 0 on either side is skipped as a whole.
DockSize DockedWindowInfoList::minimumSize() const
{
    DockSize result;
    for (const DockedWindowInfoRef& i : infos_) {
        const DockSize m = i->minSize();
        if (m.width != 0 && m.height != 0) {
            result.width = std::max(result.width, m.width);
            result.height = std::max(result.height, m.height);
        }
    }
    return result;
}

// Takes the tightest limit per side: widths of 300 and 200 give 200. A negative side of a tab sets
// no limit.
DockSize DockedWindowInfoList::maximumSize() const
{
    DockSize result;
    for (const DockedWindowInfoRef& i : infos_) {
        const DockSize m = i->maxSize();
        if (m.width == 0 || m.height == 0)
            continue;
        if (m.width >= 0 && (result.width == -1 || m.width < result.width))
            result.width = m.width;
        if (m.height >= 0 && (result.height == -1 || m.height < result.height))
            result.height = m.height;
    }
    return result;
}

DockSize DockedWindowInfoList::bestSize() const
{
    DockSize result;
    for (const DockedWindowInfoRef& i : infos_) {
        if (!i->target)
            continue;
        if (i->bestSize.width >= 0)
            result.width = std::max(result.width, i->bestSize.width);
        if (i->bestSize.height >= 0)
            result.height = std::max(result.height, i->bestSize.height);
    }
    return result;
}

// Sets only the minimum, maximum and best values; the record's size and autohide size stay as the
// caller had them.
void DockedWindowInfoList::fillConstraints(DockLayout& record) const
{
    const DockSize mn = minimumSize(), mx = maximumSize(), best = bestSize();
    record.horz.min = mn.width;
    record.vert.min = mn.height;
    record.horz.max = mx.width;
    record.vert.max = mx.height;
    record.horz.best = best.width;
    record.vert.best = best.height;
}

void DockedWindowInfoList::serialize(vork::Archive& archive)
{
    if (!archive.isLoading()) {
        if (infos_.empty())
            return;
        // A single tab is written without the "windows" group and without an active mark, since
        // loading activates the first tab when none is marked.
        if (infos_.size() == 1) {
            archive.exchangeGroup(L"info", *infos_.front());
            return;
        }
        archive.beginGroup(L"windows");
        vork::ArchiveGroupGuard windows(archive);
        for (const DockedWindowInfoRef& i : infos_) {
            vork::ArchiveNamedGroup group(archive, L"info");
            group.open();
            if (i.get() == active_.get()) {
                bool yes = true;
                archive.exchangeElement(L"active", yes);
            }
            i->serialize(archive);
        }
        return;
    }
    infos_.clear();
    setActive(nullptr);
    DockedWindowInfoRef remembered;
    auto readInfos = [&](bool all) {
        vork::ArchiveNamedGroup group(archive, L"info");
        while (group.open()) {
            DockedWindowInfoRef info(new DockedWindowInfo());
            bool active = false;
            archive.exchangeElement(L"active", active);
            info->serialize(archive);
            // A tab whose target could not be restored is dropped, even if it was marked active.
            if (info->target) {
                infos_.push_back(info);
                if (active)
                    remembered = info;
            }
            if (!all)
                break;
        }
    };
    if (archive.hasChild(L"windows")) {
        archive.beginGroup(L"windows");
        vork::ArchiveGroupGuard windows(archive);
        readInfos(true);
    } else {
        readInfos(false);
    }
    // Activation waits until all tabs are read, so handlers see the complete list. It also unhides
    // the tab, even one that was saved as hidden.
    if (!remembered && !infos_.empty())
        remembered = infos_.front();
    if (remembered)
        setActive(remembered.get());
}
