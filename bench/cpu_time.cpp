// Runs a command, and another in turn with it, some times each, standard output to /dev/null,
// and prints the medians of their CPU time (user + system, as the kernel accounts the finished
// child: microseconds, where /usr/bin/time shows hundredths) and the median of the ratios of
// each pair: runs in turn keep the ratio meaningful when the machine's speed drifts.
//
//   enzsplit_cpu_time RUNS COMMAND [ARGUMENT...] -- FLOOR [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// CPU seconds of one run; exits with 2 if the command cannot be run or fails.
double CpuOfOneRun(char** argv) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    std::fprintf(stderr, "%s could not be run\n", argv[0]);
    std::exit(2);
  }
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int split = 0;
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) split = k;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || split < 3 || split + 1 >= argc) {
    std::fprintf(stderr, "usage: %s RUNS COMMAND [ARGUMENT...] -- FLOOR [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  argv[split] = nullptr;
  std::vector<double> commandTimes, floorTimes, ratios;
  for (int k = 0; k < runs; ++k) {
    commandTimes.push_back(CpuOfOneRun(argv + 2));
    floorTimes.push_back(CpuOfOneRun(argv + split + 1));
    ratios.push_back(commandTimes.back() / floorTimes.back());
  }
  std::printf("%.4f %.4f %.2f\n", Median(commandTimes), Median(floorTimes), Median(ratios));
  return 0;
}
