#pragma once

#include <string_view>

#include "console/text_console.h"

namespace enzsplit {

enum class FrontScreenAnswer { Run, Cancel, Break };

// `shownPath` is the source path; the console shows its characters safely.
void ShowMainScreen(TextConsole& console, std::string_view shownPath);
void ShowInfoScreen(TextConsole& console);

// Main screen until the user decides: ESC cancels, F1 shows the information screen (left again
// with ESC), any other key runs, Ctrl-C breaks. The main screen stays shown when the answer is
// Run, and the screen as it stands when it is Break.
FrontScreenAnswer RunFrontScreens(TextConsole& console, std::string_view shownPath);

// Whole screen cleared in light grey on black, cursor at the start of row 3.
void ResetScreen(TextConsole& console);

}  // namespace enzsplit
