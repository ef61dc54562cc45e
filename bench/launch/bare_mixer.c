// The floor for the menu's music: SDL_mixer playing one music file in a loop, opened the way the
// game opens it (44.1 kHz, default format, stereo, 1024-sample buffer, 16 channels), nothing else.
//
//   bare_mixer FILE [VOLUME]   (VOLUME 0 .. 128, default 128)
#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static volatile sig_atomic_t stop = 0;

static void Stop(int signal) {
  (void)signal;
  stop = 1;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: bare_mixer FILE [VOLUME]\n");
    return 2;
  }
  int volume = argc == 3 ? atoi(argv[2]) : MIX_MAX_VOLUME;
  // Stopped by SIGTERM or SIGINT; SDL's own handlers would only post an event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  signal(SIGTERM, Stop);
  signal(SIGINT, Stop);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    fprintf(stderr, "bare_mixer: %s\n", SDL_GetError());
    return 1;
  }
  // The game falls back to the dummy driver when no device opens; so does this.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      fprintf(stderr, "bare_mixer: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
  }
  Mix_AllocateChannels(16);
  Mix_Music* music = Mix_LoadMUS(argv[1]);
  if (!music) {
    fprintf(stderr, "bare_mixer: %s\n", SDL_GetError());
    Mix_CloseAudio();
    SDL_Quit();
    return 1;
  }
  Mix_VolumeMusic(volume);
  Mix_PlayMusic(music, -1);
  printf("playing %s through %s\n", argv[1], SDL_GetCurrentAudioDriver());
  fflush(stdout);
  // The mixer runs on SDL's audio thread; this one only waits to be stopped.
  while (!stop) SDL_Delay(100);
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  SDL_Quit();
  return 0;
}
