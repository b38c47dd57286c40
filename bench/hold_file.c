/* The floor of holding a record whole: reads a file into one buffer of its size, as enzcat map
 * holds a record's bases (aligned to a huge page, asked for huge pages, its pages faulted in
 * ahead), and counts its lines. Run with and without transparent huge pages, it shows what the
 * machine itself charges for filling 4 KiB pages, against which map's own figure is read.
 *   hold_file FILE */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return 2;
  const size_t huge = (size_t)2 << 20;
  const size_t size = ((size_t)status.st_size + huge - 1) / huge * huge;
  char* buffer = aligned_alloc(huge, size > 0 ? size : huge);
  if (buffer == NULL) return 2;
  madvise(buffer, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  madvise(buffer, size, MADV_POPULATE_WRITE);
#endif
  size_t used = 0;
  ssize_t n;
  while ((n = read(fd, buffer + used, 65536)) > 0) used += (size_t)n;
  long lines = 0;
  for (size_t k = 0; k < used; ++k) lines += buffer[k] == '\n';
  printf("%ld\n", lines);
  return 0;
}
