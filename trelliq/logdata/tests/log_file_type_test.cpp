// Telling a log file's type: by extension, by the first 64 bytes, store files with and without a
// log, and outside files that are no regular files.
#include "trelliq/logdata/log_file_type.h"

#include <gtest/gtest.h>


#include "calbrin/calbrin.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;

vork::String file(const std::string& name, const std::string& bytes)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, bytes);
    return vork::fromNativePath(path);
}

/// A store file whose root holds an item of type tid, with data children when asked.
vork::String storeFile(const std::string& name, std::uint32_t tid, std::uint32_t dataChildren)
{
    StoreSession* session = CBX_newSession();
    CBX_addRefCount(session);
    StoreItem* root = CBX_getRoot(session);
    CBX_appendItems(root, tid, 1);
    StoreItem* item = CBX_getItem(root, tid, 0);
    CBX_setUtf8(item, VID_NAME, "A name long enough to make the file longer than sixty-four bytes");
    if (dataChildren)
        CBX_appendItems(item, TID_DATA, dataChildren);
    const auto path = qor::testing::scratchFolder() / name;
    const std::string native = path.string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    EXPECT_EQ(CBX_save(session, &params), 0);
    CBX_remRefCount(session);
    return vork::fromNativePath(path);
}

TEST(LogFileType, ByExtension)
{
    const struct
    {
        const char* path;
        LogFileType type;
    } cases[] = {
        { "RUN.VEZAR", LogFileVEZar },
        { "/logs/run.vezar", LogFileVEZar },
        { "a.Ellog", LogFileVEZar },
        { "c:\\logs\\day.log", LogFileVEZar },
        { "race.stf", LogFileStore },
        { "race.DAQ", LogFileStore },
        { "x.glo", LogFileCompound },
        { "x.qorvlog", LogFileCompound },
        { "data.bin", LogFileNone },
        { "noextension", LogFileNone },
        { "dir.vezar/file", LogFileNone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(logFileTypeByExtension(vork::String(c.path)), c.type);
    }
    // Told by the extension alone: the file is never read.
    EXPECT_EQ(detectLogFileType(vork::String("/no/such/folder/RUN.VEZAR")), LogFileVEZar);
}

TEST(LogFileType, ByContent)
{
    std::string compound(64, ' ');
    compound.replace(36, 18, "VORK COMPOUND FILE");
    const struct
    {
        const char* name;
        std::string bytes;
        LogFileType type;
    } cases[] = {
        { "little-endian mark, 64 bytes", "L-LE" + std::string(60, '\0'), LogFileVEZar },
        { "little-endian mark, 63 bytes", "L-LE" + std::string(59, '\0'), LogFileNone },
        { "big-endian mark", "EL-L" + std::string(100, 'x'), LogFileVEZar },
        { "compound", compound, LogFileCompound },
        { "text", std::string(80, 'a'), LogFileNone },
        { "empty", std::string(), LogFileNone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vork::String path = file("data.bin", c.bytes);
        EXPECT_EQ(logFileTypeByContent(path), c.type);
        EXPECT_EQ(detectLogFileType(path), c.type);
    }
}

TEST(LogFileType, StoreFilesAreLogsOnlyWithLoggedData)
{
    EXPECT_EQ(detectLogFileType(storeFile("log.bin", 5, 2)), LogFileStore);
    EXPECT_TRUE(isStoreLog(storeFile("log2.bin", 3, 1)));
    EXPECT_EQ(detectLogFileType(storeFile("empty-log.bin", 5, 0)), LogFileNone) << "a log item without data";
    EXPECT_EQ(detectLogFileType(storeFile("setup.bin", TID_DATA, 0)), LogFileNone) << "no log item";
    EXPECT_EQ(detectLogFileType(storeFile("type9.bin", 9, 1)), LogFileNone) << "type 9 is no log item";
    // Log items are of the types 1 to 32.
    EXPECT_EQ(detectLogFileType(storeFile("type1.bin", 1, 1)), LogFileStore);
    EXPECT_EQ(detectLogFileType(storeFile("type32.bin", 32, 1)), LogFileStore);
    EXPECT_EQ(detectLogFileType(storeFile("type33.bin", 33, 1)), LogFileNone);
    // The store's magic on a damaged file: no other test is made.
    EXPECT_EQ(detectLogFileType(file("bad.bin", "CALBRIN" + std::string(57, 'L'))), LogFileNone);
    EXPECT_FALSE(isStoreLog(vork::String("/no/such/file.stf")));
}

TEST(LogFileType, OutsideFilesThatAreNoRegularFilesAreRefusedAtOnce)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        qor::testing::Deadline deadline(5000, "detecting " + name);
        try {
            logFileTypeByContent(vork::fromNativePath(path));
            ADD_FAILURE() << "no exception";
        } catch (const vork::WinApiException& e) {
            EXPECT_TRUE(e.message().StartsWith(L"Failed to open file"));
        }
    }
    EXPECT_THROW(logFileTypeByContent(vork::String("/no/such/file")), vork::WinApiException);
}

// A program started with its standard input closed opens its first file as descriptor 0.
TEST(LogFileType, AFileOpenedAsDescriptorZeroIsRead)
{
    const vork::String path = file("zero.bin", "L-LE" + std::string(60, '\0'));
    qor::testing::StandardInputClosed input;
    LogFileType type = LogFileNone;
    std::string error;
    try {
        type = logFileTypeByContent(path);
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_FALSE(input.takeBackZero()) << "descriptor 0 was left open after the read";
    EXPECT_EQ(error, "");
    EXPECT_EQ(type, LogFileVEZar);
}

} // namespace
