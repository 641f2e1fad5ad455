// The texts of the disclaimer and the notices. The terms and the beta liability note are resources of
// the library; a terms text is joined from its pieces in order.
#include "dialogs/disclaim/disclaim.h"

#include "platform/resource/resource_table.h"

#include <initializer_list>

namespace disclaim {

namespace {

// Copies the resource by its stored size, so the data needs no terminator. An unknown name gives
// an empty string, which callers cannot tell from an empty resource.
std::string resourceText(const char* name)
{
    const platform::resource::Resource* found = platform::resource::findResource(name);
    return found ? std::string(reinterpret_cast<const char*>(found->data), found->size) : std::string();
}

// All or nothing: one missing or empty piece empties the whole result. If the conditions of the
// extended terms were not found, the caller would get no text rather than the header and warning
// without them.
std::string joined(std::initializer_list<const char*> pieces)
{
    std::string text;
    for (const char* piece : pieces) {
        const std::string part = resourceText(piece);
        if (part.empty())
            return {};
        text += part;
    }
    return text;
}

} // namespace

// The pieces appear in the order listed, with the common header in front for every language.
std::string termsText(Terms terms)
{
    switch (terms) {
    case Terms::german: return joined({ "disclaim.terms_header.rtf", "disclaim.terms_german.rtf" });
    case Terms::english: return joined({ "disclaim.terms_header.rtf", "disclaim.terms_english.rtf" });
    case Terms::extended:
        return joined({ "disclaim.terms_header.rtf", "disclaim.terms_extended_warning.rtf",
            "disclaim.terms_extended_conditions.rtf" });
    }
    // Reached only by a value outside the enumerators, such as a cast number.
    return {};
}

// The values fill the fields by position: title, body, accept, decline, caption. Only the body is
// a resource, so if it is not found the notice still has its title and button labels, with an
// empty body.
NoticeTexts betaNoticeTexts(int country)
{
    if (country == 49)
        return { "BETA VERSION!!\n\n", resourceText("disclaim.beta_note_german.txt"),
            "JA - ICH BIN MIT DEN HAFTUNGSBESCHRÄNKUNGEN EINVERSTANDEN", "NEIN - ICH BIN NICHT EINVERSTANDEN",
            "ADDITIONAL WARNING FOR BETA VERSIONS" };
    return { "BETA VERSION!!\n\n", resourceText("disclaim.beta_note_english.txt"),
        "YES - I AGREE TO THE CONDITIONS OF USE\nON BEHALF OF MYSELF AND MY EMPLOYER", "NO - I DO NOT AGREE",
        "ADDITIONAL WARNING FOR BETA VERSIONS" };
}

// The body is written out here, so this notice does not depend on any resource. Adjacent literals
// join without a break; only the \n marks start new lines, three lines in both languages.
NoticeTexts educationalNoticeTexts(int country)
{
    if (country == 49)
        return { "VERSION FÜR SCHULUNGSZWECKE!!\n\n",
            "Sie dürfen dieses Produkt nur für pädagogische Zwecke verwenden.\nJegliche Verwendung dieses "
            "Produkts für gewerbliche Zwecke ist ausdrücklich untersagt,\negal von wem und unabhängig davon, "
            "ob diese Benutzung gewinnorientiert erfolgt oder nicht.",
            "ICH VERSTEHE UND ANERKENNE DIESE BEDINGUNGEN", "ICH VERSTEHE UND/ODER ANERKENNE DIESE BEDINGUNGEN NICHT",
            "ZUSÄTZLICHER HINWEIS FÜR SOFTWARE FÜR SCHULUNGSZWECKE" };
    return { "EDUCATIONAL PURPOSE VERSION!!\n\n",
        "You must only use this product for educational purposes.\nAny use of this product in any way for "
        "commercial purposes is expressly inadmissible,\nregardless by whom and regardless of whether such use "
        "is for profit or non-profit.",
        "CLICK HERE - I UNDERSTAND AND AGREE", "CLICK HERE - I DO NOT UNDERSTAND AND/OR DO NOT AGREE",
        "ADDITIONAL NOTES ON SOFTWARE FOR EDUCATIONAL PURPOSES" };
}

} // namespace disclaim
