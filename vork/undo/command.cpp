// Commands, macro commands, and the merging of a macro's neighbouring children.
#include "vork/undo/command.h"

#include <algorithm>
#include <typeinfo>

namespace vork {

Command::~Command() = default;

bool Command::mergeWith(Command*)
{
    return false;
}

// The macro owns its children, so deleting it deletes nested macros and their children too.
MacroCommand::~MacroCommand()
{
    for (Command* c : children_)
        delete c;
}

void MacroCommand::redo()
{
    // done counts the children whose redo has returned. When children_[done] throws, the rollback
    // starts at done - 1 and leaves the throwing child alone, as that one is expected to have
    // restored its own data.
    std::size_t done = 0;
    try {
        for (; done < children_.size(); ++done)
            children_[done]->redo();
    } catch (...) {
        try {
            while (done > 0)
                children_[--done]->undo();
        } catch (...) {
            // the first failure is the one reported
        }
        throw;
    }
}

void MacroCommand::undo()
{
    // left is the number of children still applied. With 3 children and a throw from index 1, left
    // is 2, so index 2 is redone and indexes 0 and 1 were never reverted.
    std::size_t left = children_.size();
    try {
        for (; left > 0; --left)
            children_[left - 1]->undo();
    } catch (...) {
        try {
            for (; left < children_.size(); ++left)
                children_[left]->redo();
        } catch (...) {
            // the first failure is the one reported
        }
        throw;
    }
}

bool MacroCommand::mergeWith(Command* earlier)
{
    if (!earlier || earlier == this || typeid(*earlier) != typeid(MacroCommand))
        return false;
    auto* macro = static_cast<MacroCommand*>(earlier);
    // The earlier children go in front because they ran first. Clearing the other list keeps the
    // earlier macro's destructor from deleting children that now belong here.
    children_.insert(children_.begin(), macro->children_.begin(), macro->children_.end());
    macro->children_.clear();
    return true;
}

void MacroCommand::description(String& out, int row, int kind) const
{
    if (!description_.empty()) {
        out = description_;
        return;
    }
    out.clear();
    if (children_.empty())
        return;
    children_[0]->description(out, row, kind);
    if (children_.size() >= 2) {
        String second;
        children_[1]->description(second, row, kind);
        out += ", ";
        out += second;
    }
    if (children_.size() >= 3)
        out += ", ...";
}

void MacroCommand::addChild(Command* command)
{
    if (!command || command == this
        || std::find(children_.begin(), children_.end(), command) != children_.end())
        return;
    children_.push_back(command);
}

void MacroCommand::removeChild(Command* command)
{
    const auto it = std::remove(children_.begin(), children_.end(), command);
    // A command that is not a child is left alone and not deleted.
    if (it == children_.end())
        return;
    children_.erase(it, children_.end());
    delete command;
}

void MacroCommand::compact()
{
    while (children_.size() >= 2) {
        bool merged = false;
        // The later command absorbs the earlier one, so the walk runs backwards. With A, B, C, C
        // may take B and then A in one pass; when C refuses B, B becomes the absorber for A.
        std::size_t absorbing = children_.size() - 1;
        for (std::size_t k = absorbing; k-- > 0;) {
            if (children_[absorbing]->mergeWith(children_[k])) {
                delete children_[k];
                children_[k] = nullptr;
                merged = true;
            } else {
                absorbing = k;
            }
        }
        // Merged slots were set to null so that indexes stayed valid during the walk. Another pass
        // follows any merge, because a grown child may now accept a neighbour it refused before.
        children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
        if (!merged)
            return;
    }
}

} // namespace vork
