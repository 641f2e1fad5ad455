// The start-up services: usage identifiers and the run counter in the registry, their Z85 texts, the
// crash reporter's version check, and a crash that leaves the run log as it was.
#include "platform/crash/crash_report.h"
#include "platform/registry/registry.h"
#include "trelliq/app/app.h"
#include "trelliq/app/metrics_settings.h"
#include "vork/base/log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace reg = platform::registry;
namespace fs = std::filesystem;

// The per-install key under the user's Software\Qor: it holds the install's own uuid, the run
// counter, the tag and the metrics host and port. The user's uuid lies one level up in
// Software\Qor itself.
constexpr const wchar_t* kMetricsInstallKey = L"Software\\Qor\\Trelliq\\InstallIdentifier";

// Each test starts and ends without the Software\Qor tree, which holds both identifiers and the
// counter, so a load in one test can't count on from another. The helpers go through the registry
// calls directly, which lets a test plant values of any type and see what load() really stored.
class UsageIdentifiers : public ::testing::Test
{
protected:
    void SetUp() override { reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Qor"); }
    void TearDown() override { reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Qor"); }

    // Creates the key when it is missing, so a test can plant a value before any load. A failed
    // assertion ends this helper but not the test that called it.
    void setValue(const wchar_t* key, const wchar_t* name, std::uint32_t type, const std::vector<std::uint8_t>& bytes)
    {
        reg::HKEY handle {};
        ASSERT_EQ(reg::createKey(reg::HKEY_CURRENT_USER, key, reg::KEY_ALL_ACCESS, &handle), reg::ERROR_SUCCESS);
        ASSERT_EQ(reg::setValue(handle, name, type, bytes.data(), bytes.size()), reg::ERROR_SUCCESS);
        reg::closeKey(handle);
    }
    // The value's type and bytes; type REG_NONE when it is missing.
    std::pair<std::uint32_t, std::vector<std::uint8_t>> value(const wchar_t* key, const wchar_t* name)
    {
        reg::HKEY handle {};
        std::uint32_t type = reg::REG_NONE;
        std::vector<std::uint8_t> bytes;
        // A key that can't be opened leaves REG_NONE and no bytes, so a test can ask for a value
        // before the key exists.
        if (reg::openKey(reg::HKEY_CURRENT_USER, key, reg::KEY_READ, &handle) == reg::ERROR_SUCCESS) {
            // The type is put back to REG_NONE, so a failed query reads like a missing key
            // whatever the query left in it.
            if (reg::queryValue(handle, name, &type, &bytes) != reg::ERROR_SUCCESS)
                type = reg::REG_NONE;
            reg::closeKey(handle);
        }
        return { type, bytes };
    }
};

TEST_F(UsageIdentifiers, AFirstStartCreatesBothIdentifiersAndCountsOne)
{
    MetricsSettings first;
    first.load();
    EXPECT_TRUE(first.loaded);
    EXPECT_EQ(first.run, 1);
    // Z85 writes five characters for four bytes, so the 16 bytes of an identifier give 16 / 4 * 5
    // = 20.
    EXPECT_EQ(first.userIdText.size(), 20u);
    EXPECT_EQ(first.installIdText.size(), 20u);
    EXPECT_NE(first.userId, first.installId);
    const auto user = value(L"Software\\Qor", L"uuid");
    const auto install = value(kMetricsInstallKey, L"uuid");
    ASSERT_EQ(user.first, reg::REG_SZ);
    ASSERT_EQ(install.first, reg::REG_SZ);
    // The registry holds the identifier in its 36-character form, 32 digits and 4 hyphens, not as
    // the 20-character Z85 text.
    EXPECT_EQ(reg::textOfData(user.second).size(), 36u);
    // The stored counter is the number of this run, already counted up: with no value before, both
    // the member and the registry say 1.
    EXPECT_EQ(value(kMetricsInstallKey, L"run"), std::make_pair(reg::REG_DWORD, reg::dwordData(1)));
    EXPECT_TRUE(first.tag.empty());
    EXPECT_TRUE(first.metricsHost.empty());

    // the next start reads the same identifiers and counts on
    setValue(kMetricsInstallKey, L"MetricsHost", reg::REG_SZ, reg::stringData(L"metrics.example"));
    setValue(kMetricsInstallKey, L"MetricsPort", reg::REG_SZ, reg::stringData(L"8125"));
    setValue(kMetricsInstallKey, L"tag", reg::REG_SZ, reg::stringData(L"bench rig"));
    // A new object has nothing from the first load, so equal identifiers must have come from the
    // registry.
    MetricsSettings second;
    second.load();
    EXPECT_EQ(second.userId, first.userId);
    EXPECT_EQ(second.installIdText, first.installIdText);
    EXPECT_EQ(second.run, 2);
    EXPECT_EQ(second.tag, vork::String("bench rig"));
    EXPECT_EQ(second.metricsHost, "metrics.example");
    EXPECT_EQ(second.metricsPort, "8125");
}

// The load goes in steps: identifiers, tag, metrics host, run counter. A value of the wrong type
// ends it there; what was read before stays, what comes after keeps its initial value, and loaded
// is still true.
TEST_F(UsageIdentifiers, AValueOfTheWrongTypeEndsTheLoadAtItsStep)
{
    // a numeric tag: identifiers read, nothing after them
    setValue(kMetricsInstallKey, L"tag", reg::REG_DWORD, reg::dwordData(3));
    // The host is valid, so finding it empty after the load shows that the load stopped at the tag
    // before it.
    setValue(kMetricsInstallKey, L"MetricsHost", reg::REG_SZ, reg::stringData(L"metrics.example"));
    MetricsSettings tagged;
    tagged.load();
    EXPECT_TRUE(tagged.loaded);
    EXPECT_EQ(tagged.userIdText.size(), 20u);
    EXPECT_EQ(tagged.installIdText.size(), 20u);
    EXPECT_TRUE(tagged.metricsHost.empty());
    EXPECT_EQ(tagged.run, 0);
    // The counter is written in the last step, so a load that stops earlier doesn't count the run.
    EXPECT_EQ(value(kMetricsInstallKey, L"run").first, reg::REG_NONE);

    // a text run counter: read up to the counter, which stays as it is
    setValue(kMetricsInstallKey, L"tag", reg::REG_SZ, reg::stringData(L"rig"));
    // The tag is now text and the load gets past it and the host; the counter's type stops it this
    // time.
    setValue(kMetricsInstallKey, L"run", reg::REG_SZ, reg::stringData(L"12"));
    MetricsSettings counted;
    counted.load();
    EXPECT_EQ(counted.metricsHost, "metrics.example");
    EXPECT_EQ(counted.run, 0);
    EXPECT_EQ(value(kMetricsInstallKey, L"run"), std::make_pair(reg::REG_SZ, reg::stringData(L"12")));
}

// The counter is taken as 32 unsigned bits, counted up by one and then seen as signed. 0x7FFFFFFF
// becomes 0x80000000, the most negative run, and 0xFFFFFFFF becomes 0. The first case has four
// different bytes, so a lost or swapped byte would show.
TEST_F(UsageIdentifiers, TheRunCounterReadsAllFourBytesAndWraps)
{
    struct Case
    {
        const char* name;
        std::uint32_t stored;
        std::int32_t run;
    };
    const Case cases[] = {
        { "every byte its own", 0x12345678u, 0x12345679 },
        { "the top byte", 0x80000000u, std::int32_t(0x80000001u) },
        { "wraps past the largest", 0x7FFFFFFFu, std::int32_t(0x80000000u) },
        { "wraps to zero", 0xFFFFFFFFu, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(kMetricsInstallKey, L"run", reg::REG_DWORD, reg::dwordData(c.stored));
        MetricsSettings settings;
        settings.load();
        EXPECT_EQ(settings.run, c.run);
        // The signed run is cast back to unsigned, which keeps its bits, to compare it with the
        // four bytes in the registry.
        EXPECT_EQ(value(kMetricsInstallKey, L"run"),
            std::make_pair(reg::REG_DWORD, reg::dwordData(static_cast<std::uint32_t>(c.run))));
    }
}

TEST(Z85, EncodesSixteenBytesInTwentyCharacters)
{
    EXPECT_EQ(encodeZ85({}), "00000000000000000000");
    const std::array<std::uint8_t, 16> hello { 0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B, 0x86, 0x4F, 0xD2, 0x6F,
        0xB5, 0x59, 0xF7, 0x5B };
    EXPECT_EQ(encodeZ85(hello), "HelloWorldHelloWorld");
    std::array<std::uint8_t, 16> ones;
    ones.fill(0xFF);
    // The largest four-byte group, 4294967295, has the base-85 digits 82, 23, 54, 12 and 0, which
    // are the characters % n S c 0; the four equal groups repeat them.
    EXPECT_EQ(encodeZ85(ones), "%nSc0%nSc0%nSc0%nSc0");
}

// The match is exact, not a minimum: 1.4.3 passes while 1.4.4 fails as 1.4.0 does. Each refused
// case differs from the good one in a single part. The third part of the version is not passed at
// all, hence the x in the trace.
TEST(CrashReporter, TheVersionCheckWantsTheFourthPartThree)
{
    struct Case
    {
        unsigned major, minor, revision;
        bool ok;
    };
    const Case cases[] = { { 1, 4, 3, true }, { 1, 4, 0, false }, { 1, 3, 3, false }, { 2, 4, 3, false }, { 1, 4, 4, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << ".x." << c.revision);
        EXPECT_EQ(crashReporterVersionMatches(c.major, c.minor, c.revision), c.ok);
    }
    EXPECT_TRUE(App::checkCrashReporterVersion());
}

TEST(CrashReporter, AKilledChildLeavesItsRunLogAsItWas)
{
    // The process id keeps test processes that run at the same time apart. A folder left under the
    // same name is removed first, since its reports would be counted below.
    const fs::path folder = fs::path(::testing::TempDir()) / ("crash-run-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "log");
    // The crash happens in a child process, so the reporter is installed there alone and the test
    // itself lives on to look at the result.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::crash::InstallInfo info;
        info.reportFolder = folder / "reports";
        info.callback = crashCallback;
        const vork::String path = vork::logging::openRunLog(vork::String(folder.string() + "/log"));
        // The exit codes 3 and 4 tell a failed install and a survived abort from the crash; either
        // one fails the WIFSIGNALED check in the parent.
        if (platform::crash::install(info) != 0)
            ::_exit(3);
        platform::crash::addFile(path.utf8_string(), "Log File", 1);
        // Nothing here flushes the log, so the report's copy can hold this line only if it is
        // written out on the way down.
        vork::logging::logInfo("the last line before the crash"); // Info lines wait for a flush
        ::raise(SIGABRT);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The reporter must let the process die of its own signal, not turn the crash into a normal
    // exit.
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder / "reports"))
        reports.push_back(entry.path());
    // Exactly one report for one crash; the assertion also guards the use of reports[0] below.
    ASSERT_EQ(reports.size(), 1u);
    std::string copied;
    for (const auto& entry : fs::directory_iterator(reports[0])) {
        if (entry.path().extension() == ".log") {
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            copied = text.str();
        }
    }
    EXPECT_NE(copied.find("the last line before the crash"), std::string::npos) << copied;
    fs::remove_all(folder);
}

} // namespace
