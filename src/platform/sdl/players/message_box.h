// The players' message box: "Error" and the text, over the program's window, until it is answered.
#pragma once

namespace korvane::platform {

// Shows the box and returns once it is dismissed (its button, Return or Escape). The box takes the
// keyboard when it opens, also where no window manager hands it over, so the key that dismisses it
// never reaches the program's window.
void showErrorBox(const char* text);

}  // namespace korvane::platform
