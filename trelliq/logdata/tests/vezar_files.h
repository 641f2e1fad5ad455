// Small VEZar files for tests, written byte by byte in either order: descriptors, reserved word,
// trailer and records whose time words hold a 100 ns stamp.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vezartest {

struct VEZarFile
{
    bool bigEndian = false;
    std::uint32_t version = 0x204; ///< written in the file's order unless the bytes are set
    bool rawVersion = false;
    std::uint8_t versionBytes[4] = {};
    std::uint16_t reserved = 0;
    std::vector<std::string> descriptors;
    std::string trailer;
    std::vector<std::vector<std::uint32_t>> records;
    /// Bytes appended after the records (an incomplete record).
    std::string tail;

    /// Sets the version bytes as written in the file, whatever the order.
    void setVersionBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
    {
        rawVersion = true;
        versionBytes[0] = a;
        versionBytes[1] = b;
        versionBytes[2] = c;
        versionBytes[3] = d;
    }

    void word(std::string& out, std::uint32_t value, int bytes) const
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out.push_back(char(std::uint8_t(value >> shift)));
        }
    }

    std::string bytes() const
    {
        std::string out(bigEndian ? "EL-L" : "L-LE");
        if (rawVersion)
            out.append(reinterpret_cast<const char*>(versionBytes), 4);
        else
            word(out, version, 4);
        word(out, std::uint32_t(descriptors.size()), 2);
        word(out, reserved, 2);
        for (const std::string& d : descriptors) {
            out.push_back(char(std::uint8_t(d.size())));
            out += d;
        }
        out.push_back(char(std::uint8_t(trailer.size())));
        out += trailer;
        for (const auto& record : records)
            for (std::uint32_t w : record)
                word(out, w, 4);
        return out + tail;
    }
};

inline std::uint32_t floatWord(float f)
{
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

/// A file with channels TimeHigh, TimeLow and the given data channels; record r at stamp
/// start + r × step (100 ns ticks), data channel c holding value(r, c).
template <class Value>
VEZarFile timedFile(std::size_t records, const std::vector<std::string>& channels, std::uint64_t start,
    std::uint64_t step, Value&& value)
{
    VEZarFile f;
    f.descriptors = { "TimeHigh [100ns]", "TimeLow [100ns]" };
    f.descriptors.insert(f.descriptors.end(), channels.begin(), channels.end());
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint64_t stamp = start + r * step;
        std::vector<std::uint32_t> record { std::uint32_t(stamp >> 32), std::uint32_t(stamp) };
        for (std::size_t c = 0; c < channels.size(); ++c)
            record.push_back(floatWord(value(r, c)));
        f.records.push_back(std::move(record));
    }
    return f;
}

} // namespace vezartest
