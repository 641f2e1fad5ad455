// The disclaimer and the notices on screen: which texts and labels they show, and what each answer
// returns. Every dialog is photographed into build/screenshots/.
#include "dialogs/disclaim/disclaim.h"
#include "dialogs/disclaim/internal/dialogs.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace disclaim;
namespace wxt = vork::gui::wx::testing;

/// Presses a key in a dialog and fails the test when the dialog is still open a while later (it is
/// then ended with stayedOpen, so the test goes on).
void pressAndExpectEnd(wxDialog* dialog, int key, int stayedOpen = 999)
{
    wxWeakRef<wxDialog> weak(dialog);
    wxt::pressKey(dialog, key);
    if (!qor::testing::pumpUntil([&weak] { return !weak || !weak->IsModal(); }, 3000) && weak) {
        ADD_FAILURE() << "the key did not end the dialog";
        weak->EndModal(stayedOpen);
    }
}

struct Seen
{
    std::string title;
    std::string terms;
    std::string okLabel;
    std::string cancelLabel;
    bool boxShown = false;
    std::string boxLabel;
};

Seen look(wxDialog* d)
{
    Seen seen;
    seen.title = d->GetTitle().utf8_string();
    if (auto* disclaimer = dynamic_cast<DisclaimerDialog*>(d)) {
        seen.terms = disclaimer->TermsView()->GetValue().utf8_string();
        seen.okLabel = d->FindWindow(wxID_OK)->GetLabel().utf8_string();
        seen.cancelLabel = d->FindWindow(wxID_CANCEL)->GetLabel().utf8_string();
        seen.boxShown = disclaimer->CheckBox()->IsShown();
        seen.boxLabel = disclaimer->CheckBox()->GetLabel().utf8_string();
        EXPECT_FALSE(disclaimer->TermsView()->IsEditable());
        EXPECT_FALSE(disclaimer->CheckBox()->GetValue());
    }
    return seen;
}

TEST(Disclaimer, CountryAndTermsChooseTextAndLabels)
{
    struct Case
    {
        const char* name;
        int country;
        int extended;
        bool withBox;
        const char* termsStart;
        const char* ok;
        const char* cancel;
        const char* boxLabel; ///< null: hidden
    };
    const Case cases[] = {
        { "english", 44, 0, false, "Warning!", "I accept", "Cancel", nullptr },
        { "german", 49, 0, false, "Warnung!", "Ich bin einverstanden", "Abbrechen", nullptr },
        { "german-extended", 49, 1, true, "WARNING TO ALL USERS", "I accept", "Cancel",
            "DO NOT SHOW THIS WARNING SCREEN FOR THIS PROJECT ANY MORE" },
        { "english-box", 1, 0, true, "Warning!", "I accept", "Cancel",
            "Do not show this warning for this project any more" },
        { "german-box", 49, 0, true, "Warnung!", "Ich bin einverstanden", "Abbrechen",
            "Warnung für dieses Projekt nicht mehr anzeigen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        wxt::DialogAnswerer answerer(std::string("disclaimer-") + c.name, [&](wxDialog* d) {
            seen = look(d);
            wxt::clickButton(d, wxID_CANCEL);
        });
        const int result = c.withBox ? showDisclaimerWithCheckbox(c.country, c.extended, 0, 0)
                                     : showDisclaimer(c.country, c.extended, 0, 0);
        EXPECT_EQ(result, c.withBox ? 0 : 2);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(seen.title, "DISCLAIMER");
        EXPECT_EQ(seen.terms.rfind(c.termsStart, 0), 0u) << seen.terms.substr(0, 40);
        EXPECT_EQ(seen.okLabel, c.ok);
        EXPECT_EQ(seen.cancelLabel, c.cancel);
        EXPECT_EQ(seen.boxShown, c.boxLabel != nullptr);
        if (c.boxLabel) {
            EXPECT_EQ(seen.boxLabel, c.boxLabel);
        }
    }
}

// Every control's place, size and words in the first window each call shows (declined, it is the only one): the disclaimer in its
// three terms, with and without the check box, and both notices.
TEST(Disclaimer, LayoutTables)
{
    struct Case
    {
        const char* table;
        std::function<int()> call;
    };
    const Case cases[] = {
        { "disclaimer_english", [] { return showDisclaimer(44, 0, 0, 0); } },
        { "disclaimer_german_box", [] { return showDisclaimerWithCheckbox(49, 0, 0, 0); } },
        { "disclaimer_extended_box", [] { return showDisclaimerWithCheckbox(1, 1, 0, 0); } },
        { "beta_notice_english", [] { return displayBetaVersionDialog(0); } },
        { "educational_notice_german", [] { return showDisclaimer(49, 0, 0, 1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        wxt::DialogAnswerer answerer(std::string("layout-") + c.table, [&](wxDialog* d) {
            EXPECT_TRUE(
                qor::testing::matchesLayoutTable(*d, std::string(QOR_TEST_DATA "/layouts/") + c.table + ".txt"));
            wxt::clickButton(d, wxID_CANCEL); // a declined notice ends the call
        });
        c.call();
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST(Disclaimer, AnswersAndTheCheckBox)
{
    struct Case
    {
        const char* name;
        bool withBox;
        std::function<void(wxDialog*)> answer;
        int result;
    };
    const auto tickThen = [](int id) {
        return [id](wxDialog* d) {
            dynamic_cast<DisclaimerDialog*>(d)->CheckBox()->SetValue(true);
            wxt::clickButton(d, id);
        };
    };
    const Case cases[] = {
        { "accepted", false, [](wxDialog* d) { wxt::clickButton(d, wxID_OK); }, 1 },
        { "cancelled", false, [](wxDialog* d) { wxt::clickButton(d, wxID_CANCEL); }, 2 },
        { "escape", false, [](wxDialog* d) { pressAndExpectEnd(d, WXK_ESCAPE); }, 2 },
        { "enter accepts", false, [](wxDialog* d) { pressAndExpectEnd(d, WXK_RETURN); }, 1 },
        { "box accepted ticked", true, tickThen(wxID_OK), 2 },
        { "box accepted clear", true, [](wxDialog* d) { wxt::clickButton(d, wxID_OK); }, 1 },
        { "box cancelled ticked", true, tickThen(wxID_CANCEL), 0 },
        { "box escape", true, [](wxDialog* d) { pressAndExpectEnd(d, WXK_ESCAPE); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxt::DialogAnswerer answerer("disclaimer-answer", c.answer);
        const int result = c.withBox ? showDisclaimerWithCheckbox(1, 0, 0, 0) : showDisclaimer(1, 0, 0, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(answerer.count(), 1);
    }
}

// The terms view takes each run's size (half points), weight, slant, underline and colour.
TEST(TermsView, RunsKeepTheirFormat)
{
    wxFrame frame(nullptr, wxID_ANY, "terms");
    auto* view = new RtfTextView;
    ASSERT_TRUE(view->Create(&frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 300),
        wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY));
    view->StreamIn(R"({\rtf1{\colortbl ;\red192\green0\blue0;\red10\green128\blue200;})"
                   R"({\fs28\b Big}{\fs16\i Small}{\fs8\ul Tiny}{\cf1 Red}{\cf2 Mix}})");
    ASSERT_EQ(view->GetValue().utf8_string(), "BigSmallTinyRedMix");
    struct Row
    {
        long at;
        int points;
        bool bold, italic, underlined;
        wxColour colour;
    };
    const Row rows[] = {
        { 1, 14, true, false, false, *wxBLACK },
        { 4, 8, false, true, false, *wxBLACK },
        { 9, 6, false, false, true, *wxBLACK },
        { 13, 12, false, false, false, wxColour(192, 0, 0) },
        { 16, 12, false, false, false, wxColour(10, 128, 200) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        wxTextAttr attr;
        ASSERT_TRUE(view->GetStyle(row.at, attr));
        EXPECT_EQ(attr.GetFont().GetPointSize(), row.points);
        EXPECT_EQ(attr.GetFont().GetWeight() == wxFONTWEIGHT_BOLD, row.bold);
        EXPECT_EQ(attr.GetFont().GetStyle() == wxFONTSTYLE_ITALIC, row.italic);
        EXPECT_EQ(attr.GetFont().GetUnderlined(), row.underlined);
        EXPECT_EQ(attr.GetTextColour(), row.colour);
    }
}

// The dark theme while it lives, with the toolkit told that its theme changed, so that system colours
// cached by earlier tests of the same process are read afresh (and again when the scope ends).
class FreshDarkTheme
{
public:
    FreshDarkTheme()
    {
        mTheme.emplace(1);
        themeChanged();
    }
    ~FreshDarkTheme()
    {
        mTheme.reset();
        themeChanged();
    }

private:
    static void themeChanged()
    {
        const auto settings = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        const auto notify = reinterpret_cast<void (*)(void*, const char*)>(dlsym(RTLD_DEFAULT, "g_object_notify"));
        if (settings && notify && settings())
            notify(settings(), "gtk-theme-name");
    }
    std::optional<wxt::ThemeScope> mTheme;
};

// The terms are dark ink on white paper in every theme: in the dark theme a run without a colour,
// or with a number past the table, is black like an explicit black, and the view's background is
// white, so that neither is black on the theme's dark grey.
TEST(TermsView, InTheDarkThemeTheTermsStayBlackOnWhite)
{
    FreshDarkTheme dark;
    ASSERT_LT(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetLuminance(), 0.5) << "a dark window colour";
    wxFrame frame(nullptr, wxID_ANY, "terms dark");
    auto* view = new RtfTextView;
    ASSERT_TRUE(view->Create(&frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 300),
        wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY));
    EXPECT_EQ(view->GetBackgroundColour(), *wxWHITE);
    // Colour 0 and a table entry without a colour are the default colour, even when the table gives
    // colour 0 a value.
    struct Document
    {
        const char* rtf;
        const char* text;
        std::vector<std::pair<long, wxColour>> colours;
    };
    const wxColour red(192, 0, 0);
    const Document documents[] = {
        { R"({\rtf1{\colortbl ;\red0\green0\blue0;}{Plain}{\cf1 Black}{\cf2 Past}})", "PlainBlackPast",
            { { 1, *wxBLACK }, { 6, *wxBLACK }, { 11, *wxBLACK } } },
        { R"({\rtf1{\colortbl\red0\green0\blue0;;\red192\green0\blue0;}{\cf0 Zero}{\cf1 None}{\cf2 Red}})",
            "ZeroNoneRed", { { 1, *wxBLACK }, { 5, *wxBLACK }, { 10, red } } },
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.text);
        view->StreamIn(document.rtf);
        ASSERT_EQ(view->GetValue().utf8_string(), document.text);
        for (const auto& [at, colour] : document.colours) {
            SCOPED_TRACE(at);
            wxTextAttr attr;
            ASSERT_TRUE(view->GetStyle(at, attr));
            EXPECT_EQ(attr.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string(),
                colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        }
    }
}

// What a user sees of the terms in the dark theme: the view is white and its text dark.
TEST(Disclaimer, InTheDarkThemeTheTermsAreDarkTextOnWhite)
{
    FreshDarkTheme dark;
    int white = 0, inked = 0, total = 0;
    wxt::DialogAnswerer answerer("disclaimer-dark", [&](wxDialog* d) {
        const wxWindow* view = static_cast<DisclaimerDialog*>(d)->TermsView();
        const wxRect inside(view->GetScreenPosition() + wxPoint(4, 4), view->GetSize() - wxSize(24, 8));
        wxImage shot;
        qor::testing::pumpUntil([&] {
            shot = wxt::grabScreen(inside);
            if (!shot.IsOk())
                return false;
            white = inked = 0;
            total = shot.GetWidth() * shot.GetHeight();
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x) {
                    const int sum = shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y);
                    white += sum == 3 * 255 ? 1 : 0;
                    inked += sum < 3 * 64 ? 1 : 0;
                }
            return inked > 1000;
        });
        wxt::clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(showDisclaimer(44, 0, 0, 0), 2);
    ASSERT_GT(total, 0);
    EXPECT_GT(white, total / 2) << "the paper";
    EXPECT_GT(inked, 1000) << "the text";
}

// Without a toolkit application nothing is shown and each call answers so.
TEST(Disclaimer, WithoutAToolkitApplicationEachCallAnswersThatNothingShowed)
{
    wxAppConsole* const app = wxApp::GetInstance();
    wxApp::SetInstance(nullptr);
    const int display = displayDisclaimerDialog(1, 0, 1);
    const int show = showDisclaimer(49, 1, 1, 1);
    const int withBox = showDisclaimerWithCheckbox(1, 0, 0, 0);
    const int beta = displayBetaVersionDialog(49);
    wxApp::SetInstance(app);
    EXPECT_EQ(display, -1);
    EXPECT_EQ(show, -1);
    EXPECT_EQ(withBox, 0);
    EXPECT_EQ(beta, -1);
}

constexpr const char* kBetaCaption = "ADDITIONAL WARNING FOR BETA VERSIONS";
constexpr const char* kEducationalCaption = "ADDITIONAL NOTES ON SOFTWARE FOR EDUCATIONAL PURPOSES";

TEST(Disclaimer, NoticesComeFirstAndADeclinedOneEndsIt)
{
    struct Case
    {
        const char* name;
        std::function<int()> call;
        std::vector<int> answers; ///< per dialog shown: wxID_OK or wxID_CANCEL
        std::vector<std::string> titles;
        int result;
    };
    const Case cases[] = {
        { "beta accepted", [] { return showDisclaimer(1, 0, 1, 0); }, { wxID_OK, wxID_OK },
            { kBetaCaption, "DISCLAIMER" }, 1 },
        { "beta declined", [] { return showDisclaimer(1, 0, 1, 1); }, { wxID_CANCEL }, { kBetaCaption }, 2 },
        { "beta declined with box", [] { return showDisclaimerWithCheckbox(1, 0, 1, 0); }, { wxID_CANCEL },
            { kBetaCaption }, 0 },
        { "both accepted", [] { return showDisclaimer(1, 0, 1, 1); }, { wxID_OK, wxID_OK, wxID_OK },
            { kBetaCaption, kEducationalCaption, "DISCLAIMER" }, 1 },
        { "educational declined", [] { return showDisclaimer(1, 0, 0, 1); }, { wxID_CANCEL },
            { kEducationalCaption }, 2 },
        { "high byte of the beta flag", [] { return displayDisclaimerDialog(1, 0, 0x100); }, { wxID_OK },
            { "DISCLAIMER" }, 1 },
        { "low byte of the beta flag", [] { return displayDisclaimerDialog(1, 0, 0x101); }, { wxID_OK, wxID_OK },
            { kBetaCaption, "DISCLAIMER" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        wxt::DialogAnswerer answerer("notices", [&](wxDialog* d) {
            const int id = next < c.answers.size() ? c.answers[next] : wxID_CANCEL;
            ++next;
            wxt::clickButton(d, id);
        });
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(answerer.titles(), c.titles);
    }
}

TEST(BetaNotice, TextsByCountry)
{
    struct Case
    {
        const char* name;
        int country;
        bool german;
    };
    const Case cases[] = { { "english", 0, false }, { "german", 49, true }, { "other", 44, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeTexts texts;
        std::string accept, decline;
        wxt::DialogAnswerer answerer(std::string("beta-") + c.name, [&](wxDialog* d) {
            auto* notice = dynamic_cast<BetaNoticeDialog*>(d);
            ASSERT_NE(notice, nullptr);
            texts = notice->Texts();
            accept = notice->AcceptButton()->GetLabel().utf8_string();
            decline = notice->DeclineButton()->GetLabel().utf8_string();
            EXPECT_EQ(d->GetTitle().utf8_string(), kBetaCaption);
            EXPECT_EQ(notice->GetSize(), wxSize(555, 280));
            wxt::clickButton(d, wxID_OK);
        });
        EXPECT_EQ(displayBetaVersionDialog(c.country), 1);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(texts.caption, kBetaCaption);
        EXPECT_EQ(accept, c.german ? "JA - ICH BIN MIT DEN HAFTUNGSBESCHRÄNKUNGEN EINVERSTANDEN"
                                   : "YES - I AGREE TO THE CONDITIONS OF USE\nON BEHALF OF MYSELF AND MY EMPLOYER");
        EXPECT_EQ(decline, c.german ? "NEIN - ICH BIN NICHT EINVERSTANDEN" : "NO - I DO NOT AGREE");
        EXPECT_EQ(texts.body.find("Haftung") != std::string::npos, c.german);
    }
}

// The notice's title and text are painted red on its yellow.
TEST(BetaNotice, TheTextIsRedOnYellow)
{
    int red = 0, yellow = 0;
    wxt::DialogAnswerer answerer("beta-colours", [&](wxDialog* d) {
        qor::testing::pumpUntil([&] {
            const wxImage shot = wxt::grabScreen(d->GetScreenRect());
            red = yellow = 0;
            if (!shot.IsOk())
                return false;
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x) {
                    const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
                    red += r > 200 && g < 60 && b < 60 ? 1 : 0;
                    yellow += r > 200 && g > 200 && b < 60 ? 1 : 0;
                }
            return red > 100 && yellow > 1000;
        });
        wxt::clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(displayBetaVersionDialog(1), 2);
    EXPECT_GT(red, 100);
    EXPECT_GT(yellow, 1000);
}

// The notice's title and text lines are centred between their margins: the title's red spans
// a middle at 290, the text's at 280. The title starts at the top on one line, the text below it.
TEST(BetaNotice, TitleAndTextAreCentred)
{
    struct Span
    {
        int left = 100000, right = -1, top = -1, bottom = -1;
        int middle() const { return (left + right) / 2; }
    };
    Span title, body;
    wxt::DialogAnswerer answerer("beta-centred", [&](wxDialog* d) {
        qor::testing::pumpUntil([&] {
            const wxImage shot = wxt::grabScreen(wxRect(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize()));
            title = body = Span();
            if (!shot.IsOk())
                return false;
            for (int y = 0; y < std::min(shot.GetHeight(), 155); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x) {
                    const bool red = shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60;
                    if (!red)
                        continue;
                    Span& span = y < 48 ? title : body;
                    span.left = std::min(span.left, x);
                    span.right = std::max(span.right, x);
                    if (span.top < 0)
                        span.top = y;
                    span.bottom = y;
                }
            return title.right >= 0 && body.right >= 0;
        });
        wxt::clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(displayBetaVersionDialog(1), 2);
    EXPECT_GT(title.left, 30);
    EXPECT_NEAR(title.middle(), 290, 3);
    EXPECT_GT(body.left, 10);
    EXPECT_NEAR(body.middle(), 280, 3);
    EXPECT_GE(title.top, 10);
    EXPECT_LT(title.top, 20);
    EXPECT_LT(title.bottom - title.top, 20) << "the title fits one line";
    EXPECT_GE(body.top, 50);
    EXPECT_LT(body.top, 58);
    EXPECT_GT(body.right - body.left, 400) << "a line takes as many words as fit";
}

// The notice's text is set in a 14-pixel bold font: its lines follow one another at the line height
// of that font.
/// A notice with a title and a body of the test's own.
class TitleNotice : public NoticeDialog
{
public:
    explicit TitleNotice(std::string title, std::string body = "")
        : NoticeDialog(1)
        , mTitle(std::move(title))
        , mBody(std::move(body))
    {
    }
    NoticeTexts Texts() const override { return { mTitle, mBody, "Yes", "No", "Title" }; }

private:
    std::string mTitle;
    std::string mBody;
};

/// The notices' bold face of that pixel height.
wxFont noticeFont(int pixelHeight)
{
    wxFont font(wxFontInfo(wxSize(0, pixelHeight)).FaceName("Arial").Bold());
    return font.IsOk() ? font : wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS).Bold());
}

/// A pixel of the notice's red text, not of its yellow or of an edge between them.
bool isNoticeRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

/// The first row a text inks in red on yellow when drawn at y = 0 in that font.
int inkTop(const wxString& text, int pixelHeight)
{
    wxBitmap bitmap(200, 60, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 255, 0)));
        dc.Clear();
        dc.SetFont(noticeFont(pixelHeight));
        dc.SetTextForeground(wxColour(255, 0, 0));
        dc.DrawText(text, 10, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (isNoticeRed(image, x, y))
                return y;
    return -1;
}

/// Where a text drawn at x = 10 in that font, red on yellow, starts to ink, less 10, and how wide
/// it measures.
std::pair<int, int> inkLeftAndWidth(const wxString& text, int pixelHeight)
{
    wxBitmap bitmap(300, 60, 24);
    int width = 0;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 255, 0)));
        dc.Clear();
        dc.SetFont(noticeFont(pixelHeight));
        dc.SetTextForeground(wxColour(255, 0, 0));
        dc.DrawText(text, 10, 0);
        width = dc.GetTextExtent(text).x;
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (isNoticeRed(image, x, y))
                return { x - 10, width };
    return { -1, width };
}

// The title is centred between 30 and 550, the text between 10 and 550, to the pixel: a text of
// an even and one of an odd width each start where half the room left beside them says.
TEST(BetaNotice, TitleAndTextAreCentredToThePixel)
{
    for (const bool oddWidth : { false, true }) {
        // A text of that width's parity in both fonts.
        std::string text;
        for (const char* candidate : { "HX", "HXI", "HI", "HXX", "HIX", "XIH", "HHI", "IXXH", "HXIX" }) {
            const int title = inkLeftAndWidth(candidate, 20).second, body = inkLeftAndWidth(candidate, 14).second;
            if (title % 2 == int(oddWidth) && body % 2 == int(oddWidth)) {
                text = candidate;
                break;
            }
        }
        SCOPED_TRACE(text);
        if (text.empty())
            continue; // no such text in these fonts
        int titleLeft = 100000, bodyLeft = 100000;
        wxt::DialogAnswerer answerer("notice-centre", [&](wxDialog* d) {
            qor::testing::pumpUntil([&] {
                const wxImage shot = wxt::grabScreen(wxRect(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize()));
                titleLeft = bodyLeft = 100000;
                if (!shot.IsOk())
                    return false;
                for (int y = 0; y < std::min(shot.GetHeight(), 155); ++y)
                    for (int x = 0; x < shot.GetWidth(); ++x)
                        if (shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60) {
                            int& left = y < 40 ? titleLeft : bodyLeft;
                            left = std::min(left, x);
                        }
                return titleLeft < 100000 && bodyLeft < 100000;
            });
            wxt::clickButton(d, wxID_CANCEL);
        });
        TitleNotice notice(text, text);
        ASSERT_TRUE(notice.CreateNotice());
        notice.ShowModal();
        ASSERT_EQ(answerer.count(), 1);
        const auto [titleInk, titleWidth] = inkLeftAndWidth(text, 20);
        const auto [bodyInk, bodyWidth] = inkLeftAndWidth(text, 14);
        EXPECT_EQ(titleLeft, 30 + (520 - titleWidth) / 2 + titleInk);
        EXPECT_EQ(bodyLeft, 10 + (540 - bodyWidth) / 2 + bodyInk);
    }
}

// The rows among a notice's first 155 that hold a pixel of its red text.
std::vector<int> redRows(const wxImage& shot)
{
    std::vector<int> rows;
    for (int y = 0; y < std::min(shot.GetHeight(), 155); ++y) {
        for (int x = 0; x < shot.GetWidth(); ++x) {
            if (shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// The red text rows of the dialog's client area once `enough` takes them (the notice paints late).
std::vector<int> shownRedRows(wxDialog* d, const std::function<bool(const std::vector<int>&)>& enough)
{
    std::vector<int> rows;
    qor::testing::pumpUntil([&] {
        const wxImage shot = wxt::grabScreen(wxRect(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize()));
        rows = shot.IsOk() ? redRows(shot) : std::vector<int>();
        return enough(rows);
    });
    return rows;
}

// The title's line starts 10 pixels down, the text's first line 50 pixels down.
TEST(BetaNotice, TitleAndTextStartAtTheirRows)
{
    int titleTop = -1, bodyTop = -1;
    wxt::DialogAnswerer answerer("notice-rows", [&](wxDialog* d) {
        const std::vector<int> rows = shownRedRows(d, [](const std::vector<int>& found) {
            return !found.empty() && found.front() < 40 && found.back() >= 40;
        });
        for (int y : rows) {
            int& top = y < 40 ? titleTop : bodyTop;
            if (top < 0)
                top = y;
        }
        wxt::clickButton(d, wxID_CANCEL);
    });
    TitleNotice notice("HX", "HX");
    ASSERT_TRUE(notice.CreateNotice());
    notice.ShowModal();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(titleTop, 10 + inkTop("HX", 20));
    EXPECT_EQ(bodyTop, 50 + inkTop("HX", 14));
}

/// Two words, "W..W WWi..i" and one of `tails` (none when empty), whose line is exactly `width`
/// pixels wide in the notices' bold font of that height; empty when there is none.
std::string twoWordsOfWidth(int pixelHeight, int width, std::string_view tails)
{
    wxBitmap scratch(10, 10, 24);
    wxMemoryDC measure(scratch);
    measure.SetFont(noticeFont(pixelHeight));
    const std::vector<wxString> ends = tails.empty() ? std::vector<wxString> { wxString() }
                                                     : std::vector<wxString>(tails.begin(), tails.end());
    for (int wide = 1; wide < 60; ++wide)
        for (int narrow = 0; narrow < 40; ++narrow)
            for (const wxString& end : ends) {
                const wxString line = wxString('W', wide) + " " + wxString('W', 2) + wxString('i', narrow) + end;
                if (measure.GetTextExtent(line).x == width)
                    return line.utf8_string();
            }
    return std::string();
}

/// The first and the last row a notice with that title and text shows in red (-1 when none).
std::pair<int, int> redSpanOfNotice(const char* name, const std::string& title, const std::string& body)
{
    int top = -1, bottom = -1;
    wxt::DialogAnswerer answerer(name, [&](wxDialog* d) {
        const std::vector<int> rows = shownRedRows(d, [](const std::vector<int>& found) { return !found.empty(); });
        if (!rows.empty()) {
            top = rows.front();
            bottom = rows.back();
        }
        wxt::clickButton(d, wxID_CANCEL);
    });
    TitleNotice notice(title, body);
    EXPECT_TRUE(notice.CreateNotice());
    notice.ShowModal();
    EXPECT_EQ(answerer.count(), 1);
    return { top, bottom };
}

// The title wraps at 520 pixels: two words exactly that wide stay on one line, one pixel wider and
// the second word goes to a line of its own.
TEST(BetaNotice, TheTitleWrapsOnlyWhenItsLineIsWiderThan520Pixels)
{
    for (const auto& [width, oneLine] : { std::pair { 520, true }, std::pair { 521, false } }) {
        SCOPED_TRACE(width);
        const std::string title = twoWordsOfWidth(20, width, "");
        ASSERT_FALSE(title.empty()) << "no two words of that width";
        const auto [top, bottom] = redSpanOfNotice("notice-title-wrap", title, "");
        ASSERT_GE(top, 0);
        EXPECT_EQ(bottom - top < 20, oneLine) << "the title's rows " << top << " to " << bottom;
    }
}

// The text wraps at 540 pixels in its 14-pixel font, as the title does at 520 in its own.
TEST(BetaNotice, TheTextWrapsOnlyWhenItsLineIsWiderThan540Pixels)
{
    for (const auto& [width, oneLine] : { std::pair { 540, true }, std::pair { 541, false } }) {
        SCOPED_TRACE(width);
        const std::string body = twoWordsOfWidth(14, width, ".ltfjrI1,'");
        ASSERT_FALSE(body.empty()) << "no two words of that width";
        const auto [top, bottom] = redSpanOfNotice("notice-text-wrap", "", body);
        ASSERT_GE(top, 50);
        EXPECT_EQ(bottom - top < 14, oneLine) << "the text's rows " << top << " to " << bottom;
    }
}

TEST(BetaNotice, TheTextsLinesAreOneFourteenPixelLineApart)
{
    std::vector<int> lineTops;
    wxt::DialogAnswerer answerer("beta-line-pitch", [&](wxDialog* d) {
        const wxRect client(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize());
        qor::testing::pumpUntil([&] {
            const wxImage shot = wxt::grabScreen(client);
            lineTops.clear();
            if (!shot.IsOk())
                return false;
            bool inLine = false;
            for (int y = 48; y < std::min(shot.GetHeight(), 155); ++y) {
                bool red = false;
                for (int x = 0; x < shot.GetWidth() && !red; ++x)
                    red = shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60;
                if (red && !inLine)
                    lineTops.push_back(y);
                inLine = red;
            }
            return lineTops.size() >= 2;
        });
        wxt::clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(displayBetaVersionDialog(1), 2);
    wxFont font(wxFontInfo(wxSize(0, 14)).FaceName("Arial").Bold());
    if (!font.IsOk())
        font = wxFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_SWISS).Bold());
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    const int pitch = dc.GetTextExtent("Ag").y;
    ASSERT_GE(lineTops.size(), 2u);
    for (std::size_t i = 1; i < lineTops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lineTops[i] - lineTops[i - 1], pitch);
    }
}

TEST(BetaNotice, KeysAndButtons)
{
    struct Case
    {
        const char* name;
        std::function<void(wxDialog*)> answer;
        int result;
    };
    const Case cases[] = {
        { "enter right after opening", [](wxDialog* d) { pressAndExpectEnd(d, WXK_RETURN); }, 1 },
        { "enter on the decline button",
            [](wxDialog* d) {
                auto* notice = dynamic_cast<NoticeDialog*>(d);
                notice->DeclineButton()->SetFocus();
                qor::testing::pumpUntil([notice] { return wxWindow::FindFocus() == notice->DeclineButton(); }, 2000);
                pressAndExpectEnd(d, WXK_RETURN);
            },
            2 },
        { "escape", [](wxDialog* d) { pressAndExpectEnd(d, WXK_ESCAPE); }, 2 },
        { "tab to the decline button, then enter",
            [](wxDialog* d) {
                auto* notice = dynamic_cast<NoticeDialog*>(d);
                wxt::pressKey(d, WXK_TAB);
                qor::testing::pumpUntil([notice] { return wxWindow::FindFocus() == notice->DeclineButton(); }, 2000);
                EXPECT_EQ(wxWindow::FindFocus(), notice->DeclineButton());
                pressAndExpectEnd(d, WXK_RETURN);
            },
            2 },
        { "space on the focused accept button", [](wxDialog* d) { pressAndExpectEnd(d, WXK_SPACE); }, 1 },
        { "a letter leaves the focus on the accept button, then space",
            [](wxDialog* d) {
                wxt::pressKey(d, 'A');
                pressAndExpectEnd(d, WXK_SPACE);
            },
            1 },
        { "decline clicked", [](wxDialog* d) { wxt::clickButton(d, wxID_CANCEL); }, 2 },
        { "mouse on the decline button",
            [](wxDialog* d) {
                auto* notice = dynamic_cast<NoticeDialog*>(d);
                const wxRect r = notice->DeclineButton()->GetScreenRect();
                wxUIActionSimulator sim;
                sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
                qor::testing::pumpFor(100);
                sim.MouseClick();
                wxWeakRef<wxDialog> weak(d);
                if (!qor::testing::pumpUntil([&weak] { return !weak || !weak->IsModal(); }, 3000) && weak) {
                    ADD_FAILURE() << "the click did not end the notice";
                    weak->EndModal(wxID_OK);
                }
            },
            2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxt::DialogAnswerer answerer("beta-keys", c.answer);
        EXPECT_EQ(displayBetaVersionDialog(1), c.result);
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST(EducationalNotice, GermanTexts)
{
    std::string caption, accept;
    wxt::DialogAnswerer answerer("educational-german", [&](wxDialog* d) {
        if (auto* notice = dynamic_cast<EducationalNoticeDialog*>(d)) {
            caption = d->GetTitle().utf8_string();
            accept = notice->AcceptButton()->GetLabel().utf8_string();
        }
        wxt::clickButton(d, wxID_OK);
    });
    EXPECT_EQ(showDisclaimer(49, 0, 0, 1), 1);
    EXPECT_EQ(answerer.count(), 2);
    EXPECT_EQ(caption, "ZUSÄTZLICHER HINWEIS FÜR SOFTWARE FÜR SCHULUNGSZWECKE");
    EXPECT_EQ(accept, "ICH VERSTEHE UND ANERKENNE DIESE BEDINGUNGEN");
}

/// A button whose focus frame is drawn into a bitmap of the test's own.
class FrameProbe : public OwnerDrawButton
{
public:
    wxRect focusRect;
    void Frame(wxDC& dc, const wxRect& item, bool selected) { DrawFocusFrame(dc, item, selected); }

protected:
    void DrawFocusRect(wxDC&, const wxRect& rect) override { focusRect = rect; }
    void DrawText(wxDC&, const wxRect&) override { }
};

/// The pixels ("x,y") outside the w x h frame that drawing it on a larger bitmap changes.
std::vector<std::string> touchedOutside(FrameProbe& probe, int w, int h, bool selected, const std::string& untouched)
{
    wxBitmap larger(w + 2, h + 2, 24);
    {
        wxMemoryDC dc(larger);
        dc.SetBackground(wxBrush(wxColour(untouched)));
        dc.Clear();
        probe.Frame(dc, wxRect(0, 0, w, h), selected);
    }
    const wxImage around = larger.ConvertToImage();
    std::vector<std::string> touched;
    for (int x = 0; x < w + 2; ++x)
        for (int y = 0; y < h + 2; ++y)
            if ((x >= w || y >= h)
                && wxColour(around.GetRed(x, y), around.GetGreen(x, y), around.GetBlue(x, y))
                        .GetAsString(wxC2S_HTML_SYNTAX)
                        .utf8_string()
                    != untouched)
                touched.push_back(std::to_string(x) + "," + std::to_string(y));
    return touched;
}

TEST(NoticeButtons, TheFocusFrameDrawsThreeRingsAndTheFocusRectangleInsideThem)
{
    FrameProbe probe; // a button reads the system colours when made
    const ButtonColours& c = buttonColours();
    const std::string untouched = "#FF00FF";
    const struct
    {
        const char* name;
        bool selected;
        wxColour top[3], bottom[3];
    } rows[] = {
        { "pressed", true, { c.frame, c.shadow, c.face }, { c.frame, c.shadow, c.face } },
        { "raised", false, { c.frame, c.highlight, c.face }, { c.frame, c.darkShadow, c.shadow } },
    };
    const int w = 60, h = 30;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wxBitmap bitmap(w, h, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(untouched)));
            dc.Clear();
            probe.Frame(dc, wxRect(0, 0, w, h), row.selected);
        }
        const wxImage image = bitmap.ConvertToImage();
        const auto at = [&image](int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
                .GetAsString(wxC2S_HTML_SYNTAX)
                .utf8_string();
        };
        const auto html
            = [](const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(); };
        for (int ring = 0; ring < 3; ++ring) {
            SCOPED_TRACE(ring);
            EXPECT_EQ(at(w / 2, ring), html(row.top[ring]));
            EXPECT_EQ(at(ring, h / 2), html(row.top[ring]));
            EXPECT_EQ(at(w / 2, h - 1 - ring), html(row.bottom[ring]));
            EXPECT_EQ(at(w - 1 - ring, h / 2), html(row.bottom[ring]));
        }
        EXPECT_EQ(at(w / 2, 3), untouched) << "nothing drawn inside the third ring";
        EXPECT_EQ(probe.focusRect, wxRect(4, 4, w - 8, h - 8))
            << probe.focusRect.x << "," << probe.focusRect.y << " " << probe.focusRect.width << "x"
            << probe.focusRect.height;
        // Drawn on a larger bitmap, the frame's left edge stops at its last row.
        const std::vector<std::string> outside = touchedOutside(probe, w, h, row.selected, untouched);
        EXPECT_EQ(std::count_if(outside.begin(), outside.end(), [](const std::string& p) { return p.rfind("0,", 0) == 0; }), 0)
            << ::testing::PrintToString(outside);
    }
}

/// A button whose frame is drawn into a bitmap of the test's own, answering the content rectangle.
class ContentProbe : public OwnerDrawButton
{
public:
    wxRect Content(const wxRect& item, bool selected)
    {
        wxBitmap bitmap(item.GetRight() + 1, item.GetBottom() + 1, 24);
        wxMemoryDC dc(bitmap);
        return DrawFrame(dc, item, selected);
    }

protected:
    void DrawFocusRect(wxDC&, const wxRect&) override { }
    void DrawText(wxDC&, const wxRect&) override { }
};

// Each ring of the frame stays inside the button's rectangle.
TEST(NoticeButtons, TheFrameDrawsNothingOutsideItsRectangle)
{
    FrameProbe probe;
    for (const bool selected : { false, true })
        EXPECT_EQ(touchedOutside(probe, 60, 30, selected, "#FF00FF"), std::vector<std::string>()) << selected;
}

// In the dark theme the beta notice's owner-drawn buttons read the theme's colours: a dark face
// inside their frame, and a label in the theme's light button text, not black.
TEST(NoticeButtons, InTheDarkThemeTheFaceIsTheThemesButtonColour)
{
    FreshDarkTheme dark;
    wxColour face, seen;
    int light = 0;
    wxt::DialogAnswerer answerer("beta-dark", [&](wxDialog* d) {
        face = buttonColours().face;
        const wxWindow* no = d->FindWindow(wxID_CANCEL);
        qor::testing::pumpUntil([&] {
            const wxImage shot = wxt::grabScreen(wxRect(no->GetScreenPosition() + wxPoint(6, 6), wxSize(1, 1)));
            if (!shot.IsOk())
                return false;
            seen = wxColour(shot.GetRed(0, 0), shot.GetGreen(0, 0), shot.GetBlue(0, 0));
            return seen == face;
        });
        const wxImage button = wxt::grabScreen(no->GetScreenRect());
        for (int y = 0; y < button.GetHeight(); ++y)
            for (int x = 0; x < button.GetWidth(); ++x)
                light += button.GetRed(x, y) + button.GetGreen(x, y) + button.GetBlue(x, y) > 3 * 160 ? 1 : 0;
        wxt::clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(displayBetaVersionDialog(1), 2);
    EXPECT_GT(light, 100) << "the label's pixels";
    ASSERT_TRUE(face.IsOk());
    EXPECT_EQ(seen, face) << seen.GetAsString(wxC2S_HTML_SYNTAX) << " for " << face.GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_LT(face.Red() + face.Green() + face.Blue(), 3 * 128) << "a dark face";
}

// The label's room lies inside the frame's rings: four pixels in from the top and left, five from
// the bottom and right; pressed, it moves one pixel right and down and keeps its size.
TEST(NoticeButtons, TheLabelsRoomLiesInsideTheFrameAndMovesWhenPressed)
{
    ContentProbe probe;
    const wxRect item(0, 0, 80, 30);
    EXPECT_EQ(probe.Content(item, false), wxRect(4, 4, 71, 21));
    EXPECT_EQ(probe.Content(item, true), wxRect(5, 5, 71, 21));
}

/// A button that records whether each frame it draws looks pressed.
class PressProbe : public OwnerDrawButton
{
public:
    std::vector<bool> frames;

protected:
    wxRect DrawFrame(wxDC& dc, const wxRect& item, bool selected) override
    {
        frames.push_back(selected);
        return OwnerDrawButton::DrawFrame(dc, item, selected);
    }
    void DrawFocusRect(wxDC&, const wxRect&) override { }
    void DrawText(wxDC&, const wxRect&) override { }
};

class WrapProbe : public NoticeButton
{
public:
    WrapProbe()
        : NoticeButton(14)
    {
    }
    /// The height of what the label's text inks inside a content rectangle of the given width.
    int InkedHeight(int width)
    {
        wxBitmap bitmap(width + 20, 120, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            PrepareTextDrawing(dc);
            DrawText(dc, wxRect(10, 0, width, 120));
            FinishTextDrawing(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        int top = -1, bottom = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        return top < 0 ? 0 : bottom - top + 1;
    }
    int TextWidth(const wxString& text)
    {
        wxBitmap bitmap(10, 10, 24);
        wxMemoryDC dc(bitmap);
        PrepareTextDrawing(dc);
        const int width = dc.GetTextExtent(text).x;
        FinishTextDrawing(dc);
        return width;
    }
};

// A label with a line feed wraps its words: a line exactly as wide as the content stays whole, one
// pixel narrower and its last word moves to a line of its own.
TEST(NoticeButtons, WordsWrapOnlyWhenTheLineIsWiderThanTheContent)
{
    wxFrame frame(nullptr, wxID_ANY, "wrap", wxDefaultPosition, wxSize(300, 100));
    auto* button = new WrapProbe;
    ASSERT_TRUE(button->CreateButton(&frame, wxID_OK, "Accept terms\nNow", wxRect(10, 10, 200, 40), false));
    const int exact = button->TextWidth("Accept terms");
    const int twoLines = button->InkedHeight(exact + 40);
    ASSERT_GT(twoLines, 0);
    EXPECT_EQ(button->InkedHeight(exact), twoLines);
    EXPECT_GT(button->InkedHeight(exact - 1), twoLines);
}

/// A notice button whose disabled look, or its label in one colour, is drawn into a bitmap of the
/// test's own.
class DisabledProbe : public NoticeButton
{
public:
    DisabledProbe()
        : NoticeButton(14)
    {
    }
    /// The disabled look, or (with labels) each label rectangle drawn in its colour, in that order.
    wxImage Render(const wxRect& content, const std::vector<std::pair<wxRect, wxColour>>& labels = {})
    {
        wxBitmap bitmap(content.GetRight() + 10, content.GetBottom() + 10, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(buttonColours().face));
            dc.Clear();
            PrepareTextDrawing(dc);
            if (labels.empty())
                DrawDisabled(dc, content);
            for (const auto& [rect, colour] : labels) {
                dc.SetTextForeground(colour);
                DrawText(dc, rect);
            }
            FinishTextDrawing(dc);
        }
        return bitmap.ConvertToImage();
    }
};

// A disabled button's text looks engraved: the label in the shadow colour over a copy in the
// highlight colour one pixel right and one down.
TEST(NoticeButtons, ADisabledLabelLiesOnAHighlightCopyOnePixelRightAndDown)
{
    wxFrame frame(nullptr, wxID_ANY, "disabled", wxDefaultPosition, wxSize(300, 100));
    auto* button = new DisabledProbe;
    ASSERT_TRUE(button->CreateButton(&frame, wxID_OK, "NO", wxRect(10, 10, 120, 40), false));
    const ButtonColours& c = buttonColours();
    ASSERT_NE(c.highlight, c.shadow);
    const wxRect content(10, 5, 100, 30);
    const wxImage disabled = button->Render(content);
    const wxRect moved(11, 6, 100, 30);
    const wxImage engraved = button->Render(content, { { moved, c.highlight }, { content, c.shadow } });
    const wxImage flat = button->Render(content, { { content, c.shadow } });
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize()
            && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    EXPECT_FALSE(same(engraved, flat)) << "the copy shows beside the label";
    EXPECT_TRUE(same(disabled, engraved));
}

// A button held down looks pressed while the mouse is over it, raised while the mouse is away.
TEST(NoticeButtons, AHeldButtonLooksPressedOnlyWhileTheMouseIsOverIt)
{
    wxFrame frame(nullptr, wxID_ANY, "buttons", wxDefaultPosition, wxSize(200, 100));
    auto* button = new PressProbe;
    ASSERT_TRUE(button->CreateButton(&frame, wxID_OK, "OK", wxRect(10, 10, 80, 30), false));
    frame.Show();
    // Paints the button and answers the look of the frame it drew (false when nothing was drawn).
    const auto look = [button] {
        const std::size_t before = button->frames.size();
        button->Refresh();
        button->Update();
        for (int i = 0; i < 2000 && button->frames.size() == before; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        EXPECT_GT(button->frames.size(), before) << "the button was not painted";
        return button->frames.size() > before && button->frames.back();
    };
    const auto mouse = [button](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_FALSE(look()) << "raised at first";
    mouse(wxEVT_LEFT_DOWN, wxPoint(20, 10));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(look());
    mouse(wxEVT_MOTION, wxPoint(-20, -20));
    EXPECT_FALSE(look()) << "held with the mouse away";
    mouse(wxEVT_MOTION, wxPoint(30, 12));
    EXPECT_TRUE(look()) << "back over it";
    mouse(wxEVT_MOTION, wxPoint(-20, -20));
    mouse(wxEVT_LEFT_UP, wxPoint(-20, -20));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(look());
}

// A click is a press and a release both over the button: a press let go elsewhere, or a release
// that follows no press, clicks nothing.
TEST(NoticeButtons, OnlyAPressReleasedOverTheButtonClicks)
{
    wxFrame frame(nullptr, wxID_ANY, "clicks", wxDefaultPosition, wxSize(200, 100));
    auto* button = new PressProbe;
    ASSERT_TRUE(button->CreateButton(&frame, wxID_OK, "OK", wxRect(10, 10, 80, 30), true));
    EXPECT_TRUE(button->IsDefaultButton());
    frame.Show();
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent&) { ++clicks; });
    const auto mouse = [button](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    const struct
    {
        const char* name;
        std::vector<std::pair<wxEventType, wxPoint>> events;
        int clicks;
    } rows[] = {
        { "pressed and released over it", { { wxEVT_LEFT_DOWN, { 20, 10 } }, { wxEVT_LEFT_UP, { 30, 12 } } },
            1 },
        { "released elsewhere",
            { { wxEVT_LEFT_DOWN, { 20, 10 } }, { wxEVT_MOTION, { -20, -20 } },
                { wxEVT_LEFT_UP, { -20, -20 } } },
            0 },
        { "released over it without a press", { { wxEVT_LEFT_UP, { 30, 12 } } }, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clicks = 0;
        for (const auto& [type, at] : row.events)
            mouse(type, at);
        EXPECT_EQ(clicks, row.clicks);
        EXPECT_FALSE(button->IsPressed());
    }
    auto* other = new PressProbe;
    ASSERT_TRUE(other->CreateButton(&frame, wxID_CANCEL, "No", wxRect(100, 10, 80, 30), false));
    EXPECT_FALSE(other->IsDefaultButton());
}

} // namespace
