// Exchanging panels with the workspace layout: the process-wide stacks of setups and parent
// windows that a layout exchange pushes, and the exchange of one panel by its class name.
#pragma once

#include <memory>

class Setup;
class wxWindow;

namespace vork {
class Archive;
}

/// The top of the setup stack, or an empty reference.
std::shared_ptr<Setup> currentSetup();
void pushSetup(std::shared_ptr<Setup> setup);
void popSetup();
/// The window that parents panels made while a layout is read; null when the stack is empty.
wxWindow* currentParentWindow();
void pushParentWindow(wxWindow* window);
void popParentWindow();

/// Exchanges one panel's own settings; throws vork::ArchiveException "Cannot serialize non AppPanel
/// derived windows." for any other window.
void serializeWindow(vork::Archive& archive, wxWindow* window);
/// Exchanges a panel in the group "window" by its registered class: writing an unregistered class
/// throws vork::ArchiveException "Unrecognized type when writing, '%1'"; reading an unknown class
/// gives null; a panel whose settings fail to read is discarded (singletons stay) and the error passes.
void serializeWindowPointer(vork::Archive& archive, wxWindow*& window);
