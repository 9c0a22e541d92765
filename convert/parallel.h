// Both passes over the bulk of a large help file on several threads. The
// caller's thread alone reads the help file, through its buffer, and writes
// the page, in the same whole buffers as one thread would; the reading
// runs ahead of the page by the segments in flight. A failure ends the run
// on that thread as it would on one. The workers scan and convert segments
// of whole lines in memory, and the colour pairs, the encoding and the page
// come out exactly as on one thread.
#ifndef VELLOMAR_CONVERT_PARALLEL_H_
#define VELLOMAR_CONVERT_PARALLEL_H_

#include <cstdint>

#include "convert/conversion.h"

struct ParallelSettings {
  // Threads besides the caller's that take segments; 0 for none.
  int workers = 0;
  // A segment is cut at the first place it may end after this many bytes
  // (the machine's settings: 16 KiB for four workers or more, 64 KiB for
  // one).
  int segmentBytes = 16 * 1024;
  // Help files shorter than this are converted on one thread: starting
  // threads costs more than they would save.
  std::int64_t smallestFile = 512 * 1024;
};

// The settings for this machine: a worker for each processor beyond the
// first, up to a few, so that the segments in flight keep the memory of a
// conversion small, and segments the larger, the fewer the workers.
ParallelSettings MachineParallelSettings();

// Whether a help file of the conversion's size is worth the threads.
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
