/*
 * Stores unsaved work as one folder per piece, lists and removes those pieces, words the questions
 * about them, and keeps a ledger that recognises files by their stat data. A piece is built copy
 * first and record last, and listing skips a folder whose record cannot be opened, so the record
 * is what makes a piece count. Origins and ledger paths are made absolute and normalised before
 * they are stored or compared. No state is held in memory beyond the folder and ledger paths; each
 * call reads the disk again.
 */
#include "platform/files/kept_work.h"

#include "platform/files/atomic_save.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

// Beside the copy in a piece's folder: the origin's path, its bytes as they are (empty for none).
constexpr const char* kRecordName = ".kept-origin";
// Most lines the ledger keeps. A file whose note has been pushed out is no longer recognised by
// wrote().
constexpr std::size_t kLedgerLines = 256;

// ok reports whether the file could be opened, which tells an empty file (ok, no bytes) from an
// absent one. pieces() relies on this, since an empty record is valid.
std::string readWhole(const fs::path& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empty stays empty because it marks work that never had a file. Normalising works on the text
// alone: /a/x/../b becomes /a/b without a look at links.
fs::path absoluteOrigin(const fs::path& origin)
{
    if (origin.empty())
        return origin;
    std::error_code error;
    const fs::path absolute = fs::absolute(origin, error);
    return error ? origin : absolute.lexically_normal();
}

// A new folder for one piece, named by the time in UTC to the nanosecond so that the names sort
// oldest first.
fs::path newPieceFolder(const fs::path& folder, std::string* failure)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc {};
    gmtime_r(&now.tv_sec, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S.", &utc);
    char fraction[16];
    // Padding to nine digits keeps the names sortable as text: 5000000 ns is written 005000000,
    // which sorts before 010000000.
    std::snprintf(fraction, sizeof fraction, "%09ld-", static_cast<long>(now.tv_nsec));
    std::string pattern = (folder / stamp).string() + fraction + "XXXXXX";
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real name
    // afterwards. It creates the folder with access for the owner alone.
    if (!::mkdtemp(pattern.data())) {
        if (failure)
            *failure = "no folder for it can be made in " + folder.string() + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

// Hex has no blanks or line breaks, so whatever bytes a path holds, it stays one field on one
// ledger line: "/a b" becomes 2f612062. The unsigned char keeps bytes above 127 from giving a
// negative index.
std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Replacing the file by rename normally changes the inode, and rewriting it in place changes the
// modification time, so either makes an earlier note stop matching.
std::string identityOf(const struct stat& info)
{
    return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size)
        + " " + std::to_string(info.st_mtim.tv_sec) + " " + std::to_string(info.st_mtim.tv_nsec);
}

// The ledger's lines: identity, a blank and the path in hex, one file each.
std::vector<std::string> ledgerLines(const fs::path& ledger)
{
    // ok is not looked at: a ledger that does not exist yet simply has no lines.
    bool ok = false;
    std::istringstream in(readWhole(ledger, ok));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The path is the last field and its hex holds no blank, so the last blank is the divider: "1 2 3
// 4 5 2f61" gives 2f61.
std::string pathField(const std::string& line)
{
    const std::size_t blank = line.rfind(' ');
    return blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

} // namespace

KeptWorkFolder::KeptWorkFolder(fs::path folder) : folder_(std::move(folder)) { }

std::optional<KeptPiece> KeptWorkFolder::keep(const fs::path& origin, const std::string& name,
    const std::function<bool(const fs::path&)>& write, std::string* failure) const
{
    std::error_code error;
    if (!fs::is_directory(folder_, error)) {
        fs::create_directories(folder_, error);
        if (error) {
            if (failure)
                *failure = "the folder " + folder_.string() + " cannot be made: " + error.message();
            return std::nullopt;
        }
        // kept work is nobody else's to read
        fs::permissions(folder_, fs::perms::owner_all, error);
    }
    const fs::path piece = newPieceFolder(folder_, failure);
    if (piece.empty())
        return std::nullopt;
    // Dropping the folder part keeps the copy inside the piece's folder: "../x/a.db" becomes
    // "a.db". Names that leave no usable file name become "kept", and one equal to the record's
    // name gets a suffix so that the record does not replace the copy.
    std::string fileName = fs::path(name).filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..")
        fileName = "kept";
    if (fileName == kRecordName)
        fileName += ".kept";
    KeptPiece kept;
    kept.copy = piece / fileName;
    kept.origin = absoluteOrigin(origin);
    bool written = false;
    try {
        // An empty write function counts as a failure, and a claimed success must have left a
        // regular file. An exception is turned into a failure too, so the folder is still removed
        // below.
        written = write && write(kept.copy) && fs::is_regular_file(kept.copy, error);
    } catch (...) {
        written = false;
    }
    if (written) {
        const std::error_code recorded = trySaveFileAtomically(piece / kRecordName, kept.origin.native());
        if (!recorded) {
            // Taken from the copy rather than the clock, as pieces() does, so both report the same
            // time.
            kept.keptAt = fs::last_write_time(kept.copy, error);
            return kept;
        }
        if (failure)
            *failure = "its record cannot be written in " + piece.string() + ": " + recorded.message();
    } else if (failure) {
        *failure = "the copy could not be written to " + kept.copy.string();
    }
    // Both failures end here, and the half-made piece goes with its folder; other pieces are
    // untouched.
    fs::remove_all(piece, error);
    return std::nullopt;
}

std::vector<KeptPiece> KeptWorkFolder::pieces() const
{
    // The folder name travels with the piece as its sort key, because it encodes the time of
    // keeping.
    std::vector<std::pair<std::string, KeptPiece>> found;
    std::error_code error;
    // A kept-work folder that does not exist sets error at once, and the result is empty.
    for (auto it = fs::directory_iterator(folder_, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        if (!it->is_directory(error))
            continue;
        const fs::path piece = it->path();
        bool ok = false;
        const std::string origin = readWhole(piece / kRecordName, ok);
        if (!ok)
            continue; // unfinished
        KeptPiece kept;
        kept.origin = origin;
        std::error_code inner;
        for (auto file = fs::directory_iterator(piece, inner); !inner && file != fs::directory_iterator();
             file.increment(inner)) {
            if (file->path().filename() != kRecordName && file->is_regular_file(inner)) {
                kept.copy = file->path();
                break;
            }
        }
        // A record without a copy, as a discard cut short can leave, is not offered.
        if (kept.copy.empty())
            continue;
        kept.keptAt = fs::last_write_time(kept.copy, inner);
        found.emplace_back(piece.filename().string(), std::move(kept));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KeptPiece> all;
    for (auto& [name, kept] : found)
        all.push_back(std::move(kept));
    return all;
}

std::vector<KeptPiece> KeptWorkFolder::piecesOf(const fs::path& origin) const
{
    // keep() stored the origin through the same function, so plain comparison suffices. An empty
    // origin selects the work that was never saved.
    const fs::path wanted = absoluteOrigin(origin);
    std::vector<KeptPiece> all = pieces();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const KeptPiece& p) { return p.origin != wanted; }), all.end());
    return all;
}

// These removals are not recursive, so a foreign file in the folder survives and makes the answer
// false. A piece that is already gone counts as discarded.
bool KeptWorkFolder::discard(const KeptPiece& piece)
{
    if (piece.copy.empty())
        return false;
    const fs::path folder = piece.copy.parent_path();
    std::error_code error;
    fs::remove(piece.copy, error);
    fs::remove(folder / kRecordName, error);
    // the folder goes only when nothing else is in it
    fs::remove(folder, error);
    return !fs::exists(piece.copy, error) && !fs::exists(folder, error);
}

namespace {

// What Yes does to the file open now, when it is not the piece's own.
std::string closedByYes(const KeptPiece& piece, const std::string& what, const fs::path& open)
{
    if (open.empty())
        return {};
    std::error_code error;
    // Equal paths match even when the file is gone; equivalent() adds the same file reached
    // through another name, such as a link.
    if (!piece.origin.empty()
        && (absoluteOrigin(piece.origin) == absoluteOrigin(open) || fs::equivalent(piece.origin, open, error)))
        return {};
    return "\n\nYes closes the " + what + " that is open now:\n" + open.string();
}

} // namespace

std::string keptWorkQuestion(const KeptPiece& piece, const std::string& program, const std::string& what, const fs::path& open)
{
    std::error_code error;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const auto kept = std::chrono::file_clock::to_sys(piece.keptAt);
    const std::time_t at = std::chrono::system_clock::to_time_t(kept);
    std::tm local {};
    localtime_r(&at, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    std::string text;
    // With no origin there is no saved file to compare times with, so this text is finished early.
    if (piece.origin.empty()) {
        text = program + " was ended before it could save a new " + what + " that was never saved. It was kept on "
            + when + " in:\n" + piece.copy.string() + "\n\nOpen it? Yes opens it as a new " + what
            + " to save under a name of your choice; No deletes it; Cancel keeps it for later.";
        return text + closedByYes(piece, what, open);
    }
    text = program + " was ended before it could save the changes to this " + what + ":\n" + piece.origin.string()
        + "\n\nThey were kept on " + when + " in:\n" + piece.copy.string()
        + "\n\nOpen the kept changes? Yes opens them in place of the saved file, which changes only when you save"
          " them; No deletes them; Cancel keeps them for later.";
    const fs::file_time_type changed = fs::last_write_time(piece.origin, error);
    if (error)
        text += "\n\nThe file no longer exists: saving the kept changes writes it again.";
    else if (changed > piece.keptAt)
        text += "\n\nThe file was changed after the changes were kept.";
    return text + closedByYes(piece, what, open);
}

std::string unfinishedSaveQuestion(const fs::path& copy, const fs::path& file, const std::string& what)
{
    std::error_code error;
    const fs::file_time_type copyTime = fs::last_write_time(copy, error);
    const bool copyKnown = !error;
    const fs::file_time_type fileTime = fs::last_write_time(file, error);
    // A file whose time cannot be read makes a readable copy the newer one; equal times count as
    // not newer.
    const bool newer = copyKnown && (error || copyTime > fileTime);
    return "A save of this " + what + " did not finish. Its complete copy, " + (newer ? "newer" : "not newer")
        + " than the " + what + ", is still beside it:\n" + copy.string()
        + "\n\nKeep the copy? Yes and Cancel keep it, and it is offered again at the next open; No deletes it.";
}

WrittenFiles::WrittenFiles(fs::path ledger) : ledger_(std::move(ledger)) { }

bool WrittenFiles::note(const fs::path& file) const
{
    struct stat info
    {
    };
    if (::stat(file.c_str(), &info) != 0)
        return false;
    std::error_code error;
    const std::string key = hexOf(fs::absolute(file, error).lexically_normal().native());
    std::vector<std::string> lines = ledgerLines(ledger_);
    // Removing the old note before appending leaves one line per path and puts the latest note
    // last, so the trimming below drops the longest unnoted: with 257 lines, the first one goes.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const std::string& l) { return pathField(l) == key; }),
        lines.end());
    lines.push_back(identityOf(info) + " " + key);
    if (lines.size() > kLedgerLines)
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kLedgerLines));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    fs::create_directories(ledger_.parent_path(), error);
    // An error code converts to true on failure, hence the negation.
    return !trySaveFileAtomically(ledger_, text);
}

bool WrittenFiles::wrote(const fs::path& file) const
{
    struct stat info
    {
    };
    if (::stat(file.c_str(), &info) != 0)
        return false;
    std::error_code error;
    // Must be built exactly as in note(), or no line would match.
    const std::string key = hexOf(fs::absolute(file, error).lexically_normal().native());
    const std::string expected = identityOf(info) + " " + key;
    // The whole line is compared, so the same path with a different size, time or inode is not
    // recognised.
    for (const std::string& line : ledgerLines(ledger_))
        if (line == expected)
            return true;
    return false;
}

} // namespace platform::files
