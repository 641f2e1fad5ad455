// Version records: a text block that qor_version_record() compiles into the ELF section
// "vork_version" of a program or library, read back from any such file.
//
// Block text, one item per line:
//   VORKVERSION 1
//   FILEVERSION w1 w2 w3 w4        16-bit words: high and low of the most significant half, then
//   PRODUCTVERSION w1 w2 w3 w4     high and low of the least significant half
//   FILEFLAGSMASK n, FILEFLAGS n, FILEOS n, FILETYPE n, FILESUBTYPE n, FILEDATE ms ls (optional)
//   TRANSLATION lang codepage [lang codepage ...]   four hexadecimal digits each
//   BLOCK llllcccc                 starts the string table of one translation
//   VALUE key text                 a string of the current table (UTF-8, to the end of the line)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::resource {

/// The fixed part of a version record, 52 bytes.
struct FixedFileInfo
{
    std::uint32_t signature;
    std::uint32_t structVersion;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t fileOS;
    std::uint32_t fileType;
    std::uint32_t fileSubtype;
    std::uint32_t fileDateMS;
    std::uint32_t fileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

inline constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

/// Name of the ELF section that holds the block.
inline constexpr std::string_view kVersionSection = "vork_version";

/// Largest block accepted from a file.
inline constexpr std::size_t kMaxVersionBlock = 64 * 1024;

/// The version block of an ELF file; nothing when the file cannot be read, is not a regular file (a
/// FIFO, socket, device or folder is refused at once, never waited on), is no ELF file, has no such
/// section or a section larger than kMaxVersionBlock. Never throws for bad files.
std::optional<std::string> readVersionBlock(const std::filesystem::path& file);

/// The version block of the running program's own file.
std::optional<std::string> readProgramVersionBlock();

/// A value of a block, by sub-block path:
///   "\"                          the 52 bytes of FixedFileInfo (signature kFixedInfoSignature),
///   "\VarFileInfo\Translation"   the translation table, 4 bytes per entry (language in the low
///                                16 bits, code page in the high 16 bits, little-endian),
///   "\StringFileInfo\llllcccc\key" the string (UTF-8); table name and key compare without case.
/// Nothing when the block is malformed (no VORKVERSION line) or the value is absent.
std::optional<std::string> queryVersionValue(std::string_view block, std::string_view subBlock);

} // namespace platform::resource
