// Shared pieces of the screen library's window tests.
#include "trelliq/screens/library/tests/source_fixture.h"

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/screen.h"
#include "vork/files/paths.h"

namespace library_testing {

// Provides the setups, log and cache that the source tests run on. makeSetup fills the pages of a
// new setup and writeSetup saves one to disk. LogLines replaces the program log's stream and
// shares its list and lock with the policy inside that stream. CacheFixture gives a test its own
// cache.
vork::String S(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

vork::String S(const char* text)
{
    return S(std::string(text));
}

vork::String S(const std::filesystem::path& path)
{
    return S(path.string());
}

std::shared_ptr<Setup> makeSetup(const std::vector<PageSpec>& pages)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    const std::vector<std::uint16_t> numbers = setup->screen().numbers();
    // Stops at the shorter of the two lists, so specs beyond the setup's pages are dropped.
    for (std::size_t i = 0; i < pages.size() && i < numbers.size(); ++i) {
        ScreenPage& page = *setup->screen().page(numbers[i]);
        page.setName(S(pages[i].name));
        // Empty tags or an empty comment leave the item absent, not stored as empty text.
        if (!pages[i].tags.empty())
            page.item()->insertUtf16(VID_TAGS, S(pages[i].tags));
        if (!pages[i].comment.empty())
            page.item()->insertUtf16(VID_COMMENT, S(pages[i].comment));
        if (pages[i].favourite)
            page.setFavourite(true);
    }
    return setup;
}

void writeSetup(const std::filesystem::path& path, const std::vector<PageSpec>& pages)
{
    std::filesystem::create_directories(path.parent_path());
    // A failed assertion leaves only this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(makeSetup(pages)->saveCopyTo(S(path))) << path;
}

struct LogLines::Policy : public vork::logging::LoggerPolicy
{
    Policy(std::shared_ptr<std::vector<std::string>> l, std::shared_ptr<std::mutex> m) : lines(std::move(l)), lock(std::move(m)) { }
    void write(const std::string& line) override
    {
        // Lines can arrive from worker threads while a test reads.
        std::lock_guard<std::mutex> hold(*lock);
        lines->push_back(line);
    }
    void flush() override { }
    std::shared_ptr<std::vector<std::string>> lines;
    std::shared_ptr<std::mutex> lock;
};

LogLines::LogLines() : lines_(std::make_shared<std::vector<std::string>>()), lock_(std::make_shared<std::mutex>())
{
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<Policy>(lines_, lock_)));
}

LogLines::~LogLines()
{
    // Use one LogLines at a time: a second takes over the log, and the end of either clears it.
    vork::logging::setLogStream(nullptr);
}

std::vector<std::string> LogLines::lines() const
{
    // Returns a copy made under the lock, so callers can search it while logging goes on.
    std::lock_guard<std::mutex> hold(*lock_);
    return *lines_;
}

int LogLines::count(const std::string& text) const
{
    int n = 0;
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

CacheFixture::CacheFixture()
    : folder(qor::testing::scratchFolder()),
      context(std::make_unique<CacheContextDefault>(vork::fromNativePath(folder / "cache")))
{
}

CacheFixture::~CacheFixture()
{
    // Runs after a derived fixture's members are gone, so their sources never outlive the context.
    context.reset();
}

} // namespace library_testing
