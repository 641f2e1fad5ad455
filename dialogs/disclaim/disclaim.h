// The disclaimer dialog with its beta-version and educational-use notices, and the version number.
// The dialogs are modal, have no parent and need the host's toolkit application; each call builds
// them afresh and keeps nothing. Country 49 selects German texts, every other value English.
#pragma once

#include <cstdint>
#include <string>

namespace disclaim {

enum class Terms { german, english, extended };

/// The joined rich text of a terms text; empty when its pieces are missing.
std::string termsText(Terms terms);

/// What a notice shows.
struct NoticeTexts
{
    std::string title;
    std::string body;
    std::string accept;
    std::string decline;
    std::string caption;
};
NoticeTexts betaNoticeTexts(int country);
NoticeTexts educationalNoticeTexts(int country);

/// The disclaimer: 1 accepted, 2 cancelled or a notice declined, -1 when it cannot be shown (no
/// toolkit application). Non-zero flags count as set.
int showDisclaimer(int country, int extendedTerms, int withBetaNotice, int withEducationalNotice);
/// showDisclaimer without the educational notice; only the low byte of withBetaNotice counts.
int displayDisclaimerDialog(int country, int extendedTerms, int withBetaNotice);
/// As showDisclaimer with the "do not show again" box: 2 accepted with the box ticked, 1 accepted with
/// it clear, 0 in every other case.
int showDisclaimerWithCheckbox(int country, int extendedTerms, int withBetaNotice, int withEducationalNotice);
/// The beta notice alone: 1 accepted, 2 declined or closed, -1 when it cannot be shown.
int displayBetaVersionDialog(int country);

/// The number of an hour of a month: the same for every moment of one UTC hour of one day.
std::uint32_t versionNumber(int dayOfMonth, int hour);
/// versionNumber of the current UTC time.
std::uint32_t displayVersion();

} // namespace disclaim
