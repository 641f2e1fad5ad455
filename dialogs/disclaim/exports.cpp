// The five exports of the disclaimer library, with C names. No exception leaves them.
#include "dialogs/disclaim/disclaim.h"

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// when the library is built with hidden symbols.
#define DISCLAIM_EXPORT extern "C" __attribute__((visibility("default")))

DISCLAIM_EXPORT int DisplayDisclaimDlg(int country, int extendedTerms, int withBetaNotice)
{
    try {
        return disclaim::displayDisclaimerDialog(country, extendedTerms, withBetaNotice);
    } catch (...) {
        // An exception gives the same result as a dialog that cannot be shown.
        return -1;
    }
}

DISCLAIM_EXPORT int ShowDisclaimer(int country, int extendedTerms, int withBetaNotice, int withEducationalNotice)
{
    try {
        return disclaim::showDisclaimer(country, extendedTerms, withBetaNotice, withEducationalNotice);
    } catch (...) {
        return -1;
    }
}

DISCLAIM_EXPORT int ShowDisclaimerWithCheckbox(
    int country, int extendedTerms, int withBetaNotice, int withEducationalNotice)
{
    try {
        return disclaim::showDisclaimerWithCheckbox(country, extendedTerms, withBetaNotice, withEducationalNotice);
    } catch (...) {
        // This call has no -1; 0 already covers every outcome but acceptance.
        return 0;
    }
}

DISCLAIM_EXPORT int DisplayBetaVersionDlg(int country)
{
    try {
        return disclaim::displayBetaVersionDialog(country);
    } catch (...) {
        return -1;
    }
}

// The argument is ignored. A failure gives 0, which no real hour yields, as the sum starts at
// 19200.
DISCLAIM_EXPORT unsigned DisplayVersion(int)
{
    try {
        return disclaim::displayVersion();
    } catch (...) {
        return 0;
    }
}
