// Change notifications of written and committed databases, delivered to registered callbacks.
#pragma once

#include <cstdint>
#include <functional>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// An opaque window handle (the notification target of a manager).
struct HWND__;
typedef HWND__* HWND;

/// One posted notification. The program's callback queues it on its event loop; it must not call
/// back into the library synchronously.
struct SigbaseNotification
{
    enum class Target { Broadcast, Window, Thread };
    Target target = Target::Broadcast;
    unsigned messageId = 0;          ///< id registered for "SigbaseMessageNotification"
    HWND window = nullptr;           ///< receiving window (Target::Window)
    void* threadId = nullptr;        ///< receiving thread (Target::Thread)
    std::uintptr_t firstParam = 0;   ///< origin's window handle or thread id; 0 for a broadcast
    const char* secondParam = nullptr; ///< the receiving entry's database name; null for a broadcast
};

using SigbaseNotificationCallback = std::function<void(const SigbaseNotification&)>;

/// Registers a callback for every notification; returns an id for removal.
int SigbaseAddNotificationCallback(SigbaseNotificationCallback callback);
void SigbaseRemoveNotificationCallback(int id);

/// The name under which the notification message is registered.
inline constexpr const char* kSigbaseMessageNotification = "SigbaseMessageNotification";
/// Registers the message name (each call) and returns its id.
unsigned SigbaseRegisterNotificationMessage();

/// Delivers a notification to every registered callback, in registration order. Never throws.
void SigbasePostNotification(const SigbaseNotification& notification);

#pragma GCC visibility pop
