// The comparison line filters.
#include "editor/compare/diff_filters.h"

#include "editor/compare/diff_record.h"
#include "editor/globals/code_texts.h"

#include <initializer_list>
#include <vector>

namespace editor {

// Decides which lines of a comparison record are let through and which words open a line's change
// text. CreateExportFilter picks a variant by the record's object type; the variant's Accept
// applies the status rule in BaseAccept first and then, for lines of kind 2, its own list of
// object types. Accept can rewrite mAcceptChangedSubObjects before BaseAccept reads it, so a
// variant carries state from line to line and one instance shouldn't be shared between threads.
bool VSgbDiffFilterRoot::Accept(const VDiffCompareResult&)
{
    return true;
}

std::string VSgbDiffFilterRoot::GetDifferencePrefix(const VDiffCompareResult&)
{
    return std::string();
}

bool VSgbDiffFilterView::Accept(const VDiffCompareResult&)
{
    return true;
}

bool VSgbDiffFilterExport::BaseAccept(const VDiffCompareResult& result) const
{
    const VDiffCompareStatus& s = result.status;
    // A sub-object present on both sides passes only when it differs and the flag is set. The flag
    // starts as false, so a plain variant reports added and removed sub-objects but no changed
    // ones.
    if (result.lineKind == 2 && s.mExists[0] && s.mExists[1])
        return s.mDifferent && mAcceptChangedSubObjects;
    return s.mDifferent || s.mMissing || !s.mCompared;
}

bool VSgbDiffFilterExport::Accept(const VDiffCompareResult& result)
{
    return BaseAccept(result);
}

std::string VSgbDiffFilterExport::GetDifferencePrefix(const VDiffCompareResult& result)
{
    if (!mWithTypePrefix)
        return std::string();
    if (result.lineKind == 2)
        return GetObjectTypeText(result.lineObjectType) + " ";
    // A missing line of kind 1 is named by its group, since the record's object type would not
    // tell what is missing.
    if (result.lineKind == 1 && result.status.mMissing)
        return result.group + " ";
    return GetObjectTypeText(result.recordObjectType) + " ";
}

namespace {

class VSgbDiffFilterExportVariant : public VSgbDiffFilterExport
{
public:
    VSgbDiffFilterExportVariant(std::initializer_list<int> types, bool valueTableChanges)
        : mTypes(types)
        , mValueTableChanges(valueTableChanges)
    {
    }
    bool Accept(const VDiffCompareResult& result) override
    {
        // Set per line, ahead of BaseAccept: a changed type 22 line passes, and a changed type 7
        // line after it sets the flag back to false and is dropped.
        if (result.lineKind == 2 && mValueTableChanges)
            mAcceptChangedSubObjects = result.lineObjectType == 22;
        if (!BaseAccept(result))
            return false;
        // The type list restricts kind 2 lines only; other kinds are settled by their status.
        if (result.lineKind != 2)
            return true;
        for (int type : mTypes)
            if (type == result.lineObjectType)
                return true;
        return false;
    }

private:
    std::vector<int> mTypes;
    bool mValueTableChanges;
};

/// The message-signal and subsignal variants name receivers and value tables in their own words.
class VSgbDiffFilterExportNamed : public VSgbDiffFilterExportVariant
{
public:
    VSgbDiffFilterExportNamed(std::initializer_list<int> types, bool receivers)
        : VSgbDiffFilterExportVariant(types, true)
        , mReceivers(receivers)
    {
    }
    std::string GetDifferencePrefix(const VDiffCompareResult& result) override
    {
        if (mWithTypePrefix && result.lineKind == 2) {
            // Type 7 gets its own word only in the variant built with receivers; otherwise it
            // falls through to the general type text.
            if (mReceivers && result.lineObjectType == 7)
                return "Receiver ";
            if (result.lineObjectType == 22)
                return "ValueTable ";
        }
        return VSgbDiffFilterExport::GetDifferencePrefix(result);
    }

private:
    bool mReceivers;
};

} // namespace

std::unique_ptr<VSgbDiffFilterExport> CreateExportFilter(int objectType, bool isPacketSignal)
{
    switch (objectType) {
    case 0: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 1, 13 }, false);
    case 2: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 3 }, false);
    case 4: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 5 }, false);
    case 6: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 7, 35, 41, 42, 44 }, false);
    case 7: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 42 }, false);
    case 8: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 9 }, false);
    case 9: return std::make_unique<VSgbDiffFilterExportNamed>(std::initializer_list<int> { 7, 22 }, true);
    case 10:
        // A type 10 record that is no packet signal leaves the switch and shares the default
        // filter, which accepts type 22 including changed ones.
        if (isPacketSignal)
            return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 39 }, false);
        break;
    case 39: return std::make_unique<VSgbDiffFilterExportNamed>(std::initializer_list<int> { 22 }, false);
    case 41: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 41 }, false);
    case 1030: return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 43 }, false);
    default: break;
    }
    return std::make_unique<VSgbDiffFilterExportVariant>(std::initializer_list<int> { 22 }, true);
}

std::unique_ptr<VSgbDiffFilterRoot> CreateViewFilter(int)
{
    return std::make_unique<VSgbDiffFilterView>();
}

} // namespace editor
