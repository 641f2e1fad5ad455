// How a worker thread asks the GUI thread for a password when a log's access list wants one: the
// request posted to the GUI thread and the prompt that the user interface installs.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "vork/base/string.h"

namespace zdm {

class SetupAclInterface;

/// Shows a prompt if needed and answers whether access was granted (GUI thread).
using AccessPrompt = std::function<bool(SetupAclInterface* access, const std::string& right, const vork::String& message)>;
/// Installs the prompt of the user interface (empty removes it); without one every request is
/// answered no.
void setAccessPrompt(AccessPrompt prompt);

/// Posted by a log reader to the GUI thread; the reader keeps it alive while it waits for done.
struct AccessPromptRequest
{
    vork::String path;
    SetupAclInterface*& access;
    std::string right;
    std::mutex& mutex;
    std::condition_variable& condition;
    bool done = false;
    bool answer = false;

    /// Asks with the message "A password is required to open <file name>"; any exception counts as
    /// no. Then, under the mutex, sets done and the answer and wakes the waiting thread.
    void run();
};

} // namespace zdm
