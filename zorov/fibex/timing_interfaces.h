// Exported interfaces of the timings of a frame triggering, in their fixed slot order.
#pragma once

#include "zorov/fibex/interfaces.h"

// Declares the abstract interfaces through which callers read the timings of a frame triggering.
// Most getters return an int status and write the result through a pointer, while time ranges form
// a linked list that starts at a GetFirst method and continues with GetNext until null. Calls go
// through the virtual table, so inserting, removing or reordering methods shifts the later slots
// and breaks callers that were built against the old order.
class ZOROV_FIBEX_API IFibexTimeRange
{
    ZOROV_FIBEX_INTERFACE(IFibexTimeRange)
    virtual IFibexTimeRange* GetNext() = 0;
    virtual int GetValue(const char** text) = 0;
    virtual int GetRelativeTolerance(unsigned short* value) = 0;
    virtual int GetAbsoluteTolerance(const char** text) = 0;
};

class ZOROV_FIBEX_API IFibexCyclicTiming
{
    ZOROV_FIBEX_INTERFACE(IFibexCyclicTiming)
    virtual IFibexTimeRange* GetFirstRepeatingTimeRange() = 0;
    virtual IFibexTimeRange* GetFirstStartingTimeRange() = 0;
    // Condition codes come from separate tables, so a code from this getter can't be compared with
    // a start or stop code.
    virtual int GetActiveCondition(int* code) = 0;
    virtual int GetStartCondition(int* code) = 0;
    virtual int GetStopCondition(int* code) = 0;
    virtual int GetFinalRepetitions(unsigned short* value) = 0;
};

class ZOROV_FIBEX_API IFibexEventControlledTiming
{
    ZOROV_FIBEX_INTERFACE(IFibexEventControlledTiming)
    virtual IFibexTimeRange* GetFirstDebounceTimeRange() = 0;
    virtual int GetActiveCondition(int* code) = 0;
    virtual int GetSendCondition(int* code) = 0;
    virtual int GetFinalRepetitions(unsigned short* value) = 0;
};

class ZOROV_FIBEX_API IFibexRequestControlledTiming
{
    ZOROV_FIBEX_INTERFACE(IFibexRequestControlledTiming)
    virtual IFibexTimeRange* GetFirstResponseTimeRange() = 0;
    virtual int GetActiveCondition(int* code) = 0;
    virtual int GetFinalRepetitions(unsigned short* value) = 0;
};

class ZOROV_FIBEX_API IFibexRelativelyScheduledTiming
{
    ZOROV_FIBEX_INTERFACE(IFibexRelativelyScheduledTiming)
    virtual int GetScheduleTableName(const char** text) = 0;
    // Signed, since a position may be negative.
    virtual int GetPositionInTable(short* value) = 0;
    virtual int GetDelay(const char** text) = 0;
};

// The slot is returned directly without a status, unlike the other values here.
class ZOROV_FIBEX_API IFibexAbsolutelyScheduledTiming
{
    ZOROV_FIBEX_INTERFACE(IFibexAbsolutelyScheduledTiming)
    virtual unsigned short GetSlotId() = 0;
    virtual int GetCycleCounter(unsigned short* value) = 0;
    virtual int GetBaseCycle(unsigned short* value) = 0;
    virtual int GetCycleRepetition(unsigned short* value) = 0;
    virtual int GetPduPosition(int* value) = 0;
    virtual int GetUpdateBitPosition(int* value) = 0;
};
