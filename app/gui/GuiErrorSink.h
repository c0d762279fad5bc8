#pragma once

// Sets the core's error sink of the program: on the GUI thread the error box is shown at
// once; from any other thread it is posted to the GUI thread and the worker goes on at once,
// so a worker never waits for the user. While a MessageBoxRecorder lives, error boxes are
// recorded instead of shown.
void InstallGuiErrorSink();
