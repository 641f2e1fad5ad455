// Memory-mapped files: views, alignment, bookkeeping, closing, and reads past a truncated file
// turned into a failure by the guard.
#include "vork/sys/mapped_file.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

using vork::MemoryMappedFile;

namespace {

class MappedFile : public ::testing::Test
{
protected:
    std::filesystem::path dir = qor::testing::scratchFolder();

    // Byte i of the file is the letter 'a' + i % 26, so a test can work out what belongs at an
    // offset without keeping a copy. Size 0 gives an empty file.
    vork::String makeFile(const char* name, std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        qor::testing::writeFile(dir / name, bytes);
        return vork::fromNativePath(dir / name);
    }

    // Returns the message of an E, or of a type derived from it, and "<nothing>" when f ends
    // normally. An exception of another type passes through and fails the test, so the comparison
    // checks type and text together.
    template <class E> static std::string thrown(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const E& e) {
            return e.what();
        }
        return "<nothing>";
    }
};

// The work given to guardMappedRead(), which takes a plain function and a context pointer; the
// range and the result therefore travel in this struct.
struct Sum
{
    const std::uint8_t* data;
    std::size_t size;
    std::uint64_t total = 0;
    // The context must point to a Sum. Every byte of the range is read, so a page that has lost
    // its file content is bound to be touched.
    static void run(void* context)
    {
        auto* s = static_cast<Sum*>(context);
        for (std::size_t i = 0; i < s->size; ++i)
            s->total += s->data[i];
    }
};

} // namespace

TEST_F(MappedFile, ViewsShowTheFileAtAlignedOffsets)
{
    // 3 * 65536 + 100 = 196708 bytes: the end of the file lies on no granule boundary, so the last
    // part is a short one.
    const std::size_t size = 3 * MemoryMappedFile::allocationGranularity() + 100;
    MemoryMappedFile file(makeFile("data.bin", size));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), size);
    const std::uint64_t g = MemoryMappedFile::allocationGranularity();
    EXPECT_EQ(g, 65536u);
    // Rounds down to a multiple of 65536: 65537 gives 65536, and 65535 gives 0.
    EXPECT_EQ(file.alignDown(g + 1), g);
    EXPECT_EQ(file.alignDown(g - 1), 0u);

    // Length 0 stands for everything from the offset to the end of the file. The last byte, at
    // 196707, is readable and must be 'r', since 196707 % 26 is 17.
    auto* whole = static_cast<const char*>(file.map(0, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole[size - 1], char('a' + (size - 1) % 26));
    // Overlaps the first view but counts as a view of its own.
    auto* second = static_cast<const char*>(file.map(g, 10));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::memcmp(second, whole + g, 10), 0);
    EXPECT_EQ(file.viewCount(), 2u);

    // A range outside the file gives null, whereas a misaligned offset throws, so callers have to
    // deal with both.
    EXPECT_EQ(file.map(0, size + 1), nullptr) << "beyond the end";
    EXPECT_EQ(file.map(4 * g, 1), nullptr) << "offset beyond the end";
    EXPECT_EQ(thrown<vork::InternalException>([&] { file.map(g + 1, 10); }),
        "MemoryMappedFile::map: Invalid offset alignment");

    // The third argument asks for a view that may be written to. The change stays in this view's
    // private copy, so the first view still shows 'a'.
    auto* copy = static_cast<char*>(file.map(0, 16, 1));
    ASSERT_NE(copy, nullptr);
    copy[0] = 'Z';
    EXPECT_EQ(whole[0], 'a') << "a copy-on-write view leaves the file alone";

    file.unmap(const_cast<char*>(second));
    // Of the three views made, whole and copy are left; the refused map() calls added nothing to
    // the count.
    EXPECT_EQ(file.viewCount(), 2u);
    // An address map() never returned. Refusing it must leave the other views and their count as
    // they were.
    int local = 0;
    EXPECT_EQ(thrown<vork::InternalException>([&] { file.unmap(&local); }), "Address is not mapped");
    EXPECT_EQ(file.viewCount(), 2u);
    file.unmapAll();
    EXPECT_EQ(file.viewCount(), 0u);
}

TEST_F(MappedFile, EmptyMissingAndClosedFiles)
{
    MemoryMappedFile empty(makeFile("empty.bin", 0));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_EQ(empty.size(), 0u);
    // An empty file opens normally, and only mapping it is refused, with an exception and not with
    // null.
    EXPECT_EQ(thrown<vork::Exception>([&] { empty.map(0, 1); }), "MemoryMappedFile::map: File is zero size");

    EXPECT_THROW(MemoryMappedFile(vork::fromNativePath(dir / "missing.bin")), vork::WinApiException);
    EXPECT_THROW(MemoryMappedFile(vork::fromNativePath(dir)), vork::WinApiException)
        << "a folder cannot be mapped";

    MemoryMappedFile file(makeFile("small.bin", 10));
    // Leaves a view open on purpose, so that close() has one to drop and the count of 0 below
    // means something.
    ASSERT_NE(file.map(0, 10), nullptr);
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(file.viewCount(), 0u);
    EXPECT_EQ(
        thrown<vork::InternalException>([&] { file.map(0, 1); }), "MemoryMappedFile::map: File is not open");
    EXPECT_EQ(
        thrown<vork::InternalException>([&] { file.init(); }), "MemoryMappedFile::init: File is not open");
}

// Only a regular file maps: a device is refused already when it is opened (Win32 code 87).
TEST_F(MappedFile, ADeviceIsNoFileToMap)
{
    try {
        // Opening /dev/null for reading succeeds on Linux, so the refusal has to come from a test
        // of the file's kind.
        MemoryMappedFile device(vork::String("/dev/null"));
        ADD_FAILURE() << "mapped";
    } catch (const vork::WinApiException& e) {
        EXPECT_EQ(e.code(), 87u);
        EXPECT_NE(std::string(e.what()).find("Failed to open file"), std::string::npos) << e.what();
    }
}

TEST_F(MappedFile, ASecondInitIsRefused)
{
    MemoryMappedFile file(makeFile("twice.bin", 10));
    // The constructor has already made the mapping, so this first explicit call is in fact the
    // second.
    EXPECT_EQ(thrown<vork::InternalException>([&] { file.init(); }),
        "MemoryMappedFile::init: Mapping already open");
}

TEST_F(MappedFile, ReadingPastATruncatedFileFailsInsteadOfCrashing)
{
    const std::size_t size = 4 * MemoryMappedFile::allocationGranularity();
    vork::String path = makeFile("shrinking.bin", size);
    MemoryMappedFile file(path);
    auto* view = static_cast<const std::uint8_t*>(file.map(0, size));
    ASSERT_NE(view, nullptr);
    Sum before { view, size };
    EXPECT_TRUE(vork::guardMappedRead(view, size, &Sum::run, &before));
    EXPECT_GT(before.total, 0u);

    // The view keeps its 262144 bytes of address space, but only the page holding the first 100
    // bytes still has file content. Touching a later page raises SIGBUS.
    ASSERT_EQ(::truncate(vork::nativePath(path).c_str(), 100), 0);
    Sum after { view, size };
    EXPECT_FALSE(vork::guardMappedRead(view, size, &Sum::run, &after));
    // The 100 bytes that remain can still be read through the same view, so the failure before
    // must not have spoilt the view or the guard.
    Sum head { view, 100 };
    EXPECT_TRUE(vork::guardMappedRead(view, 100, &Sum::run, &head)) << "the guard works again afterwards";
}

// A bus error outside the guarded range is not the guard's to turn into a failure: it still ends
// the process; the guard over the right range works on afterwards.
TEST_F(MappedFile, ABusErrorOutsideTheGuardStillEndsTheProcess)
{
    const std::size_t size = 4 * MemoryMappedFile::allocationGranularity();
    vork::String path = makeFile("cut.bin", size);
    MemoryMappedFile file(path);
    auto* view = static_cast<const std::uint8_t*>(file.map(0, size));
    ASSERT_NE(view, nullptr);
    Sum whole { view, size };
    EXPECT_TRUE(vork::guardMappedRead(view, size, &Sum::run, &whole));
    ASSERT_EQ(::truncate(vork::nativePath(path).c_str(), 100), 0);
    // The guard is told of 100 bytes while the sum runs over the whole view. The fault comes at
    // the first page without content, beyond the guarded range.
    const auto readPastTheGuard = [view, size] {
        Sum past { view, size };
        vork::guardMappedRead(view, 100, &Sum::run, &past);
    };
    // The statement runs in a child process, so its death leaves this process and its view usable
    // for the checks that follow.
    EXPECT_DEATH(readPastTheGuard(), "");
    Sum head { view, 100 };
    EXPECT_TRUE(vork::guardMappedRead(view, 100, &Sum::run, &head));
    Sum past { view, size };
    EXPECT_FALSE(vork::guardMappedRead(view, size, &Sum::run, &past));
}

namespace {

// A type that a signal handler may write to. 0 means that no handler ran; the two handlers below
// store 1 and 2, so the exit code tells which one was called.
volatile sig_atomic_t earlierHandlerRan = 0;

void plainBusHandler(int)
{
    earlierHandlerRan = 1;
}

void infoBusHandler(int, siginfo_t*, void*)
{
    earlierHandlerRan = 2;
}

} // namespace

// A bus error that is not the guard's goes to the handler installed before the guard's own, as that
// handler would have had it; an ignored one stays ignored.
TEST_F(MappedFile, ForeignBusErrorsGoToTheEarlierHandler)
{
    const vork::String path = makeFile("guarded.bin", MemoryMappedFile::allocationGranularity());
    struct Case
    {
        const char* name;
        void (*plain)(int); // with info null
        void (*info)(int, siginfo_t*, void*);
        int exitCode;
    };
    // The exit code is 10 plus the handler's number: 11 for the plain one, 12 for the one with
    // information, 10 when the signal was ignored and nothing ran.
    const Case cases[] = {
        { "plain handler", plainBusHandler, nullptr, 11 },
        { "handler taking the signal's information", nullptr, infoBusHandler, 12 },
        { "ignored", SIG_IGN, nullptr, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs only in the child that EXPECT_EXIT starts, so the replaced signal handler and the
        // exit do not affect the test process.
        const auto child = [&] {
            struct sigaction earlier
            {
            };
            sigemptyset(&earlier.sa_mask);
            // The two handler fields may share storage, so only one is set, and SA_SIGINFO tells
            // the system which form to call.
            if (c.info) {
                earlier.sa_sigaction = c.info;
                earlier.sa_flags = SA_SIGINFO;
            } else {
                earlier.sa_handler = c.plain;
            }
            // Must come before the guarded read, so that this handler is the earlier one of the
            // two.
            sigaction(SIGBUS, &earlier, nullptr);
            MemoryMappedFile file(path);
            const void* view = file.map(0, 0);
            Sum sum { static_cast<const std::uint8_t*>(view), 16 };
            // Code 1 matches no row, so a failed mapping or read cannot be mistaken for the
            // ignored signal.
            if (!view || !vork::guardMappedRead(view, 16, &Sum::run, &sum))
                std::_Exit(1);
            ::raise(SIGBUS);
            // Reached only if raise() returns. Had the default action been taken, the signal would
            // have ended the child, and that does not count as an exit with a code.
            std::_Exit(10 + earlierHandlerRan);
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(c.exitCode), "");
    }
}

TEST(InPageErrorFilter, OnlyInPageErrorsInsideTheRange)
{
    char buffer[16];
    // The filter is called directly with made-up faults; nothing is read, and the buffer only
    // lends its addresses. Offsets 0 to 15 are inside, 16 is not. The address before the buffer is
    // worked out as an integer because C++ does not define a pointer to before an array.
    const struct
    {
        const char* name;
        std::uint32_t code;
        const void* address;
        bool handled;
    } cases[] = {
        { "first byte", vork::statusInPageError, buffer, true },
        { "last byte", vork::statusInPageError, buffer + 15, true },
        { "one past the end", vork::statusInPageError, buffer + 16, false },
        { "one before", vork::statusInPageError,
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(buffer) - 1), false },
        { "access violation inside", vork::statusAccessViolation, buffer + 3, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::inPageErrorFilter(buffer, sizeof buffer, c.code, c.address), c.handled);
    }
}
