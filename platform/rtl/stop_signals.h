#pragma once
// How a program that runs until it is told to stop waits for SIGTERM or
// SIGINT: the signals are blocked before any thread exists, so that every
// thread inherits the mask and only the waiting thread receives them,
// instead of one of them being interrupted at random.

namespace rtl {

// Blocks SIGTERM and SIGINT in the calling thread (and so in every thread it
// makes afterwards) and ignores SIGPIPE, so that a peer that goes away in the
// middle of a write does not end the process. Call before any thread is made.
void BlockStopSignals();

// Waits for SIGTERM or SIGINT; returns its number.
int WaitForStopSignal();

}  // namespace rtl
