/*
 * Maps Windows-style library names to .so files, checks a file's ELF headers and only then hands
 * it to dlopen. Library::load takes its paths from candidateFiles, puts the first regular file
 * through sharedObjectProblem, and keeps the handle until unload, a move or the destructor gives
 * it up. loadedFile and isLoaded ask the dynamic loader what is mapped instead, so they also see
 * libraries that no Library object holds. Failures come back as text or as an empty path.
 */
#include "platform/dynlib/dynlib.h"

#include "platform/files/file_kind.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform::dynlib {

namespace {

// Only the characters of text are lowered, so tail must be given in lower case: "Calbrin5.DLL"
// ends with ".dll", while a tail of ".DLL" would match nothing.
bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    // Without this the start iterator below would lie before the beginning of text.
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

std::filesystem::path shippedDataFolder(const std::filesystem::path& programFolder,
    const std::filesystem::path& installedRelative)
{
    // Joining an empty program folder would give a path relative to the working directory.
    if (programFolder.empty() || installedRelative.empty())
        return programFolder;
    std::error_code ec;
    // The ".." parts are folded as text, without following links: /r/lib/qor/sigbase joined with
    // ../../../share/qor/sigbase gives /r/share/qor/sigbase.
    const std::filesystem::path installed = (programFolder / installedRelative).lexically_normal();
    // A missing path, a failed lookup and a plain file all count as no directory, so each of them
    // falls back to programFolder.
    return std::filesystem::is_directory(installed, ec) ? installed : programFolder;
}

std::vector<std::filesystem::path> candidateFiles(const std::filesystem::path& name)
{
    std::string text = name.string();
    // A backslash is an ordinary file name character here, so without this step "C:\x\plug.dll"
    // would pass as one bare name.
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path path(text);
    std::string file = path.filename().string();
    // An empty name, or one that ends in a slash, has no file part and so no candidates.
    if (file.empty())
        return {};
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : programFolder();

    std::vector<std::filesystem::path> result;
    // Looking for ".so." inside the name covers versioned files: libreal.so.2 stays the single
    // candidate.
    if (endsWithNoCase(file, ".so") || file.find(".so.") != std::string::npos) {
        result.push_back(folder / file);
        return result;
    }
    // Only ".dll" is cut off; another dot is part of the name, so "Qor_Vx.15x10" becomes
    // libQor_Vx.15x10.so.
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
        // True for a name without a slash; file names alone are then compared, and the program's
        // folder that candidateFiles put in front is ignored.
        bool anyFolder;
        std::filesystem::path found;
    } search { &candidates, text.find('/') == std::string::npos, {} };

    // The loader calls the lambda once per loaded object until it returns nonzero. A C callback
    // cannot capture, so the search state travels through the data pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto& s = *static_cast<Search*>(data);
            // The main program is reported with an empty name.
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const std::filesystem::path loaded(info->dlpi_name);
            for (const auto& candidate : *s.candidates) {
                std::error_code ec;
                // equivalent compares the files themselves, so another spelling of the path or a
                // link still matches. With the error code a candidate that does not exist is a
                // mismatch, not an exception.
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

// Taking the handle leaves null in other, whose destructor then closes nothing.
Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
    , file_(std::move(other.file_))
    , error_(std::move(other.error_))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    // On a self-move, unload would close the very library that is to be kept.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        file_ = std::move(other.file_);
        error_ = std::move(other.error_);
    }
    return *this;
}

namespace {

#if defined(__x86_64__)
constexpr std::uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kThisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kThisMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t kThisMachine = EM_ARM;
#elif defined(__riscv)
constexpr std::uint16_t kThisMachine = EM_RISCV;
#else
#error "unknown machine"
#endif
using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);
constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kThisData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// pread may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
// Reaching the end of the file before size bytes are read counts as failure.
bool readAt(int fd, std::uint64_t offset, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got <= 0)
            return false;
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::string sharedObjectProblem(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    const auto size = static_cast<std::uint64_t>(info.st_size);
    Header header {};
    if (size < sizeof header || !readAt(fd, 0, &header, sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        // Reads the magic alone, to tell an ELF file cut inside its header (10 bytes, say) from a
        // file that never was one.
        if (size >= SELFMAG && readAt(fd, 0, &header, SELFMAG)
            && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0)
            return "cut short: " + std::to_string(size) + " bytes, not even its header";
        return "not a shared library (no ELF header)";
    }
    if (header.e_ident[EI_CLASS] != kThisClass || header.e_ident[EI_DATA] != kThisData
        || header.e_machine != kThisMachine)
        return "built for another kind of machine";
    if (header.e_type != ET_DYN)
        return "not a shared library (an ELF file of another type)";
    // Every table and every loaded segment must lie inside the file: a cut file would fault in the loader.
    auto beyond = [size](std::uint64_t offset, std::uint64_t length) {
        // Subtracting instead of adding offset and length avoids a sum that wraps round.
        return offset > size || length > size - offset;
    };
    auto cut = [size](std::uint64_t needed) {
        return "cut short: " + std::to_string(size) + " bytes of at least " + std::to_string(needed);
    };
    if (header.e_phentsize != sizeof(Segment) || header.e_phnum == 0)
        return "not a shared library (no program headers)";
    const std::uint64_t segmentTable = std::uint64_t(header.e_phnum) * sizeof(Segment);
    if (beyond(header.e_phoff, segmentTable))
        return cut(header.e_phoff + segmentTable);
    std::uint64_t needed = header.e_phoff + segmentTable;
    // The section table often ends the file, so counting it reveals even one lost byte that no
    // segment covers.
    if (header.e_shoff != 0) {
        const std::uint64_t sectionTable = std::uint64_t(header.e_shnum) * header.e_shentsize;
        needed = std::max(needed, header.e_shoff + sectionTable);
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Segment segment {};
        if (!readAt(fd, header.e_phoff + std::uint64_t(i) * sizeof segment, &segment, sizeof segment))
            return cut(needed);
        // p_filesz, not p_memsz, is what counts: zero-filled memory such as .bss takes no room in
        // the file.
        if (segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
            needed = std::max<std::uint64_t>(needed, segment.p_offset + segment.p_filesz);
    }
    if (needed > size)
        return cut(needed);
    return {};
}

bool Library::load(const std::filesystem::path& name)
{
    // The old library goes first, so a failed load leaves the object holding none.
    unload();
    error_.clear();
    std::string refused; // a candidate that is there but no file, said when no other loads
    std::vector<std::filesystem::path> candidates = candidateFiles(name);
    // A file of the very name given, when no mapped name is there: the library asked for, or a file
    // that is none, said as such.
    if (std::none_of(candidates.begin(), candidates.end(),
            [](const std::filesystem::path& c) { return files::fileKind(c) != files::FileKind::Missing; })
        && files::fileKind(name) == files::FileKind::Regular && name.has_parent_path())
        candidates.push_back(name);
    for (const auto& candidate : candidates) {
        if (const files::FileKind kind = files::fileKind(candidate); kind != files::FileKind::Regular) {
            if (refused.empty() && kind != files::FileKind::Missing)
                refused = candidate.string() + ": " + files::notRegularFileText(candidate, "a library file");
            continue;
        }
        std::error_code ec;
        // An absolute path keeps dlopen from searching the system folders.
        auto full = std::filesystem::absolute(candidate, ec);
        if (ec)
            continue;
        // The first regular candidate decides: when it is unfit, load fails here and does not try
        // the next one.
        if (std::string problem = sharedObjectProblem(full); !problem.empty()) {
            error_ = full.string() + ": " + problem;
            return false;
        }
        // Clears an older loader error, so that the text read after dlopen belongs to this call.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here rather than at their first call;
        // RTLD_LOCAL keeps the symbols from serving libraries loaded later.
        handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            file_ = full;
            return true;
        }
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + full.string();
        return false;
    }
    // The name as given, when it is a folder, a FIFO or the like that no candidate is.
    const std::filesystem::path given = name;
    if (const files::FileKind kind = files::fileKind(given);
        refused.empty() && kind != files::FileKind::Missing && kind != files::FileKind::Regular)
        refused = given.string() + ": " + files::notRegularFileText(given, "a library file");
    error_ = refused.empty() ? "library not found: " + name.string() : refused;
    return false;
}

void Library::unload() noexcept
{
    // dlclose gives back one reference; the library stays mapped while others hold it. error_ is
    // left alone.
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    file_.clear();
}

void* Library::symbol(const char* name) const
{
    // A null handle is RTLD_DEFAULT to glibc's dlsym, which would search the whole process instead
    // of this library.
    if (!handle_ || !name)
        return nullptr;
    return dlsym(handle_, name);
}

} // namespace platform::dynlib
