// Test helper: a dialog's edit controls as texts by id, with the limits set on them.
#pragma once

#include "mfc/data_exchange.h"

#include <map>
#include <string>

namespace editor::mfctest {

class TextControls final : public CDataExchangeWindow
{
public:
    std::string GetControlText(int controlId) const override
    {
        const auto it = texts.find(controlId);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetControlText(int controlId, const std::string& text) override { texts[controlId] = text; }
    void LimitText(int controlId, int maxChars) override { limits[controlId] = maxChars; }

    std::map<int, std::string> texts;
    std::map<int, int> limits;
};

} // namespace editor::mfctest
