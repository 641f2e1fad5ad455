// The British-to-American spelling translator and its installation behind the translation hook.
#include "vork/base/translator.h"

#include <cctype>
#include <cwctype>

#include "vork/base/format.h"

namespace vork {
namespace {

const wchar_t* const wordPairs[][2] = {
    { L"carburettor", L"carburetor" },
    { L"colour", L"color" },
    { L"behaviour", L"behavior" },
    { L"defence", L"defense" },
    { L"flavour", L"flavor" },
    { L"favour", L"favor" },
    { L"favourite", L"favorite" },
    { L"grey", L"gray" },
    { L"kerb", L"curb" },
    { L"mould", L"mold" },
    { L"manoeuvre", L"maneuver" },
    { L"offence", L"offense" },
    { L"tyre", L"tire" },
    { L"centre", L"center" },
    { L"labour", L"labor" },
    { L"litre", L"liter" },
    { L"decilitre", L"deciliter" },
    { L"millilitre", L"milliliter" },
    { L"microlitre", L"microliter" },
    { L"licence", L"license" },
    { L"metre", L"meter" },
    { L"neighbour", L"neighbor" },
    { L"practise", L"practice" },
    { L"pretence", L"pretense" },
    { L"rumour", L"rumor" },
    { L"unrecognised", L"unrecognized" },
    { L"recognised", L"recognized" },
    { L"categorised", L"categorized" },
    { L"favourited", L"favorited" },
    { L"maths", L"math" },
};

wchar_t upperAscii(wchar_t c)
{
    return c >= 0 && c <= 127 ? static_cast<wchar_t>(std::toupper(static_cast<int>(c))) : c;
}

std::wstring capitalised(std::wstring s)
{
    if (!s.empty())
        s[0] = upperAscii(s[0]);
    return s;
}

std::wstring upper(std::wstring s)
{
    for (wchar_t& c : s)
        c = upperAscii(c);
    return s;
}

bool isSeparator(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) || std::iswpunct(static_cast<wint_t>(c));
}

struct InstalledTranslator
{
    std::mutex mutex;
    std::shared_ptr<Translator> translator;
};

InstalledTranslator& installed()
{
    static InstalledTranslator slot;
    return slot;
}

} // namespace

AmericanTranslator::AmericanTranslator()
{
    for (const auto& pair : wordPairs)
        addWord(pair[0], pair[1]);
}

void AmericanTranslator::addWord(const std::wstring& british, const std::wstring& american)
{
    const std::wstring bs = british + L"s", as = american + L"s";
    table_.emplace(british, american);
    table_.emplace(capitalised(british), capitalised(american));
    table_.emplace(upper(british), upper(american));
    table_.emplace(bs, as);
    table_.emplace(capitalised(bs), capitalised(as));
    table_.emplace(upper(bs), upper(as));
}

String AmericanTranslator::translate(const String& text)
{
    const std::wstring key(text.wc_str(), text.length());
    std::lock_guard lock(mutex_);
    if (auto it = table_.find(key); it != table_.end())
        return String(it->second);
    std::wstring result;
    result.reserve(key.size());
    std::size_t i = 0;
    while (i < key.size()) {
        if (isSeparator(key[i])) {
            result.push_back(key[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < key.size() && !isSeparator(key[end]))
            ++end;
        const std::wstring word = key.substr(i, end - i);
        auto it = table_.find(word);
        result += it == table_.end() ? word : it->second;
        i = end;
    }
    table_.emplace(key, result);
    return String(result);
}

void installTranslator(std::unique_ptr<Translator> translator)
{
    std::shared_ptr<Translator> next(std::move(translator));
    InstalledTranslator& slot = installed();
    {
        std::lock_guard lock(slot.mutex);
        slot.translator = next;
    }
    if (!next) {
        setTranslationHook({});
        return;
    }
    // The hook keeps the translator alive while a replacement is being installed.
    setTranslationHook([next](const String& text) { return next->translate(text); });
}

} // namespace vork
