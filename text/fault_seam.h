// A test-only seam: makes the k-th platform operation of a run fail with a
// chosen error code. Nothing in the shipped program arms it; the tests and
// the test build of the driver (tests/vellomar_faulty.cc) do.
#ifndef VELLOMAR_TEXT_FAULT_SEAM_H_
#define VELLOMAR_TEXT_FAULT_SEAM_H_

// k counts from 1 over every platform operation (open, read, write, close,
// remove, identity, allocate); k = 0 disarms.
void ArmFault(long k, int code);
// Operations counted since the start of the run.
long FaultOperationCount();
// Records the operations' names, for tests that want to know what the k-th
// operation was. The trace holds the first kFaultTraceCapacity names.
constexpr long kFaultTraceCapacity = 4096;
void EnableFaultTrace();
const char* FaultTraceAt(long k);

// Called by each platform operation first: counts it and, when it is the
// armed one, returns true with the code to fail with.
bool FaultStrikes(const char* operation, int* code);

#endif  // VELLOMAR_TEXT_FAULT_SEAM_H_
