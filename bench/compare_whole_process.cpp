// Times the whole program converting a catalogue (teletype mode, Enter on standard input)
// against the floor, a minimal C program doing the same job with raw POSIX calls, and against
// `cat CATALOGUE`. The runs go in triples (enzsplit, floor, cat, ...) in a directory on a memory
// file system where there is one, so all see the same machine; each ratio is the median of the
// per-triple ratios. It also reports the program's peak memory. TARGET is the ratio to the floor
// asked (1.10 when not given; "-": none, for a comparison that only measures).
//
//   enzsplit_compare ENZSPLIT FLOOR CATALOGUE [PAIRS [TARGET]]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Timing {
  double milliseconds;
  long peakMemoryKiB;
};

// Runs one command with `inputFile` on standard input and standard output to /dev/null; wait4
// blocks until it ends, so nothing polls while it runs.
Timing RunOnce(const std::vector<std::string>& arguments, const char* inputFile) {
  timespec start{}, end{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inputFile, O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
    std::exit(2);
  }
  return {(end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6, usage.ru_maxrss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A scratch directory on a memory file system if the machine has one.
std::string MakeScratchDirectory() {
  for (const char* base : {"/dev/shm", "/tmp"}) {
    std::string pattern = std::string(base) + "/enzsplit-compare-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) return pattern;
  }
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ENZSPLIT FLOOR CATALOGUE [PAIRS [TARGET]]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1], floor = argv[2], catalogue = argv[3];
  const int pairs = std::max(argc > 4 ? std::atoi(argv[4]) : 300, 100);
  const std::string target = argc > 5 ? argv[5] : "1.10";

  const std::string scratch = MakeScratchDirectory();
  if (::chdir(scratch.c_str()) != 0) return 2;
  const int keys = ::open("enter.key", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (keys < 0 || ::write(keys, "\r", 1) != 1) return 2;
  ::close(keys);

  std::vector<double> programTimes, floorTimes, catTimes, floorRatios, catRatios;
  long peakMemoryKiB = 0;
  for (int k = 0; k < pairs; ++k) {
    const Timing converted = RunOnce({program, catalogue}, "enter.key");
    const Timing floored = RunOnce({floor, catalogue}, "enter.key");
    const Timing catted = RunOnce({"cat", catalogue}, "enter.key");
    programTimes.push_back(converted.milliseconds);
    floorTimes.push_back(floored.milliseconds);
    catTimes.push_back(catted.milliseconds);
    floorRatios.push_back(converted.milliseconds / floored.milliseconds);
    catRatios.push_back(converted.milliseconds / catted.milliseconds);
    peakMemoryKiB = std::max(peakMemoryKiB, converted.peakMemoryKiB);
  }
  const double floorRatio = Median(floorRatios), catRatio = Median(catRatios);
  std::printf("whole process, %d runs of each in turn, in %s\n", pairs, scratch.c_str());
  std::printf("| program  | median    | enzsplit / it (median of pairs) |\n");
  std::printf("|----------|-----------|---------------------------------|\n");
  std::printf("| enzsplit | %.3f ms  |                                 |\n", Median(programTimes));
  if (target == "-") {
    std::printf("| floor    | %.3f ms  | %.2f                            |\n", Median(floorTimes),
                floorRatio);
  } else {
    std::printf("| floor    | %.3f ms  | %.2f (target %s or less) %s |\n", Median(floorTimes),
                floorRatio, target.c_str(),
                floorRatio <= std::atof(target.c_str()) ? "met" : "MISSED");
  }
  std::printf("| cat      | %.3f ms  | %.2f                            |\n", Median(catTimes),
              catRatio);
  std::printf("peak resident memory of enzsplit: %.2f MiB (at most 3 MiB) %s\n",
              peakMemoryKiB / 1024.0, peakMemoryKiB <= 3 * 1024 ? "met" : "MISSED");
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ", "enter.key"}) {
    ::unlink(name);
  }
  ::chdir("/");
  ::rmdir(scratch.c_str());
  return 0;
}
