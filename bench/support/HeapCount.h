#pragma once

// The heap allocations the process has made so far: every global operator
// new of a binary linked with this counter passes through it.
long long HeapAllocations();
