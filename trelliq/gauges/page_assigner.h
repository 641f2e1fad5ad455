// LibraryPageAssigner: replaces the content of a screen page of the open setup with a copy of a page
// of another screen (of the same or another setup) as one undo step, giving the copy new identities
// and bringing the bitmaps its gauges name from the other setup.
#pragma once

#include <functional>

class ScreenPage;

class LibraryPageAssigner
{
public:
    LibraryPageAssigner(ScreenPage& source, ScreenPage& target);

    /// "Assign page from library". An error ends the run with the step closed (so one undo restores
    /// the target) and reaches the caller. Nothing happens when the copy holds no page.
    void run();

    /// Called with the number of each step as it begins (tests inject failures through it).
    void setStepHook(std::function<void(int step)> hook) { hook_ = std::move(hook); }

private:
    void step(int n)
    {
        if (hook_)
            hook_(n);
    }

    ScreenPage* source_;
    ScreenPage* target_;
    std::function<void(int)> hook_;
};
