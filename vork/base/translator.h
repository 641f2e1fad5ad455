// Translators behind the translation hook: the British-to-American spelling translator.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "vork/base/string.h"

namespace vork {

class Translator
{
public:
    virtual ~Translator() = default;
    /// The translated text. Safe to call from any thread.
    virtual String translate(const String& text) = 0;
};

/// Replaces whole words of a fixed table of British spellings by the American ones (plain, capitalised
/// and all-capitals forms and their plurals); remembers every text it translated.
class AmericanTranslator : public Translator
{
public:
    AmericanTranslator();
    String translate(const String& text) override;

private:
    void addWord(const std::wstring& british, const std::wstring& american);

    std::unordered_map<std::wstring, std::wstring> table_;
    std::mutex mutex_;
};

/// Makes `translator` the process-wide translator behind the translation hook (the previous one is
/// deleted); null removes it.
void installTranslator(std::unique_ptr<Translator> translator);

} // namespace vork
