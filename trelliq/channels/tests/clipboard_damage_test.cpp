// Damaged clipboard and drop data: every cut and byte replacement of the seed blocks, in every
// format, given to both channel list data objects. Each must be refused or taken cleanly and offer
// what it took again without fault (run under the sanitizers this finds overreads too).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> readSeed(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(ClipboardData, DamagedBlocksInEveryFormat)
{
    const std::filesystem::path seeds = std::filesystem::path(QOR_TEST_DATA) / "clipboard_seeds";
    int blocks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> seed = readSeed(entry.path());
        ASSERT_FALSE(seed.empty());
        // The first byte picks the format: try each of the first eight with the seed's body.
        for (std::uint8_t format = 0; format < 8; ++format) {
            std::vector<std::uint8_t> block = seed;
            block[0] = format;
            for (std::size_t cut = 1; cut <= block.size(); ++cut, ++blocks)
                LLVMFuzzerTestOneInput(block.data(), cut);
            for (std::size_t at = 1; at < block.size(); ++at)
                for (std::uint8_t value : { std::uint8_t(0), std::uint8_t(0xFF), std::uint8_t('<'), std::uint8_t('"') }) {
                    std::vector<std::uint8_t> changed = block;
                    changed[at] = value;
                    LLVMFuzzerTestOneInput(changed.data(), changed.size());
                    ++blocks;
                }
        }
    }
    EXPECT_GT(blocks, 100);
}

} // namespace
