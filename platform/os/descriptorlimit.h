#pragma once

// The process's limit on open descriptors (RLIMIT_NOFILE). Servers size their connection
// caps from it, so a flood of connections is refused before the process runs out.
namespace DescriptorLimit {

// Raises the soft limit to the hard one; returns the soft limit in force afterwards.
long raiseSoftToHard();
// The soft limit in force (a large number when the system sets none).
long soft();

}
