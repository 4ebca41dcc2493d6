/* The durable floor: the least a program can do that reads NAME.mnu and puts
   a new NAME.btm in place while keeping the old one whole until the new one
   is on the disk. It reads the description, writes the same bytes to a
   temporary file, makes that durable, renames it over NAME.btm and makes the
   folder durable. Built static, it is the yardstick of tolva's everyday run
   (bench/startup.sh). Run it in the folder of NAME.

   usage: durable_floor NAME */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static char bytes[1 << 20];

int main(int argc, char **argv) {
  char description[4096], program[4096], temporary[4096];
  if (argc != 2) return 2;
  snprintf(description, sizeof description, "%s.mnu", argv[1]);
  snprintf(program, sizeof program, "%s.btm", argv[1]);
  snprintf(temporary, sizeof temporary, "%s.btm.floor", argv[1]);
  int fd = open(description, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const ssize_t size = read(fd, bytes, sizeof bytes);
  if (size < 0 || close(fd) != 0) return 1;
  fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || write(fd, bytes, (size_t)size) != size || fsync(fd) != 0 || close(fd) != 0) return 1;
  if (rename(temporary, program) != 0) return 1;
  fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) return 1;
  return close(fd) != 0;
}
