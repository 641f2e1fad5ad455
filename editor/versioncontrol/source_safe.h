// The editor's version-control client: connect to a version-control database, add a database file to
// a project, check it out and in, get the latest or an older version, show who has it and list a
// project or a file's history. Every operation answers a small result code.
#pragma once

#include "editor/versioncontrol/vss_automation.h"

#include "platform/com/server.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editor {

/// One version of an item; versionNumber is 0 for a version of another item than the one listed.
struct VSourceSafeHistoryEntry
{
    std::string userName;
    std::string action;
    std::string comment;
    std::string label;
    DATE date = 0;
    long versionNumber = 0;
};

template <typename Entry> struct VSourceSafeList
{
    std::string name; ///< the listed item's spec
    std::vector<Entry> entries;
};
using VSourceSafeProjectList = VSourceSafeList<std::pair<std::string, bool>>; ///< child spec, is project
using VSourceSafeHistory = VSourceSafeList<VSourceSafeHistoryEntry>;

/// The password question of a connection: the user name shown, the password typed; false for Cancel.
using SourceSafePasswordDialog = std::function<bool(const std::string& userName, std::string& password)>;
SourceSafePasswordDialog SetSourceSafePasswordDialog(SourceSafePasswordDialog dialog);

class VSourceSafeInterface
{
public:
    enum Result : int {
        OK = 0,
        NotConnected = 1,
        ConnectFailed = 2,
        InvalidItemName = 3,
        ProjectNotFound = 4,
        ItemNotFound = 5,
        NoActiveItem = 6,
        AlreadyCheckedOut = 7,
        NotCheckedOut = 8,
        AlreadyExists = 9,
        ExistsAsFile = 10,
        FirstCheckInFailed = 11,
        CheckInFailed = 12,
        CheckOutFailed = 13,
        GetFailed = 14,
        InvalidVersion = 15,
        GeneralError = 16,
        ItemIsProject = 17,
        ItemIsFile = 18,
    };
    /// Check-out states.
    enum Status : int {
        NotCheckedOutByYou = 0,
        CheckedOutByYou = 1,
        CheckedOutByYouElsewhere = 2,
        CheckedOutByYouToAnotherFolder = 3,
        CheckedOutByAnother = 4,
    };

    VSourceSafeInterface() = default;
    ~VSourceSafeInterface() = default;
    VSourceSafeInterface(const VSourceSafeInterface&) = delete;
    VSourceSafeInterface& operator=(const VSourceSafeInterface&) = delete;

    /// Creates the database object of the server registered as "SourceSafe"; false when there is none.
    bool Create();
    /// Connects; a refused password asks again until it fits or the user cancels (16). Other failures
    /// show the server's error description and answer 2.
    int Open(const std::string& iniPath, const std::string& userName);
    /// Disconnects and leaves a fresh database object; 1 when not connected.
    int Close();

    int SelectItem(const std::string& spec, const std::string& localPath);
    int AddFile(const std::string& projectSpec, const std::string& localPath, const std::string& comment);
    int AddProject(const std::string& parentSpec, const std::string& name, const std::string& comment);
    int CheckIn(const std::string& comment, bool keepCheckedOut);
    int CheckOut(bool getFile);
    int UndoCheckOut();
    /// Version 0 is the latest; an empty path is the active item's local path.
    int Get(long version, const std::string& localPath);
    int GetCheckoutStatus(int& status, std::string& user, std::string& machine, std::string& folder, std::string& date);
    int GetItemType(const std::string& spec);
    int ListProject(VSourceSafeProjectList& list);
    int GetHistory(VSourceSafeHistory& list);

    /// Texts of a check-out state and of a result code (other values: the unknown text, and the
    /// editor's assertion).
    static std::string StatusText(int status);
    static std::string ErrorText(int code);

    bool IsInitialized() const { return mInitialized; }
    bool IsConnected() const { return mConnected; }
    const std::string& GetActiveFileName() const { return mActiveLocalPath; }
    const std::string& GetActiveSpec() const { return mActiveSpec; }

private:
    void RequireInitialized() const;
    bool NewDatabase();
    platform::com::ComPtr<IVSSItem> LookUp(const std::string& spec) const;
    int Precondition(bool needsItem) const;
    void ReleaseActive();
    void Activate(platform::com::ComPtr<IVSSItem> item, const std::string& spec, const std::string& localPath);

    platform::com::ComPtr<platform::com::IClassFactory> mFactory;
    platform::com::ComPtr<IVSSDatabase> mDatabase;
    std::string mIniPath;
    std::string mUserName;
    bool mConnected = false;
    platform::com::ComPtr<IVSSItem> mActiveItem;
    std::string mActiveSpec;
    std::string mActiveLocalPath;
    bool mItemActive = false;
    bool mInitialized = false;
};

/// The names of the user logged on and of this computer (cut to 15 characters); empty when unknown.
std::string LogonUserName();
std::string ComputerName();
/// An automation date as text in the user's locale; "Invalid DateTime" when it cannot be converted.
std::string DateText(DATE date);

} // namespace editor
