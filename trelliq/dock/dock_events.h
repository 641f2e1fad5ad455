// Events a docked window sends to the panels it shows: the panel now lives in this docked window
// under this tab; the docked window was attached and refreshed its buttons.
#pragma once

#include "trelliq/dock/docked_window_info.h"

#include <wx/event.h>

class DockedWindow;

class NotifyDockedWindowEvent : public wxEvent
{
public:
    NotifyDockedWindowEvent(DockedWindow* dockedWindow, DockedWindowInfo* tab);
    wxEvent* Clone() const override { return new NotifyDockedWindowEvent(*this); }
    DockedWindow* dockedWindow() const { return dockedWindow_; }
    DockedWindowInfo* tab() const { return tab_.get(); }

private:
    DockedWindow* dockedWindow_;
    DockedWindowInfoRef tab_;
};

class DockedWindowFlagsEvent : public wxEvent
{
public:
    explicit DockedWindowFlagsEvent(DockedWindow* dockedWindow);
    wxEvent* Clone() const override { return new DockedWindowFlagsEvent(*this); }
    DockedWindow* dockedWindow() const { return dockedWindow_; }

private:
    DockedWindow* dockedWindow_;
};

wxDECLARE_EVENT(EVT_NOTIFY_DOCKED_WINDOW, NotifyDockedWindowEvent);
wxDECLARE_EVENT(EVT_DOCKED_WINDOW_FLAGS, DockedWindowFlagsEvent);
