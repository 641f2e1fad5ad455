// Signal encoding types and their values.
#pragma once

#include "zorov/core/records.h"
#include "zorov/lin/internal/comment.h"
#include "zorov/lin/list_operations.h"
#include "zorov/lin/signal_interfaces.h"

#include <cstdint>

class LINdbDatabase;

class V_lin_db_signal_encoding_type : public zorov_lin::Commented<I_lin_db_signal_encoding_type>,
                                      protected VListOperations<I_lin_db_encoding_type_comdval>
{
public:
    V_lin_db_signal_encoding_type(const char* name, LINdbDatabase* database);
    V_lin_db_signal_encoding_type(const V_lin_db_signal_encoding_type&) = delete;
    V_lin_db_signal_encoding_type& operator=(const V_lin_db_signal_encoding_type&) = delete;
    /// Frees the name and the values; the value table stays with the database.
    ~V_lin_db_signal_encoding_type() override;

    const char* GetName() const override { return mName && *mName ? mName : nullptr; }
    unsigned SetName(const char* name) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    I_lin_db_signal_encoding_type* GetNext() override { return mNext; }
    const I_lin_db_signal_encoding_type* GetNext() const override { return mNext; }
    I_lin_db_encoding_type_comdval* GetValues() override { return mValues; }
    const I_lin_db_encoding_type_comdval* GetValues() const override { return mValues; }
    unsigned InsertValue(I_lin_db_encoding_type_comdval* value, int position) override;
    unsigned SetNext(I_lin_db_signal_encoding_type* type) override;
    /// A logical value also gets a value description in the type's value table (made with the
    /// first logical value).
    I_lin_db_encoding_type_comdval* AddValue(int kind, int position) override;
    I_lin_db_encoding_type_comdval* RemoveValue(I_lin_db_encoding_type_comdval* value) override;

    bool HasSeveralPhysicalRanges() const { return mPhysicalRanges > 1; }
    /// The first entry of the value table, or null.
    val* GetValueDescriptions() const;
    /// Sets the value and a copy of the text ("" for null) of the last value description.
    void SetLastValueDescription(int value, const char* text);

private:
    char* mName = nullptr;
    I_lin_db_signal_encoding_type* mNext = nullptr;
    I_lin_db_encoding_type_comdval* mValues = nullptr;
    LINdbDatabase* mDatabase;
    valtable* mValueTable = nullptr;
    val* mLastValueDescription = nullptr;
    int mPhysicalRanges = 0;
};

class V_lin_db_encoding_type_comdval : public I_lin_db_encoding_type_comdval
{
public:
    enum Kind { kPhysicalRange = 0, kLogicalValue = 1, kAscii = 2, kBcd = 3 };

    explicit V_lin_db_encoding_type_comdval(int kind);
    /// A physical range.
    V_lin_db_encoding_type_comdval(int kind, const char* text, std::int64_t rawMinimum,
        std::int64_t rawMaximum, double factor, double offset);
    /// A logical value.
    V_lin_db_encoding_type_comdval(int kind, const char* text, int logicalValue);
    V_lin_db_encoding_type_comdval(const V_lin_db_encoding_type_comdval&) = delete;
    V_lin_db_encoding_type_comdval& operator=(const V_lin_db_encoding_type_comdval&) = delete;
    ~V_lin_db_encoding_type_comdval() override;

    int GetKind() const override { return mKind; }
    int GetLogicalValue() const override { return mLogicalValue; }
    unsigned SetLogicalValue(int value) override;
    int GetMinValue() const override { return static_cast<int>(static_cast<std::uint32_t>(mRawMinimum)); }
    unsigned SetMinValue(int value) override;
    int GetMaxValue() const override { return static_cast<int>(static_cast<std::uint32_t>(mRawMaximum)); }
    unsigned SetMaxValue(int value) override;
    double GetFactor() const override { return mFactor; }
    unsigned SetFactor(double factor) override;
    double GetOffset() const override { return mOffset; }
    unsigned SetOffset(double offset) override;
    const char* GetText() const override { return mText; }
    unsigned SetText(const char* text) override;
    I_lin_db_encoding_type_comdval* GetNext() override { return mNext; }
    const I_lin_db_encoding_type_comdval* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_encoding_type_comdval* value) override;
    unsigned GetConflicts() const override;

    std::int64_t RawMinimum() const { return mRawMinimum; }
    std::int64_t RawMaximum() const { return mRawMaximum; }
    void SetRawMinimum(std::int64_t value) { mRawMinimum = value; }
    void SetRawMaximum(std::int64_t value) { mRawMaximum = value; }
    /// Bounds made contiguous by a signal with several physical ranges.
    std::int64_t NormalizedMinimum() const { return mNormalizedMinimum; }
    std::int64_t NormalizedMaximum() const { return mNormalizedMaximum; }
    void SetNormalizedMinimum(std::int64_t value) { mNormalizedMinimum = value; }
    void SetNormalizedMaximum(std::int64_t value) { mNormalizedMaximum = value; }

private:
    /// Takes a copy of the text (null for null): in mShortText when it fits, else in a heap block.
    void assignText(const char* text);

    int mKind;
    int mLogicalValue = 0;
    std::int64_t mRawMinimum = 0;
    std::int64_t mRawMaximum = 0;
    double mFactor = 1.0;
    double mOffset = 0;
    char* mText = nullptr; ///< mShortText, a heap block or null
    I_lin_db_encoding_type_comdval* mNext = nullptr;
    std::int64_t mNormalizedMinimum = 0;
    std::int64_t mNormalizedMaximum = 0;
    /// Most value texts and units are short: no block of their own.
    char mShortText[24];
};
