// The NCF name registry and its reference checks.
#include "zorov/ldf/internal/ncf_registry.h"

#include <algorithm>

namespace zorov_ldf::ncf {

// The cast limits the comparison to entries of the same kind, so a node and a signal may share a
// name.
bool V_NCF_Node_Identifier::Matches(const I_NCF_Identifier& other) const
{
    return dynamic_cast<const V_NCF_Node_Identifier*>(&other) && other.GetName() == mName;
}

bool V_NCF_Frame_Identifier::Matches(const I_NCF_Identifier& other) const
{
    return dynamic_cast<const V_NCF_Frame_Identifier*>(&other) && other.GetName() == GetName();
}

// Compares a reference with a frame, not with another reference, so it has to be called on the
// reference.
bool V_NCF_Etf_Identifier::Matches(const I_NCF_Identifier& other) const
{
    if (!dynamic_cast<const V_NCF_Frame_Identifier*>(&other))
        return false;
    // An empty name and the ID -1 stand for "not given" and match nothing. A reference by number
    // has an empty name, so only its ID can match.
    return (!GetName().empty() && other.GetName() == GetName())
        || (GetID() != -1 && GetID() == other.GetID());
}

bool V_NCF_Signal_Identifier::Matches(const I_NCF_Identifier& other) const
{
    return dynamic_cast<const V_NCF_Signal_Identifier*>(&other) && other.GetName() == mName;
}

bool V_NCF_Signal_Encoding_Identifier::Matches(const I_NCF_Identifier& other) const
{
    return dynamic_cast<const V_NCF_Signal_Encoding_Identifier*>(&other) && other.GetName() == mName;
}

bool V_NCF_ID_Identifier::Matches(const I_NCF_Identifier& other) const
{
    return dynamic_cast<const V_NCF_ID_Identifier*>(&other) && other.GetID() == mID;
}

// Stores the entry unless an equal one is declared. Signals are stored even then; any other repeat
// is refused and freed.
bool V_Consistency_Manager::AddIdentifier(std::unique_ptr<I_NCF_Identifier> entry)
{
    const bool duplicate = std::any_of(mDeclared.begin(), mDeclared.end(),
        [&entry](const std::unique_ptr<I_NCF_Identifier>& declared) { return declared->Matches(*entry); });
    if (!duplicate || dynamic_cast<const V_NCF_Signal_Identifier*>(entry.get())) {
        mDeclared.push_back(std::move(entry));
        return true;
    }
    // A repeated ID returns false without a report, other kinds report code 1. The entry is not in
    // the registry, so its name outlives the clearing that the reporter does.
    if (!dynamic_cast<const V_NCF_ID_Identifier*>(entry.get()) && mReport)
        mReport(entry->GetName(), 1, 0);
    return false;
}

void V_Consistency_Manager::AddReference(std::unique_ptr<I_NCF_Identifier> entry)
{
    mPending.push_back(std::move(entry));
}

// Looks only at what is declared so far, so a signal must be declared before it is used.
bool V_Consistency_Manager::IsSignalDeclared(std::unique_ptr<I_NCF_Identifier> entry)
{
    for (const auto& declared : mDeclared) {
        if (declared->Matches(*entry))
            return true;
    }
    if (mReport)
        mReport(entry->GetName(), 2, 0);
    return false;
}

// Checks the waiting references in order and stops at the first error. It goes through all
// declared entries even after a match, so every matching frame is tested.
bool V_Consistency_Manager::CheckReferences()
{
    for (const auto& reference : mPending) {
        // Null for references such as those to encodings, which then only need a match.
        const auto* etf = dynamic_cast<const V_NCF_General_Frame_Identifier*>(reference.get());
        bool found = false;
        for (const auto& declared : mDeclared) {
            if (!reference->Matches(*declared))
                continue;
            const auto* frame = dynamic_cast<const V_NCF_General_Frame_Identifier*>(declared.get());
            if (frame && etf) {
                int code = 0;
                // The first rule broken gives the code: a frame with the wrong direction that also
                // has signals gives 6, not 5.
                if (frame->published != etf->published)
                    code = 6;
                else if (frame->hasEventTriggeredReference)
                    code = 7;
                else if (frame->hasSignals)
                    code = 5;
                if (code != 0) {
                    // The report empties the registry: take what it needs first.
                    const std::string name = reference->GetName();
                    const int line = frame->GetLine();
                    if (mReport)
                        mReport(name, code, line);
                    // The report may have emptied both lists, so the loops must not go on.
                    return false;
                }
            }
            found = true;
        }
        if (!found) {
            // Copied for the same reason as above.
            const std::string name = reference->GetName();
            const auto* withLine = dynamic_cast<const I_NCF_Identifier_Line*>(reference.get());
            const int line = withLine ? withLine->GetLine() : 0;
            if (mReport)
                mReport(name, 2, line);
            return false;
        }
    }
    return true;
}

// Node names stay, so a repeat is found across the whole input, while other names can be used
// again in the next node. Pointers to the dropped entries become invalid.
void V_Consistency_Manager::BeginNode()
{
    std::erase_if(mDeclared, [](const std::unique_ptr<I_NCF_Identifier>& entry) {
        return !dynamic_cast<const V_NCF_Node_Identifier*>(entry.get());
    });
}

void V_Consistency_Manager::Clear()
{
    mDeclared.clear();
    mPending.clear();
}

} // namespace zorov_ldf::ncf
