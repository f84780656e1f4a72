/* The program's first stage, the file a user starts. Loading the program
 * itself (its window system, media and device libraries) takes a good tenth
 * of a second before any of its code runs, and a close request (SIGTERM,
 * SIGINT, or SIGHUP from the terminal that started it closing) that came in
 * that time would end it on the spot, with nothing written. This stage loads
 * only the C library: it holds the three signals back from its first moment
 * and starts the program in its place. A held signal
 * stays waiting across the start, and the program takes it as soon as it
 * watches for it, closing down as at any later moment.
 *
 * Linked on its own (JIX_FIRST_ENTRY), the file starts at jix_first_entry,
 * which holds the three signals with its first instructions, before the C
 * library starts: a signal then ends the stage only while the system itself
 * is still starting the file. Otherwise the loading of the C library comes
 * before main() holds them (well under a millisecond). */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* Where the program file lies, from this file's folder: in the build tree,
 * then as installed. */
#ifndef JIX_PROGRAM_IN_BUILD
#define JIX_PROGRAM_IN_BUILD "libexec/jixplay/jixplay"
#endif
#ifndef JIX_PROGRAM_INSTALLED
#define JIX_PROGRAM_INSTALLED "../libexec/jixplay/jixplay"
#endif

enum { EXIT_CANNOT_START = 1 };

#if defined(JIX_FIRST_ENTRY) && defined(__x86_64__)
/* rt_sigprocmask(SIG_BLOCK, {SIGTERM, SIGINT, SIGHUP}, NULL, 8), then the C
 * library's own start; rdx (the exit function the system hands over) is
 * kept across the call. */
__asm__(
    "  .text\n"
    "  .globl jix_first_entry\n"
    "  .type jix_first_entry, @function\n"
    "jix_first_entry:\n"
    "  mov %rdx, %r12\n"
    "  mov $14, %eax\n"
    "  xor %edi, %edi\n"
    "  lea jix_held_signals(%rip), %rsi\n"
    "  xor %edx, %edx\n"
    "  mov $8, %r10d\n"
    "  syscall\n"
    "  mov %r12, %rdx\n"
    "  jmp _start\n"
    "  .size jix_first_entry, .-jix_first_entry\n"
    "  .section .rodata\n"
    "  .balign 8\n"
    "jix_held_signals:\n"
    "  .quad (1 << (15 - 1)) | (1 << (2 - 1)) | (1 << (1 - 1))\n"
    "  .text\n");
#endif

int main(int argc, char** argv) {
  (void)argc;
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGHUP);
  sigprocmask(SIG_BLOCK, &held, NULL);

  char folder[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
  if (n <= 0) {
    fprintf(stderr, "jixplay: cannot find the folder of the program: %s\n", strerror(errno));
    return EXIT_CANNOT_START;
  }
  folder[n] = '\0';
  char* slash = strrchr(folder, '/');
  if (slash) slash[1] = '\0';

  const char* const places[] = {JIX_PROGRAM_IN_BUILD, JIX_PROGRAM_INSTALLED};
  char program[PATH_MAX] = "";
  int err = ENOENT;
  for (size_t i = 0; i < sizeof places / sizeof places[0]; ++i) {
    if (snprintf(program, sizeof program, "%s%s", folder, places[i]) >= (int)sizeof program) continue;
    execv(program, argv);
    err = errno;
    if (err != ENOENT) break;
  }
  fprintf(stderr, "jixplay: the program %s cannot be started: %s (is jixplay installed whole?)\n", program,
          strerror(err));
  return EXIT_CANNOT_START;
}
