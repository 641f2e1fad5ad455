// The command line of the editor benchmarks that need the toolkit: "DBC [N]" (N rounds of fresh
// processes, 5 without N), "--phase DBC" (one run, printed for the parent) and "--open-only DBC".
#pragma once

#include "bench/editor_open.h"

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

using EditorGuiPhase = int (*)(const std::string& path);
using EditorGuiCompare = int (*)(const char* self, const std::string& path, int rounds);

inline int runEditorGuiBench(int argc, char** argv, EditorGuiPhase phase, EditorGuiCompare compare)
{
    int code = 0;
    if (runOpenOnly(argc, argv, code))
        return code;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DBC [N] | --phase DBC | --open-only DBC\n", argv[0]);
        return 2;
    }
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0)
        code = phase(argv[2]);
    else
        code = compare("/proc/self/exe", argv[1], argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    wxEntryCleanup();
    return code;
}

} // namespace bench
