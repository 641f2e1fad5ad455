// Texts and paths fitted into pixel widths, measured with a fixed-pitch font.
#include "vork/widgets/text_fit.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace vork::gui::wx;
using vork::String;

struct FixedDC
{
    wxBitmap bitmap { 10, 10 };
    wxMemoryDC dc { bitmap };
    FixedDC() { dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE))); }
    int width(const String& text) { return dc.GetTextExtent(text).x; }
};

/// Room for one object right after a page that nothing may read: a read before the object's start
/// ends the process.
class GuardedPage
{
public:
    GuardedPage()
        : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))
    {
        void* base = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED && mprotect(base, page_, PROT_NONE) == 0)
            base_ = static_cast<char*>(base);
    }
    ~GuardedPage()
    {
        if (base_ != nullptr)
            munmap(base_, 2 * page_);
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    /// The readable page; null when the mapping failed.
    void* room() const { return base_ != nullptr ? base_ + page_ : nullptr; }

private:
    std::size_t page_;
    char* base_ = nullptr;
};

TEST(TextFit, CutWithEllipsis)
{
    FixedDC f;
    const String ten = L"abcdefghij";
    struct Case
    {
        const char* name;
        int width;
        String expected;
    } cases[] = {
        { "fits", f.width(ten), ten },
        { "six characters and the ellipsis", f.width(L"abcdef\u2026"), L"abcdef\u2026" },
        { "one pixel short of seven", f.width(L"abcdefg\u2026") - 1, L"abcdef\u2026" },
        { "zero width cuts everything", 0, L"" },
        { "negative width", -1, L"" },
        { "at least one character before the ellipsis", 3, L"a\u2026" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String text = ten;
        fitTextToWidth(text, c.width, f.dc);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(fittedText(ten, f.width(L"abc\u2026"), f.dc, f.width(ten)), String(L"abc\u2026"));
    EXPECT_EQ(fittedText(ten, 5, f.dc, 5), ten); // the given extent fits
    EXPECT_EQ(fitPathToWidth(L"C:\\a.txt", -1, f.dc), String());
}

TEST(TextFit, PathsKeepTheirEnds)
{
    FixedDC f;
    struct Case
    {
        const char* name;
        String path;
        String shortText;
    } cases[] = {
        { "backslashes", L"C:\\Program Files\\Vendor\\Tool\\setup.exe", L"C:\\\u2026Tool\\setup.exe" },
        { "slashes", L"C:/Program Files/Vendor/Tool/setup.exe", L"C:/\u2026Tool/setup.exe" },
        { "mixed", L"C:/Program Files\\Vendor/Tool\\setup.exe", L"C:/\u2026Tool\\setup.exe" },
        { "no separator", L"averyveryverylongname.txt", L"\u2026name.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitPathToWidth(c.path, f.width(c.path), f.dc), c.path); // fits: unchanged
        PathShortener shortener(f.dc, f.width(c.shortText));
        EXPECT_EQ(shortener.shorten(c.path), c.shortText);
        EXPECT_TRUE(shortener.shortened());
    }
    // The ends and the ellipsis just fit: one character of the middle is the least kept.
    PathShortener tight(f.dc, f.width(L"C:\\\u2026\\setup.exe"));
    EXPECT_EQ(tight.shorten(L"C:\\Program Files\\Vendor\\Tool\\setup.exe"), String(L"C:\\\u2026l\\setup.exe"));
    // Not even the ellipsis fits: the middle goes.
    PathShortener tiny(f.dc, f.width(L"\u2026") - 1);
    EXPECT_EQ(tiny.shorten(L"abc"), String(L"\u2026"));
    PathShortener startKept(f.dc, f.width(L"C:\\Prog\u2026\\setup.exe"));
    startKept.setMode(1);
    EXPECT_EQ(startKept.shorten(L"C:\\Program Files\\Vendor\\Tool\\setup.exe"), String(L"C:\\Prog\u2026\\setup.exe"));
}

// A name far longer than the width has pixels keeps its end (or its start in mode 1) down to the
// one character the ellipsis leaves room for.
TEST(TextFit, LongNameInATinyWidthKeepsOneCharacter)
{
    FixedDC f;
    const String name = L"abcdefghijklmnopqrstuvwxyz0123456789";
    const int width = f.width(L"\u2026z");
    ASSERT_LT(width, static_cast<int>(name.length()));
    struct Case
    {
        int mode;
        String expected;
    } cases[] = { { 0, L"\u20269" }, { 1, L"a\u2026" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PathShortener shortener(f.dc, width);
        shortener.setMode(c.mode);
        EXPECT_EQ(shortener.shorten(name), c.expected);
        EXPECT_TRUE(shortener.shortened());
    }
}

// A text short enough to live inside the shortener is searched for separators only within itself:
// with the shortener right after an unreadable page, a search past the text's start would crash.
TEST(TextFit, SeparatorsAreSoughtOnlyInsideTheText)
{
    FixedDC f;
    struct Case
    {
        const char* name;
        int mode;
        String path;
        String shortText;
    } cases[] = {
        { "the end kept", 0, L"abc", L"\u2026c" },
        { "the start kept", 1, L"abc", L"a\u2026" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedPage guarded;
        ASSERT_NE(guarded.room(), nullptr);
        auto* shortener = new (guarded.room()) PathShortener(f.dc, f.width(c.shortText));
        shortener->setMode(c.mode);
        EXPECT_EQ(shortener->shorten(c.path), c.shortText);
        EXPECT_TRUE(shortener->shortened());
        shortener->~PathShortener();
    }
}

} // namespace
