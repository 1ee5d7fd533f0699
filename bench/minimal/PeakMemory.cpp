// peak_memory OUTPUT PROGRAM [ARG]...: runs PROGRAM with its standard output into OUTPUT and
// prints its peak resident memory (ru_maxrss, KiB) on standard output. A child's ru_maxrss also
// counts the memory of the process it was started from, up to its exec: started from this small
// program rather than from the benchmark, the figure is the program's own, give or take this
// program's few hundred KiB (what empty_main shows).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) return 1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 1;
  }
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}
