// What the trial screens send.
#pragma once

// The three gates' daily counters.
void sendTollgateGate();
// One gate's stage list, with the connection's wait overlay.
void sendTollgateListExt(int gatetype);
// Challenges stage `kind` of the gate whose fight kind is `boss` (the fight view shows the fight).
void sendTrialFight(int kind, int boss);
// Sweeps stage `kind` at once.
void sendTrialSweep(int kind, int boss);
