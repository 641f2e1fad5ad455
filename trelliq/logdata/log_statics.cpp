#include "trelliq/logdata/log_statics.h"

#include "trelliq/logdata/limits_service.h"
#include "trelliq/setup/enum_names.h"

namespace zdm {

void buildLogStatics()
{
    // The service makes the registry first, so that the registry outlives its last task.
    LimitsService::instance();
    rawSampleTypeNames();
    checkKindNames();
    writeKindNames();
}

} // namespace zdm
