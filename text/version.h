// The program's name and version: the usage screen shows them, and the
// page's generator tag carries them.
#ifndef VELLOMAR_TEXT_VERSION_H_
#define VELLOMAR_TEXT_VERSION_H_

constexpr const char* kProgramTitle = "Vellomar";
constexpr const char* kVersionText = "Version 1.0 (25.10.02)";

#endif  // VELLOMAR_TEXT_VERSION_H_
