// Converters loaded by name: an import and an export through a converter library built for the
// tests, and the errors of missing files, names and converters.
#include "zorov/services/converter.h"

#include "zorov/db/iterators.h"
#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kConverter = "zorov_test_converter.dll";

const char* const kLines = "node Engine\n"
                           "node Gateway\n"
                           "message 100 EngineData 8\n"
                           "signal Speed 0 16 I + 0.1 0\n"
                           "signal Temp 23 8 M - 1 -40\n"
                           "message 200 Status 2\n";

class ConverterTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = qor::testing::scratchFolder(); }

    std::string write(const std::string& file, const std::string& text)
    {
        qor::testing::writeFile(folder / file, text);
        return (folder / file).string();
    }

    fs::path folder;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
};

TEST_F(ConverterTest, ImportBuildsADatabaseOfCopies)
{
    const std::string source = write("net.lines", kLines);
    SigbaseImporter importer(manager, kConverter, "ImportLines");
    const char* name = nullptr;
    ASSERT_EQ(importer.Import("Net", &name, source.c_str()), kSigbaseOk);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Net");
    EXPECT_EQ(manager.GetDatabasePath(name), (folder / "net.DBC").string());

    const symblk* engine = manager.GetNode("Engine", name);
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(manager.GetNode("Gateway", name), nullptr);
    EXPECT_EQ(manager.MessageCount(name), 2u);
    const msgblk* message = manager.GetMessageA(100ul, name);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->name, "EngineData");
    EXPECT_EQ(message->dlc, 8);
    const sigblk* temp = SigbaseManager::GetSignal(*message, "Temp");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->message, message);
    EXPECT_EQ(temp->flags, kSigFlagMotorola | kSigFlagSigned);
    EXPECT_DOUBLE_EQ(temp->offset, -40);

    // The converter's own records were replaced by copies of the library's.
    using LastNode = const void* (*)();
    void* module = dlopen((fs::path(QOR_BINARY_DIR) / "zorov/services/zorov_test_converter.so").c_str(),
        RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto lastNode = reinterpret_cast<LastNode>(dlsym(module, "LastImportedNode"));
    ASSERT_NE(lastNode, nullptr);
    EXPECT_NE(lastNode(), nullptr);
    EXPECT_NE(lastNode(), manager.GetNode("Gateway", name));
    dlclose(module);
}

TEST_F(ConverterTest, ExportWritesThroughTheConverterAndNeverOverwrites)
{
    const std::string source = write("net.lines", kLines);
    SigbaseImporter importer(manager, kConverter, "ImportLines");
    const char* name = nullptr;
    ASSERT_EQ(importer.Import("Net", &name, source.c_str()), kSigbaseOk);

    SigbaseExporter exporter(manager, kConverter, "ExportLines");
    const std::string target = (folder / "out.lines").string();
    ASSERT_EQ(exporter.Export(name, target.c_str()), kSigbaseOk);
    EXPECT_EQ(qor::testing::readFile(target), kLines);

    const std::string existing = write("existing.lines", "keep me\n");
    EXPECT_EQ(exporter.Export(name, existing.c_str()), kSigbaseTargetExists);
    EXPECT_EQ(qor::testing::readFile(existing), "keep me\n");

    const std::string other = (folder / "other.lines").string();
    const char* notOpen = "Net";
    EXPECT_EQ(exporter.Export(notOpen, other.c_str()), kSigbaseNotWritten);
    EXPECT_FALSE(fs::exists(other));
}

TEST_F(ConverterTest, ImportErrors)
{
    const std::string source = write("net.lines", kLines);
    const std::string missing = (folder / "missing.lines").string();
    const std::string readOnly = write("ro.lines", kLines);
    ::chmod(readOnly.c_str(), 0444);
    write("taken.DBC", "");
    const std::string taken = write("taken.lines", kLines);

    struct Case
    {
        const char* name;
        const char* library;
        const char* function;
        const char* dbName;
        std::string path;
        SigbaseError expected;
    } cases[] = {
        { "missing source file", kConverter, "ImportLines", "A", missing, kSigbaseFileMissing },
        { "read-only source file", kConverter, "ImportLines", "B", readOnly, kSigbaseWriteProtected },
        { "database file exists", kConverter, "ImportLines", "C", taken, kSigbaseTargetExists },
        { "invalid database name", kConverter, "ImportLines", "9x", source, kSigbaseInvalidName },
        { "no function name", kConverter, nullptr, "D", source, kSigbaseFailed },
        { "function not exported", kConverter, "NoSuchFunction", "E", source, kSigbaseFailed },
        { "library missing", "no_such_converter.dll", "ImportLines", "F", source, kSigbaseFailed },
        { "converter reports failure", kConverter, "ImportFails", "G", source, kSigbaseFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SigbaseImporter importer(manager, c.library, c.function);
        const char* name = nullptr;
        EXPECT_EQ(importer.Import(c.dbName, &name, c.path.c_str()), c.expected);
    }
}

TEST_F(ConverterTest, ANameAlreadyOpenIsRefused)
{
    const std::string source = write("net.lines", kLines);
    SigbaseImporter importer(manager, kConverter, "ImportLines");
    const char* name = nullptr;
    ASSERT_EQ(importer.Import("Net", &name, source.c_str()), kSigbaseOk);
    const std::string second = write("second.lines", kLines);
    EXPECT_EQ(importer.Import(name, nullptr, second.c_str()), kSigbaseNameUsed);
    EXPECT_EQ(importer.Import("Net", nullptr, second.c_str()), kSigbaseNameUsed);
}

TEST_F(ConverterTest, ABrokenLibraryFileFailsLikeAMissingOne)
{
    const std::string source = write("net.lines", kLines);
    const std::string broken = write("broken.so", "this is not a shared library");
    SigbaseImporter importer(manager, broken.c_str(), "ImportLines");
    EXPECT_EQ(importer.Import("Net", nullptr, source.c_str()), kSigbaseFailed);

    SigbaseExporter exporter(manager, broken.c_str(), "ExportLines");
    const std::string target = (folder / "out.lines").string();
    EXPECT_EQ(exporter.Export(manager.GetUniqueDatabaseName("Net"), target.c_str()), kSigbaseNotWritten);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ConverterTest, ExportFailures)
{
    const std::string source = write("net.lines", kLines);
    SigbaseImporter importer(manager, kConverter, "ImportLines");
    const char* name = nullptr;
    ASSERT_EQ(importer.Import("Net", &name, source.c_str()), kSigbaseOk);

    struct Case
    {
        const char* name;
        const char* library;
        const char* function;
        SigbaseError expected;
    } cases[] = {
        { "converter reports failure", kConverter, "ExportFails", kSigbaseNotWritten },
        { "function not exported", kConverter, "NoSuchFunction", kSigbaseNotWritten },
        { "library missing", "no_such_converter.dll", "ExportLines", kSigbaseNotWritten },
        { "no function name: nothing to do", kConverter, nullptr, kSigbaseOk },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SigbaseExporter exporter(manager, c.library, c.function);
        const std::string target = (folder / (std::string(c.name) + ".lines")).string();
        EXPECT_EQ(exporter.Export(name, target.c_str()), c.expected);
        EXPECT_FALSE(fs::exists(target));
    }
}

} // namespace
