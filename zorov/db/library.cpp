// Library entry, placeholder records, database-name rules, file state and assertion reports.
#include "zorov/db/library.h"

#include "zorov/db/internal/core_api.h"

#include "platform/ui/ui.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace {

// Counts attachments to the library and keeps the placeholder records that stand in for missing
// targets. The first attach creates the node and signal placeholders on the heap, the last detach
// sets the unloading flag and frees them, and the getters fall back on static records when there
// is no heap one. The other functions work on their arguments alone: they split and check names,
// examine a file and show an error box.
int gAttachCount = 0;
bool gUnloading = false;

symblk* gNoneNode = nullptr;
sigblk* gNoneSignal = nullptr;
char gNoneText[] = "None";
cat gNoneCategory = { 0, 0, "None", nullptr };
// Used when the heap refuses the placeholders: the references must never fail.
symblk gStaticNoneNode = { gNoneText, nullptr, nullptr, nullptr, nullptr };
sigblk gStaticNoneSignal = [] {
    sigblk s {};
    s.name = gNoneText;
    s.length = 1;
    s.factor = 1.0;
    return s;
}();

// In lasting blocks: they stay while databases come and go.
void makePlaceholders()
{
    // Each placeholder is tested by itself, so a later call makes up for the one that failed and
    // leaves the other's address unchanged.
    if (!gNoneNode) {
        gNoneNode = static_cast<symblk*>(sig_db_malloc_lasting(sizeof(symblk)));
        if (gNoneNode)
            gNoneNode->name = sig_db_strdup_lasting("None");
    }
    if (!gNoneSignal) {
        gNoneSignal = static_cast<sigblk*>(sig_db_malloc_lasting(sizeof(sigblk)));
        if (gNoneSignal) {
            gNoneSignal->length = 1;
            gNoneSignal->factor = 1.0;
            gNoneSignal->name = sig_db_strdup_lasting("None");
        }
    }
}

void freePlaceholders()
{
    if (gNoneNode) {
        sig_db_mfree(gNoneNode->name);
        sig_db_mfree(gNoneNode);
        gNoneNode = nullptr;
    }
    if (gNoneSignal) {
        sig_db_mfree(gNoneSignal->name);
        sig_db_mfree(gNoneSignal);
        gNoneSignal = nullptr;
    }
}

} // namespace

void SigbaseLibraryAttach()
{
    // A new attachment after a full detach makes the library usable again.
    gUnloading = false;
    if (++gAttachCount == 1)
        makePlaceholders();
}

void SigbaseLibraryDetach()
{
    // A detach without a matching attach is ignored, so the count never goes below 0.
    if (gAttachCount <= 0)
        return;
    if (--gAttachCount == 0) {
        // Set before the records are freed, so that the getters do not create them again.
        gUnloading = true;
        freePlaceholders();
    }
}

bool SigbaseLibraryUnloading()
{
    return gUnloading;
}

cat& SigbaseNoneFilterCategory()
{
    return gNoneCategory;
}

symblk& SigbaseNoneFilterNode()
{
    // Covers use before the first attach and retries after a failed allocation.
    if (!gNoneNode && !gUnloading)
        makePlaceholders();
    return gNoneNode ? *gNoneNode : gStaticNoneNode;
}

sigblk& SigbaseNoneSubsignal()
{
    if (!gNoneSignal && !gUnloading)
        makePlaceholders();
    return gNoneSignal ? *gNoneSignal : gStaticNoneSignal;
}

bool SigbaseSplitQualifiedName(char* text, const char** dbName, const char** objName)
{
    if (!SIG_DB_CHECK(dbName != nullptr && objName != nullptr, "dbName != NULL && objName != NULL", "Dbmswrte"))
        return false;
    *dbName = text;
    *objName = nullptr;
    if (!text)
        return false;
    // "Db::Sig" becomes "Db" and "Sig"; "a::b::c" becomes "a" and "b::c". Without a separator
    // dbName still receives the whole text.
    for (char* p = text; *p; ++p) {
        if (p[0] == ':' && p[1] == ':') {
            *p = '\0';
            *objName = p + 2;
            return true;
        }
    }
    return false;
}

bool SigbaseVerifyDatabaseName(const char* name)
{
    if (!name || !*name)
        return false;
    // Plain ASCII ranges, so the result does not depend on the locale.
    auto isLetter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (!isLetter(name[0]) && name[0] != '_')
        return false;
    // Counts the characters accepted so far; with the limit of 32, the 33rd meets length 32 and is
    // refused.
    std::size_t length = 1;
    for (const char* p = name + 1; *p; ++p, ++length) {
        if (length >= static_cast<std::size_t>(kSigDbNameMax))
            return false;
        if (!isLetter(*p) && !isDigit(*p) && *p != '_')
            return false;
    }
    return true;
}

int GetFileState(const char* path)
{
    if (!SIG_DB_CHECK(path != nullptr, "path != NULL", "Dbmswrte"))
        return 2;
    struct stat info;
    if (::stat(path, &info) != 0)
        return 2;
    // One write bit of owner, group or others is enough, whether or not it applies to this
    // process.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return 8;
    return 0;
}

void zorov_db::showErrorBox(const std::string& text, const char* caption)
{
    platform::ui::messageBox(text, caption ? caption : "",
        platform::ui::MB_OK | platform::ui::MB_ICONERROR | platform::ui::MB_TASKMODAL);
}
