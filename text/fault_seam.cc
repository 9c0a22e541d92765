/*
 * Keeps one count of platform operations for the whole process and compares it with a single armed
 * number, so an armed fault strikes once and later operations go through again.
 */
#include "text/fault_seam.h"

namespace {

long armedOperation = 0;
int armedCode = 0;
long operationCount = 0;
bool tracing = false;
const char* trace[kFaultTraceCapacity];

}  // namespace

void ArmFault(long k, int code) {
  armedOperation = k;
  armedCode = code;
}

long FaultOperationCount() { return operationCount; }

void EnableFaultTrace() { tracing = true; }

const char* FaultTraceAt(long k) {
  if (k < 1 || k > operationCount || k > kFaultTraceCapacity) return "";
  return trace[k - 1];
}

bool FaultStrikes(const char* operation, int* code) {
  ++operationCount;
  if (tracing && operationCount <= kFaultTraceCapacity) {
    trace[operationCount - 1] = operation;
  }
  // The count is already raised here, so arming count + 1 hits the next operation.
  if (armedOperation != 0 && operationCount == armedOperation) {
    *code = armedCode;
    return true;
  }
  return false;
}
