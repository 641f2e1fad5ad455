/*
 * A worker thread takes one request at a time from a single slot, walks the shell folder and
 * gathers its entries in a list that callers copy out. postRequest overwrites the slot, run
 * empties it and clears the old items, and list then adds entries one by one and posts the
 * completion signal. Ids tie the steps together: a newer waiting id makes list give up, and the
 * current id tells takeResults whose items are held. One mutex guards the slot, the ids and the
 * items; list holds it only briefly, to check for a newer request and to append.
 */
#include "vork/shell/file_list_thread.h"

#include "platform/com/activation.h"
#include "platform/shell/shell.h"
#include "vork/shell/shell_path.h"
#include "vork/sys/wildcard.h"
#include "vork/thread/delegate_server.h"

#include <climits>

namespace vork::gui::wx {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

// ---- records ------------------------------------------------------------------------------------

FileListItem::FileListItem(const FileListItem& other)
    : name(other.name)
    , idList(ILClone(other.idList.get()))
    , index(other.index)
    , icon(other.icon)
    , extraText(other.extraText)
    , parsingName(other.parsingName)
    , numbers(other.numbers)
    , sortKey(other.sortKey)
    , attributes(other.attributes)
    , size(other.size)
    , creationTime(other.creationTime)
    , lastWriteTime(other.lastWriteTime)
    , lastAccessTime(other.lastAccessTime)
    , fileDataRead(other.fileDataRead)
    , typeName_(other.typeName_)
    , typeNameKnown_(other.typeNameKnown_)
{
}

// Builds a complete copy first, so the target is untouched until the cloning is over. A new field
// has to be added both here and in the copy constructor, or copies silently lose it.
FileListItem& FileListItem::operator=(const FileListItem& other)
{
    if (this != &other) {
        FileListItem copy(other);
        name = copy.name;
        idList = std::move(copy.idList);
        index = copy.index;
        icon = copy.icon;
        extraText = copy.extraText;
        parsingName = copy.parsingName;
        numbers = copy.numbers;
        sortKey = copy.sortKey;
        attributes = copy.attributes;
        size = copy.size;
        creationTime = copy.creationTime;
        lastWriteTime = copy.lastWriteTime;
        lastAccessTime = copy.lastAccessTime;
        fileDataRead = copy.fileDataRead;
        typeName_ = copy.typeName_;
        typeNameKnown_ = copy.typeNameKnown_;
    }
    return *this;
}

const String& FileListItem::typeName()
{
    // The flag decides, not the text, so an empty answer from the shell is kept too and not asked
    // for again.
    if (!typeNameKnown_) {
        typeName_ = shellTypeName(idList.get());
        typeNameKnown_ = true;
    }
    return typeName_;
}

void FileListItem::setTypeName(const String& name)
{
    typeName_ = name;
    typeNameKnown_ = true;
}

String FileListItem::editingName() const
{
    return ShellPath::fromAbsoluteIdList(idList.get()).editingName();
}

FileListRequest::FileListRequest(const FileListRequest& other)
    : owner(other.owner)
    , folder(ILClone(other.folder.get()))
    , filter(other.filter)
    , includeFolders(other.includeFolders)
    , foldersOnly(other.foldersOnly)
{
}

FileListRequest& FileListRequest::operator=(const FileListRequest& other)
{
    if (this != &other) {
        owner = other.owner;
        folder.reset(ILClone(other.folder.get()));
        filter = other.filter;
        includeFolders = other.includeFolders;
        foldersOnly = other.foldersOnly;
    }
    return *this;
}

// ---- thread -------------------------------------------------------------------------------------

FileListThread::FileListThread() = default;

FileListThread::~FileListThread()
{
    // Has to happen here, not in the base destructor: the thread's loop uses this class's mutex,
    // items and overrides, which are gone by then.
    stop();
}

std::int32_t FileListThread::postRequest(const FileListRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids run 0, 1, 2, ... and go from INT32_MAX back to 0, so they never become -1, the mark for
    // "no request waits".
    lastId_ = lastId_ == INT32_MAX ? 0 : lastId_ + 1;
    // There is one slot, not a queue: a request still waiting here is replaced and never gets a
    // completion signal.
    request_ = request;
    pendingId_ = lastId_;
    wake_.notify_all();
    return lastId_;
}

bool FileListThread::takeResults(std::int32_t id, std::vector<std::unique_ptr<FileListItem>>& out)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The id matches from the moment the thread takes the request, so a call made before the
    // completion signal can return a partial list. The items stay held and can be taken again.
    if (id != currentId_)
        return false;
    out.clear();
    for (const auto& item : items_)
        out.push_back(std::make_unique<FileListItem>(*item));
    return true;
}

void FileListThread::requestStop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pendingId_ = -1;
    wake_.notify_all();
}

void FileListThread::run()
{
    platform::com::CoInitialize(nullptr);
    while (isRunning()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (pendingId_ == -1) {
            busy_ = false;
            // Checked under the lock: a stop asked meanwhile has either cleared the flag already
            // or will notify after this wait began.
            if (!isRunning())
                break;
            wake_.wait(lock);
            // Nothing waits after a stop or a spurious wake-up, so the loop condition is tested
            // again.
            if (pendingId_ == -1)
                continue;
        }
        // Copied under the lock, because postRequest may overwrite request_ as soon as it is
        // released.
        const FileListRequest request = request_;
        const std::int32_t id = pendingId_;
        // Clearing the items and changing currentId_ under one lock keeps takeResults from handing
        // out old items under the new id.
        items_.clear();
        busy_ = true;
        currentId_ = id;
        pendingId_ = -1;
        lock.unlock();
        list(request, id);
    }
    platform::com::CoUninitialize();
}

bool FileListThread::keepListing(std::int32_t id)
{
    // Needed besides the id test: requestStop sets pendingId_ to -1, which below reads as "go on".
    if (!isRunning())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return pendingId_ == -1 || pendingId_ == id;
}

void FileListThread::postCompleted(std::int32_t id)
{
    MessageDelegateServer::instance().post(makeSignalDelegate(completed, id));
}

void FileListThread::list(const FileListRequest& request, std::int32_t id)
{
    const Wildcard wildcard(request.filter);
    ComPtr<IShellFolder> desktop;
    if (SHGetDesktopFolder(desktop.put()) != S_OK)
        return;
    ComPtr<IShellFolder> folder;
    if (!request.folder)
        folder = desktop;
    else if (desktop->BindToObject(request.folder.get(), nullptr, IShellFolder::iid, folder.putVoid())
        != S_OK)
        return;
    // foldersOnly wins over includeFolders; with neither set, only non-folders are listed.
    DWORD flags = 0;
    if (request.includeFolders || request.foldersOnly)
        flags |= SHCONTF_FOLDERS;
    if (!request.foldersOnly)
        flags |= SHCONTF_NONFOLDERS;
    ComPtr<IEnumIDList> entries;
    if (folder->EnumObjects(request.owner, flags, entries.put()) != S_OK || !entries)
        return;

    for (;;) {
        ITEMIDLIST* raw = nullptr;
        ULONG fetched = 0;
        if (entries->Next(1, &raw, &fetched) != S_OK || fetched != 1)
            break;
        IdListPtr entry(raw);
        if (!keepListing(id))
            return;
        ULONG attributes = SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_STREAM;
        const ITEMIDLIST* one[] = { entry.get() };
        if (folder->GetAttributesOf(1, one, &attributes) != S_OK)
            continue;
        if (!(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
            continue;
        STRRET name;
        std::wstring parsing;
        if (folder->GetDisplayNameOf(entry.get(), SHGDN_FORPARSING, &name) != S_OK
            || !takeStrRet(name, entry.get(), parsing))
            parsing.clear();
        // Plain folders pass any filter, but a folder that also has a stream, such as an archive,
        // is filtered like a file: "*.txt" keeps "docs" and drops "a.zip".
        const bool plainFolder = (attributes & SFGAO_FOLDER) && !(attributes & SFGAO_STREAM);
        if (!request.filter.empty() && (attributes & SFGAO_FILESYSTEM) && !plainFolder
            && !wildcard.match(String(parsing)))
            continue;
        auto item = std::make_unique<FileListItem>();
        // The enumerated list is relative to the folder, so it is joined to the folder's own; on
        // the Desktop it is absolute already.
        item->idList.reset(
            request.folder ? ILCombine(request.folder.get(), entry.get()) : ILClone(entry.get()));
        std::wstring inFolder;
        if (folder->GetDisplayNameOf(entry.get(), SHGDN_INFOLDER, &name) != S_OK
            || !takeStrRet(name, entry.get(), inFolder)) {
            postCompleted(id);
            return;
        }
        item->name = String(inFolder);
        item->parsingName = String(parsing);
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
    }
    postCompleted(id);
}

} // namespace vork::gui::wx
