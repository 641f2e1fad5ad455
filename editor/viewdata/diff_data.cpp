/*
 * Keeps one program-wide creator and passes each request for comparison data to it; without one,
 * requests get null.
 */
#include "editor/viewdata/diff_data.h"

#include <utility>

namespace editor {

namespace {

VSgbDiffDataCreatorFn& DiffDataCreatorSlot()
{
    // Built on first use, so it exists even during static initialisation.
    static VSgbDiffDataCreatorFn creator;
    return creator;
}

} // namespace

VSgbDiffDataCreatorFn SetDiffDataCreator(VSgbDiffDataCreatorFn creator)
{
    return std::exchange(DiffDataCreatorSlot(), std::move(creator));
}

std::unique_ptr<VSgbDiffData> CreateDiffDataOf(VSgbViewDataRoot& first, VSgbViewDataRoot& second)
{
    const VSgbDiffDataCreatorFn& creator = DiffDataCreatorSlot();
    return creator ? creator(first, second) : nullptr;
}

} // namespace editor
