// Runs a program with its standard error on a non-blocking pipe that is drained slowly, as some
// process managers leave it, and copies everything that comes through to standard output.
//
//   slow_nonblocking_reader PROGRAM ARGS...
//
// The pipe is shrunk to one page where the system allows it, and the reader waits before it
// starts and pauses between small reads, so the program finds the pipe full again and again.
// Exits with the program's exit status, or 1 if it could not be run.

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

void pause_milliseconds(long milliseconds) {
  timespec span{0, milliseconds * 1000000L};
  nanosleep(&span, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  int ends[2];
  if (pipe(ends) != 0) return 1;
#ifdef F_SETPIPE_SZ
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
#endif
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    close(ends[1]);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  close(ends[1]);
  pause_milliseconds(100);
  char block[512];
  ssize_t got;
  while ((got = read(ends[0], block, sizeof block)) != 0) {
    if (got < 0) continue;
    std::fwrite(block, 1, static_cast<std::size_t>(got), stdout);
    pause_milliseconds(1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}
