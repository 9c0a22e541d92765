#include "convert/convert.h"

#include <memory>
#include <vector>

#include "convert/color_scan.h"
#include "convert/conversion.h"
#include "convert/parallel.h"
#include "convert/topics.h"
#include "text/byte_stream.h"

void ConvertHelpFile(TextFile& help, TextFile& page, const TextLine& title,
                     ByteSink* warnings, const ParallelSettings& parallel) {
  Conversion conversion(help, page, title);
  conversion.warnings = warnings;
  // The scan hands over once it has read as much as makes the threads
  // worth their start.
  const bool threads = parallel.workers > 0 && ReadsAtPlaces(help);
  ScanColors(conversion, threads ? parallel.smallestFile : -1);
  if (conversion.handedOver) {
    ScanRestInParallel(conversion, parallel);
    FinishColorScan(conversion);
  }
  SetTextEncoding(page, conversion.encoding);
  if (!WorthParallel(conversion, parallel)) {
    ConvertTopics(conversion);
    return;
  }
  ConvertTopics(conversion, BodyEnd::kHandOver);
  if (conversion.handedOver) ConvertBodyInParallel(conversion, parallel);
}

std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings,
                            const ParallelSettings& parallel) {
  // The files and the conversion hold their buffers inline; on the heap they
  // keep a caller's stack small.
  struct Files {
    TextFile help;
    TextFile page;
  };
  auto files = std::make_unique<Files>();
  // The page grows in the same steps as the driver's.
  std::vector<char> buffer(kOutputBufferSize);
  std::string pageBytes;
  MemorySource source(help);
  StringSink sink(&pageBytes);
  BindReading(files->help, source, TextLine("help"));
  BindWriting(files->page, sink, TextLine("page"));
  SetBuffer(files->page, buffer.data(), kOutputBufferSize);
  std::string ignored;
  StringSink warningSink(warnings != nullptr ? warnings : &ignored);
  ConvertHelpFile(files->help, files->page, title, &warningSink, parallel);
  Close(files->help);
  Close(files->page);
  return pageBytes;
}
