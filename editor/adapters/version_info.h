// Version numbers and modified flags of vehicles, networks and control units, kept in the
// version-information table when the database has one and in memory otherwise.
#pragma once

#include "editor/data/keys.h"

#include "platform/com/types.h"

#include <cstdint>
#include <string>

namespace editor {

/// One row of the version-information table.
struct VVersionInfoRow
{
    std::int32_t objectType = 0;
    DBSTATUS objectTypeStatus = DBSTATUS_S_OK;
    DB_ID objectId = 0;
    DBSTATUS objectIdStatus = DBSTATUS_S_OK;
    std::int32_t version = 0;
    std::int16_t modified = 0;
};

/// The database's rowset over the version-information table: a current row and a row buffer.
class VSgbVersionInfoRowset
{
public:
    virtual ~VSgbVersionInfoRowset() = default;
    /// Back before the first row.
    virtual platform::com::HRESULT MoveFirst() = 0;
    /// Makes the next row current and reads it; DB_S_ENDOFROWSET after the last.
    virtual platform::com::HRESULT ReadNext(VVersionInfoRow& row) = 0;
    /// Writes the columns whose status is not 15 (ignore) into the current row.
    virtual platform::com::HRESULT SetCurrentRow(const VVersionInfoRow& row) = 0;
    /// Inserts the row as a new one.
    virtual platform::com::HRESULT InsertRow(const VVersionInfoRow& row) = 0;
};

class VSgbVersionInfoMixin
{
public:
    VSgbVersionInfoMixin() = default;
    /// A copy starts without version information.
    VSgbVersionInfoMixin(const VSgbVersionInfoMixin&) { }
    VSgbVersionInfoMixin& operator=(const VSgbVersionInfoMixin&) { return *this; }
    // Potentially throwing, as the adapters it is mixed into are.
    virtual ~VSgbVersionInfoMixin() noexcept(false) { }

    virtual bool HasVersionInfo() const { return mVersionInfoRowset != nullptr; }
    /// Takes the other's number and flag and writes them for the object.
    virtual platform::com::HRESULT CopyFrom(
        const VSgbVersionInfoMixin& other, int objectType, DB_ID id, DBSTATUS status);
    /// Takes number and flag from the row; returns the flag.
    virtual bool ReadRow(const VVersionInfoRow& row);
    /// Fills the row for the object; returns the flag.
    virtual bool FillRow(VVersionInfoRow& row, int objectType, DB_ID id, DBSTATUS status) const;
    virtual void SetModified(bool modified) { mModified = modified; }
    virtual bool IsModified() const { return mModified; }
    virtual void IncrementVersion() { ++mVersion; }
    virtual std::int32_t GetVersion() const { return mVersion; }

    void SetRowset(VSgbVersionInfoRowset* rowset) { mVersionInfoRowset = rowset; }
    /// S_OK with the object's row current; DB_S_ENDOFROWSET when it has none.
    platform::com::HRESULT FindRow(int objectType, DB_ID id, DBSTATUS status);
    platform::com::HRESULT InsertRow(int objectType, DB_ID id, DBSTATUS status);
    /// Updates the object's row (number and flag only), or inserts it when there is none.
    platform::com::HRESULT WriteRow(int objectType, DB_ID id, DBSTATUS status);
    /// The name, "; <version>" when the version is not 0, and " *" for a modified object when
    /// version control and the marker are on.
    std::string GetVersionText(const std::string& name) const;

    /// Sets the flag and writes the row when the database keeps version information.
    void MarkVersionModified(int objectType, const VSgbKey& key);
    /// A modified object gets the next number and loses its flag; the row is written.
    void LabelVersionInfo(int objectType, const VSgbKey& key);

private:
    VSgbVersionInfoRowset* mVersionInfoRowset = nullptr;
    std::int32_t mVersion = 0;
    bool mModified = false;
};

} // namespace editor
