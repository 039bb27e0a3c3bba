// SPDX-License-Identifier: GPL-3.0-or-later
// Where the face's controls stand when a window changes size or screen: a small anchor table per
// resizable window (which edges of each control follow the right and bottom edges of its
// parent), and the rescaling of a dialog to a new DPI (its font, every
// control's place and size, its lists' columns, and the system's suggested rectangle).
#pragma once

#include "win32ui/Win.h"

#include <span>
#include <vector>

namespace quillona::win32ui {

// Which edges of a control follow its parent's growth: the left and right edges follow the
// right edge (by the growth in width), the top and bottom edges follow the bottom edge.
enum AnchorEdges : unsigned {
    kLeftFollows = 1u,
    kTopFollows = 2u,
    kRightFollows = 4u,
    kBottomFollows = 8u,
    kMovesRight = kLeftFollows | kRightFollows,
    kMovesDown = kTopFollows | kBottomFollows,
    kGrowsWide = kRightFollows,
    kGrowsTall = kBottomFollows,
};

struct Anchor {
    int id;          // the control's id in its parent
    unsigned edges;  // AnchorEdges
};

// The controls of one parent that follow its size. Capture takes their places and the parent's
// client size as the base (the size the dialog was made at); Apply puts them where the anchors
// say for a parent of another size. Controls of the parent not in the table do not move.
class AnchorLayout {
  public:
    void Capture(HWND parent, std::span<const Anchor> anchors);
    // The base client size and places, scaled to a new DPI (`to` pixels where there were `from`).
    void Scale(int from, int to);
    void Apply(HWND parent, int width, int height) const;
    SIZE Base() const { return base_; }

  private:
    struct Entry {
        int id;
        unsigned edges;
        RECT place;  // in the parent's client coordinates, at the base size
    };
    std::vector<Entry> entries_;
    SIZE base_{};
};

// A rectangle scaled from one DPI to another, edge by edge (so that neighbours stay neighbours).
RECT ScaleRect(const RECT& r, int from, int to);

// The DPI a window of the face is laid out for: the one of its last WM_DPICHANGED, else the
// system's for that window (GetDpiForWindow where Windows has it, else the screen's).
UINT WindowDpi(HWND window);

// WM_DPICHANGED for a dialog of the face: its font scaled to `dpi`, every control (and those of
// its child dialogs) moved and sized in proportion, the columns of its lists too, and the window
// put in `suggested` (the message's lParam, in screen coordinates).
void FollowDpi(HWND dialog, UINT dpi, const RECT& suggested);

// What every dialog procedure of the face does with a message its window left alone (see
// DialogProc): WM_DPICHANGED is followed; the font made for a DPI goes with the window.
INT_PTR DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quillona::win32ui
