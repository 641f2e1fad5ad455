// Tests of the file-backed store and the simulated memory regions.
#include "simrunner/memory_file.h"
#include "simrunner/sim_memory.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

using simrunner::SimMemory;
using simrunner::SimMemoryFile;

namespace {

// Offsets and file sizes below are counted in this unit, which is also the size of one block of
// the store: block n covers n * MiB up to (n + 1) * MiB - 1.
constexpr std::uint32_t MiB = 0x100000;

// The buffer starts as 0x5A, a value that neither erased region (0xFF or 0x00) holds, so a byte
// that read() fails to fill shows up as a mismatch instead of passing for erased.
std::vector<std::uint8_t> readFile(SimMemoryFile& file, std::uint32_t offset, std::uint32_t length)
{
    std::vector<std::uint8_t> bytes(length, 0x5A);
    file.read(offset, bytes.data(), length);
    return bytes;
}

// An empty vector gives true, so a caller has to pass a range with bytes in it for the check to
// mean anything.
bool allAre(const std::vector<std::uint8_t>& bytes, std::uint8_t value)
{
    for (std::uint8_t b : bytes)
        if (b != value)
            return false;
    return true;
}

// The text of the runtime error an action throws, or "" when it throws none.
template <class F> std::string errorOf(F&& action)
{
    // Only runtime errors are turned into text. An exception of another kind leaves this helper
    // and fails the test that called it.
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// The armed fault belongs to no store object, so it would outlive a test that returns early from
// an ASSERT. Clearing it in a destructor keeps it from reaching the next test.
struct FaultReset
{
    ~FaultReset() { simrunner::memory_fault::reset(); }
};

} // namespace

TEST(MemoryFile, OpensWholeBlocksThatReadErasedWithoutFileSpace)
{
    SimMemoryFile file;
    // 16777217 is 16 MiB plus one byte, which rounds up to 17 blocks: 17 * 1048576 = 17825792.
    file.open(16777217, 0xFF);
    EXPECT_EQ(file.size(), 17825792u);
    EXPECT_EQ(file.fileSize(), 0u);
    EXPECT_TRUE(allAre(readFile(file, 0, 16), 0xFF));
    // These 16 bytes lie half in block 15 and half in block 16, so the read has to be split even
    // though neither block is stored.
    EXPECT_TRUE(allAre(readFile(file, 16 * MiB - 8, 16), 0xFF));
    EXPECT_TRUE(allAre(readFile(file, 17 * MiB - 3, 3), 0xFF));
    // Checked again after the reads: reading an unstored block must not store it.
    EXPECT_EQ(file.fileSize(), 0u);
}

TEST(MemoryFile, AWriteAcrossABlockEndStoresBothBlocksInOrder)
{
    SimMemoryFile file;
    file.open(4 * MiB, 0xFF);
    const std::uint8_t data[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    // Bytes 1 to 5 end block 1 and bytes 6 to 10 begin block 2.
    file.write(2 * MiB - 5, data, 10);
    // A block's place in the file follows the order in which blocks are first stored, not its
    // number: block 1 is at 0, block 2 right after it, and the untouched blocks have no place.
    EXPECT_EQ(file.blockPosition(0), SimMemoryFile::kNotStored);
    EXPECT_EQ(file.blockPosition(1), 0u);
    EXPECT_EQ(file.blockPosition(2), MiB);
    EXPECT_EQ(file.blockPosition(3), SimMemoryFile::kNotStored);
    EXPECT_EQ(file.fileSize(), 2u * MiB);
    EXPECT_EQ(readFile(file, 2 * MiB - 5, 10), std::vector<std::uint8_t>(data, data + 10));
    // The rest of both blocks, before and after the ten bytes, must read as erased, because a
    // block is stored whole even when only five of its bytes are written.
    EXPECT_TRUE(allAre(readFile(file, MiB, MiB - 5), 0xFF));
    EXPECT_TRUE(allAre(readFile(file, 2 * MiB + 5, MiB - 5), 0xFF));

    // A later write to block 0 goes after them in the file.
    file.write(0, data, 1);
    EXPECT_EQ(file.blockPosition(0), 2 * MiB);
}

TEST(MemoryFile, FillsStoreBlocksOnlyForValuesOtherThanErased)
{
    SimMemoryFile file;
    file.open(3 * MiB, 0x00);
    // The range runs from byte 100 to 2 MiB + 99 and touches all three blocks, yet none is stored,
    // since unstored blocks already read as 0x00.
    file.fill(100, 0x00, 2 * MiB);
    EXPECT_EQ(file.fileSize(), 0u);

    // The fill begins at byte 10 of block 1 and covers bytes 10 to 29 of it. Block 1 is the first
    // one stored and so gets position 0.
    file.fill(MiB + 10, 0xA5, 20);
    EXPECT_EQ(file.fileSize(), MiB);
    EXPECT_EQ(file.blockPosition(1), 0u);
    const auto block = readFile(file, MiB, MiB);
    // ASSERT stops at the first wrong byte. EXPECT could print up to a million failures here.
    for (std::uint32_t i = 0; i < MiB; ++i)
        ASSERT_EQ(block[i], (i >= 10 && i < 30) ? 0xA5 : 0x00) << i;

    // The erased value over a stored block is written like any other.
    file.fill(MiB + 15, 0x00, 2);
    // Read from byte 14 of the block: 14 and 17 keep 0xA5, while 15 and 16 were overwritten with
    // zero. Skipping the fill because its value is the erased one would leave four times 0xA5.
    EXPECT_EQ(readFile(file, MiB + 14, 4), (std::vector<std::uint8_t> { 0xA5, 0, 0, 0xA5 }));
}

TEST(MemoryFile, ReopeningLargerStartsErasedAgain)
{
    SimMemoryFile file;
    file.open(2 * MiB, 0xFF);
    const std::uint8_t byte = 7;
    file.write(5, &byte, 1);
    file.close();
    EXPECT_EQ(file.size(), 0u);
    EXPECT_FALSE(file.isOpen());
    file.open(3 * MiB, 0xFF);
    EXPECT_EQ(file.fileSize(), 0u);
    // The range includes byte 5, which held 7 before the close, as well as the block that the
    // smaller store did not have.
    EXPECT_TRUE(allAre(readFile(file, 0, 3 * MiB), 0xFF));
}

TEST(MemoryFile, LengthZeroTouchesNoFile)
{
    // Declared before the store, so it is destroyed after it.
    FaultReset reset;
    SimMemoryFile file;
    file.open(2 * MiB, 0xFF);
    // The very next file access would fail, so a call that returns without an error has made none.
    // The fill uses 3, which is not the erased value, so only its length keeps it from storing a
    // block.
    simrunner::memory_fault::failAt(1);
    std::uint8_t byte = 0;
    EXPECT_NO_THROW(file.read(MiB, &byte, 0));
    EXPECT_NO_THROW(file.write(MiB, &byte, 0));
    EXPECT_NO_THROW(file.fill(MiB, 3, 0));
    EXPECT_EQ(file.fileSize(), 0u);
}

TEST(MemoryFile, MatchesAByteArrayOverRandomOperations)
{
    // Independent model: a plain array of the region's bytes.
    constexpr std::uint32_t size = 5 * MiB;
    std::vector<std::uint8_t> model(size, 0xFF);
    SimMemoryFile file;
    file.open(size, 0xFF);
    // The fixed seed repeats the same sequence on each run, so a failing round can be run again.
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::uint32_t> offsets(0, size - 1);
    for (int round = 0; round < 300; ++round) {
        const std::uint32_t offset = offsets(random);
        // Lengths go from 0 to 2 MiB - 1 and are clipped at the end of the region. A long one
        // starting at the last byte of a block covers that byte, the whole next block and part of
        // a third.
        const std::uint32_t length = std::min<std::uint32_t>(size - offset, random() % (2 * MiB));
        SCOPED_TRACE(
            ::testing::Message() << "round " << round << " offset " << offset << " length " << length);
        switch (random() % 3) {
        case 0: {
            std::vector<std::uint8_t> data(length);
            for (auto& b : data)
                b = static_cast<std::uint8_t>(random());
            file.write(offset, data.data(), length);
            std::copy(data.begin(), data.end(), model.begin() + offset);
            break;
        }
        case 1: {
            // About half of the fills use the erased value, so both the fills that leave unstored
            // blocks alone and those that overwrite stored ones take part.
            const auto value = static_cast<std::uint8_t>(random() % 2 ? 0xFF : random());
            file.fill(offset, value, length);
            std::fill_n(model.begin() + offset, length, value);
            break;
        }
        default:
            // The temporary vector lives until the end of the full expression, so its iterator
            // stays valid throughout the comparison.
            ASSERT_TRUE(std::equal(model.begin() + offset, model.begin() + offset + length,
                readFile(file, offset, length).begin()));
        }
    }
    // Compares the whole region once more, since the last writes and fills may not have been
    // covered by a read round.
    EXPECT_TRUE(std::equal(model.begin(), model.end(), readFile(file, 0, size).begin()));
}

TEST(MemoryFile, FailedFileAccessIsAnError)
{
    FaultReset reset;
    SimMemoryFile file;
    file.open(2 * MiB, 0xFF);
    const std::uint8_t data[4] = { 1, 2, 3, 4 };
    // The first write of a new block stores it (erased) before the data goes in: fail each step.
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        // Step 1 fails while the erased block is stored, step 2 while the data goes in. Step 2
        // only works if the first failure left the block unstored: otherwise the write would need
        // one access and would not fail.
        simrunner::memory_fault::failAt(step);
        EXPECT_NE(
            errorOf([&] { file.write(MiB, data, 4); }).find("SimMemoryFile write failed"), std::string::npos);
    }
    simrunner::memory_fault::reset();
    file.write(MiB, data, 4);
    simrunner::memory_fault::failAt(1);
    std::uint8_t back[4] = {};
    EXPECT_NE(errorOf([&] { file.read(MiB, back, 4); }).find("SimMemoryFile read failed"), std::string::npos);
    // The block is stored by now and 9 is not the erased value, so this fill has to access the
    // file.
    simrunner::memory_fault::failAt(1);
    EXPECT_NE(errorOf([&] { file.fill(MiB, 9, 4); }).find("SimMemoryFile write failed"), std::string::npos);
    simrunner::memory_fault::reset();
    // The failed fill must not have changed the bytes written before it.
    file.read(MiB, back, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), std::vector<std::uint8_t>(data, data + 4));
}

TEST(MemoryFile, TheFileIsUnlinkedAndClosedWithTheStore)
{
    const int descriptors = qor::testing::openDescriptorCount();
    // TMPDIR has to be set for this test, as a path cannot be built from a null pointer.
    const std::filesystem::path temp = std::getenv("TMPDIR");
    {
        // The inner scope ends the store's life before the descriptors are counted again.
        SimMemoryFile file;
        file.open(MiB, 0xFF);
        EXPECT_EQ(qor::testing::openDescriptorCount(), descriptors + 1);
        // The store is still open here and holds one descriptor, but no name starting with "orpin"
        // may be left in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(temp))
            EXPECT_NE(entry.path().filename().string().rfind("orpin", 0), 0u) << entry.path();
    }
    EXPECT_EQ(qor::testing::openDescriptorCount(), descriptors);
}

TEST(SimMemory, AllocationChoosesMemoryOrFile)
{
    struct Case
    {
        const char* name;
        std::uint32_t size;
        std::uint8_t erased;
        std::uint64_t expectedSize;
        bool inMemory;
    };
    // The limit is 16 MiB: that size stays in memory, and one byte more goes to a file and is
    // rounded up to whole blocks. A region in memory keeps its exact size, as 0x8000 shows, and
    // size 0 is not held in memory.
    const Case cases[] = {
        { "16 MiB in memory", 0x1000000, 0xFF, 0x1000000, true },
        { "256 MiB in a file", 0x10000000, 0xFF, 0x10000000, false },
        { "just over 16 MiB rounds to 17 MiB", 0x1000001, 0xFF, 17825792, false },
        { "FRAM-sized, zero", 0x8000, 0x00, 0x8000, true },
        { "nothing", 0, 0xFF, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMemory memory;
        memory.allocate(c.size, c.erased);
        EXPECT_EQ(memory.size(), c.expectedSize);
        EXPECT_EQ(memory.heldInMemory(), c.inMemory);
        // With size 0 the offset below, expectedSize - 2048, would wrap around.
        if (c.size == 0)
            continue;
        std::vector<std::uint8_t> bytes(2048, 0x11);
        // Reads the last 2048 bytes of the rounded size, so the rounding must give bytes that can
        // be used and not just a larger number.
        memory.read(static_cast<std::uint32_t>(c.expectedSize - 2048), bytes.data(), 2048);
        EXPECT_TRUE(allAre(bytes, c.erased));
        if (c.inMemory) {
            EXPECT_EQ(memory.pointer()[0], c.erased);
        } else {
            EXPECT_EQ(errorOf([&] { memory.pointer(); }),
                "File based NAND simulation does not allow pointer access");
        }
    }
}

TEST(SimMemory, ErasedValuesByRegion)
{
    EXPECT_EQ(SimMemory::erasedValueFor(0), 0xFF);
    EXPECT_EQ(SimMemory::erasedValueFor(1), 0xFF);
    EXPECT_EQ(SimMemory::erasedValueFor(2), 0x00);
    EXPECT_EQ(SimMemory::erasedValueFor(3), 0x00);
    EXPECT_EQ(SimMemory::erasedValueFor(4), 0xFF);
    // 77 stands for a number without a rule of its own and gets 0xFF, as regions 0, 1 and 4 do.
    EXPECT_EQ(SimMemory::erasedValueFor(77), 0xFF);
}

TEST(SimMemory, NeverShrinksAndGrowingDropsTheContents)
{
    SimMemory memory;
    memory.allocate(0x8000, 0x00);
    const std::uint8_t byte = 0x42;
    memory.write(10, &byte, 1);
    std::uint8_t* before = memory.pointer();
    // Neither the same size nor a smaller one may touch the region. The 0xFF passed here is
    // ignored too: byte 11 still reads 0x00 below.
    memory.allocate(0x8000, 0xFF);
    memory.allocate(0x100, 0xFF);
    EXPECT_EQ(memory.size(), 0x8000u);
    EXPECT_EQ(memory.pointer(), before);
    EXPECT_EQ(memory.pointer()[10], 0x42);
    EXPECT_EQ(memory.pointer()[11], 0x00);

    // Growing replaces the contents, so the 0x42 at offset 10 must be gone along with the old
    // size.
    memory.allocate(0x10000, 0x00);
    EXPECT_EQ(memory.size(), 0x10000u);
    std::vector<std::uint8_t> all(0x10000, 1);
    memory.read(0, all.data(), 0x10000);
    EXPECT_TRUE(allAre(all, 0x00));
}

TEST(SimMemory, BoundsAreCheckedBeforeAnythingChanges)
{
    struct Case
    {
        const char* name;
        char operation; // r, w or s
        std::uint32_t offset;
        std::uint32_t length;
        const char* error;
    };
    constexpr std::uint32_t size = 0x1000;
    // With size 0x1000, offset 0xFFC takes four bytes but not five. Length 0 is accepted at offset
    // 0x1000 and refused at 0x1001. In the last case 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits,
    // which would look like a place inside the region, so the check must not rely on a 32-bit sum.
    const Case cases[] = {
        { "write of the last four bytes", 'w', size - 4, 4, "" },
        { "write one byte too long", 'w', size - 4, 5, "SimMemory::write overrun" },
        { "read one byte too long", 'r', size - 4, 5, "SimMemory::read overrun" },
        { "set one byte too long", 's', size - 4, 5, "SimMemory::set overrun" },
        { "nothing at the end", 'w', size, 0, "" },
        { "nothing past the end", 'r', size + 1, 0, "SimMemory::read overrun" },
        { "a sum that wraps in 32 bits", 'w', 0xFFFFFFF0u, 0x20, "SimMemory::write overrun" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMemory memory;
        memory.allocate(size, 0xFF);
        // The data is all zero and the region starts as 0xFF, so the number of zero bytes
        // afterwards is the number of bytes changed.
        std::vector<std::uint8_t> data(c.length, 0x00);
        const std::string error = errorOf([&] {
            if (c.operation == 'w')
                memory.write(c.offset, data.data(), c.length);
            else if (c.operation == 'r')
                memory.read(c.offset, data.data(), c.length);
            else
                memory.set(c.offset, 0x00, c.length);
        });
        EXPECT_EQ(error, c.error);
        std::vector<std::uint8_t> all(size);
        memory.read(0, all.data(), size);
        const std::size_t changed = std::count(all.begin(), all.end(), 0x00);
        // A refused call must change nothing at all, not even the part that would have fitted. A
        // read changes nothing in either case.
        EXPECT_EQ(changed, (*c.error == 0 && c.operation != 'r') ? c.length : 0u);
    }
}

TEST(SimMemory, ARegionNeverAllocatedHasNoBytes)
{
    SimMemory memory;
    std::uint8_t byte = 0;
    EXPECT_EQ(errorOf([&] { memory.read(0, &byte, 1); }), "SimMemory::read overrun");
    EXPECT_EQ(errorOf([&] { memory.write(0, &byte, 1); }), "SimMemory::write overrun");
    EXPECT_EQ(errorOf([&] { memory.set(0, 0, 1); }), "SimMemory::set overrun");
    // The region has size 0, so offset 0 is its end, where length 0 is accepted.
    EXPECT_EQ(errorOf([&] { memory.read(0, &byte, 0); }), "");
    // The region is not held in memory, so the refusal reads the same as for one in a file.
    EXPECT_EQ(errorOf([&] { memory.pointer(); }), "File based NAND simulation does not allow pointer access");
}

TEST(SimMemory, LargeRegionsGoThroughTheFileStore)
{
    SimMemory memory;
    memory.allocate(0x10000000, 0xFF);
    ASSERT_TRUE(memory.heldInFile());
    const std::uint8_t data[3] = { 1, 2, 3 };
    // Offset 0x140000 lies in block 1. The next call sets the last byte of the region, in block
    // 255.
    memory.write(0x140000, data, 3);
    memory.set(0x0FFFFFFF, 0x00, 1);
    std::uint8_t back[4] = {};
    // Starts one byte before the data, so the first byte must still be erased.
    memory.read(0x13FFFF, back, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), (std::vector<std::uint8_t> { 0xFF, 1, 2, 3 }));
    memory.read(0x0FFFFFFE, back, 2);
    EXPECT_EQ(back[0], 0xFF);
    EXPECT_EQ(back[1], 0x00);
    // Two blocks were touched, so the file holds 2 MiB of the region's 256.
    EXPECT_EQ(memory.file().fileSize(), 2u * MiB);
}

namespace {

// The descriptor of the store's unlinked file in the folder, or -1.
int backingFileOf(const std::filesystem::path& folder)
{
    // Linux shows each open descriptor as a link here, and the target of an unlinked file ends in
    // " (deleted)". That is how the file is found although it has no name any more.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, an entry that cannot be read is skipped instead of throwing.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with((folder / "orpin").string()) && target.ends_with(" (deleted)"))
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

} // namespace

// A stored block that the file no longer holds is a read error of its own; a failing read reports
// the system's reason.
TEST(MemoryFile, ReadsBeyondTheFileOrFailingAreErrors)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const char* saved = std::getenv("TMPDIR");
    // Copied because a later setenv may make the pointer from getenv invalid.
    const std::string savedText = saved ? saved : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    SimMemoryFile file;
    // TMPDIR points to the scratch folder only while the store opens, so that backingFileOf() can
    // tell its file from others. It is put back before any check that can end the test.
    file.open(2 * MiB, 0xFF);
    if (saved)
        ::setenv("TMPDIR", savedText.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    const std::uint8_t data[4] = { 1, 2, 3, 4 };
    file.write(MiB, data, 4);
    const int fd = backingFileOf(folder);
    ASSERT_GE(fd, 0);
    std::uint8_t back[4] = {};
    // The store still counts block 1 as stored, but the file is now empty. The system's read then
    // returns 0 bytes without an error, which the store must report itself.
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    EXPECT_EQ(errorOf([&] { file.read(MiB, back, 4); }), "SimMemoryFile read failed: Input/output error");

    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    // The store's descriptor number now refers to a folder opened for reading only. Reading it
    // fails with the reason for a directory, and writing fails because the descriptor is not open
    // for writing.
    ASSERT_EQ(::dup2(directory, fd), fd);
    ::close(directory);
    EXPECT_EQ(errorOf([&] { file.read(MiB, back, 4); }), "SimMemoryFile read failed: Is a directory");
    EXPECT_EQ(errorOf([&] { file.write(MiB, data, 4); }), "SimMemoryFile write failed: Bad file descriptor");
}
