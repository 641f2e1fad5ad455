// The terms texts and notice texts: languages, parts and the labels as given.
#include "dialogs/disclaim/disclaim.h"
#include "dialogs/disclaim/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>

namespace {

using disclaim::Terms;

// Searches run on the text as a reader sees it, since control words and escapes in the raw form
// could split a phrase or hide an umlaut.
std::string plain(Terms terms)
{
    return disclaim::readRtf(disclaim::termsText(terms)).plainText();
}

TEST(TermsTexts, LanguagesAndParts)
{
    const std::string a = plain(Terms::german);
    const std::string b = plain(Terms::english);
    const std::string c = plain(Terms::extended);
    // A backward search limited to position 0 can match only at the start, so this checks how the
    // text begins.
    EXPECT_EQ(a.rfind("Warnung!", 0), 0u);
    EXPECT_NE(a.find("gefährlich"), std::string::npos);
    EXPECT_NE(a.find("innerhalb eines Monats"), std::string::npos);
    EXPECT_EQ(b.rfind("Warning!", 0), 0u);
    EXPECT_NE(b.find("within one month of delivery"), std::string::npos);
    EXPECT_NE(b.find("batch mode"), std::string::npos);
    EXPECT_NE(c.find("WARNING TO ALL USERS"), std::string::npos);
    for (const char* clause : { "1. Limited use.", "2. Assumption of risk.", "3. Warranty disclaimer.",
             "4. Limitation of liability.", "5. Indemnification.", "6. Severability.",
             "7. Entire agreement and applicable law." }) {
        SCOPED_TRACE(clause);
        EXPECT_NE(c.find(clause), std::string::npos);
    }
    for (const std::string* text : { &a, &b, &c })
        EXPECT_NE(text->find("Korvid"), std::string::npos);
    // A and B share their first piece, the header.
    const std::string rawA = disclaim::termsText(Terms::german);
    const std::string rawB = disclaim::termsText(Terms::english);
    // The shared header is taken to end at the first centred paragraph of the German text.
    const std::size_t header = rawA.find("\\pard\\qc");
    // Without this stop a missing mark would give npos, and the comparison below would run over
    // both whole texts instead of their headers.
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(rawA.substr(0, header), rawB.substr(0, header));
}

// Only the country number 49 selects German; any other number listed here has to give the English
// wording.
TEST(NoticeTexts, ByCountry)
{
    const auto english = disclaim::betaNoticeTexts(1);
    EXPECT_EQ(english.title, "BETA VERSION!!\n\n");
    EXPECT_EQ(english.accept, "YES - I AGREE TO THE CONDITIONS OF USE\nON BEHALF OF MYSELF AND MY EMPLOYER");
    EXPECT_EQ(english.decline, "NO - I DO NOT AGREE");
    EXPECT_EQ(english.caption, "ADDITIONAL WARNING FOR BETA VERSIONS");
    EXPECT_NE(english.body.find("beta version"), std::string::npos);
    EXPECT_NE(english.body.find("Korvid"), std::string::npos);
    EXPECT_EQ(std::count(english.body.begin(), english.body.end(), '\n'), 4); // five lines

    const auto german = disclaim::betaNoticeTexts(49);
    EXPECT_EQ(german.accept, "JA - ICH BIN MIT DEN HAFTUNGSBESCHRÄNKUNGEN EINVERSTANDEN");
    EXPECT_EQ(german.decline, "NEIN - ICH BIN NICHT EINVERSTANDEN");
    EXPECT_EQ(german.caption, "ADDITIONAL WARNING FOR BETA VERSIONS"); // the caption stays English
    EXPECT_NE(german.body.find("Fahrlässigkeit"), std::string::npos);
    EXPECT_EQ(std::count(german.body.begin(), german.body.end(), '\n'), 5); // six lines

    // 48 and 50 lie on either side of the German number and 0 is no country at all, so a range
    // check or a special case for zero would be caught.
    for (int country : { 0, 1, 44, 48, 50, 81 }) {
        SCOPED_TRACE(country);
        EXPECT_EQ(disclaim::betaNoticeTexts(country).accept, english.accept);
        EXPECT_EQ(disclaim::educationalNoticeTexts(country).caption,
            "ADDITIONAL NOTES ON SOFTWARE FOR EDUCATIONAL PURPOSES");
    }
    EXPECT_EQ(disclaim::educationalNoticeTexts(49).title, "VERSION FÜR SCHULUNGSZWECKE!!\n\n");
    EXPECT_EQ(disclaim::educationalNoticeTexts(49).caption, "ZUSÄTZLICHER HINWEIS FÜR SOFTWARE FÜR SCHULUNGSZWECKE");
}

TEST(VersionNumber, SameWithinAnHourDifferentAcrossHoursAndDays)
{
    // Holds all 31 x 24 = 744 numbers; an insert that reports false means two hours share a
    // number.
    std::set<std::uint32_t> seen;
    // The hours of one day span 23 x 61 = 1403, more than the 499 between days, so neighbouring
    // days overlap in range. They still never meet: day 2 at hour 0 gives 20198, while day 1 gives
    // 20187 at hour 8 and 20248 at hour 9.
    for (int day = 1; day <= 31; ++day)
        for (int hour = 0; hour < 24; ++hour)
            EXPECT_TRUE(seen.insert(disclaim::versionNumber(day, hour)).second) << day << " " << hour;
    // The current one is that of the current UTC day and hour (read around the call).
    const auto at = [] {
        const std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        return disclaim::versionNumber(utc.tm_mday, utc.tm_hour);
    };
    const std::uint32_t before = at();
    const std::uint32_t first = disclaim::displayVersion();
    const std::uint32_t second = disclaim::displayVersion();
    const std::uint32_t after = at();
    // The hour may turn between two of the four reads, so the exact number cannot be demanded. The
    // first call must match the hour read before or after it.
    EXPECT_TRUE(first == before || first == after);
    // If the hour turns between the two calls, the second differs from the first but then equals
    // the last reading.
    EXPECT_TRUE(second == first || second == after);
}

// The numbers a host compares with those it stored earlier: 0x4B00, 0x1F3 per day, 0x3D per hour.
TEST(VersionNumber, KnownHoursGiveTheirNumbers)
{
    const struct
    {
        int day, hour;
        std::uint32_t number;
    } rows[] = { { 1, 0, 19699 }, { 15, 12, 27417 }, { 31, 23, 36072 } };
    // The middle row, worked out: 19200 + 15 x 499 + 12 x 61 = 19200 + 7485 + 732 = 27417. A
    // changed factor would break the comparison with numbers already stored by hosts.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.day) + " " + std::to_string(row.hour));
        EXPECT_EQ(disclaim::versionNumber(row.day, row.hour), row.number);
    }
}

} // namespace
