/*
 * Turns a numeric lookup code and its parameters into a readable message in English or German.
 * GetErrorDescription is the COM entry: it calls DescribeLookupCode, which picks a text with
 * LookupText, converts it to the ANSI code page and lets ReplacePattern fill the placeholders one
 * after another. The tables are constant and no call leaves state behind, so the methods need no
 * particular order. Exceptions stop in GetErrorDescription and become HRESULTs.
 */
#include "provider/error_lookup.h"

#include "platform/com/activation.h"

#include <string_view>

namespace provider {

using namespace platform::com;

namespace {

// Applied after the conversion to the single-byte code page, so an umlaut counts once although it
// takes two bytes in the table.
constexpr std::size_t maxText = 511;

// One row of the table below. The row's index is the lookup code, so rows must keep their order
// and a new one belongs at the end. Placeholders are numbered, so a language may order them freely
// or omit one: the German text of code 6 has no VarArg1, and that parameter is simply not shown.
struct Message
{
    const char* english;
    const char* german;
};

// The texts as the provider shows them (UTF-8 here, Windows-1252 when described).
constexpr Message messages[] = {
    { "Unknown error.", "Unbekannter Fehler." },
    { "Unspecified error in opening database '<VarArg1>'.",
        "Unbekannter Fehler beim öffnen der Datenbasis '<VarArg1>'." },
    { "Error open database file '<VarArg1>'. Specified file not found",
        "Fehler beim öffnen der Datenbasis. Die Datei '<VarArg1>' konnte nicht gefunden werden." },
    { "Name for new database '<VarArg1>' already used by manager.",
        "Der Name '<VarArg1>' wird bereits verwendet." },
    { "Database '<VarArg1>' already opened by manager.", "Die Datenbasis '<VarArg1>' ist bereits geöffnet." },
    { "Database '<VarArg1>' opened for write by other manager.",
        "Die Datenbasis '<VarArg1>' ist bereits von einem anderen Manager zum schreiben geöffnet." },
    { "Specified search handle '<VarArg1>' already used by other database.",
        "Das Suchhandle wird bereits von einer anderen Datenbasis verwendet." },
    { "Database name '<VarArg1>' is illegal.", "Illegaler Name '<VarArg1>' für eine Datenbasis." },
    { "Database file '<VarArg1>' is write protected (only WriteManager).",
        "Die Datenbasis '<VarArg1>' ist Schreibgeschützt." },
    { "Unspecified write error writing in database '<VarArg1>' .",
        "Fehler beim Schreiben in die Datenbasis '<VarArg1>'." },
    { "File for new database file '<VarArg1>' already exist.",
        "Die Datenbasis '<VarArg1>' existiert bereits." },
    { "Database '<VarArg1>' is locked.", "Es besteht eine Sperre auf die Datenbasis '<VarArg1>'." },
    { "Database '<VarArg1>' is locked for read  access.",
        "Es besteht eine Lesesperre auf die Datenbasis '<VarArg1>'." },
    { "Database '<VarArg1>' is locked for write access.",
        "Es besteht eine Schreibsperre auf die Datenbasis '<VarArg1>'." },
    { "Not enough memory. Column <VarArg1> is limited to <VarArg2> characters and has been truncated for "
      "<VarArg3> characters.",
        "Nicht geügend Speicher. Spalte <VarArg1> ist auf <VarArg2> Zeichen beschränkt. Es wurden <VarArg3> "
        "Zeichen abgeschnitten." },
    { "Specified table '<VarArg1>' does not exist.",
        "Die angegebene Tabelle '<VarArg1>' ist nicht vorhanden." },
    { "Method '<VarArg1>' of interface '<VarArg2>' is not helped.",
        "Die aufgerufene Methode '<VarArg1>' im Interface '<VarArg2>' wird nicht unterstützt." },
    { "Type error converting column '<VarArg1>' of Table '<VarArg2>' from format type '<VarArg3>' 'to type "
      "'<VarArg4>'.",
        "Die Spalte '<VarArg1>' der Tabelle '<VarArg2>' konnte nicht von Typ '<VarArg3>' nach Typ "
        "'<VarArg4>' "
        "konvertiert werden. Es liegt ein Typkonflikt vor." },
    { "Data overflow error converting column '<VarArg1>' of Table '<VarArg2>' from format type '<VarArg3>' "
      "to "
      "type '<VarArg4>'.",
        "Die Spalte '<VarArg1>' der Tabelle '<VarArg2>' konnte nicht von Typ '<VarArg3>' nach Typ "
        "'<VarArg4>' "
        "konvertiert werden. Der gültige Wertebereich wurde überschritten." },
    { "Sign mismatch error converting column '<VarArg1>' of Table '<VarArg2>' from format type '<VarArg3>' "
      "to "
      "type '<VarArg4>'.",
        "Die Spalte '<VarArg1>' der Tabelle '<VarArg2>' konnte nicht von Typ '<VarArg3>' nach Typ "
        "'<VarArg4>' "
        "konvertiert werden. Es liegt ein Vorzeichenfehler vor." },
    { "Invalid row handle (Handle='<VarArg1>').",
        "Es wurde ein ungültiges Handle (=<VarArg1>) für eine Zeile verwendet." },
    { "Invalid value '<VarArg1>' for parameter '<VarArg2>'.",
        "Der Wert '<VarArg1>' ist ungültig für Parameter '<VarArg2>'." },
    { "Data could not be converted to DBC-Format.",
        "Die Daten können nicht in das DBC-Format der Sigbase konvertiert werden." },
    { "Referenzed key (DB_ID=<VarArg1>) does not exist inTable '<VarArg2>'.",
        "Der referenzierte Schlüssel (DB_ID=<VarArg1>) konnte nicht in der Tabelle '<VarArg2>' gefunden "
        "werden." },
    { "Referenzed key does not exist in Table '<VarArg1>'.",
        "Der referenzierte Schlüssel konnte nicht in der Tabelle '<VarArg1>' gefunden werden." },
    { "Primary key already exists for table '<VarArg1>'.",
        "Der Primärschlüssel existiert bereits für Tabelle '<VarArg1>'." },
    { "The CAN-ID has to be unique in a network file. CAN-ID '<VarArg1>' is already used by message "
      "'<VarArg2>'. ",
        "Eine CAN-ID muss innerhalb einer Netzwerkdatei eindeutig sein. Die CAN-ID '<VarArg1>' wird bereits "
        "von "
        "der Botschaft '<VarArg2>' verwendet!" },
    { "The number of columns <VarArg1> (<VarArg2>) of table '<VarArg3>' differs from number of columns "
      "'<VarArg4>' in statement. ",
        "Anzahl der Spalten <VarArg1> (<VarArg2>) der Tabelle '<VarArg3>' unterscheiden sich von der Anzahl "
        "der "
        "Spalten '<VarArg4>' des Befehls. " },
};
// Codes 0 to 27 index the table directly; a row added or dropped by accident stops the build here.
static_assert(std::size(messages) == 28);

// Used for codes beyond the table. Row 0 is a valid code with a text of its own.
constexpr Message unknownCode = { "Error info is not available, unknown error lookup ID!",
    "Unbekannter Fehler, keine Beschreibung verfügbar." };

// Entry n is filled from rgvarg[n], and the size of this array is also the parameter limit that
// DescribeLookupCode checks.
constexpr const char* placeholders[]
    = { "<VarArg1>", "<VarArg2>", "<VarArg3>", "<VarArg4>", "<VarArg5>", "<VarArg6>" };

// The placeholders are plain ASCII and come through the conversion unchanged, so they can still be
// searched for afterwards.
std::string ansiOfUtf8(std::string_view utf8)
{
    return AnsiFromUtf16(Utf16FromUtf8(utf8));
}

} // namespace

// The result points to a constant string, which the caller must not free.
const char* LookupText(DWORD code, bool german)
{
    // DWORD is unsigned, so one comparison covers the whole range: 27 gives the last row, 28 and
    // 0xFFFFFFFF give unknownCode.
    const Message& m = code < std::size(messages) ? messages[code] : unknownCode;
    return german ? m.german : m.english;
}

// Rebuilds the text from the part before the placeholder, the value and the part after it. With
// "abc" for VarArg1 in the English text of code 11, the placeholder is found at 10 and is 9 long,
// so the tail starts at 19 and the result is "Database 'abc' is locked."
int ReplacePattern(std::string& text, const char* pattern, const VARIANT* parameter)
{
    if (!pattern || !parameter)
        return 1;
    std::string value;
    if (parameter->vt == VT_I4)
        value = std::to_string(parameter->lVal);
    else if (parameter->vt == VT_BSTR)
        value = AnsiFromUtf16(bstrView(parameter->bstrVal));
    else
        return 0;
    const std::size_t at = text.find(pattern);
    // Not an error: a text need not use every parameter it is given.
    if (at == std::string::npos)
        return 0;
    const std::string before = text.substr(0, std::min(at, maxText));
    const std::string after = text.substr(at + std::string_view(pattern).size()).substr(0, maxText);
    text = before + value + after;
    // A long value can push the end of the text out, including later placeholders; their
    // parameters then find no match and change nothing.
    if (text.size() > maxText)
        text.resize(maxText);
    return 0;
}

std::optional<std::string> DescribeLookupCode(DWORD code, const DISPPARAMS* params, LCID lcid)
{
    // Sublanguages do not matter: 0x0407 (Germany) and 0x0C07 (Austria) both leave 7 in the low
    // ten bits and get the German text.
    std::string text = ansiOfUtf8(LookupText(code, IsGermanLocale(lcid)));
    if (text.size() > maxText)
        text.resize(maxText);
    if (params && params->cArgs > 0) {
        if (params->cArgs > std::size(placeholders))
            return std::nullopt;
        // A count without an array yields the text with its placeholders still in it. The count is
        // checked first, so more than six still gives no text.
        if (!params->rgvarg)
            return text;
        // Parameters are taken in ascending order, rgvarg[0] for VarArg1, unlike the reversed
        // argument order of IDispatch::Invoke.
        for (UINT n = 0; n < params->cArgs; ++n)
            ReplacePattern(text, placeholders[n], &params->rgvarg[n]);
    }
    return text;
}

HRESULT VSigbaseErrorLookup::GetErrorDescription(
    HRESULT, DWORD lookupId, DISPPARAMS* params, LCID lcid, BSTR* source, BSTR* description)
{
    if (!source || !description)
        return E_INVALIDARG;
    *source = nullptr;
    *description = nullptr;
    // No C++ exception may cross the COM boundary, so everything that can throw runs inside this
    // block.
    try {
        OLECHAR* progId = nullptr;
        // A failed lookup of the ProgID is not fatal: the source stays null and the description is
        // still made.
        if (SUCCEEDED(ProgIDFromCLSID(CLSID_Sigbase, &progId))) {
            *source = SysAllocString(progId);
            // The BSTR holds its own copy, so the string that ProgIDFromCLSID allocated is
            // released here.
            CoTaskMemFree(progId);
        }
        // By now the source may be set, so a caller that gets S_FALSE can still have a source
        // string to free.
        const auto text = DescribeLookupCode(lookupId, params, lcid);
        if (!text)
            return S_FALSE;
        *description = BstrFromAnsi(*text);
        return *description ? S_OK : E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT VSigbaseErrorLookup::GetHelpInfo(HRESULT, DWORD, LCID, BSTR* helpFile, DWORD* helpContext)
{
    // Either pointer may be null; the one that is given is cleared so that the caller reads no
    // stale value.
    if (helpFile)
        *helpFile = nullptr;
    if (helpContext)
        *helpContext = 0;
    return S_OK;
}

HRESULT VSigbaseErrorLookup::ReleaseErrors(DWORD)
{
    // This class keeps nothing per dynamic error id, so there is nothing to release.
    return S_OK;
}

} // namespace provider
