#pragma once
#include <functional>

// Ends the program at once: every window goes away without its closing handler running.
void EndProgram();
// Tests replace what ending does, so the test process itself survives; nullptr restores it.
void SetEndProgramHandler(std::function<void()> handler);
