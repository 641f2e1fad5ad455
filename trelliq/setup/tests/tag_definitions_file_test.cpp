// Tag definitions files: reading, refusals, changes and saving.
#include "trelliq/setup/tag_definitions_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/testsupport.h"
#include "vork/base/exception.h"

namespace {

namespace fs = std::filesystem;

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Loading happens in the constructor, so building the object is the whole test. The fallback text
// equals none of the expected messages, so a file that is wrongly accepted fails the comparison.
std::string messageOf(const std::string& xml)
{
    std::istringstream in(xml);
    try {
        TagDefinitionsFile file(in, vork::String("tags.xml"));
    } catch (const vork::Exception& e) {
        return text(e.message());
    }
    return "no exception";
}

TEST(TagDefinitionsFile, Refusals)
{
    // Well-formed XML with the wrong root and XML that breaks off get different messages, both
    // ending in the name passed to the constructor.
    EXPECT_EQ(messageOf("<?xml version=\"1.0\"?><labels><tag name=\"A\"/></labels>"),
        "Tag definitions file does not contain a root <tags> element: tags.xml");
    EXPECT_EQ(messageOf("<tags><tag name="), "Failed to load tag definitions file: tags.xml");
    std::istringstream empty("<tags><!-- none --></tags>");
    EXPECT_TRUE(TagDefinitionsFile(empty, vork::String("x")).names().empty());
}

TEST(TagDefinitionsFile, ChangesAreSavedAndOtherContentKept)
{
    const fs::path dir = qor::testing::scratchFolder();
    const fs::path path = dir / "tags.xml";
    const vork::String where(path.string().c_str());
    {
        TagDefinitionsFile fresh(where); // no file yet: an empty document, nothing written
        EXPECT_TRUE(fresh.names().empty());
        EXPECT_FALSE(fs::exists(path));
    }
    {
        // The inner block closes the stream, so the text is on disk before the file is opened
        // again below.
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tags>\n  <!-- tags -->\n  <tag name=\"Engine\"/><note>keep</note><tag/></tags>";
    }
    TagDefinitionsFile file(where);
    // Only the two tag elements count; the note between them is not a name.
    ASSERT_EQ(file.names().size(), 2u);
    EXPECT_EQ(text(file.names()[0]), "Engine");
    EXPECT_EQ(text(file.names()[1]), ""); // a tag without a name
    EXPECT_TRUE(file.add(vork::String("Lap timing")));
    EXPECT_FALSE(file.add(vork::String("Engine")));
    // The names go from "Engine", "" to "Engine", "", "Lap timing" and then to "", "Lap timing".
    // That is why the reloaded file has two names and the added one is at index 1.
    EXPECT_TRUE(file.remove(vork::String("Engine")));
    EXPECT_FALSE(file.remove(vork::String("Engine")));
    file.save();

    TagDefinitionsFile again(where);
    ASSERT_EQ(again.names().size(), 2u);
    EXPECT_EQ(text(again.names()[1]), "Lap timing");
    std::ifstream in(path);
    // The extra parentheses around the first argument keep the compiler from taking this line for
    // a function declaration.
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("<note>keep</note>"), std::string::npos) << saved;
}

} // namespace
