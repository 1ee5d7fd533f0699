// Stand-ins for libasound.so.2 that cannot serve, found before the real one through
// LD_LIBRARY_PATH: one whose device never opens, one without snd_pcm_drain, and one that cannot be
// loaded at all (it needs a library that is nowhere to be found). Nothing here makes a sound.
#include <alsa/asoundlib.h>

#include <cerrno>

extern "C" {

int snd_lib_error_set_handler(snd_lib_error_handler_t) { return 0; }
int snd_config_update_free_global(void) { return 0; }
int snd_pcm_open(snd_pcm_t**, const char*, snd_pcm_stream_t, int) { return -ENODEV; }
int snd_pcm_set_params(snd_pcm_t*, snd_pcm_format_t, snd_pcm_access_t, unsigned int, unsigned int,
                       int, unsigned int) {
  return -ENODEV;
}
int snd_pcm_get_params(snd_pcm_t*, snd_pcm_uframes_t*, snd_pcm_uframes_t*) { return -ENODEV; }
int snd_pcm_close(snd_pcm_t*) { return 0; }
snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t*, const void*, snd_pcm_uframes_t) { return -ENODEV; }
int snd_pcm_recover(snd_pcm_t*, int error, int) { return error; }
int snd_pcm_drop(snd_pcm_t*) { return 0; }
#ifndef ORIVANE_STUB_LACKS_DRAIN
int snd_pcm_drain(snd_pcm_t*) { return 0; }
#endif
int snd_pcm_prepare(snd_pcm_t*) { return 0; }
int snd_pcm_wait(snd_pcm_t*, int) { return -ENODEV; }
snd_pcm_state_t snd_pcm_state(snd_pcm_t*) { return SND_PCM_STATE_DISCONNECTED; }

#ifdef ORIVANE_STUB_NEEDS_MISSING
int OrivaneStubMissing(void);
int OrivaneStubNeedsMissing(void) { return OrivaneStubMissing(); }
#endif
}
