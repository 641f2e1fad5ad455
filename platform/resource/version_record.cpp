// Reading version blocks from ELF files and answering sub-block queries.
#include "platform/resource/version_record.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::resource {
namespace {

// A regular file read at given offsets. The open never waits and anything that is not a regular
// file (a FIFO, a socket, a device, a folder) is refused, so a reader is never held up or fed forever.
class File
{
public:
    explicit File(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
        // The check is made on the open descriptor and not on the path, so the file checked is the
        // file that is read.
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            // Marks the object as not open, so the destructor does not close the number a second
            // time.
            fd_ = -1;
        }
        if (fd_ >= 0)
            size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~File()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The object owns its descriptor; a copy would close it twice.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }

    // Fills the whole buffer or returns false, in which case part of it may have been written
    // already. It keeps no file position, so reads may come in any order.
    bool read(std::uint64_t offset, void* out, std::uint64_t count)
    {
        // Written as a subtraction because offset + count could wrap around. With a size of 100,
        // offset 96 and count 8 are refused, as 8 > 4.
        if (fd_ < 0 || offset > size_ || count > size_ - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (count > 0) {
            const ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file has become shorter since its size was taken; going on would loop
            // forever.
            if (n <= 0)
                return false;
            p += n;
            offset += static_cast<std::uint64_t>(n);
            count -= static_cast<std::uint64_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Looks through the section headers for the one named kVersionSection and returns its text. The
// 32-bit and 64-bit formats differ only in the header types passed in. Each offset and size comes
// from the file and is checked before it is used.
template <class Ehdr, class Shdr>
std::optional<std::string> findSection(File& file)
{
    Ehdr eh;
    // An entry may be larger than Shdr but not smaller. This also keeps e_shentsize from being
    // zero in the division further down.
    if (!file.read(0, &eh, sizeof eh) || eh.e_shoff == 0 || eh.e_shentsize < sizeof(Shdr))
        return std::nullopt;
    // Steps by the file's own entry size but reads only the part that Shdr knows.
    auto header = [&](std::uint64_t index, Shdr& sh) {
        return file.read(eh.e_shoff + index * eh.e_shentsize, &sh, sizeof sh);
    };
    std::uint64_t count = eh.e_shnum;
    std::uint64_t names = eh.e_shstrndx;
    if (count == 0 || names == SHN_XINDEX) { // extended numbering keeps the real values in section 0
        Shdr first;
        if (!header(0, first))
            return std::nullopt;
        if (count == 0)
            count = first.sh_size;
        if (names == SHN_XINDEX)
            names = first.sh_link;
    }
    // Bounding count by division first keeps count * e_shentsize below from overflowing.
    if (count == 0 || names >= count || count > file.size() / eh.e_shentsize)
        return std::nullopt;
    // The whole header table must be in the file: a cut-off file gives nothing.
    if (eh.e_shoff > file.size() || count * eh.e_shentsize > file.size() - eh.e_shoff)
        return std::nullopt;

    Shdr strtab;
    // A NOBITS section has no bytes in the file. The size is compared with the file's before that
    // much memory is requested.
    if (!header(names, strtab) || strtab.sh_type == SHT_NOBITS || strtab.sh_size > file.size())
        return std::nullopt;
    std::string table(static_cast<std::size_t>(strtab.sh_size), '\0');
    if (!file.read(strtab.sh_offset, table.data(), table.size()))
        return std::nullopt;

    // Entry 0 is reserved by the ELF format and names no section.
    for (std::uint64_t i = 1; i < count; ++i) {
        Shdr sh;
        if (!header(i, sh))
            return std::nullopt;
        if (sh.sh_name >= table.size())
            continue;
        const char* name = table.c_str() + sh.sh_name;
        // The name is an offset into the table, and strnlen stops at the table's end even when the
        // last name has no zero.
        if (std::string_view(name, strnlen(name, table.size() - sh.sh_name)) != kVersionSection)
            continue;
        // The first section of that name decides: if it is unusable, the search does not go on to
        // a later one.
        if (sh.sh_type == SHT_NOBITS || sh.sh_size > kMaxVersionBlock)
            return std::nullopt;
        std::string block(static_cast<std::size_t>(sh.sh_size), '\0');
        if (!file.read(sh.sh_offset, block.data(), block.size()))
            return std::nullopt;
        // The text ends at the first zero byte, so padding after it is not parsed.
        block.resize(strnlen(block.data(), block.size()));
        return block;
    }
    return std::nullopt;
}

// Folds ASCII letters only and ignores the locale; the bytes of UTF-8 characters have to match
// exactly.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// Splits off the next blank-separated word of a line.
std::string_view nextWord(std::string_view& line)
{
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // Without a further blank, end is npos and substr takes the rest of the line. Otherwise the
    // blank stays at the front of the line, which parse relies on for VALUE.
    std::size_t end = line.find_first_of(" \t");
    std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
}

// Base 0 lets the text choose: "0x40004" is hexadecimal, "12" decimal and "010" octal, that is 8.
// The whole word must be a number.
std::optional<std::uint32_t> number(std::string_view word, int base = 0)
{
    // Sixteen digits cannot overflow 64 bits even in hexadecimal, so strtoull's range error needs
    // no check.
    if (word.empty() || word.size() > 16)
        return std::nullopt;
    std::string text(word);
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, base);
    // strtoull accepts a minus sign and wraps the value around, so the sign is refused here.
    if (*end != '\0' || v > 0xFFFFFFFFull || text[0] == '-')
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

struct Record
{
    FixedFileInfo fixed{};
    // Tells a TRANSLATION line without a valid pair, which gives an empty value, from no such line
    // at all.
    bool hasTranslations = false;
    std::string translations;
};

// Writes the low byte first on any host.
void appendLE(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Packs four words into two numbers: "2 5 7 3" gives 0x00020005 and 0x00070003. The targets are
// written only when all four are present and fit in 16 bits, so a bad line changes nothing.
bool versionWords(std::string_view rest, std::uint32_t& ms, std::uint32_t& ls)
{
    std::uint32_t w[4];
    for (auto& v : w) {
        auto n = number(nextWord(rest));
        if (!n || *n > 0xFFFF)
            return false;
        v = *n;
    }
    ms = (w[0] << 16) | w[1];
    ls = (w[2] << 16) | w[3];
    return true;
}

// Walks the lines of a block; onValue(table, key, text) sees every VALUE line. False when the block has
// no VORKVERSION line first.
template <class OnValue>
bool parse(std::string_view block, Record& record, OnValue onValue)
{
    bool first = true;
    std::string_view table;
    while (!block.empty()) {
        std::size_t eol = block.find('\n');
        std::string_view line = block.substr(0, eol);
        // A last line without a line end is still taken, and the block is then empty, which ends
        // the loop.
        block.remove_prefix(eol == std::string_view::npos ? block.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = line;
        std::string_view word = nextWord(rest);
        if (first) {
            if (word != "VORKVERSION")
                return false;
            first = false;
            record.fixed.signature = kFixedInfoSignature;
            record.fixed.structVersion = 0x00010000;
            continue;
        }
        // A missing or bad number leaves the target as it was, but the word is used up, so
        // FILEDATE's second number is still read from the second word.
        auto field = [&](std::uint32_t& target) {
            if (auto n = number(nextWord(rest)))
                target = *n;
        };
        if (word == "FILEVERSION")
            versionWords(rest, record.fixed.fileVersionMS, record.fixed.fileVersionLS);
        else if (word == "PRODUCTVERSION")
            versionWords(rest, record.fixed.productVersionMS, record.fixed.productVersionLS);
        else if (word == "FILEFLAGSMASK")
            field(record.fixed.fileFlagsMask);
        else if (word == "FILEFLAGS")
            field(record.fixed.fileFlags);
        else if (word == "FILEOS")
            field(record.fixed.fileOS);
        else if (word == "FILETYPE")
            field(record.fixed.fileType);
        else if (word == "FILESUBTYPE")
            field(record.fixed.fileSubtype);
        else if (word == "FILEDATE") {
            field(record.fixed.fileDateMS);
            field(record.fixed.fileDateLS);
        } else if (word == "TRANSLATION") {
            record.hasTranslations = true;
            // Takes pairs of language and code page until one is incomplete or out of range; the
            // pairs before it are kept.
            for (;;) {
                auto lang = number(nextWord(rest), 16);
                auto cp = number(nextWord(rest), 16);
                if (!lang || !cp || *lang > 0xFFFF || *cp > 0xFFFF)
                    break;
                appendLE(record.translations, (*cp << 16) | *lang);
            }
        } else if (word == "BLOCK") {
            // Applies to the VALUE lines that follow, up to the next BLOCK. A BLOCK without a name
            // drops them.
            table = nextWord(rest);
        } else if (word == "VALUE") {
            std::string_view key = nextWord(rest);
            if (!rest.empty())
                rest.remove_prefix(1); // the one blank after the key
            if (!key.empty() && !table.empty())
                onValue(table, key, rest);
        }
    }
    // An empty block never reaches the first line and so counts as invalid too.
    return !first;
}

} // namespace

std::optional<std::string> readVersionBlock(const std::filesystem::path& path)
{
    File file(path);
    unsigned char ident[EI_NIDENT];
    if (!file.ok() || !file.read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const bool littleHost = [] {
        std::uint16_t one = 1;
        unsigned char b;
        std::memcpy(&b, &one, 1);
        return b == 1;
    }();
    // The headers are copied straight into structs without swapping bytes, so only files in the
    // host's byte order can be read.
    if (ident[EI_DATA] != (littleHost ? ELFDATA2LSB : ELFDATA2MSB))
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return findSection<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return findSection<Elf32_Ehdr, Elf32_Shdr>(file);
    return std::nullopt;
}

std::optional<std::string> readProgramVersionBlock()
{
    // On Linux this link leads to the running program's own file, whatever name it was started
    // under.
    return readVersionBlock("/proc/self/exe");
}

// Works out first what the path asks for, then parses the whole block once and picks the answer. A
// path of no known kind returns before any parsing.
std::optional<std::string> queryVersionValue(std::string_view block, std::string_view subBlock)
{
    Record record;
    std::optional<std::string> found;
    std::string_view wantTable, wantKey;
    enum { Fixed, Translation, String, Unknown } kind = Unknown;

    if (subBlock.empty() || subBlock == "\\") {
        kind = Fixed;
    } else if (equalNoCase(subBlock, "\\VarFileInfo\\Translation")) {
        kind = Translation;
    } else {
        constexpr std::string_view prefix = "\\StringFileInfo\\";
        if (subBlock.size() > prefix.size() && equalNoCase(subBlock.substr(0, prefix.size()), prefix)) {
            std::string_view rest = subBlock.substr(prefix.size());
            std::size_t slash = rest.find('\\');
            // The first backslash ends the table name, and a later one would belong to the key.
            // Without one, the path names only a table and has no value.
            if (slash != std::string_view::npos) {
                wantTable = rest.substr(0, slash);
                wantKey = rest.substr(slash + 1);
                kind = String;
            }
        }
    }
    if (kind == Unknown)
        return std::nullopt;

    bool ok = parse(block, record, [&](std::string_view table, std::string_view key, std::string_view text) {
        // When a key occurs twice in a table, the first one wins.
        if (kind == String && !found && equalNoCase(table, wantTable) && equalNoCase(key, wantKey))
            found = std::string(text);
    });
    if (!ok)
        return std::nullopt;
    switch (kind) {
    case Fixed:
        // The bytes are the struct as it lies in memory, for the caller to copy back into a
        // FixedFileInfo.
        return std::string(reinterpret_cast<const char*>(&record.fixed), sizeof record.fixed);
    case Translation:
        if (!record.hasTranslations)
            return std::nullopt;
        return record.translations;
    case String:
        return found;
    case Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace platform::resource
