#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

namespace platform::dynlib {

namespace {

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
        [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

} // namespace

std::filesystem::path programFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::vector<std::filesystem::path> candidateFiles(const std::filesystem::path& name)
{
    std::string text = name.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path path(text);
    std::string file = path.filename().string();
    if (file.empty())
        return {};
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : programFolder();

    std::vector<std::filesystem::path> result;
    if (endsWithNoCase(file, ".so") || file.find(".so.") != std::string::npos) {
        result.push_back(folder / file);
        return result;
    }
    if (endsWithNoCase(file, ".dll"))
        file.resize(file.size() - 4);
    result.push_back(folder / ("lib" + file + ".so"));
    result.push_back(folder / (file + ".so"));
    return result;
}

bool isLoaded(const std::filesystem::path& name)
{
    return !loadedFile(name).empty();
}

std::filesystem::path loadedFile(const std::filesystem::path& name)
{
    const std::vector<std::filesystem::path> candidates = candidateFiles(name);
    if (candidates.empty())
        return {};
    std::string text = name.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    struct Search
    {
        const std::vector<std::filesystem::path>* candidates;
        bool anyFolder;
        std::filesystem::path found;
    } search { &candidates, text.find('/') == std::string::npos, {} };

    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto& s = *static_cast<Search*>(data);
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const std::filesystem::path loaded(info->dlpi_name);
            for (const auto& candidate : *s.candidates) {
                std::error_code ec;
                if (s.anyFolder ? loaded.filename() == candidate.filename()
                                : std::filesystem::equivalent(loaded, candidate, ec)) {
                    s.found = loaded;
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

Library::~Library()
{
    unload();
}

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
    , file_(std::move(other.file_))
    , error_(std::move(other.error_))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        file_ = std::move(other.file_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Library::load(const std::filesystem::path& name)
{
    unload();
    error_.clear();
    for (const auto& candidate : candidateFiles(name)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        // An absolute path keeps dlopen from searching the system folders.
        auto full = std::filesystem::absolute(candidate, ec);
        if (ec)
            continue;
        dlerror();
        handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            file_ = full;
            return true;
        }
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + full.string();
        return false;
    }
    error_ = "library not found: " + name.string();
    return false;
}

void Library::unload() noexcept
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    file_.clear();
}

void* Library::symbol(const char* name) const
{
    if (!handle_ || !name)
        return nullptr;
    return dlsym(handle_, name);
}

} // namespace platform::dynlib
