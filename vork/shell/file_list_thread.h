// The background lister of the file browser: lists one shell folder at a time on its own thread,
// filtered by wildcard patterns, and tells the GUI thread through `completed` when a listing is
// done. A newer request makes it abandon the older one at the next entry.
#pragma once

#include "platform/shell/idlist.h"
#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vork::gui::wx {

class Icon;

/// One listed entry. Copies are deep (the icon, an immutable reference, is shared).
struct FileListItem
{
    FileListItem() = default;
    FileListItem(const FileListItem& other);
    FileListItem& operator=(const FileListItem& other);

    /// The type name, asked of the shell on the first call and kept.
    const String& typeName();
    /// Whether the type name was asked for or given already.
    bool typeNameKnown() const { return typeNameKnown_; }
    /// Gives the type name (the list model asks the MIME database for it).
    void setTypeName(const String& name);
    /// The name for in-place editing.
    String editingName() const;

    String name; ///< in-folder display name
    platform::shell::IdListPtr idList; ///< absolute
    std::int32_t index = -1;
    /// The item's shell icon, empty until the list model first draws it.
    std::shared_ptr<const Icon> icon;
    String extraText;
    String parsingName; ///< the full path of a file-system entry
    std::array<std::uint8_t, 32> numbers {}; ///< numeric details, filled by the list model
    String sortKey; ///< made by the list model on first use

    /// File data, read by the list model on demand (file attribute bits: 0x10 a folder).
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t creationTime = 0; ///< file times: 100 ns units since 1601 (UTC)
    std::uint64_t lastWriteTime = 0;
    std::uint64_t lastAccessTime = 0;
    bool fileDataRead = false;

private:
    String typeName_;
    bool typeNameKnown_ = false;
};

struct FileListRequest
{
    FileListRequest() = default;
    FileListRequest(const FileListRequest& other);
    FileListRequest& operator=(const FileListRequest& other);

    void* owner = nullptr; ///< window for any UI the shell shows
    platform::shell::IdListPtr folder; ///< absolute; null for the Desktop
    String filter; ///< wildcard patterns; empty: no filtering
    bool includeFolders = false;
    bool foldersOnly = false;
};

class FileListThread : public Thread
{
public:
    FileListThread();
    /// Stops the thread first.
    ~FileListThread() override;

    /// Hands a request to the thread and returns its id (GUI thread only).
    std::int32_t postRequest(const FileListRequest& request);
    /// Deep copies of the items of the request with this id, when it is the one being or last
    /// worked on; false (and `out` untouched) otherwise.
    bool takeResults(std::int32_t id, std::vector<std::unique_ptr<FileListItem>>& out);

    /// Emitted on the GUI thread with the id of a finished listing.
    Signal<std::int32_t> completed;

protected:
    void run() override;
    void requestStop() override;
    /// Asked before each entry: false ends the listing without a signal (the thread is stopping,
    /// or a newer request waits).
    virtual bool keepListing(std::int32_t id);

private:
    void list(const FileListRequest& request, std::int32_t id);
    void postCompleted(std::int32_t id);

    std::mutex mutex_;
    std::condition_variable wake_;
    FileListRequest request_;
    std::int32_t pendingId_ = -1;
    std::int32_t lastId_ = -1;
    std::int32_t currentId_ = -1;
    bool busy_ = false;
    std::vector<std::unique_ptr<FileListItem>> items_;
};

} // namespace vork::gui::wx
