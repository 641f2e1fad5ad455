/*
 * Registers the provider library for the test process and turns the definition table of a DBC file
 * into plain rows. The database is opened, read to its end and closed inside readDefinitions, so
 * the lookups work on copies and need no connection. registerProvider keeps its library in a
 * static, which makes it the one piece of state that outlives a call.
 */
#include "tools/tests/tool_test_support.h"

#include "platform/com/bstr.h"
#include "platform/com/types.h"
#include "platform/dynlib/dynlib.h"
#include "tools/common/dbcom.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tools::testing {

bool registerProvider(const std::filesystem::path& library)
{
    // Loaded once and kept, so that the process holds one copy of the provider.
    static std::unique_ptr<platform::dynlib::Library> loaded;
    // Filled only after a successful load, so a failed call can be tried again with another path.
    // Once it is filled, the path of later calls is ignored.
    if (!loaded) {
        auto candidate = std::make_unique<platform::dynlib::Library>();
        if (!candidate->load(library))
            return false;
        loaded = std::move(candidate);
    }
    using Entry = platform::com::HRESULT (*)();
    auto entry = reinterpret_cast<Entry>(loaded->symbol("DllRegisterServer"));
    // The entry point runs on each call, even when the library was loaded before. A library
    // without that symbol gives false instead of a call through null.
    return entry && entry() == platform::com::S_OK;
}

std::vector<DefinitionRow> readDefinitions(const std::filesystem::path& file)
{
    dbcom db;
    if (!db.open_connection(file.string()))
        throw std::runtime_error("cannot open " + file.string());
    std::vector<DefinitionRow> rows;
    platform::ado::Recordset records;
    records.Open(u"Sgb_Attribute_Definition", db.dbcon);
    const auto text = [&](std::size_t i) { return platform::com::Utf8FromUtf16(field_text(records.Field(i))); };
    // Fields are read by position, so the numbers 0 to 10 must follow the column order of the
    // table.
    for (; !records.IsEOF(); records.MoveNext()) {
        DefinitionRow row;
        row.dbId = field_int(records.Field(0));
        row.name = text(1);
        row.objectType = field_int(records.Field(2));
        row.valueType = field_int(records.Field(3));
        row.minimum = field_real(records.Field(4));
        row.maximum = field_real(records.Field(5));
        row.enumValues = text(6);
        row.defaultNumber = field_real(records.Field(7));
        row.defaultString = text(8);
        row.columnIndex = field_int(records.Field(9));
        row.comment = text(10);
        rows.push_back(row);
    }
    records.Close();
    db.closedb(false);
    return rows;
}

std::vector<std::string> namesOf(const std::vector<DefinitionRow>& rows)
{
    std::vector<std::string> names;
    for (const DefinitionRow& row : rows)
        names.push_back(row.name);
    return names;
}

DefinitionRow rowNamed(const std::vector<DefinitionRow>& rows, const std::string& name)
{
    for (const DefinitionRow& row : rows)
        if (row.name == name)
            return row;
    // ADD_FAILURE does not end the test: the caller goes on with a default row, whose name is
    // empty and whose numbers are 0. With duplicate names the first row wins.
    ADD_FAILURE() << "no definition " << name;
    return {};
}

std::filesystem::path copyFixture(
    const std::filesystem::path& dataFolder, const std::string& name, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / name;
    // Overwriting lets a test run again in a folder that still holds an earlier copy; without it
    // copy_file would throw.
    std::filesystem::copy_file(dataFolder / name, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

} // namespace tools::testing
