// Moved to zorov/core: the DBC writer asks the name factory below the database layer.
#pragma once

#include "zorov/core/name_factory.h"
