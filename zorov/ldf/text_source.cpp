#include "zorov/ldf/text_source.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/ldf/internal/prefault.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace zorov_ldf {

namespace {

constexpr std::size_t kSmallestRecycled = std::size_t(64) << 10;
constexpr std::size_t kLargestRecycled = std::size_t(64) << 20;

struct Recycled
{
    std::mutex lock;
    std::string text;
};

Recycled& recycled()
{
    // Never destroyed: a database may be released by a static destructor.
    static Recycled* const instance = new Recycled;
    return *instance;
}

// The kept text when its room fits size with little to spare, else an empty one; a kept text that
// does not fit is freed before the read takes memory of its own.
std::string takeRecycled(std::size_t size)
{
    Recycled& kept = recycled();
    std::string text;
    {
        const std::lock_guard hold(kept.lock);
        text.swap(kept.text);
    }
    const std::size_t room = text.capacity();
    if (room < size || room - size > size / 4)
        return {};
    return text;
}

} // namespace

void recycleFileText(std::string&& text) noexcept
{
    const std::size_t room = text.capacity();
    if (room < kSmallestRecycled || room > kLargestRecycled)
        return;
    text.clear();
    // Until a read takes them, the system may have the pages back when it runs short: what it takes
    // reads as zeros, and a read writes every byte it keeps.
    releaseForReuse(text.data(), room + 1);
    Recycled& kept = recycled();
    std::string freed;
    const std::lock_guard hold(kept.lock);
    freed.swap(kept.text);
    kept.text.swap(text);
}

std::size_t recycledTextCapacity() noexcept
{
    Recycled& kept = recycled();
    const std::lock_guard hold(kept.lock);
    return kept.text.capacity() >= kSmallestRecycled ? kept.text.capacity() : 0;
}

bool TextSource::loadFile(const std::string& path)
{
    clear();
    // Opened without waiting, so that a pipe without writer cannot hold the read up; only a
    // regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::size_t used = 0;
    mText = takeRecycled(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    if (info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        // The whole text is written at once: its pages are made present in one request.
        mText.reserve(size);
        prefaultForWrite(mText.data(), size);
        mText.resize(size);
    }
    // Straight into the text while it has room; what a growing file adds goes through a block.
    char block[65536];
    for (;;) {
        const bool room = used < mText.size();
        const ssize_t count
            = room ? ::read(fd, mText.data() + used, mText.size() - used) : ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            clear();
            return false;
        }
        if (count == 0)
            break;
        if (!room) {
            mText.resize(used);
            mText.append(block, static_cast<std::size_t>(count));
        }
        used += static_cast<std::size_t>(count);
    }
    mText.resize(used);
    ::close(fd);
    return true;
}

bool TextSource::loadMemory(std::string_view sourceName)
{
    clear();
    if (!sig_db_copy_memory_text(sourceName, mText))
        return false;
    mInMemory = true;
    return true;
}

void TextSource::clear()
{
    mText.clear();
    mText.shrink_to_fit();
    mInMemory = false;
}

std::string TextSource::takeText()
{
    std::string text = std::move(mText);
    clear();
    return text;
}

std::array<std::string_view, 5> TextSource::contextLines(std::size_t pos) const
{
    std::array<std::string_view, 5> lines {};
    std::string_view text(mText);
    if (pos > text.size())
        pos = text.size();
    std::size_t end = pos;
    for (auto& line : lines) {
        const std::size_t feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t begin = feed == std::string_view::npos ? 0 : feed + 1;
        line = text.substr(begin, end - begin);
        if (feed == std::string_view::npos)
            break;
        end = feed;
    }
    return lines;
}

} // namespace zorov_ldf
