// A baud rate without a Bxxx constant, through termios2 and BOTHER. Apart
// from Serial.cpp because the kernel's termios2 header clashes with the C
// library's <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool serialSetCustomBaud(int fd, int nBaudRate) {
  if (nBaudRate <= 0) return false;
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_ispeed = static_cast<speed_t>(nBaudRate);
  t.c_ospeed = static_cast<speed_t>(nBaudRate);
  return ioctl(fd, TCSETS2, &t) == 0;
}
