// Where a start's time goes, phase by phase: preloaded into a program (LD_PRELOAD), it notes the
// milliseconds since PHASES_T0 (CLOCK_MONOTONIC ns, set by `phases --exec`), the CPU time and the
// minor page faults at each step SDL is asked for, then ends the process once the first present
// has returned, after writing one line to PHASES_OUT:
//   NAME loaded=ms/cpu/faults video=... window=... renderer=... font=... drawing=... present=... shown=...
// loaded: libraries loaded and relocated (this library's constructor); video: SDL's video started;
// font: the first font opened; drawing: the first RenderClear; present: the first present asked
// for; shown: that present returned (the frame is with the X server).
//
//   cc -O2 -shared -fPIC -o phases.so phases.c -ldl      the probe
//   cc -O2 -DPHASES_LAUNCHER -o phases phases.c          the launcher: phases --exec PROG ARGS
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

#ifdef PHASES_LAUNCHER
int main(int argc, char** argv) {
  if (argc < 3 || argv[1][0] != '-') {
    fprintf(stderr, "usage: phases --exec PROG [ARGS...]\n");
    return 1;
  }
  char stamp[32];
  snprintf(stamp, sizeof stamp, "%lld", NowNs());
  setenv("PHASES_T0", stamp, 1);
  execvp(argv[2], argv + 2);
  perror("phases");
  return 127;
}
#else
static long long t0;
static char line[2048];
static int used;

static void Mark(const char* what) {
  struct rusage r;
  getrusage(RUSAGE_SELF, &r);
  double cpu = (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
               (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  if (used < (int)sizeof line - 80) {
    used += snprintf(line + used, sizeof line - (size_t)used, " %s=%.1f/%.1f/%ld", what,
                     (NowNs() - t0) / 1e6, cpu, r.ru_minflt);
  }
}

__attribute__((constructor)) static void Loaded(void) {
  const char* s = getenv("PHASES_T0");
  t0 = s ? atoll(s) : NowNs();
  const char* name = getenv("PHASES_NAME");
  used = snprintf(line, sizeof line, "%s", name ? name : "program");
  Mark("loaded");
}

static void Shown(void) {
  Mark("shown");
  const char* out = getenv("PHASES_OUT");
  FILE* f = out ? fopen(out, "a") : stderr;
  if (f) {
    fprintf(f, "%s\n", line);
    if (f != stderr) fclose(f);
  }
  _exit(0);
}

// The function this one stands in for, found once.
#define REAL(name, ret, args) \
  static ret(*real) args;     \
  if (!real) real = (ret(*) args)dlsym(RTLD_NEXT, name)

int SDL_InitSubSystem(unsigned flags) {
  REAL("SDL_InitSubSystem", int, (unsigned));
  int r = real(flags);
  if (flags & 0x20) Mark("video");
  return r;
}
int SDL_Init(unsigned flags) {
  REAL("SDL_Init", int, (unsigned));
  int r = real(flags);
  if (flags & 0x20) Mark("video");
  return r;
}
void* SDL_CreateWindow(const char* t, int x, int y, int w, int h, unsigned f) {
  REAL("SDL_CreateWindow", void*, (const char*, int, int, int, int, unsigned));
  void* p = real(t, x, y, w, h, f);
  Mark("window");
  return p;
}
void* SDL_CreateRenderer(void* w, int i, unsigned f) {
  REAL("SDL_CreateRenderer", void*, (void*, int, unsigned));
  void* p = real(w, i, f);
  Mark("renderer");
  return p;
}
void* TTF_OpenFontIndexRW(void* s, int free, int pt, long index) {
  REAL("TTF_OpenFontIndexRW", void*, (void*, int, int, long));
  static int once;
  if (!once++) Mark("font");
  return real(s, free, pt, index);
}
int SDL_RenderClear(void* r) {
  REAL("SDL_RenderClear", int, (void*));
  static int once;
  if (!once++) Mark("drawing");
  return real(r);
}
void SDL_RenderPresent(void* r) {
  REAL("SDL_RenderPresent", void, (void*));
  Mark("present");
  real(r);
  Shown();
}
int SDL_UpdateWindowSurfaceRects(void* w, const void* rects, int n) {
  REAL("SDL_UpdateWindowSurfaceRects", int, (void*, const void*, int));
  Mark("present");
  real(w, rects, n);
  Shown();
  return 0;
}
#endif
