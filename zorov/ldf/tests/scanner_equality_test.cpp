// The scanner against its frozen copy: the same token codes, values, token texts, lines and read
// positions, with and without values, on every LDF file of the repository, on their prefixes,
// on windows of them with one byte changed, and on random text of the bytes that matter to the scanner.
#include "reference_scanner.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zorov_ldf;
namespace fs = std::filesystem;

// A token as the parser sees it, written out whole (reals bit for bit).
std::string describe(int token, const VGNode* value)
{
    const RunState& run = runState();
    std::string text = std::to_string(token) + " @" + std::to_string(run.line) + ":"
        + std::to_string(run.readPosition) + " [" + std::string(run.tokenText) + "]";
    if (!value)
        return text;
    if (auto* identifier = dynamic_cast<const VGIdentifier*>(value))
        return text + " name " + identifier->name();
    if (auto* integer = dynamic_cast<const VGInt*>(value)) {
        return text + " int " + std::to_string(integer->value) + " range "
            + std::to_string(static_cast<int>(integer->range())) + " real "
            + std::to_string(std::bit_cast<std::uint64_t>(integer->asReal()));
    }
    if (auto* real = dynamic_cast<const VGReal*>(value))
        return text + " real " + std::to_string(std::bit_cast<std::uint64_t>(real->value));
    if (auto* string = dynamic_cast<const VGString*>(value))
        return text + " text " + string->text;
    return text + " other value";
}

template <class Scanner> std::vector<std::string> tokensOf(std::string_view text, bool values)
{
    cleanupRun();
    startNodeReuse();
    Scanner scanner;
    scanner.makeValues(values);
    scanner.restart(text);
    std::vector<std::string> tokens;
    for (;;) {
        VGNode* value = nullptr;
        const int token = scanner.LDFScan(&value);
        std::unique_ptr<VGNode> owned(value);
        tokens.push_back(describe(token, value));
        if (token == 0)
            break;
    }
    cleanupRun();
    return tokens;
}

// True when both scanners give the same stream; the first difference is reported.
bool sameTokens(std::string_view text)
{
    for (const bool values : { true, false }) {
        const std::vector<std::string> reference = tokensOf<ReferenceLdfScanner>(text, values);
        const std::vector<std::string> scanner = tokensOf<LdfScanner>(text, values);
        if (reference == scanner)
            continue;
        const auto at = std::mismatch(reference.begin(), reference.end(), scanner.begin(), scanner.end());
        ADD_FAILURE() << "token " << (at.first - reference.begin()) << (values ? "" : " (without values)")
                      << ": " << (at.first == reference.end() ? "(none)" : *at.first) << " against "
                      << (at.second == scanner.end() ? "(none)" : *at.second) << "\nfor input:\n"
                      << text;
        return false;
    }
    return true;
}

std::vector<std::string> repositoryTexts()
{
    std::vector<fs::path> files;
    for (const fs::path& root :
        { fs::path(QOR_SHARED_TESTDATA) / "ldf", fs::path(QOR_SOURCE_DIR) / "zorov/lin/tests/data",
            fs::path(QOR_SOURCE_DIR) / "zorov/ldf/tests/data" }) {
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ldf")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (const fs::path& file : files)
        texts.push_back(qor::testing::readFile(file));
    return texts;
}

// The bytes each class of the scanner starts or ends with, and some it ignores.
const std::string kTokenBytes = std::string(" \t\r\n/*\"{}:;=,()%!#$&'<>?^~@`+-._0123456789xXeEaZmsbk", 52)
    + std::string("\0\x01\x7f\x80\xa0\xa1\xef\xbb\xbf\xff[\\]|", 14);

TEST(ScannerEquality, EveryLdfFileOfTheRepository)
{
    const std::vector<std::string> texts = repositoryTexts();
    ASSERT_GE(texts.size(), 10u);
    for (const std::string& text : texts)
        EXPECT_TRUE(sameTokens(text));
}

// Every place a file can end: each of the first bytes of each file.
TEST(ScannerEquality, PrefixesOfEveryFile)
{
    for (const std::string& text : repositoryTexts()) {
        const std::size_t last = std::min<std::size_t>(text.size(), 3000);
        for (std::size_t end = 0; end <= last; ++end) {
            if (!sameTokens(std::string_view(text).substr(0, end)))
                return;
        }
    }
}

// Windows of each file, each byte of the window in turn replaced by each token byte.
TEST(ScannerEquality, OneByteChangedInWindowsOfEveryFile)
{
    std::mt19937 random(17);
    int compared = 0;
    for (const std::string& text : repositoryTexts()) {
        for (int window = 0; window < 2 && text.size() > 48; ++window) {
            const std::size_t start = random() % (text.size() - 48);
            const std::string piece = text.substr(start, 48);
            for (std::size_t at = 0; at < piece.size(); ++at) {
                for (const char byte : kTokenBytes) {
                    std::string changed = piece;
                    changed[at] = byte;
                    ++compared;
                    if (!sameTokens(changed))
                        return;
                }
            }
        }
    }
    EXPECT_GT(compared, 50000);
}

// Random texts of token bytes, words and numbers, and the numbers at the edges of their forms.
// A name of every length up to three steps of sixteen bytes, ended by each byte next to the word
// bytes' ranges (or by the end of the text), with the bytes around it placing its end anywhere in
// such a step.
TEST(ScannerEquality, NamesEndAtEveryByteAndPlace)
{
    const std::string wordBytes = "aZ0_9zA";
    const std::string enders = std::string("@[`{/:^ .-\"\n\x7f\x80\xff\0", 15);
    int compared = 0;
    for (std::size_t length = 1; length <= 50; ++length) {
        std::string name = "k";
        for (std::size_t i = 1; i < length; ++i)
            name += wordBytes[(i * 5 + length) % wordBytes.size()];
        for (const std::size_t lead : { 0, 1, 7 }) {
            for (std::size_t e = 0; e <= enders.size(); ++e) {
                for (const std::size_t tail : { 0, 1, 20 }) {
                    std::string text = std::string(lead, ' ') + name;
                    if (e < enders.size())
                        text += enders[e] + std::string(tail, 'q');
                    ++compared;
                    if (!sameTokens(text))
                        return;
                }
            }
        }
    }
    EXPECT_EQ(compared, 50 * 3 * 16 * 3);
}

TEST(ScannerEquality, RandomTextsAndNumberEdges)
{
    const std::vector<std::string> pieces = { "0x", "0X1f", "0x1g", "1e5", "1.e5", ".5", "-.5", "+5", "5.", "1e",
        "1e+", "1e-3", "99999999999", "-99999999999", "999999999999999999999999", "0x8000000000000000",
        "0x1FFFFFFFFFFFFFFFFF", "10ms", "19kbps", "8bits", "1e5ms", "_5", "5_a", "a.b", "1.2.3", "2147483647",
        "-2147483648", "4294967295", "0xFFFFFFFF", "-0x1", "Nodes", "MasterReq", "Signal_representation",
        "LIN_sig_byte_order_little_endian", "delay", "ms", "kbps", "bits", "\"t\"", "\"", "/*", "*/", "//",
        "\n", " ", "0", "007", "1.5e300", "1.0e999", "Frames_", "A1", "Z_" };
    std::mt19937 random(5);
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        const int parts = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < parts; ++i) {
            if (random() % 2)
                text += pieces[random() % pieces.size()];
            else
                text += kTokenBytes[random() % kTokenBytes.size()];
        }
        if (!sameTokens(text))
            return;
    }
}

} // namespace
