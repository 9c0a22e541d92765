#include "convert/convert.h"

#include <memory>
#include <vector>

#include "convert/color_scan.h"
#include "convert/conversion.h"
#include "convert/topics.h"
#include "text/byte_stream.h"

void ConvertHelpFile(TextFile& help, TextFile& page, const TextLine& title,
                     ByteSink* warnings) {
  Conversion conversion(help, page, title);
  conversion.warnings = warnings;
  ScanColors(conversion);
  SetTextEncoding(page, conversion.encoding);
  ConvertTopics(conversion);
}

std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings) {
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
  ConvertHelpFile(files->help, files->page, title, &warningSink);
  Close(files->help);
  Close(files->page);
  return pageBytes;
}
