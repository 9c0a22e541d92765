// Text for an interactive console and from it, where the console shows
// characters rather than bytes: a UTF-8 terminal, or the Windows console,
// which takes and gives UTF-16. The program's own text is code page 866; a
// page may be UTF-8.
#ifndef VELLOMAR_TEXT_CONSOLE_TEXT_H_
#define VELLOMAR_TEXT_CONSOLE_TEXT_H_

#include <string>
#include <string_view>

#include "text/utf8.h"

// What stands for a typed character that code page 866 lacks, or for an
// ill-formed part of the typed bytes.
constexpr char kMissingCharacter = '?';

// Code page 866 bytes as UTF-16 units, one each; out holds size units.
int Cp866ToUtf16(const char* text, int size, char16_t* out);

// UTF-8 handed over in pieces, as UTF-16: a character cut at the end of one
// piece waits in decoder for the next, an ill-formed part shows as U+FFFD.
// out holds 2 * size + 2 units; returns how many were written.
int Utf8ToUtf16(Utf8Decoder& decoder, const char* bytes, int size,
                char16_t* out);
// At the end of the text: the U+FFFD of a character left incomplete, if
// any, into out (one unit); returns 0 or 1.
int FinishUtf8ToUtf16(Utf8Decoder& decoder, char16_t* out);

// UTF-8 typed at a terminal, in pieces, as code page 866; out holds
// size + 1 bytes; returns how many were written.
int Utf8ToCp866(Utf8Decoder& decoder, const char* bytes, int size, char* out);
int FinishUtf8ToCp866(Utf8Decoder& decoder, char* out);

// UTF-16 typed at the Windows console, in pieces, as code page 866; the
// first half of a surrogate pair cut between pieces waits in *high (0 when
// none). out holds count + 1 bytes; returns how many were written.
int Utf16ToCp866(char16_t* high, const char16_t* units, int count, char* out);
int FinishUtf16ToCp866(char16_t* high, char* out);

// An argument as a UTF-8 terminal hands it over: true, with its code page
// 866 form in *cp866, when text is well-formed UTF-8 that holds a character
// beyond ASCII and only characters the code page has. Any other text is
// taken as code page 866 already.
bool ConvertsExactlyToCp866(std::string_view text, std::string* cp866);

#endif  // VELLOMAR_TEXT_CONSOLE_TEXT_H_
