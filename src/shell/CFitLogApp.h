// The application object: sets up the folders, settings and store, runs the main window
// modally, and ends the process when it ends.
#pragma once

#include "shell/CommandLine.h"

namespace zel {

class CFitLogApp {
public:
    // Needs a QApplication. Returns the process's exit status: 0 after Exit, non-zero when the
    // program could not start (the reason has been shown and written to standard error).
    int Run(const AppOptions& options);

    static constexpr int kExitCannotStart = 1;
    static constexpr int kExitAlreadyRunning = 3;
};

// The white dialogs with black text of the handheld, and the handheld's font.
void ApplyHandheldLook();

}  // namespace zel
