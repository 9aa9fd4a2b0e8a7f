#pragma once

// The programs a killed child leaves running (the archive tool, the engine) are adopted by the test process instead
// of init, so that the test can wait for them before it looks at the disk they write to. Linux only.
namespace Orphans {

// Once, before the first child is started.
void adopt();
// Waits until every adopted program has ended; a program that runs on for 20 s fails the process.
void waitForAll();

} // namespace Orphans
