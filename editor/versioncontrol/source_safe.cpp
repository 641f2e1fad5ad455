#include "editor/versioncontrol/source_safe.h"

#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/ui/ui.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace editor {

namespace com = platform::com;
namespace ui = platform::ui;
using platform::com::FAILED;
using platform::com::SUCCEEDED;

namespace {

constexpr const char* kClientUnit = "SourceSafeInterface/SourceSafeInterface";

SourceSafePasswordDialog& passwordDialog()
{
    static SourceSafePasswordDialog dialog;
    return dialog;
}

// The password typed last, used by every later connection of the run.
std::string& rememberedPassword()
{
    static std::string password;
    return password;
}

// A text argument for the server; freed at the end of the statement.
class BstrArg
{
public:
    explicit BstrArg(const std::string& text)
        : mText(com::SysAllocString(com::Utf16FromUtf8(text)))
    {
    }
    ~BstrArg() { com::SysFreeString(mText); }
    BstrArg(const BstrArg&) = delete;
    BstrArg& operator=(const BstrArg&) = delete;
    operator com::BSTR() const { return mText; }

private:
    com::BSTR mText;
};

std::string takeText(com::BSTR text)
{
    std::string result = com::Utf8FromUtf16(com::bstrView(text));
    com::SysFreeString(text);
    return result;
}

template <typename Getter> std::string readText(Getter getter, const char* expression)
{
    com::BSTR text = nullptr;
    if (FAILED(getter(&text)))
        AssertFailed(expression, kClientUnit, 0);
    return takeText(text);
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string withoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

SourceSafePasswordDialog SetSourceSafePasswordDialog(SourceSafePasswordDialog dialog)
{
    return std::exchange(passwordDialog(), std::move(dialog));
}

std::string LogonUserName()
{
    char buffer[257] = {};
    if (getlogin_r(buffer, sizeof buffer) == 0 && buffer[0])
        return buffer;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_name ? std::string(entry->pw_name).substr(0, 256) : std::string();
    return {};
}

std::string ComputerName()
{
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return std::string(buffer).substr(0, 15);
}

std::string DateText(DATE date)
{
    // Day 25569 is 1 January 1970.
    const double seconds = std::round((date - 25569.0) * 86400.0);
    if (!std::isfinite(seconds) || seconds < -62135596800.0 || seconds > 253402300799.0)
        return "Invalid DateTime";
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    if (!gmtime_r(&time, &parts))
        return "Invalid DateTime";
    char text[64];
    if (std::strftime(text, sizeof text, "%x %X", &parts) == 0)
        return "Invalid DateTime";
    return text;
}

void VSourceSafeInterface::RequireInitialized() const
{
    SgbAssert(mInitialized, "mInitialized", kClientUnit, 0);
}

bool VSourceSafeInterface::NewDatabase()
{
    mDatabase.reset();
    return mFactory && SUCCEEDED(mFactory->CreateInstance(nullptr, IVSSDatabase::iid, mDatabase.putVoid())) && mDatabase;
}

bool VSourceSafeInterface::Create()
{
    com::CLSID clsid {};
    if (FAILED(com::CLSIDFromProgID(u"SourceSafe", &clsid)))
        return false;
    com::ComPtr<com::IClassFactory> factory;
    if (FAILED(com::CoGetClassObject(clsid, com::CLSCTX_ALL, nullptr, com::IClassFactory::iid, factory.putVoid()))
        || !factory)
        return false;
    mFactory = factory;
    if (!NewDatabase()) {
        mFactory.reset();
        return false;
    }
    mInitialized = true;
    return true;
}

int VSourceSafeInterface::Open(const std::string& iniPath, const std::string& userName)
{
    RequireInitialized();
    mConnected = false;
    com::HRESULT hr = mDatabase->Open(BstrArg(iniPath), BstrArg(userName), BstrArg(rememberedPassword()));
    while (FAILED(hr)) {
        mIniPath.clear();
        mUserName.clear();
        NewDatabase();
        if (hr != kVssBadPassword) {
            com::ComPtr<com::IErrorInfo> info;
            if (com::GetErrorInfo(0, info.put()) == com::S_OK && info) {
                com::BSTR description = nullptr;
                if (SUCCEEDED(info->GetDescription(&description)))
                    ui::messageBox(takeText(description), {}, ui::MB_OK | ui::MB_ICONWARNING);
            }
            return ConnectFailed;
        }
        std::string password;
        const std::string shownName = userName.empty() ? LogonUserName() : userName;
        if (!passwordDialog() || !passwordDialog()(shownName, password))
            return GeneralError;
        rememberedPassword() = password;
        if (!mDatabase)
            return GeneralError;
        hr = mDatabase->Open(BstrArg(iniPath), BstrArg(userName), BstrArg(rememberedPassword()));
    }
    mIniPath = iniPath;
    mUserName = userName;
    mConnected = true;
    return OK;
}

int VSourceSafeInterface::Close()
{
    mIniPath.clear();
    mUserName.clear();
    if (!mConnected)
        return NotConnected;
    mConnected = false;
    NewDatabase();
    return OK;
}

com::ComPtr<IVSSItem> VSourceSafeInterface::LookUp(const std::string& spec) const
{
    com::ComPtr<IVSSItem> item;
    if (!mDatabase || FAILED(mDatabase->get_VSSItem(BstrArg(spec), com::VARIANT_FALSE, item.put())))
        return {};
    return item;
}

int VSourceSafeInterface::Precondition(bool needsItem) const
{
    RequireInitialized();
    if (!mConnected)
        return NotConnected;
    if (needsItem && (!mItemActive || !mActiveItem))
        return NoActiveItem;
    return OK;
}

void VSourceSafeInterface::ReleaseActive()
{
    mActiveItem.reset();
    mItemActive = false;
}

void VSourceSafeInterface::Activate(com::ComPtr<IVSSItem> item, const std::string& spec, const std::string& localPath)
{
    mActiveItem = std::move(item);
    mActiveSpec = spec;
    mActiveLocalPath = localPath;
    mItemActive = true;
}

int VSourceSafeInterface::SelectItem(const std::string& spec, const std::string& localPath)
{
    if (const int code = Precondition(false))
        return code;
    ReleaseActive();
    com::ComPtr<IVSSItem> item = LookUp(spec);
    if (!item)
        return ItemNotFound;
    Activate(std::move(item), spec, localPath);
    return OK;
}

int VSourceSafeInterface::AddFile(const std::string& projectSpec, const std::string& localPath, const std::string& comment)
{
    if (const int code = Precondition(false))
        return code;
    ReleaseActive();
    com::ComPtr<IVSSItem> project = LookUp(projectSpec);
    int type = -1;
    if (!project || FAILED(project->get_Type(&type)) || type != kVssItemProject)
        return ProjectNotFound;
    std::string spec = projectSpec;
    if (spec.empty() || spec.back() != '/')
        spec += '/';
    spec += fileNameOf(localPath);
    if (com::ComPtr<IVSSItem> existing = LookUp(spec)) {
        Activate(std::move(existing), spec, localPath);
        return AlreadyExists;
    }
    com::ComPtr<IVSSItem> added;
    if (FAILED(project->Add(BstrArg(localPath), BstrArg(comment), 0, added.put())) || !added)
        return FirstCheckInFailed;
    Activate(std::move(added), spec, localPath);
    return OK;
}

int VSourceSafeInterface::AddProject(const std::string& parentSpec, const std::string& name, const std::string& comment)
{
    if (const int code = Precondition(false))
        return code;
    com::ComPtr<IVSSItem> parent = LookUp(parentSpec);
    int type = -1;
    if (!parent || FAILED(parent->get_Type(&type)) || type != kVssItemProject)
        return ProjectNotFound;
    if (com::ComPtr<IVSSItem> existing = LookUp(parentSpec + "/" + name)) {
        int existingType = -1;
        existing->get_Type(&existingType);
        return existingType == kVssItemFile ? ExistsAsFile : AlreadyExists;
    }
    com::ComPtr<IVSSItem> created;
    if (FAILED(parent->NewSubproject(BstrArg(name), BstrArg(comment), created.put())))
        return FirstCheckInFailed;
    return OK;
}

int VSourceSafeInterface::CheckIn(const std::string& comment, bool keepCheckedOut)
{
    if (const int code = Precondition(true))
        return code;
    com::LONG checkedOut = 0;
    if (FAILED(mActiveItem->get_IsCheckedOut(&checkedOut)) || checkedOut == 0)
        return NotCheckedOut;
    if (FAILED(mActiveItem->Checkin(BstrArg(comment), BstrArg(mActiveLocalPath), keepCheckedOut ? kVssFlagKeepCheckedOut : 0)))
        return CheckInFailed;
    return OK;
}

int VSourceSafeInterface::CheckOut(bool getFile)
{
    if (const int code = Precondition(true))
        return code;
    com::LONG checkedOut = 0;
    if (SUCCEEDED(mActiveItem->get_IsCheckedOut(&checkedOut)) && checkedOut != 0)
        return AlreadyCheckedOut;
    if (FAILED(mActiveItem->Checkout(BstrArg(""), BstrArg(mActiveLocalPath), getFile ? 0 : kVssFlagNoGet)))
        return CheckOutFailed;
    return OK;
}

int VSourceSafeInterface::UndoCheckOut()
{
    if (const int code = Precondition(true))
        return code;
    int status = 0;
    std::string user, machine, folder, date;
    if (GetCheckoutStatus(status, user, machine, folder, date) != OK)
        return GeneralError;
    if (status == NotCheckedOutByYou)
        return NotCheckedOut;
    if (status != CheckedOutByYou)
        return GeneralError;
    if (FAILED(mActiveItem->UndoCheckout(BstrArg(mActiveLocalPath), 0)))
        return GeneralError;
    return OK;
}

int VSourceSafeInterface::Get(long version, const std::string& localPath)
{
    if (const int code = Precondition(true))
        return code;
    const std::string target = localPath.empty() ? mActiveLocalPath : localPath;
    if (version == 0) {
        com::BSTR path = com::SysAllocString(com::Utf16FromUtf8(target));
        const com::HRESULT hr = mActiveItem->Get(&path, 0);
        com::SysFreeString(path);
        return FAILED(hr) ? GetFailed : OK;
    }
    com::LONG current = 0;
    if (FAILED(mActiveItem->get_VersionNumber(&current)) || version < 1 || version > current)
        return InvalidVersion;
    com::VARIANT number;
    number.vt = com::VT_I4;
    number.lVal = static_cast<com::LONG>(version);
    com::ComPtr<IVSSItem> old;
    if (FAILED(mActiveItem->get_Version(number, old.put())) || !old)
        return GetFailed;
    // The older version replaces the local file, which may be read-only.
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(target, error);
    com::BSTR path = com::SysAllocString(com::Utf16FromUtf8(target));
    const com::HRESULT hr = old->Get(&path, 0);
    com::SysFreeString(path);
    return FAILED(hr) ? GetFailed : OK;
}

int VSourceSafeInterface::GetCheckoutStatus(
    int& status, std::string& user, std::string& machine, std::string& folder, std::string& date)
{
    if (const int code = Precondition(true))
        return code;
    status = NotCheckedOutByYou;
    com::ComPtr<IVSSCheckouts> checkouts;
    com::LONG count = 0;
    if (FAILED(mActiveItem->get_Checkouts(checkouts.put())) || !checkouts || FAILED(checkouts->get_Count(&count))
        || count == 0)
        return OK;
    SgbAssert(count == 1, "count == 1", kClientUnit, 0);
    com::ComPtr<IVSSCheckout> checkout;
    if (FAILED(checkouts->get_Item(1, checkout.put())) || !checkout)
        AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
    user = readText([&](com::BSTR* t) { return checkout->get_Username(t); }, "get_Username");
    machine = readText([&](com::BSTR* t) { return checkout->get_Machine(t); }, "get_Machine");
    folder = readText([&](com::BSTR* t) { return checkout->get_LocalSpec(t); }, "get_LocalSpec");
    DATE when = 0;
    if (FAILED(checkout->get_Date(&when)))
        AssertFailed("get_Date", kClientUnit, 0);
    date = DateText(when);

    if (mUserName.empty())
        mUserName = LogonUserName();
    if (!equalsNoCase(user, mUserName)) {
        status = CheckedOutByAnother;
        return OK;
    }
    const std::string computer = ComputerName();
    if (computer.empty())
        return GeneralError;
    if (!equalsNoCase(machine, computer)) {
        status = CheckedOutByYouElsewhere;
        return OK;
    }
    status = equalsNoCase(withoutTrailingSeparator(folder), withoutTrailingSeparator(folderOf(mActiveLocalPath)))
        ? CheckedOutByYou
        : CheckedOutByYouToAnotherFolder;
    return OK;
}

int VSourceSafeInterface::GetItemType(const std::string& spec)
{
    if (!mDatabase)
        return GeneralError;
    com::ComPtr<IVSSItem> item = LookUp(spec);
    if (!item)
        return ItemNotFound;
    int type = -1;
    if (FAILED(item->get_Type(&type)))
        return GeneralError;
    if (type == kVssItemProject)
        return ItemIsProject;
    if (type != kVssItemFile)
        AssertFailed("0", kClientUnit, 0);
    return ItemIsFile;
}

int VSourceSafeInterface::ListProject(VSourceSafeProjectList& list)
{
    if (const int code = Precondition(true))
        return code;
    list.name = mActiveSpec;
    list.entries.clear();
    com::ComPtr<IVSSItems> items;
    com::LONG count = 0;
    if (FAILED(mActiveItem->get_Items(com::VARIANT_FALSE, items.put())) || !items || FAILED(items->get_Count(&count)))
        AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
    for (com::LONG i = 1; i <= count; ++i) {
        com::ComPtr<IVSSItem> child;
        int type = -1;
        if (FAILED(items->get_Item(i, child.put())) || !child || FAILED(child->get_Type(&type)))
            AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
        list.entries.emplace_back(readText([&](com::BSTR* t) { return child->get_Spec(t); }, "get_Spec"),
            type == kVssItemProject);
    }
    return OK;
}

int VSourceSafeInterface::GetHistory(VSourceSafeHistory& list)
{
    if (const int code = Precondition(true))
        return code;
    list.name = mActiveSpec;
    list.entries.clear();
    com::ComPtr<IVSSVersions> versions;
    com::LONG count = 0;
    if (FAILED(mActiveItem->get_Versions(0, versions.put())) || !versions || FAILED(versions->get_Count(&count)))
        AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
    for (com::LONG i = 1; i <= count; ++i) {
        com::ComPtr<IVSSVersion> version;
        if (FAILED(versions->get_Item(i, version.put())) || !version)
            AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
        VSourceSafeHistoryEntry entry;
        entry.action = readText([&](com::BSTR* t) { return version->get_Action(t); }, "get_Action");
        entry.comment = readText([&](com::BSTR* t) { return version->get_Comment(t); }, "get_Comment");
        if (FAILED(version->get_Date(&entry.date)))
            AssertFailed("get_Date", kClientUnit, 0);
        entry.label = readText([&](com::BSTR* t) { return version->get_Label(t); }, "get_Label");
        entry.userName = readText([&](com::BSTR* t) { return version->get_Username(t); }, "get_Username");
        com::LONG number = 0;
        com::ComPtr<IVSSItem> item;
        if (FAILED(version->get_VersionNumber(&number)) || FAILED(version->get_VSSItem(item.put())) || !item)
            AssertFailed("SUCCEEDED(hr)", kClientUnit, 0);
        const std::string spec = readText([&](com::BSTR* t) { return item->get_Spec(t); }, "get_Spec");
        entry.versionNumber = spec == mActiveSpec ? number : 0;
        list.entries.push_back(std::move(entry));
    }
    return OK;
}

std::string VSourceSafeInterface::StatusText(int status)
{
    // An unknown state has its own text, then the assertion.
    if (status < NotCheckedOutByYou || status > CheckedOutByAnother)
        AssertFailed(VResString(33625).c_str(), kClientUnit, 0);
    return VResString(33620 + static_cast<unsigned>(status)).str();
}

std::string VSourceSafeInterface::ErrorText(int code)
{
    if (code < OK || code > ItemIsFile)
        AssertFailed(VResString(33611).c_str(), kClientUnit, 0);
    return VResString(33592 + static_cast<unsigned>(code)).str();
}

} // namespace editor
