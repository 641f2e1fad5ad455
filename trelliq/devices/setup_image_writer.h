// SetupExporter writes the binary setup image that the display firmware reads: a header, connection,
// backup and screen records with their gauges and keys, one record per item that those refer to, and
// the font tables. Records are written in one pass; lengths, counts, record indices and font
// addresses are patched once the pass has settled them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "calbrin/calbrin.h"
#include "vork/base/string.h"

namespace Calbrin5 {
class LegacySession;
}

class SetupExporter
{
public:
    using Warning = std::function<void(const vork::String&)>;

    /// Writes the image of the session's display root (first type-23 child of the root) to path,
    /// replacing the file only when the whole image was written. False, and no file written, when
    /// there is no display root or no screen. Throws std::system_error when the file cannot be
    /// written (the old file stays), std::domain_error "File position truncation." for an image of
    /// 4 GiB or more, and the code page table's and the record writers' errors. The session's current
    /// item is the same afterwards. Texts cut to fit their count byte are reported through warn.
    static bool exportToFile(const std::filesystem::path& path, Calbrin5::LegacySession& cursor,
        const Warning& warn = {});
};

/// The record type code of an item record for the type id of its source.
std::uint16_t outputTypeCode(std::uint16_t tid);
/// A stored 0x00BBGGRR colour as the display's RGB565 word.
std::uint16_t toRgb565(std::uint32_t colour);
/// The ids 10001 to 10006, which are written under their 16-bit colour ids.
bool isRgbColourId(std::uint16_t vid);
