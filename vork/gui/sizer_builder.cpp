// The box and window steps of layout chains.
#include "vork/gui/sizer_builder.h"

#include "vork/base/exception.h"

#include <wx/sizer.h>
#include <wx/window.h>

namespace vork::gui::wx {

namespace {

wxSizerItem* boxStep(SizerBuilder::Box& box, int orientation, int defaultSpacing, int proportion, int flag,
    int border, wxObject* userData)
{
    if (box.item)
        return box.item;
    if (!box.sizer) {
        box.sizer = new wxBoxSizer(orientation);
        if (box.spacing == -1)
            box.spacing = defaultSpacing;
        if (box.sizerOut)
            *box.sizerOut = box.sizer;
    }
    box.item = new wxSizerItem(box.sizer, proportion, flag, border, userData);
    return box.item;
}

} // namespace

wxSizerItem* SizerBuilder::add(
    Box& box, int defaultSpacing, int proportion, int flag, int border, wxObject* userData)
{
    return boxStep(box, wxVERTICAL, defaultSpacing, proportion, flag, border, userData);
}

wxSizerItem* SizerBuilder::addHorizontal(
    Box& box, int defaultSpacing, int proportion, int flag, int border, wxObject* userData)
{
    return boxStep(box, wxHORIZONTAL, defaultSpacing, proportion, flag, border, userData);
}

void SizerBuilder::addWindow(Step& step)
{
    place(step, true);
}

wxSizerItem* SizerBuilder::addToColumn(Step& step, int defaultSpacing, int border)
{
    if (!step.container)
        throw InternalException("SizerBuilder: the step has no container box");
    wxSizerItem* boxItem = add(*step.container, defaultSpacing, 1, wxEXPAND | wxALL, border);
    place(step, true);
    return boxItem;
}

void SizerBuilder::addToSizer(Step& step)
{
    place(step, false);
}

void SizerBuilder::place(Step& step, bool column)
{
    if (!step.container || !step.container->sizer)
        throw InternalException("SizerBuilder: the container box has no sizer yet");
    wxSizerItem* item = nullptr;
    if (step.window && *step.window)
        item = new wxSizerItem(*step.window, step.proportion, step.flag, step.border, step.userData);
    if (step.itemOut)
        *step.itemOut = item;
    if (!item)
        return;
    wxBoxSizer* sizer = step.container->sizer;
    if (!sizer->GetChildren().IsEmpty())
        sizer->AddSpacer(step.container->spacing);
    if (column)
        item->SetFlag(item->GetFlag() & ~wxALIGN_CENTER_VERTICAL);
    sizer->Add(item);
}

} // namespace vork::gui::wx
