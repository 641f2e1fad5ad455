/*
 * Keeps the installed prompt in one mutex-guarded global and runs posted requests against it,
 * handing the answer back through the waiting reader's own mutex and condition variable.
 */
#include "trelliq/logdata/access_prompt.h"

#include <exception>

#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace zdm {

namespace {

std::mutex gPromptLock;
AccessPrompt gPrompt;

} // namespace

void setAccessPrompt(AccessPrompt prompt)
{
    std::lock_guard<std::mutex> hold(gPromptLock);
    gPrompt = std::move(prompt);
}

void AccessPromptRequest::run()
{
    bool granted = false;
    try {
        AccessPrompt prompt;
        {
            // Copied out so that the prompt runs without the lock; a prompt that called
            // setAccessPrompt would otherwise block on it.
            std::lock_guard<std::mutex> hold(gPromptLock);
            prompt = gPrompt;
        }
        const vork::String name = vork::fileNameOf(path);
        const vork::String message
            = vork::FormatArgs(vork::translate("A password is required to open %0")).arg(name).str();
        granted = prompt && prompt(access, right, message);
    } catch (...) {
        granted = false;
    }
    std::lock_guard<std::mutex> hold(mutex);
    done = true;
    answer = granted;
    // Notified with the mutex still held, because the reader may drop the request once it sees
    // done.
    condition.notify_all();
}

} // namespace zdm
