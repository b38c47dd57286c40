/* Runs a command with transparent huge pages off for it (prctl PR_SET_THP_DISABLE), as on a
 * system that gives none: what enzcat map loses there is measured against the same run with
 * them.
 *   without_huge_pages COMMAND [ARGUMENT]... */
#include <stdio.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
    perror("prctl");
    return 2;
  }
  execvp(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
