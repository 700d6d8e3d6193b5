// The toolbars of the command bar, by resource number, and the pages' command bar contents.
#pragma once

#include <QString>
#include <vector>

namespace zel {

struct ToolbarButton {
    int command;
    const char* picture;  // resources/images/<picture>.svg
    const char* toolTip;
};

// Buttons of toolbar 178, 151, 157 or 162; empty for any other number.
const std::vector<ToolbarButton>& ToolbarButtons(int toolbar);
// The toolbar shown beside "Menu" for a tab, or 0 for none.
int ToolbarOfTab(int tab);

}  // namespace zel
