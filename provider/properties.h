// The provider's declared OLE DB properties: data source information, initialisation, rowset and
// session sets with their types, access, defaults and descriptions.
#pragma once

#include "platform/oledb/properties.h"

namespace provider {

/// DBPROPSET_DATASOURCEINFO (16 properties), DBPROPSET_DBINIT (11) and the chained DBPROPSET_ROWSET (18).
std::vector<platform::oledb::PropertySetDefinition> DataSourcePropertySets();
/// DBPROPSET_ROWSET, shared by every rowset of the provider.
platform::oledb::PropertySetDefinition RowsetPropertySet();
/// DBPROPSET_SESSION, the session's only set.
platform::oledb::PropertySetDefinition SessionPropertySet();

/// The DBPROP_INIT_PROVIDERSTRING ("Extended Properties") of a consumer that copies attribute
/// definitions between files: their rows come as the file writes them (VSigbasePpEmulation::
/// SetDefinitionsAsWritten).
inline constexpr const char* kDefinitionsAsWritten = "Attribute Definitions As Written";

} // namespace provider
