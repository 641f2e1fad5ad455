// The store file: byte-exact layout, file kinds, bad input, enciphered files and safe saves.
#include "calbrin/tests/store_fixture.h"

#include "calbrin/internal/mapped_file.h"
#include "calbrin/internal/session.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <functional>
#include <future>
#include <random>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;
namespace fs = std::filesystem;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

namespace {

const fs::path kGolden = fs::path(QOR_TEST_DATA) / "small.cbs";

// The tree the golden file holds.
void buildGoldenTree(StoreItem* root)
{
    CBX_appendItems(root, 120, 2);
    CBX_setUtf8(root, 1002, "doc");
    setU32(CBX_getItem(root, 120, 0), 10000, 0x11223344);
    CBX_appendItems(CBX_getItem(root, 120, 1), 130, 1);
}

StoreOptionList* passOptions(const std::string& pass, bool encipher, const std::string& header = {})
{
    static StoreOption opts[3];
    static StoreOptionList list;
    static std::string passCopy, headerCopy;
    passCopy = pass;
    headerCopy = header;
    opts[0] = { 2, static_cast<uint32_t>(passCopy.size()), passCopy.data() };
    opts[1] = { 3, encipher ? 1u : 0u, nullptr };
    opts[2] = { 1, static_cast<uint32_t>(headerCopy.size()), headerCopy.data() };
    list = { 3, opts };
    return &list;
}

int32_t openWithPass(StoreSession* s, const std::string& bytes, const char* pass, uint32_t extra = 0)
{
    StoreOption opt { 2, pass ? static_cast<uint32_t>(std::strlen(pass)) : 0, pass };
    StoreOptionList list { pass ? 1u : 0u, &opt };
    StoreOpenParams p {};
    p.flags = 8 | extra;
    p.target = const_cast<char*>(bytes.data());
    p.memorySize = bytes.size();
    p.options = &list;
    return CBX_open(s, &p);
}

std::string bigTree(StoreSession* s, int items, int payload)
{
    StoreItem* root = CBX_getRoot(s);
    CBX_appendItems(root, 120, items);
    std::string blob(payload, 'b');
    for (int i = 0; i < items; ++i) {
        StoreItem* it = CBX_getItem(root, 120, i);
        setU32(it, 10000, i);
        blob[0] = static_cast<char>('a' + i % 26);
        CBX_setValue(it, 4000, blob.data(), static_cast<uint32_t>(blob.size()));
    }
    return blob;
}

} // namespace

TEST(StoreFile, SavedBytesMatchTheHandWrittenFile)
{
    Session s;
    buildGoldenTree(s.root());
    fs::path out = scratchFolder() / "out.cbs";
    ASSERT_EQ(savePath(s, out), 0);
    EXPECT_EQ(readFile(out), readFile(kGolden));
    StoreOpenParams p = pathParams(out);
    EXPECT_EQ(CBX_saveSize(s, &p), 65u);
}

TEST(StoreFile, OpenedFileSavesByteIdentical)
{
    for (uint32_t extra : { 0u, 32u }) {
        SCOPED_TRACE(extra ? "streamed" : "in memory");
        Session s;
        ASSERT_EQ(openPath(s, kGolden, extra), 0);
        EXPECT_EQ(CBX_fileType(s), 0u);
        StoreItem* root = s.root();
        EXPECT_EQ(text(root, 1002), "doc");
        EXPECT_EQ(CBX_getItemCount(root, 120), 2u);
        EXPECT_EQ(bytes(CBX_getItem(root, 120, 0), 10000), "\x44\x33\x22\x11");
        EXPECT_EQ(CBX_getItemCount(CBX_getItem(root, 120, 1), 130), 1u);
        StoreOpenParams p = pathParams(kGolden);
        EXPECT_EQ(CBX_saveSize(s, &p), 65u);
        fs::path out = scratchFolder() / "again.cbs";
        ASSERT_EQ(savePath(s, out), 0);
        EXPECT_EQ(readFile(out), readFile(kGolden));
    }
}

TEST(StoreFile, EmptySessionIsTwentyFiveBytes)
{
    Session s;
    std::string file = saveMemory(s);
    EXPECT_EQ(file, std::string("CALBRIN v1.00 file\x1A\x02\0\0\0\0\0", 25));
    Session t;
    ASSERT_EQ(openMemory(t, file), 0);
    EXPECT_EQ(CBX_fileType(t), 0u);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

TEST(StoreFile, BareBlockWithoutHeader)
{
    Session s;
    buildGoldenTree(s.root());
    std::string bare = saveMemory(s, nullptr, 16);
    EXPECT_EQ(bare, readFile(kGolden).substr(19));
    Session t;
    ASSERT_EQ(openMemory(t, bare, 16), 0);
    EXPECT_EQ(CBX_fileType(t), 0u);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
    // A subtree saves on its own.
    std::string sub = saveMemory(s, CBX_getItem(s.root(), 120, 1), 16);
    EXPECT_EQ(sub, std::string("\x0C\0\0\0\x82\0\x01\0\0\0\x02\0\0\0\0\0", 16));
}

TEST(StoreFile, FileKindsByTheirFirstBytes)
{
    struct Case
    {
        const char* name;
        std::string head;
        int32_t code;
        uint32_t kind;
    } cases[] = {
        { "lower case magic", "calbrin v1.00 FILE\x1A", 0, 0 },
        { "ini file", "VORK INI FILE and more text", 2, 7 },
        { "display file", "JX36 V1.01 DISPLAY ", 2, 5 },
        { "setup image",
            std::string("VX99 V1.00 FILE\x1A"
                        "abc",
                19),
            2, 10 },
        { "anything else", std::string(100, '\x5A'), 2, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        std::string file = c.head;
        if (c.code == 0)
            file += std::string("\x02\0\0\0\0\0", 6);
        EXPECT_EQ(openMemory(s, file), c.code);
        EXPECT_EQ(CBX_fileType(s), c.kind);
        // A file too short for its first bytes leaves the kind as it was.
        EXPECT_EQ(openMemory(s, "CALBRIN"), 1);
        EXPECT_EQ(CBX_fileType(s), c.kind);
    }
}

TEST(StoreFile, BadInputGivesCodesAndKeepsTheSession)
{
    std::string golden = readFile(kGolden);
    struct Case
    {
        const char* name;
        std::string bytes;
        int32_t code;
    };
    std::vector<Case> cases = {
        { "shorter than a header", golden.substr(0, 10), 1 },
        { "header only", golden.substr(0, 19), 1 },
        { "cut in a child", golden.substr(0, 50), 1 },
        { "cut before the last end mark", golden.substr(0, 64), 1 },
        { "child count too large", golden, 1 },
        { "duplicate value id", golden, 1 },
        { "another kind", "VORK INI FILE\r\n[section]\r\n", 2 },
    };
    cases[4].bytes[25] = 0x30; // 48 children of type 120
    cases[5].bytes[35] = 0xEA; // the end mark becomes a second vid 1002
    cases[5].bytes[36] = 0x03;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        CBX_setUtf8(s.root(), 1002, "keep me");
        EXPECT_EQ(openMemory(s, c.bytes), c.code);
        EXPECT_EQ(s.error(), c.code);
        EXPECT_EQ(text(s.root(), 1002), "keep me");
    }
    // Every truncation of the file fails cleanly.
    for (size_t n = 0; n < golden.size(); ++n) {
        Session s;
        EXPECT_EQ(openMemory(s, golden.substr(0, n)), 1) << n;
    }
}

TEST(StoreFile, EveryBlockSizeMustMatchItsBlock)
{
    // The golden file: magic, root block of 42 bytes at 19 (group 120 with two children, "doc", end),
    // first child at 37 (8 bytes), second child at 49 (12 bytes) holding a grandchild at 59 (2 bytes).
    const std::string golden = readFile(kGolden);
    auto with = [&](size_t at, char byte) {
        std::string b = golden;
        b[at] = byte;
        return b;
    };
    std::string repeated = golden.substr(0, 49) + golden.substr(37, 12) + golden.substr(49);
    repeated[25] = 3; // three children of type 120: the first one twice, sizes above left as they were
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "root one byte longer", with(19, 0x2B) },
        { "root one byte shorter", with(19, 0x29) },
        { "child one byte longer", with(37, 9) },
        { "child one byte shorter", with(37, 7) },
        { "grandchild longer", with(59, 3) },
        { "child repeated", repeated },
        { "more children than bytes", with(56, 0x7F) },
    };
    fs::path dir = scratchFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t extra : { 0u, 32u }) {
            Session s;
            CBX_setUtf8(s.root(), 1002, "keep me");
            EXPECT_EQ(openMemory(s, c.bytes, extra), 1);
            writeFile(dir / "damaged.cbs", c.bytes);
            EXPECT_EQ(openPath(s, dir / "damaged.cbs", extra), 1);
            EXPECT_EQ(s.error(), 1);
            EXPECT_EQ(text(s.root(), 1002), "keep me");
        }
    }
}

TEST(StoreFile, BytesAfterTheRootBlockAreRefusedInAFileOnly)
{
    Session golden;
    ASSERT_EQ(openPath(golden, kGolden), 0);
    const std::string longer = readFile(kGolden) + std::string("\0\0\0\0", 4);
    fs::path path = scratchFolder() / "trailing.cbs";
    writeFile(path, longer);
    for (uint32_t extra : { 0u, 32u }) {
        SCOPED_TRACE(extra);
        Session s;
        EXPECT_EQ(openPath(s, path, extra), 1) << "a file holds its data and nothing else";
        int fd = ::open(path.c_str(), O_RDONLY);
        StoreOpenParams h {};
        h.flags = 4 | extra;
        h.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
        EXPECT_EQ(CBX_open(s, &h), 1);
        ::close(fd);
        // A memory block may be larger than what was saved into it.
        EXPECT_EQ(openMemory(s, longer, extra), 0);
        EXPECT_EQ(CBX_getRootHash(s), CBX_getRootHash(golden));
    }
}

TEST(StoreFile, AMemoryBlockOfTheReportedSizeOpensAgain)
{
    Session s;
    bigTree(s, 20, 100);
    const struct
    {
        const char* name;
        StoreOptionList* options;
        uint32_t flags;
    } cases[] = {
        { "plain", nullptr, 0 },
        { "enciphered", passOptions("pw", true, "text"), 0 },
        { "bare block", nullptr, 16 },
        { "enciphered bare block", passOptions("pw", true), 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOpenParams p {};
        p.flags = 8 | c.flags;
        p.options = c.options;
        uint64_t size = CBX_saveSize(s, &p);
        for (uint64_t slack : { 0u, 1000u }) {
            // The block is filled beforehand, so bytes the save leaves alone are not zeros by chance.
            std::string block(size + slack, '\x5A');
            p.target = block.data();
            p.memorySize = block.size();
            ASSERT_EQ(CBX_save(s, &p), 0);
            Session t;
            uint32_t open = c.flags;
            if (c.options && c.flags == 0)
                EXPECT_EQ(openWithPass(t, block, "pw", open), 0);
            else if (c.flags == 0)
                EXPECT_EQ(openMemory(t, block, open), 0);
            else
                continue; // a bare enciphered block is read back by its writer only
            EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
        }
    }
}

TEST(StoreFile, ASaveThroughAHandleLeavesNothingOfALongerOldFile)
{
    fs::path path = scratchFolder() / "handle.cbs";
    {
        Session big;
        bigTree(big, 50, 500);
        ASSERT_EQ(savePath(big, path), 0);
    }
    Session s;
    buildGoldenTree(s.root());
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    StoreOpenParams h {};
    h.flags = 4;
    h.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    ASSERT_EQ(CBX_save(s, &h), 0);
    ::close(fd);
    EXPECT_EQ(readFile(path), readFile(kGolden));
    Session t;
    EXPECT_EQ(openPath(t, path), 0);
}

// A handle whose file ends where the save ends needs no cut, and is not asked for one: a file that may
// only grow (append-only, as root can mark it) takes a save through a handle opened for appending.
TEST(StoreFile, ASaveThroughAHandleToAnAppendOnlyFileSucceeds)
{
    fs::path path = scratchFolder() / "append-only.cbs";
    writeFile(path, "");
    struct AppendOnly
    {
        int fd;
        bool set = false;
        explicit AppendOnly(const fs::path& p)
            : fd(::open(p.c_str(), O_RDONLY))
        {
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_APPEND_FL;
                set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
        ~AppendOnly()
        {
            int flags = 0;
            if (set && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_APPEND_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
    } mark(path);
    if (!mark.set)
        GTEST_SKIP() << "the file system or the user cannot mark a file append-only";
    ASSERT_EQ(::open(path.c_str(), O_WRONLY | O_TRUNC), -1) << "the mark does not hold";
    Session s;
    buildGoldenTree(s.root());
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    StoreOpenParams h {};
    h.flags = 4;
    h.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    EXPECT_EQ(CBX_save(s, &h), 0);
    ::close(fd);
    EXPECT_EQ(readFile(path), readFile(kGolden));
    Session t;
    EXPECT_EQ(openPath(t, path), 0);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

TEST(StoreFile, MissingFileAndBadParameters)
{
    Session s;
    EXPECT_EQ(openPath(s, scratchFolder() / "none.cbs"), 9);
    StoreOpenParams p = pathParams(kGolden);
    p.item = s.root();
    EXPECT_EQ(CBX_open(s, &p), 23);
    p.item = nullptr;
    p.flags = 64 | 1;
    EXPECT_EQ(CBX_open(s, &p), 23);
    EXPECT_EQ(CBX_save(s, &p), 23);
    p.flags = 0;
    EXPECT_EQ(CBX_open(s, &p), 23);
    EXPECT_EQ(CBX_save(s, &p), 23);
}

TEST(StoreFile, WidePathAndHandleTargets)
{
    Session s;
    buildGoldenTree(s.root());
    fs::path out = scratchFolder() / "wide.cbs";
    std::string narrow = out.string();
    std::u16string wide(narrow.begin(), narrow.end());
    StoreOpenParams p {};
    p.flags = 2;
    p.target = wide.data();
    ASSERT_EQ(CBX_save(s, &p), 0);
    EXPECT_EQ(readFile(out), readFile(kGolden));
    int fd = ::open(kGolden.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Session t;
    StoreOpenParams h {};
    h.flags = 4;
    h.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    EXPECT_EQ(CBX_open(t, &h), 0);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
    ::close(fd);
}

TEST(StoreFile, NarrowPathsAreTheFileSystemsBytes)
{
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        { "UTF-8", "\xC3\xA4.cbs" }, // a-umlaut
        { "not UTF-8", "caf\xE9.cbs" }, // a byte that is e-acute in Windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        buildGoldenTree(s.root());
        fs::path dir = scratchFolder();
        std::string narrow = (dir / c.file).string();
        StoreOpenParams p {};
        p.flags = 1;
        p.target = narrow.data();
        ASSERT_EQ(CBX_save(s, &p), 0);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string> { c.file }) << "stored under the very bytes given";
        Session t;
        EXPECT_EQ(CBX_open(t, &p), 0);
        EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
        // The path of a raw data block in another file is taken the same way.
        writeFile(dir / (c.file + ".bin"), "outside");
        std::string blockPath = narrow + ".bin";
        StoreDataDescriptor d {};
        d.flags = 1;
        d.size = 7;
        d.data = blockPath.c_str();
        ASSERT_EQ(CBX_insertData(t.root(), &d, 0), 0);
        EXPECT_EQ(bytes(t.root(), 1063), "outside");
    }
}

TEST(StoreFile, SpecialFilesAreRefusedAtOnce)
{
    fs::path dir = scratchFolder();
    fs::path fifo = dir / "fifo.cbs";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.cbs");
    const struct
    {
        const char* name;
        fs::path path;
    } cases[] = {
        { "FIFO", fifo },
        { "folder", dir / "folder.cbs" },
        { "device", "/dev/null" },
    };
    // Runs a call on another thread; one that blocks is ended by a writer after ten seconds and fails.
    auto within = [&](std::function<int32_t()> call) {
        auto result = std::async(std::launch::async, call);
        if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return result.get();
        while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0)
                ::close(unblock);
        }
        return int32_t(-1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        CBX_setUtf8(s.root(), 1002, "keep me");
        EXPECT_EQ(within([&] { return openPath(s, c.path); }), 1);
        EXPECT_EQ(within([&] { return openPath(s, c.path, 32); }), 1);
        EXPECT_EQ(text(s.root(), 1002), "keep me");
        // A raw data block taken from such a path cannot be read or saved.
        std::string path = c.path.string();
        StoreDataDescriptor d {};
        d.flags = 1;
        d.size = 4;
        d.data = path.c_str();
        ASSERT_EQ(CBX_insertData(s.root(), &d, 0), 0);
        EXPECT_EQ(within([&] {
            char buf[4];
            CBX_getValue(s.root(), 1063, buf, sizeof buf);
            return s.error();
        }),
            1);
        EXPECT_EQ(within([&] { return savePath(s, dir / "out.cbs"); }), 1);
    }
}

TEST(StoreFile, MemoryTargetMustHoldTheWholeFile)
{
    Session s;
    buildGoldenTree(s.root());
    StoreOpenParams p {};
    p.flags = 8;
    uint64_t size = CBX_saveSize(s, &p);
    std::string buf(size, '\0');
    p.target = buf.data();
    p.memorySize = size - 1;
    EXPECT_EQ(CBX_save(s, &p), 1);
    p.memorySize = size;
    EXPECT_EQ(CBX_save(s, &p), 0);
    EXPECT_EQ(buf, readFile(kGolden));
}

TEST(StoreFile, EncipheredFileRoundTrip)
{
    Session s;
    buildGoldenTree(s.root());
    fs::path path = scratchFolder() / "secret.cbs";
    StoreOpenParams sp = pathParams(path);
    sp.options = passOptions("secret", true, "HeaderText");
    ASSERT_EQ(CBX_save(s, &sp), 0);
    std::string file = readFile(path);
    // The size asked for leaves room beyond what is written.
    EXPECT_EQ(CBX_saveSize(s, &sp), file.size() + 7);
    EXPECT_EQ(file.substr(0, 19), std::string("CALBRIN v1.00 encx\x1A"));
    EXPECT_EQ(file.substr(19, 4), std::string(4, '\0'));
    EXPECT_EQ(file.substr(23, 2), std::string("\x0A\0", 2));
    EXPECT_EQ(file.substr(25, 10), "HeaderText");
    EXPECT_EQ(file.substr(35, 2), std::string("\x10\0", 2));
    // magic, reserved, text, random bytes, check byte, root block, checksum
    EXPECT_EQ(file.size(), 19u + 4 + 2 + 10 + 2 + 16 + 1 + 46 + 4);
    EXPECT_EQ(file.find("doc"), std::string::npos);

    Session t;
    EXPECT_EQ(openWithPass(t, file, "secret"), 0);
    EXPECT_EQ(CBX_fileType(t), 21u);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
    // Saved again with the session's own key, the file comes back byte for byte.
    fs::path again = scratchFolder() / "again.cbs";
    ASSERT_EQ(savePath(t, again), 0);
    EXPECT_EQ(readFile(again), file);

    EXPECT_EQ(openWithPass(t, file, "wrong"), 24);
    EXPECT_EQ(openWithPass(t, file, nullptr), 23);
    EXPECT_EQ(openWithPass(t, file, ""), 23);
    for (size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        damaged[i] ^= 0x01;
        Session u;
        int32_t rc = openWithPass(u, damaged, "secret");
        if (i < 19)
            EXPECT_EQ(rc, 2) << i;
        else
            EXPECT_NE(rc, 0) << i;
    }
    for (size_t i = 43 + 10; i < file.size(); ++i) {
        std::string damaged = file;
        damaged[i] ^= 0x40;
        Session u;
        EXPECT_EQ(openWithPass(u, damaged, "secret"), 24) << i;
    }
}

TEST(StoreFile, EncipherOptionNeedsAPassPhrase)
{
    Session s;
    StoreOption opt { 3, 1, nullptr };
    StoreOptionList list { 1, &opt };
    StoreOpenParams p {};
    std::string buf(1000, '\0');
    p.flags = 8;
    p.target = buf.data();
    p.memorySize = buf.size();
    p.options = &list;
    EXPECT_EQ(CBX_save(s, &p), 23);
    // A plain save chosen explicitly also asks for the pass phrase.
    opt.value = 0;
    EXPECT_EQ(CBX_save(s, &p), 23);
}

TEST(StoreFile, FailedSaveLeavesTheOldFile)
{
    fs::path dir = scratchFolder();
    fs::path target = dir / "doc.cbs";
    writeFile(target, readFile(kGolden));
    Session s;
    bigTree(s, 200, 3000);
    int step = 1;
    for (;; ++step) {
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        int32_t rc = savePath(s, target);
        platform::files::fault::reset();
        if (rc == 0)
            break;
        SCOPED_TRACE(step);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(s.error(), 1);
        EXPECT_EQ(readFile(target), readFile(kGolden));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        ASSERT_LT(step, 100);
    }
    EXPECT_GE(step, 3);
    Session t;
    ASSERT_EQ(openPath(t, target), 0);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

TEST(StoreFile, FailedSaveOntoAttachedFileKeepsSessionReadable)
{
    fs::path target = scratchFolder() / "attached.cbs";
    std::string blob;
    {
        Session s;
        blob = bigTree(s, 50, 2000);
        ASSERT_EQ(savePath(s, target), 0);
    }
    std::string before = readFile(target);
    Session s;
    ASSERT_EQ(openPath(s, target, 32), 0);
    CBX_setUtf8(s.root(), 1002, "changed");
    for (int step = 1; step < 100; ++step) {
        platform::files::fault::failAt(step);
        int32_t rc = savePath(s, target);
        platform::files::fault::reset();
        if (rc == 0)
            break;
        EXPECT_EQ(readFile(target), before);
        EXPECT_TRUE(CBX_isStreamed(s));
        EXPECT_EQ(CBX_getValueSize(CBX_getItem(s.root(), 120, 7), 4000), blob.size());
    }
    EXPECT_TRUE(CBX_isStreamed(s));
    StoreItem* item = CBX_getItem(s.root(), 120, 7);
    std::string value = bytes(item, 4000);
    EXPECT_EQ(value.substr(1), blob.substr(1));
    EXPECT_EQ(value[0], 'h');
    Session t;
    ASSERT_EQ(openPath(t, target), 0);
    EXPECT_EQ(text(t.root(), 1002), "changed");
}

TEST(StoreFile, KilledSaveNeverLeavesAHalfFile)
{
    fs::path target = scratchFolder() / "killed.cbs";
    std::string oldBytes = readFile(kGolden);
    writeFile(target, oldBytes);
    std::string newBytes;
    {
        Session s;
        bigTree(s, 3000, 3000);
        newBytes = saveMemory(s);
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 8; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Session s;
            bigTree(s, 3000, 3000);
            for (;;)
                savePath(s, target);
        }
        usleep(2000 + rng() % 60000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::string now = readFile(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ", size " << now.size();
        Session t;
        EXPECT_EQ(openPath(t, target), 0);
        // Nothing unfinished is left beside the file after the next save; a kill between naming the
        // whole new file and its rename leaves that copy, which stays.
        EXPECT_EQ(savePath(t, target), 0);
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            if (entry.path() == target)
                continue;
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("killed.cbs.~tmp-", 0), 0u) << "round " << round << ": " << name;
            EXPECT_EQ(readFile(entry.path()), newBytes) << "round " << round << ": " << name;
            fs::remove(entry.path());
        }
    }
}

TEST(StoreFile, SubtreeSaveOntoOwnFileKeepsValuesOutsideIt)
{
    fs::path target = scratchFolder() / "subtree.cbs";
    std::string blob;
    {
        Session s;
        blob = bigTree(s, 4, 500);
        ASSERT_EQ(savePath(s, target), 0);
    }
    Session s;
    ASSERT_EQ(openPath(s, target, 32), 0);
    StoreItem* keep = CBX_getItem(s.root(), 120, 2);
    ASSERT_EQ(savePath(s, target, CBX_getItem(s.root(), 120, 0)), 0);
    std::string value = bytes(keep, 4000);
    EXPECT_EQ(value.substr(1), blob.substr(1));
    EXPECT_EQ(value[0], 'c');
}

namespace {

std::string le16s(uint16_t x)
{
    return std::string { static_cast<char>(x & 0xFF), static_cast<char>(x >> 8) };
}

std::string le32s(uint32_t x)
{
    return le16s(static_cast<uint16_t>(x)) + le16s(static_cast<uint16_t>(x >> 16));
}

// Pieces of an item's id list as a file holds them.
std::string number(uint16_t vid, uint32_t x)
{
    return le16s(vid) + le32s(x);
}
std::string name(uint16_t vid, const std::string& s)
{
    return le16s(vid) + static_cast<char>(s.size()) + s;
}
std::string group(uint16_t tid, uint16_t count)
{
    return le16s(tid) + le16s(count);
}

// An item block: size, id list with its end mark, children.
std::string itemBlock(const std::string& ids, const std::string& children = {})
{
    std::string content = ids + le16s(0) + children;
    return le32s(static_cast<uint32_t>(content.size())) + content;
}

} // namespace

// Items of one type that repeat the values of the one before are read along a faster path; items that
// differ from it in any way must read as they are, and a repeated id must still be refused.
TEST(StoreFile, ItemsThatRepeatOrVaryTheValuesOfTheirNeighbours)
{
    const std::string same = number(10000, 7) + name(2000, "ab");
    struct Case
    {
        const char* name;
        std::string odd; // id list of the fourth of 64 children; the others hold `same`
        std::vector<uint16_t> ids; // what the fourth child lists, empty when the file is damaged
    };
    const Case cases[] = {
        { "the same values", same, { 10000, 2000 } },
        { "a longer text", number(10000, 8) + name(2000, "abcdef"), { 10000, 2000 } },
        { "an empty text", number(10000, 8) + name(2000, ""), { 10000, 2000 } },
        { "one value more", same + number(10001, 9), { 10000, 2000, 10001 } },
        { "one value less", number(10000, 7), { 10000 } },
        { "other order", name(2000, "ab") + number(10000, 7), { 2000, 10000 } },
        { "another id", number(10002, 7) + name(2000, "ab"), { 10002, 2000 } },
        { "a group between the values", number(10000, 7) + group(121, 0) + name(2000, "ab"),
            { 10000, 2000 } },
        { "values after a group", same + group(121, 0) + number(10001, 9), { 10000, 2000, 10001 } },
        { "a repeated value", same + number(10000, 7), {} },
        { "a value repeated after a group", same + group(121, 0) + name(2000, "x"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enough children follow the odd one for the fast path's room check to pass there.
        std::string kids;
        for (int i = 0; i < 64; ++i)
            kids += itemBlock(i == 3 ? c.odd : same);
        const std::string file = itemBlock(group(120, 64), kids);
        Session s;
        if (c.ids.empty()) {
            EXPECT_EQ(openMemory(s, file, 16), 1);
            continue;
        }
        ASSERT_EQ(openMemory(s, file, 16), 0);
        // Twice: the second pass lists values along what the first one saw.
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < 64; ++i) {
                StoreItem* item = CBX_getItem(s.root(), 120, i);
                const std::vector<uint16_t> want = i != 3 ? std::vector<uint16_t> { 10000, 2000 } : c.ids;
                uint16_t ids[8] = {};
                ASSERT_EQ(CBX_getValueList(item, ids, 8), want.size()) << "child " << i;
                EXPECT_EQ(std::vector<uint16_t>(ids, ids + want.size()), want) << "child " << i;
                // Each value reads back as the list of that item holds it.
                const std::string& list = i != 3 ? same : c.odd;
                for (uint16_t vid : want) {
                    char buf[64] = {};
                    uint32_t n = CBX_getValue(item, vid, buf, sizeof buf);
                    const size_t at = list.find(le16s(vid));
                    ASSERT_NE(at, std::string::npos);
                    const std::string stored = vid == 2000
                        ? list.substr(at + 3, static_cast<uint8_t>(list[at + 2]))
                        : list.substr(at + 2, 4);
                    EXPECT_EQ(std::string(buf, n), stored) << "child " << i << ", vid " << vid;
                }
            }
        }
        // Every cut of the file fails cleanly.
        if (&c == &cases[0])
            for (size_t cut = 0; cut < file.size(); ++cut) {
                Session t;
                EXPECT_EQ(openMemory(t, file.substr(0, cut), 16), 1) << cut;
            }
    }
    // A text length in the last child that runs past the end of the file is refused without reading
    // beyond it (which sanitizer builds would show).
    const std::string textFirst = name(2000, "ab") + number(10000, 7);
    std::string kids;
    for (int i = 0; i < 64; ++i)
        kids += itemBlock(textFirst);
    for (uint8_t length : { 3, 0x40, 0xFF }) {
        SCOPED_TRACE(int(length));
        std::string file = itemBlock(group(120, 64), kids);
        file[file.size() - 11] = static_cast<char>(length); // before "ab", the number and the end mark
        Session s;
        EXPECT_EQ(openMemory(s, file, 16), 1);
    }
}

// A value list is remembered for the next item of its type as exactly the values listed: the
// caller's slot after them is not taken in.
TEST(StoreFile, AValueListRemembersExactlyTheValuesListed)
{
    const std::string values = number(10000, 7) + name(2000, "ab");
    const std::string file = itemBlock(group(120, 2), itemBlock(values) + itemBlock(values));
    Session s;
    ASSERT_EQ(openMemory(s, file, 16), 0);
    uint16_t ids[3] = { 0, 0, 10001 };
    ASSERT_EQ(CBX_getValueList(CBX_getItem(s.root(), 120, 0), ids, 3), 2u);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 3), (std::vector<uint16_t> { 10000, 2000, 10001 }));
    const calbrin::ValueShape& shape = s.get()->listShapes[120 % calbrin::ValueShape::kSlots];
    EXPECT_EQ(shape.tid, 120);
    ASSERT_EQ(shape.count, 2);
    EXPECT_EQ(shape.ids[0], 10000);
    EXPECT_EQ(shape.ids[1], 2000);
    uint16_t next[2] = {};
    ASSERT_EQ(CBX_getValueList(CBX_getItem(s.root(), 120, 1), next, 2), 2u);
    EXPECT_EQ(std::vector<uint16_t>(next, next + 2), (std::vector<uint16_t> { 10000, 2000 }));
}

// A file of a megabyte and more opened into memory is read in place from the file cache: its values
// stay what they were when the file is replaced, deleted or cut short behind the session (the session
// then holds a copy), and changing them in memory leaves the file alone. Smaller files and
// enciphered ones are copied.
TEST(StoreFile, LargeFilesOpenedIntoMemoryKeepTheirValues)
{
    const fs::path folder = scratchFolder();
    struct Case
    {
        const char* name;
        int items;
        std::function<void(const fs::path&)> afterOpen;
        bool cut; // values past the cut read as zero bytes
    };
    const Case cases[] = {
        { "nothing happens", 64, [](const fs::path&) {}, false },
        { "replaced by a save", 64,
            [](const fs::path& file) {
                Session other;
                bigTree(other, 3, 50);
                ASSERT_EQ(savePath(other, file), 0);
            },
            false },
        { "deleted", 64, [](const fs::path& file) { fs::remove(file); }, false },
        { "cut short", 64, [](const fs::path& file) { fs::resize_file(file, 4096); }, false },
        { "small file cut short", 4, [](const fs::path& file) { fs::resize_file(file, 100); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "large.cbs";
        Session source;
        const std::string blob = bigTree(source, c.items, 20000);
        ASSERT_EQ(savePath(source, file), 0);
        Session s;
        ASSERT_EQ(openPath(s, file), 0);
        EXPECT_FALSE(CBX_isStreamed(s));
        c.afterOpen(file);
        // Past a cut the values read as zero bytes, or not at all where their item's list was lost;
        // reading them ends nothing.
        std::string value(blob.size(), '\0');
        int intact = 0;
        for (int i = 0; i < c.items; ++i) {
            StoreItem* item = CBX_getItem(s.root(), 120, i);
            const uint32_t size = CBX_getValue(item, 4000, value.data(), static_cast<uint32_t>(value.size()));
            std::string expected = blob;
            expected[0] = static_cast<char>('a' + i % 26);
            if (size == blob.size() && value == expected)
                ++intact;
            else
                EXPECT_TRUE(c.cut) << "item " << i << " changed";
        }
        if (c.cut) {
            EXPECT_LT(intact, 5);
        } else {
            EXPECT_EQ(intact, c.items);
            EXPECT_EQ(CBX_getRootHash(s), CBX_getRootHash(source));
        }
    }
    // A change in memory is the session's own.
    const fs::path file = folder / "written.cbs";
    Session source;
    bigTree(source, 64, 20000);
    ASSERT_EQ(savePath(source, file), 0);
    const std::string bytes = readFile(file);
    Session s;
    ASSERT_EQ(openPath(s, file), 0);
    StoreValue* value = CBX_valueHandle(CBX_getItem(s.root(), 120, 7), 4000);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(CBX_writeValue(s, value, 10, "changed", 7), 0);
    char back[7] = {};
    ASSERT_EQ(CBX_readValue(s, value, 10, back, 7), 0);
    EXPECT_EQ(std::string(back, 7), "changed");
    EXPECT_EQ(readFile(file), bytes);
}

// A mapped file keeps the bytes it had when it was mapped, however the file changes later, whether it
// was wholly in the file cache (its pages mapped as they are read) or had to be read in (dropped from
// the cache first); a file that cannot be held so is not mapped. A bus error anywhere else still ends
// the process.
TEST(StoreFile, MappedFilesKeepTheirBytes)
{
    const fs::path folder = scratchFolder();
    const std::pair<const char*, std::function<void(const fs::path&)>> changes[] = {
        { "cut short", [](const fs::path& file) { fs::resize_file(file, 4096); } },
        { "emptied", [](const fs::path& file) { fs::resize_file(file, 0); } },
        { "rewritten in place",
            [](const fs::path& file) {
                const int fd = ::open(file.c_str(), O_WRONLY);
                ASSERT_EQ(::pwrite(fd, "zzzz", 4, 4096 + 7), 4);
                ::close(fd);
            } },
        { "written anew", [](const fs::path& file) { writeFile(file, std::string(3 * 4096, 'n')); } },
    };
    const std::string bytes(3 * 4096 - 100, 'x');
    for (const bool dropped : { false, true }) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(testing::Message() << name << (dropped ? ", dropped from the cache" : ", cached"));
            const fs::path file = folder / "pages.bin";
            writeFile(file, bytes);
            const int fd = ::open(file.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            if (dropped) {
                ASSERT_EQ(::fdatasync(fd), 0);
                ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
            }
            uint8_t* mapped = calbrin::mapFile(fd, bytes.size());
            ::close(fd);
            ASSERT_NE(mapped, nullptr);
            change(file);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped), bytes.size()), bytes);
            calbrin::unmapFile(mapped, bytes.size());
        }
    }

    const fs::path file = folder / "held.bin";
    writeFile(file, bytes);
    const int reader = ::open(file.c_str(), O_RDONLY);
    int pipeEnds[2] = { -1, -1 };
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_EQ(calbrin::mapFile(reader, bytes.size() + 1), nullptr) << "longer than the file";
    EXPECT_EQ(calbrin::mapFile(reader, 0), nullptr);
    EXPECT_EQ(calbrin::mapFile(-1, 4096), nullptr);
    EXPECT_EQ(calbrin::mapFile(pipeEnds[0], 4096), nullptr) << "no regular file";
    const int writer = ::open(file.c_str(), O_WRONLY);
    EXPECT_EQ(calbrin::mapFile(reader, bytes.size()), nullptr) << "open for writing";
    ::close(writer);
    uint8_t* mapped = calbrin::mapFile(reader, bytes.size());
    EXPECT_NE(mapped, nullptr);
    calbrin::unmapFile(mapped, bytes.size());
    ::close(reader);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    EXPECT_EXIT(
        {
            // the default action, not a handler the sanitizer build installs and ends with an exit
            std::signal(SIGBUS, SIG_DFL);
            const fs::path other = scratchFolder() / "other.bin";
            writeFile(other, std::string(2 * 4096, 'y'));
            const int ofd = ::open(other.c_str(), O_RDONLY);
            uint8_t* held = calbrin::mapFile(ofd, 4096);
            auto* plain
                = static_cast<volatile char*>(::mmap(nullptr, 2 * 4096, PROT_READ, MAP_PRIVATE, ofd, 0));
            fs::resize_file(other, 10);
            std::exit(held && held[1] == 'y' && plain[4096 + 1] == 'y' ? 0 : 1);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

// An enciphered file is deciphered a piece at a time as it is read into memory: raw data blocks that
// run across the pieces, or lie wholly past the first, read back byte for byte, from a file and from
// memory.
TEST(StoreFile, LargeEncipheredFilesReadBackWhole)
{
    // Bytes that do not pack smaller, so that the file is as large as its values.
    auto pattern = [](uint32_t size, uint32_t k) {
        std::mt19937 random(1000 + k);
        std::string v(size, '\0');
        for (char& b : v)
            b = static_cast<char>(random() >> 24);
        return v;
    };
    struct Case
    {
        const char* name;
        uint32_t values;
        uint32_t size;
    };
    const Case cases[] = {
        { "just under a piece", 1, 512 * 1024 - 200 },
        { "just over a piece", 1, 512 * 1024 + 1 },
        { "over two pieces", 1, 1300 * 1024 },
        { "several across the pieces", 5, 300 * 1024 + 13 },
    };
    const fs::path file = scratchFolder() / "large-secret.cbs";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session source;
        ASSERT_EQ(CBX_appendItems(source.root(), 120, c.values), 0);
        for (uint32_t k = 0; k < c.values; ++k) {
            const std::string v = pattern(c.size, k);
            StoreDataDescriptor d {};
            d.flags = 8;
            d.size = c.size;
            d.data = v.data();
            ASSERT_EQ(CBX_insertData(CBX_getItem(source.root(), 120, k), &d, 0), 0);
        }
        StoreOpenParams sp = pathParams(file);
        sp.options = passOptions("secret", true);
        ASSERT_EQ(CBX_save(source, &sp), 0);
        const std::string bytes = readFile(file);
        ASSERT_GT(bytes.size(), uint64_t(c.values) * c.size);
        for (bool fromMemory : { false, true }) {
            SCOPED_TRACE(fromMemory ? "from memory" : "from the file");
            Session s;
            if (fromMemory) {
                ASSERT_EQ(openWithPass(s, bytes, "secret"), 0);
            } else {
                StoreOpenParams op = pathParams(file);
                op.options = passOptions("secret", false);
                ASSERT_EQ(CBX_open(s, &op), 0);
            }
            EXPECT_FALSE(CBX_isStreamed(s));
            ASSERT_EQ(CBX_getItemCount(s.root(), 120), c.values);
            std::string value(c.size, '\0');
            for (uint32_t k = 0; k < c.values; ++k) {
                StoreItem* item = CBX_getItem(s.root(), 120, k);
                ASSERT_EQ(CBX_getValue(item, 1063, value.data(), c.size), c.size) << k;
                EXPECT_TRUE(value == pattern(c.size, k)) << "value " << k << " differs";
            }
            EXPECT_EQ(CBX_getRootHash(s), CBX_getRootHash(source));
        }
    }
}
