#include "text/device_name.h"

#include <gtest/gtest.h>

namespace {

// The names Windows takes for devices in every folder, with any
// extension; a longer or shorter name, or one that only begins so, is a
// name like any other.
TEST(DeviceNameTest, WindowsDeviceNames) {
  const char* const devices[] = {"CON",      "con.htm",  "Nul.htm", "PRN",
                                 "aux.x.y",  "COM1.htm", "com9",    "LPT1",
                                 "lpt9.htm", "NUL .htm", "CON."};
  for (const char* name : devices) {
    EXPECT_TRUE(IsWindowsDeviceName(name)) << name;
  }
  const char* const others[] = {
      "CONTENTS.htm", "COM0.htm", "COM10", "LPT", "xCON.htm",
      "NULL",         ".con",     "CO",    "",    "index.html"};
  for (const char* name : others) {
    EXPECT_FALSE(IsWindowsDeviceName(name)) << name;
  }
}

// A help file named on the command line is a device by the last part of
// its path, whatever folder or drive comes before it; a folder of a
// device's name on the way does not make the file one.
TEST(DeviceNameTest, PathNamesWindowsDevice) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"CON.hlf", true},
      {"sub/NUL.hlf", true},
      {"a\\b\\com1.hlf", true},
      {"C:lpt9.x.hlf", true},
      {"../AuX", true},
      {"/abs/prn.HLF", true},
      {"con/h.hlf", false},
      {"nul\\Help.hlf", false},
      {"C:", false},
      {"sub/", false},
      {"h.hlf", false},
      {"CONFIG.hlf", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathNamesWindowsDevice(c.path), c.device) << c.path;
  }
}

}  // namespace
