// The registry stand-in: keys and values, enumeration, recursive deletion, access rights, the store
// file surviving restarts, damage and failed saves, and concurrent writers in separate processes.
#include "platform/registry/registry.h"

#include "platform/files/atomic_save.h"
#include "platform/process/process.h"
#include "testing/testsupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace platform::registry;

namespace {

// Closes a handle at the end of a scope.
struct Open
{
    // A zero handle means nothing was opened. Tests pass the address of this field to createKey
    // and openKey as the place for the result.
    HKEY key {};
    // Leaving a test early through an ASSERT still closes the handle. A copy of this struct would
    // close the same handle a second time, so it is kept as a local or as a fixture member and not
    // copied.
    ~Open()
    {
        if (key != HKEY {})
            closeKey(key);
    }
};

// Every test works below its own key of HKEY_CURRENT_USER.
class RegistryTest : public ::testing::Test
{
protected:
    // Prepares an empty key named after the running test, so that tests do not see each other's
    // values. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name is widened character by character, which is enough because test names are
        // plain ASCII identifiers.
        std::string name = info->name();
        base = L"Tests\\" + std::wstring(name.begin(), name.end());
        // TearDown leaves the keys in place, so an earlier run may have left some here. The result
        // is ignored because on a first run there is nothing to delete.
        deleteTree(HKEY_CURRENT_USER, base);
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, base, KEY_ALL_ACCESS, &root.key), ERROR_SUCCESS);
    }
    // Injected save failures are state outside the fixture. Resetting them here keeps a test that
    // ends early from making the saves of the next test fail.
    void TearDown() override { platform::files::fault::reset(); }

    // Undoes the widening done in SetUp, for the helper process, which takes its arguments as
    // narrow strings. Only valid while the key path is ASCII.
    std::string narrowBase() const { return std::string(base.begin(), base.end()); }

    std::wstring base;
    Open root;
};

// Writes text as REG_SZ. The size passed on includes the two zero bytes that stringData puts at
// the end, so "x" is stored as four bytes.
std::uint32_t setString(HKEY key, std::wstring_view name, std::wstring_view text)
{
    auto data = stringData(text);
    return setValue(key, name, REG_SZ, data.data(), data.size());
}

// Every failure of the query gives the same "<missing>": an absent value, a handle without read
// rights, a deleted key or an unreadable store. Tests that care which one it was have to call
// queryValue themselves. The value's type is read but not checked.
std::wstring getString(HKEY key, std::wstring_view name)
{
    std::vector<std::uint8_t> data;
    std::uint32_t type = 0;
    if (queryValue(key, name, &type, &data) != ERROR_SUCCESS)
        return L"<missing>";
    return textOfData(data);
}

// Collects names by counting the index up until enumKey fails. Any error ends the loop, so an
// empty list can also mean that the key could not be read.
std::vector<std::wstring> subKeys(HKEY key)
{
    std::vector<std::wstring> names;
    std::wstring name;
    for (std::uint32_t i = 0; enumKey(key, i, &name) == ERROR_SUCCESS; ++i)
        names.push_back(name);
    return names;
}

// Runs the helper and waits for it. The program itself is element 0, so args[0] arrives as the
// helper's mode. The result is the helper's exit code (0 for a match, 1 for a mismatch, higher
// numbers for a failed call or bad usage), or -1 when it did not exit normally.
int runChild(const std::vector<std::string>& args)
{
    std::vector<std::string> argv { CHILD_HELPER };
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = platform::process::spawn(argv);
    int status = platform::process::reap(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the next call re-read the store file, as a new process would.
void touchStore()
{
    // The new time is counted from the file's own time and not from the clock, so it differs from
    // the old one even right after a save. The content stays as it is.
    fs::path file = storeFile(HKEY_CURRENT_USER);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
}

} // namespace

// Follows one small tree from creation to removal, with handles left open on keys that get deleted
// on the way.
TEST_F(RegistryTest, CreateWriteReadEnumerateAndDeleteRecursively)
{
    Open a, b;
    bool created = false;
    // One call creates all three levels. The next one asks for the middle level in lower case and
    // has to find it there already.
    ASSERT_EQ(createKey(root.key, L"A\\B\\C", KEY_ALL_ACCESS, &a.key, &created), ERROR_SUCCESS);
    EXPECT_TRUE(created);
    ASSERT_EQ(createKey(root.key, L"a\\b", KEY_ALL_ACCESS, &b.key, &created), ERROR_SUCCESS);
    EXPECT_FALSE(created) << "existing keys are found without regard to case";
    EXPECT_EQ(setString(a.key, L"", L"default"), ERROR_SUCCESS);
    EXPECT_EQ(setString(a.key, L"Name", L"first"), ERROR_SUCCESS);
    EXPECT_EQ(setString(a.key, L"NAME", L"second"), ERROR_SUCCESS) << "same value, other case";
    auto dword = dwordData(0x01020304);
    EXPECT_EQ(setValue(b.key, L"run", REG_DWORD, dword.data(), dword.size()), ERROR_SUCCESS);

    EXPECT_EQ(getString(a.key, L""), L"default");
    EXPECT_EQ(getString(a.key, L"name"), L"second");
    std::wstring name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    // Index 0 is the default value and index 1 is "Name". Writing "NAME" replaced the data of that
    // value instead of adding another, so index 2 is already past the end.
    ASSERT_EQ(enumValue(a.key, 1, &name, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(name, L"Name") << "a value keeps the case it was created with";
    EXPECT_EQ(enumValue(a.key, 2, &name, &type, &data), ERROR_NO_MORE_ITEMS);
    ASSERT_EQ(queryValue(b.key, L"RUN", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, dword);

    // Created out of order on purpose, to show that enumeration sorts without regard to case. A
    // plain comparison of character codes would put "Mike" before "alpha".
    for (const wchar_t* n : { L"zulu", L"Mike", L"alpha" }) {
        Open k;
        ASSERT_EQ(createKey(root.key, n, KEY_READ, &k.key), ERROR_SUCCESS);
    }
    EXPECT_EQ(subKeys(root.key), (std::vector<std::wstring> { L"A", L"alpha", L"Mike", L"zulu" }));

    EXPECT_EQ(deleteKey(root.key, L"A"), ERROR_ACCESS_DENIED) << "a key with sub-keys";
    EXPECT_EQ(deleteTree(root.key, L"A"), ERROR_SUCCESS);
    // Receives the handle of each openKey below that is meant to fail, and at the end the one that
    // succeeds, which its destructor then closes.
    Open gone;
    EXPECT_EQ(openKey(root.key, L"A\\B\\C", KEY_READ, &gone.key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(openKey(root.key, L"A", KEY_READ, &gone.key), ERROR_FILE_NOT_FOUND);
    // The handle in a is still open although its key went away with the tree. Reading through it
    // fails, and the write below shows the exact error.
    EXPECT_EQ(getString(a.key, L""), L"<missing>");
    EXPECT_EQ(setString(a.key, L"x", L"y"), ERROR_KEY_DELETED) << "a handle on a deleted key";
    EXPECT_EQ(deleteKey(root.key, L"zulu"), ERROR_SUCCESS);
    EXPECT_EQ(deleteKey(root.key, L"zulu"), ERROR_FILE_NOT_FOUND);
    // An empty name stands for the handle's own key: everything below it is removed, but the key
    // stays and can be opened again.
    EXPECT_EQ(deleteTree(root.key, L""), ERROR_SUCCESS);
    EXPECT_TRUE(subKeys(root.key).empty());
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, base, KEY_READ, &gone.key), ERROR_SUCCESS) << "the key itself stays";
}

// Removes the middle value first, then the last, then the only one left, looking at the neighbours
// after the first removal and at the empty key at the end.
TEST_F(RegistryTest, DeletingAValueRemovesThatOneOnly)
{
    Open k;
    ASSERT_EQ(createKey(root.key, L"Values", KEY_ALL_ACCESS, &k.key), ERROR_SUCCESS);
    for (const wchar_t* n : { L"first", L"Second", L"third" })
        ASSERT_EQ(setString(k.key, n, n), ERROR_SUCCESS);
    EXPECT_EQ(deleteValue(k.key, L"SECOND"), ERROR_SUCCESS) << "names compare without case";
    EXPECT_EQ(getString(k.key, L"second"), L"<missing>");
    EXPECT_EQ(getString(k.key, L"first"), L"first");
    EXPECT_EQ(getString(k.key, L"third"), L"third");
    EXPECT_EQ(deleteValue(k.key, L"Second"), ERROR_FILE_NOT_FOUND) << "gone already";
    EXPECT_EQ(deleteValue(k.key, L"fourth"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteValue(k.key, L"third"), ERROR_SUCCESS) << "the last one";
    EXPECT_EQ(deleteValue(k.key, L"first"), ERROR_SUCCESS) << "the first one";
    std::wstring name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    // With all three values gone, index 0 is already past the end.
    EXPECT_EQ(enumValue(k.key, 0, &name, &type, &data), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(deleteValue(k.key, L"first"), ERROR_FILE_NOT_FOUND);
    // Without this the answer could come from the tree held in memory, which would not prove that
    // the file was changed.
    touchStore();
    EXPECT_EQ(getString(k.key, L"first"), L"<missing>") << "the deletion was saved";
}

TEST_F(RegistryTest, PathsAreCheckedAndSplitAtBackslashes)
{
    const struct
    {
        const char* name;
        // A std::wstring, not a pointer, because one path contains a NUL that would otherwise end
        // it. That case passes the length 3 explicitly.
        std::wstring path;
        std::uint32_t result;
    } cases[] = {
        { "nested", L"x\\y", ERROR_SUCCESS },
        { "one trailing separator", L"x\\y\\", ERROR_SUCCESS },
        { "slash is part of the name", L"*/shell/open", ERROR_SUCCESS },
        { "leading separator", L"\\x", ERROR_INVALID_PARAMETER },
        { "empty element", L"x\\\\y", ERROR_INVALID_PARAMETER },
        { "two trailing separators", L"x\\\\", ERROR_INVALID_PARAMETER },
        { "name of 255 characters", std::wstring(255, L'n'), ERROR_SUCCESS },
        { "name of 256 characters", std::wstring(256, L'n'), ERROR_INVALID_PARAMETER },
        { "NUL in a name", std::wstring(L"a\0b", 3), ERROR_INVALID_PARAMETER },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open k;
        // The accepted paths are really created below the test's key, which the count after the
        // loop relies on.
        EXPECT_EQ(createKey(root.key, c.path, KEY_READ, &k.key), c.result);
    }
    Open k;
    ASSERT_EQ(openKey(root.key, L"*/shell/open", KEY_READ, &k.key), ERROR_SUCCESS);
    // The two accepted spellings of x\y lead to the same key, so x counts once. The refused names
    // add nothing: neither the one with 256 characters nor the one with a NUL left a key behind.
    EXPECT_EQ(subKeys(root.key).size(), 3u) << "x, the long name and */shell/open";
}

// The rights asked for when a key is opened decide what its handle may do later, even though
// root.key has full access to the same key.
TEST_F(RegistryTest, HandlesKeepTheirAccessRights)
{
    Open readOnly, bad;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, base, KEY_READ, &readOnly.key), ERROR_SUCCESS);
    EXPECT_EQ(setString(readOnly.key, L"v", L"x"), ERROR_ACCESS_DENIED);
    // The value does not exist yet, and still the answer is not ERROR_FILE_NOT_FOUND: rights are
    // checked before the name is looked up.
    EXPECT_EQ(deleteValue(readOnly.key, L"v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(createKey(readOnly.key, L"new", KEY_READ, &bad.key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(setString(root.key, L"v", L"x"), ERROR_SUCCESS);
    Open writeOnly;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, base, KEY_SET_VALUE, &writeOnly.key), ERROR_SUCCESS);
    // The value was set just above through root.key, so "<missing>" here comes from the handle's
    // lack of read rights.
    EXPECT_EQ(getString(writeOnly.key, L"v"), L"<missing>");
    std::wstring name;
    EXPECT_EQ(enumKey(writeOnly.key, 0, &name), ERROR_ACCESS_DENIED);
    // A number that no call handed out is refused both for closing and for writing.
    EXPECT_EQ(closeKey(HKEY { 0x12345 }), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setString(HKEY { 0x12345 }, L"v", L"x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(closeKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS) << "roots are never closed";
}

TEST_F(RegistryTest, ChangingTheHandlesOwnKeyNeedsTheRightToChangeValues)
{
    ASSERT_EQ(setString(root.key, L"v", L"x"), ERROR_SUCCESS);
    // These handles stay open while the cases below delete their keys.
    Open sub, deep;
    ASSERT_EQ(createKey(root.key, L"sub", KEY_ALL_ACCESS, &sub.key), ERROR_SUCCESS);
    ASSERT_EQ(createKey(root.key, L"tree\\below", KEY_ALL_ACCESS, &deep.key), ERROR_SUCCESS);
    // The order matters: the refused calls run while both sub-keys are still there, and the last
    // two cases each remove one of them.
    const struct
    {
        const char* name;
        std::uint32_t access;
        std::function<std::uint32_t(HKEY)> call;
        std::uint32_t result;
    } cases[] = {
        { "set a value, read access", KEY_READ, [](HKEY k) { return setString(k, L"w", L"y"); },
            ERROR_ACCESS_DENIED },
        { "delete a value, read access", KEY_READ, [](HKEY k) { return deleteValue(k, L"v"); },
            ERROR_ACCESS_DENIED },
        { "empty the key, read access", KEY_READ, [](HKEY k) { return deleteTree(k, L""); },
            ERROR_ACCESS_DENIED },
        { "empty the key, sub-key rights only", KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS,
            [](HKEY k) { return deleteTree(k, L""); }, ERROR_ACCESS_DENIED },
        // Removing a sub-key does not depend on the parent handle's rights.
        { "delete an empty sub-key, read access", KEY_READ, [](HKEY k) { return deleteKey(k, L"sub"); },
            ERROR_SUCCESS },
        { "delete a sub-tree, read access", KEY_READ, [](HKEY k) { return deleteTree(k, L"tree"); },
            ERROR_SUCCESS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open k;
        // Each case gets a fresh handle with just its own rights, on the same key that root.key
        // holds with full access.
        ASSERT_EQ(openKey(HKEY_CURRENT_USER, base, c.access, &k.key), ERROR_SUCCESS);
        EXPECT_EQ(c.call(k.key), c.result);
        EXPECT_EQ(getString(root.key, L"v"), L"x") << "the key keeps its values";
    }
    EXPECT_EQ(subKeys(root.key), std::vector<std::wstring> {}) << "both sub-keys were removed";
    Open writable;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, base, KEY_SET_VALUE, &writable.key), ERROR_SUCCESS);
    // The right to set values is enough to empty the key. It has no sub-keys left at this point,
    // so only the value v goes.
    EXPECT_EQ(deleteTree(writable.key, L""), ERROR_SUCCESS);
    EXPECT_EQ(getString(root.key, L"v"), L"<missing>");
}

// Puts something other than a regular file where the store belongs. Each call must then report
// ERROR_CANTREAD promptly, where a plain open of a FIFO for reading would wait for a writer.
TEST_F(RegistryTest, AStoreFileThatIsNoFileGivesCantReadAtOnce)
{
    fs::path file = storeFile(HKEY_CURRENT_USER);
    const struct
    {
        const char* name;
        // Returns void because ASSERT_EQ, used in the first case, can only leave a function
        // without a result.
        std::function<void()> make;
    } cases[] = {
        { "FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); } },
        { "folder", [&] { fs::create_directory(file); } },
        { "device", [&] { fs::create_symlink("/dev/null", file); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the real store or the previous case's object. For the symbolic link this
        // removes the link and not the device it points to.
        fs::remove_all(file);
        c.make();
        // Runs a call on another thread, so that a call that blocks fails the test instead of hanging it:
        // after ten seconds a writer comes along and ends the read.
        auto within = [&](std::function<std::uint32_t()> call) {
            // The future of std::async waits in its destructor until the call has finished.
            // Returning on the timeout alone would therefore still hang, so the loop below has to
            // get a blocked call moving first.
            auto result = std::async(std::launch::async, call);
            if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
                return result.get();
            while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
                // Opening a FIFO for writing lets a waiting reader continue, and closing it gives
                // that reader the end of the file. O_NONBLOCK makes the open fail at once when
                // there is no reader. The loop repeats this because a call may open the file more
                // than once.
                int unblock = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
                if (unblock >= 0)
                    ::close(unblock);
            }
            // Matches none of the codes expected below, so a call that had to be unblocked fails
            // its check.
            return std::uint32_t(0xFFFFFFFF);
        };
        Open k;
        EXPECT_EQ(within([&] { return openKey(HKEY_CURRENT_USER, base, KEY_READ, &k.key); }), ERROR_CANTREAD);
        // getString gives no error code, so its "<missing>" is mapped to the code that the check
        // expects, and any other text to 0.
        EXPECT_EQ(within([&] { return getString(root.key, L"v") == L"<missing>" ? ERROR_CANTREAD : 0u; }),
            ERROR_CANTREAD);
        EXPECT_EQ(within([&] { return setString(root.key, L"v", L"x"); }), ERROR_CANTREAD)
            << "a change cannot be made when the store cannot be read";
        std::uint32_t values = 0;
        EXPECT_EQ(within([&] { return queryInfoKey(root.key, nullptr, &values); }), ERROR_CANTREAD);
        EXPECT_FALSE(fs::is_regular_file(file)) << "the special file is neither replaced nor set aside";
        // symlink_status looks at the entry itself and does not follow the link, so this proves
        // that something is still there under the store's name.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
    }
    // The next test needs a store it can read: its SetUp would fail if the link to the device were
    // still in place.
    fs::remove_all(file);
}

// The size argument works in both directions: it goes in as the room in the buffer and comes out
// as the size of the data.
TEST_F(RegistryTest, QueryReportsSizesTheWin32Way)
{
    ASSERT_EQ(setString(root.key, L"ab", L"ab"), ERROR_SUCCESS);
    std::uint32_t type = 0, size = 0;
    ASSERT_EQ(queryValue(root.key, L"ab", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u) << "a, b and the terminating zero, two bytes each";
    std::uint8_t small[4] = {};
    size = sizeof small;
    // Four bytes are too few for the six stored. The call fails but still reports the size needed,
    // so that a caller can try again with a larger buffer.
    EXPECT_EQ(queryValue(root.key, L"ab", &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    std::uint8_t buffer[8] = {};
    // Offers eight bytes. On return the size is down to the six that were written, and only those
    // are compared.
    size = sizeof buffer;
    ASSERT_EQ(queryValue(root.key, L"ab", &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(
        std::vector<std::uint8_t>(buffer, buffer + 6), (std::vector<std::uint8_t> { 'a', 0, 'b', 0, 0, 0 }));
    EXPECT_EQ(queryValue(root.key, L"missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // Without a size the call cannot know how much room the buffer has.
    EXPECT_EQ(queryValue(root.key, L"ab", &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ValuesSurviveAReloadFromTheFile)
{
    // Holds the characters that XML reserves, line ends and a tab that an XML reader could
    // normalize away, one character outside the basic plane and one two-byte UTF-8 character.
    const std::wstring tricky = L"<&\"'>\r\n\t\U0001F600 \u00e9";
    ASSERT_EQ(setString(root.key, L"tricky", tricky), ERROR_SUCCESS);
    const std::vector<std::uint8_t> binary { 0, 1, 2, 0xFF };
    ASSERT_EQ(setValue(root.key, L"bin", REG_BINARY, binary.data(), binary.size()), ERROR_SUCCESS);
    touchStore();
    EXPECT_EQ(getString(root.key, L"tricky"), tricky);
    std::vector<std::uint8_t> data;
    // A caller that does not need the type may pass null for it.
    ASSERT_EQ(queryValue(root.key, L"bin", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, binary);
}

// A program started with standard input closed gets its lock files on descriptor 0: each is closed,
// and its lock given up, when the call ends.
TEST_F(RegistryTest, ALockOnDescriptorZeroEndsWithItsCall)
{
    // A new descriptor gets the lowest free number, so with 0 free the first file that a call
    // opens lands there. Code that took 0 for "no descriptor" would leave it open.
    qor::testing::StandardInputClosed closed;
    // a descriptor left open still holds its lock: taking 0 back keeps the next call from waiting
    const std::uint32_t set = setString(root.key, L"word", L"kept");
    const bool openAfterWrite = closed.takeBackZero();
    // Makes the read go to the file again, so that it has descriptors of its own to close.
    touchStore();
    const std::wstring read = getString(root.key, L"word");
    const bool openAfterRead = closed.takeBackZero();
    EXPECT_EQ(set, ERROR_SUCCESS);
    EXPECT_EQ(read, L"kept");
    EXPECT_FALSE(openAfterWrite);
    EXPECT_FALSE(openAfterRead);
}

TEST_F(RegistryTest, AnEditInPlaceOfTheSameSizeIsSeen)
{
    // Another program rewrites the file in place: same file, same size, new content.
    ASSERT_EQ(setString(root.key, L"word", L"before"), ERROR_SUCCESS);
    // This read puts the old text in memory, which the read at the end must not return.
    EXPECT_EQ(getString(root.key, L"word"), L"before");
    const fs::path file = storeFile(HKEY_CURRENT_USER);
    std::string text = qor::testing::readFile(file);
    const std::size_t at = text.find("before");
    ASSERT_NE(at, std::string::npos);
    // Both words have six characters, so the file keeps its length and a comparison of sizes alone
    // would miss the change.
    text.replace(at, 6, "after!");
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // Compared again after the write, to prove that the file was rewritten in place. A replacement
    // would have a new inode and could be noticed by that alone.
    const ino_t was = inode();
    qor::testing::writeFile(file, text);
    touchStore(); // the clock may not have moved since the save
    ASSERT_EQ(inode(), was);
    EXPECT_EQ(getString(root.key, L"word"), L"after!");
}

// Checks both directions: the helper reads what this process wrote, and this process sees what the
// helper wrote.
TEST_F(RegistryTest, ValuesSurviveAProcessRestart)
{
    ASSERT_EQ(setString(root.key, L"greeting", L"hello"), ERROR_SUCCESS);
    EXPECT_EQ(runChild({ "check", narrowBase(), "greeting", "hello" }), 0);
    // Shows that the helper really compares the text, so that the 0 above means something.
    EXPECT_EQ(runChild({ "check", narrowBase(), "greeting", "other" }), 1);
    EXPECT_EQ(runChild({ "write", narrowBase() + "\\child", "v", "3" }), 0);
    Open child;
    // The key was created by the helper after this process last used the store, and it is found
    // without touchStore.
    ASSERT_EQ(openKey(root.key, L"child", KEY_READ, &child.key), ERROR_SUCCESS);
    std::uint32_t values = 0;
    ASSERT_EQ(queryInfoKey(child.key, nullptr, &values), ERROR_SUCCESS);
    EXPECT_EQ(values, 3u);
}

// Four processes, this one included, each add 150 values to one key at the same time. Each change
// rewrites a shared file, so two writers starting from the same old content would lose one of the
// changes.
TEST_F(RegistryTest, ConcurrentWritersInSeparateProcessesLoseNothing)
{
    constexpr int perWriter = 150;
    std::vector<pid_t> children;
    for (const char* prefix : { "a", "b", "c" }) {
        children.push_back(platform::process::spawn(
            { CHILD_HELPER, "write", narrowBase(), prefix, std::to_string(perWriter) }));
    }
    // The parent writes while the helpers run, under a prefix of its own, so that no two writers
    // share a name and each lost write lowers the count.
    for (int i = 0; i < perWriter; ++i) {
        auto data = dwordData(std::uint32_t(i));
        ASSERT_EQ(setValue(root.key, L"p" + std::to_wstring(i), REG_DWORD, data.data(), data.size()),
            ERROR_SUCCESS);
    }
    for (pid_t pid : children) {
        int status = platform::process::reap(pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::uint32_t values = 0;
    ASSERT_EQ(queryInfoKey(root.key, nullptr, &values), ERROR_SUCCESS);
    // 4 times 150 is 600; a smaller number means that one writer saved over another.
    EXPECT_EQ(values, 4u * perWriter);
    for (const wchar_t* prefix : { L"a", L"b", L"c", L"p" }) {
        // Looks at the last value of each writer, number 149, to see that the data arrived as well
        // as the name.
        std::vector<std::uint8_t> data;
        ASSERT_EQ(
            queryValue(root.key, prefix + std::to_wstring(perWriter - 1), nullptr, &data), ERROR_SUCCESS);
        EXPECT_EQ(data, dwordData(perWriter - 1));
    }
    // Counts again from a new process, which has nothing in memory and depends on the file.
    EXPECT_EQ(runChild({ "count", narrowBase(), std::to_string(4 * perWriter) }), 0);
}

TEST_F(RegistryTest, ConcurrentThreadsOfOneProcessLoseNothing)
{
    std::vector<std::thread> threads;
    // Failures are counted instead of asserted, because an ASSERT inside a thread would only leave
    // that thread's function.
    std::atomic<int> failures { 0 };
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads are running; the
        // rest outlives them, since they are joined below.
        threads.emplace_back([&, t] {
            Open own;
            if (openKey(HKEY_CURRENT_USER, base, KEY_ALL_ACCESS, &own.key) != ERROR_SUCCESS)
                ++failures;
            for (int i = 0; i < 40; ++i) {
                auto data = dwordData(std::uint32_t(i));
                // Names run from t0_0 to t3_39, so 4 times 40 different values must be there at
                // the end.
                std::wstring name = L"t" + std::to_wstring(t) + L"_" + std::to_wstring(i);
                if (setValue(own.key, name, REG_DWORD, data.data(), data.size()) != ERROR_SUCCESS)
                    ++failures;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    std::uint32_t values = 0;
    ASSERT_EQ(queryInfoKey(root.key, nullptr, &values), ERROR_SUCCESS);
    EXPECT_EQ(values, 160u);
}

TEST_F(RegistryTest, ADamagedStoreIsSetAsideAndTheRootStartsAfresh)
{
    ASSERT_EQ(setString(root.key, L"v", L"x"), ERROR_SUCCESS);
    fs::path file = storeFile(HKEY_CURRENT_USER);
    // Cuts the text off in the middle of a tag, as an interrupted write would.
    qor::testing::writeFile(file, "<registry root=\"HKEY_CURRENT_USER\"><key name=");
    Open k;
    // The answer is "not found" and not a read error: the root has been started again and is
    // empty.
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, base, KEY_READ, &k.key), ERROR_FILE_NOT_FOUND);
    int kept = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        // rfind with position 0 tests whether the name starts with the prefix. What follows the
        // prefix is left open.
        if (e.path().filename().string().rfind("HKEY_CURRENT_USER.xml.damaged-", 0) == 0) {
            ++kept;
            EXPECT_EQ(qor::testing::readFile(e.path()), "<registry root=\"HKEY_CURRENT_USER\"><key name=");
        }
    }
    // Counts every copy in the folder, so the test needs a store folder without copies from
    // before.
    EXPECT_EQ(kept, 1);
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, base, KEY_ALL_ACCESS, &k.key), ERROR_SUCCESS);
    EXPECT_EQ(setString(k.key, L"v", L"again"), ERROR_SUCCESS);
    EXPECT_EQ(runChild({ "check", narrowBase(), "v", "again" }), 0);
}

// Lets the save fail at its first step, then at the second and so on, until the chosen step lies
// past the end and the save goes through. Each failure must leave both the file and the value as
// they were.
TEST_F(RegistryTest, AFailedSaveKeepsTheOldFileAndReportsCantWrite)
{
    ASSERT_EQ(setString(root.key, L"v", L"old"), ERROR_SUCCESS);
    const std::string before = qor::testing::readFile(storeFile(HKEY_CURRENT_USER));
    bool saved = false;
    // The bound keeps the loop finite should the save never succeed; saved then stays false and
    // fails the check below.
    for (int step = 1; step < 20 && !saved; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        std::uint32_t result = setString(root.key, L"v", L"new");
        // Switched off before anything else happens, so that the reads below run without injected
        // failures.
        platform::files::fault::reset();
        if (result == ERROR_SUCCESS) {
            saved = true;
            break;
        }
        EXPECT_EQ(result, ERROR_CANTWRITE);
        EXPECT_EQ(qor::testing::readFile(storeFile(HKEY_CURRENT_USER)), before);
        EXPECT_EQ(getString(root.key, L"v"), L"old") << "the cache follows the file";
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(getString(root.key, L"v"), L"new");
}

TEST(RegistryData, StringAndNumberHelpers)
{
    EXPECT_EQ(stringData(L"ab"), (std::vector<std::uint8_t> { 'a', 0, 'b', 0, 0, 0 }));
    // U+1F600 becomes the surrogate pair D83D DE00, each unit stored with its low byte first,
    // followed by the two zero bytes of the terminator.
    EXPECT_EQ(stringData(L"\U0001F600"), (std::vector<std::uint8_t> { 0x3D, 0xD8, 0x00, 0xDE, 0, 0 }));
    EXPECT_EQ(textOfData(stringData(L"x\U0001F600y")), L"x\U0001F600y");
    const std::vector<std::uint8_t> cut { 'a', 0, 0, 0, 'b', 0 };
    EXPECT_EQ(textOfData(cut), L"a") << "text ends at the first zero unit";
    // Three bytes make one whole unit and a half; the byte left over is dropped.
    const std::vector<std::uint8_t> odd { 'a', 0, 'b' };
    EXPECT_EQ(textOfData(odd), L"a");
    EXPECT_EQ(dwordData(0x11223344), (std::vector<std::uint8_t> { 0x44, 0x33, 0x22, 0x11 }));
    // code units as they are, a lone surrogate too
    const std::u16string units { u'a', char16_t(0xDCE9), char16_t(0xD83D), u'b' };
    EXPECT_EQ(unitsData(units), (std::vector<std::uint8_t> { 'a', 0, 0xE9, 0xDC, 0x3D, 0xD8, 'b', 0, 0, 0 }));
    EXPECT_EQ(unitsOfData(unitsData(units)), units);
    EXPECT_EQ(unitsData(u""), (std::vector<std::uint8_t> { 0, 0 }));
    EXPECT_EQ(unitsOfData(cut), u"a") << "units end at the first zero unit";
    EXPECT_EQ(unitsOfData(odd), u"a");
    // Without a terminator all units are taken up to the end of the data; the bytes 34 12 give
    // 0x1234.
    EXPECT_EQ(unitsOfData({ 0x34, 0x12 }), std::u16string(1, char16_t(0x1234)));
    EXPECT_EQ(storeFile(HKEY_CLASSES_ROOT).filename(), "HKEY_CLASSES_ROOT.xml");
    // A handle that is not one of the roots has no store file, which an empty path expresses.
    EXPECT_TRUE(storeFile(HKEY { 5 }).empty());
}
