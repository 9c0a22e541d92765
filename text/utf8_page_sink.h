// A page written in UTF-8 whatever the help file's encoding: the bytes on
// their way to the page's writer.
#ifndef VELLOMAR_TEXT_UTF8_PAGE_SINK_H_
#define VELLOMAR_TEXT_UTF8_PAGE_SINK_H_

#include "text/byte_stream.h"
#include "text/text_writer.h"

// Code page 866 text becomes UTF-8 (fromCp866; text that is UTF-8 already
// stays), and every control byte but TAB, LF and CR becomes the UTF-8 of
// its code page 866 glyph, so the page's writer of HTML leaves control
// bytes as they are. Closing it leaves the page
// open: the page's own writer is closed by its owner.
class Utf8PageSink final : public ByteSink {
 public:
  Utf8PageSink(TextWriter& page, bool fromCp866)
      : page_(page), fromCp866_(fromCp866) {}
  // Ends the run by FailRun as the page's writes do.
  int Write(const char* bytes, int size) override;
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }

 private:
  TextWriter& page_;
  bool fromCp866_;
};

#endif  // VELLOMAR_TEXT_UTF8_PAGE_SINK_H_
