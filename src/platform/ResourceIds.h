// Command, control, template and picture identifiers of the program, by their numbers.
#pragma once

namespace zel::ids {

// Commands of menu 129 and the toolbars.
inline constexpr int kCmdGoals = 32829;
// The command numbers do not follow the order of this list, so compare a command with its own
// constant and not with a range of numbers.
inline constexpr int kCmdAbout = 32831;
inline constexpr int kCmdViewPhoto = 32834;
inline constexpr int kCmdOptions = 32835;
inline constexpr int kCmdUtilities = 32836;
inline constexpr int kCmdSwitchUser = 32863;
inline constexpr int kCmdManageUsers = 32862;
inline constexpr int kCmdHelp = 32861;
inline constexpr int kCmdExit = 32833;
inline constexpr int kCmdRefreshToday = 32832;
// Chest to biceps run from 32793 to 32797 without a gap, but kCmdMisc is 32837: a range test over
// the five would miss it.
inline constexpr int kCmdChest = 32793;
inline constexpr int kCmdShoulders = 32794;
inline constexpr int kCmdBack = 32795;
inline constexpr int kCmdTriceps = 32796;
inline constexpr int kCmdBiceps = 32797;
inline constexpr int kCmdMisc = 32837;
// These are not consecutive either: 32818 is skipped between hamstrings and calves, and the two
// last misc commands lie at 32838 and 32839.
inline constexpr int kCmdQuads = 32816;
inline constexpr int kCmdHamstrings = 32817;
inline constexpr int kCmdCalves = 32819;
inline constexpr int kCmdAbs = 32820;
inline constexpr int kCmdMisc1 = 32838;
inline constexpr int kCmdMisc2 = 32839;
inline constexpr int kCmdAddMeal = 32828;
// Handled by the main window, and on purpose doing nothing.
inline constexpr int kCmdEmpty1 = 32774;
inline constexpr int kCmdEmpty2 = 32847;

// Standard dialog buttons and results.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Templates.
inline constexpr int kTplMain = 102;
// Upper body comes before today by number (132, 133), and the calendar is far off at 182, so a
// page's position cannot be computed from its template number.
inline constexpr int kTplUpperBody = 132;
inline constexpr int kTplToday = 133;
inline constexpr int kTplLowerBody = 135;
inline constexpr int kTplAerobic = 136;
inline constexpr int kTplFood = 137;
inline constexpr int kTplReports = 138;
inline constexpr int kTplSetGrid = 143;
inline constexpr int kTplCalendar = 182;
inline constexpr int kTplInit = 231;

// Menus and toolbars.
inline constexpr int kMenuMain = 129;
inline constexpr int kToolbarToday = 178;
inline constexpr int kToolbarUpper = 151;
inline constexpr int kToolbarLower = 157;
inline constexpr int kToolbarFood = 162;

// Controls.
inline constexpr int kCtlTabStrip = 1000;
inline constexpr int kCtlInitStepText = 1008;
inline constexpr int kCtlInitProgress = 1092;

// Pictures.
inline constexpr int kIconApp = 128;
inline constexpr int kBmpLogo = 232;
// The pictures are numbered in yet another order than the page templates: today is 145 and upper
// body 150, against 133 and 132. Pair them by name, never by a fixed offset.
inline constexpr int kBmpTabToday = 145;
inline constexpr int kBmpTabUpper = 150;
inline constexpr int kBmpTabLower = 148;
inline constexpr int kBmpTabAerobic = 146;
inline constexpr int kBmpTabFood = 149;
inline constexpr int kBmpTabReports = 147;
inline constexpr int kBmpTabCalendar = 181;

}  // namespace zel::ids
