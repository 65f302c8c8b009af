// For the SDL platform's own files: the console a Windows program is started from. The program is
// a windowed one (a double-click opens no console), so when started from cmd.exe or PowerShell its
// output has nowhere to go: at start-up it borrows the console it was started from for what it
// prints before its window is up (--help, --version, an option's error), and gives it back once
// the window is open, so that Ctrl+C in that console no longer reaches the reader. Output already
// going to a file, a pipe or a console of its own is left alone. Nothing on other systems.
#pragma once

namespace korvane::platform {

void returnParentConsole();

}  // namespace korvane::platform
