// A page's controls measured once more after the toolkit first draws them.
#pragma once

class wxWindow;

/// The toolkit gives its controls their final looks only as it first draws them: a drop-down list
/// measured before that (a page laid out as it comes up) comes out a few pixels narrower than every
/// later measure, so a page shown early in a run would keep other places for its controls than one
/// laid out later. After the first drawing of drawn, every control below page is measured afresh
/// and page laid out again, once. Nothing happens when page goes first.
void measureAgainOnceDrawn(wxWindow* drawn, wxWindow* page);

/// Measures every window below page afresh (their best sizes) and lays page and every window below
/// it out again, whether its size changes or not.
void measureAgain(wxWindow* page);
