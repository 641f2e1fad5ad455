// Shortcuts as desktop entry files of type Link: the target as a file URL, the description as the
// entry's comment. The reader takes any bytes; it is fuzzed.
#pragma once

#include "platform/com/types.h"
#include "platform/shell/idlist.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::shell {

/// The keys of a link entry that matter here, as UTF-8.
struct LinkEntry
{
    std::string name;
    std::string comment;
    std::string url;
    friend bool operator==(const LinkEntry&, const LinkEntry&) = default;
};

/// Reads the "Desktop Entry" group of a desktop entry file: Type must be "Link" and URL present.
/// Escapes in values (\s \n \t \r \\) are undone; other groups, localized keys and comment lines
/// are skipped. Nothing for anything else.
std::optional<LinkEntry> readLinkFile(std::string_view bytes);
/// The file for an entry, LF line ends, values escaped.
std::string writeLinkFile(const LinkEntry& entry);

/// "file://" and the path with every byte but letters, digits, "-._~/" percent-encoded.
std::string fileUrlFromPath(const std::string& path);
/// The absolute path of a file URL (empty or "localhost" host); nothing for other URLs.
std::optional<std::string> pathFromFileUrl(const std::string& url);

/// A shortcut: its target (an absolute item list), its description and its file.
class ShellLinkFile
{
public:
    void setIdList(const ITEMIDLIST* list) { target_.reset(ILClone(list)); }
    /// A copy of the target list the caller frees; null when there is none.
    ITEMIDLIST* getIdList() const { return ILClone(target_.get()); }
    void setDescription(const std::wstring& text) { description_ = text; }
    const std::wstring& description() const { return description_; }

    /// Writes the link file atomically. E_FAIL when the target has no file-system path; the file's
    /// error as an HRESULT when it cannot be written.
    com::HRESULT save(const std::wstring& file) const;
    /// Reads a link file; the target becomes the list of its path (which need not exist).
    /// HRESULT of the file's error, or E_FAIL when it is no link to a file.
    com::HRESULT load(const std::wstring& file);

private:
    IdListPtr target_;
    std::wstring description_;
};

} // namespace platform::shell
