#pragma once
// The application's busy pointer: one application-wide state, not a stack.
// Setting it twice and resetting once gives the normal pointer again.

// Pointer codes as the windows remember them: 0 normal, 11 hourglass.
enum PointerCode { NormalPointer = 0, BusyPointer = 11 };

void SetBusy(bool busy);
bool IsBusy();
inline int CurrentPointerCode() { return IsBusy() ? BusyPointer : NormalPointer; }
inline void SetPointerCode(int code) { SetBusy(code == BusyPointer); }
