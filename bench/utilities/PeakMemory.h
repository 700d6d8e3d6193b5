// The peak memory of a whole-data operation, measured in a process of its own so that nothing
// the benchmark did before counts.
#pragma once

namespace zel::bench {

inline constexpr const char* kPeakChildFlag = "--zel-peak-child";

// In the child: opens the store at storePath and runs operation ("backup", "restore", "export",
// "compact", "check") on it with documentsDir; 0 when it worked.
int RunPeakChild(const char* operation, const char* storePath, const char* documentsDir);

}  // namespace zel::bench
