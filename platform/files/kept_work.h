// Work a program keeps when it is ended before it could ask about unsaved changes (SIGTERM at a
// logout): each piece in a new folder of its own inside the program's kept-work folder, so it never
// takes a name a user's file has, with a record of the file it belongs to; and the ledger of the
// files a program wrote under names a user may use too, to tell its own from a user's.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::files {

/// One piece of kept work.
struct KeptPiece
{
    std::filesystem::path copy; ///< the kept file, a whole file of the program's format
    std::filesystem::path origin; ///< the file whose unsaved changes it holds; empty for work never saved
    std::filesystem::file_time_type keptAt; ///< when it was written
};

class KeptWorkFolder
{
public:
    /// The kept work under `folder` (made when the first piece is kept).
    explicit KeptWorkFolder(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    /// Keeps the unsaved state of `origin` (made absolute; empty for work that has no file yet) as
    /// a file named `name` in a new folder: `write` writes the whole file to the path it is given
    /// and answers whether it did. The piece counts only once its record is written after the copy,
    /// so a keep cut short leaves nothing that is offered. Nothing when it failed, with the reason
    /// in `failure`; a piece of the same origin kept before stays until it is discarded.
    std::optional<KeptPiece> keep(const std::filesystem::path& origin, const std::string& name,
        const std::function<bool(const std::filesystem::path&)>& write, std::string* failure = nullptr) const;

    /// Every piece, oldest first; unreadable and unfinished ones are left out.
    std::vector<KeptPiece> pieces() const;
    /// The pieces of `origin` (compared as absolute paths), oldest first.
    std::vector<KeptPiece> piecesOf(const std::filesystem::path& origin) const;

    /// Removes the piece's copy, record and folder; false when any of them stayed.
    static bool discard(const KeptPiece& piece);

private:
    std::filesystem::path folder_;
};

/// The question that offers a piece back: `program` was ended before it could save the changes to
/// the `what` ("database") named by the piece's origin (or a new one never saved), when and where
/// they were kept, and what Yes, No and Cancel do: Yes opens them in place of the saved file,
/// which changes only when they are saved; No deletes them; Cancel keeps them for later. A file
/// changed after the keep, or gone, is said so. `open`: the file open now, which Yes closes (the
/// program holds one at a time); said when it is another file than the piece's.
std::string keptWorkQuestion(const KeptPiece& piece, const std::string& program, const std::string& what,
    const std::filesystem::path& open = {});

/// The question that offers the complete copy a save cut short left beside `file`
/// (copiesOfUnfinishedSaves, or a copy the program kept when it could not replace the file): where
/// it is, whether it is newer than the file, and what the answers do: Yes and Cancel keep it, to be
/// offered again at the next open; No deletes it.
std::string unfinishedSaveQuestion(const std::filesystem::path& copy, const std::filesystem::path& file, const std::string& what);

/// The files a program wrote where a user's file may lie under the same name (a backup beside a
/// database): each noted with its identity (device, inode, size and time of change), one line per
/// file in the ledger file.
class WrittenFiles
{
public:
    explicit WrittenFiles(std::filesystem::path ledger);

    /// Notes `file` as it is now, in place of an earlier note of the same path. False when the file
    /// cannot be looked at or the ledger cannot be saved.
    bool note(const std::filesystem::path& file) const;
    /// True when `file` is exactly as it was when it was last noted.
    bool wrote(const std::filesystem::path& file) const;

private:
    std::filesystem::path ledger_;
};

} // namespace platform::files
