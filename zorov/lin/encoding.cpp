// Signal encoding types: physical ranges, logical values (mirrored in a value table), ASCII, BCD.
#include "zorov/lin/encoding.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/symbols.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"

#include <cstring>

using zorov_lin::DatabaseAccess;

namespace {
constexpr const char* kSource = "SigbaseLDFcanwImpl";
}

V_lin_db_signal_encoding_type::V_lin_db_signal_encoding_type(const char* name, LINdbDatabase* database)
    : VListOperations<I_lin_db_encoding_type_comdval>(&mValues,
        static_cast<I_lin_db_encoding_type_comdval* (I_lin_db_encoding_type_comdval::*)()>(
            &I_lin_db_encoding_type_comdval::GetNext),
        &I_lin_db_encoding_type_comdval::SetNext)
    , mDatabase(database)
{
    AssignName(name, &mName);
}

V_lin_db_signal_encoding_type::~V_lin_db_signal_encoding_type()
{
    DeleteAll();
    sig_db_mfree(mName);
}

unsigned V_lin_db_signal_encoding_type::SetName(const char* name)
{
    if (!name)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsEncodingTypeNameFree(name, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        LINdbUniqData::rename<I_lin_db_signal_encoding_type>(
            DatabaseAccess::index(*mDatabase).encodingTypeNames, mName, name, this);
    }
    SetOwnName(name);
    return 0;
}

void V_lin_db_signal_encoding_type::SetOwnName(const char* name)
{
    AssignName(name, &mName);
}

unsigned V_lin_db_signal_encoding_type::InsertValue(I_lin_db_encoding_type_comdval* value, int position)
{
    if (!SIG_DB_CHECK(value != nullptr, "comVal", kSource))
        return VGeneralConflicts::kInvalidParameter;
    Insert(value, static_cast<unsigned>(position < 0 ? 0 : position));
    if (value->GetKind() == V_lin_db_encoding_type_comdval::kPhysicalRange)
        ++mPhysicalRanges;
    return 0;
}

unsigned V_lin_db_signal_encoding_type::SetNext(I_lin_db_signal_encoding_type* type)
{
    mNext = type;
    return 0;
}

I_lin_db_encoding_type_comdval* V_lin_db_signal_encoding_type::AddValue(int kind, int)
{
    if (kind == V_lin_db_encoding_type_comdval::kLogicalValue) {
        if (!mValueTable) {
            // The table is made only with its name and first entry, so a table never lacks them.
            if (!SIG_DB_CHECK(mName != nullptr, "mSignalEncodingTypeName", kSource))
                return nullptr;
            auto* first = static_cast<val*>(zero_alloc(sizeof(val)));
            if (!SIG_DB_CHECK(first != nullptr, "mLastValTableEntry", kSource))
                return nullptr;
            mValueTable = mDatabase ? DatabaseAccess::createValueTable(*mDatabase) : nullptr;
            if (!SIG_DB_CHECK(mValueTable != nullptr, "mCorrespondingDBCValTable", kSource)) {
                sig_db_mfree(first);
                return nullptr;
            }
            copy_symbol_limited(mValueTable->name, mName, kSigDbNameMax);
            mLastValueDescription = first;
            mValueTable->values = mLastValueDescription;
        } else {
            auto* entry = static_cast<val*>(zero_alloc(sizeof(val)));
            if (!SIG_DB_CHECK(entry != nullptr, "mLastValTableEntry", kSource))
                return nullptr;
            mLastValueDescription->next = entry;
            mLastValueDescription = entry;
        }
    }
    auto* value = new V_lin_db_encoding_type_comdval(kind);
    InsertValue(value, 0);
    return value;
}

I_lin_db_encoding_type_comdval* V_lin_db_signal_encoding_type::RemoveValue(
    I_lin_db_encoding_type_comdval* value)
{
    return Remove(value);
}

val* V_lin_db_signal_encoding_type::GetValueDescriptions() const
{
    return mValueTable ? mValueTable->values : nullptr;
}

void V_lin_db_signal_encoding_type::SetLastValueDescription(int value, const char* text)
{
    if (!mValueTable || !mLastValueDescription)
        return;
    mLastValueDescription->value = value;
    AssignName(text ? text : "", &mLastValueDescription->text);
}

// ---- values ----

V_lin_db_encoding_type_comdval::V_lin_db_encoding_type_comdval(int kind)
    : mKind(kind)
{
}

V_lin_db_encoding_type_comdval::V_lin_db_encoding_type_comdval(int kind, const char* text,
    std::int64_t rawMinimum, std::int64_t rawMaximum, double factor, double offset)
    : mKind(kind)
    , mRawMinimum(rawMinimum)
    , mRawMaximum(rawMaximum)
    , mFactor(factor)
    , mOffset(offset)
{
    assignText(text);
}

V_lin_db_encoding_type_comdval::V_lin_db_encoding_type_comdval(int kind, const char* text, int logicalValue)
    : mKind(kind)
    , mLogicalValue(logicalValue)
{
    assignText(text);
}

V_lin_db_encoding_type_comdval::~V_lin_db_encoding_type_comdval()
{
    if (mText != mShortText)
        sig_db_mfree(mText);
}

void V_lin_db_encoding_type_comdval::assignText(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    if (text && length < sizeof mShortText) {
        // The text may be this value's own.
        std::memmove(mShortText, text, length + 1);
        if (mText != mShortText)
            sig_db_mfree(mText);
        mText = mShortText;
        return;
    }
    if (mText == mShortText)
        mText = nullptr;
    AssignName(text, &mText);
}

unsigned V_lin_db_encoding_type_comdval::SetLogicalValue(int value)
{
    mLogicalValue = value;
    return GetLINConsistencyChecker().IsValidLogicalValue(value)
        ? 0
        : VSignalEncodingTypeConflicts::kWrongSignalValueRange;
}

unsigned V_lin_db_encoding_type_comdval::SetMinValue(int value)
{
    mRawMinimum = value;
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::SetMaxValue(int value)
{
    mRawMaximum = value;
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::SetFactor(double factor)
{
    mFactor = factor;
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::SetOffset(double offset)
{
    mOffset = offset;
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::SetText(const char* text)
{
    if (!text)
        return VGeneralConflicts::kInvalidParameter;
    assignText(text);
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::SetNext(I_lin_db_encoding_type_comdval* value)
{
    mNext = value;
    return 0;
}

unsigned V_lin_db_encoding_type_comdval::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    if (mKind == kLogicalValue)
        return checker.IsValidLogicalValue(mLogicalValue)
            ? 0
            : VSignalEncodingTypeConflicts::kWrongSignalValueRange;
    if (mKind == kPhysicalRange) {
        return checker.IsValidPhysicalRange(
                   static_cast<std::uint64_t>(mRawMinimum), static_cast<std::uint64_t>(mRawMaximum))
            ? 0
            : VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue;
    }
    return 0;
}
