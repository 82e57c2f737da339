#pragma once

namespace kestrune {

// From now on SIGINT and SIGTERM ask the batch to stop instead of ending the
// process: the pages in hand are finished and the key is written. A second
// one of either ends the process at once, as it would have without this.
void CatchInterruptions();

// The signal that asked to stop; 0 while none has.
int InterruptingSignal();

}  // namespace kestrune
