// Test commands over a small document of named integers, with a log of what ran and optional faults.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "vork/undo/command.h"

namespace undotest {

struct Doc
{
    std::map<std::string, int> values;
    std::vector<std::string> log;
    int deleted = 0;
};

/// Sets doc.values[key] to a new value. Merges with an earlier SetValue of the same key when
/// mergeable. failRedo / failUndo make the next call throw before anything changes.
class SetValue : public vork::Command
{
public:
    SetValue(Doc& doc, std::string key, int value, bool mergeable = false)
        : doc_(doc)
        , key_(std::move(key))
        , old_(doc.values[key_])
        , new_(value)
        , mergeable_(mergeable)
    {
    }
    /// Applies the change now, as an editor does before recording it.
    static SetValue* apply(Doc& doc, const std::string& key, int value, bool mergeable = false)
    {
        auto* c = new SetValue(doc, key, value, mergeable);
        doc.values[key] = value;
        return c;
    }
    ~SetValue() override { ++doc_.deleted; }

    void redo() override
    {
        if (failRedo)
            throw std::runtime_error("redo " + key_);
        doc_.values[key_] = new_;
        doc_.log.push_back("redo " + key_ + "=" + std::to_string(new_));
    }
    void undo() override
    {
        if (failUndo)
            throw std::runtime_error("undo " + key_);
        doc_.values[key_] = old_;
        doc_.log.push_back("undo " + key_ + "=" + std::to_string(old_));
    }
    bool mergeWith(vork::Command* earlier) override
    {
        auto* e = dynamic_cast<SetValue*>(earlier);
        if (!mergeable_ || !e || !e->mergeable_ || e->key_ != key_)
            return false;
        old_ = e->old_;
        return true;
    }
    void description(vork::String& out, int, int) const override
    {
        out = vork::String((key_ + "=" + std::to_string(new_)).c_str());
    }

    bool failRedo = false;
    bool failUndo = false;

private:
    Doc& doc_;
    std::string key_;
    int old_;
    int new_;
    bool mergeable_;
};

} // namespace undotest
