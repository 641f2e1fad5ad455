/*
 * Turns numeric codes into message texts, holds the detail of the last error and decides whether a
 * warning dialog appears. A code picks a fixed text, to which line and detail are added in one
 * shared buffer; the dialog shows that same text. The buffer, the detail record and the two
 * warning flags are globals without a lock, so callers must not use them from two threads at once.
 * A separate exported query reports the module's path and version.
 */
#include "zorov/core/errors.h"

#include "platform/ui/ui.h"
#include "zorov/core/heap.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The position is the code, so 13 gives "Database: could not write". Inserting or removing an
// entry would shift the texts of all codes after it.
constexpr const char* kMessages[] = {
    "",
    "",
    "Error ",
    "Fatal error ",
    "Mdf error ",
    "Mdf fatal error ",
    "Commandline: use option -h for help",
    "Commandline: illegal option -",
    "Commandline: outputfile must be different to inputfile",
    "Commandline: filename missing",
    "Commandline: parameter for  missing\n",
    "Database: illegal mode",
    "Database: illegal segmentation description",
    "Database: could not write",
    "Database: syntax error",
    "Database: format error",
    "Database: not found",
    "Database: format error in converted file",
    "Database: could not generate converted file",
    "Database: multiple definition of symbol ignored",
    "Database: unknown symbol newly defined",
    "Undefined attribute",
    "Logfile: is not a log-file",
    "Logfile: not found",
    "Not enough memory",
    "Type of environment variable not allowed",
    "New symbol not supported",
    "Database: invalid char in symbol",
    "Unknown category",
    "Database: unknown environment variable of type data, type ignored",
    "Can't save database.\nSymbols e.g. object names will be shortend while writing the database.\nThis "
    "will lead to loss of data.",
    "Not allowed: Message contains cyclic dependencies for multiplexor signal (error-linenumber may "
    "ignored)",
};
constexpr int kMessageCount = sizeof(kMessages) / sizeof(kMessages[0]);

constexpr std::size_t kTextBufferSize = 1000;
char gTextBuffer[kTextBufferSize];

sig_db_error_detail_t gDetail = { nullptr, 0 };
bool gWarnings = true;
bool gQuiet = false;

// Cuts by bytes and leaves room for the terminator: size 5 turns "Database" into "Data".
void copyCut(char* buffer, unsigned long size, const char* text)
{
    if (!buffer || size == 0)
        return;
    std::size_t n = std::strlen(text);
    if (n > size - 1)
        n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

} // namespace

const char* sig_db_error_message(int code)
{
    if (code < 0 || code >= kMessageCount)
        return "Unknown error";
    return kMessages[code];
}

const char* sig_db_error_text(int code, int line, const char* detail)
{
    std::string text = sig_db_error_message(code);
    const bool withLine = line > 0;
    if (withLine)
        text += (text.empty() ? "Line " : ", line ") + std::to_string(line);
    if (detail && *detail) {
        text += withLine ? ": " : ", ";
        text += detail;
    }
    copyCut(gTextBuffer, kTextBufferSize, text.c_str());
    return gTextBuffer;
}

const sig_db_error_detail_t& sig_db_last_error_detail()
{
    return gDetail;
}

void sig_db_set_error_detail(int /*code*/, int line, const char* detail, int /*flag*/)
{
    if (!detail)
        return;
    // Copying before freeing lets detail point into the stored text, and a failed copy keeps the
    // old record whole.
    char* copy = sig_db_strdup(detail);
    if (!copy)
        return;
    sig_db_mfree(gDetail.text);
    gDetail.text = copy;
    gDetail.line = line;
}

void sig_db_clear_error_detail()
{
    sig_db_mfree(gDetail.text);
    gDetail.text = nullptr;
    gDetail.line = 0;
}

void SigbaseEnableReadWarnings()
{
    gWarnings = true;
}

bool sig_db_warnings_enabled()
{
    return gWarnings;
}

void sig_db_set_quiet_reads(bool quiet)
{
    gQuiet = quiet;
}

void sig_db_show_warning(int code, int line, const char* detail)
{
    if (!gWarnings || gQuiet)
        return;
    // Takes its own copy, since the shared buffer may be rewritten while the dialog is open.
    std::string text = sig_db_error_text(code, line, detail);
    text += "\n\nShow further warnings?";
    using namespace platform::ui;
    const int answer = messageBox(text, {}, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST);
    // No silences later warnings until SigbaseEnableReadWarnings; quiet mode leaves this choice
    // untouched.
    if (answer == IDNO)
        gWarnings = false;
}

extern "C" bool ZOROVGetModuleParameters(char* pathBuffer, unsigned long pathSize, char* versionBuffer,
    unsigned long versionSize, unsigned long callerVersion)
{
    if (pathBuffer && pathSize > 0) {
        Dl_info info {};
        const char* path = "";
        char resolved[4096];
        // Looks up the module that contains this very function. If realpath fails, the loader's
        // name is used; if the lookup fails, the path is empty.
        if (dladdr(reinterpret_cast<void*>(&ZOROVGetModuleParameters), &info) != 0 && info.dli_fname) {
            path = info.dli_fname;
            if (realpath(path, resolved))
                path = resolved;
        }
        copyCut(pathBuffer, pathSize, path);
    }
    if (versionBuffer && versionSize > 0)
        copyCut(versionBuffer, versionSize, "Zurividid Version 9.3.10");
    // Independent of the buffers: 853 gives true, 854 false.
    return callerVersion <= 853;
}
