/*
 * Finds command bar contents in two steps: ToolbarOfTab turns a tab index into a toolbar number,
 * and ToolbarButtons turns that number into its buttons. The 0 for a tab with no toolbar leads to
 * an empty list, so a caller can chain the two without a check.
 */
#include "shell/Toolbars.h"

#include <map>

#include "platform/ResourceIds.h"

namespace zel {

using namespace ids;

const std::vector<ToolbarButton>& ToolbarButtons(int toolbar) {
    static const std::map<int, std::vector<ToolbarButton>> kToolbars = {
        {kToolbarToday, {{kCmdRefreshToday, "tb_refresh", "Refresh"}}},
        {kToolbarUpper,
         {{kCmdChest, "tb_chest", "Chest"},
          {kCmdShoulders, "tb_shoulders", "Shoulders"},
          {kCmdBack, "tb_back", "Back"},
          {kCmdTriceps, "tb_triceps", "Triceps"},
          {kCmdBiceps, "tb_biceps", "Biceps"},
          {kCmdMisc, "tb_misc", "Misc"}}},
        {kToolbarLower,
         {{kCmdQuads, "tb_quads", "Quads"},
          {kCmdHamstrings, "tb_hamstrings", "Hamstrings"},
          {kCmdCalves, "tb_calves", "Calves"},
          {kCmdAbs, "tb_abs", "Abs"},
          {kCmdMisc1, "tb_misc1", "Misc 1"},
          {kCmdMisc2, "tb_misc2", "Misc 2"}}},
        {kToolbarFood, {{kCmdAddMeal, "tb_addmeal", "Add Meal"}}},
    };
    // Returned by reference like the table's entries, so it must outlive the call; a local empty
    // vector would dangle.
    static const std::vector<ToolbarButton> kNone;
    auto it = kToolbars.find(toolbar);
    return it == kToolbars.end() ? kNone : it->second;
}

int ToolbarOfTab(int tab) {
    switch (tab) {
        case 0:
            return kToolbarToday;
        case 1:
            return kToolbarUpper;
        case 2:
            return kToolbarLower;
        case 4:
            return kToolbarFood;
        default:
            return 0;
    }
}

}  // namespace zel
