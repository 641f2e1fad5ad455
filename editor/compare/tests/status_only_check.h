// The check that the status-only comparison decides every pair as its record does: the two
// databases compared once with it and once through records only, every stored status and every
// line of every record read back compared.
#pragma once

#include "editor/compare/diff_kinds.h"
#include "editor/compare/diff_record.h"
#include "editor/document/sgb_document.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace editor::testing {

inline std::string StatusFields(const VDiffCompareStatus& status)
{
    std::ostringstream out;
    out << "compared " << status.mCompared << " different " << status.mDifferent << " missing " << status.mMissing
        << " unique " << status.mUnique << " exists " << status.mExists[0] << status.mExists[1];
    return out.str();
}

/// Adds a failure for each pair or line whose status differs; returns the number of stored pairs.
inline std::size_t ExpectStatusOnlyAsRecords(VSgbDatabaseDocument& database, VSgbDatabaseDocument& reference)
{
    using Key = std::pair<const void*, const void*>;
    VSgbDiffContext fast;
    VSgbDiffContext full;
    full.SetStatusOnly(false);
    const auto fastTop = CompareDatabases(database, reference, fast);
    const auto fullTop = CompareDatabases(database, reference, full);
    EXPECT_TRUE(fastTop && fullTop);
    if (!fastTop || !fullTop)
        return 0;
    EXPECT_EQ(StatusFields(fastTop->GetCompareStatus()), StatusFields(fullTop->GetCompareStatus()));

    // A node as a transmitter is an object of its comparison: those pair by name across the two.
    using Stored = std::pair<VDiffCompareStatus, const VSgbDiffDataRoot*>;
    const auto collect = [](VSgbDiffContext& context) {
        std::vector<std::pair<Key, VDiffCompareStatus>> keys;
        context.ForEachStatus([&keys](const void* identity, const void* qualifier, const VDiffCompareStatus& status) {
            keys.emplace_back(Key(identity, qualifier), status);
        });
        std::map<std::tuple<const void*, const void*, std::string>, Stored> stored;
        for (const auto& entry : keys) {
            const VSgbDiffDataRoot* record = context.Find(entry.first.first, entry.first.second);
            EXPECT_NE(record, nullptr) << "no record to read back";
            if (!record)
                continue;
            const bool txNode = record->GetViewData(0).GetKind() == DiffKindTxNode;
            stored.emplace(std::make_tuple(txNode ? nullptr : entry.first.first, txNode ? nullptr : entry.first.second,
                               txNode ? record->GetViewData(0).GetName() : std::string()),
                Stored(entry.second, record));
        }
        return stored;
    };
    const auto fastStatuses = collect(fast);
    const auto fullStatuses = collect(full);
    EXPECT_EQ(fastStatuses.size(), fullStatuses.size()) << "the two passes stored other pairs";

    std::vector<const VSgbDiffDataRoot*> records { fullTop.get() };
    std::vector<const VSgbDiffDataRoot*> fastRecords { fastTop.get() };
    for (const auto& [key, stored] : fullStatuses) {
        const VSgbDiffDataRoot* fullRecord = stored.second;
        const std::string name = std::to_string(fullRecord->GetViewData(0).GetKind()) + " "
            + fullRecord->GetViewData(0).GetName();
        const auto found = fastStatuses.find(key);
        if (found == fastStatuses.end()) {
            ADD_FAILURE() << "a pair the records compare has no status: " << name;
            continue;
        }
        EXPECT_EQ(StatusFields(found->second.first), StatusFields(stored.first)) << "pair " << name;
        records.push_back(fullRecord);
        fastRecords.push_back(found->second.second);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const VSgbDiffDataRoot& a = *fastRecords[i];
        const VSgbDiffDataRoot& b = *records[i];
        EXPECT_EQ(StatusFields(a.GetCompareStatus()), StatusFields(b.GetCompareStatus()));
        if (a.GetLineCount() != b.GetLineCount()) {
            ADD_FAILURE() << "line counts differ for " << b.GetViewData(0).GetName();
            continue;
        }
        for (std::size_t line = 0; line < b.GetLineCount(); ++line)
            EXPECT_EQ(StatusFields(a.GetLineCompareStatus(line)), StatusFields(b.GetLineCompareStatus(line)))
                << b.GetViewData(0).GetName() << " line " << b.GetLineGroup(line) << " " << b.GetLineName(line);
    }
    return fullStatuses.size();
}

} // namespace editor::testing
