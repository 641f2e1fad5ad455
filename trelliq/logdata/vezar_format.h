// The VEZar file layout: a byte-order mark, a version, channel descriptors named by text and opaque
// reserved and trailer bytes, followed by fixed-size records of one 32-bit cell per descriptor. The
// header reader and writer, and the extractor that copies chosen channels over a time range of an
// open file into a new file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/logdata/log_export.h"

namespace vork {
class TStream;
}

namespace zdm {

class VEZarRecordFile;

inline constexpr std::uint32_t kVEZarVersion = 0x204;
inline constexpr std::uint16_t kVEZarNoChannel = 0xFFFF;

struct VEZarChannelDescriptor
{
    enum Role : std::uint8_t { RoleNone = 0, RoleTimeHigh = 1, RoleTimeLow = 2 };

    std::string text; ///< raw descriptor bytes (UTF-8)
    std::string name; ///< the text before the first '[', trimmed
    std::string unit; ///< after that '[' up to the next ']' or the end, trimmed
    std::int32_t valueKind = 68; ///< 68 a 32-bit float, 4 an unsigned 32-bit time word
    std::uint8_t timeRole = RoleNone;
    std::uint8_t rawSize = 4;
};

struct VEZarHeader
{
    bool bigEndian = false;
    std::uint32_t version = 0;
    std::uint16_t reserved = 0;
    std::vector<VEZarChannelDescriptor> descriptors;
    std::string trailer;
    std::uint16_t timeHighIndex = kVEZarNoChannel;
    std::uint16_t timeLowIndex = kVEZarNoChannel;
};

/// Splits a descriptor text into its name and unit parts; a text without '[' gives two empty parts.
void splitVEZarDescriptor(const std::string& text, std::string& name, std::string& unit);

/// Reads the header from the stream's start and leaves the stream at the data offset. Throws
/// std::runtime_error "unrecognised file type" for another byte-order mark and "Unrecognised VEZAR
/// version" for another version; a short read throws the stream's vork::EReadError.
void readVEZarHeader(vork::TStream& stream, VEZarHeader& header);
/// Appends the header's bytes in the header's byte order. Descriptor texts and the trailer are cut
/// to 255 bytes; at most 65535 descriptors are written.
void writeVEZarHeader(std::string& out, const VEZarHeader& header);

/// Copies channels of an open record file over a time range into a new VEZar file. The output is
/// written beside its path and takes its name when the run ends or is stopped; a failure leaves an
/// existing file at the path untouched.
class VEZarExtractor
{
public:
    /// running points to the caller's flag; the extraction stops after the record during which it
    /// became false. Throws vork::WinApiException "Failed to open file" when the output cannot be
    /// created.
    VEZarExtractor(VEZarRecordFile& file, const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running);
    ~VEZarExtractor();
    VEZarExtractor(const VEZarExtractor&) = delete;
    VEZarExtractor& operator=(const VEZarExtractor&) = delete;

    /// The running flag at the end: true when every record was looked at. A stopped run keeps what
    /// it wrote. Read and write failures throw (vork::EReadError, vork::EWriteError).
    bool run();

    /// The descriptor indexes written, in output order (known after run starts).
    const std::vector<std::uint16_t>& selection() const { return selection_; }

private:
    struct Output;

    void select();
    void flush(bool last);

    VEZarRecordFile& file_;
    LogExtractRequest request_;
    LogProgressCallback progress_;
    const std::atomic<bool>* running_;
    std::unique_ptr<Output> output_;
    std::vector<std::uint16_t> selection_;
    std::vector<std::uint32_t> cellOffsets_;
    std::string buffer_;
};

} // namespace zdm
