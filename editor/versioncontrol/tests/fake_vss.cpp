#include "editor/versioncontrol/tests/fake_vss.h"

#include "editor/versioncontrol/source_safe.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/registry/registry.h"

#include <fstream>

namespace editor::vsstest {

namespace com = platform::com;
namespace reg = platform::registry;

namespace {

constexpr com::CLSID kFakeClass = com::guid("{4C1D8E2A-77B3-4A9F-8C05-E3F19A6B2D40}");
FakeStore* gStore = nullptr;

std::string textOf(com::BSTR text)
{
    return com::Utf8FromUtf16(com::bstrView(text));
}

com::BSTR newText(const std::string& text)
{
    return com::SysAllocString(com::Utf16FromUtf8(text));
}

template <typename T, typename I, typename... Args> com::HRESULT make(I** result, Args&&... args)
{
    return com::Object<T>::CreateInstance(nullptr, I::iid, reinterpret_cast<void**>(result), std::forward<Args>(args)...);
}

class FakeError : public com::ObjectRoot, public com::IErrorInfo
{
public:
    explicit FakeError(std::string text)
        : mText(std::move(text))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<com::IErrorInfo>(this, iid); }
    com::HRESULT GetGUID(com::GUID* guid) override
    {
        *guid = {};
        return com::S_OK;
    }
    com::HRESULT GetSource(com::BSTR* source) override
    {
        *source = newText("fake");
        return com::S_OK;
    }
    com::HRESULT GetDescription(com::BSTR* description) override
    {
        *description = newText(mText);
        return com::S_OK;
    }
    com::HRESULT GetHelpFile(com::BSTR* file) override
    {
        *file = nullptr;
        return com::S_OK;
    }
    com::HRESULT GetHelpContext(com::DWORD* context) override
    {
        *context = 0;
        return com::S_OK;
    }

private:
    std::string mText;
};

class Item;

class Checkout : public com::ObjectRoot, public com::NoMemberDispatch<IVSSCheckout>
{
public:
    explicit Checkout(FakeCheckout record)
        : mRecord(std::move(record))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSCheckout, com::IDispatch>(this, iid); }
    com::HRESULT get_Username(com::BSTR* t) override { return (*t = newText(mRecord.user)), com::S_OK; }
    com::HRESULT get_Machine(com::BSTR* t) override { return (*t = newText(mRecord.machine)), com::S_OK; }
    com::HRESULT get_LocalSpec(com::BSTR* t) override { return (*t = newText(mRecord.folder)), com::S_OK; }
    com::HRESULT get_Date(DATE* d) override { return (*d = mRecord.date), com::S_OK; }

private:
    FakeCheckout mRecord;
};

class Checkouts : public com::ObjectRoot, public com::NoMemberDispatch<IVSSCheckouts>
{
public:
    explicit Checkouts(std::vector<FakeCheckout> records)
        : mRecords(std::move(records))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSCheckouts, com::IDispatch>(this, iid); }
    com::HRESULT get_Count(com::LONG* count) override { return (*count = static_cast<com::LONG>(mRecords.size())), com::S_OK; }
    com::HRESULT get_Item(com::LONG index, IVSSCheckout** checkout) override
    {
        if (index < 1 || index > static_cast<com::LONG>(mRecords.size()))
            return com::E_INVALIDARG;
        return make<Checkout>(checkout, mRecords[static_cast<std::size_t>(index - 1)]);
    }

private:
    std::vector<FakeCheckout> mRecords;
};

class Item : public com::ObjectRoot, public com::NoMemberDispatch<IVSSItem>
{
public:
    Item(std::string spec, long version)
        : mSpec(std::move(spec))
        , mVersion(version)
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSItem, com::IDispatch>(this, iid); }
    FakeItem& record() { return gStore->items.at(mSpec); }

    com::HRESULT get_Spec(com::BSTR* spec) override { return (*spec = newText(mSpec)), com::S_OK; }
    com::HRESULT get_Type(int* type) override { return (*type = record().type), com::S_OK; }
    com::HRESULT get_IsCheckedOut(com::LONG* status) override
    {
        *status = record().checkouts.empty() ? 0 : 1;
        return com::S_OK;
    }
    com::HRESULT get_VersionNumber(com::LONG* number) override { return (*number = record().version), com::S_OK; }
    com::HRESULT get_Items(com::VARIANT_BOOL, IVSSItems** items) override;
    com::HRESULT get_Checkouts(IVSSCheckouts** checkouts) override { return make<Checkouts>(checkouts, record().checkouts); }
    com::HRESULT get_Versions(com::LONG, IVSSVersions** versions) override;
    com::HRESULT get_Version(com::VARIANT version, IVSSItem** item) override
    {
        if (version.vt != com::VT_I4)
            return com::E_INVALIDARG;
        gStore->calls.push_back("version " + std::to_string(version.lVal));
        return make<Item>(item, mSpec, static_cast<long>(version.lVal));
    }
    com::HRESULT Add(com::BSTR localPath, com::BSTR comment, com::LONG, IVSSItem** item) override
    {
        gStore->calls.push_back("add " + textOf(localPath) + " " + textOf(comment));
        if (gStore->failAdd)
            return com::E_FAIL;
        const std::string path = textOf(localPath);
        const std::string spec = mSpec + (mSpec.back() == '/' ? "" : "/") + path.substr(path.find_last_of('/') + 1);
        gStore->items[spec] = FakeItem {};
        return make<Item>(item, spec, 0L);
    }
    com::HRESULT NewSubproject(com::BSTR name, com::BSTR, IVSSItem** item) override
    {
        const std::string spec = mSpec + "/" + textOf(name);
        FakeItem project;
        project.type = kVssItemProject;
        gStore->items[spec] = project;
        return make<Item>(item, spec, 0L);
    }
    com::HRESULT Checkin(com::BSTR comment, com::BSTR localPath, com::LONG flags) override
    {
        gStore->calls.push_back("checkin " + textOf(comment) + " " + textOf(localPath) + " " + std::to_string(flags));
        if (gStore->failCheckin)
            return com::E_FAIL;
        if (!(flags & kVssFlagKeepCheckedOut))
            record().checkouts.clear();
        ++record().version;
        return com::S_OK;
    }
    com::HRESULT Checkout(com::BSTR, com::BSTR localPath, com::LONG flags) override
    {
        const std::string path = textOf(localPath);
        gStore->calls.push_back("checkout " + path + " " + std::to_string(flags));
        record().checkouts.push_back({ gStore->openedUser, ComputerName(), path.substr(0, path.find_last_of('/')), 45000.5 });
        return com::S_OK;
    }
    com::HRESULT UndoCheckout(com::BSTR localPath, com::LONG) override
    {
        gStore->calls.push_back("undo " + textOf(localPath));
        record().checkouts.clear();
        return com::S_OK;
    }
    com::HRESULT Get(com::BSTR* localPath, com::LONG) override
    {
        const std::string path = textOf(*localPath);
        gStore->calls.push_back("get " + path);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << (mVersion == 0 ? record().content : "v" + std::to_string(mVersion));
        return out ? com::S_OK : com::E_FAIL;
    }

private:
    std::string mSpec;
    long mVersion; ///< 0: the latest
};

class Items : public com::ObjectRoot, public com::NoMemberDispatch<IVSSItems>
{
public:
    explicit Items(std::vector<std::string> specs)
        : mSpecs(std::move(specs))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSItems, com::IDispatch>(this, iid); }
    com::HRESULT get_Count(com::LONG* count) override { return (*count = static_cast<com::LONG>(mSpecs.size())), com::S_OK; }
    com::HRESULT get_Item(com::LONG index, IVSSItem** item) override
    {
        if (index < 1 || index > static_cast<com::LONG>(mSpecs.size()))
            return com::E_INVALIDARG;
        return make<Item>(item, mSpecs[static_cast<std::size_t>(index - 1)], 0L);
    }

private:
    std::vector<std::string> mSpecs;
};

class Version : public com::ObjectRoot, public com::NoMemberDispatch<IVSSVersion>
{
public:
    explicit Version(FakeVersion record)
        : mRecord(std::move(record))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSVersion, com::IDispatch>(this, iid); }
    com::HRESULT get_Action(com::BSTR* t) override { return (*t = newText(mRecord.action)), com::S_OK; }
    com::HRESULT get_Comment(com::BSTR* t) override { return (*t = newText(mRecord.comment)), com::S_OK; }
    com::HRESULT get_Date(DATE* d) override { return (*d = 45000.25), com::S_OK; }
    com::HRESULT get_Label(com::BSTR* t) override { return (*t = newText(mRecord.label)), com::S_OK; }
    com::HRESULT get_Username(com::BSTR* t) override { return (*t = newText(mRecord.user)), com::S_OK; }
    com::HRESULT get_VersionNumber(com::LONG* n) override { return (*n = mRecord.number), com::S_OK; }
    com::HRESULT get_VSSItem(IVSSItem** item) override
    {
        if (!gStore->items.count(mRecord.itemSpec))
            gStore->items[mRecord.itemSpec] = FakeItem {};
        return make<Item>(item, mRecord.itemSpec, 0L);
    }

private:
    FakeVersion mRecord;
};

class Versions : public com::ObjectRoot, public com::NoMemberDispatch<IVSSVersions>
{
public:
    explicit Versions(std::vector<FakeVersion> records)
        : mRecords(std::move(records))
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSVersions, com::IDispatch>(this, iid); }
    com::HRESULT get_Count(com::LONG* count) override { return (*count = static_cast<com::LONG>(mRecords.size())), com::S_OK; }
    com::HRESULT get_Item(com::LONG index, IVSSVersion** version) override
    {
        if (index < 1 || index > static_cast<com::LONG>(mRecords.size()))
            return com::E_INVALIDARG;
        return make<Version>(version, mRecords[static_cast<std::size_t>(index - 1)]);
    }

private:
    std::vector<FakeVersion> mRecords;
};

com::HRESULT Item::get_Items(com::VARIANT_BOOL, IVSSItems** items)
{
    std::vector<std::string> children;
    const std::string prefix = mSpec + "/";
    for (const auto& entry : gStore->items) {
        if (entry.first.rfind(prefix, 0) == 0 && entry.first.find('/', prefix.size()) == std::string::npos)
            children.push_back(entry.first);
    }
    return make<Items>(items, children);
}

com::HRESULT Item::get_Versions(com::LONG, IVSSVersions** versions)
{
    return make<Versions>(versions, record().versions);
}

class Database : public com::ObjectRoot, public com::NoMemberDispatch<IVSSDatabase>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<IVSSDatabase, com::IDispatch>(this, iid); }
    com::HRESULT Open(com::BSTR iniPath, com::BSTR user, com::BSTR password) override
    {
        ++gStore->opens;
        gStore->calls.push_back("open " + textOf(iniPath) + " " + textOf(user) + " " + textOf(password));
        if (textOf(iniPath) == "missing.ini") {
            com::ComPtr<com::IErrorInfo> error;
            make<FakeError>(error.put(), std::string("The database was not found."));
            com::SetErrorInfo(0, error.get());
            return com::E_FAIL;
        }
        if (textOf(password) != gStore->password)
            return kVssBadPassword;
        gStore->openedUser = textOf(user);
        return com::S_OK;
    }
    com::HRESULT get_VSSItem(com::BSTR spec, com::VARIANT_BOOL, IVSSItem** item) override
    {
        const std::string text = textOf(spec);
        if (!gStore->items.count(text))
            return com::E_FAIL;
        return make<Item>(item, text, 0L);
    }
};

com::ClassTable& fakeClasses()
{
    static com::ClassTable table { { kFakeClass, &com::makeClassFactory<Database> } };
    return table;
}

com::HRESULT fakeClassObject(com::REFCLSID clsid, com::REFIID iid, void** object)
{
    return fakeClasses().GetClassObject(clsid, iid, object);
}

} // namespace

void RegisterFakeServer(FakeStore& store)
{
    gStore = &store;
    com::CoRegisterBuiltinClass(kFakeClass, &fakeClassObject);
    reg::HKEY key {};
    reg::createKey(reg::HKEY_CLASSES_ROOT, L"SourceSafe\\CLSID", reg::KEY_ALL_ACCESS, &key);
    const std::vector<std::uint8_t> data = reg::stringData(L"{4C1D8E2A-77B3-4A9F-8C05-E3F19A6B2D40}");
    reg::setValue(key, L"", reg::REG_SZ, data.data(), data.size());
    reg::closeKey(key);
}

void UnregisterFakeServer()
{
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"SourceSafe");
    com::CoRevokeBuiltinClass(kFakeClass);
    gStore = nullptr;
}

} // namespace editor::vsstest
