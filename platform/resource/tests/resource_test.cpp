// Tests of compiled-in resource tables and version records.
#include "platform/resource/program_questions.h"
#include "platform/resource/resource_table.h"
#include "platform/resource/version_record.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pr = platform::resource;
namespace fs = std::filesystem;

TEST(ResourceTable, FindsEmbeddedFilesByNameAndType)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* file; // null: not found
    };
    // "bytes" is there as PNG only and "hello.txt" as RCDATA only, so the rows that swap the types
    // show that name and type must both match. The second row shows that case counts in neither.
    const Case cases[] = {
        {"hello.txt", "RCDATA", "hello.txt"},
        {"HELLO.TXT", "rcdata", "hello.txt"},
        {"empty", "RCDATA", "empty.txt"},
        {"bytes", "PNG", "bytes.bin"},
        {"bytes", "RCDATA", nullptr},
        {"hello.txt", "PNG", nullptr},
        {"missing", "RCDATA", nullptr},
        {"", "RCDATA", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.type);
        const pr::Resource* r = pr::findResource(c.name, c.type);
        if (!c.file) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        std::string expected = qor::testing::readFile(fs::path(QOR_TEST_DATA) / c.file);
        // Built from pointer and size, so a zero byte inside the data does not end the comparison
        // early.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), r->size), expected);
        EXPECT_EQ(r->data[r->size], 0); // a terminating zero follows the bytes
    }
    // Comparing the pointers shows that the one-argument call finds the very same entry as the raw
    // data type named outright.
    EXPECT_EQ(pr::findResource("hello.txt"), pr::findResource("hello.txt", pr::kRawDataType));

    // A name or type cut out of a longer text is compared over its own length only.
    const std::string text = "hello.txt;RCDATA;";
    const pr::Resource* hello = pr::findResource("hello.txt", "RCDATA");
    ASSERT_NE(hello, nullptr);
    // Characters 0 to 8 are "hello.txt" and 10 to 15 are "RCDATA"; neither view ends in a zero, so
    // a search that relied on one would run on into the ";". The line after cuts one character
    // less, "hello.tx", which must not match as a prefix.
    EXPECT_EQ(pr::findResource(std::string_view(text).substr(0, 9), std::string_view(text).substr(10, 6)), hello);
    EXPECT_EQ(pr::findResource(std::string_view(text).substr(0, 8), "RCDATA"), nullptr);
}

TEST(ResourceTable, TablesComeAndGoWithTheirRegistration)
{
    // The registry keeps only the pointer to the entries, so the table must outlive its
    // registration. The fourth byte is the terminating zero and is not counted in the size of 3.
    static const unsigned char bytes[] = {1, 2, 3, 0};
    static const pr::Resource table[] = {{"late", "RCDATA", bytes, 3}, {"hello.txt", "RCDATA", bytes, 3}};
    // The table is not known to the registry until a TableRegistration names it, although it is
    // already built.
    EXPECT_EQ(pr::findResource("late"), nullptr);
    {
        // The inner scope ends the registration: its destructor takes the table out again, and the
        // embedded "hello.txt" it covered shows up once more.
        pr::TableRegistration registration(table, 2);
        EXPECT_EQ(pr::findResource("late"), &table[0]);
        EXPECT_EQ(pr::findResource("hello.txt"), &table[1]); // the newest table is searched first
    }
    EXPECT_EQ(pr::findResource("late"), nullptr);
    // Asserted on its own, since a null result would also differ from &table[1] and let the next
    // check pass.
    ASSERT_NE(pr::findResource("hello.txt"), nullptr);
    EXPECT_NE(pr::findResource("hello.txt"), &table[1]);
}

namespace {

// Takes four bytes in the host's order, so it gives the stored number on a little-endian host.
// memcpy is used because the offset need not be aligned; the caller checks beforehand that four
// bytes are there.
std::uint32_t le32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

} // namespace

TEST(VersionRecord, ProgramRecordAnswersQueries)
{
    std::optional<std::string> block = pr::readProgramVersionBlock();
    ASSERT_TRUE(block.has_value());

    auto fixed = pr::queryVersionValue(*block, "\\");
    ASSERT_TRUE(fixed.has_value());
    // The fixed part is handed out as raw bytes of the struct, so its size must match exactly
    // before it is copied back.
    ASSERT_EQ(fixed->size(), sizeof(pr::FixedFileInfo));
    pr::FixedFileInfo info;
    std::memcpy(&info, fixed->data(), sizeof info);
    EXPECT_EQ(info.signature, pr::kFixedInfoSignature);
    // Two 16-bit words in one number: 2 in the high half and 5 in the low half stand for 2.5.
    EXPECT_EQ(info.fileVersionMS, 0x00020005u);
    EXPECT_EQ(info.fileVersionLS, 0x00070003u); // build number in the high word, patch in the low
    EXPECT_EQ(info.productVersionMS, 0x00020005u);
    EXPECT_EQ(info.fileType, 1u);

    auto translations = pr::queryVersionValue(*block, "\\VarFileInfo\\Translation");
    ASSERT_TRUE(translations.has_value());
    ASSERT_EQ(translations->size(), 4u);
    // One pair takes four bytes: language 0409 in the low word, code page 04B0 in the high word,
    // stored as 09 04 B0 04.
    EXPECT_EQ(le32(*translations, 0), 0x04B00409u);

    struct Case
    {
        const char* path;
        std::optional<std::string> value;
    };
    // The second row repeats the first in lower case, so table and key both ignore case. The last
    // four find nothing for different reasons: an unknown key, an unknown table, a table without a
    // key, and a path of no known kind.
    const Case cases[] = {
        {"\\StringFileInfo\\040904B0\\BuildDateTime", "2024-01-02 03:04:05"},
        {"\\StringFileInfo\\040904b0\\builddatetime", "2024-01-02 03:04:05"},
        {"\\StringFileInfo\\040904B0\\FileVersion", "2.5.3.7"},
        {"\\StringFileInfo\\040904B0\\Comments", "say \"hi\" \\ ok"},
        {"\\StringFileInfo\\040904B0\\ProductName", "Qor \xc3\xa4\xc3\xb6\xc3\xbc"},
        {"\\StringFileInfo\\040904B0\\FileDescription", "platform_resource_tests"},
        {"\\StringFileInfo\\040904B0\\NoSuchKey", std::nullopt},
        {"\\StringFileInfo\\04070000\\FileVersion", std::nullopt},
        {"\\StringFileInfo\\040904B0", std::nullopt},
        {"\\Nonsense", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pr::queryVersionValue(*block, c.path), c.value);
    }
}

// A program started with standard input closed opens its files on descriptor 0.
TEST(VersionRecord, AFileOnDescriptorZeroIsRead)
{
    // Read while descriptor 0 is still taken, as the value to compare the second read with.
    const std::optional<std::string> expected = pr::readProgramVersionBlock();
    ASSERT_TRUE(expected.has_value());
    qor::testing::StandardInputClosed closed;
    // 0 is a valid descriptor here. If File took only numbers above 0 for open, this read would
    // fail and descriptor 0 would stay open.
    const std::optional<std::string> block = pr::readProgramVersionBlock();
    const bool zeroLeftOpen = closed.takeBackZero();
    EXPECT_EQ(block, expected);
    EXPECT_FALSE(zeroLeftOpen);
}

TEST(VersionRecord, FilesWithoutARecordGiveNothing)
{
    fs::path folder = qor::testing::scratchFolder();
    std::string self = qor::testing::readFile("/proc/self/exe");
    // The program must be longer than a page, or the "first page" case below would be the whole
    // file and not a cut one.
    ASSERT_GT(self.size(), 4096u);

    struct Case
    {
        const char* name;
        std::string bytes; // written to a file unless name starts with '/'
    };
    std::string corruptHeaders = self;
    // In a 64-bit ELF header the eight bytes at 0x28 are e_shoff. All ones is non-zero, so it
    // passes the test for a missing table and has to be caught by the comparison with the file
    // size.
    std::memset(corruptHeaders.data() + 0x28, 0xFF, 8); // section header offset far past the end
    std::string bigEndian = self;
    // Byte 5 is EI_DATA, and 2 means big-endian. On a little-endian host the reader must refuse it
    // before it takes any number from the header.
    bigEndian[5] = 2;
    // The "text" row is a well-formed block but not an ELF file, so the magic bytes decide. "\x7f"
    // stands apart from "ELF" because the hex escape would otherwise take in the E.
    const Case cases[] = {
        {"missing", ""},
        {"empty", ""},
        {"text", "VORKVERSION 1\nFILEVERSION 1 2 3 4\n"},
        {"elf magic only", std::string("\x7f" "ELF", 4)},
        {"first page of an ELF file", self.substr(0, 4096)},
        {"all but the last byte", self.substr(0, self.size() - 1)},
        {"bad section header offset", corruptHeaders},
        {"other byte order", bigEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = folder / c.name;
        // The "missing" case stays unwritten, so the open itself fails; "empty" has the same bytes
        // but exists.
        if (std::string(c.name) != "missing")
            qor::testing::writeFile(file, c.bytes);
        EXPECT_EQ(pr::readVersionBlock(file), std::nullopt);
    }
    // A folder can be opened for reading on Linux, so it is the check for a regular file that
    // refuses it.
    EXPECT_EQ(pr::readVersionBlock(folder), std::nullopt);
#ifdef FILE_WITHOUT_RECORD
    EXPECT_EQ(pr::readVersionBlock(FILE_WITHOUT_RECORD), std::nullopt);
#endif
    // A plain copy of the program still holds its record.
    qor::testing::writeFile(folder / "copy", self);
    // The reader goes by the file's content, so name and place of the copy make no difference.
    EXPECT_EQ(pr::readVersionBlock(folder / "copy"), pr::readProgramVersionBlock());
}

TEST(VersionRecord, SpecialFilesAreRefusedAtOnce)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        const qor::testing::Deadline deadline(5000, "reading the version block of " + name);
        // Opening a FIFO without a writer would block if the reader did not ask for a non-blocking
        // open.
        EXPECT_EQ(pr::readVersionBlock(path), std::nullopt);
    }
    // A link to the program is followed: only what it points at must be a regular file.
    fs::path link = qor::testing::scratchFolder() / "link";
    fs::create_symlink("/proc/self/exe", link);
    EXPECT_EQ(pr::readVersionBlock(link), pr::readProgramVersionBlock());
    // The comparison above would also hold if both sides were empty; this rules that out.
    EXPECT_NE(pr::readProgramVersionBlock(), std::nullopt);
}

TEST(VersionRecord, BlockTextRules)
{
    // The lines end in CR LF, and the CR must not become part of a value. Unknown words such as
    // SOMETHINGNEW are passed over, "zz" ends the translation list after two whole pairs, and the
    // VALUE ahead of the first BLOCK belongs to no table and is dropped.
    const std::string block = "VORKVERSION 1\r\n"
                              "FILEVERSION 1 2 3 4\r\n"
                              "PRODUCTVERSION 70000 0 0 0\r\n" // out of range: ignored
                              "FILEOS 0x40004\r\n"
                              "FILEDATE 7 8\r\n"
                              "SOMETHINGNEW 1\r\n"
                              "TRANSLATION 0407 04e4 0409 04B0 zz\r\n"
                              "VALUE Orphan no table yet\r\n"
                              "BLOCK 040704E4\r\n"
                              "VALUE Key  two  blanks \r\n"
                              "VALUE Empty\r\n"
                              "BLOCK 040904B0\r\n"
                              "VALUE Key english\r\n";
    // An empty path asks for the fixed part, just as "\\" does.
    auto fixed = pr::queryVersionValue(block, "");
    ASSERT_TRUE(fixed.has_value());
    pr::FixedFileInfo info;
    std::memcpy(&info, fixed->data(), sizeof info);
    EXPECT_EQ(info.fileVersionMS, 0x00010002u);
    EXPECT_EQ(info.fileVersionLS, 0x00030004u);
    // 70000 does not fit in 16 bits, so the whole line is dropped and the field keeps its initial
    // zero.
    EXPECT_EQ(info.productVersionMS, 0u);
    EXPECT_EQ(info.fileOS, 0x40004u);
    EXPECT_EQ(info.fileDateMS, 7u);
    EXPECT_EQ(info.fileDateLS, 8u);

    auto translations = pr::queryVersionValue(block, "\\VARFILEINFO\\TRANSLATION");
    ASSERT_TRUE(translations.has_value());
    ASSERT_EQ(translations->size(), 8u);
    // The pair 0407 04e4 becomes 0x04E40407: the language comes first in the text but goes into
    // the low word.
    EXPECT_EQ(le32(*translations, 0), 0x04E40407u);
    EXPECT_EQ(le32(*translations, 4), 0x04B00409u);

    // Of the two blanks after the key only the first is a separator. The second, the inner ones
    // and the trailing one belong to the value.
    EXPECT_EQ(pr::queryVersionValue(block, "\\StringFileInfo\\040704E4\\Key"), " two  blanks ");
    // A key without text gives an empty string, which is not the same as no value.
    EXPECT_EQ(pr::queryVersionValue(block, "\\StringFileInfo\\040704E4\\Empty"), "");
    // The same key stands in both tables, so the table name has to pick the right one.
    EXPECT_EQ(pr::queryVersionValue(block, "\\StringFileInfo\\040904B0\\Key"), "english");
    EXPECT_EQ(pr::queryVersionValue(block, "\\StringFileInfo\\040904B0\\Orphan"), std::nullopt);

    EXPECT_EQ(pr::queryVersionValue("", "\\"), std::nullopt);
    // The VORKVERSION line must be the first; further down it does not make the block valid.
    EXPECT_EQ(pr::queryVersionValue("FILEVERSION 1 2 3 4\nVORKVERSION 1\n", "\\"), std::nullopt);
    // The block is valid, but without a TRANSLATION line there is no list to give, not even an
    // empty one.
    EXPECT_EQ(pr::queryVersionValue("VORKVERSION 1\n", "\\VarFileInfo\\Translation"), std::nullopt);
}

TEST(ProgramQuestions, TheAnswerIsWrittenToStandardOutputExactly)
{
    // The two help rows differ in their last character: a missing line end is added and one
    // already there is not doubled. Without a question there is neither output nor a status.
    const struct
    {
        const char* name;
        const char* argument;
        const char* usage;
        std::optional<int> status;
        std::string printed;
    } cases[] = {
        { "help", "--help", "usage: tool [file]", 0, "usage: tool [file]\n" },
        { "help ending its own line", "-h", "usage: tool\n  -h  this text\n", 0, "usage: tool\n  -h  this text\n" },
        { "version", "--version", "usage: tool", 0, "tool 2.5.3.7\n" },
        { "no question", "a.dbc", "usage: tool", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* argv[] = { "/opt/tool", c.argument };
        ::testing::internal::CaptureStdout();
        const std::optional<int> status = pr::answerQuestion(2, argv, "tool", c.usage);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST(ProgramQuestions, HelpAndVersionAnsweredFromTheArguments)
{
    const std::string version = "tool 2.5.3.7\n";
    struct Case
    {
        const char* name;
        std::vector<const char*> arguments; ///< after the program
        std::optional<std::string> answer;
    };
    // Only whole, case-sensitive matches count, so "--vers", "--helpme" and "-H" are ordinary
    // arguments. With two questions the earlier one decides, and "--" stops the search.
    const Case cases[] = {
        { "nothing", {}, std::nullopt },
        { "a file", { "a.dbc" }, std::nullopt },
        { "--help", { "--help" }, "usage: tool\n" },
        { "-h after a file", { "a.dbc", "-h" }, "usage: tool\n" },
        { "--version", { "--version" }, version },
        { "the first question counts", { "--version", "--help" }, version },
        { "after -- a file name", { "--", "--help" }, std::nullopt },
        { "no prefix of a question", { "--vers", "-help", "--helpme", "-H" }, std::nullopt },
        { "Windows switches are not questions", { "/?", "/help" }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv { "/opt/tool" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // This argv has no null at its end, so the count alone bounds the loop.
        EXPECT_EQ(pr::questionAnswer(static_cast<int>(argv.size()), argv.data(), "tool", "usage: tool"), c.answer);
    }
    EXPECT_EQ(pr::programVersionText(), "2.5.3.7");
}

// The arguments are kept byte for byte (a Latin-1 file name among them); the toolkit's copy has
// every one of them, in order, as valid UTF-8.
TEST(ProgramArguments, AreKeptAsGivenAndHandedOnReadable)
{
    // The empty string is an argument of its own and must not be taken for the end of the list,
    // which is the null pointer after it. The count of 5 below leaves that null out.
    const char* argv[] = { "Program", "r\xe9glage.dbc", "", "-r", "\xc3\xa9t\xc3\xa9", nullptr };
    pr::keepArguments(5, argv);
    EXPECT_EQ(pr::keptArguments(),
        (std::vector<std::string> { "Program", "r\xe9glage.dbc", "", "-r", "\xc3\xa9t\xc3\xa9" }));
    char** toolkit = pr::argumentsForToolkit();
    std::vector<std::string> handed;
    // Walks to the null pointer, as no count is handed out with the array.
    for (char** p = toolkit; *p; ++p)
        handed.emplace_back(*p);
    // The lone byte E9 is not valid UTF-8 and becomes EF BF BD, which is U+FFFD. The last argument
    // is valid already and stays as it was.
    EXPECT_EQ(handed, (std::vector<std::string> { "Program", "r\xef\xbf\xbdglage.dbc", "", "-r", "\xc3\xa9t\xc3\xa9" }));
    EXPECT_EQ(pr::keptArguments()[1], "r\xe9glage.dbc") << "the kept bytes stay";
    // Empties the process-wide copy, and shows that a null argv is accepted.
    pr::keepArguments(0, nullptr);
    EXPECT_TRUE(pr::keptArguments().empty());
    // Even without arguments the array holds its closing null, so reading the first element is
    // allowed.
    EXPECT_EQ(pr::argumentsForToolkit()[0], nullptr);
}
