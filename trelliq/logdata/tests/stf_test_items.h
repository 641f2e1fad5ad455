// Store items for the native log tests: appended children, inserted sample data and small logs.
#pragma once

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace stf_test {

/// Appends an item of type tid under parent and returns it.
inline StoreItem* child(StoreItem* parent, std::uint32_t tid)
{
    CBX_appendItems(parent, tid, 1);
    return CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
}

/// Gives item the bytes as its data.
inline void insertData(StoreItem* item, const std::vector<std::uint8_t>& bytes)
{
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = bytes.size();
    descriptor.data = bytes.data();
    ASSERT_EQ(CBX_insertData(item, &descriptor, 0), 0);
}

/// One logged input of a test log: its data type code, period in milliseconds and raw bytes.
struct Input
{
    const char* name;
    std::uint8_t dataType;
    std::int64_t periodMs;
    std::vector<std::uint8_t> bytes;
};

/// A model-25 log (rate unit 1/1000 s, run time 2 s) with one source, record table, output and
/// sample data per input.
inline vork::String writeLog(const std::filesystem::path& file, const std::vector<Input>& inputs, std::int32_t runTime = 2000,
    const std::function<void(StoreItem*)>& addItems = nullptr)
{
    zdm::stf::SessionRef session(CBX_newSession());
    StoreItem* log = child(CBX_getRoot(session.get()), 25);
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    std::int64_t one = 1, thousand = 1000;
    CBX_setValue(log, VID_RATE_64, &one, 8);
    CBX_setValue(log, VID_RATE_DIVISOR_64, &thousand, 8);
    for (const Input& input : inputs) {
        StoreItem* source = child(log, TID_SOURCE);
        CBX_setUtf8(source, VID_NAME, input.name);
        CBX_setValue(source, VID_DATA_TYPE, &input.dataType, 1);
        StoreItem* table = child(log, TID_QZ99RECTAB);
        CBX_setUtf8(table, VID_NAME, input.name);
        CBX_setValue(table, VID_RATE_64, &input.periodMs, 8);
        StoreItem* out = child(log, TID_OUTPUT);
        CBX_setUtf8(out, VID_NAME, (std::string(input.name) + " out").c_str());
        CBX_createReference(out, 1, VID_NAME, source);
        StoreItem* data = child(log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, input.name);
        insertData(data, input.bytes);
    }
    if (addItems)
        addItems(log);
    const std::string native = file.string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    EXPECT_EQ(CBX_save(session.get(), &params), 0);
    return vork::fromNativePath(file);
}

} // namespace stf_test
