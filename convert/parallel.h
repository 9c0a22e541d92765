// Both passes over the bulk of a large help file on several threads. The
// workers read the help file themselves, each its own units at their
// places, scan or convert them in memory and, converting, place their
// output on the page's buffers in order; the caller's thread hands out the
// units, joins what they found in order and sends the page's full buffers,
// the same whole buffers as one thread would; a page that is a pipe is
// written by it from the workers' output. A help file that cannot be read
// at places (a pipe) is converted on one thread. The reading runs
// ahead of the page by the units in flight; a failure ends the run on the
// caller's thread, in its unit's turn. The colour pairs, the encoding and
// the page come out exactly as on one thread.
#ifndef VELLOMAR_CONVERT_PARALLEL_H_
#define VELLOMAR_CONVERT_PARALLEL_H_

#include <cstdint>

#include "convert/conversion.h"

struct ParallelSettings {
  // Threads besides the caller's that take segments; 0 for none.
  int workers = 0;
  // The help file's rest is handed out in units of this many bytes (the
  // machine's settings: 16 KiB for four workers or more, 64 KiB for one).
  int segmentBytes = 16 * 1024;
  // Help files shorter than this are converted on one thread: starting
  // threads costs more than they would save.
  std::int64_t smallestFile = 512 * 1024;
};

// The settings for this machine: a worker for each processor beyond the
// first, up to a few, so that the segments in flight keep the memory of a
// conversion small, and segments the larger, the fewer the workers.
ParallelSettings MachineParallelSettings();

// Whether a help file of the conversion's size is worth the threads, and
// can be read at places by them.
bool WorthParallel(const Conversion& conversion,
                   const ParallelSettings& settings);

// Goes on where ScanColors handed over (at a line start, the marker known)
// to the help file's end, as ScanMarkedLines would, the UTF-8 check fed
// every byte; FinishColorScan then ends the scan.
void ScanRestInParallel(Conversion& conversion,
                        const ParallelSettings& settings);

// Goes on where ConvertTopics handed over (a body line is on the page, the
// next line not yet read) to the help file's end and the page's foot, as
// ConvertBody(conversion, BodyEnd::kFile) does.
void ConvertBodyInParallel(Conversion& conversion,
                           const ParallelSettings& settings);

#endif  // VELLOMAR_CONVERT_PARALLEL_H_
