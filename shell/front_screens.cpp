/*
 * Draws the main and information pages on the text console and turns the user's keys into a run,
 * cancel or break answer. Both pages are built alike: the whole screen is cleared, the text rows
 * are put from row 3 down, and the status bar comes last. The bar narrows the console's window to
 * the last row, so whatever draws next has to define the full window again, as the page start and
 * the final reset both do.
 */
#include "shell/front_screens.h"

#include <string>
#include <string_view>

#include "shell/key_stroke.h"

namespace enzsplit {
namespace {

constexpr std::string_view kMainRows[] = {
    "",
    "",
    "      ALL.ENZ  -  All enzymes, ordered alphabetically by their names.",
    "",
    "  ALLSYMM.ENZ  -  Enzymes with palindromic recognition sequences",
    "                  - usually good for cloning.",
    "",
    "    6BASE.ENZ  -  Enzymes with 6 bp or longer effective recognition",
    "                  sequences.",
    "",
    "    5BASE.ENZ  -  Enzymes with 5 bp or longer effective recognition",
    "                  sequences.",
    "                  E.g. Hinc2 site has effective length of 5.",
};

constexpr std::string_view kMainStatusBar =
    "     <F1> - info            <ESC> - cancel         <any other key> - run     ";

constexpr std::string_view kInfoRows[] = {
    "     The programs  Vortala  and  VELKAR4  use  restriction enzyme files.",
    "     This  program makes  subfiles of a main file,  which can be updated",
    "     as new restriction enzymes come available.",
    "",
    "     The restriction enzyme  files are text files,  where the characters",
    "     1-24  contain the enzyme name and characters  25-50 its recognition",
    "     sequence.  The recognition sequence may contain  (but does not have",
    "     to) a slash character (/) to indicate the cut site. This is used by",
    "     the VELKAR4 program as information to the user.",
    "",
    "     Typical lines of the enzyme file will look the following:",
    "",
    "     EcoR1                   G/AATTC",
    "     Hinc2                   GTQ/PAC",
    "",
    "",
    "     The code for ambiguous bases is:",
    "     P =  A or G     Q =  C or T     R =  A or T    S =  C or G",
    "     V =  A or C     W =  G or T     N =  A,C,G or T",
};

constexpr std::string_view kInfoStatusBar =
    "        <ESC> - return to main screen                            ";

// Clears the whole screen in yellow on `background` and puts the cursor at the start of row 3.
void BeginPage(TextConsole& console, int background) {
  // The colours and the full window are set before the clearing, which fills the current window
  // with the current background; after a status bar that window is a single row.
  console.SetForeground(kYellow);
  console.SetBackground(background);
  console.DefineWindow(1, 1, kScreenColumns, kScreenRows);
  console.ClearWindow();
  console.MoveCursor(1, 3);
}

// The row count is deduced from the array, so tables of different lengths share this and rows can
// be added without a count to update.
template <std::size_t RowCount>
void PutRows(TextConsole& console, const std::string_view (&rows)[RowCount]) {
  for (std::string_view row : rows) console.PutLine(row);
}

// Row 25 as a window of its own, cleared first so the whole row shows the bar colour.
void ShowStatusBar(TextConsole& console, int background, std::string_view text) {
  console.DefineWindow(1, kScreenRows, kScreenColumns, kScreenRows);
  console.SetForeground(kYellow);
  console.SetBackground(background);
  console.ClearWindow();
  console.PutText(text);
}

}  // namespace

void ShowMainScreen(TextConsole& console, std::string_view shownPath) {
  BeginPage(console, kLightGrey);
  std::string header = "  The restriction enzymes in file ";
  header += shownPath;
  header += " are converted to:";
  console.PutLine(header);
  PutRows(console, kMainRows);
  ShowStatusBar(console, kBrown, kMainStatusBar);
}

void ShowInfoScreen(TextConsole& console) {
  BeginPage(console, kBrown);
  PutRows(console, kInfoRows);
  ShowStatusBar(console, kLightGrey, kInfoStatusBar);
}

// Each pass of the outer loop draws the main screen afresh, so F1, then ESC, then a letter shows
// main, information and main again, and answers Run.
FrontScreenAnswer RunFrontScreens(TextConsole& console, std::string_view shownPath) {
  for (;;) {
    ShowMainScreen(console, shownPath);
    const KeyStroke key = NextKeyStroke(console);
    // Tested before the other keys: a break stroke carries code 0 and is not extended, so further
    // down it would pass for "any other key" and start the run.
    if (key.isBreak) return FrontScreenAnswer::Break;
    if (key.code == kEscapeCode) return FrontScreenAnswer::Cancel;
    // Both parts are needed, as an ordinary character may have the same code as F1's scan code.
    if (!(key.extended && key.code == kF1ScanCode)) return FrontScreenAnswer::Run;
    ShowInfoScreen(console);
    for (;;) {
      const KeyStroke infoKey = NextKeyStroke(console);
      if (infoKey.isBreak) return FrontScreenAnswer::Break;
      // Leaves the inner loop only, back to the main screen; other keys are ignored here without
      // drawing again.
      if (infoKey.code == kEscapeCode) break;
    }
  }
}

void ResetScreen(TextConsole& console) {
  console.DefineWindow(1, 1, kScreenColumns, kScreenRows);
  console.SetForeground(kLightGrey);
  console.SetBackground(kBlack);
  console.ClearWindow();
  console.MoveCursor(1, 3);
}

}  // namespace enzsplit
