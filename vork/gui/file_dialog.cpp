// The file dialog's end waits for its chooser's queued work.
#include "vork/gui/file_dialog.h"

#include <wx/time.h>

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

constexpr int kCheckMs = 10;
constexpr long long kLongestWaitMs = 1000;

using TypeGetter = unsigned long (*)();
using IsA = int (*)(void*, unsigned long);
using ForAll = void (*)(void*, void (*)(void*, void*), void*);
using FindSource = void* (*)(void*, void*);

// Toolkit functions looked up by name at run time, so this code needs no GTK headers. The function
// types above must match the C signatures, as the casts from dlsym check nothing. If one symbol is
// missing, complete() is false and dialogs end without waiting.
struct Toolkit
{
    TypeGetter chooserType = nullptr;
    TypeGetter containerType = nullptr;
    IsA isA = nullptr;
    ForAll forAll = nullptr;
    FindSource findSource = nullptr;

    bool complete() const { return chooserType && containerType && isA && forAll && findSource; }
};

const Toolkit& toolkit()
{
    static const Toolkit found = [] {
        Toolkit t;
        t.chooserType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_widget_get_type"));
        t.containerType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
        t.isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        t.forAll = reinterpret_cast<ForAll>(dlsym(RTLD_DEFAULT, "gtk_container_forall"));
        t.findSource = reinterpret_cast<FindSource>(dlsym(RTLD_DEFAULT, "g_main_context_find_source_by_user_data"));
        return t;
    }();
    return found;
}

struct Search
{
    const Toolkit* toolkit;
    void* chooser = nullptr;
};

// Depth-first search with the signature gtk_container_forall expects of its callback. That walk
// cannot be broken off, so after a hit the remaining calls return at once. It also covers internal
// children, which gtk_container_foreach leaves out.
void visit(void* widget, void* data)
{
    auto& search = *static_cast<Search*>(data);
    if (search.chooser || !widget)
        return;
    if (search.toolkit->isA(widget, search.toolkit->chooserType())) {
        search.chooser = widget;
        return;
    }
    if (search.toolkit->isA(widget, search.toolkit->containerType()))
        search.toolkit->forAll(widget, &visit, data);
}

} // namespace

bool FileDialog::chooserWorkQueued() const
{
    const Toolkit& t = toolkit();
    void* handle = GetHandle();
    if (!t.complete() || !handle)
        return false;
    Search search{ &t };
    visit(handle, &search);
    // the chooser's own timers and idle calls carry the chooser as their data
    return search.chooser && t.findSource(nullptr, search.chooser);
}

void FileDialog::EndModal(int code)
{
    if (!IsModal()) {
        wxFileDialog::EndModal(code);
        return;
    }
    // A repeated end neither changes the code nor extends the deadline.
    if (ending_)
        return;
    ending_ = true;
    code_ = code;
    deadline_ = wxGetLocalTimeMillis().GetValue() + kLongestWaitMs;
    endWhenIdle();
}

// Runs once directly from EndModal, so a dialog with nothing queued ends without delay, then on
// each timer tick. The modal loop keeps running in between, which is what lets the queued work
// finish. An end at 5000 ms is forced through at the first check from 6000 ms on.
void FileDialog::endWhenIdle()
{
    if (chooserWorkQueued() && wxGetLocalTimeMillis().GetValue() < deadline_) {
        if (!timer_.IsRunning())
            timer_.Start(kCheckMs);
        return;
    }
    timer_.Stop();
    // Reset before the base call, so the same dialog can be shown and ended again.
    ending_ = false;
    wxFileDialog::EndModal(code_);
}

} // namespace vork::gui::wx
