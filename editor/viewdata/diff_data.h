// The comparison data of two objects of one kind, which the comparison window shows; the comparison
// builds the concrete kinds and installs the creator the views ask for them (the views know no
// comparison records).
#pragma once

#include <functional>
#include <memory>

namespace editor {

class VSgbViewDataRoot;

class VSgbDiffData
{
public:
    virtual ~VSgbDiffData() = default;
};

/// Makes the comparison data of two views that compare with each other, first as the first side; null
/// for a pair it has no record for.
using VSgbDiffDataCreatorFn
    = std::function<std::unique_ptr<VSgbDiffData>(VSgbViewDataRoot& first, VSgbViewDataRoot& second)>;

/// Installs the creator (an empty one removes it); the previous one.
VSgbDiffDataCreatorFn SetDiffDataCreator(VSgbDiffDataCreatorFn creator);
/// The installed creator's data of the pair; null without a creator.
std::unique_ptr<VSgbDiffData> CreateDiffDataOf(VSgbViewDataRoot& first, VSgbViewDataRoot& second);

} // namespace editor
