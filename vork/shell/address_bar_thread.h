// The folder listings of the file address bar (sub-folders of a folder, the neighbourhood of the
// current folder, the folders that may complete a typed path, the folders of a path) and the worker
// thread that runs them one request at a time, dropping a request as soon as a newer one arrives.
#pragma once

#include "platform/shell/idlist.h"
#include "vork/base/string.h"
#include "vork/shell/address_bar_items.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vork::gui::wx {

struct FileAddressBarRequest
{
    enum Kind : std::uint8_t {
        Folder, ///< the sub-folders of `folder` (the sub-folder menus)
        CompleteText, ///< the folders that may complete `text`
        DropDown, ///< the neighbourhood of `folder`
        PathItems, ///< one item per folder of the path `text` (innermost first)
        IdListItems, ///< one item per folder of the path `folder` (innermost first)
    };

    FileAddressBarRequest() = default;
    FileAddressBarRequest(const FileAddressBarRequest& other);
    FileAddressBarRequest& operator=(const FileAddressBarRequest& other);

    std::int32_t id = -1;
    platform::shell::IdListPtr folder; ///< absolute; null: the Desktop
    String text;
    Kind kind = Folder;
};

/// Answers true when a listing must stop; an empty one never stops it.
using FileAddressBarCancel = std::function<bool()>;

/// Appends the folders below `folder` (null: the Desktop) that lie in the file system, each with
/// its icon name. True when the cancel test stopped it (asked before each child and at the end); a
/// folder that cannot be listed adds nothing and answers false.
bool listChildren(const platform::shell::ITEMIDLIST* folder, FileAddressBarItems& out,
    const FileAddressBarRequest& request, const FileAddressBarCancel& cancel);
/// listChildren of a special folder (platform::shell::CSIDL_*); nothing when already cancelled.
bool listSpecialFolder(int csidl, FileAddressBarItems& out, const FileAddressBarRequest& request,
    const FileAddressBarCancel& cancel);
/// The listing a request asks for (Folder, CompleteText, DropDown); true unless cancelled.
bool listFor(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel);
/// One item per folder of the request's path (PathItems: the text, IdListItems: the list), the
/// folder first and the Desktop's child last (the Desktop alone for the Desktop). False when
/// cancelled or when the path does not resolve; `out` then holds what was made so far.
bool buildAddressBarItems(
    const FileAddressBarRequest& request, FileAddressBarItems& out, const FileAddressBarCancel& cancel);

/// Runs listings on its own thread. Requests are made on one thread (the GUI thread); a newer
/// request stops the listing in progress, which then delivers nothing. A finished listing is
/// announced on the GUI thread with its id: `finished` for listings, `resultReady` for path items.
class FileAddressBarThread : public Thread
{
public:
    FileAddressBarThread();
    /// Stops the thread first.
    ~FileAddressBarThread() override;

    /// The folders that may complete the text; returns the request's id.
    std::int32_t requestText(const String& text);
    /// The neighbourhood of the folder (copied; null: the Desktop); returns the id.
    std::int32_t requestFolder(const platform::shell::ITEMIDLIST* folder);
    /// One item per folder of the path given as text; returns the id.
    std::int32_t requestPath(const String& path);
    /// One item per folder of the path given as an absolute list (copied); returns the id.
    std::int32_t requestIdList(const platform::shell::ITEMIDLIST* list);

    /// When `id` is the request being or last listed, `out` gets copies of its finished items
    /// (its old items are deleted) and the answer is true; otherwise false and `out` is untouched.
    bool takeResults(std::int32_t id, FileAddressBarItems& out);
    bool takeResult(std::int32_t id, FileAddressBarItems& out) { return takeResults(id, out); }

    /// Emitted on the GUI thread with the id of each finished listing (Folder, CompleteText,
    /// DropDown requests).
    Signal<std::int32_t> finished;
    /// Emitted on the GUI thread with the id of each finished path request.
    Signal<std::int32_t> resultReady;

protected:
    void run() override;
    void requestStop() override;
    /// True when the listing of `id` must stop: the thread is stopping, or a newer request waits.
    virtual bool cancelled(std::int32_t id);

private:
    std::int32_t post(
        FileAddressBarRequest::Kind kind, const String* text, const platform::shell::ITEMIDLIST* folder);

    std::mutex mutex_;
    std::condition_variable wake_;
    FileAddressBarRequest pending_;
    std::int32_t lastId_ = -1;
    std::int32_t currentId_ = -1;
    FileAddressBarItems results_;
    FileAddressBarItems work_;
};

} // namespace vork::gui::wx
