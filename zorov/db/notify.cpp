// The callback list behind the change notifications.
#include "zorov/db/notify.h"

#include <utility>
#include <vector>

namespace {

struct Entry
{
    int id;
    SigbaseNotificationCallback callback;
};

std::vector<Entry>& callbacks()
{
    static std::vector<Entry> list;
    return list;
}

int gNextId = 1;

} // namespace

int SigbaseAddNotificationCallback(SigbaseNotificationCallback callback)
{
    int id = gNextId++;
    callbacks().push_back({ id, std::move(callback) });
    return id;
}

void SigbaseRemoveNotificationCallback(int id)
{
    auto& list = callbacks();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

unsigned SigbaseRegisterNotificationMessage()
{
    // One process-wide id for the name, as a system registry of message names would give.
    return 0xC000u + 0x5B1u;
}

void SigbasePostNotification(const SigbaseNotification& notification)
{
    // A copy, so that a callback may unregister itself.
    std::vector<Entry> list = callbacks();
    for (const Entry& entry : list) {
        try {
            entry.callback(notification);
        } catch (...) {
            // A failing receiver does not stop the others.
        }
    }
}
