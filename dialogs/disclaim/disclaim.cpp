/*
 * Runs the dialogs modally and turns their outcome into the integer codes callers receive. The
 * disclaimer calls all pass through runDisclaimer, which checks for a GUI application, builds the
 * dialog, runs it and reads the check box while the dialog still exists. The beta notice on its
 * own takes a shorter path with the same check. The version number is plain arithmetic on the UTC
 * day and hour and needs no toolkit.
 */
#include "dialogs/disclaim/disclaim.h"

#include "dialogs/disclaim/internal/dialogs.h"

#include <wx/app.h>

#include <ctime>

namespace disclaim {

namespace {

/// The dialogs need the host's toolkit application (asked as the console application it may be).
bool canShow()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app != nullptr && app->IsGUI();
}

int runDisclaimer(int country, int extendedTerms, int withBeta, int withEducational, bool withCheckBox,
    int* checkValue)
{
    if (!canShow())
        return -1;
    // Any country but 49 becomes 1, so 43 gives the English texts.
    DisclaimerDialog dialog(country == 49 ? 49 : 1, extendedTerms != 0, withBeta != 0, withEducational != 0,
        withCheckBox);
    if (!dialog.CreateDialog())
        return -1;
    const int result = dialog.Run();
    if (checkValue)
        *checkValue = dialog.CheckValue();
    return result;
}

} // namespace

int showDisclaimer(int country, int extendedTerms, int withBetaNotice, int withEducationalNotice)
{
    return runDisclaimer(country, extendedTerms, withBetaNotice, withEducationalNotice, false, nullptr);
}

int displayDisclaimerDialog(int country, int extendedTerms, int withBetaNotice)
{
    // The mask comes before the non-zero test: 256 becomes 0 and shows no beta notice.
    return showDisclaimer(country, extendedTerms, withBetaNotice & 0xFF, 0);
}

int showDisclaimerWithCheckbox(int country, int extendedTerms, int withBetaNotice, int withEducationalNotice)
{
    int ticked = 0;
    const int result
        = runDisclaimer(country, extendedTerms, withBetaNotice, withEducationalNotice, true, &ticked);
    // Folds both 2 (cancelled) and -1 (not shown) into 0.
    if (result != 1)
        return 0;
    return ticked ? 2 : 1;
}

int displayBetaVersionDialog(int country)
{
    if (!canShow())
        return -1;
    BetaNoticeDialog notice(country);
    if (!notice.CreateNotice())
        return -1;
    return notice.ShowModal() == wxID_OK ? 1 : 2;
}

std::uint32_t versionNumber(int dayOfMonth, int hour)
{
    // Day 2, hour 3 gives 998 + 183 + 19200 = 20381. No two hours of a month share a number.
    return static_cast<std::uint32_t>(dayOfMonth) * 0x1F3u + static_cast<std::uint32_t>(hour) * 0x3Du + 0x4B00u;
}

std::uint32_t displayVersion()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    return versionNumber(utc.tm_mday, utc.tm_hour);
}

} // namespace disclaim
