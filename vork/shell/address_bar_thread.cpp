/*
 * Runs shell folder listings on a worker thread and keeps the latest finished one for collection.
 * post() overwrites the single waiting request and wakes run(), which copies it, lists into work_
 * without holding the lock, swaps the items into results_ and posts a signal with the request's
 * id; takeResults then hands out copies for that id. mutex_ guards pending_, lastId_, currentId_
 * and results_, while work_ is touched by run() alone. The listing functions poll a cancel test
 * between steps, and an id of -1 in pending_ means that nothing waits.
 */
#include "vork/shell/address_bar_thread.h"

#include "platform/com/activation.h"
#include "platform/shell/shell.h"
#include "vork/files/paths.h"
#include "vork/thread/delegate_server.h"

#include <climits>
#include <deque>

namespace vork::gui::wx {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

namespace {

bool isDesktopList(const ITEMIDLIST* list)
{
    // A null list and a list with no ids both stand for the Desktop, so callers need not tell them
    // apart.
    return !list || ILGetCount(list) == 0;
}

bool stop(const FileAddressBarCancel& cancel)
{
    return cancel && cancel();
}

IdListPtr specialLocation(int csidl)
{
    ITEMIDLIST* list = nullptr;
    if (SHGetFolderLocation(csidl, &list) != S_OK)
        return nullptr;
    // The shell hands over ownership of the list, and the smart pointer frees it.
    return IdListPtr(list);
}

std::unique_ptr<FileAddressBarItem> makeItem(const ITEMIDLIST* list)
{
    auto item = std::make_unique<FileAddressBarItem>(list);
    item->loadIcon();
    return item;
}

std::unique_ptr<FileAddressBarItem> specialItem(int csidl)
{
    const IdListPtr list = specialLocation(csidl);
    auto item = makeItem(list.get());
    // A preset depth keeps shellDepth() from computing one, so these entries count as top level
    // wherever the folder really lies.
    item->depth = 0;
    return item;
}

bool sameItem(IShellFolder* desktop, const ITEMIDLIST* a, const ITEMIDLIST* b)
{
    if (!a || !b)
        return !a && !b;
    // CompareIDs reports equality as a zero result code, which is S_OK; a different order or a
    // failure gives another value and counts as not the same.
    return desktop->CompareIDs(SHCIDS_CANONICALONLY, a, b) == S_OK;
}

// Builds the rows from the middle outwards: the folder and its children first, then siblings on
// both sides, then the ancestors up to the Desktop, and the special folders on top. The deque
// makes adding at the front cheap.
bool listDropDown(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel)
{
    const ITEMIDLIST* folder = request.folder.get();
    const bool folderIsDesktop = isDesktopList(folder);
    const IdListPtr desktopList = specialLocation(CSIDL_DESKTOP);
    const IdListPtr parent(folderIsDesktop ? nullptr : ILCloneParent(folder));
    FileAddressBarItems children;
    FileAddressBarItems siblings;
    if (folderIsDesktop) {
        listChildren(nullptr, children, request, cancel);
    } else {
        listChildren(folder, children, request, cancel);
        listChildren(parent.get(), siblings, request, cancel);
    }
    // Tested before sorting, because sorting asks the shell for the name of every item.
    if (stop(cancel))
        return false;
    sortByName(children);
    sortByName(siblings);

    std::deque<std::unique_ptr<FileAddressBarItem>> list;
    list.push_back(makeItem(folderIsDesktop ? desktopList.get() : folder));
    for (auto& child : children)
        list.push_back(std::move(child));

    ComPtr<IShellFolder> desktop;
    if (SHGetDesktopFolder(desktop.put()) == S_OK) {
        // The size of the list stands for "not found". In that case no siblings are shown, since
        // there is no position to place the folder among them.
        std::size_t at = siblings.size();
        for (std::size_t i = 0; i < siblings.size() && at == siblings.size(); ++i)
            if (sameItem(desktop.get(), siblings[i]->itemList.get(), folder))
                at = i;
        if (at < siblings.size()) {
            // Walks backwards because each push_front reverses the order. With siblings A, B, C, D
            // and folder C, at is 2: B and then A go to the front and D to the back, giving A, B,
            // C, the children of C, D. The sibling's own entry for C is skipped, as the folder
            // already has a row.
            for (std::size_t i = at; i-- > 0;)
                list.push_front(std::move(siblings[i]));
            for (std::size_t i = at + 1; i < siblings.size(); ++i)
                list.push_back(std::move(siblings[i]));
        }
    }

    if (!folderIsDesktop) {
        list.push_front(makeItem(isDesktopList(parent.get()) ? desktopList.get() : parent.get()));
        if (!isDesktopList(parent.get())) {
            IdListPtr ancestor(ILCloneParent(parent.get()));
            // Climbs one level per round and ends after adding the Desktop, so it appears once. A
            // cancel here leaves a partial list, which listFor rejects with its final test.
            while (ancestor && !stop(cancel)) {
                const bool top = isDesktopList(ancestor.get());
                list.push_front(makeItem(top ? desktopList.get() : ancestor.get()));
                if (top)
                    break;
                ancestor.reset(ILCloneParent(ancestor.get()));
            }
        }
    }
    // Pushed in reverse: the finished list starts with the drives, then the personal folder, then
    // the network.
    list.push_front(specialItem(CSIDL_NETWORK));
    list.push_front(specialItem(CSIDL_PERSONAL));
    list.push_front(specialItem(CSIDL_DRIVES));
    for (auto& item : list)
        out.push_back(std::move(item));
    return true;
}

bool listCompletions(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel)
{
    const String text = request.text.trimmed();
    if (text.empty()) {
        listChildren(nullptr, out, request, cancel);
        listSpecialFolder(CSIDL_DRIVES, out, request, cancel);
        listSpecialFolder(CSIDL_NETWORK, out, request, cancel);
        return true;
    }
    if (isServerPath(text)) {
        listSpecialFolder(CSIDL_NETWORK, out, request, cancel);
        return true;
    }
    ShellPath path(text);
    if (stop(cancel))
        return false;
    // Text that does not resolve is usually a name still being typed, so the folders of its parent
    // are offered instead. When the parent does not resolve either, the listing succeeds with no
    // items.
    if (!path.isValid()) {
        path = ShellPath(parentPathOf(text));
        if (!path.isValid())
            return true;
    }
    const IdListPtr list(path.getIdList());
    listChildren(list.get(), out, request, cancel);
    return true;
}

} // namespace

// ---- requests -----------------------------------------------------------------------------------

FileAddressBarRequest::FileAddressBarRequest(const FileAddressBarRequest& other)
    : id(other.id)
    , folder(ILClone(other.folder.get()))
    , text(other.text)
    , kind(other.kind)
{
}

FileAddressBarRequest& FileAddressBarRequest::operator=(const FileAddressBarRequest& other)
{
    if (this != &other) {
        id = other.id;
        folder.reset(ILClone(other.folder.get()));
        text = other.text;
        kind = other.kind;
    }
    return *this;
}

// ---- listings -----------------------------------------------------------------------------------

bool listChildren(const ITEMIDLIST* folder, FileAddressBarItems& out, const FileAddressBarRequest&,
    const FileAddressBarCancel& cancel)
{
    ComPtr<IShellFolder> desktop;
    if (SHGetDesktopFolder(desktop.put()) != S_OK)
        return false;
    const bool underDesktop = isDesktopList(folder);
    ComPtr<IShellFolder> shellFolder;
    if (underDesktop)
        shellFolder = desktop;
    else if (desktop->BindToObject(folder, nullptr, IShellFolder::iid, shellFolder.putVoid()) != S_OK)
        return false;
    ComPtr<IEnumIDList> children;
    // A folder without an enumerator has nothing to add, so the answer depends on the cancel test
    // alone.
    if (shellFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, children.put()) != S_OK || !children)
        return stop(cancel);
    for (;;) {
        ITEMIDLIST* raw = nullptr;
        ULONG fetched = 0;
        if (children->Next(1, &raw, &fetched) != S_OK || fetched != 1)
            break;
        // Takes ownership at once, so the id is freed on each way out of this round.
        const IdListPtr child(raw);
        if (stop(cancel))
            return true;
        // Passes in the attributes of interest and gets back those the child has. A child that
        // fails the query or lacks the file-system bit is skipped without ending the listing.
        ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        const ITEMIDLIST* one[] = { child.get() };
        if (shellFolder->GetAttributesOf(1, one, &attributes) != S_OK
            || !(attributes & SFGAO_FILESYSANCESTOR))
            continue;
        // The enumerated id is relative to its folder. Directly under the Desktop that is already
        // an absolute list; elsewhere the folder's list has to be put in front.
        const IdListPtr absolute(underDesktop ? ILClone(child.get()) : ILCombine(folder, child.get()));
        if (absolute)
            out.push_back(makeItem(absolute.get()));
    }
    return stop(cancel);
}

bool listSpecialFolder(int csidl, FileAddressBarItems& out, const FileAddressBarRequest& request,
    const FileAddressBarCancel& cancel)
{
    if (stop(cancel))
        return true;
    const IdListPtr list = specialLocation(csidl);
    if (!list)
        return false;
    return listChildren(list.get(), out, request, cancel);
}

bool listFor(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel)
{
    switch (request.kind) {
    case FileAddressBarRequest::DropDown:
        if (!listDropDown(request, out, cancel))
            return false;
        break;
    case FileAddressBarRequest::CompleteText:
        if (!listCompletions(request, out, cancel))
            return false;
        break;
    default:
        listChildren(request.folder.get(), out, request, cancel);
        // The personal folder is added after the children when the Desktop itself is listed.
        if (isDesktopList(request.folder.get()))
            out.push_back(specialItem(CSIDL_PERSONAL));
        break;
    }
    // The listings above may have stopped early and still returned normally, so this last test
    // decides whether the items count as complete.
    return !stop(cancel);
}

bool buildAddressBarItems(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel)
{
    ShellPath path;
    if (request.kind == FileAddressBarRequest::PathItems)
        path = ShellPath(request.text);
    else if (isDesktopList(request.folder.get()))
        path = ShellPath::desktop();
    else
        path = ShellPath::fromIdList(request.folder.get());
    if (!path.isValid() || stop(cancel))
        return false;
    std::vector<ShellPath> crumbs;
    try {
        path.getBreadCrumbsReversed(crumbs);
    } catch (const std::exception&) {
        return false;
    }
    for (const ShellPath& crumb : crumbs) {
        if (stop(cancel))
            return false;
        const IdListPtr list(crumb.getIdList());
        auto item = makeItem(list.get());
        // Called for its side effect: the name is fetched here and cached, and later copies carry
        // it along.
        item->name();
        out.push_back(std::move(item));
    }
    return !stop(cancel);
}

// ---- thread -------------------------------------------------------------------------------------

FileAddressBarThread::FileAddressBarThread() = default;

FileAddressBarThread::~FileAddressBarThread()
{
    // run() uses members of this class, which are gone by the time the base destructor runs, so
    // the stop has to happen here.
    stop();
}

std::int32_t FileAddressBarThread::post(
    FileAddressBarRequest::Kind kind, const String* text, const ITEMIDLIST* folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids run from 0 to INT32_MAX and then start again at 0, so -1 stays free to mean "no
    // request".
    lastId_ = lastId_ == INT32_MAX ? 0 : lastId_ + 1;
    pending_.id = lastId_;
    pending_.kind = kind;
    // Only the field that the kind reads is replaced; the other may still hold the value of an
    // earlier request.
    if (text)
        pending_.text = *text;
    else
        pending_.folder.reset(ILClone(folder));
    wake_.notify_one();
    return lastId_;
}

std::int32_t FileAddressBarThread::requestText(const String& text)
{
    return post(FileAddressBarRequest::CompleteText, &text, nullptr);
}

std::int32_t FileAddressBarThread::requestFolder(const ITEMIDLIST* folder)
{
    return post(FileAddressBarRequest::DropDown, nullptr, folder);
}

std::int32_t FileAddressBarThread::requestPath(const String& path)
{
    return post(FileAddressBarRequest::PathItems, &path, nullptr);
}

std::int32_t FileAddressBarThread::requestIdList(const ITEMIDLIST* list)
{
    return post(FileAddressBarRequest::IdListItems, nullptr, list);
}

bool FileAddressBarThread::takeResults(std::int32_t id, FileAddressBarItems& out)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A late signal for an older request fails this test once run() has taken up a newer one.
    // Copies are handed out, so the same id can be asked for again.
    if (id != currentId_)
        return false;
    out = copyItems(results_);
    return true;
}

void FileAddressBarThread::requestStop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.id = -1;
    wake_.notify_all();
}

bool FileAddressBarThread::cancelled(std::int32_t id)
{
    if (!isRunning())
        return true;
    std::lock_guard<std::mutex> lock(mutex_);
    // While listing 5, a waiting id of -1 lets it go on and a waiting id of 6 stops it.
    return pending_.id != -1 && pending_.id != id;
}

void FileAddressBarThread::run()
{
    platform::com::CoInitialize(nullptr);
    while (isRunning()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (pending_.id == -1) {
            // checked under the lock: a stop asked meanwhile either cleared the flag already or
            // notifies after this wait began
            if (!isRunning())
                break;
            wake_.wait(lock);
            // A wake-up without a request, from a stop or a spurious one, goes back to the loop
            // test instead of listing.
            if (pending_.id == -1)
                continue;
        }
        const FileAddressBarRequest request = pending_;
        // Clearing the results and changing the current id under one lock keeps takeResults from
        // pairing the new id with the old items.
        results_.clear();
        currentId_ = request.id;
        pending_.id = -1;
        // Must be released before listing: cancelled() locks the same non-recursive mutex, and
        // post() would otherwise block its caller for the whole listing.
        lock.unlock();

        work_.clear();
        const FileAddressBarCancel cancel = [this, id = request.id] { return cancelled(id); };
        const bool pathItems = request.kind == FileAddressBarRequest::PathItems
            || request.kind == FileAddressBarRequest::IdListItems;
        const bool done
            = pathItems ? buildAddressBarItems(request, work_, cancel) : listFor(request, work_, cancel);
        if (done) {
            lock.lock();
            // The results are in place before the signal is posted, so its receiver finds them. A
            // cancelled or failed listing posts nothing.
            results_.swap(work_);
            lock.unlock();
            MessageDelegateServer::instance().post(
                makeSignalDelegate(pathItems ? resultReady : finished, request.id));
        }
        work_.clear();
    }
    platform::com::CoUninitialize();
}

} // namespace vork::gui::wx
