// The floor for launch figures: an SDL2 window on the software renderer, one cleared frame, then
// idle.
//
//   bare_sdl [--game-input-method] [WIDTH HEIGHT]   (default 513 x 912, the window the game opens
//   on a 1280 x 1024 screen)
//
// --game-input-method opens the display as the game does: the X input method in the C locale
// without a compose table (XCOMPOSEFILE=/dev/null, LC_ALL=C, each only where the environment does
// not set it). Without it, opening the display parses the locale's whole compose table, which the
// game never pays: the fair floor for the game is the window with this option.
#define _POSIX_C_SOURCE 200809L
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  int width = 513;
  int height = 912;
  int first = 1;
  if (argc > 1 && strcmp(argv[1], "--game-input-method") == 0) {
    // As the game does: the locale is left alone when the player names a table of their own.
    if (!getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0) {
      setenv("LC_ALL", "C", 0);
    }
    first = 2;
  }
  if (argc - first == 2) {
    width = atoi(argv[first]);
    height = atoi(argv[first + 1]);
  } else if (argc != first) {
    width = 0;
  }
  if (width <= 0 || height <= 0) {
    fprintf(stderr, "usage: bare_sdl [--game-input-method] [WIDTH HEIGHT]\n");
    return 1;
  }
  // Without a GPU, an accelerated renderer is CPU-drawn OpenGL: slower and far larger.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!renderer) {
    fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);

  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
