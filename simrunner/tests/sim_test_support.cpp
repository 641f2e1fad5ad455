// Helpers of the host's tests.
#include "sim_test_support.h"

#include "testing/testsupport.h"

#include <stb/stb_image_write.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace simtest {
namespace {

// Prepares the surroundings of a host test and reads back what came out of it. A ScopedEnv must be
// alive when the host attaches, since the test plug-in reads its settings at that moment and not
// later. CapturedLog installs a log stream that owns a MemoryPolicy; the policy and the test
// object hold the same vector through a shared pointer, so lines written by the log can be read by
// the test. ScopedEnv and CapturedLog undo their change in the destructor.
class MemoryPolicy : public vork::logging::LoggerPolicy
{
public:
    explicit MemoryPolicy(std::shared_ptr<std::vector<std::string>> lines)
        : lines_(std::move(lines))
    {
    }
    void write(const std::string& line) override { lines_->push_back(line); }
    void flush() override { }

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value)
    : name_(name)
{
    // The old value is copied before the change, because setenv may invalidate the pointer from
    // getenv; had_ keeps a variable set to empty text apart from an unset one.
    if (const char* old = std::getenv(name)) {
        old_ = old;
        had_ = true;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

PluginFolder::PluginFolder()
    : folder_(qor::testing::scratchFolder())
{
    plugin_ = folder_ / "simtest_plugin.so";
    fs::copy_file(TEST_PLUGIN, plugin_);
}

void PluginFolder::addShell(const std::string& name, const std::string& layout, const std::string& png)
{
    const fs::path shell = folder_ / name;
    fs::create_directories(shell);
    qor::testing::writeFile(shell / "layout.json", layout);
    if (!png.empty())
        qor::testing::writeFile(shell / "background.png", png);
}

std::string pngOf(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb)
{
    // The PNG writer takes the bytes in the order R, G, B, A: 0xFF112233 becomes 11 22 33 FF. argb
    // must hold width * height pixels, as the writer reads that many.
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : argb) {
        rgba.push_back(static_cast<std::uint8_t>(p >> 16));
        rgba.push_back(static_cast<std::uint8_t>(p >> 8));
        rgba.push_back(static_cast<std::uint8_t>(p));
        rgba.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(
                static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(), static_cast<int>(width * 4));
    return out;
}

CapturedLog::CapturedLog()
    : lines_(std::make_shared<std::vector<std::string>>())
{
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(
        std::make_unique<MemoryPolicy>(lines_), vork::logging::Level::Error));
}

CapturedLog::~CapturedLog()
{
    vork::logging::setLogStream(nullptr);
}

std::vector<std::string> CapturedLog::lines() const
{
    std::vector<std::string> out;
    for (const std::string& line : *lines_) {
        // The marker is 5 characters long: "7 > ~ Error :x" gives "Error :x". A line without it is
        // kept whole.
        const auto head = line.find(" > ~ ");
        out.push_back(head == std::string::npos ? line : line.substr(head + 5));
    }
    return out;
}

bool CapturedLog::contains(const std::string& text) const
{
    for (const std::string& line : lines())
        if (line == text)
            return true;
    return false;
}

std::uint16_t le16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t le32(const std::uint8_t* at)
{
    // Widened before the shift, since a 16-bit value is promoted to signed int and could overflow
    // there.
    return std::uint32_t(le16(at)) | (std::uint32_t(le16(at + 2)) << 16);
}

std::uint64_t le64(const std::uint8_t* at)
{
    return std::uint64_t(le32(at)) | (std::uint64_t(le32(at + 4)) << 32);
}

std::string framed(std::uint16_t type, const std::string& body)
{
    std::string out;
    put16(out, type);
    // The length counts the body alone, without the 6 bytes of type and length.
    put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::uint32_t pluginCounter(simrunner::HostImpl& host, std::uint32_t pin)
{
    simrunner::PinRequest request { simrunner::PinGet, pin, 0, 0 };
    return host.pluginRequest(&request) ? static_cast<std::uint32_t>(request.value) : 0xFFFFFFFF;
}

} // namespace simtest
