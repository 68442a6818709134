#pragma once
// Text from outside data (a pack, a save), made safe to print: a name may
// hold any byte but NUL, and control bytes sent raw would drive the terminal
// (move the cursor, retitle the window, clear the screen).

#include <string>

// The text with every C0 control byte, DEL and C1 control byte written as
// "\xNN"; all other bytes as they are.
std::string PrintableText(const std::string& text);
