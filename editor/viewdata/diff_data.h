// The comparison data of two objects of one kind, which the comparison window shows; the comparison
// builds the concrete kinds.
#pragma once

namespace editor {

class VSgbDiffData
{
public:
    virtual ~VSgbDiffData() = default;
};

} // namespace editor
