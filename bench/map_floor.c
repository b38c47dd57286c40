/* The floor of enzcat map: what the least a one-pass search of a FASTA file must do, in plain C.
 * Reads the file, encodes each base in two bits, keeps the last eight as a number and looks it
 * up in one table of the catalogue's eight-base windows (a site's first eight bases, A C G T
 * only), counting the positions where a window is there. No output but the count.
 *   map_floor CATALOGUE FASTA */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static unsigned char windows[1 << 16];

static int code(char c) {
  switch (c) {
    case 'A': case 'a': return 0;
    case 'C': case 'c': return 1;
    case 'G': case 'g': return 2;
    case 'T': case 't': return 3;
    default: return -1;
  }
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* catalogue = fopen(argv[1], "r");
  if (catalogue == NULL) return 2;
  char line[256];
  while (fgets(line, sizeof line, catalogue) != NULL) {
    unsigned key = 0;
    int bases = 0;
    for (const char* c = line + (strlen(line) > 24 ? 24 : strlen(line)); *c && bases < 8; ++c) {
      if (*c == '/') continue;
      const int base = code(*c);
      if (base < 0) break;
      key = (key << 2 | (unsigned)base) & 0xFFFF;
      ++bases;
    }
    if (bases == 8) windows[key] = 1;
  }
  fclose(catalogue);
  const int fd = open(argv[2], O_RDONLY);
  if (fd < 0) return 2;
  static char buffer[1 << 16];
  unsigned key = 0;
  int header = 0;
  long found = 0;
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t k = 0; k < n; ++k) {
      const char c = buffer[k];
      if (c == '>') header = 1;
      if (c == '\n') { header = 0; continue; }
      if (header) continue;
      const int base = code(c);
      if (base < 0) continue;
      key = (key << 2 | (unsigned)base) & 0xFFFF;
      found += windows[key];
    }
  }
  close(fd);
  printf("%ld\n", found);
  return 0;
}
