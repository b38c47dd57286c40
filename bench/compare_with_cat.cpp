// Times the whole program converting a catalogue (teletype mode, Enter on standard input)
// against `cat CATALOGUE > /dev/null`, interleaving the runs so both see the same machine, and
// reports the medians, their ratio and the program's peak memory.
//
//   enzsplit_compare_with_cat ENZSPLIT CATALOGUE [RUNS]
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ENZSPLIT CATALOGUE [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1], catalogue = argv[2];
  const int runs = argc > 3 ? std::atoi(argv[3]) : 300;

  char scratch[] = "/tmp/enzsplit-compare-XXXXXX";
  if (::mkdtemp(scratch) == nullptr || ::chdir(scratch) != 0) return 2;
  const int keys = ::open("enter.key", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (keys < 0 || ::write(keys, "\r", 1) != 1) return 2;
  ::close(keys);

  std::vector<double> enzsplitTimes, catTimes;
  long peakMemoryKiB = 0;
  for (int k = 0; k < runs; ++k) {
    const Timing converted = RunOnce({program, catalogue}, "enter.key");
    enzsplitTimes.push_back(converted.milliseconds);
    peakMemoryKiB = std::max(peakMemoryKiB, converted.peakMemoryKiB);
    catTimes.push_back(RunOnce({"cat", catalogue}, "enter.key").milliseconds);
  }
  const double enzsplitMedian = Median(enzsplitTimes), catMedian = Median(catTimes);
  const double ratio = enzsplitMedian / catMedian;
  std::printf("runs: %d each, interleaved\n", runs);
  std::printf("enzsplit median: %.3f ms\n", enzsplitMedian);
  std::printf("cat median:      %.3f ms\n", catMedian);
  std::printf("ratio:           %.2f (target: 3.00 or less) %s\n", ratio,
              ratio <= 3.0 ? "met" : "MISSED");
  std::printf("peak memory:     %.2f MiB (target: under 8 MiB) %s\n", peakMemoryKiB / 1024.0,
              peakMemoryKiB < 8 * 1024 ? "met" : "MISSED");
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ", "enter.key"}) {
    ::unlink(name);
  }
  ::chdir("/");
  ::rmdir(scratch);
  return 0;
}
