/*
 * Decides whether the first argument asks for help or version text, and holds both texts. The
 * texts are string literals, so the returned views stay valid for the whole run.
 */
#include "shell/program_info.h"

#include <string_view>

namespace enzsplit {

InfoRequest InfoRequestFromArguments(int argc, char** argv, FileSystem& files) {
  if (argc < 2 || argv[1] == nullptr) return InfoRequest::None;
  const std::string_view argument = argv[1];
  InfoRequest request = InfoRequest::None;
  if (argument == "--help" || argument == "-h") request = InfoRequest::Help;
  if (argument == "--version") request = InfoRequest::Version;
  FileStatus status;
  // The file system is asked only for an argument that matches an option. With an entry named "-h"
  // in the current directory, the call returns 0 and "-h" is left to be taken as the source path.
  if (request != InfoRequest::None && files.LinkStatus(argv[1], status) == 0) {
    return InfoRequest::None;
  }
  return request;
}

std::string_view HelpText() {
  return "Usage: enzsplit CATALOGUE\n"
         "\n"
         "Reads the restriction enzyme catalogue CATALOGUE, sorts it by enzyme name and\n"
         "writes ALL.ENZ, ALLSYMM.ENZ, 6BASE.ENZ and 5BASE.ENZ into the current directory.\n"
         "\n"
         "First it shows a screen that names the catalogue and the subfiles:\n"
         "  F1             information on the catalogue format\n"
         "  ESC            cancel: nothing is written\n"
         "  any other key  convert\n"
         "  Ctrl-C         stop at once (exit status 255)\n"
         "\n"
         "To check a catalogue or build one from REBASE, use enzcat.\n"
         "See enzsplit(1) and enzcat(1).\n";
}

std::string_view VersionText() {
  // The version macro must be a string literal, since it is joined with its neighbours at compile
  // time.
  return "enzsplit " ENZSPLIT_VERSION "\n";
}

}  // namespace enzsplit
