#include "console/terminfo.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

#include <cstdio>

namespace enzsplit {
namespace {

// libtinfo is loaded when the terminal console first asks for it, not at start: teletype mode
// never uses terminfo, and loading it (with its relocations) is most of a short run's cost.
// <term.h> gives the types, so the pointers match the library's declarations.
struct TerminfoLibrary {
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetnum) tigetnum = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  decltype(&::tiparm) tiparm = nullptr;
  decltype(&::tputs) tputs = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

TerminfoLibrary Load() {
  TerminfoLibrary library;
  void* handle = ::dlopen(ENZSPLIT_TINFO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "enzsplit: %s; showing plain lines instead of the screen\n", ::dlerror());
    return library;
  }
  library.loaded =
      Bind(handle, "setupterm", library.setupterm) && Bind(handle, "tigetstr", library.tigetstr) &&
      Bind(handle, "tigetnum", library.tigetnum) && Bind(handle, "tigetflag", library.tigetflag) &&
      Bind(handle, "tiparm", library.tiparm) && Bind(handle, "tputs", library.tputs);
  if (!library.loaded) {
    std::fprintf(stderr, "enzsplit: %s lacks a terminfo call; showing plain lines instead\n",
                 ENZSPLIT_TINFO_LIBRARY);
  }
  return library;
}

// Loaded once, on first use, and never changed after.
const TerminfoLibrary& Library() {
  static const TerminfoLibrary library = Load();
  return library;
}

}  // namespace

bool TerminfoSetup(int fd) {
  if (!Library().loaded) return false;
  int status = 0;
  return Library().setupterm(nullptr, fd, &status) == OK;
}

const char* TerminfoString(const char* name) {
  char* value = Library().tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

int TerminfoNumber(const char* name) {
  return Library().tigetnum(name);
}

bool TerminfoFlag(const char* name) {
  return Library().tigetflag(name) > 0;
}

const char* TerminfoParameterised(const char* capability, int first, int second) {
  if (!Library().loaded) return nullptr;
  return Library().tiparm(capability, first, second);
}

namespace {
// tputs hands each byte to a plain function without a context argument, so the sink of the
// one call under way is named here.
ByteSink currentSink = nullptr;
void* currentContext = nullptr;

int PassByte(int byte) {
  currentSink(currentContext, static_cast<char>(byte));
  return byte;
}
}  // namespace

std::string WithoutOptionalPadding(std::string_view capability) {
  std::string result;
  while (!capability.empty()) {
    const std::size_t start = capability.find("$<");
    const std::size_t end =
        start == std::string_view::npos ? start : capability.find('>', start + 2);
    if (end == std::string_view::npos) break;
    const std::string_view delay = capability.substr(start + 2, end - start - 2);
    const bool isDelay =
        !delay.empty() && delay.find_first_not_of("0123456789.*/") == std::string_view::npos;
    const bool mandatory = delay.find('/') != std::string_view::npos;
    result += capability.substr(0, start);
    if (!isDelay || mandatory) result += capability.substr(start, end - start + 1);
    capability.remove_prefix(end + 1);
  }
  return result += capability;
}

void TerminfoPut(const char* capability, ByteSink sink, void* context, bool withoutPadding) {
  if (capability == nullptr || !Library().loaded) return;
  std::string unpadded;
  if (withoutPadding) {
    unpadded = WithoutOptionalPadding(capability);
    capability = unpadded.c_str();
  }
  currentSink = sink;
  currentContext = context;
  Library().tputs(capability, 1, PassByte);
  currentSink = nullptr;
  currentContext = nullptr;
}

void TerminfoExpand(const char* capability, std::string& text, bool withoutPadding) {
  TerminfoPut(
      capability,
      [](void* context, char byte) { static_cast<std::string*>(context)->push_back(byte); }, &text,
      withoutPadding);
}

}  // namespace enzsplit
