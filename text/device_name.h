// The names Windows keeps for its devices, in every folder: a help file of
// such a name is a device, never read; a page or a folder of a site is
// never made under one.
#ifndef VELLOMAR_TEXT_DEVICE_NAME_H_
#define VELLOMAR_TEXT_DEVICE_NAME_H_

#include <string_view>

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any letter case, with any
// extension and blanks before it: a device on Windows in every folder.
bool IsWindowsDeviceName(std::string_view name);
// The last part of the path, after its last "/", "\" or the ":" of a
// drive, is such a name ("sub\NUL.hlf", "C:con.x").
bool PathNamesWindowsDevice(std::string_view path);

#endif  // VELLOMAR_TEXT_DEVICE_NAME_H_
