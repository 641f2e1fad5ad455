// The update feed parser: fields, the whats_new markup, missing parts and broken documents.
#include "vork/update/update_feed.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

using vork::AppUpdateItem;
using vork::String;

namespace {

String feedFile(const char* name)
{
    const std::string bytes = qor::testing::readFile(std::string(QOR_TEST_DATA) + "/feeds/" + name);
    return String::fromUtf8(bytes.data(), bytes.size());
}

} // namespace

TEST(UpdateFeed, FullFeed)
{
    AppUpdateItem item;
    item.url = L"kept";
    vork::parseUpdateFeed(feedFile("full.xml"), item);
    EXPECT_EQ(item.name, String(L"Qor Trelliq Studio"));
    EXPECT_EQ(item.version, String(L"2.2.3.200"));
    EXPECT_EQ(item.installer, String(L"https://updates.example.org/download/setup-2.2.3.200.exe"));
    EXPECT_EQ(item.sha256, String(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(item.whats_new,
        String(L"<p>Faster start &amp; <b>smaller</b> files, it's "
               L"<a href=\"https://example.org/n?a=1&amp;b=&quot;2&quot;\">here</a></p>"
               L"<ul><li>One</li><li>Two &lt; Three</li></ul>"));
    EXPECT_EQ(item.url, String(L"kept"));
    EXPECT_TRUE(item.error.empty());
}

TEST(UpdateFeed, PartsAndOtherDocuments)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* version;
        const wchar_t* sha256;
        const wchar_t* whatsNew;
    } cases[] = {
        { "no sha256", L"<update><version>1.0.0.1</version></update>", L"1.0.0.1", L"preset", L"preset" },
        { "other root", L"<feed><version>9.9.9.9</version></feed>", L"preset", L"preset", L"preset" },
        { "empty whats_new", L"<update><whats_new/></update>", L"preset", L"preset", L"" },
        { "text whats_new", L"<update><whats_new>plain</whats_new></update>", L"preset", L"preset",
            L"plain" },
        { "nested update", L"<root><update><version>1</version></update></root>", L"preset", L"preset",
            L"preset" },
        { "CDATA and comments kept as written",
            L"<update><whats_new><p>a<![CDATA[x < y & \"z\"]]><!-- note & more --></p><!--end--></whats_new>"
            L"</update>",
            L"preset", L"preset", L"<p>a<![CDATA[x < y & \"z\"]]><!-- note & more --></p><!--end-->" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppUpdateItem item;
        item.version = item.sha256 = item.whats_new = L"preset";
        EXPECT_NO_THROW(vork::parseUpdateFeed(c.text, item));
        EXPECT_EQ(item.version, String(c.version));
        EXPECT_EQ(item.sha256, String(c.sha256));
        EXPECT_EQ(item.whats_new, String(c.whatsNew));
    }
}

TEST(UpdateFeed, MalformedXmlThrowsTheParserError)
{
    for (const String& text :
        { feedFile("broken.xml"), String(L""), String(L"<update>"), String(L"\u00ff\u00fe<") }) {
        SCOPED_TRACE(text);
        AppUpdateItem item;
        try {
            vork::parseUpdateFeed(text, item);
            ADD_FAILURE() << "no exception";
        } catch (const vork::DomXmlException& e) {
            EXPECT_TRUE(e.message().StartsWith(L"Parse failed at line: "));
        }
    }
}
