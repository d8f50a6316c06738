#pragma once

namespace burnlet {

// A HID probe kept with the program and called by nothing: finds the application-mode HID
// interface 0x6603:0x1011 and writes the switch-to-upgrade report "CRT\0\0APPNEW" to it.
int test();

} // namespace burnlet
