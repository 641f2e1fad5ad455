// Whole-database checks: an analyzer asks every object of a LIN or NCF database for its conflicts
// and answers 1 at the first object that reports any, else 0.
#pragma once

class LINdbDatabase;
class NCFdbDatabase;

class I_lin_db_analyzer
{
public:
    virtual ~I_lin_db_analyzer() = default;
    virtual unsigned Analyze() = 0;
};

class V_lin_db_ldf_analyzer : public I_lin_db_analyzer
{
public:
    explicit V_lin_db_ldf_analyzer(const LINdbDatabase& database)
        : mDatabase(database)
    {
    }
    /// Global data, nodes (and their configurable frames), signals, unconditional and
    /// event-triggered frames, schedule tables and slots, encoding values, in that order.
    unsigned Analyze() override;

private:
    const LINdbDatabase& mDatabase;
};

class V_lin_db_ncf_analyzer : public I_lin_db_analyzer
{
public:
    explicit V_lin_db_ncf_analyzer(const NCFdbDatabase& database)
        : mDatabase(database)
    {
    }
    /// The global data's language version, then each node followed by its frames and their signals.
    unsigned Analyze() override;

private:
    const NCFdbDatabase& mDatabase;
};
