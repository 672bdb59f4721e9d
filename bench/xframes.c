/* Watches an X display for bench/window-cost.sh and prints what reaches the screen:
 *   map MS WINDOW X Y W H   a top-level window was mapped
 *   damage MS X Y W H       a rectangle of the screen was drawn
 *   change MS PIXELS        after a burst of drawing, pixels of the newest window that differ
 *                           from the last look (only during the first CAPTURE_MS after a map)
 * MS is wall-clock time in milliseconds (CLOCK_REALTIME, as `date +%s%3N`). Runs until killed.
 * `xframes close WINDOW` asks a window to close as a window manager's close button does. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static volatile sig_atomic_t stop = 0;
static void on_term(int sig) { (void)sig; stop = 1; }
static int ignore_errors(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1e6;
}

static int close_window(Display* d, Window w) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  printf("close %.1f\n", now_ms());
  return 0;
}

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xframes: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  setvbuf(stdout, NULL, _IOLBF, 0);  /* the bench reads the log while it runs */
  if (argc == 3 && strcmp(argv[1], "close") == 0) return close_window(d, (Window)strtoul(argv[2], NULL, 0));
  double capture_ms = argc >= 2 ? atof(argv[1]) : 0;
  int ev_base = 0, err_base = 0;
  if (!XDamageQueryExtension(d, &ev_base, &err_base)) {
    fprintf(stderr, "xframes: the X server has no DAMAGE extension\n");
    return 1;
  }
  signal(SIGTERM, on_term);
  signal(SIGINT, on_term);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);
  printf("ready %.1f\n", now_ms());
  fflush(stdout);
  int fd = ConnectionNumber(d);
  int wx = 0, wy = 0, ww = 0, wh = 0, dirty = 0;
  double mapped_at = 0;
  unsigned char* last = NULL;
  while (!stop) {
    if (!XPending(d)) {
      if (dirty && ww > 0 && now_ms() - mapped_at < capture_ms) {
        /* A burst of drawing is over: compare the window with the last look. */
        XImage* img = XGetImage(d, root, wx, wy, (unsigned)ww, (unsigned)wh, AllPlanes, ZPixmap);
        if (img) {
          size_t n = (size_t)ww * (size_t)wh;
          if (!last) last = calloc(n, 3);
          long changed = 0;
          for (int y = 0; y < wh; ++y)
            for (int x = 0; x < ww; ++x) {
              unsigned long p = XGetPixel(img, x, y);
              unsigned char* q = last + ((size_t)y * (size_t)ww + (size_t)x) * 3;
              int r = (int)((p >> 16) & 255), g = (int)((p >> 8) & 255), b = (int)(p & 255);
              if (abs(r - q[0]) + abs(g - q[1]) + abs(b - q[2]) > 24) ++changed;
              q[0] = (unsigned char)r;
              q[1] = (unsigned char)g;
              q[2] = (unsigned char)b;
            }
          XDestroyImage(img);
          printf("change %.1f %ld\n", now_ms(), changed);
        }
        dirty = 0;
        continue;
      }
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      struct timeval tv = {0, dirty ? 2000 : 100000};
      select(fd + 1, &set, NULL, NULL, &tv);
      if (dirty && !XPending(d) && now_ms() - mapped_at >= capture_ms) dirty = 0;
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    double t = now_ms();
    if (e.type == ev_base + XDamageNotify) {
      XDamageNotifyEvent* de = (XDamageNotifyEvent*)&e;
      printf("damage %.1f %d %d %d %d\n", t, de->area.x, de->area.y, de->area.width, de->area.height);
      dirty = 1;
    } else if (e.type == MapNotify) {
      XWindowAttributes a;
      memset(&a, 0, sizeof a);
      XGetWindowAttributes(d, e.xmap.window, &a);
      printf("map %.1f 0x%lx %d %d %d %d\n", t, (unsigned long)e.xmap.window, a.x, a.y, a.width, a.height);
      if (a.width > 1 && a.height > 1) {
        wx = a.x; wy = a.y; ww = a.width; wh = a.height;
        free(last);
        last = NULL;
        mapped_at = t;
      }
    }
  }
  fflush(stdout);
  XCloseDisplay(d);
  return 0;
}
