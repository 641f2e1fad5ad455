// Line filters of comparison records: which lines reach a change-index file, and the first words of
// each written line's change text. The difference list's filter lets every line through.
#pragma once

#include <memory>
#include <string>

namespace editor {

struct VDiffCompareResult;

class VSgbDiffFilterRoot
{
public:
    virtual ~VSgbDiffFilterRoot() = default;
    virtual bool Accept(const VDiffCompareResult& result);
    virtual std::string GetDifferencePrefix(const VDiffCompareResult& result);
};

class VSgbDiffFilterView : public VSgbDiffFilterRoot
{
public:
    bool Accept(const VDiffCompareResult& result) override;
};

/// The export filters; a variant accepts sub-object lines of its own object types only.
class VSgbDiffFilterExport : public VSgbDiffFilterRoot
{
public:
    bool Accept(const VDiffCompareResult& result) override;
    std::string GetDifferencePrefix(const VDiffCompareResult& result) override;

    bool mWithTypePrefix = true;
    bool mAcceptChangedSubObjects = false;

protected:
    bool BaseAccept(const VDiffCompareResult& result) const;
};

/// The export filter for a record of the object type; isPacketSignal matters for type 10 only.
std::unique_ptr<VSgbDiffFilterExport> CreateExportFilter(int objectType, bool isPacketSignal);
std::unique_ptr<VSgbDiffFilterRoot> CreateViewFilter(int objectType);

} // namespace editor
