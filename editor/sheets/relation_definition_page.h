// The first page of the relation sheets: the names of the relation's ends, read-only, each with
// its label; rows not asked for are hidden.
#pragma once

#include "editor/gui/property_sheets.h"

#include <array>
#include <string>

namespace editor {

class VSgbRelationDefinitionDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 1219 };
    static constexpr std::array<int, 3> kLabelIds = { 1210, 1212, 1214 };
    static constexpr std::array<int, 3> kValueIds = { 1216, 1218, 1207 };

    /// captionId 0 keeps "Definition".
    VSgbRelationDefinitionDialog(const std::string& label1, const std::string& label2, const std::string& label3,
        const std::string& value1, const std::string& value2, const std::string& value3, bool show1, bool show2,
        bool show3, unsigned captionId = 0);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::array<std::string, 3> mLabels;
    std::array<std::string, 3> mValues;
    std::array<bool, 3> mShown;
};

} // namespace editor
