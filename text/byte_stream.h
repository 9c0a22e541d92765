// Where the bytes of a LineReader come from and where they go: a file of the
// file system, a console stream, or memory. Each operation returns 0 or an
// error code; none reports anything itself.
#ifndef VELLOMAR_TEXT_BYTE_STREAM_H_
#define VELLOMAR_TEXT_BYTE_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>

// The encoding of the text a stream carries.
enum class TextEncoding { kCp866, kUtf8 };

class ByteSource {
 public:
  // Up to size bytes into buffer; *count is 0 at the end of the data.
  virtual int Read(char* buffer, int size, int* count) = 0;
  // Reading starts again at the first byte.
  virtual int Rewind() = 0;
  virtual int Close() = 0;

 protected:
  ~ByteSource() = default;
};

class ByteSink {
 public:
  // Writes all size bytes, or fails.
  virtual int Write(const char* bytes, int size) = 0;
  virtual int Close() = 0;
  // A console, pipe or device: text written is passed on at the end of
  // every write operation instead of waiting for a full buffer.
  virtual bool PassesOn() const = 0;
  // The text written from now on is in this encoding; a console that shows
  // characters rather than bytes needs to know. Code page 866 until said.
  virtual void SetTextEncoding(TextEncoding) {}

 protected:
  ~ByteSink() = default;
};

// Bytes held in memory, for the conversion of a help file that is not on
// disk (tests, fuzz targets, benchmarks). Never fails.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  int Read(char* buffer, int size, int* count) override;
  int Rewind() override;
  int Close() override { return 0; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Appends everything written to a string.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string* bytes) : bytes_(bytes) {}
  int Write(const char* bytes, int size) override;
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }

 private:
  std::string* bytes_;
};

#endif  // VELLOMAR_TEXT_BYTE_STREAM_H_
