/* Runs a command and prints its peak resident memory in KiB (ru_maxrss):
 *   peak_memory COMMAND [ARGUMENTS...]
 * The command's standard output goes to /dev/null. A process started
 * straight from the benchmark script would carry the script's own memory
 * into its figure (the peak survives exec), so this small program starts
 * it instead: its own few hundred KiB are all it can add.
 * A command built with AddressSanitizer keeps every block it frees in a
 * quarantine (256 MB by default) to catch a use after the free, so its
 * peak would count all it ever allocated: the quarantine is turned off
 * for the command, whose figure then counts what it holds at once. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: peak_memory COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const char* asan = getenv("ASAN_OPTIONS");
  char options[4096];
  if (snprintf(options, sizeof options, "%s%squarantine_size_mb=0", asan ? asan : "", asan && *asan ? ":" : "") <
      (int)sizeof options)
    setenv("ASAN_OPTIONS", options, 1);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 1;
  printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
