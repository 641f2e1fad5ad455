// The scan-log reader on its own: ports, ECU ids of both log versions and PID support, read from
// bytes in memory.
#include "trelliq/can/obdii_scan_log.h"

#include <gtest/gtest.h>

#include "vork/base/exception.h"

#include <cstring>
#include <stdexcept>

namespace {

struct Ecu
{
    // The CAN id as the log stores it, shifted up: 0xFD00 is expected back as 0xFD00 >> 5 = 0x7E8.
    // For version 01v01 scanLog writes the low 16 bits alone, so the word must fit them.
    std::uint32_t idWord;
    // PIDs from 1 to 256 in ascending order: scanLog works with pid - 1, and the first test
    // compares this list with one gathered by counting upwards.
    std::vector<int> pids;
};

struct Port
{
    std::uint16_t speed;
    std::vector<Ecu> ecus;
};

// Appends the low bytes of the value, lowest first: 500 (0x01F4) in two bytes becomes F4 01.
void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// One block of 2048 bytes: the header, then the ports in the version's id width.
std::string scanLog(const std::string& version, const std::vector<Port>& ports)
{
    std::string data = "$APPLET_LOGGING$";
    put(data, 1, 4);
    // With a five-character version these fields take 24 bytes, so the port count lands at offset
    // 16 + 4 + 24 = 44.
    data += std::string(15, ' ') + version + std::string(4, '\0');
    put(data, ports.size(), 1);
    for (const Port& p : ports) {
        put(data, p.speed, 2);
        put(data, p.ecus.size(), 1);
        for (const Ecu& e : p.ecus) {
            // The id word, then 32 bytes of support bits with PID 1 in the top bit of the first
            // byte. PID 0x0C is bit 11: byte 11 / 8 = 1, mask 0x80 >> 3 = 0x10.
            put(data, e.idWord, version == "01v02" ? 4 : 2);
            std::string support(32, '\0');
            for (int pid : e.pids)
                support[static_cast<std::size_t>((pid - 1) / 8)] |= static_cast<char>(0x80u >> ((pid - 1) % 8));
            data += support;
        }
    }
    data.resize(2048, '\0');
    return data;
}

std::vector<std::unique_ptr<ObdiiPortRecord>> read(const std::string& bytes)
{
    // The callback throws on a read outside the buffer, so a reader that asks for too much fails
    // the test instead of copying foreign memory.
    return readObdiiScanLog(static_cast<std::int64_t>(bytes.size()), [&](std::int64_t at, void* buffer, std::size_t n) {
        if (at < 0 || static_cast<std::size_t>(at) + n > bytes.size())
            throw std::out_of_range("read past the end");
        std::memcpy(buffer, bytes.data() + at, n);
    });
}

TEST(ObdiiScanLog, PortsEcuIdsAndSupportOfBothVersions)
{
    struct Case
    {
        const char* name;
        std::string version;
        std::vector<Port> ports;
        std::vector<std::vector<vork::CanId>> ids; ///< per port
    };
    // The expected ids depend on the size of the word. Up to 0xFFFF it holds a standard id,
    // shifted down by 5: 0xFFFF gives 0x7FF. From 0x10000 on it holds an extended id, shifted down
    // by 3 with bit 29 set: 0x10000 gives 0x2000 | 0x20000000 = 0x20002000.
    const Case cases[] = {
        { "16-bit words", "01v01", { { 500, { { 0xFD00, { 1, 0x0C } }, { 0xFD20, { 0x0D, 0x40 } } } }, { 250, { { 0xFD40, { 0x11 } } } } },
            { { 0x7E8, 0x7E9 }, { 0x7EA } } },
        { "32-bit words, standard and extended", "01v02",
            { { 500, { { 0xFD00, { 1, 0x0C } }, { 0xC6D78880u, { 0x0D, 0x40 } } } }, { 250, { { 0xFD40, { 0x11 } } } } },
            { { 0x7E8, (0xC6D78880u >> 3) | 0x20000000u }, { 0x7EA } } },
        { "32-bit words either side of the standard range", "01v02",
            { { 500, { { 0xFFFF, { 0x0C } }, { 0x10000, { 0x0D } } } } }, { { 0x7FF, 0x20002000u } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ports = read(scanLog(c.version, c.ports));
        ASSERT_EQ(ports.size(), c.ports.size());
        for (std::size_t p = 0; p < ports.size(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(ports[p]->busSpeedKhz, c.ports[p].speed);
            ASSERT_EQ(ports[p]->ecus.size(), c.ports[p].ecus.size());
            for (std::size_t e = 0; e < ports[p]->ecus.size(); ++e) {
                SCOPED_TRACE(e);
                const ObdiiEcuRecord& ecu = *ports[p]->ecus[e];
                EXPECT_EQ(ecu.canId, c.ids[p][e]);
                std::vector<int> supported;
                for (int pid = 1; pid <= 256; ++pid)
                    if (ecu.supports(pid))
                        supported.push_back(pid);
                EXPECT_EQ(supported, c.ports[p].ecus[e].pids);
            }
        }
    }
    // PIDs that report support (multiples of 32) get no line
    const auto ports = read(scanLog("01v02", { { 500, { { 0xFD00, { 1, 0x0C, 0x20, 0x40, 0x41, 0xFF, 0x100 } } } } }));
    // 0x20, 0x40 and 0x100 are 32, 64 and 256 and drop out; 0x41 and 0xFF, right beside such
    // multiples, stay.
    EXPECT_EQ(listedPids(*ports[0]->ecus[0]), (std::vector<int> { 1, 0x0C, 0x41, 0xFF }));
}

TEST(ObdiiScanLog, TheLastBlockWithAHeaderOfTheFirstKindIsRead)
{
    const std::string first = scanLog("01v01", { { 500, { { 0xFD00, { 0x0C } } } } });
    const std::string second = scanLog("01v01", { { 250, { { 0xFD00, { 0x0C } } } } });
    std::string otherKind = second;
    otherKind[16] = 2; // the header's kind word: 2
    struct Case
    {
        const char* name;
        std::string bytes;
        std::uint16_t speed;
    };
    const Case cases[] = {
        { "two headers: the later one", first + second, 250 },
        { "a header of another kind is passed over", first + otherKind, 500 },
        { "after a block without a header", std::string(2048, '\0') + first, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ports = read(c.bytes);
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0]->busSpeedKhz, c.speed);
    }
}

TEST(ObdiiScanLog, OnlyASizeThatFitsASigned32BitNumberIsSearched)
{
    const std::string block = scanLog("01v01", { { 500, { { 0xFD00, { 0x0C } } } } });
    // Plays a file of the given size without holding it in memory: reads inside the first 2048
    // bytes get the block, others get zeros. A read that crosses the block's end gets zeros
    // throughout.
    auto readSized = [&block](std::int64_t size) {
        return readObdiiScanLog(size, [&block, size](std::int64_t at, void* buffer, std::size_t n) {
            if (at < 0 || at + static_cast<std::int64_t>(n) > size)
                throw std::out_of_range("read past the end");
            if (at + static_cast<std::int64_t>(n) <= static_cast<std::int64_t>(block.size()))
                std::memcpy(buffer, block.data() + at, n);
            else
                std::memset(buffer, 0, n); // the rest of the file holds no header
        });
    };
    // 2^31 - 1 is no multiple of 2048: the last 2047 bytes are short of a block, and a full-block
    // read there would end past the size and throw.
    const auto ports = readSized(0x7FFFFFFF);
    ASSERT_EQ(ports.size(), 1u) << "the largest readable size";
    EXPECT_EQ(ports[0]->busSpeedKhz, 500);
    try {
        readSized(0x80000000LL);
        ADD_FAILURE() << "a file of 2 GiB was searched";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "OBDII log file is not valid.");
    }
}

TEST(ObdiiScanLog, ALogListsAtMostThreePorts)
{
    const Port port { 500, { { 0xFD00, { 0x0C } } } };
    EXPECT_EQ(read(scanLog("01v02", { port, port, port })).size(), 3u);
    try {
        // Four ports take 45 + 4 * (3 + 4 + 32) = 201 bytes, well inside the block, so it is the
        // count that is refused and not a log cut short.
        read(scanLog("01v02", { port, port, port, port }));
        ADD_FAILURE() << "four ports were read";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "OBDII log file is not valid.");
    }
}

} // namespace
