// The considered-messages list of a timing analysis as fast-list lines.
#pragma once

#include "editor/busload/busload_result.h"
#include "editor/fastlist/fast_list.h"

#include <memory>
#include <vector>

namespace editor {

class VBusloadResultLine : public VFastListControlInterface
{
public:
    explicit VBusloadResultLine(const VBusloadMessageResult& result)
        : mResult(&result)
    {
    }
    bool Less(const VFastListControlInterface& other, int column, bool ascending) const override;
    std::string Text(int column) const override { return mResult->GetColumnText(column); }
    VListColour TextColour() const override;
    const VBusloadMessageResult& Result() const { return *mResult; }

private:
    const VBusloadMessageResult* mResult;
};

/// One line per result, in the list's first order (status, then key); the model gets them in that order.
std::vector<std::unique_ptr<VBusloadResultLine>> FillBusloadList(
    VFastListModel& model, const std::vector<VBusloadMessageResult>& results);

/// The list's columns: titles and default widths.
std::vector<VFastListColumn> BusloadListColumns();

} // namespace editor
