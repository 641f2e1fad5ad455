// COM server support: the registration's keys for programs and libraries, unregistration at any
// depth, a registration that fails half-way, the type-library calls, the class factory and the
// value table.
#include "vork/com/com_server.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <map>

using namespace vork;
namespace reg = platform::registry;
namespace com = platform::com;
namespace fs = std::filesystem;

namespace {

const std::wstring classKey = L"CLSID\\{d0c359bc-17cb-422e-bf03-ac5b744f9e91}";
const std::wstring classIdText = L"{d0c359bc-17cb-422e-bf03-ac5b744f9e91}";
const std::wstring libraryText = L"{d820c27e-d7ee-4f27-b3b8-8546ae1a9dd3}";
const std::wstring libraryKey = L"TypeLib\\{d820c27e-d7ee-4f27-b3b8-8546ae1a9dd3}";

bool keyExists(const std::wstring& path)
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    reg::closeKey(key);
    return true;
}

// The text of a value, or "<none>".
std::wstring value(const std::wstring& path, const std::wstring& name = L"")
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return L"<none>";
    std::vector<std::uint8_t> data;
    std::uint32_t type = 0;
    const auto error = reg::queryValue(key, name, &type, &data);
    reg::closeKey(key);
    return error == reg::ERROR_SUCCESS ? reg::textOfData(data) : L"<none>";
}

bool anyTreeLeft()
{
    return keyExists(classKey) || keyExists(comProgId) || keyExists(comProgIdVersioned)
        || keyExists(libraryKey);
}

// Loads a copy of the probe library under a file name and gives an address inside it.
class ProbeCopy
{
public:
    ProbeCopy(const fs::path& folder, const std::string& name)
        : path(folder / name)
    {
        fs::copy_file(fs::path(PROBE_MODULE), path);
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            module = ::dlsym(handle, "comProbeAnchor");
    }
    ~ProbeCopy()
    {
        if (handle)
            ::dlclose(handle);
    }
    fs::path path;
    void* handle = nullptr;
    ModuleHandle module = nullptr;
};

class ComServer : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::files::fault::reset();
        comUnregisterServer(comProgId, comProgIdVersioned);
    }
};

} // namespace

TEST_F(ComServer, ProgramRegistersALocalServer)
{
    ASSERT_EQ(comRegisterServer(nullptr, comDescription, comProgId, comProgIdVersioned), com::S_OK);
    const std::wstring program = moduleFileName(nullptr).ToStdWstring();
    ASSERT_FALSE(program.empty());
    const std::wstring description = comDescription;
    const struct
    {
        std::wstring path;
        std::wstring name;
        std::wstring text;
    } values[] = {
        { classKey, L"", description },
        { classKey + L"\\LocalServer32", L"", program },
        { classKey + L"\\InProcServer32", L"", L"<none>" },
        { classKey + L"\\ProgID", L"", comProgIdVersioned },
        { classKey + L"\\VersionIndependentProgID", L"", comProgId },
        { classKey + L"\\TypeLib", L"", libraryText },
        { comProgId, L"", description },
        { std::wstring(comProgId) + L"\\CLSID", L"", classIdText },
        { std::wstring(comProgId) + L"\\CurVer", L"", comProgIdVersioned },
        { comProgIdVersioned, L"", description },
        { std::wstring(comProgIdVersioned) + L"\\CLSID", L"", classIdText },
        { libraryKey, L"", L"" },
        { libraryKey + L"\\1.0", L"", description },
        { libraryKey + L"\\1.0\\0", L"", L"" },
        { libraryKey + L"\\1.0\\0\\win32", L"", program },
    };
    for (const auto& v : values) {
        SCOPED_TRACE(String(v.path + L" " + v.name));
        EXPECT_EQ(value(v.path, v.name), v.text);
    }
}

TEST_F(ComServer, ModuleKindFollowsTheFileName)
{
    const fs::path folder = qor::testing::scratchFolder();
    const struct
    {
        const char* file;
        bool localServer;
    } cases[] = {
        { "Trelliq.EXE", true },
        { "Trelliq.exe", true },
        { "Trelliq", true },
        { "libTrelliqServer.so", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ProbeCopy probe(folder, c.file);
        ASSERT_NE(probe.module, nullptr) << ::dlerror();
        const std::wstring path = moduleFileName(probe.module).ToStdWstring();
        EXPECT_EQ(path, probe.path.wstring());
        ASSERT_EQ(comRegisterServer(probe.module, comDescription, comProgId, comProgIdVersioned), com::S_OK);
        if (c.localServer) {
            EXPECT_EQ(value(classKey + L"\\LocalServer32"), path);
            EXPECT_FALSE(keyExists(classKey + L"\\InProcServer32"));
        } else {
            EXPECT_EQ(value(classKey + L"\\InProcServer32"), path);
            EXPECT_EQ(value(classKey + L"\\InProcServer32", L"ThreadingModel"), L"Both");
            EXPECT_FALSE(keyExists(classKey + L"\\LocalServer32"));
        }
        EXPECT_EQ(value(libraryKey + L"\\1.0\\0\\win32"), path);
        comUnregisterServer(comProgId, comProgIdVersioned);
    }
}

TEST_F(ComServer, UnregistrationRemovesAllFourTreesAtAnyDepth)
{
    ASSERT_EQ(comRegisterServer(nullptr, comDescription, comProgId, comProgIdVersioned), com::S_OK);
    reg::HKEY deep {};
    ASSERT_EQ(reg::createKey(
                  reg::HKEY_CLASSES_ROOT, classKey + L"\\Extra\\Deeper\\Deepest", reg::KEY_ALL_ACCESS, &deep),
        reg::ERROR_SUCCESS);
    reg::closeKey(deep);
    ASSERT_EQ(comUnregisterServer(comProgId, comProgIdVersioned), com::S_OK);
    EXPECT_FALSE(anyTreeLeft());
    EXPECT_TRUE(keyExists(L"CLSID"));
    EXPECT_TRUE(keyExists(L"TypeLib"));
    // Again, with nothing left to remove.
    EXPECT_EQ(comUnregisterServer(comProgId, comProgIdVersioned), com::S_OK);
    EXPECT_EQ(deleteRegistryTree(reg::HKEY_CLASSES_ROOT, L"NoSuchKey"), reg::ERROR_FILE_NOT_FOUND);
}

TEST_F(ComServer, RegistrationFailingHalfWayLeavesNoKeys)
{
    bool registered = false;
    int failures = 0;
    for (int step = 1; step < 200 && !registered; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        const HRESULT result = comRegisterServer(nullptr, comDescription, comProgId, comProgIdVersioned);
        platform::files::fault::reset();
        if (result == com::S_OK) {
            registered = true;
            break;
        }
        ++failures;
        EXPECT_EQ(result, com::E_ACCESSDENIED);
        EXPECT_FALSE(anyTreeLeft());
    }
    EXPECT_TRUE(registered);
    EXPECT_GT(failures, 10); // every write was made to fail once
    EXPECT_EQ(value(libraryKey + L"\\1.0\\0\\win32"), moduleFileName(nullptr).ToStdWstring());
}

TEST_F(ComServer, ModuleWithoutPathRegistersNothing)
{
    const auto heap = std::make_unique<int>(0); // an address in no module
    EXPECT_TRUE(moduleFileName(heap.get()).empty());
    EXPECT_EQ(
        comRegisterServer(heap.get(), comDescription, comProgId, comProgIdVersioned), com::E_UNEXPECTED);
    EXPECT_FALSE(anyTreeLeft());
    EXPECT_EQ(moduleFileName(nullptr), vork::moduleFileName());
}

TEST_F(ComServer, TypeLibraryCallsFailAsForAMissingLibrary)
{
    EXPECT_EQ(comRegisterTypeLib(nullptr), com::TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(comUnregisterTypeLib(nullptr), com::TYPE_E_CANTLOADLIBRARY);
    String path = L"kept";
    com::ITypeLib* library = nullptr;
    EXPECT_EQ(loadModuleTypeLib(nullptr, &path, &library), com::TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(path, String(L"kept"));
    EXPECT_EQ(loadModuleTypeLib(nullptr, &path, nullptr), com::E_POINTER);
    const auto heap = std::make_unique<int>(0);
    EXPECT_EQ(loadModuleTypeLib(heap.get(), &path, &library), com::HRESULT_FROM_WIN32(126));
    com::ITypeInfo* info = nullptr;
    EXPECT_EQ(loadTypeInfo(info, com::IID_IUnknown), com::TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(info, nullptr);
}

namespace {

class TestFactory : public ComClassFactoryBase
{
public:
    explicit TestFactory(bool* destroyed)
        : destroyed_(destroyed)
    {
    }
    HRESULT CreateInstance(com::IUnknown*, const com::IID&, void** object) override
    {
        if (object)
            *object = nullptr;
        return com::E_NOTIMPL;
    }

protected:
    ~TestFactory() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

} // namespace

TEST(ComClassFactory, LockServerCountsAndRefusesBelowZero)
{
    bool destroyed = false;
    com::ComPtr<com::IClassFactory> factory(new TestFactory(&destroyed));
    auto* base = static_cast<TestFactory*>(factory.get());
    const struct
    {
        com::BOOL lock;
        HRESULT result;
        long count;
    } steps[] = {
        { FALSE, com::E_FAIL, 0 },
        { TRUE, com::S_OK, 1 },
        { FALSE, com::S_OK, 0 },
        { FALSE, com::E_FAIL, 0 },
        { TRUE, com::S_OK, 1 },
        { TRUE, com::S_OK, 2 },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(factory->LockServer(steps[i].lock), steps[i].result);
        EXPECT_EQ(base->lockCount(), steps[i].count);
    }
    factory.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ComClassFactory, QueryInterfaceAndCounting)
{
    bool destroyed = false;
    com::ComPtr<com::IClassFactory> factory(new TestFactory(&destroyed));
    auto* base = static_cast<TestFactory*>(factory.get());
    EXPECT_EQ(base->referenceCount(), 1);
    void* answer = nullptr;
    ASSERT_EQ(factory->QueryInterface(com::IID_IUnknown, &answer), com::S_OK);
    EXPECT_EQ(answer, static_cast<com::IClassFactory*>(factory.get()));
    ASSERT_EQ(factory->QueryInterface(com::IClassFactory::iid, &answer), com::S_OK);
    EXPECT_EQ(base->referenceCount(), 3);
    EXPECT_EQ(factory->Release(), 2u);
    EXPECT_EQ(factory->Release(), 1u);
    answer = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->QueryInterface(com::IDispatch::iid, &answer), com::E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(factory->QueryInterface(com::IID_IUnknown, nullptr), com::E_POINTER);
    EXPECT_FALSE(destroyed);
    factory.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ComValueTable, FindsEachNameWithItsIndex)
{
    ComValueTable table;
    const com::Variant b(std::int32_t(20));
    const com::Variant a(u"text of a");
    const com::Variant c(2.5);
    table.add(u"b", b.v);
    table.add(u"a", a.v);
    table.add(u"c", c.v);
    const struct
    {
        const char16_t* name;
        std::int32_t index;
        com::VARTYPE type;
    } cases[] = { { u"b", 0, com::VT_I4 }, { u"a", 1, com::VT_BSTR }, { u"c", 2, com::VT_R8 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(com::Utf8FromUtf16(c.name));
        const ComValueTable::Entry* entry = table.find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->index, c.index);
        EXPECT_EQ(entry->value.vt, c.type);
        EXPECT_EQ(table.byIndex(c.index), entry);
    }
    EXPECT_EQ(com::bstrView(table.find(u"a")->value.bstrVal), u"text of a");
    EXPECT_NE(table.find(u"a")->value.bstrVal, a.v.bstrVal); // a copy
    EXPECT_EQ(table.find(u"A"), nullptr);
    EXPECT_EQ(table.find(u"ab"), nullptr);
    EXPECT_EQ(table.find(u""), nullptr);
    EXPECT_EQ(table.byIndex(3), nullptr);
    EXPECT_EQ(table.byIndex(-1), nullptr);
    // An equal name goes after the first: find gives the first one added.
    table.add(u"a", c.v);
    EXPECT_EQ(table.find(u"a")->index, 1);
    EXPECT_EQ(table.byIndex(3)->value.vt, com::VT_R8);
    EXPECT_EQ(table.size(), 4u);
}
