/* The floor for the whole-process comparison: the same job as enzsplit in teletype mode, in
 * plain C with raw POSIX calls and no error handling beyond stopping. It prints one screen line,
 * reads one key byte, reads the catalogue (lines end at CR, LF or CR LF; Ctrl-Z ends the data),
 * sorts it and writes the four subfiles with CR LF line ends.
 *
 * Built with -DATOMIC, each subfile is written as enzsplit replaces one: to a temporary file in
 * the same directory, then renamed over the old one.
 *
 * Built with -DGUARDED as well, it makes the same system calls as enzsplit's guards against a
 * lost or torn subfile, and no more: a handler for each signal that would end the process; for
 * each subfile, a look at the old file, under the two names a killed run's temporary file would
 * have and for a copy an earlier run kept of it, a temporary file without a name (asked once
 * whether it can be named by its descriptor), its status, the old file's attributes looked at
 * and its ACL matched, its mode, a second descriptor of it, the first closed, its lock, then a
 * name given with the signals held, the rename and the second descriptor closed. What enzsplit
 * costs beyond it is the program itself.
 *
 *   enzsplit_floor CATALOGUE
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <stdlib.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

enum { kMaxEntries = 300, kLineCapacity = 80, kSiteCapacity = 25 };

struct Entry {
  char line[kLineCapacity];
  int lineLength;
  char site[kSiteCapacity];
  int siteLength;
};

static struct Entry entries[kMaxEntries];
static int count;
static char input[1 << 16];

static int CompareEntries(const void* a, const void* b) {
  const struct Entry* x = a;
  const struct Entry* y = b;
  int common = x->lineLength < y->lineLength ? x->lineLength : y->lineLength;
  int order = memcmp(x->line, y->line, (size_t)common);
  return order != 0 ? order : x->lineLength - y->lineLength;
}

static char Complement(char c) {
  switch (c) {
    case 'A': return 'T';
    case 'C': return 'G';
    case 'G': return 'C';
    case 'T': return 'A';
    case 'P': return 'Q';
    case 'Q': return 'P';
    case 'V': return 'W';
    case 'W': return 'V';
    case '1': return '4';
    case '2': return '3';
    case '3': return '2';
    case '4': return '1';
    default: return c;
  }
}

static int HalfBases(char c) {
  if (strchr("ACGT", c) && c != 0) return 2;
  if (strchr("PQRSVW", c) && c != 0) return 1;
  return 0;
}

static int Palindromic(const struct Entry* e) {
  for (int k = 0; k < e->siteLength; ++k) {
    if (Complement(e->site[k]) != e->site[e->siteLength - 1 - k]) return 0;
  }
  return 1;
}

static int EffectiveHalfBases(const struct Entry* e) {
  int sum = 0;
  for (int k = 0; k < e->siteLength; ++k) sum += HalfBases(e->site[k]);
  return sum;
}

static void AddLine(const char* line, int length) {
  if (count == kMaxEntries) exit(201);
  struct Entry* e = &entries[count++];
  e->lineLength = length < kLineCapacity ? length : kLineCapacity;
  memcpy(e->line, line, (size_t)e->lineLength);
  e->siteLength = 0;
  int slashSeen = 0;
  for (int k = 24; k < length && k < 74 && e->siteLength < kSiteCapacity; ++k) {
    if (line[k] == '/' && !slashSeen) {
      slashSeen = 1;
      continue;
    }
    e->site[e->siteLength++] = line[k];
  }
}

static void WriteSubfile(const char* name, int rule) {
  static char out[kMaxEntries * (kLineCapacity + 2)];
  size_t used = 0;
  for (int k = 0; k < count; ++k) {
    const struct Entry* e = &entries[k];
    int selected = rule == 0 || (rule == 1 && Palindromic(e)) ||
                   (rule == 2 && EffectiveHalfBases(e) >= 12) ||
                   (rule == 3 && EffectiveHalfBases(e) >= 10);
    if (!selected) continue;
    memcpy(out + used, e->line, (size_t)e->lineLength);
    used += (size_t)e->lineLength;
    out[used++] = '\r';
    out[used++] = '\n';
  }
#if defined(ATOMIC) && defined(GUARDED)
  struct stat status;
  char name2[64];
  lstat(name, &status);
  snprintf(name2, sizeof name2, "./enz-kept.%llu", (unsigned long long)status.st_ino);
  lstat("./enz.aaaaaa", &status);
  lstat("./enz.bbbbbb", &status);
  lstat(name2, &status);
  int fd = open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  static int asked;
  if (fd < 0) exit(1);
  if (!asked) asked = linkat(fd, "", AT_FDCWD, ".", AT_EMPTY_PATH) != 0 && errno == EEXIST;
  if (!asked || fstat(fd, &status) != 0 || write(fd, out, used) != (ssize_t)used) exit(1);
  listxattr(name, NULL, 0);
  fremovexattr(fd, "system.posix_acl_access");
  sigset_t all;
  sigfillset(&all);
  snprintf(name2, sizeof name2, "./enz.%06d", rand() % 1000000);
  if (fchmod(fd, 0644) != 0) exit(1);
  const int held = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (held < 0 || close(fd) != 0 || flock(held, LOCK_EX | LOCK_NB) != 0 ||
      sigprocmask(SIG_BLOCK, &all, NULL) != 0 ||
      linkat(held, "", AT_FDCWD, name2, AT_EMPTY_PATH) != 0 ||
      sigprocmask(SIG_UNBLOCK, &all, NULL) != 0 || rename(name2, name) != 0 || close(held) != 0) {
    exit(1);
  }
#elif defined(ATOMIC)
  char temporary[64];
  strcpy(temporary, name);
  strcat(temporary, ".XXXXXX");
  int fd = mkstemp(temporary);
  if (fd < 0 || fchmod(fd, 0644) != 0 || write(fd, out, used) != (ssize_t)used ||
      close(fd) != 0 || rename(temporary, name) != 0) {
    exit(1);
  }
#else
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, out, used) != (ssize_t)used || close(fd) != 0) exit(1);
#endif
}

#ifdef GUARDED
static void Ignore(int signal) { (void)signal; }
#endif

int main(int argc, char** argv) {
#ifdef GUARDED
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = Ignore;
  sigfillset(&action.sa_mask);
  static const int kStops[] = {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGURG, SIGWINCH};
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    int caught = 1;
    for (size_t k = 0; k < sizeof kStops / sizeof kStops[0]; ++k) caught &= signal != kStops[k];
    if (caught && (signal < 32 || signal >= SIGRTMIN)) sigaction(signal, &action, NULL);
  }
#endif
  static const char screen[] = "  The restriction enzymes in file are converted to:\n";
  if (argc < 2 || write(1, screen, sizeof screen - 1) < 0) return 1;
  char key;
  if (read(0, &key, 1) != 1) return 1;

  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  ssize_t size = read(fd, input, sizeof input);
  if (size < 0 || close(fd) != 0) return 1;

  char line[255];
  int length = 0;
  for (ssize_t i = 0; i < size; ++i) {
    char c = input[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      AddLine(line, length);
      length = 0;
      if (c == '\r' && i + 1 < size && input[i + 1] == '\n') ++i;
    } else if (length < (int)sizeof line) {
      line[length++] = c;
    }
  }
  if (length > 0) AddLine(line, length);

  qsort(entries, (size_t)count, sizeof entries[0], CompareEntries);
  WriteSubfile("ALL.ENZ", 0);
  WriteSubfile("ALLSYMM.ENZ", 1);
  WriteSubfile("6BASE.ENZ", 2);
  WriteSubfile("5BASE.ENZ", 3);
  return 0;
}
