// Times launch to first window: stamps and execs a program, or waits for the first map of a normal
// window.
//
//   mapwatch --now                       print CLOCK_MONOTONIC in ns
//   mapwatch --exec STAMPFILE PROG ARGS  write "NS PID" to STAMPFILE, then become PROG (same pid)
//   mapwatch [--ready FILE] [--timeout S] [--pid PID] [--damage] START
//       wait for the first MapNotify of a top-level, non-override-redirect window and print the
//       milliseconds since START. START is a CLOCK_MONOTONIC time in ns, or @STAMPFILE as written
//       by --exec (read when the map arrives, so the watcher can listen before the program starts;
//       its pid, when present, must match the window's _NET_WM_PID). FILE is created once the
//       watcher is listening. With --damage, also wait for the first drawing into that window and
//       print its milliseconds as a second number (NA if none came before the timeout): a window
//       can be mapped well before anything is drawn in it.
//       Exit 0 on a map, 2 on a timeout, 1 on bad usage or no display.
//   mapwatch --count PID SECONDS
//       count the frames drawn into PID's top-level windows over SECONDS: each DAMAGE report is
//       taken and cleared, so every drawing after the last one counts once. Prints "FRAMES
//       PIXELS", PIXELS the sum of the areas the reports covered.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static int Usage(void) {
  fprintf(stderr,
          "usage: mapwatch --now\n"
          "       mapwatch --exec STAMPFILE PROG [ARGS...]\n"
          "       mapwatch [--ready FILE] [--timeout SECONDS] [--pid PID] START_NS|@STAMPFILE\n");
  return 1;
}

// The stamp is taken as the very last step before exec, so the interval covers only the program.
static int Exec(const char* stampFile, char** argv) {
  FILE* f = fopen(stampFile, "w");
  if (!f) {
    fprintf(stderr, "mapwatch: cannot write %s: %s\n", stampFile, strerror(errno));
    return 1;
  }
  long long now = NowNs();
  fprintf(f, "%lld %ld\n", now, (long)getpid());
  if (fclose(f) != 0) {
    fprintf(stderr, "mapwatch: cannot write %s: %s\n", stampFile, strerror(errno));
    return 1;
  }
  execvp(argv[0], argv);
  fprintf(stderr, "mapwatch: cannot start %s: %s\n", argv[0], strerror(errno));
  return 127;
}

// Reads "NS [PID]" from a stamp file; false when it is missing or malformed.
static int ReadStamp(const char* path, long long* startNs, long* pid) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  long long ns = 0;
  long p = 0;
  int n = fscanf(f, "%lld %ld", &ns, &p);
  fclose(f);
  if (n < 1 || ns <= 0) return 0;
  *startNs = ns;
  if (n == 2 && p > 0) *pid = p;
  return 1;
}

// The window's _NET_WM_PID, or 0 when it has none.
static long WindowPid(Display* dpy, Window w) {
  Atom prop = XInternAtom(dpy, "_NET_WM_PID", True);
  if (prop == None) return 0;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = 0;
  if (XGetWindowProperty(dpy, w, prop, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 1)
    pid = (long)*(unsigned long*)data;
  if (data) XFree(data);
  return pid;
}

// A window can be gone by the time we ask about it; that must not end the watch.
static int IgnoreErrors(Display* dpy, XErrorEvent* e) {
  (void)dpy;
  (void)e;
  return 0;
}

// Damage is tracked from each top-level window's creation, so no drawing after its map is missed;
// drawing into an unmapped window is clipped away and reports nothing.
enum { kMaxTracked = 256 };
typedef struct {
  int enabled;
  int eventBase;
  int count;
  Window windows[kMaxTracked];
} DamageWatch;

static void TrackDamage(Display* dpy, DamageWatch* dw, Window w) {
  if (!dw->enabled || dw->count == kMaxTracked) return;
  XDamageCreate(dpy, w, XDamageReportNonEmpty);
  dw->windows[dw->count++] = w;
}

static int Tracked(const DamageWatch* dw, Window w) {
  for (int i = 0; i < dw->count; ++i)
    if (dw->windows[i] == w) return 1;
  return 0;
}

static int Touch(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

static int CountFrames(long pid, double seconds) {
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "mapwatch: cannot open display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(dpy, &eventBase, &errorBase)) {
    fprintf(stderr, "mapwatch: the display has no DAMAGE extension\n");
    return 1;
  }
  Window root = DefaultRootWindow(dpy), parent, *children = NULL;
  unsigned int n = 0;
  Damage watched[kMaxTracked];
  int count = 0;
  if (XQueryTree(dpy, root, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && count < kMaxTracked; ++i) {
      if (WindowPid(dpy, children[i]) != pid) continue;
      watched[count++] = XDamageCreate(dpy, children[i], XDamageReportBoundingBox);
    }
    if (children) XFree(children);
  }
  if (!count) {
    fprintf(stderr, "mapwatch: process %ld has no top-level window\n", pid);
    return 1;
  }
  // A new damage object reports the whole window at once: that is no drawing, so it is cleared and
  // its report dropped.
  for (int i = 0; i < count; ++i) XDamageSubtract(dpy, watched[i], None, None);
  XSync(dpy, False);
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
  long frames = 0;
  long long pixels = 0;
  long long deadline = NowNs() + (long long)(seconds * 1e9);
  struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type != eventBase + XDamageNotify) continue;
      XDamageNotifyEvent* d = (XDamageNotifyEvent*)&ev;
      // One report per drawing: the rest of its rectangles are cleared with it.
      XDamageSubtract(dpy, d->damage, None, None);
      if (d->more) continue;
      ++frames;
      pixels += (long long)d->area.width * d->area.height;
    }
    long long left = deadline - NowNs();
    if (left <= 0) break;
    if (poll(&pfd, 1, (int)(left / 1000000) + 1) < 0 && errno != EINTR) break;
  }
  printf("%ld %lld\n", frames, pixels);
  XCloseDisplay(dpy);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--count") == 0) return CountFrames(atol(argv[2]), atof(argv[3]));
  if (argc == 2 && strcmp(argv[1], "--now") == 0) {
    printf("%lld\n", NowNs());
    return 0;
  }
  if (argc >= 4 && strcmp(argv[1], "--exec") == 0) return Exec(argv[2], argv + 3);

  const char* readyFile = NULL;
  double timeout = 30;
  long wantPid = 0;
  const char* start = NULL;
  DamageWatch damage = {0, 0, 0, {0}};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--ready") == 0 && i + 1 < argc) {
      readyFile = argv[++i];
    } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeout = atof(argv[++i]);
    } else if (strcmp(argv[i], "--pid") == 0 && i + 1 < argc) {
      wantPid = atol(argv[++i]);
    } else if (strcmp(argv[i], "--damage") == 0) {
      damage.enabled = 1;
    } else if (!start && argv[i][0] != '-') {
      start = argv[i];
    } else {
      return Usage();
    }
  }
  if (!start || timeout <= 0) return Usage();
  long long startNs = 0;
  const char* stampFile = start[0] == '@' ? start + 1 : NULL;
  if (!stampFile) {
    char* end = NULL;
    startNs = strtoll(start, &end, 10);
    if (!end || *end || startNs <= 0) return Usage();
  }

  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "mapwatch: cannot open display %s\n",
            getenv("DISPLAY") ? getenv("DISPLAY") : "");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  int damageError = 0;
  if (damage.enabled && !XDamageQueryExtension(dpy, &damage.eventBase, &damageError)) {
    fprintf(stderr, "mapwatch: the display has no DAMAGE extension\n");
    return 1;
  }
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);  // the server has the selection before anyone is told we listen
  if (readyFile && !Touch(readyFile)) {
    fprintf(stderr, "mapwatch: cannot create %s: %s\n", readyFile, strerror(errno));
    return 1;
  }

  long long deadline = NowNs() + (long long)(timeout * 1e9);
  struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
  Window mapped = None;
  long long mappedNs = 0;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (damage.enabled && ev.type == damage.eventBase + XDamageNotify) {
        long long drawnNs = NowNs();
        if (mapped == None || ((XDamageNotifyEvent*)&ev)->drawable != mapped) continue;
        printf("%.2f %.2f\n", (double)(mappedNs - startNs) / 1e6,
               (double)(drawnNs - startNs) / 1e6);
        fflush(stdout);
        XCloseDisplay(dpy);
        return 0;
      }
      if (ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
          !ev.xcreatewindow.override_redirect) {
        TrackDamage(dpy, &damage, ev.xcreatewindow.window);
        continue;
      }
      if (ev.type != MapNotify || mapped != None) continue;
      long long now = NowNs();
      if (ev.xmap.event != root || ev.xmap.override_redirect) continue;
      long pid = wantPid;
      if (stampFile && !ReadStamp(stampFile, &startNs, &pid)) {
        fprintf(stderr, "mapwatch: a window mapped before %s held a start time\n", stampFile);
        continue;
      }
      long owner = pid ? WindowPid(dpy, ev.xmap.window) : 0;
      if (pid && owner && owner != pid) continue;  // someone else's window
      mapped = ev.xmap.window;
      mappedNs = now;
      if (damage.enabled && Tracked(&damage, mapped)) continue;
      printf(damage.enabled ? "%.2f NA\n" : "%.2f\n", (double)(mappedNs - startNs) / 1e6);
      fflush(stdout);
      XCloseDisplay(dpy);
      return 0;
    }
    long long left = deadline - NowNs();
    if (left <= 0) {
      if (mapped != None) {
        fprintf(stderr, "mapwatch: nothing drawn within %.1f s of the start\n", timeout);
        printf("%.2f NA\n", (double)(mappedNs - startNs) / 1e6);
        fflush(stdout);
        XCloseDisplay(dpy);
        return 0;
      }
      fprintf(stderr, "mapwatch: no window mapped within %.1f s\n", timeout);
      XCloseDisplay(dpy);
      return 2;
    }
    int ms = (int)(left / 1000000) + 1;
    if (poll(&pfd, 1, ms) < 0 && errno != EINTR) {
      perror("mapwatch: poll");
      XCloseDisplay(dpy);
      return 1;
    }
  }
}
