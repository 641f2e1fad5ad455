// Registry keys: path normalising and joining, opening, creating, writing and reading values, and
// the exceptions with their paths and error codes.
#include "vork/sys/registry_key.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

namespace reg = platform::registry;
using vork::RegistryException;
using vork::RegistryKey;
using vork::RegistryRoot;
using vork::RegistryValue;
using vork::String;

namespace {

const RegistryRoot userRoot { reg::HKEY_CURRENT_USER, reg::KEY_ALL_ACCESS, String() };

bool startsWith(const String& text, const String& prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

TEST(RegistryPath, Normalising)
{
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        { L"/Software//Qor/", L"Software\\Qor" },
        { L"  \\/ Software\\Qor", L"Software\\Qor" },
        { L"a\\\\\\b\\\\", L"a\\b" },
        { L"a\\b\\", L"a\\b" },
        { L"", L"" },
        { L"///", L"" },
        { L"a b/c ", L"a b\\c " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.in));
        EXPECT_EQ(vork::normaliseRegistryPath(c.in), String(c.out));
    }
}

TEST(RegistryPath, Joining)
{
    EXPECT_EQ(vork::joinRegistryPath(L"", L"x/y"), String(L"x/y"))
        << "an empty base keeps the sub-path as is";
    EXPECT_EQ(vork::joinRegistryPath(L"a", L"b\\"), String(L"a\\b"));
    EXPECT_EQ(vork::joinRegistryPath(L"a\\", L"/b/c"), String(L"a\\b\\c"));
    EXPECT_EQ(vork::joinRegistryPath(L"a", L""), String(L"a"));
}

TEST(RegistryKey, CreateWriteAndReadValues)
{
    RegistryKey key(userRoot);
    EXPECT_EQ(key.key(), reg::HKEY_CURRENT_USER) << "an empty base path is the root itself";
    key.create(L"Tests\\Key\\Values", reg::KEY_ALL_ACCESS);
    EXPECT_EQ(key.path(), String(L"Tests\\Key\\Values"));
    key.setValue(L"ab", RegistryValue(String(L"ab")));
    key.setValue(L"", RegistryValue(String(L"default")));
    key.setValue(L"run", RegistryValue(reg::REG_DWORD, reg::dwordData(7)));

    RegistryValue ab = key.queryValue(L"ab");
    EXPECT_EQ(ab.type, reg::REG_SZ);
    EXPECT_EQ(ab.bytes, (std::vector<std::uint8_t> { 'a', 0, 'b', 0, 0, 0 }))
        << "six bytes with the terminator";
    EXPECT_EQ(ab.asString(), String(L"ab"));
    EXPECT_EQ(key.queryValue(L"").asString(), String(L"default"));
    bool found = false;
    RegistryValue run = key.queryValue(L"run", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(run.bytes, reg::dwordData(7));
    EXPECT_THROW(run.asString(), RegistryException);

    RegistryKey slashed(userRoot);
    slashed.create(L"Tests/Slash", reg::KEY_ALL_ACCESS);
    EXPECT_EQ(slashed.path(), String(L"Tests/Slash")) << "without a base path a slash is part of the name";
    EXPECT_THROW(slashed.open(L"Tests\\Slash", reg::KEY_READ), RegistryException);

    RegistryValue missing = key.queryValue(L"missing", &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(missing.bytes.empty());

    RegistryKey again(userRoot, L"Tests\\Key\\Values\\");
    EXPECT_EQ(again.path(), String(L"Tests\\Key\\Values\\"))
        << "the sub-path of an empty base stays as given";
    EXPECT_EQ(again.queryValue(L"ab").asString(), String(L"ab"));
    RegistryKey based(RegistryRoot { reg::HKEY_CURRENT_USER, reg::KEY_READ, L"Tests" }, L"Key/Values/");
    EXPECT_EQ(based.path(), String(L"Tests\\Key\\Values")) << "below a base path, slashes separate keys";
    EXPECT_EQ(based.queryValue(L"").asString(), String(L"default"));
}

TEST(RegistryKey, FailuresNameThePathAndCarryTheCode)
{
    RegistryKey key(userRoot);
    key.create(L"Tests\\Failures", reg::KEY_ALL_ACCESS);
    try {
        key.open(L"Tests\\Missing", reg::KEY_READ);
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_TRUE(startsWith(e.message(), L"Failed to open registry path: Tests\\Missing\r\n\r\n"))
            << e.message();
        EXPECT_EQ(e.code(), reg::ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(key.path(), String(L"Tests\\Failures")) << "a failed open keeps the key";

    const String tooLong(300, L'n');
    try {
        key.create(tooLong, reg::KEY_ALL_ACCESS);
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_TRUE(startsWith(e.message(), L"Failed to create registry path: Tests\\Failures\\" + tooLong));
        EXPECT_EQ(e.code(), reg::ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(key.path(), String(L"Tests\\Failures"));
    EXPECT_NO_THROW(key.setValue(L"still", RegistryValue(String(L"usable"))));

    try {
        key.queryValue(L"nothing");
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_TRUE(startsWith(e.message(), L"Failed to query value: Tests\\Failures\\nothing"))
            << e.message();
    }
    try {
        key.queryValue(L"");
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_TRUE(startsWith(e.message(), L"Failed to query value for key Tests\\Failures")) << e.message();
    }

    RegistryKey readOnly(RegistryRoot { reg::HKEY_CURRENT_USER, reg::KEY_READ, L"Tests\\Failures" });
    try {
        readOnly.setValue(L"v", RegistryValue(String(L"x")));
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_TRUE(startsWith(e.message(), L"Failed to set value: Tests\\Failures\\v")) << e.message();
        EXPECT_EQ(e.code(), reg::ERROR_ACCESS_DENIED);
    }
    EXPECT_THROW(RegistryKey(userRoot, L"Tests\\Nowhere"), RegistryException);
}

TEST(RegistryKey, RootOfAMachine)
{
    // The local machine: the root key itself, read and write access, no path.
    RegistryKey local(reg::HKEY_CURRENT_USER, String());
    EXPECT_EQ(local.root(), reg::HKEY_CURRENT_USER);
    EXPECT_EQ(local.key(), reg::HKEY_CURRENT_USER);
    EXPECT_EQ(local.access(), 0x2001Fu);
    EXPECT_TRUE(local.path().empty());

    EXPECT_EQ(vork::currentUserKey().key(), reg::HKEY_CURRENT_USER);
    EXPECT_EQ(vork::classesRootKey().key(), reg::HKEY_CLASSES_ROOT);
    EXPECT_EQ(vork::localMachineKey().key(), reg::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(&vork::currentUserKey(), &vork::currentUserKey());

    // No network registry here: a named machine fails with the code and the machine's name.
    try {
        RegistryKey remote(reg::HKEY_CURRENT_USER, String("bench-pc"));
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_EQ(e.code(), reg::ERROR_BAD_NETPATH);
        EXPECT_TRUE(startsWith(String::FromUTF8(e.what()), "Failed to connect to the registry on machine: bench-pc"))
            << e.what();
    }
}

// A key built on a handle the caller opened never closes that handle: not when it opens or creates
// a key below it, not when it goes. The keys it opened itself it closes when it replaces or drops them.
TEST(RegistryKey, AnOpenRootHandleStaysWithItsOwner)
{
    reg::HKEY owner {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CURRENT_USER, L"Tests\\Owner", reg::KEY_ALL_ACCESS, &owner),
        reg::ERROR_SUCCESS);
    const std::vector<std::uint8_t> one = reg::dwordData(1);
    auto ownerOpen = [&] {
        return reg::setValue(owner, L"probe", reg::REG_DWORD, one.data(), one.size()) == reg::ERROR_SUCCESS;
    };
    reg::HKEY created {};
    reg::HKEY opened {};
    {
        RegistryKey key(owner, String());
        EXPECT_EQ(key.key(), owner);
        key.create(L"Child", reg::KEY_ALL_ACCESS);
        created = key.key();
        EXPECT_NE(created, owner);
        EXPECT_TRUE(ownerOpen()) << "after a create";
        key.setValue(L"v", RegistryValue(String(L"child")));
        key.open(L"Child", reg::KEY_READ);
        opened = key.key();
        EXPECT_NE(opened, created);
        EXPECT_TRUE(ownerOpen()) << "after an open";
        EXPECT_EQ(reg::closeKey(created), reg::ERROR_INVALID_HANDLE) << "the replaced key is closed";
        EXPECT_EQ(key.queryValue(L"v").asString(), String(L"child"));
    }
    EXPECT_TRUE(ownerOpen()) << "after the key went";
    EXPECT_EQ(reg::closeKey(opened), reg::ERROR_INVALID_HANDLE) << "the key's own handle is closed";
    {
        RegistryKey onlyTheRoot(owner, String());
    }
    EXPECT_TRUE(ownerOpen()) << "a key that stayed at the root";
    EXPECT_EQ(reg::closeKey(owner), reg::ERROR_SUCCESS);
}
